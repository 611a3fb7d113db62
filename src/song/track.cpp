/*
 * Holds one track's settings and makes every setter that goes through Change undoable and
 * announced. Change saves a snapshot, writes the field and then fires the notification; undo hands
 * the snapshot back to RestoreUndoData. Snapshots, notifications and the song list calls all need
 * a shared pointer to the track itself, so on a track that no shared_ptr owns they quietly do
 * nothing. The selection methods walk the song's note and extras lists and pick out the objects
 * that belong to this track.
 */
#include "song/track.h"

#include <ostream>
#include <typeinfo>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/tracklist.h"

namespace {}  // namespace

Track::Track(const zt::ModelServices& services, const std::string& name, int channel, int patch,
             const std::string& instrumentName, COLORREF color, std::uint8_t reserved, int volume,
             std::int16_t pitchOffset, const TrackFlags& flags)
    : m_context(services.context),
      m_notifier(services.notifier),
      m_undoManager(services.undoManager),
      m_flags(flags),
      m_channel(channel),
      m_patch(patch),
      m_pitchOffset(pitchOffset),
      m_color(color),
      m_reserved(reserved),
      m_volume(volume),
      m_currentVolume(volume),
      m_name(name),
      m_instrumentName(instrumentName) {}

// Used for undo snapshots. The copy keeps the id, so it still counts as the same object, but
// starts unselected, unmarked and with -1 as its undo operation. The enable_shared_from_this base
// is built afresh, because the copy needs an owner of its own.
Track::Track(const Track& other)
    : zt::IUndoable(other),
      zt::IPersistable(other),
      zt::ISelectable(other),
      std::enable_shared_from_this<Track>(),
      m_flagMask(other.m_flagMask),
      m_context(other.m_context),
      m_notifier(other.m_notifier),
      m_undoManager(other.m_undoManager),
      m_id(other.m_id),
      m_undoOperation(-1),
      m_flags(other.m_flags),
      m_flagWord(other.m_flagWord),
      m_channel(other.m_channel),
      m_selected(false),
      m_patch(other.m_patch),
      m_pitchOffset(other.m_pitchOffset),
      m_color(other.m_color),
      m_reserved(other.m_reserved),
      m_volume(other.m_volume),
      m_currentVolume(other.m_currentVolume),
      m_name(other.m_name),
      m_instrumentName(other.m_instrumentName),
      m_marked(false) {}

Track::~Track() = default;

std::shared_ptr<Track> MakeTrack(const zt::ModelServices& services, const std::string& name, int channel, int patch,
                                 const std::string& instrumentName, COLORREF color, std::uint8_t reserved, int volume,
                                 std::int16_t pitchOffset, const TrackFlags& flags) {
    // Creating the track under a shared_ptr is what lets weak_from_this find an owner later on.
    return std::make_shared<Track>(services, name, channel, patch, instrumentName, color, reserved, volume, pitchOffset,
                                   flags);
}

// Reads

COLORREF Track::GetDisplayColor() const {
    if (!m_context) return m_color;
    const int target = m_context->GetDrawTarget();
    if (target != zt::kPrinterTarget && target != zt::kMetafileTarget) return m_color;
    // As a COLORREF, 0 is black. The preference has no effect on the screen, which returned above.
    return PreferencesOf(m_context).printAllColorsBlack ? 0 : m_color;
}

bool Track::IsShownInOutput() const {
    const int target = m_context ? m_context->GetDrawTarget() : zt::kScreenTarget;
    // A metafile follows the visible flag here, although GetDisplayColor treats it like the
    // printer.
    return target == zt::kPrinterTarget ? m_flags.printable : m_flags.visible;
}

// Setters

template <typename T>
void Track::Change(T& field, const T& value, bool evenWhenLocked) {
    // A locked track drops the change silently; the caller gets no sign of it.
    if (!m_flags.editable && !evenWhenLocked) return;
    if (field == value) return;
    // The snapshot must come before the assignment, or undo would bring back the new value.
    // Setting an equal value ends above, with neither snapshot nor notification.
    BuildUndoObject();
    field = value;
    FireChanged(zt::ActionType::Changed);
}

void Track::SetHidden(bool hidden) {
    // The flag is stored the other way round: hiding writes false to visible.
    Change(m_flags.visible, !hidden);
}

// A locked track must be able to become editable again.
void Track::SetEditable(bool editable) {
    Change(m_flags.editable, editable, true);
}

void Track::SetPrintable(bool printable) {
    Change(m_flags.printable, printable);
}

void Track::SetName(const std::string& name) {
    Change(m_name, name);
}

void Track::SetInstrumentName(const std::string& name) {
    Change(m_instrumentName, name);
}

void Track::SetChannel(int channel) {
    // Change deduces one type T from both arguments, so the value has to be cast to the field's
    // own type.
    Change(m_channel, static_cast<std::int32_t>(channel));
}

void Track::SetPatch(int patch) {
    Change(m_patch, static_cast<std::int32_t>(patch));
}

void Track::SetVolume(int volume) {
    // Leaves m_currentVolume alone; the two start equal in the constructor and are set separately
    // from then on.
    Change(m_volume, static_cast<std::int32_t>(volume));
}

void Track::SetCurrentVolume(int volume) {
    Change(m_currentVolume, static_cast<std::int32_t>(volume));
}

void Track::SetPitchOffset(std::int16_t offset) {
    Change(m_pitchOffset, offset);
}

void Track::SetColor(COLORREF color) {
    Change(m_color, color);
}

void Track::FireChanged(zt::ActionType action) {
    if (!m_notifier) return;
    // A snapshot or a track not yet held by anyone has nobody to announce.
    auto self = weak_from_this().lock();
    if (!self) return;
    m_notifier->FireAction(action, std::static_pointer_cast<const zt::IPersistable>(self));
}

void Track::BuildUndoObject() {
    if (!m_undoManager || !m_undoManager->IsEnabled()) return;
    // While the id is 0 the track can be changed without leaving anything to undo.
    if (m_id == 0) return;
    const int operation = m_undoManager->GetOperationNumber();
    // One snapshot per operation is enough: if operation 7 sets the name and then the patch, the
    // first call saves both old values and the second returns here. A second snapshot would hold
    // the state halfway through.
    if (IsInUndoOperation(operation)) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    auto copy = std::make_shared<Track>(*this);
    copy->m_selected = false;
    m_undoManager->GetUndo().AddChanged(std::static_pointer_cast<zt::IUndoable>(self),
                                        SavedCopy{std::static_pointer_cast<zt::IUndoable>(copy)});
    m_undoOperation = operation;
}

// The song's lists

std::shared_ptr<ISong> Track::LockSong(int line) const {
    // The line is that of the calling method, so the log entry points at the caller and not at
    // this helper.
    auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt("track.cpp", line) << " attempting to lock song";
    return song;
}

void Track::ForEachObject(const ObjectVisitor& visitor) const {
    auto song = LockSong(zt::ThisLine());
    if (!song) return;
    // The song share held above keeps these plain list pointers valid during the walk; the names
    // serve the visitor's log text.
    const std::pair<NoteList*, const char*> lists[] = {{song->GetNoteList(), "notelist"},
                                                       {song->GetExtrasList(), "extraslist"}};
    for (const auto& [list, name] : lists) {
        if (!list) continue;
        // The visitor may change the selection, never the list; walk a copy all the same.
        const NoteList::Entries entries(list->begin(), list->end());
        for (const auto& [key, entry] : entries) visitor(entry, *list, name);
    }
}

void Track::ChangeSelection(bool select, int line) {
    auto song = LockSong(line);
    if (!song) return;
    zt::ISelectList* selection = song->GetSelectList();
    const auto self = weak_from_this().lock();
    if (!selection || !self) return;
    ForEachObject([&](const std::shared_ptr<zt::IPersistable>& entry, NoteList&, const std::string& listName) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (!object) {
            // typeid on the dereferenced pointer names the object's actual class, which needs a
            // real object, hence the test for null.
            const zt::IPersistable* raw = entry.get();
            BOOST_LOG_TRIVIAL(info) << zt::LogAt("track.cpp", line) << " operator ()"
                                    << " error casting object of " << (raw ? typeid(*raw).name() : "null")
                                    << " to MusicObjectImpl in " << listName;
            return;
        }
        // The lists hold the objects of the whole song, so those of other tracks are passed over
        // and keep their selection state.
        if (object->GetTrack() != self) return;
        if (select) {
            selection->Add(object, true);
        } else {
            selection->Remove(std::static_pointer_cast<zt::ISelectable>(object));
        }
    });
}

void Track::SelectAllObjects() {
    ChangeSelection(true, zt::ThisLine());
}

void Track::DeselectAllObjects() {
    ChangeSelection(false, zt::ThisLine());
}

bool Track::IsInSongList() const {
    auto self = weak_from_this().lock();
    if (!self) return false;
    auto song = LockSong(zt::ThisLine());
    const TrackList* tracks = song ? std::as_const(*song).GetTrackList() : nullptr;
    return tracks && tracks->Contains(self);
}

void Track::AddToSongList(int) {
    auto self = weak_from_this().lock();
    if (!self) return;
    auto song = LockSong(zt::ThisLine());
    if (TrackList* tracks = song ? song->GetTrackList() : nullptr) tracks->AddTrack(self);
}

void Track::RemoveFromSongList(int) {
    auto self = weak_from_this().lock();
    // This share keeps the track alive until the method ends, even if the list held the last other
    // one.
    if (!self) return;
    auto song = LockSong(zt::ThisLine());
    if (TrackList* tracks = song ? song->GetTrackList() : nullptr) tracks->RemoveTrack(self);
}

// Undo

std::shared_ptr<zt::IUndoable> Track::CreateUndoCopy() const {
    return std::make_shared<Track>(*this);
}

void Track::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* that = dynamic_cast<const Track*>(&snapshot)) {
        // This also copies the snapshot's operation number, so the number set at the end has to
        // come after it. In operation 7 it becomes 6, and the next change no longer counts as
        // already saved.
        RestoreBaseUndoData(*that);
        if (m_notifier) m_notifier->FireEvent(zt::TrackListChanged);
    }
    // A further change in this same operation must take a fresh snapshot.
    if (m_undoManager) m_undoOperation = m_undoManager->GetOperationNumber() - 1;
}

void Track::RestoreBaseUndoData(const zt::IPersistable& source) {
    const auto* that = dynamic_cast<const Track*>(&source);
    if (!that) return;
    // Fields are written directly and not through Change, so a locked track is restored too and no
    // new snapshot is taken. The one notification follows when all of them are in place.
    m_id = that->m_id;
    m_undoOperation = that->m_undoOperation;
    m_flags = that->m_flags;
    m_selected = that->m_selected;
    m_context = that->m_context;
    m_notifier = that->m_notifier;
    m_undoManager = that->m_undoManager;
    m_channel = that->m_channel;
    m_patch = that->m_patch;
    m_pitchOffset = that->m_pitchOffset;
    m_color = that->m_color;
    m_reserved = that->m_reserved;
    m_volume = that->m_volume;
    m_currentVolume = that->m_currentVolume;
    if (that != this) {
        m_name = that->m_name;
        m_instrumentName = that->m_instrumentName;
    }
    FireChanged(zt::ActionType::Changed);
}

// Identity

int Track::GetKind() const {
    return kKind;
}

zt::SortKey Track::GetSortKey() const {
    // The same for all tracks, so this key cannot put one track before another.
    return 1;
}

bool Track::IsSameObject(const zt::IPersistable& other) const {
    // Ids alone decide, so a track and its undo snapshot count as the same object.
    return m_id == other.GetId();
}

int Track::GetId() const {
    return m_id;
}

void Track::SetId(int id) {
    // Not an undoable change, and not announced. Once the id is other than 0, BuildUndoObject
    // starts to take snapshots.
    m_id = id;
}

int Track::GetUndoOperation() const {
    return m_undoOperation;
}

bool Track::IsInUndoOperation(int operation) const {
    return m_undoOperation == operation;
}

void Track::NotifyRemoved() {
    // Call it while a shared_ptr still owns the track; after that FireChanged finds nobody to pass
    // on.
    FireChanged(zt::ActionType::Removed);
}

int Track::GetListType() const {
    return ListType;
}

int Track::GetObjectType() const {
    return ObjectType;
}

std::string Track::GetClassName() const {
    return kClassName;
}

void Track::Dump(std::ostream& out) const {
    // std::dec stays in force on the stream, so the numbers below come out decimal even after
    // hexadecimal output.
    out << std::dec << "==================== Track #"
        << "?"
        << " ====================\n";
    WriteIntWidth6(out, 0);
    out << "\tlen\t" << m_name.size() << "\ttext\t" << m_name << "\n";
    WriteIntWidth6(out, 0);
    out << "\tinstrname\tlen\t" << m_instrumentName.size() << "\t" << m_instrumentName << "\n";
    WriteIntWidth6(out, 0);
    out << "\tchannel\t" << m_channel << "\n";
    WriteIntWidth6(out, 0);
    out << "\tprogchange\tchan\t" << m_channel << "\tpatch\t" << m_patch << "\n";
    out << "\n";
}

// Selection

bool Track::IsSelected() const {
    return m_selected;
}

bool Track::MarkSelected() {
    return StoreSelected(true);
}

bool Track::MarkDeselected() {
    return StoreSelected(false);
}

// A track announces no change of its mark.
bool Track::StoreSelected(bool selected) {
    // exchange returns the old mark, so the answer tells whether it changed: marking twice gives
    // true, then false.
    return std::exchange(m_selected, selected) != selected;
}

void Track::SetFlagBits() {
    // Bits already set stay set, so a repeated call changes nothing further.
    m_flagWord |= m_flagMask;
}

void Track::AddToSelectionSummary(zt::SelectionValues&) const {}
