#include "song/playrangemarkers.h"

#include "song/imarker.h"
#include "song/musicobjectimpl.h"
#include "song/notationfactory.h"
#include "song/objectids.h"

namespace {

PlayRangeMarkers::Marker MakeMarker(const zt::ModelServices& services, unsigned code) {
    const auto& create = zt::GetNotationFactory().createMarker;
    if (!create) return nullptr;
    auto marker = create(services, 0, code);
    if (marker) marker->SetId(zt::NextObjectId());
    return marker;
}

}  // namespace

PlayRangeMarkers::PlayRangeMarkers(const zt::ModelServices& services)
    : m_playFrom(MakeMarker(services, zt::kPlayFromMarker)),
      m_playTo(MakeMarker(services, zt::kPlayToMarker)),
      m_recordFrom(MakeMarker(services, zt::kRecordFromMarker)),
      m_recordTo(MakeMarker(services, zt::kRecordToMarker)) {}

PlayRangeMarkers::~PlayRangeMarkers() = default;

int PlayRangeMarkers::TickOf(const Marker& marker) {
    return marker ? marker->GetTick() : 0;
}

void PlayRangeMarkers::Move(const Marker& marker, int tick) {
    if (!marker || marker->GetTick() == tick) return;
    // The marker's own setter announces the change; a second notice would repaint twice.
    marker->SetTick(tick);
}

PlayRangeMarkers::Marker PlayRangeMarkers::GetMarkerById(int id) const {
    for (const auto& marker : GetMarkers()) {
        if (marker && marker->GetId() == id) return marker;
    }
    return nullptr;
}

std::vector<PlayRangeMarkers::Marker> PlayRangeMarkers::GetSetMarkers() const {
    std::vector<Marker> set;
    for (const auto& marker : GetMarkers()) {
        if (marker && marker->GetTick() != 0) set.push_back(marker);
    }
    return set;
}

std::vector<PlayRangeMarkers::Marker> PlayRangeMarkers::GetSetMarkersInRange(int first, int last) const {
    std::vector<Marker> set;
    for (const auto& marker : GetSetMarkers()) {
        if (marker->GetTick() >= first && marker->GetTick() <= last) set.push_back(marker);
    }
    return set;
}
