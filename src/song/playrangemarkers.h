#pragma once
// The song's four range markers, "Play From", "Play To", "Record From" and "Record To".
// They are ordinary markers held outside every song list; a marker at tick 0 counts as not
// set and is not shown, and a missing marker reads as tick 0.

#include <memory>
#include <vector>

#include "core/modelservices.h"

class MusicObjectImpl;

namespace zt {
class IContext;
class INotifier;
class IUndoManager;
}  // namespace zt

class PlayRangeMarkers {
public:
    using Marker = std::shared_ptr<MusicObjectImpl>;

    // Makes the four markers at tick 0, in the order Play From, Play To, Record From,
    // Record To, each with the next id.
    PlayRangeMarkers(const zt::ModelServices& services);
    PlayRangeMarkers(const PlayRangeMarkers&) = delete;
    PlayRangeMarkers& operator=(const PlayRangeMarkers&) = delete;
    ~PlayRangeMarkers();

    int GetPlayFrom() const { return TickOf(m_playFrom); }
    int GetPlayTo() const { return TickOf(m_playTo); }
    int GetRecordFrom() const { return TickOf(m_recordFrom); }
    int GetRecordTo() const { return TickOf(m_recordTo); }
    // Each moves its marker and announces the change, only when the tick differs.
    void SetPlayFrom(int tick) { Move(m_playFrom, tick); }
    void SetPlayTo(int tick) { Move(m_playTo, tick); }
    void SetRecordFrom(int tick) { Move(m_recordFrom, tick); }
    void SetRecordTo(int tick) { Move(m_recordTo, tick); }

    // The song's play position: where the play window stands or plays, 0 at creation.
    int GetCurrentPosition() const { return m_currentPosition; }
    void SetCurrentPosition(int tick) { m_currentPosition = tick; }

    const Marker& GetPlayFromMarker() const { return m_playFrom; }
    const Marker& GetPlayToMarker() const { return m_playTo; }
    const Marker& GetRecordFromMarker() const { return m_recordFrom; }
    const Marker& GetRecordToMarker() const { return m_recordTo; }
    // Play From, Play To, Record From, Record To.
    std::vector<Marker> GetMarkers() const { return {m_playFrom, m_playTo, m_recordFrom, m_recordTo}; }

    Marker GetMarkerById(int id) const;
    // The set markers (tick not 0) in the order of GetMarkers, all of them or those whose tick
    // lies in first..last.
    std::vector<Marker> GetSetMarkers() const;
    std::vector<Marker> GetSetMarkersInRange(int first, int last) const;

private:
    static int TickOf(const Marker& marker);
    void Move(const Marker& marker, int tick);

    Marker m_playFrom;
    Marker m_playTo;
    Marker m_recordFrom;
    Marker m_recordTo;
    int m_currentPosition = 0;
};
