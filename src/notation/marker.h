#pragma once
// One end of the play or record range at a tick. The song's four range markers are markers
// held outside every list; a marker never joins a song list itself.

#include <memory>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/imarker.h"
#include "song/listtype.h"

class Marker : public NotationObject<Marker, zt::kGlobalsListType>, public zt::IMarker {
public:
    static constexpr int kKind = zt::kMarkerKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kMarkerKind);

    Marker(const zt::ModelServices& services, int tick, unsigned code, int objectType = ObjectType);

    // 34 "Record From", 35 "Record To", 36 "Play From", 37 "Play To"; also the music-font
    // character that draws it.
    unsigned GetMarkerCode() const override { return m_code; }

    int GetKind() const override { return kKind; }
    void Dump(std::ostream&) const override {}
    bool IsInSongList() const override { return false; }
    void AddToSongList(int) override {}
    void RemoveFromSongList(int) override {}
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;
    // Also tells the play window that a range marker moved.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;

    // Opens Edit Marker on the marker.
    void Activate(int x, int y, int partKind) override;
    void MoveTo(const owl::TPoint& point, int partKind) override;
    // Adding and dropping move the current song's range marker of this code, also while the
    // song plays; no marker object joins a list.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    // A dotted pole across the line with its flag pointing the way the range goes.
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    // On the screen only: never printed or copied.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const;

    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kMarkerKind);

private:
    // The marker's song, or the current song for a marker made without one; empty, with the
    // log record, when neither is there.
    std::shared_ptr<ISong> LockOwnOrCurrentSong(int line) const;

    unsigned m_code;
};

std::shared_ptr<Marker> CreateMarker(const zt::ModelServices& services, int tick, unsigned code);
