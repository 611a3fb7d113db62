#pragma once
// The song as the rest of the program reaches it: its lists by list type, staves, tracks,
// texts, selection, undo operations, counts and times, and the play-range markers.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/modelservices.h"

class NoteList;
class GlobalList;
class KeySigList;
class TrackList;
class StaveList;
class Stave;
class Track;
class MusicObjectImpl;
class PlayRangeMarkers;
struct SongLayoutSettings;
struct BarBeatTick;
struct SmartQuantiseRequest;
struct TransposeRequest;

namespace zt {
class IContext;
class IPersistable;
class ISelectList;
namespace dlg {
struct EditSelectedArgs;
}  // namespace dlg
namespace data {
struct CompressArgs;
}  // namespace data
}  // namespace zt

class ISong {
public:
    // Where the song's undo history stood; taken before a command, put back when it fails.
    struct UndoMark {
        std::int64_t position = 0;
        int groupDepth = 0;
        bool closingMarkerWritten = false;
        std::string lastOperationText;
    };

    using Object = std::shared_ptr<zt::IPersistable>;
    using TextList = std::vector<std::shared_ptr<MusicObjectImpl>>;
    using ObjectPredicate = std::function<bool(const Object&)>;

    virtual ~ISong() = default;

    // Searched through every list, the staves, the tracks, the texts and the range markers.
    virtual Object GetObjectById(int id) const = 0;
    // Closes the previous undo operation and opens one of that name. A name that reads "Can't
    // undo" in any letter case starts a fresh history as StartOperationWithoutUndo does.
    virtual void StartNewOperation(const std::string& name) = 0;
    // Drops the undo history and opens an operation that cannot be undone (string 300).
    virtual void StartOperationWithoutUndo() = 0;
    virtual SongLayoutSettings* GetLayoutSettings() = 0;
    virtual const SongLayoutSettings* GetLayoutSettings() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void ClearUndoHistory() = 0;
    virtual void NextUndoOperation() = 0;
    // Also moves to a new operation number, so that an object already recorded in the open
    // operation is recorded again when it changes after the mark.
    virtual UndoMark SetUndoMark() = 0;
    // Reverts exactly the records made since the mark, also those added to an operation that
    // was already open, and puts the history's state back; what came before stays undoable.
    virtual void RevertToUndoMark(const UndoMark& mark) = 0;
    // When one operation was opened since the mark and nothing was recorded in it, takes it
    // back, selection untouched, so that the song is not marked changed; answers whether it did.
    virtual bool TakeBackEmptyOperation(const UndoMark& mark) = 0;
    virtual void SelectAll() = 0;
    // Selects the objects of list types 1 to 4 within the tick range and pitch-measure range,
    // on the track and stave when given; never staves or tracks.
    virtual void SelectMatching(int firstTick, int lastTick, std::int16_t lowest, std::int16_t highest,
                                const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int extra1,
                                int extra2) = 0;
    virtual void DeselectAll() = 0;
    virtual void SelectObjectsOnStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual void DeselectObjectsOnStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual void ClearSelectionMarks() = 0;
    virtual void MarkSelectedTracksAndStaves() = 0;
    virtual void MarkTracksOfSelectedObjects() = 0;
    virtual void UnmarkTracksOfUnselectedObjects() = 0;
    virtual void MarkStavesOfSelectedObjects() = 0;
    virtual void UnmarkStavesOfUnselectedObjects() = 0;
    virtual bool IsObjectTypeSelected(int objectType) const = 0;
    // Only the global list (4) is searched.
    virtual Object FindInList(int listType, const ObjectPredicate& predicate) const = 0;
    // Key signatures, global objects and texts; others enter through their own list calls.
    virtual Object AddToList(const Object& object, int mode) = 0;
    // Answers the id the list gave, 0 when none.
    virtual int AddToList(const Object& object) = 0;
    // Notes, global objects and texts; answers 1 when removed.
    virtual int DetachFromList(const Object& object, int deleteMode) = 0;
    virtual void SpareOperation() = 0;
    virtual void ReservedSongOperation() = 0;
    virtual int CountObjects(int objectType, const std::shared_ptr<Stave>& stave,
                             const std::shared_ptr<Track>& track) const = 0;
    virtual int CountObjectsOnTrack(int objectType, const std::shared_ptr<Track>& track) const = 0;
    virtual int CountObjectsOnStave(int objectType, const std::shared_ptr<Stave>& stave) const = 0;
    virtual int CountObjectsOfType(int objectType) const = 0;
    virtual int CountNotesAndEventsOnTrack(const std::shared_ptr<Track>& track) const = 0;
    virtual int GetSelectionCount() const = 0;
    virtual int GetSongEndTime() const = 0;
    // Where the page layout ends: the End of Song mark, or, when objects were left after it,
    // the bar line after the last of them, so that each stays where a person can see and
    // delete it. -1 without a mark.
    virtual int GetLayoutEndTime() const = 0;
    virtual int GetLastEndTime() const = 0;
    virtual int GetLastTime() const = 0;
    virtual int GetFirstObjectTime() const = 0;
    // 2147483647 when nothing selected has a tick.
    virtual int GetFirstSelectedTime() const = 0;
    virtual GlobalList* GetGlobalList() = 0;
    virtual const GlobalList* GetGlobalList() const = 0;
    virtual StaveList* GetStaveList() = 0;
    virtual const StaveList* GetStaveList() const = 0;
    virtual TrackList* GetTrackList() = 0;
    virtual const TrackList* GetTrackList() const = 0;
    virtual NoteList* GetNoteList() = 0;
    virtual const NoteList* GetNoteList() const = 0;
    virtual NoteList* GetExtrasList() = 0;
    virtual const NoteList* GetExtrasList() const = 0;
    virtual KeySigList* GetKeySigList() = 0;
    virtual const KeySigList* GetKeySigList() const = 0;
    virtual TextList* GetTextList() = 0;
    virtual const TextList* GetTextList() const = 0;
    virtual zt::ISelectList* GetSelectList() = 0;
    virtual const zt::ISelectList* GetSelectList() const = 0;
    virtual int GetCrotchetDuration() const = 0;
    // Sets mark bit 0 on every object of the extras list, then of the note list.
    virtual void FlagAllObjects() = 0;
    virtual PlayRangeMarkers* GetPlayRangeMarkers() = 0;
    virtual const PlayRangeMarkers* GetPlayRangeMarkers() const = 0;
    // Writes the one header line of a song dump: "MThd", the format, the number of tracks and
    // the context's ticks per crotchet, separated by tabs.
    virtual void DumpHeader(std::ostream& out) const = 0;
    virtual zt::IContext* GetContext() const = 0;
    // What an object made for this song is made with.
    virtual zt::ModelServices GetServices() const = 0;

    // Edits over the selection (or, for the regions, the song from the marker on). Those that
    // name an operation open it only when they have something to do, so each is one undo step.
    // "Quantise": mode 0 leave lengths, 1 nearest note value, 2 the quantise length.
    virtual void QuantiseSelection(int length, bool adjustPosition, int durationMode, bool allowDoubleDots) = 0;
    // Steps of the automatic layout, which opens the operation; other objects than notes stay.
    virtual void AudioQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) = 0;
    virtual void VisualQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) = 0;
    // "Edit Selected"; asks first when notes change stave while joined to unselected ones.
    virtual void EditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) = 0;
    // Moves the connectors of the selected notes to their first note's stave or takes them apart.
    virtual void FixSelectionAttachments() = 0;
    // The same for the selected notes and one more note, which need not be selected (a note
    // edited on its own).
    virtual void FixAttachmentsWith(const std::shared_ptr<MusicObjectImpl>& note) = 0;
    // After an edit that moved or lengthened the selected notes (and one more note, which need
    // not be selected): each that now lasts past a bar line is cut there and tied over it, in
    // the edit's own undo step.
    virtual void TieOverBarLinesWith(const std::shared_ptr<MusicObjectImpl>& note = nullptr) = 0;
    // The notes that end after the tick and lie within their bars as the bar lines stand now,
    // taken before a time signature change moves the bar lines from the tick on; after it,
    // TieOverBarLinesOf ties those that the change carried over a bar line. A note written
    // across a bar line before is left as it was.
    [[nodiscard]] virtual std::vector<std::shared_ptr<MusicObjectImpl>> NotesWithinBarsFrom(int tick) const = 0;
    // Each note given that is still in the song and lasts past a bar line is cut there and tied
    // over it, in the current undo step.
    virtual void TieOverBarLinesOf(const std::vector<std::shared_ptr<MusicObjectImpl>>& notes) = 0;
    // "Transpose": the selected notes by notes (stave steps when not chromatic), then, when asked,
    // the selected key signatures by keys (always semitones).
    virtual void TransposeSelection(const TransposeRequest& notes, const TransposeRequest& keys,
                                    bool transposeKeySignatures, bool chromatic) = 0;
    void TransposeSelection(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic) {
        TransposeSelection(request, request, transposeKeySignatures, chromatic);
    }
    // "Shift"
    virtual void ShiftSelection(int bars, int ticks) = 0;
    // "Delete Region" and "Insert Region", from the context's marker tick, on the stave or on
    // every stave when none is given.
    virtual void DeleteRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) = 0;
    virtual void InsertRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) = 0;
    // The caller opens the operation.
    virtual void CompressSelection(const zt::data::CompressArgs& args, bool allowDoubleDots) = 0;
    // Fits the listed notes into a tuplet of count notes over span; false when the list holds
    // nothing with a tick. The caller opens the operation.
    virtual bool ApplyTupletOffsets(int count, int span, const zt::ISelectList& notes) = 0;
    // "Beam Selected Notes", "Tie Selected Notes", "Slur Selected Notes"
    virtual void BeamSelectedNotes() = 0;
    virtual void TieSelectedNotes() = 0;
    virtual void SlurSelectedNotes() = 0;
    // "Translate Patches": track and note patches through the record patch table.
    virtual void TranslatePatches() = 0;
};
