/*
 * Ties together the song's object lists, its selection and its undo history. Requests by list type
 * or object type are routed to the list concerned, while text objects, kept in a plain container,
 * get their ids, notices and undo records here. Edits are bracketed by OpenOperation, which writes
 * markers into the undo list and raises the group depth; Undo and Redo move between those markers
 * and shift the depth with them. The closing-marker flag, the last operation text and the mark of
 * the opened operation must change together with the undo list. Selection calls walk the lists and
 * hand objects to the selection list.
 */
#include "song/song.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/actiontype.h"
#include "core/config.h"
#include "core/helpers.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/songlayoutsettings.h"
#include "core/undorecordingpause.h"
#include "platform/kit/waitcursor.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/listtype.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/objectids.h"
#include "song/playrangemarkers.h"
#include "song/selectlist.h"
#include "song/songobjectfilter.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

// Without a configuration the settings are read from an empty one, so the layout settings exist in
// either case.
std::unique_ptr<SongLayoutSettings> ReadLayoutSettings(zt::IConfig* settings) {
    if (settings) return std::make_unique<SongLayoutSettings>(*settings);
    zt::Config defaults(nullptr);
    return std::make_unique<SongLayoutSettings>(defaults);
}

const char* ListName(int listType) {
    switch (listType) {
    case zt::kNoteListType:
        return "notelist";
    case zt::kExtrasListType:
        return "extraslist";
    case zt::kKeySigListType:
        return "keySiglist";
    case zt::kGlobalsListType:
        return "globalslist";
    case zt::kTextListType:
        return "textlist";
    default:
        return "";
    }
}

// Sets the busy flag for the length of an undo or redo step.
class BusyScope {
public:
    explicit BusyScope(zt::IUndoManager* manager) : m_manager(manager) { m_manager->SetBusy(true); }
    // Busy is set to false rather than to its former value, so scopes must not be nested: the
    // inner one would end the outer one's busy state. The destructor also runs when a step throws.
    ~BusyScope() { m_manager->SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    zt::IUndoManager* m_manager;
};

}  // namespace

// ListServices reads the context, notifier and undo manager members, so these must be initialised
// before the lists that are built from it. Members are initialised in the order the class declares
// them, not in the order written here.
Song::Song(const zt::ModelServices& services, zt::IConfig* settings, int ticksPerCrotchet)
    : m_context(services.context),
      m_notifier(services.notifier),
      m_undoManager(services.undoManager),
      m_notifierShare(zt::ShareOf(m_notifier)),
      m_undoManagerShare(zt::ShareOf(m_undoManager)),
      m_staveList(std::make_unique<StaveList>(ListServices())),
      m_trackList(std::make_unique<TrackList>(ListServices())),
      m_globalList(CreateGlobalList(ListServices())),
      m_noteList(CreateNoteList(ListServices())),
      m_extrasList(CreateNoteList(ListServices())),
      m_keySigList(CreateKeySigList(ListServices())),
      m_selection(zt::CreateSelectList(false, m_context, m_undoManager)),
      m_layoutSettings(ReadLayoutSettings(settings)),
      m_ticksPerCrotchet(ticksPerCrotchet),
      m_playRangeMarkers(std::make_unique<PlayRangeMarkers>(ListServices())) {}

zt::ModelServices Song::ListServices() const {
    return {m_context, {}, m_notifier, m_undoManager};
}

zt::ModelServices Song::GetServices() const {
    // The song is not yet shared while it is made: its lists take services without it.
    return {m_context, const_cast<Song*>(this)->weak_from_this(), m_notifier, m_undoManager};
}

Song::~Song() = default;

// Lists

NoteList* Song::ListOfType(int listType) const {
    switch (listType) {
    case zt::kNoteListType:
        return m_noteList.get();
    case zt::kExtrasListType:
        return m_extrasList.get();
    case zt::kKeySigListType:
        return m_keySigList.get();
    case zt::kGlobalsListType:
        return m_globalList.get();
    default:
        return nullptr;
    }
}

void Song::ForEachObject(const ListPredicate& lists, const ObjectAction& action) const {
    // Lists are visited in the order of their type numbers. Staves and tracks are not reached even
    // when the predicate accepts their types, since ListOfType gives null for them.
    for (int listType = 0; listType <= 7; ++listType) {
        if (!lists(listType)) continue;
        if (listType == zt::kTextListType) {
            for (const auto& text : m_textList) action(text, ListName(listType));
            continue;
        }
        const NoteList* list = ListOfType(listType);
        if (!list) continue;
        for (const auto& [key, entry] : *list) action(entry, ListName(listType));
    }
}

template <typename Visit>
void Song::ForEachNoteListObject(const Visit& visit) const {
    for (const auto& [key, entry] : *m_noteList) {
        if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry)) visit(object);
    }
}

// The first match wins, searching the note-like lists, then staves, tracks, texts and finally the
// play range markers. Null means that none of them knows the id.
ISong::Object Song::GetObjectById(int id) const {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("song", 96) << " GetObjectById"
                            << " looking for object with id " << id;
    const auto sameId = [id](const auto& object) { return object && object->GetId() == id; };
    for (const NoteList* list : {ListOfType(1), ListOfType(2), ListOfType(3), ListOfType(4)}) {
        if (auto found = list->FindById(id)) return found;
    }
    for (const auto& stave : *m_staveList) {
        if (sameId(stave)) return stave;
    }
    for (const auto& track : *m_trackList) {
        if (sameId(track)) return track;
    }
    for (const auto& text : m_textList) {
        if (sameId(text)) return text;
    }
    if (auto marker = m_playRangeMarkers->GetMarkerById(id)) return marker;
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("song", 167) << " GetObjectById"
                            << " object not found";
    return nullptr;
}

ISong::Object Song::FindInList(int listType, const ObjectPredicate& predicate) const {
    if (listType != zt::kGlobalsListType) return nullptr;
    return m_globalList->FindIf(predicate);
}

int Song::AddToList(const Object& object) {
    if (!object) return 0;
    switch (object->GetListType()) {
    case zt::kKeySigListType:
        return m_keySigList->Attach(object);
    case zt::kGlobalsListType:
        return m_globalList->Attach(object);
    case zt::kTextListType:
        return AddText(object);
    default:
        return 0;
    }
}

ISong::Object Song::AddToList(const Object& object, int mode) {
    if (!object) return nullptr;
    switch (object->GetListType()) {
    case zt::kKeySigListType:
        return m_keySigList->Add(object, mode);
    case zt::kGlobalsListType:
        return m_globalList->Add(object, mode);
    case zt::kTextListType:
        // AddText gives 0 for a text that already had an id, which is still a success; only -1
        // means it was refused.
        return AddText(object) >= 0 ? object : nullptr;
    default:
        return nullptr;
    }
}

int Song::AddText(const Object& object) {
    auto text = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (!text) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("song", 1057) << " AddToList"
                                 << " attempted to add invalid object type " << object->GetClassName()
                                 << " to text list";
        return -1;
    }
    // The result is a newly given id, not the object's id as such: a text arriving with id 0 and
    // given 57 returns 57, while one arriving with id 57 returns 0.
    int assigned = 0;
    if (text->GetId() == 0) {
        assigned = zt::NextObjectId();
        text->SetId(assigned);
    }
    m_textList.push_back(text);
    // The id is set and the text listed by now, so a listener can look the object up.
    if (m_notifier) m_notifier->FireAction(zt::ActionType::Added, text);
    // An object already recorded under the current operation number is not recorded again, and
    // nothing is recorded while the undo manager is disabled.
    if (m_undoManager && !text->IsInUndoOperation(m_undoManager->GetOperationNumber()) && m_undoManager->IsEnabled()) {
        m_undoManager->GetUndo().AddAdded(text);
    }
    return assigned;
}

int Song::DetachFromList(const Object& object, int deleteMode) {
    if (!object) return 0;
    switch (object->GetListType()) {
    case zt::kNoteListType:
        return m_noteList->Detach(object, deleteMode);
    case zt::kGlobalsListType:
        return m_globalList->Detach(object, deleteMode);
    case zt::kTextListType:
        return DetachText(object);
    default:
        return 0;
    }
}

int Song::DetachText(const Object& object) {
    auto text = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (!text) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("song", 1121) << " DetachFromList"
                                 << " attempted to remove invalid object type " << object->GetClassName()
                                 << " from text list";
        return 0;
    }
    // Matches are collected first and announced after the erase, so listeners see a list without
    // them and cannot disturb the erase while it runs. The local list also keeps the objects alive
    // until then.
    TextList removed;
    std::erase_if(m_textList, [&](const auto& entry) {
        // Matching goes by id, so another object carrying the same id also removes the listed
        // text. The result is 1 however many entries matched.
        if (entry->GetId() != text->GetId()) return false;
        removed.push_back(entry);
        return true;
    });
    for (const auto& entry : removed) {
        if (m_notifier) m_notifier->FireAction(zt::ActionType::Removed, entry);
        if (m_undoManager) m_undoManager->GetUndo().AddRemoved(entry);
    }
    return removed.empty() ? 0 : 1;
}

void Song::FlagAllObjects() {
    for (const NoteList* list : {ListOfType(zt::kExtrasListType), ListOfType(zt::kNoteListType)}) {
        for (const auto& [key, entry] : *list) {
            if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry)) object->SetFlagBits();
        }
    }
}

void Song::DumpHeader(std::ostream& out) const {
    // The context's crotchet length takes precedence; the song's own value serves only when there
    // is no context.
    const int division = m_context ? m_context->GetCrotchetDuration() : m_ticksPerCrotchet;
    out << "MThd\t"
        << "Format\t1\t"
        << "# of Tracks\t" << m_trackList->size() << "\tDivision\t" << division << "\n";
}

// Undo operations

void Song::StartNewOperation(const std::string& name) {
    // The name itself can ask for the history to be dropped: the "can't undo" text counts in upper
    // or lower case alike.
    const bool dropsHistory = zt::ToLowerCopy(name) == zt::ToLowerCopy(LoadResString(zt::ids::kCantUndoString));
    OpenOperation(name, dropsHistory ? History::Drop : History::Keep);
}

void Song::StartOperationWithoutUndo() {
    OpenOperation(LoadResString(zt::ids::kCantUndoString), History::Drop);
}

void Song::OpenOperation(const std::string& name, History history) {
    // A previous operation that recorded nothing is taken back before a new one opens, so opening
    // several in a row without changes leaves a single pair of markers. With Drop the whole list
    // goes anyway.
    if (history == History::Keep) TakeBackOpenedOperationIfEmpty();
    // Objects compare this number to tell whether they are already recorded, so a new one lets
    // them be recorded again in this operation.
    m_undoManager->NextOperationNumber();
    auto& undo = m_undoManager->GetUndo();
    m_openedOperation.reset();
    if (history == History::Keep) {
        // Taken before the markers, the group depth and the flag change, as these are the values
        // TakeBackEmptyOperation puts back.
        m_openedOperation = UndoMark{undo.GetPosition(), m_undoManager->GetGroupDepth(), m_closingMarkerWritten,
                                     m_lastOperationText};
    }
    m_closingMarkerWritten = false;
    {
        const zt::UndoRecordingPause pause(m_undoManager);
        undo.ClearRedoList();
        if (history == History::Drop) {
            undo.ClearUndoList();
            m_undoManager->ResetGroup();
        } else {
            // Undone past the save, the saved state sat in the redo list just cleared.
            if (m_undoManager->GetGroupDepth() < 0) m_undoManager->LoseSavedState();
            m_undoManager->BeginGroup();
        }
    }
    // The first marker closes the operation before and the second opens this one. Opening B after
    // A writes A, B; the marker that closes B follows with the next operation or with Undo.
    undo.AddMarker(m_lastOperationText);
    undo.AddMarker(name);
    m_lastOperationText = name;
    if (m_notifier) m_notifier->Notify("StartNewOperation", name);
}

void Song::RunUndoStep(bool redo) {
    // Replaying changes the song through its ordinary calls, so recording is paused to keep the
    // replay from being recorded as new edits.
    const zt::UndoRecordingPause pause(m_undoManager);
    const BusyScope busy(m_undoManager);
    // Done before the step, so that the selection holds no object that the step then takes out of
    // the song.
    DeselectAll();
    auto& undo = m_undoManager->GetUndo();
    if (redo) {
        undo.RedoLast();
    } else {
        undo.UndoLast();
    }
    // The list now stands at a closed operation, so another Undo must not add a second closing
    // marker.
    m_closingMarkerWritten = true;
}

void Song::TakeBackOpenedOperationIfEmpty() {
    // The member is cleared before the check, so an opened operation is examined once, whether or
    // not it turns out to be empty.
    const auto opened = std::exchange(m_openedOperation, std::nullopt);
    // Its group was counted as it opened, yet Undo passes over its markers in the same step as
    // the operation before it, which counts once.
    if (opened) TakeBackEmptyOperation(*opened);
}

void Song::Undo() {
    auto& undo = m_undoManager->GetUndo();
    // Opening an operation alone writes two markers, so fewer than three entries leave no change
    // to undo.
    if (undo.IsUndoEmpty() || undo.GetUndoCount() < 3) return;
    TakeBackOpenedOperationIfEmpty();
    // Checked again because the call above may have removed two markers: of four entries two would
    // remain, and there is nothing to undo.
    if (undo.IsUndoEmpty() || undo.GetUndoCount() < 3) return;
    m_undoManager->NextOperationNumber();
    const owl::TWaitCursor wait;
    // UndoLast needs the last operation closed by a marker. One still open gets it now, under its
    // own name.
    if (!m_closingMarkerWritten) undo.AddMarker(m_lastOperationText);
    RunUndoStep(false);
    // The depth falls by one here and rises by one in Redo, so undoing and redoing the same
    // operation takes it from 2 to 1 and back to 2.
    m_undoManager->EndGroup();
}

void Song::Redo() {
    auto& undo = m_undoManager->GetUndo();
    if (undo.IsRedoEmpty() || undo.GetRedoCount() < 3) return;
    // Redo moves the undo position, so the stored mark could no longer tell whether the opened
    // operation was empty.
    m_openedOperation.reset();
    m_undoManager->NextOperationNumber();
    const owl::TWaitCursor wait;
    RunUndoStep(true);
    m_undoManager->BeginGroup();
}

// Only the lists are emptied. Unlike an operation opened with History::Drop, this writes no
// markers and leaves the group depth as it is.
void Song::ClearUndoHistory() {
    m_openedOperation.reset();
    m_undoManager->NextOperationNumber();
    auto& undo = m_undoManager->GetUndo();
    undo.ClearRedoList();
    undo.ClearUndoList();
}

void Song::NextUndoOperation() {
    m_undoManager->NextOperationNumber();
    m_undoManager->GetUndo().NextOperation();
}

ISong::UndoMark Song::SetUndoMark() {
    // An object recorded earlier in the open operation would otherwise not be recorded again, and
    // its state at the mark could not be restored by RevertToUndoMark.
    m_undoManager->NextOperationNumber();
    return {m_undoManager->GetUndo().GetPosition(), m_undoManager->GetGroupDepth(), m_closingMarkerWritten,
            m_lastOperationText};
}

void Song::RevertToUndoMark(const UndoMark& mark) {
    m_openedOperation.reset();
    {
        // The pause and the busy flag cover just the revert; the block ends before the number,
        // depth and marker state are put right.
        const zt::UndoRecordingPause pause(m_undoManager);
        const BusyScope busy(m_undoManager);
        DeselectAll();
        m_undoManager->GetUndo().RevertTo(mark.position);
    }
    // The reverted objects may think themselves recorded in the open operation.
    m_undoManager->NextOperationNumber();
    // Reverting changes only the undo list and the song, so the depth, flag and text are set back
    // from the mark to agree with it.
    m_undoManager->SetGroupDepth(mark.groupDepth);
    m_closingMarkerWritten = mark.closingMarkerWritten;
    m_lastOperationText = mark.lastOperationText;
}

bool Song::TakeBackEmptyOperation(const UndoMark& mark) {
    // An operation opens with two markers: the close of the one before and its own name.
    constexpr std::int64_t kOpeningRecords = 2;
    auto& undo = m_undoManager->GetUndo();
    // With the mark at position 10, position 12 means that only the opening markers were written.
    // At 13 a change was recorded, and the operation stays.
    if (undo.GetPosition() - mark.position != kOpeningRecords) return false;
    // The depth must also be exactly one above the mark; otherwise groups were opened or ended
    // since, and setting it back would lose their count.
    if (m_undoManager->GetGroupDepth() != mark.groupDepth + 1) return false;
    // Only markers are reverted here, so the selection can stay and no object changes.
    undo.RevertTo(mark.position);
    m_undoManager->SetGroupDepth(mark.groupDepth);
    m_closingMarkerWritten = mark.closingMarkerWritten;
    m_lastOperationText = mark.lastOperationText;
    if (m_notifier) m_notifier->Notify("OperationTakenBack", m_lastOperationText);
    return true;
}

// Selection

void Song::ForEachNotationObject(const ListPredicate& lists, int line,
                                 const std::function<void(std::shared_ptr<MusicObjectImpl>)>& action) const {
    // The line argument is used only in the log. An entry that is not a notation object is logged
    // and skipped, and the walk goes on.
    ForEachObject(lists, [&](const Object& entry, std::string_view listName) {
        // The kind answers for the song's own classes: no cast across the hierarchy for each.
        auto* object = AsNotationObject(entry.get());
        if (!object) {
            BOOST_LOG_TRIVIAL(info) << zt::LogAt("song", line) << " operator ()"
                                    << " error casting object of " << (entry ? entry->GetClassName() : std::string())
                                    << " to MusicObjectImpl in " << listName;
            return;
        }
        // A share of the list's own entry, with no look-up of the object's own reference.
        action(std::shared_ptr<MusicObjectImpl>(entry, object));
    });
}

// The objects are gathered first and handed over at once. That lets AddAll pick the quiet path for
// large numbers, and no selection notice runs while a list is being walked.
void Song::SelectAll() {
    std::vector<zt::ISelectList::Entry> entries;
    ForEachNotationObject(
        [](int) { return true; }, 411,
        [&entries](std::shared_ptr<MusicObjectImpl> object) { entries.push_back(std::move(object)); });
    m_selection->AddAll(std::move(entries));
}

void Song::SelectMatching(int firstTick, int lastTick, std::int16_t lowest, std::int16_t highest,
                          const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int extra1,
                          int extra2) {
    const SongObjectFilter filter{firstTick, lastTick, lowest, highest, track, stave, extra1, extra2};
    // List types 5, 6 and 7 are left out, so the filter is put only to objects of the lower types.
    // Nothing is deselected first.
    const auto notStavesOrTracks = [](int listType) { return listType != 5 && listType != 6 && listType != 7; };
    ForEachNotationObject(notStavesOrTracks, 438, [&filter](const std::shared_ptr<MusicObjectImpl>& object) {
        object->SelectIfMatching(filter);
    });
}

void Song::DeselectAll() {
    m_selection->Clear();
}

void Song::SelectObjectsOnStave(const std::shared_ptr<Stave>& stave) {
    ForEachNoteListObject([&](const std::shared_ptr<MusicObjectImpl>& object) {
        // Passing true keeps objects that are already selected; false would toggle them off. A
        // null stave picks the objects that have no stave.
        if (object->GetStave() == stave) m_selection->Add(object, true);
    });
}

void Song::DeselectObjectsOnStave(const std::shared_ptr<Stave>& stave) {
    ForEachNoteListObject([&](const std::shared_ptr<MusicObjectImpl>& object) {
        if (object->GetStave() == stave) m_selection->Remove(object);
    });
}

// These marks are separate from the selected state: clearing them leaves the selection as it was.
void Song::ClearSelectionMarks() {
    for (const auto& track : *m_trackList) track->SetMarked(false);
    for (const auto& stave : *m_staveList) stave->SetMarked(false);
}

// Marks are only added here, so earlier ones remain unless ClearSelectionMarks is called first.
void Song::MarkSelectedTracksAndStaves() {
    for (const auto& track : *m_trackList) {
        if (track->IsSelected()) track->SetMarked(true);
    }
    for (const auto& stave : *m_staveList) {
        if (stave->IsSelected()) stave->SetMarked(true);
    }
}

// One selected object is enough to mark its track, and only the main note list is looked at.
void Song::MarkTracksOfSelectedObjects() {
    ForEachNoteListObject([](const std::shared_ptr<MusicObjectImpl>& object) {
        if (const auto track = object->GetTrack(); track && object->IsSelected()) track->SetMarked(true);
    });
}

// One unselected object is enough to unmark its track. With two of three objects selected,
// MarkTracksOfSelectedObjects sets the mark and this clears it. A track without objects in the
// note list keeps its mark.
void Song::UnmarkTracksOfUnselectedObjects() {
    ForEachNoteListObject([](const std::shared_ptr<MusicObjectImpl>& object) {
        if (const auto track = object->GetTrack(); track && !object->IsSelected()) track->SetMarked(false);
    });
}

void Song::MarkStavesOfSelectedObjects() {
    ForEachNoteListObject([](const std::shared_ptr<MusicObjectImpl>& object) {
        if (const auto stave = object->GetStave(); stave && object->IsSelected()) stave->SetMarked(true);
    });
}

// Run on marked staves, this leaves marked those whose note list objects are all selected, and
// those that have no objects there.
void Song::UnmarkStavesOfUnselectedObjects() {
    ForEachNoteListObject([](const std::shared_ptr<MusicObjectImpl>& object) {
        if (const auto stave = object->GetStave(); stave && !object->IsSelected()) stave->SetMarked(false);
    });
}

bool Song::IsObjectTypeSelected(int objectType) const {
    return std::any_of(m_selection->begin(), m_selection->end(),
                       [objectType](const auto& entry) { return entry && entry->GetObjectType() == objectType; });
}

// Counts and times

int Song::CountObjects(int objectType, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track) const {
    // The type decides which list is counted. Types 0, 11 and 13 ignore the stave and track, so
    // asking for type 13 on one track still gives the number of all tracks.
    switch (objectType) {
    case 0:
        return m_staveList->size();
    case 11:
        return static_cast<int>(m_textList.size());
    case 13:
        return m_trackList->size();
    case 1:
    case 71:
        return m_keySigList->CountOfType(objectType, stave, track);
    case 2:
    case 5:
    case 50:
    case 60:
        return m_globalList->CountOfType(objectType, stave, track);
    default:
        // Other types may sit in either of these lists, so both counts are added.
        return m_extrasList->CountOfType(objectType, stave, track) + m_noteList->CountOfType(objectType, stave, track);
    }
}

int Song::CountObjectsOnTrack(int objectType, const std::shared_ptr<Track>& track) const {
    return CountObjects(objectType, nullptr, track);
}

int Song::CountObjectsOnStave(int objectType, const std::shared_ptr<Stave>& stave) const {
    return CountObjects(objectType, stave, nullptr);
}

int Song::CountObjectsOfType(int objectType) const {
    return CountObjects(objectType, nullptr, nullptr);
}

int Song::CountNotesAndEventsOnTrack(const std::shared_ptr<Track>& track) const {
    int count = 0;
    // Only the main note list is counted, whereas CountObjects would add the extras list for these
    // types.
    for (const int type : {21, 20, 19, 18, 15, 6}) count += m_noteList->CountOfType(type, nullptr, track);
    return count;
}

int Song::GetSelectionCount() const {
    return m_selection->size();
}

int Song::GetLastEndTime() const {
    return m_noteList->GetLastEndTime();
}

int Song::GetSongEndTime() const {
    // With no end of song the first value is -1, so the end of the last note decides: -1 and 1920
    // give 1920.
    return std::max(m_globalList->GetEndOfSongTime(), GetLastEndTime());
}

int Song::GetLayoutEndTime() const {
    const int end = m_globalList->GetEndOfSongTime();
    if (end == -1) return -1;
    // The list is in tick order: its last entry starts last.
    const int last = m_noteList->GetLastTime();
    if (last <= end) return end;
    // A note starting after the end mark extends the layout to the bar following the one it starts
    // in. In 4/4 with 480 ticks to the crotchet, an end of 7680 and a last start of 8000 give
    // 9600.
    return m_globalList->BarToTime(m_globalList->TimeToBar(last, m_ticksPerCrotchet) + 1, m_ticksPerCrotchet);
}

// The markers are included so that a play or record range reaching past the last note still
// counts. The end of song mark is not looked at.
int Song::GetLastTime() const {
    const PlayRangeMarkers& markers = *m_playRangeMarkers;
    return std::max(
        {GetLastEndTime(), markers.GetRecordFrom(), markers.GetRecordTo(), markers.GetPlayFrom(), markers.GetPlayTo()});
}

int Song::GetFirstObjectTime() const {
    return m_noteList->GetFirstTime();
}

int Song::GetFirstSelectedTime() const {
    const auto earliest = m_selection->GetEarliest();
    // With nothing placed in the selection the largest int is returned, so a caller taking a
    // minimum is not misled by a false early time.
    return earliest ? earliest->GetTick() : std::numeric_limits<int>::max();
}

std::shared_ptr<Song> MakeSong(const zt::ModelServices& services, zt::IConfig* settings, int ticksPerCrotchet) {
    // The song has to be owned by a shared_ptr, or GetServices would hand out an empty link to it.
    return std::make_shared<Song>(services, settings, ticksPerCrotchet);
}
