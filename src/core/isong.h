#pragma once
// The song as the rest of the program reaches it. Only the accessors that the object base,
// the lists, the tracks, the selection and the context's dump need are declared here so far.

#include <iosfwd>
#include <memory>
#include <string>

class NoteList;
class GlobalList;
class KeySigList;
class TrackList;
class StaveList;
class Stave;
struct SongLayoutSettings;

namespace zt {
class IContext;
class ISelectList;
}  // namespace zt

class ISong {
public:
    virtual ~ISong() = default;

    virtual GlobalList* GetGlobalList() = 0;
    virtual const GlobalList* GetGlobalList() const = 0;
    virtual NoteList* GetNoteList() = 0;
    virtual const NoteList* GetNoteList() const = 0;
    virtual NoteList* GetExtrasList() = 0;
    virtual const NoteList* GetExtrasList() const = 0;
    virtual KeySigList* GetKeySigList() = 0;
    virtual const KeySigList* GetKeySigList() const = 0;
    virtual TrackList* GetTrackList() = 0;
    virtual const TrackList* GetTrackList() const = 0;
    virtual zt::ISelectList* GetSelectList() = 0;
    virtual const zt::ISelectList* GetSelectList() const = 0;
    virtual int GetCrotchetDuration() const = 0;
    // Writes the one header line of a song dump: "MThd", the format, the number of tracks and
    // the context's ticks per crotchet, separated by tabs.
    virtual void DumpHeader(std::ostream& out) const = 0;
    virtual zt::IContext* GetContext() const = 0;

    // Closes the previous undo operation and opens one of that name; "Can't undo" in any
    // letter case drops the undo history instead.
    virtual void StartNewOperation(const std::string& name) = 0;
    virtual SongLayoutSettings* GetLayoutSettings() = 0;
    virtual const SongLayoutSettings* GetLayoutSettings() const = 0;
    virtual void SelectObjectsOnStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual StaveList* GetStaveList() = 0;
    virtual const StaveList* GetStaveList() const = 0;
};
