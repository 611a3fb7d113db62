#pragma once
// The record-range strip under the play bar: two triangles for the Record From and Record To
// markers, which the user drags to set the record range. Dragging one past the other swaps
// their roles.

#include <memory>

#include "platform/kit/window.h"

namespace zt {
class IContext;
class INotifier;
}  // namespace zt

namespace boost::signals2 {
class scoped_connection;
}

class PlayWindow;

class RecordWindow : public owl::TWindow {
public:
    struct MarkerTriangle {
        bool picked = false;
        int x = 0;
    };
    // How near (pixels) a click must come to a triangle to pick it.
    static constexpr int kPickDistance = 3;

    RecordWindow(PlayWindow* parent, zt::IContext* context, zt::INotifier* notifier, int x, int y);
    ~RecordWindow() override;

    // Tick and x in a strip of the width with the margin at each end. A strip too narrow to
    // hold a span between its margins maps every tick to the left margin and every x to 0.
    [[nodiscard]] static int TickToX(int tick, int songEnd, int width, int margin);
    [[nodiscard]] static int XToTick(int x, int songEnd, int width, int margin);

    void SetupWindow() override;
    // Both triangles from the markers, then a repaint.
    void UpdateMarkers();
    // The same with the song's last time (GetLastTime) as the caller has it.
    void UpdateMarkers(int lastTime);
    void EvSize(UINT sizeType, const owl::TSize& size) override;
    void EvLButtonDown(UINT modKeys, const owl::TPoint& point) override;
    void EvMouseMove(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonUp(UINT modKeys, const owl::TPoint& point) override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

    const MarkerTriangle& GetFromMarker() const { return m_fromMarker; }
    const MarkerTriangle& GetToMarker() const { return m_toMarker; }
    int GetMargin() const { return m_margin; }
    int GetSongEnd() const { return m_songEnd; }

private:
    void SetPosition(LPARAM value);
    void DrawTriangle(owl::TDC& dc, int x, int height) const;
    [[nodiscard]] int Width() const;

    PlayWindow* m_playWindow;
    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    int m_songEnd = 0;
    int m_margin;
    double m_valueFrom = 0;
    double m_valueTo = 0;
    MarkerTriangle m_fromMarker;
    MarkerTriangle m_toMarker;
    MarkerTriangle* m_active = nullptr;
    std::unique_ptr<boost::signals2::scoped_connection> m_markerConnection;
};
