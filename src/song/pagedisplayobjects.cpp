// What the song's lists and tracks put on the page in view: the display objects of their
// objects, as the page layout collects them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

// Whether the stave's number lies between those of the line's first and last stave.
bool LineHolds(const zt::IPageLine& line, const Stave& stave) {
    const auto first = line.GetFirstStave();
    const auto last = line.GetLastStave();
    const int number = stave.GetNumber();
    return first && last && number >= first->GetNumber() && number <= last->GetNumber();
}

void Append(zt::DisplayObjectList& to, const zt::DisplayObjectList& objects) {
    to.insert(to.end(), objects.begin(), objects.end());
}

}  // namespace

void NoteList::ForEachOnCurrentLine(int first, int last,
                                    const std::function<void(const Entry&, MusicObjectImpl&)>& visit) const {
    const auto* view = m_context ? m_context->GetPageView() : nullptr;
    const auto line = view ? view->GetCurrentLine() : nullptr;
    if (!line) return;
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    // No object before the lowest key tick `first` can have is in range (those below tick -1
    // sort last, after every key in range): the walk starts there, not at the song's start.
    const std::int64_t lowest = std::int64_t{first} * 200 + std::numeric_limits<std::int16_t>::min() + 300;
    const auto start = lowest > 0 ? m_entries.lower_bound(static_cast<zt::SortKey>(lowest)) : m_entries.begin();
    for (auto it = start; it != m_entries.end(); ++it) {
        // The kind answers for the song's own classes: a cast across the hierarchy for each
        // would cost the rebuild of every page dearly.
        auto* object = AsNotationObject(it->second.get());
        if (!object) continue;
        if (object->GetTick() > last) break;
        if (object->GetTick() < first) continue;
        const auto stave = object->GetStave();
        if (stave && (!staves || !staves->IsShown(*stave) || !LineHolds(*line, *stave))) continue;
        visit(it->second, *object);
    }
}

zt::DisplayObjectList NoteList::GetDisplayObjectsInRange(const std::shared_ptr<Track>& track, int first,
                                                         int last) const {
    // A copy: making display objects may touch the list.
    std::vector<std::shared_ptr<MusicObjectImpl>> objects;
    ForEachOnCurrentLine(first, last, [&](const Entry& entry, MusicObjectImpl& object) {
        if (!track || object.IsOfTrack(track)) objects.emplace_back(entry, &object);
    });
    zt::DisplayObjectList result;
    for (const auto& object : objects) Append(result, object->CreateDisplayObjects());
    return result;
}

NoteList::ObjectsOfTracks NoteList::EntriesInRangeByTrack(std::span<const std::shared_ptr<Track>> tracks, int first,
                                                          int last) const {
    ObjectsOfTracks shares(tracks.size());
    std::unordered_map<const Track*, std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i]) places[tracks[i].get()].push_back(i);
    }
    ForEachOnCurrentLine(first, last, [&](const Entry& entry, MusicObjectImpl& object) {
        const auto track = object.GetTrack();
        const auto found = track ? places.find(track.get()) : places.end();
        if (found == places.end()) return;
        for (const std::size_t place : found->second) shares[place].emplace_back(entry, &object);
    });
    return shares;
}

zt::DisplayObjectList NoteList::GetPageDisplayObjects(const std::shared_ptr<Track>& track) const {
    const auto* view = m_context ? m_context->GetPageView() : nullptr;
    const int end = view ? view->GetPageTickRange().end : 0;
    return GetDisplayObjectsInRange(track, std::numeric_limits<int>::min(), end);
}

zt::DisplayObjectList Track::GetDisplayObjectsInRange(int first, int last) const {
    zt::DisplayObjectList result;
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song || !IsShownInOutput()) return result;
    const auto self = std::const_pointer_cast<Track>(shared_from_this());
    for (const auto* list : {song->GetNoteList(), song->GetExtrasList()}) {
        if (list) Append(result, list->GetDisplayObjectsInRange(self, first, last));
    }
    return result;
}

zt::DisplayObjectList Track::GetDisplayObjects() const {
    const auto* view = m_context ? m_context->GetPageView() : nullptr;
    const int end = view ? view->GetPageTickRange().end : 0;
    return GetDisplayObjectsInRange(std::numeric_limits<int>::min(), end);
}

zt::DisplayObjectList TrackList::GetDisplayObjectsInRange(int first, int last) const {
    zt::DisplayObjectList result;
    for (const auto& track : m_tracks) {
        if (track) Append(result, track->GetDisplayObjectsInRange(first, last));
    }
    return result;
}
