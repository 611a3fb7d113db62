#pragma once
// The base of the marks drawn as bar lines across every stave of their line: end of song,
// repeat start, repeat end and double bar. They sit in the global list and change neither
// play nor export order.

#include <memory>
#include <optional>
#include <vector>

#include "core/displayplacement.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/modelservices.h"
#include "notation/notationdrawing.h"
#include "notation/notationobject.h"
#include "song/listtype.h"

namespace jump {

// How each mark draws its bar lines and dots.
enum class Style { EndOfSong, RepeatStart, RepeatEnd, DoubleBar };

inline constexpr int kDisplayKind = 100;
// The same mark on the further staves of its line: drawn, never hit or selected.
inline constexpr int kFurtherStaveKind = 2040;

// The x of the mark's tick: the line's bar mark there, or at the line's end when the tick is
// its last; else the x interpolated on the line; -1 when no line holds the tick.
int GetXPosition(const zt::IContext* context, int tick);
// The dotted outline from the top line of the line's first stave to the bottom line of its last.
void DrawDragImage(const zt::IContext* context, owl::TDC& dc, int tick);
// One display object per stave of the line: the first of the mark's own kind, the others
// reaching up to the stave above when joined to it. Half of the rectangles' width is given.
std::vector<zt::DisplayPlacement> MakeDisplayObjects(const zt::IContext* context, int x,
                                                     const std::shared_ptr<zt::IPageLine>& line, int halfWidth);
// The x of a repeat or double bar on the line.
int RepeatX(const zt::IPageLine& line, int tick, int spacing);
// Whether the mark closes the bar before it, and so belongs at the end of a line rather than
// after the clef and key signature of the next.
constexpr bool ClosesBar(Style style) {
    return style == Style::RepeatEnd || style == Style::DoubleBar;
}
// The line a mark at the tick is drawn on and its x there: a mark that closes a bar at a
// line's start stands on the closing bar line of the line before, and on no line when that
// line is on another page (that page draws it). Empty for none.
struct MarkPlace {
    std::shared_ptr<zt::IPageLine> line;
    int x = -1;
};
MarkPlace PlaceMark(const zt::IPageView& view, Style style, int tick, int spacing);
// The style of the mark of that object kind; none for an object of another kind.
std::optional<Style> StyleOfKind(int kind);
// How far the mark's bar lines and dots reach left of its x (page units): the notes before
// it keep their air from that ink, not from the middle of a plain bar line.
int InkLeftOf(Style style, int spacing);
// The bar lines and dots of one display object of the mark.
void DrawBars(const zt::IContext* context, owl::TDC& dc, Style style, int x, int y, const zt::IDisplayItem& item);

}  // namespace jump

template <typename Derived>
class JumpImpl : public NotationObject<Derived, zt::kGlobalsListType> {
    using Base = NotationObject<Derived, zt::kGlobalsListType>;

public:
    JumpImpl(const zt::ModelServices& services, int tick, int objectType)
        : Base(services, {}, {}, tick, -1, objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false) {}

    void Dump(std::ostream&) const override {}
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override {
        MusicObjectImpl::RestoreBaseUndoData(snapshot);
    }
    // A snapshot of another class restores nothing, but the next edit still takes a fresh one.
    void RestoreUndoData(const zt::IUndoable& snapshot) override {
        if (const auto* other = dynamic_cast<const Derived*>(&snapshot)) this->RestoreBaseUndoData(*other);
        if (this->m_services->undoManager)
            this->m_undoOperation = this->m_services->undoManager->GetOperationNumber() - 1;
    }

    void MoveTo(const owl::TPoint&, int) override {
        if (auto song = this->LockNamed("jumpimpl.cpp", zt::ThisLine())) {
            song->StartNewOperation(this->OperationName(zt::NotationOperation::Move));
        }
    }
    void DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int tick, int, int) override {
        if (this->IsSongPlaying()) return;
        this->BuildUndoObject();
        this->SetTick(tick);
        this->FireAction(2);
    }
    void DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>&, bool) override {
        jump::DrawDragImage(this->m_services->context, dc, tick);
    }
    int GetXPosition(int tick) const override { return jump::GetXPosition(this->m_services->context, tick); }
    owl::TRect GetBoundingRect() const override { return {}; }

    // Adds a new mark of the class at the tick.
    void Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int tick, int) override {
        if (this->IsSongPlaying()) return;
        auto song = this->LockSongAt(zt::ThisLine());
        if (!song) return;
        auto mark = std::make_shared<Derived>(this->Services(), tick);
        song->StartNewOperation(this->OperationName(zt::NotationOperation::Add));
        Derived::AddNew(*mark, this->m_services->context);
    }

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override {
        jump::DrawBars(this->m_services->context, dc, Derived::kBarStyle, x, y, item);
        if (item.GetKind() != jump::kDisplayKind) return;
        this->m_handleShown = 0;
        if (this->IsSelected()) this->ShowHandleAt(dc, x, y);
    }

    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const {
        auto song = this->LockNamed("jumpimpl.cpp", zt::ThisLine());
        auto* view = this->PageView();
        if (!song || !view) return {};
        const int s = this->m_services->context->GetWidth();
        const auto place = jump::PlaceMark(*view, Derived::kBarStyle, this->m_tick, s);
        if (!place.line) return {};
        return jump::MakeDisplayObjects(this->m_services->context, place.x, place.line, 3 * s / 2);
    }

    static void AddNew(Derived& mark, zt::IContext*) { mark.AddToSongList(0); }

protected:
    std::shared_ptr<ISong> LockNamed(const char* source, int line) const {
        return notation::LockSong(this->m_services->song, source, line);
    }
};

// The plain bar lines (repeat start, repeat end, double bar): a mark at a tick with nothing of
// its own. The class names its Kind, ObjectType and BarStyle.
template <typename Derived>
class BarLineMark : public JumpImpl<Derived> {
public:
    BarLineMark(const zt::ModelServices& services, int tick) : JumpImpl<Derived>(services, tick, Derived::ObjectType) {}

    int GetKind() const override { return Derived::kKind; }
};
