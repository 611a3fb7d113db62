#pragma once
// The page's index of what is drawn where: the display objects of the page in view, in the
// order they were added (later ones paint over earlier ones, earlier ones win hit tests). The
// page window fills it when the page is laid out and paints from it; between layouts it
// follows the song's edits by object id, and it answers the tools' clicks and rubber bands.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/idisplayupdater.h"
#include "core/inotifier.h"
#include "platform/geometry.h"
#include "song/displayobject.h"

class MusicObjectImpl;
class Ruler;
class Stave;

namespace owl {
class TDC;
}

namespace zt {
class IContext;
}

class DisplayList : public zt::IDisplayUpdater {
public:
    using Entry = std::shared_ptr<zt::IDisplayable>;
    // What a hit does with the object hit and the kind of the display object that was hit.
    using HitAction = std::function<void(const std::shared_ptr<MusicObjectImpl>& object, int kind)>;

    DisplayList(zt::IContext* context, zt::INotifier* notifier);
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;
    ~DisplayList() override;

    [[nodiscard]] bool NeedsRebuild() const { return m_needsRebuild; }
    void SetNeedsRebuild(bool rebuild) {
        m_needsRebuild = rebuild;
        m_linesKept = false;
    }
    // Whether the rebuild asked for may keep the page's lines as they stand: every request
    // since the last rebuild changed only how objects are drawn.
    [[nodiscard]] bool KeepsLines() const { return m_needsRebuild && m_linesKept; }

    // Drops every entry and asks for a rebuild.
    void Flush();
    void AddObjects(const zt::DisplayObjectList& objects);
    // Adds only the entries the list does not hold yet (same object, kind, line and place): a
    // rebuilt line gathers objects that also lie on its neighbours, whose entries stay.
    void AddMissingObjects(const zt::DisplayObjectList& objects);
    // Every entry that lies on that very line.
    void RemoveObjectsOfRuler(const std::shared_ptr<Ruler>& line);

    // The song's object changes, by object id. Adding an object already shown adds nothing;
    // refreshing replaces its entries at the end of the list (an id with no entries is
    // added instead, and an empty list takes nothing); clearing removes them. The areas
    // they covered are repainted.
    void AddObjectToDisplay(int id);
    void RefreshObject(int id);
    void ClearObjectFromDisplay(int id);
    void ClearObjectFromDisplayByObject(const std::shared_ptr<MusicObjectImpl>& object);
    // Repaints the object's entries unless the object is hidden.
    void ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object);

    // Draws, inside a drawing pass of the page window, every entry that may ink the clip
    // rectangle, and the handles there when they are shown. What an entry inks may reach beyond
    // its rectangle (a sign left of its head, the smoothed edge of a glyph): each drawing is
    // measured, and an entry is left out only when neither its rectangle nor what it inked when
    // last drawn at this mapping meets the clip. Entries not yet measured are drawn. Answers
    // the areas, in page units, of the entries that inked for the first time or beyond what
    // they inked before: a paint shows them only where it painted.
    std::vector<owl::TRect> ShowObjects(owl::TDC& dc, const owl::TRect& clip);
    // Every entry, for printed pages and pictures of the page.
    void DrawAll(owl::TDC& dc);

    // The first entry in list order that the click at (x, y) hits, within the pick area; the
    // action gets its object and kind. Empty when nothing is hit.
    Entry FindObjectAt(int x, int y, const HitAction& action) const;
    Entry ProbeObjectAt(int x, int y) const;
    // Opens the object's editor.
    Entry EditObjectAt(int x, int y) const;
    // Shows the object's handle.
    Entry PressObjectAt(int x, int y) const;
    // Edit Selected Notes when the object is selected among others, else its own dialog.
    Entry EditSelectionAt(int x, int y) const;

    // Toggles the selection of every whole object whose position lies strictly inside the
    // band (staves and objects of tracks that cannot be edited are left out), then redraws
    // the handles.
    void SelectObjectsInRect(owl::TDC& dc, int x1, int y1, int x2, int y2);
    // Handles of the selected whole objects; erases those of objects no longer selected.
    void DrawHandles(owl::TDC& dc);
    void ShowAllHandles();
    void HideAllHandles();
    // The handles of the entries within the rectangle and 4 pixels around it.
    void ShowHandlesInRect(const owl::TRect& rect);

    // Dragging the selection. The tool passes where the button went down, where the pointer is
    // now (or was released), the stave, tick and display pitch there, and the entry it grabbed.
    // The drag draws an inverting outline of each selected object where it would land, so the
    // same call again takes it away; the move drops the selected objects there as one undoable
    // operation. Without a grabbed entry both do nothing.
    void DragSelectedObjects(owl::TDC& dc, const owl::TPoint& press, const owl::TPoint& current,
                             const std::shared_ptr<Stave>& stave, int tick, std::int16_t pitch, const Entry& grabbed);
    void MoveSelectedObjects(const owl::TPoint& press, const owl::TPoint& release, const std::shared_ptr<Stave>& stave,
                             int tick, std::int16_t pitch, const Entry& grabbed);

    void ForEach(const std::function<void(const zt::IDisplayable&)>& visit) const;
    [[nodiscard]] const std::vector<Entry>& GetObjects() const { return m_objects; }
    [[nodiscard]] bool Shows(const MusicObjectImpl& object) const;

    // zt::IDisplayUpdater, for deleting the selection.
    void RebuildPage() override;
    void RedrawPage() override;
    void ClearObjectFromDisplay(const MusicObjectImpl& object) override;

private:
    // What an entry inked when it was last drawn in a paint, with the handle square at its
    // position, in page units. The entry is held weakly: an entry made later at a freed one's
    // address is not taken for it.
    struct Ink {
        std::weak_ptr<zt::IDisplayable> entry;
        owl::TRect rect;
    };

    // Notes and rests place themselves by what else stands at their time on their stave: the
    // notes and signs of the same stave and line about the object's heads, itself excepted.
    [[nodiscard]] std::vector<std::shared_ptr<MusicObjectImpl>> NeighboursOf(const MusicObjectImpl& object) const;
    // Lays the objects out again, repainting where they were and where they now are.
    void Relayout(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects);
    // Repaints the entries the predicate picks and removes them.
    void RemoveEntries(const std::function<bool(const zt::IDisplayable&)>& matches);
    void Invalidate(const owl::TRect& rect) const;
    // What the entry was last seen to ink; none before it was drawn.
    [[nodiscard]] const Ink* KnownInk(const zt::IDisplayable& entry) const;
    // Where the entry may paint: its rectangle and what it inked when last drawn.
    [[nodiscard]] owl::TRect ReachOf(const zt::IDisplayable& entry) const;
    [[nodiscard]] static owl::TRect ReachOf(const zt::IDisplayable& entry, const Ink* ink);
    // Keeps what the entry's drawing just done on the context inked; answers it when it reaches
    // beyond what was known of the entry.
    std::optional<owl::TRect> RecordInk(owl::TDC& dc, const Entry& entry, int handleReach);
    // Inks measured at another mapping (another zoom, another device) say nothing of this one.
    void ForgetInksOfOtherMappings(const owl::TDC& dc);
    void DrawEntry(owl::TDC& dc, zt::IDisplayable& entry, int extentsBits) const;
    [[nodiscard]] int ExtentsBits() const;
    // A context on the page window outside a paint; none before the window exists.
    [[nodiscard]] std::unique_ptr<owl::TDC> MakeClientDC() const;

    zt::IContext* m_context;
    bool m_needsRebuild = true;
    bool m_linesKept = false;
    std::vector<Entry> m_objects;
    std::unordered_map<const zt::IDisplayable*, Ink> m_inks;
    // The window and viewport extents the inks were measured with.
    std::pair<owl::TSize, owl::TSize> m_inkMapping;
    std::vector<zt::INotifier::Connection> m_connections;
};
