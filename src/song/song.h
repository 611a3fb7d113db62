#pragma once
// The document: the object lists of the score, the staves, the tracks, the texts, the
// selection, the song's layout settings, the undo bookkeeping of its operations and the four
// play-range markers. Always held by a shared pointer (MakeSong).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/isong.h"
#include "core/modelservices.h"

namespace zt {
class IConfig;
class INotifier;
class IUndoManager;
}  // namespace zt

class Song : public ISong, public std::enable_shared_from_this<Song> {
public:
    using ListPredicate = std::function<bool(int listType)>;
    using ObjectAction = std::function<void(const Object& object, std::string_view listName)>;

    // Without a settings store the layout settings take their defaults.
    // The services' song is ignored: the song is its own.
    Song(const zt::ModelServices& services, zt::IConfig* settings, int ticksPerCrotchet);
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;
    ~Song() override;

    Object GetObjectById(int id) const override;
    void StartNewOperation(const std::string& name) override;
    void StartOperationWithoutUndo() override;
    SongLayoutSettings* GetLayoutSettings() override { return m_layoutSettings.get(); }
    const SongLayoutSettings* GetLayoutSettings() const override { return m_layoutSettings.get(); }
    void Undo() override;
    void Redo() override;
    void ClearUndoHistory() override;
    void NextUndoOperation() override;
    UndoMark SetUndoMark() override;
    void RevertToUndoMark(const UndoMark& mark) override;
    bool TakeBackEmptyOperation(const UndoMark& mark) override;
    void SelectAll() override;
    void SelectMatching(int firstTick, int lastTick, std::int16_t lowest, std::int16_t highest,
                        const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int extra1,
                        int extra2) override;
    void DeselectAll() override;
    void SelectObjectsOnStave(const std::shared_ptr<Stave>& stave) override;
    void DeselectObjectsOnStave(const std::shared_ptr<Stave>& stave) override;
    void ClearSelectionMarks() override;
    void MarkSelectedTracksAndStaves() override;
    void MarkTracksOfSelectedObjects() override;
    void UnmarkTracksOfUnselectedObjects() override;
    void MarkStavesOfSelectedObjects() override;
    void UnmarkStavesOfUnselectedObjects() override;
    bool IsObjectTypeSelected(int objectType) const override;
    Object FindInList(int listType, const ObjectPredicate& predicate) const override;
    Object AddToList(const Object& object, int mode) override;
    int AddToList(const Object& object) override;
    int DetachFromList(const Object& object, int deleteMode) override;
    void SpareOperation() override {}
    void ReservedSongOperation() override {}
    int CountObjects(int objectType, const std::shared_ptr<Stave>& stave,
                     const std::shared_ptr<Track>& track) const override;
    int CountObjectsOnTrack(int objectType, const std::shared_ptr<Track>& track) const override;
    int CountObjectsOnStave(int objectType, const std::shared_ptr<Stave>& stave) const override;
    int CountObjectsOfType(int objectType) const override;
    int CountNotesAndEventsOnTrack(const std::shared_ptr<Track>& track) const override;
    int GetSelectionCount() const override;
    int GetSongEndTime() const override;
    int GetLayoutEndTime() const override;
    int GetLastEndTime() const override;
    int GetLastTime() const override;
    int GetFirstObjectTime() const override;
    int GetFirstSelectedTime() const override;
    GlobalList* GetGlobalList() override { return m_globalList.get(); }
    const GlobalList* GetGlobalList() const override { return m_globalList.get(); }
    StaveList* GetStaveList() override { return m_staveList.get(); }
    const StaveList* GetStaveList() const override { return m_staveList.get(); }
    TrackList* GetTrackList() override { return m_trackList.get(); }
    const TrackList* GetTrackList() const override { return m_trackList.get(); }
    NoteList* GetNoteList() override { return m_noteList.get(); }
    const NoteList* GetNoteList() const override { return m_noteList.get(); }
    NoteList* GetExtrasList() override { return m_extrasList.get(); }
    const NoteList* GetExtrasList() const override { return m_extrasList.get(); }
    KeySigList* GetKeySigList() override { return m_keySigList.get(); }
    const KeySigList* GetKeySigList() const override { return m_keySigList.get(); }
    TextList* GetTextList() override { return &m_textList; }
    const TextList* GetTextList() const override { return &m_textList; }
    zt::ISelectList* GetSelectList() override { return m_selection.get(); }
    const zt::ISelectList* GetSelectList() const override { return m_selection.get(); }
    int GetCrotchetDuration() const override { return m_ticksPerCrotchet; }
    void FlagAllObjects() override;
    PlayRangeMarkers* GetPlayRangeMarkers() override { return m_playRangeMarkers.get(); }
    const PlayRangeMarkers* GetPlayRangeMarkers() const override { return m_playRangeMarkers.get(); }
    void DumpHeader(std::ostream& out) const override;
    zt::IContext* GetContext() const override { return m_context; }
    zt::ModelServices GetServices() const override;

    // Edits over the selection (songedits.cpp).
    void QuantiseSelection(int length, bool adjustPosition, int durationMode, bool allowDoubleDots) override;
    void AudioQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) override;
    void VisualQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) override;
    void EditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) override;
    void FixSelectionAttachments() override;
    // A tie joins notes of one pitch into one sounding note: the unselected notes tied to a
    // note whose pitch an edit changed take its new pitch (the selected ones change their own).
    void CarryPitchAlongTies(const MusicObjectImpl& note);
    // Edit Selected's pitch texts, on the selected notes and key signatures.
    void EditSelectedPitches(const std::vector<std::shared_ptr<MusicObjectImpl>>& selected,
                             const zt::dlg::EditSelectedArgs& args);
    void FixAttachmentsWith(const std::shared_ptr<MusicObjectImpl>& note) override;
    void TieOverBarLinesWith(const std::shared_ptr<MusicObjectImpl>& note = nullptr) override;
    [[nodiscard]] std::vector<std::shared_ptr<MusicObjectImpl>> NotesWithinBarsFrom(int tick) const override;
    void TieOverBarLinesOf(const std::vector<std::shared_ptr<MusicObjectImpl>>& notes) override;
    using ISong::TransposeSelection;
    void TransposeSelection(const TransposeRequest& notes, const TransposeRequest& keys, bool transposeKeySignatures,
                            bool chromatic) override;
    void ShiftSelection(int bars, int ticks) override;
    void DeleteRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) override;
    void InsertRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) override;
    void CompressSelection(const zt::data::CompressArgs& args, bool allowDoubleDots) override;
    bool ApplyTupletOffsets(int count, int span, const zt::ISelectList& notes) override;
    void BeamSelectedNotes() override;
    void TieSelectedNotes() override;
    void SlurSelectedNotes() override;
    void TranslatePatches() override;

    // Visits every object of the list types the predicate accepts, list type 1 to 5 in order.
    void ForEachObject(const ListPredicate& lists, const ObjectAction& action) const;
    // ForEachObject over the notation objects only; other entries are logged with the line.
    void ForEachNotationObject(const ListPredicate& lists, int line,
                               const std::function<void(std::shared_ptr<MusicObjectImpl>)>& action) const;
    // The name of the current undo operation.
    const std::string& GetLastOperationText() const { return m_lastOperationText; }

protected:
    // What the song's own lists are made with, before the song is shared.
    zt::ModelServices ListServices() const;
    // Members in the order they are made; the destructor releases them the other way round.
    zt::ContextLink m_context;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    // Shares of the notifier and the undo manager when they are shared-owned (as the context
    // owns them): they outlast the song and every list it owns, whenever the context goes.
    std::shared_ptr<zt::INotifier> m_notifierShare;
    std::shared_ptr<zt::IUndoManager> m_undoManagerShare;
    std::unique_ptr<StaveList> m_staveList;
    std::unique_ptr<TrackList> m_trackList;
    std::unique_ptr<GlobalList> m_globalList;
    std::unique_ptr<NoteList> m_noteList;
    std::unique_ptr<NoteList> m_extrasList;
    std::unique_ptr<KeySigList> m_keySigList;
    TextList m_textList;
    std::unique_ptr<zt::ISelectList> m_selection;
    std::unique_ptr<SongLayoutSettings> m_layoutSettings;
    int m_ticksPerCrotchet;
    bool m_closingMarkerWritten = false;
    std::string m_lastOperationText = "Can't Undo";
    std::unique_ptr<PlayRangeMarkers> m_playRangeMarkers;
    // The undo state just before the newest operation opened: while that operation records
    // nothing it is taken back as the next one opens or an Undo runs, so that the changed mark
    // counts only operations that Undo and Redo step over one by one.
    std::optional<UndoMark> m_openedOperation;

private:
    // Whether opening an operation keeps the undo history or drops it.
    enum class History { Keep, Drop };
    void OpenOperation(const std::string& name, History history);
    // The newest operation, when it recorded nothing, leaves the history.
    void TakeBackOpenedOperationIfEmpty();
    NoteList* ListOfType(int listType) const;
    int AddText(const Object& object);
    int DetachText(const Object& object);
    // Runs an undo or redo step with recording off and the busy flag set.
    void RunUndoStep(bool redo);
    template <typename Visit>
    void ForEachNoteListObject(const Visit& visit) const;
    // The selected notation objects, in selection order, held for the length of an edit.
    std::vector<std::shared_ptr<MusicObjectImpl>> SelectedObjects() const;
    void FixAttachments(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects);
    // A working list, in key order, of the note-list, key-signature and global objects on
    // the stave (any when none) whose tick passes the test.
    std::unique_ptr<zt::ISelectList> CollectForRegion(const std::shared_ptr<Stave>& stave,
                                                      const std::function<bool(int tick)>& inRegion) const;
};

std::shared_ptr<Song> MakeSong(const zt::ModelServices& services, zt::IConfig* settings, int ticksPerCrotchet);
