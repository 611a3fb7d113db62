#pragma once
// The song as the rest of the program reaches it: its lists by list type, staves, tracks,
// texts, selection, undo operations, counts and times, and the play-range markers.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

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

namespace zt {
class IContext;
class IPersistable;
class ISelectList;
}  // namespace zt

class ISong {
public:
    using Object = std::shared_ptr<zt::IPersistable>;
    using TextList = std::vector<std::shared_ptr<MusicObjectImpl>>;
    using ObjectPredicate = std::function<bool(const Object&)>;

    virtual ~ISong() = default;

    // Searched through every list, the staves, the tracks, the texts and the range markers.
    virtual Object GetObjectById(int id) const = 0;
    // Closes the previous undo operation and opens one of that name; "Can't undo" in any
    // letter case drops the undo history instead.
    virtual void StartNewOperation(const std::string& name) = 0;
    virtual SongLayoutSettings* GetLayoutSettings() = 0;
    virtual const SongLayoutSettings* GetLayoutSettings() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void ClearUndoHistory() = 0;
    virtual void NextUndoOperation() = 0;
    virtual void SelectAll() = 0;
    // Selects the objects of list types 1 to 4 within the tick range and pitch-measure range,
    // on the track and stave when given; never staves or tracks.
    virtual void SelectMatching(int firstTick, int lastTick, std::int16_t lowest, std::int16_t highest,
                                const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                int extra1, int extra2) = 0;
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
};
