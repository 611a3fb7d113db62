#pragma once
// One placed, clickable item of the page: a notation object or one part of it, with its
// anchor point and extent in page units, its kind, the page line it lies on and an index
// handed back to the object's drawing. A display object never changes once made; when its
// object changes the page throws it away and asks for new ones.
//
// Display objects are made only through the factories below. The drawing classes of notes,
// beams, ties, tuplets, MIDI events and guitar chords live in later folders; they install a
// maker for their class, and until one is installed the plain object is made.
//
// Every drawing goes to the device context it is handed: the screen, a printed page or a
// picture, whichever the caller is making.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ipageview.h"
#include "platform/geometry.h"

class MusicObjectImpl;
class Stave;

namespace owl {
class TDC;
}

namespace zt {

// A click to test: a page point and the pick tolerance in screen pixels.
struct HitProbe {
    int x = 0;
    int y = 0;
    int tolerance = 0;
};

class IDisplayable : public IDisplayItem {
public:
    ~IDisplayable() override = default;

    virtual std::shared_ptr<MusicObjectImpl> GetMusicObject() const = 0;
    int GetKind() const override = 0;
    owl::TPoint GetPosition() const override = 0;
    owl::TRect GetRect() const override = 0;
    int GetIndex() const override = 0;
    // The page line the object lies on; may be empty.
    virtual std::shared_ptr<IPageLine> GetRuler() const = 0;
    virtual std::shared_ptr<IPageLine> GetLineRuler() const = 0;

    // Paints the object on a context prepared for a drawing pass (music font, transparent
    // background, baseline alignment), in its track's colour.
    virtual void Draw(owl::TDC& dc) = 0;
    // Drag feedback of one part at a point, tick, display pitch and stave; drawn inverting,
    // so a second identical call takes it away.
    virtual void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                          const std::shared_ptr<Stave>& stave, int kind) = 0;
    // The outline of the whole object moved to the tick and point; inverting as above.
    virtual void DrawOutline(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                             const std::shared_ptr<Stave>& stave, int kind) = 0;
    // A debugging frame with the kind written in its corner.
    virtual void DrawExtents(owl::TDC& dc) = 0;
    virtual bool HitTest(const HitProbe& probe) const = 0;
    virtual void ShowHandle(owl::TDC& dc) = 0;
    virtual void HideHandle(owl::TDC& dc) = 0;
    // The drawing of the classes that draw their objects themselves; position is where.
    virtual void DrawShape(owl::TDC& dc, const owl::TPoint& position, int reserved) = 0;
};

using DisplayObjectList = std::vector<std::shared_ptr<IDisplayable>>;

// The drawing classes, each made for the kinds that DisplayClassOfKind gives it.
enum class DisplayClass {
    Plain,
    Tie,
    Triplet,
    Beam,
    Note,
    Event,
    ChannelPressure,
    PitchWheel,
    SysEx,
    GuitarTab,
};

[[nodiscard]] DisplayClass DisplayClassOfKind(int kind);

using DisplayObjectMaker = std::function<std::shared_ptr<IDisplayable>(
    const owl::TPoint& position, const owl::TRect& rect, const std::shared_ptr<MusicObjectImpl>& object, int kind,
    const std::shared_ptr<IPageLine>& ruler, int index)>;

// Replaces the maker of one class; an empty one goes back to plain display objects.
void InstallDisplayObjectMaker(DisplayClass displayClass, DisplayObjectMaker maker);

}  // namespace zt

class DisplayObject : public std::enable_shared_from_this<DisplayObject>, public zt::IDisplayable {
public:
    DisplayObject(const owl::TPoint& position, const owl::TRect& rect, std::shared_ptr<MusicObjectImpl> object,
                  int kind, std::shared_ptr<zt::IPageLine> ruler, int index);

    std::shared_ptr<MusicObjectImpl> GetMusicObject() const override { return m_object; }
    int GetKind() const override { return m_kind; }
    owl::TPoint GetPosition() const override { return m_position; }
    owl::TRect GetRect() const override { return m_rect; }
    int GetIndex() const override { return m_index; }
    std::shared_ptr<zt::IPageLine> GetRuler() const override { return m_ruler; }
    std::shared_ptr<zt::IPageLine> GetLineRuler() const override { return m_ruler; }

    // zt::IDisplayItem, as the model's drawing reads it.
    std::shared_ptr<MusicObjectImpl> GetObject() const override { return m_object; }
    // The bar's tick for bar lines and numbers (kept in the index), else the object's tick.
    int GetTick() const override;
    int GetFirstIndexOfLine() const override;
    int GetLastIndexOfLine() const override;

    // Hands the drawing to the music object.
    void Draw(owl::TDC& dc) override;
    void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                  const std::shared_ptr<Stave>& stave, int kind) override;
    // A dotted inverting box of a head's width and a stave space about the tick's x.
    void DrawOutline(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                     const std::shared_ptr<Stave>& stave, int kind) override;
    void DrawExtents(owl::TDC& dc) override;
    // A square of the tolerance less one about the position; decorations and objects of a
    // track that cannot be edited are never hit.
    bool HitTest(const zt::HitProbe& probe) const override;
    void ShowHandle(owl::TDC& dc) override;
    void HideHandle(owl::TDC& dc) override;
    void DrawShape(owl::TDC&, const owl::TPoint&, int) override {}

protected:
    // The shape-drawing form of Draw for the classes that draw themselves: DrawShape at the
    // object's own position, in the track's colour. Their Draw calls it.
    void DrawShapeInTrackColour(owl::TDC& dc);
    // Nothing for a hidden object; otherwise the body on the caller's context with the
    // track's colour as text colour, pen and brush, all put back afterwards.
    void DrawInTrackColour(owl::TDC& dc, const std::function<void(owl::TDC&)>& body) const;
    // The page view of the object's context; none while no page window is installed.
    zt::IPageView* PageView() const;

private:
    owl::TPoint m_position;
    owl::TRect m_rect;
    std::shared_ptr<MusicObjectImpl> m_object;
    int m_kind;
    std::shared_ptr<zt::IPageLine> m_ruler;
    int m_index;
};

// A display object that its music object draws: Draw is the object's own drawing at the
// display object's position in the track's colour, and DrawShape the same at any position.
class ObjectDrawnDisplayObject : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    void Draw(owl::TDC& dc) override { DrawShapeInTrackColour(dc); }
    void DrawShape(owl::TDC& dc, const owl::TPoint& position, int reserved) override;
};

// A display object of the class that fits the kind.
std::shared_ptr<zt::IDisplayable> CreateDisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                                                      const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                      const std::shared_ptr<zt::IPageLine>& ruler, int index);
// The object that follows the mouse while a new object is placed: no line, no extent.
std::shared_ptr<zt::IDisplayable> CreateDragDisplayObject(const std::shared_ptr<MusicObjectImpl>& object, int kind);
// Always a plain display object.
std::shared_ptr<zt::IDisplayable> MakeDisplayObject(int x, int y, int left, int top, int right, int bottom,
                                                    const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                    const std::shared_ptr<zt::IPageLine>& ruler, int index);
