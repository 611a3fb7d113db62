#pragma once
// One placed, clickable item of the page: a notation object or one part of it, with its
// anchor point and extent in page units, its kind, the page line it lies on and an index
// handed back to the object's drawing. A display object never changes once made; when its
// object changes the page throws it away and asks for new ones.
//
// The model makes display objects through CreateDisplayObject. The page display installs a
// maker that picks the drawing subclass for each kind; until then the plain object is made.

#include <functional>
#include <memory>
#include <vector>

#include "platform/geometry.h"

class MusicObjectImpl;

namespace zt {

class IPageLine;

class IDisplayable {
public:
    virtual ~IDisplayable() = default;

    virtual std::shared_ptr<MusicObjectImpl> GetMusicObject() const = 0;
    virtual int GetKind() const = 0;
    virtual owl::TPoint GetPosition() const = 0;
    virtual owl::TRect GetRect() const = 0;
    virtual int GetIndex() const = 0;
    // The page line the object lies on; may be empty.
    virtual std::shared_ptr<IPageLine> GetRuler() const = 0;
    virtual std::shared_ptr<IPageLine> GetLineRuler() const = 0;
};

using DisplayObjectList = std::vector<std::shared_ptr<IDisplayable>>;

using DisplayObjectMaker = std::function<std::shared_ptr<IDisplayable>(
    const owl::TPoint& position, const owl::TRect& rect, const std::shared_ptr<MusicObjectImpl>& object, int kind,
    const std::shared_ptr<IPageLine>& ruler, int index)>;

// Replaces the installed maker; an empty one goes back to plain display objects.
void InstallDisplayObjectMaker(DisplayObjectMaker maker);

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

private:
    owl::TPoint m_position;
    owl::TRect m_rect;
    std::shared_ptr<MusicObjectImpl> m_object;
    int m_kind;
    std::shared_ptr<zt::IPageLine> m_ruler;
    int m_index;
};

// A display object of the class that fits the kind (through the installed maker).
std::shared_ptr<zt::IDisplayable> CreateDisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                                                      const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                      const std::shared_ptr<zt::IPageLine>& ruler, int index);
