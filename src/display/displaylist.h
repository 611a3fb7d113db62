#pragma once
// The page's index of what is drawn where: the display objects of the page in view, in the
// order they were added (later ones paint over earlier ones). The page window fills it when the
// page is laid out and paints from it; a rebuilt line swaps its own objects.

#include <functional>
#include <memory>
#include <vector>

#include "core/inotifier.h"
#include "core/ipageview.h"
#include "platform/geometry.h"
#include "song/displayobject.h"

class Ruler;

namespace owl {
class TDC;
}

namespace zt {
class IContext;
}

// A display object as the model's drawing reads it: the bar and line indices come from the
// object's index and its line's tick range.
class PageItem : public zt::IDisplayItem {
public:
    explicit PageItem(std::shared_ptr<zt::IDisplayable> object) : m_object(std::move(object)) {}

    int GetKind() const override { return m_object->GetKind(); }
    owl::TPoint GetPosition() const override { return m_object->GetPosition(); }
    owl::TRect GetRect() const override { return m_object->GetRect(); }
    // The bar's tick for bar lines and numbers, else the object's tick.
    int GetTick() const override;
    int GetIndex() const override { return m_object->GetIndex(); }
    int GetFirstIndexOfLine() const override;
    int GetLastIndexOfLine() const override;
    std::shared_ptr<MusicObjectImpl> GetObject() const override { return m_object->GetMusicObject(); }
    [[nodiscard]] const std::shared_ptr<zt::IDisplayable>& GetDisplayable() const { return m_object; }

private:
    std::shared_ptr<zt::IDisplayable> m_object;
};

class DisplayList {
public:
    DisplayList(zt::IContext* context, zt::INotifier* notifier);
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;
    ~DisplayList();

    [[nodiscard]] bool NeedsRebuild() const { return m_needsRebuild; }
    void SetNeedsRebuild(bool rebuild) { m_needsRebuild = rebuild; }

    // Drops every entry and asks for a rebuild.
    void Flush();
    void AddObjects(const zt::DisplayObjectList& objects);
    // Every entry that lies on that very line.
    void RemoveObjectsOfRuler(const std::shared_ptr<Ruler>& line);
    // Repaints the object's entries unless the object is hidden.
    void ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object);
    // Draws the entries whose rectangle meets the clip rectangle, inside the page window's
    // drawing pass.
    void ShowObjects(owl::TDC& dc, const owl::TRect& clip);
    // Every entry, for printing and metafiles.
    void DrawAll(owl::TDC& dc);

    void ForEach(const std::function<void(const PageItem&)>& visit) const;
    [[nodiscard]] const std::vector<PageItem>& GetObjects() const { return m_objects; }

private:
    void Draw(owl::TDC& dc, const PageItem& item) const;

    zt::IContext* m_context;
    bool m_needsRebuild = true;
    std::vector<PageItem> m_objects;
    std::vector<zt::INotifier::Connection> m_connections;
};
