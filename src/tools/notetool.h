#pragma once
// The tool that places new objects on the page. A palette hands it a prototype; the tool shows
// the prototype under the mouse, snapped to the tick grid and the stave steps, sounds a note's
// pitch while it moves when asked to, and each click adds a copy of the prototype to the song
// there. The prototype stays with the tool, so every click adds another copy.

#include <memory>
#include <string>

#include "core/musictooltype.h"
#include "song/istaveplacement.h"
#include "tools/musictool.h"

class NoteTool : public MusicToolBase {
public:
    NoteTool(zt::IContext* context, zt::INotifier* notifier);
    ~NoteTool() override;

    int GetType() const override { return kNoteToolType; }
    // Cursor resource 1000.
    void LoadCursor() override;
    // Adds a copy of the prototype at the snapped tick and stave step under the point; false,
    // adding nothing, without a prototype, a stave or a page line under the point, or when the
    // object's dialog was cancelled. A press on a region's end handle adds nothing: the tool
    // gives way to the pointer, whose drag lengthens the region.
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Takes the user cursor away; the page window then makes the pointer current.
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Moves the user cursor when the snapped point changes, sounding a note's new pitch.
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Ends a drag of a region's end that a press on its handle began.
    bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) override;
    // A note value chosen in a palette afterwards shows no cursor where the mouse no longer is.
    void OnMouseLeave(owl::TDC& dc) override {
        MusicToolBase::OnMouseLeave(dc);
        m_placed = false;
    }
    bool IsDragging() const override { return false; }
    // Replaces the prototype, and the user cursor in place.
    void SetDragObject(std::shared_ptr<MusicObjectImpl> object) override;
    void OnEscapeKey() override {}
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override {}
    void DrawUserCursorAt(owl::TDC& dc, const owl::TPoint& logical) override;

protected:
    // Where a click or move at the point puts the prototype: the snapped tick (-1 without a
    // page line there), the stave step and stave under the point, and the page point they
    // give.
    struct Placement {
        int tick = -1;
        StavePosition position;
        owl::TPoint point;
    };
    [[nodiscard]] Placement PlaceAt(int x, int y) const;
    // The page paints: the cursor goes before and comes back after, where the mouse last put it.
    void UpdateUserCursor(const std::string& value);
    // The prototype is the cursor whatever is selected.
    [[nodiscard]] bool ShowsSelectionOutlines() const override { return false; }

private:
    // Sounds the prototype note's pitch at the placement when the pitch or tick changed.
    void SoundNote(const Placement& placement);
    // The MIDI pitch the placement's stave step has in the key there (-1 without a song).
    [[nodiscard]] int PitchAt(const Placement& placement) const;
    // The pitch a note placed there would sound: PitchAt moved by the octave line over the
    // stave at the tick, as playback plays it.
    [[nodiscard]] int SoundingPitchAt(const Placement& placement) const;
    // Whether the prototype may stand at the point: on the paper, and a note only at a pitch it
    // can sound, so that a pointer far off the staves draws no ghost with ledger lines across
    // other lines, and leaves none on the paper's edge when it moves off the paper.
    [[nodiscard]] bool CanStandAt(int x, int y, const Placement& placement) const;
    // Whether the point lies on the end handle of a region on the page.
    [[nodiscard]] bool IsOnRegionEnd(int x, int y) const;
    // The pointer that drags a region's end for the tool, from the press to the release.
    std::shared_ptr<MusicToolBase> m_endDrag;
    // A mouse point has put the user cursor somewhere, so a repaint may show it again.
    bool m_placed = false;
};
