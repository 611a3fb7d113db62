/*
 * Implements the recording notifier, the song's list dump and a test notation object that takes
 * part in lists, undo and selection like a real one. An edit takes an undo snapshot, stores the
 * value and announces the change; a restore copies the value back from such a snapshot. Every list
 * operation goes through OwnList, which picks the song's list from the object's list type.
 */
#include "support/model_fakes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/selectionvalues.h"
#include "song/selectlist.h"
#include "song/track.h"
#include "support/config_text.h"

namespace zt::test {

// The handler stays connected for the notifier's lifetime, because the empty connection returned
// has no link to it.
INotifier::Connection RecordingNotifier::ConnectAction(ActionHandler handler) {
    actionHandlers.push_back(std::move(handler));
    return {};
}

void RecordingNotifier::Notify(const std::string& name, const std::string& value) {
    notices.emplace_back(name, value);
}

void RecordingNotifier::FireAction(ActionType action, std::shared_ptr<const IPersistable> object) {
    actions.push_back({action, object});
    // A hold only adds to the count; the handlers below still run at once.
    if (holds > 0) ++heldActions;
    for (auto& handler : actionHandlers) handler(action, object);
}

FakeSong::FakeSong(INotifier* notifier, IUndoManager* undoManager)
    : Song(zt::ModelServices{nullptr, {}, notifier, undoManager}, nullptr, 240) {}

std::string FakeSong::DumpLists() const {
    std::ostringstream out;
    const std::pair<const char*, const NoteList*> lists[] = {{"notelist", GetNoteList()},
                                                             {"extraslist", GetExtrasList()},
                                                             {"keySiglist", GetKeySigList()},
                                                             {"globalslist", GetGlobalList()}};
    for (const auto& [name, list] : lists) {
        out << name << "\n";
        for (const auto& [key, entry] : *list) {
            out << key << " ";
            entry->Dump(out);
        }
    }
    return out.str();
}

TestObject::TestObject(const std::shared_ptr<ISong>& song, INotifier* notifier, IUndoManager* undoManager,
                       const Fields& fields)
    : MusicObjectImpl(zt::ModelServices{fields.context, song, notifier, undoManager}, fields.track, fields.stave,
                      fields.tick, fields.tone, fields.objectType, NoteFlags{}, false, 0, 0, fields.playStartOffset, 0,
                      0, Links{}, false),
      m_listType(fields.listType),
      m_value(fields.value),
      m_midi(fields.midi) {}

// Stave and track are printed as addresses, which identify them within one run only, so dumps are
// comparable between states of the same objects.
void TestObject::Dump(std::ostream& out) const {
    // The undo operation number is bookkeeping that moves on with every restore, not state.
    out << "id " << m_id << " sel " << m_selected << " flags " << m_flags.m_sharpOrFlat << m_flags.m_visible
        << m_flags.m_printable << m_flags.m_spareShowFlag << " tick " << m_tick << " tone " << m_tone << " type "
        << m_objectType << " offsets " << m_playStartOffset << "," << m_durationOffset << "," << m_horizontalOffset
        << " grace " << m_graceNote << " triplet " << m_tripletNote << " stave " << m_stave.lock().get() << " track "
        << m_track.lock().get() << " value " << m_value << "\n";
}

// Null when the song is gone or the list type is outside 1 to 4; adding and removing then do
// nothing, and the object counts as not in a list.
NoteList* TestObject::OwnList() const {
    auto song = m_services->song.lock();
    if (!song) return nullptr;
    switch (m_listType) {
    case 1:
        return song->GetNoteList();
    case 2:
        return song->GetExtrasList();
    case 3:
        return song->GetKeySigList();
    case 4:
        return song->GetGlobalList();
    default:
        return nullptr;
    }
}

bool TestObject::IsInSongList() const {
    auto* list = OwnList();
    return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
}

void TestObject::AddToSongList(int mode) {
    if (auto* list = OwnList()) list->Add(GetSelf(), mode);
}

void TestObject::RemoveFromSongList(int mode) {
    if (auto* list = OwnList()) list->Detach(GetSelf(), mode);
}

std::shared_ptr<IUndoable> TestObject::CreateUndoCopy() const {
    return std::make_shared<TestObject>(*this);
}

void TestObject::RestoreUndoData(const IUndoable& snapshot) {
    // A snapshot of another class changes no state, but the operation number below is set all the
    // same.
    if (const auto* that = dynamic_cast<const TestObject*>(&snapshot)) RestoreBaseUndoData(*that);
    // One less than the manager's current number, so a restore during operation 7 leaves 6.
    m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void TestObject::RestoreBaseUndoData(const IPersistable& snapshot) {
    // Restored here and not in RestoreUndoData, so that a call to either one brings the value
    // back.
    if (const auto* that = dynamic_cast<const TestObject*>(&snapshot)) m_value = that->m_value;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void TestObject::AddToSelectionSummary(SelectionValues& summary) const {
    // The value goes in as a duration, which lets a test see in the summary which objects
    // contributed.
    summary.durations.insert(m_value);
}

void TestObject::SetValue(int value) {
    // Storing an equal value leaves no undo record and sends no notice.
    if (value == m_value) return;
    // Must come before the store, or the snapshot would hold the new value: going from 5 to 7, it
    // has to keep 5.
    BuildUndoObject();
    m_value = value;
    NotifyChanged();
}

void TestObject::SetOffset(int offset) {
    if (offset == m_horizontalOffset) return;
    BuildUndoObject();
    m_horizontalOffset = offset;
    NotifyChanged();
}

std::shared_ptr<TestObject> MakeTestObject(const std::shared_ptr<ISong>& song, INotifier* notifier,
                                           IUndoManager* undoManager, const TestObject::Fields& fields) {
    return std::make_shared<TestObject>(song, notifier, undoManager, fields);
}

std::shared_ptr<Stave> MakeStaveToken() {
    auto owner = std::make_shared<char>(0);
    // The pointer shares ownership of a single char and merely carries its address as a Stave.
    // Releasing it frees the char and runs no Stave destructor; dereferencing it would be
    // undefined. Tokens alive together have different addresses, so they compare unequal.
    return std::shared_ptr<Stave>(owner, reinterpret_cast<Stave*>(owner.get()));
}

std::shared_ptr<Track> MakeTrackToken() {
    return MakeTrack(zt::ModelServices{}, "Token", 0, 0, "", 0, 0, 100, 0, TrackFlags{});
}

std::vector<RecordView> ViewRecords(const std::deque<UndoObject>& records) {
    std::vector<RecordView> view;
    // Keeps the order of the store, so an expected list also checks the sequence of records.
    for (const auto& record : records) view.emplace_back(record.GetKind(), record.GetDescription());
    return view;
}

}  // namespace zt::test
