#pragma once
// The song's tracks in the order they were made or loaded, the current track that new notes
// and events go to, unique names for new tracks and the lookup by name. Names compare
// without regard to letter case. Additions and removals are recorded for undo.

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/modelservices.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "song/displayobject.h"

class Track;

namespace zt {
class IContext;
class IDisplayUpdater;
class INotifier;
class IPersistable;
class IUndoManager;
}  // namespace zt

class TrackList;

// The names of a list's tracks, letter case ignored, for many look-ups in a row: a walk of
// the list for each would make an import of thousands of tracks grow with their square. It
// knows only the names it was built with and those added since.
class TrackNameSet {
public:
    // Empty: for names of another kind (the titles of staves), added one by one.
    TrackNameSet() = default;
    explicit TrackNameSet(const TrackList& tracks);
    [[nodiscard]] bool Has(const std::string& name) const;
    void Add(const std::string& name);
    // As TrackList::MakeUniqueTrackName: the base (or "Untitled Track") with " 0", " 1", ...
    // until no name is taken. Not added.
    [[nodiscard]] std::string MakeUnique(const std::string& base);
    // The name a second part of a taken name reads as in a score: the base with " 2", " 3", ...
    // until no name is taken ("Horn", "Horn 2"). Not added.
    [[nodiscard]] std::string MakeNumbered(const std::string& base);

private:
    std::string NextFree(const std::string& stem, std::unordered_map<std::string, int>& next, int first);

    std::unordered_set<std::string> m_names;
    // For each stem, the number below which every candidate is taken.
    std::unordered_map<std::string, int> m_nextNumber;
    std::unordered_map<std::string, int> m_nextPlayer;
};

class TrackList {
public:
    using Tracks = std::vector<std::shared_ptr<Track>>;

    static constexpr int UntitledTrackString = zt::ids::kUntitledTrackString;
    static constexpr int TrackCreatedString = zt::ids::kTrackCreatedString;
    static constexpr int TrackSetCurrentString = zt::ids::kTrackSetCurrentString;
    static constexpr const char* kUntitledTrackName = "Untitled Track";

    TrackList(const zt::ModelServices& services);
    TrackList(const TrackList&) = delete;
    TrackList& operator=(const TrackList&) = delete;
    ~TrackList();

    // Appends the track, giving it an id when it has none; the name is not checked.
    // Answers the track it was given.
    std::shared_ptr<Track> AddTrack(const std::shared_ptr<Track>& track);
    // Removes every entry of the track; the objects on it are the caller's business.
    void RemoveTrack(const std::shared_ptr<Track>& track);
    // True only for that very track object, not another of the same name.
    bool Contains(const std::shared_ptr<const zt::IPersistable>& object) const;
    // The first track whose name equals the text without regard to case; empty when none.
    std::shared_ptr<Track> FindTrackByName(const std::string& name) const;
    bool HasTrackNamed(const std::string& name) const;
    // The base (or "Untitled Track") with " 0", " 1", ... until no track has the name.
    std::string MakeUniqueTrackName(const std::string& base) const;
    // Makes a track when the list is empty, or picks the first one, when none is current, and
    // tells the user which unless quietly.
    std::shared_ptr<Track> GetCurrentTrack(bool quietly = false);
    // False, changing nothing, when no track has the name.
    bool SetCurrentTrackByName(const std::string& name);
    std::vector<std::string> GetTrackNames() const;
    // One line "Track <name>" per track.
    void WriteTrackNames(std::ostream& out) const;

    const Tracks& GetTracks() const { return m_tracks; }
    // Each track's display objects in the tick range, in list order; tracks not shown in the
    // output being made give none.
    zt::DisplayObjectList GetDisplayObjectsInRange(int first, int last) const;
    Tracks::const_iterator begin() const { return m_tracks.begin(); }
    Tracks::const_iterator end() const { return m_tracks.end(); }
    int size() const { return static_cast<int>(m_tracks.size()); }
    bool empty() const { return m_tracks.empty(); }

    // The page that a removal asks to rebuild; without one only the song changes.
    void SetDisplayUpdater(zt::IDisplayUpdater* updater) { m_displayUpdater = updater; }

    // While one lives, a change of the list is announced once, when the last one ends: the
    // listeners are windows, which a change made on a worker thread must not reach.
    class ChangeHold {
    public:
        explicit ChangeHold(TrackList& list) : m_list(list) { ++m_list.m_holds; }
        ~ChangeHold() {
            if (--m_list.m_holds == 0 && std::exchange(m_list.m_changedWhileHeld, false)) m_list.FireTrackListChanged();
        }
        ChangeHold(const ChangeHold&) = delete;
        ChangeHold& operator=(const ChangeHold&) = delete;

    private:
        TrackList& m_list;
    };

private:
    void FireTrackListChanged();
    void Warn(const zt::setting::BoolKey& key, int stringId, const std::string& name) const;

    // A list belongs to a song, which holds shares of the notifier and the undo manager past

    // the lists it owns, so neither pointer outlives its service.

    zt::ContextLink m_context;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    Tracks m_tracks;
    std::weak_ptr<Track> m_currentTrack;
    zt::IDisplayUpdater* m_displayUpdater = nullptr;
    int m_holds = 0;
    bool m_changedWhileHeld = false;
};
