/*
 * Keeps the ordered tracks of a song and routes each addition or removal through the same steps:
 * the undo record where undo is enabled, the change of the vector, then one notice path that can
 * be held back. The current track is only a weak reference, so GetCurrentTrack settles on one when
 * it is asked, making a track if the list is empty. Name look-ups fold letter case on both sides,
 * and TrackNameSet does the same over a snapshot of the names.
 */
#include "song/tracklist.h"

#include <algorithm>
#include <ostream>

#include "core/helpers.h"
#include "core/icontext.h"
#include "core/idisplayupdater.h"
#include "core/inotifier.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/messagetext.h"
#include "core/resourcestrings.h"
#include "core/userdialogs.h"
#include "song/objectids.h"
#include "song/track.h"

TrackList::TrackList(const zt::ModelServices& services)
    : m_context(services.context), m_notifier(services.notifier), m_undoManager(services.undoManager) {}

TrackList::~TrackList() = default;

// While a ChangeHold lives this only sets a flag. The last hold clears the flag and calls here
// again with the count at zero, so several changes give one notice.
void TrackList::FireTrackListChanged() {
    if (m_holds > 0) {
        m_changedWhileHeld = true;
        return;
    }
    if (m_notifier) m_notifier->FireEvent(zt::TrackListChanged);
}

std::shared_ptr<Track> TrackList::AddTrack(const std::shared_ptr<Track>& track) {
    if (!track) return track;
    // Id 0 means none yet. It is given before the track enters the list and the undo record, so
    // both see the final id.
    if (track->GetId() == 0) track->SetId(zt::NextObjectId());
    m_tracks.push_back(track);
    // A track already in the current undo operation is not recorded again as added.
    if (m_undoManager && !track->IsInUndoOperation(m_undoManager->GetOperationNumber()) && m_undoManager->IsEnabled()) {
        m_undoManager->GetUndo().AddAdded(track);
    }
    FireTrackListChanged();
    return track;
}

void TrackList::RemoveTrack(const std::shared_ptr<Track>& track) {
    if (!track) return;
    // The undo record or a caller may keep the track alive, so the weak reference would not expire
    // by itself and a removed track would stay current.
    if (m_currentTrack.lock() == track) m_currentTrack.reset();
    // Looked up before the erase: a track that was not in the list must leave no removal in the
    // undo record, or undoing would bring in a track that was never there.
    const bool listed = std::find(m_tracks.begin(), m_tracks.end(), track) != m_tracks.end();
    if (listed && m_undoManager && m_undoManager->IsEnabled()) m_undoManager->GetUndo().AddRemoved(track);
    std::erase(m_tracks, track);
    if (m_displayUpdater) m_displayUpdater->RebuildPage();
    FireTrackListChanged();
}

bool TrackList::Contains(const std::shared_ptr<const zt::IPersistable>& object) const {
    if (!object) return false;
    return std::any_of(m_tracks.begin(), m_tracks.end(), [&object](const std::shared_ptr<Track>& track) {
        return static_cast<const zt::IPersistable*>(track.get()) == object.get();
    });
}

std::shared_ptr<Track> TrackList::FindTrackByName(const std::string& name) const {
    const std::string wanted = zt::ToLowerCopy(name);
    auto found = std::find_if(m_tracks.begin(), m_tracks.end(), [&wanted](const std::shared_ptr<Track>& track) {
        return zt::ToLowerCopy(track->GetName()) == wanted;
    });
    return found == m_tracks.end() ? nullptr : *found;
}

bool TrackList::HasTrackNamed(const std::string& name) const {
    return FindTrackByName(name) != nullptr;
}

std::string TrackList::MakeUniqueTrackName(const std::string& base) const {
    // The set is built afresh on each call, so numbering starts at 0: "Piano" gives "Piano 0" even
    // when "Piano" itself is free.
    return TrackNameSet(*this).MakeUnique(base);
}

TrackNameSet::TrackNameSet(const TrackList& tracks) {
    for (const auto& track : tracks) m_names.insert(zt::ToLowerCopy(track->GetName()));
}

bool TrackNameSet::Has(const std::string& name) const {
    return m_names.contains(zt::ToLowerCopy(name));
}

void TrackNameSet::Add(const std::string& name) {
    m_names.insert(zt::ToLowerCopy(name));
}

std::string TrackNameSet::MakeUnique(const std::string& base) {
    return NextFree(base.empty() ? std::string(TrackList::kUntitledTrackName) : base, m_nextNumber, 0);
}

std::string TrackNameSet::MakeNumbered(const std::string& base) {
    return NextFree(base.empty() ? std::string(TrackList::kUntitledTrackName) : base, m_nextPlayer, 2);
}

std::string TrackNameSet::NextFree(const std::string& stem, std::unordered_map<std::string, int>& next, int first) {
    // Names are only added, so a candidate once taken stays taken. Every name can take at most
    // one candidate, so this ends.
    const auto entry = next.try_emplace(zt::ToLowerCopy(stem), first).first;
    // The reference writes the number back into the map, so the next search for the stem resumes
    // here. With "Horn" and "Horn 2" taken, MakeNumbered("Horn") tries 2, returns "Horn 3" and
    // keeps 3; until that name is added, a second call returns it again.
    for (int& n = entry->second;; ++n) {
        std::string candidate = stem + " " + std::to_string(n);
        if (!Has(candidate)) return candidate;
    }
}

void TrackList::Warn(const zt::setting::BoolKey& key, int stringId, const std::string& name) const {
    if (!m_context) return;
    const std::string message = FormatMessageText(LoadResString(stringId), name);
    zt::ShowOptionalWarning(*m_context, key, message);
}

std::shared_ptr<Track> TrackList::GetCurrentTrack(bool quietly) {
    if (auto current = m_currentTrack.lock()) return current;
    if (m_tracks.empty()) {
        auto track =
            MakeTrack(zt::ModelServices{m_context, {}, m_notifier, m_undoManager}, LoadResString(UntitledTrackString),
                      0, 0, "", 0, 0, 64, 0, TrackFlags(1, true, true, true));
        // Set before AddTrack announces the change, so a listener that asks for the current track
        // then gets this one without a warning.
        m_currentTrack = track;
        AddTrack(track);
        if (!quietly) Warn(zt::setting::kWarningsCreateTrack, TrackCreatedString, track->GetName());
        FireTrackListChanged();
        return track;
    }
    auto first = m_tracks.front();
    // Picking an existing track leaves the list as it is, so there is no undo record and no
    // notice.
    m_currentTrack = first;
    if (!quietly) Warn(zt::setting::kWarningsSetCurrentTrack, TrackSetCurrentString, first->GetName());
    return first;
}

bool TrackList::SetCurrentTrackByName(const std::string& name) {
    auto track = FindTrackByName(name);
    if (!track) return false;
    m_currentTrack = track;
    return true;
}

std::vector<std::string> TrackList::GetTrackNames() const {
    std::vector<std::string> names;
    names.reserve(m_tracks.size());
    for (const auto& track : m_tracks) names.push_back(track->GetName());
    return names;
}

void TrackList::WriteTrackNames(std::ostream& out) const {
    for (const auto& track : m_tracks) out << "Track " << track->GetName() << "\n";
}
