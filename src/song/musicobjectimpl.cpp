#include "song/musicobjectimpl.h"

#include <ostream>

#include <boost/log/trivial.hpp>

#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/undorecordingpause.h"
#include "song/track.h"

MusicObjectImpl::MusicObjectImpl(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                 zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                 const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
                                 std::int32_t tick, int tone, std::int32_t objectType, NoteFlags flags,
                                 bool selected, std::int32_t tripletNote, std::int32_t graceNote,
                                 std::int32_t playStartOffset, std::int32_t durationOffset,
                                 std::int32_t horizontalOffset, const Links& links, bool hideTail)
    : m_song(song),
      m_notifier(notifier),
      m_undoManager(undoManager),
      m_id(0),
      m_undoOperation(-1),
      m_selected(selected),
      m_flags(flags),
      m_markWord(0),
      m_context(context),
      m_tick(tick),
      m_playStartOffset(playStartOffset),
      m_durationOffset(durationOffset),
      m_graceNote(graceNote),
      m_horizontalOffset(horizontalOffset),
      m_tone(static_cast<std::int16_t>(tone)),
      m_objectType(objectType),
      m_drawn(0),
      m_handleShown(0),
      m_track(track),
      m_stave(stave),
      m_tripletNote(tripletNote),
      m_hideTail(hideTail),
      m_links(links) {}

MusicObjectImpl::MusicObjectImpl(const MusicObjectImpl& other)
    : zt::IPersistable(other),
      zt::ISelectable(other),
      zt::IUndoable(other),
      zt::ITieable(other),
      std::enable_shared_from_this<MusicObjectImpl>(other),
      m_song(other.m_song),
      m_notifier(other.m_notifier),
      m_undoManager(other.m_undoManager),
      m_id(other.m_id),
      m_undoOperation(other.m_undoOperation),
      m_selected(other.m_selected),
      m_flags(other.m_flags),
      m_markWord(other.m_markWord),
      m_context(other.m_context),
      m_tick(other.m_tick),
      m_playStartOffset(other.m_playStartOffset),
      m_durationOffset(other.m_durationOffset),
      m_graceNote(other.m_graceNote),
      m_horizontalOffset(other.m_horizontalOffset),
      m_tone(other.m_tone),
      m_objectType(other.m_objectType),
      m_drawn(other.m_drawn),
      m_handleShown(other.m_handleShown),
      m_track(other.m_track),
      m_stave(other.m_stave),
      m_tripletNote(other.m_tripletNote),
      m_hideTail(other.m_hideTail),
      m_links(other.m_links) {}

MusicObjectImpl::~MusicObjectImpl() {
    auto song = LockSong(160, LockSeverity::Debug);
    if (!song || !m_selected) return;
    if (auto* selection = song->GetSelectList()) {
        selection->Remove(static_cast<zt::ISelectable&>(*this));
    }
}

std::shared_ptr<ISong> MusicObjectImpl::LockSong(int line, LockSeverity severity) const {
    auto song = m_song.lock();
    if (song) return song;
    if (severity == LockSeverity::Debug) {
        BOOST_LOG_TRIVIAL(debug) << "musicobjectimpl " << line << " attempting to lock song";
    } else {
        BOOST_LOG_TRIVIAL(error) << "musicobjectimpl " << line << " attempting to lock song";
    }
    return nullptr;
}

void MusicObjectImpl::FireAction(int actionType) {
    if (!m_notifier) return;
    // A dying or stack-held object has no owner to announce.
    auto self = weak_from_this().lock();
    if (!self) return;
    m_notifier->FireAction(static_cast<zt::ActionType>(actionType),
                           std::static_pointer_cast<const zt::IPersistable>(self));
}

std::shared_ptr<MusicObjectImpl> MusicObjectImpl::GetSelf() { return shared_from_this(); }

std::shared_ptr<const MusicObjectImpl> MusicObjectImpl::GetSelf() const { return shared_from_this(); }

// zt::IPersistable

int MusicObjectImpl::GetListType() const { return 1; }

int MusicObjectImpl::GetObjectType() const { return m_objectType; }

zt::SortKey MusicObjectImpl::GetSortKey() const { return zt::MakeSortKey(m_tick, GetTone()); }

bool MusicObjectImpl::IsSameObject(const zt::IPersistable& other) const { return m_id == other.GetId(); }

int MusicObjectImpl::GetId() const { return m_id; }

void MusicObjectImpl::SetId(int id) { m_id = id; }

int MusicObjectImpl::GetUndoOperation() const { return m_undoOperation; }

void MusicObjectImpl::NotifyRemoved() { FireAction(static_cast<int>(zt::ActionType::Removed)); }

bool MusicObjectImpl::IsInUndoOperation(int operation) const { return m_undoOperation == operation; }

// Own operations

bool MusicObjectImpl::IsAnnotation() const { return false; }

void MusicObjectImpl::BuildUndoObject() {
    if (!m_undoManager || !m_undoManager->IsEnabled()) return;
    if (GetId() == 0) return;
    const int operation = m_undoManager->GetOperationNumber();
    if (IsInUndoOperation(operation)) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    auto copy = CreateUndoCopy();
    if (!copy) return;
    copy->MarkDeselected();
    m_undoManager->GetUndo().Add(std::static_pointer_cast<zt::IUndoable>(self), copy, "");
    m_undoOperation = operation;
}

void MusicObjectImpl::DetachAttachments() {}

int MusicObjectImpl::RestrictToTrack(const std::shared_ptr<Track>&, bool) {
    DetachAttachments();
    FireAction(static_cast<int>(zt::ActionType::Removed));
    return 8;
}

int MusicObjectImpl::RestrictToStave(const std::shared_ptr<Stave>&, bool) {
    DetachAttachments();
    FireAction(static_cast<int>(zt::ActionType::Removed));
    return 4;
}

void MusicObjectImpl::ClearDrawnFlag() { m_drawn = 0; }

int MusicObjectImpl::GetClefTick(int) const { return -1; }

int MusicObjectImpl::GetDisplayObjectType() const { return 0; }

int MusicObjectImpl::GetEndTick() const { return GetTick(); }

int MusicObjectImpl::GetEndTick2() const { return GetTick(); }

bool MusicObjectImpl::IsBefore(const zt::IPersistable& other) const {
    const auto* that = dynamic_cast<const MusicObjectImpl*>(&other);
    if (!that) return false;
    // Widened so that offsets near the int range cannot overflow the comparison.
    const long long a = static_cast<long long>(GetTick()) + m_playStartOffset;
    const long long b = static_cast<long long>(that->GetTick()) + that->m_playStartOffset;
    if (a != b) return a < b;
    return m_objectType < that->m_objectType;
}

bool MusicObjectImpl::IsBeforeOrSame(const zt::IPersistable& other) const {
    return IsBefore(other) || IsSameObject(other);
}

bool MusicObjectImpl::AffectsLayout() const { return false; }

bool MusicObjectImpl::IsOnOneStave() const { return true; }

bool MusicObjectImpl::IsOnOneTrack() const { return true; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetFirstNote() const { return nullptr; }

void MusicObjectImpl::DumpTypeAndTick(std::ostream& out) const {
    out << "object type " << m_objectType << " Tick " << m_tick << "\n";
}

void MusicObjectImpl::SelectContents() {}

int MusicObjectImpl::GetTailFlag() const { return 0; }

bool MusicObjectImpl::IsPitched() const { return false; }

bool MusicObjectImpl::IsNote() const { return false; }

bool MusicObjectImpl::IsMidiNoteOrEvent() const { return false; }

bool MusicObjectImpl::IsSameTickAndType(const std::shared_ptr<const zt::IPersistable>& other) const {
    const auto* that = dynamic_cast<const MusicObjectImpl*>(other.get());
    return that && that->GetTick() == GetTick() && that->m_objectType == m_objectType;
}

bool MusicObjectImpl::IsSameTickTypeAndStave(const std::shared_ptr<const zt::IPersistable>& other) const {
    if (!IsSameTickAndType(other)) return false;
    const auto* that = dynamic_cast<const MusicObjectImpl*>(other.get());
    return that->GetStave() == GetStave();
}

// zt::ISelectable

bool MusicObjectImpl::IsSelected() const { return m_selected; }

bool MusicObjectImpl::MarkSelected() {
    if (m_selected) return false;
    m_selected = true;
    FireAction(static_cast<int>(zt::ActionType::Changed));
    return true;
}

bool MusicObjectImpl::MarkDeselected() {
    if (!m_selected) return false;
    m_selected = false;
    FireAction(static_cast<int>(zt::ActionType::Changed));
    return true;
}

void MusicObjectImpl::SetFlagBits() { m_markWord |= 1u; }

void MusicObjectImpl::AddToSelectionSummary(zt::SelectionValues&) const {}

// zt::IUndoable

void MusicObjectImpl::RestoreUndoData(const zt::IUndoable&) {
    BOOST_LOG_TRIVIAL(warning)
        << "musicobjectimpl 191 warning: Undefined RestoreUndoData called for object type m_objectType.";
}

void MusicObjectImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // A restored tick or tone must be filed under its key again, or the list's order breaks.
    const bool rekey = snapshot.GetSortKey() != GetSortKey() && IsInSongList();
    if (rekey) {
        if (m_undoManager) m_undoManager->Enable(false);
        RemoveFromSongList(0);
    }
    m_id = snapshot.GetId();
    m_undoOperation = snapshot.GetUndoOperation();
    if (const auto* that = dynamic_cast<const MusicObjectImpl*>(&snapshot)) {
        m_flags = that->m_flags;
        m_selected = that->m_selected;
        m_context = that->m_context;
        m_song = that->m_song;
        m_notifier = that->m_notifier;
        m_undoManager = that->m_undoManager;
        m_track = that->m_track;
        m_stave = that->m_stave;
        m_tick = that->m_tick;
        m_tone = that->m_tone;
        m_objectType = that->m_objectType;
        m_drawn = that->m_drawn;
        m_handleShown = that->m_handleShown;
        m_tripletNote = that->m_tripletNote;
        m_graceNote = that->m_graceNote;
        m_playStartOffset = that->m_playStartOffset;
        m_durationOffset = that->m_durationOffset;
        m_horizontalOffset = that->m_horizontalOffset;
        m_links = that->m_links;
        m_hideTail = that->m_hideTail;
    }
    if (rekey) {
        AddToSongList(0);
        if (m_undoManager) m_undoManager->Enable(true);
    }
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

// zt::ITieable

int MusicObjectImpl::GetTick() const { return m_tick; }

std::int16_t MusicObjectImpl::GetTone() const { return m_tone; }

int MusicObjectImpl::GetDuration() const { return 0; }

int MusicObjectImpl::GetXOffset() const { return m_horizontalOffset; }

bool MusicObjectImpl::HasTail() const { return true; }

int MusicObjectImpl::IsGraceNote() const { return m_graceNote; }

bool MusicObjectImpl::IsHeadFlipped() const { return false; }

int MusicObjectImpl::GetBeamCount(int) const { return 0; }

bool MusicObjectImpl::IsTailHidden() const { return m_hideTail; }

std::shared_ptr<Stave> MusicObjectImpl::GetStave() const { return m_stave.lock(); }

std::shared_ptr<Track> MusicObjectImpl::GetTrack() const { return m_track.lock(); }

zt::IContext* MusicObjectImpl::GetContext() const { return m_context; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTieLeft() const { return m_links[TieLeft]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTieRight() const { return m_links[TieRight]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetSlurLeft() const { return m_links[SlurLeft]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetSlurRight() const { return m_links[SlurRight]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTripletLeft() const { return m_links[TripletLeft]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTripletRight() const { return m_links[TripletRight]; }

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetBeam() const { return m_links[BeamLink]; }

bool MusicObjectImpl::UsesPitchPosition() const { return false; }

bool MusicObjectImpl::IsNoteLike() const { return false; }

bool MusicObjectImpl::IsText() const { return false; }

void MusicObjectImpl::NotifyChanged() { FireAction(static_cast<int>(zt::ActionType::Changed)); }

void MusicObjectImpl::SetTick(int tick) {
    if (const auto track = GetTrack(); track && !track->IsEditable()) return;
    if (tick == m_tick) return;
    BuildUndoObject();
    // The snapshot covers the move; leaving and re-entering the list records nothing.
    const bool listed = IsInSongList();
    if (listed) {
        const zt::UndoRecordingPause pause(m_undoManager);
        RemoveFromSongList(0);
    }
    m_tick = tick;
    if (listed) {
        const zt::UndoRecordingPause pause(m_undoManager);
        AddToSongList(0);
    }
    FireAction(2);
}
