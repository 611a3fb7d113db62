#pragma once
// One five-line staff of the score. Notation objects link to the stave they are written on;
// the page layout stacks the song's staves line after line. A stave is a notation object
// without a position of its own, kept in the song's stave list, and draws the display
// objects the layout makes for it: lines, title, clef, brace or bracket, bar lines and bar
// numbers.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/modelservices.h"

#include "core/cleftype.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"

class Stave : public MusicObjectImpl {
public:
    static constexpr int kKind = zt::kStaveKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kStaveKind);
    static constexpr int ListType = zt::ListTypeOf(zt::kStaveKind);
    // The music font's curly brace, drawn left of staves braced together.
    static constexpr char kBraceGlyph = static_cast<char>(0xB4);

    struct Layout {
        int staveType = ClefCode(zt::ClefType::Treble);  // a clef code (ClefType)
        int spaceAbove = 0;
        int spaceBelow = 0;
        bool joinToLast = false;
        bool braceToLast = false;
        int braceType = 0;  // 0 curly brace, else square bracket
        bool hideClef = false;
        bool hideBarLines = false;
    };

    Stave(const zt::ModelServices& services, const Layout& layout, const std::string& title, int number, bool visible,
          bool printable);
    // Everything but the mark, which is clear in the copy.
    Stave(const Stave& other);

    std::string GetName() const { return m_title; }
    int GetNumber() const { return m_number; }
    int GetStaveType() const { return m_layout.staveType; }
    int GetSpaceAbove() const { return m_layout.spaceAbove; }
    int GetSpaceBelow() const { return m_layout.spaceBelow; }
    bool GetJoinToLast() const { return m_layout.joinToLast; }
    bool GetBraceToLast() const { return m_layout.braceToLast; }
    int GetBraceType() const { return m_layout.braceType; }
    // The lower stave of a brace group: joined to the stave above by a curly brace.
    bool ClosesBraceGroup() const { return m_layout.braceToLast && m_layout.braceType == 0; }
    bool GetHideClef() const { return m_layout.hideClef; }
    bool GetHideBarLines() const { return m_layout.hideBarLines; }
    int GetScreenOffset() const { return m_screenOffset; }
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }

    void SetNumber(int number);
    void SetStaveType(int type);
    void SetSpaceAbove(int space);
    void SetSpaceBelow(int space);
    void SetTitle(const std::string& title);
    void SetJoinToLast(bool join);
    void SetBraceToLast(bool brace);
    void SetBraceType(int type);
    void SetHideClef(bool hide);
    void SetHideBarLines(bool hide);
    // Dragging only: neither a snapshot nor a notice.
    void SetScreenOffset(int offset) { m_screenOffset = offset; }
    // Numbering a stave before it is listed: neither a snapshot nor a notice.
    void SetNumberUnrecorded(int number) { m_number = number; }

    // Vertical offset of the clef in force at the tick (ClefTypeOffset); 3 at tick -1 and when
    // the song is gone.
    int GetClefOffsetAt(int tick) const;
    // The shift of a clef code in stave spacings (zt::ClefOffset); 0 for a number that is no code.
    [[nodiscard]] static int ClefTypeOffset(int clefType);
    // Whether the two staves carry the same name, letter case counting.
    bool NameEquals(const Stave& other) const { return m_title == other.m_title; }

    // zt::IPersistable
    int GetListType() const override { return ListType; }
    int GetKind() const override { return kKind; }
    std::string GetClassName() const override { return "Stave"; }
    zt::SortKey GetSortKey() const override;
    void Dump(std::ostream& out) const override;

    void BuildUndoObject() override;
    // Part 0 (the stave) opens Edit Stave, part 1050 (the title) Stave Titles.
    void Activate(int x, int y, int partKind) override;
    void DrawHandleAt(int x, int y, int displayKind) override;
    void EditPart(int x, int y, int partKind) override;
    // Opens the "Move Stave" operation.
    void MoveTo(const owl::TPoint& point, int partKind) override;
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override;
    owl::TRect GetBoundingRect() const override { return {}; }
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // The page layout makes the stave's display objects for each line; the stave has none of
    // its own and nothing to show again after a change.
    zt::DisplayObjectList CreateDisplayObjects() override { return {}; }
    void ReDisplay() override {}
    // Handles at every whole display object of the stave, and their removal.
    void InvalidateAt(owl::TDC& dc);
    void EraseAt(owl::TDC& dc);
    // Equal numbers count as before, both ways.
    bool IsBefore(const zt::IPersistable& other) const override;
    bool IsBeforeOrSame(const zt::IPersistable& other) const override;
    bool AffectsLayout() const override { return true; }
    // A stave's visible flag is for the screen only, and the layout gives display objects only
    // to the staves shown in its output (on paper the printable ones): those all draw.
    bool IsDrawn() const override { return true; }
    // The note-list objects on this stave join the selection.
    void SelectAllObjects();

    // zt::ISelectable
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;

    // zt::IUndoable
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    std::shared_ptr<ISong> LockStaveSong(int line) const;

    void DrawLines(owl::TDC& dc, const zt::IDisplayItem& item);
    void DrawTitle(owl::TDC& dc, const zt::IDisplayItem& item) const;
    void DrawClef(owl::TDC& dc, const zt::IDisplayItem& item) const;
    void DrawBrace(owl::TDC& dc, const zt::IDisplayItem& item) const;
    void DrawBracket(owl::TDC& dc, const zt::IDisplayItem& item) const;
    void DrawBarLine(owl::TDC& dc, const zt::IDisplayItem& item) const;
    void DrawBarNumber(owl::TDC& dc, const zt::IDisplayItem& item) const;

    bool m_marked = false;
    std::int32_t m_number;
    Layout m_layout;
    std::int32_t m_screenOffset = 0;
    std::string m_title;
    // The clef offset the print job in force found at a tick, with the ticks from which and up
    // to which no other clef of the stave comes: every head of a page asks for it.
    struct KeptClef {
        std::uint64_t job = 0;
        int from = 0;
        int to = 0;
        int offset = 0;
    };
    // A copy is another object: it keeps nothing of the original's clefs.
    struct KeptClefSlot {
        KeptClef clef;
        KeptClefSlot() = default;
        KeptClefSlot(const KeptClefSlot&) {}
        KeptClefSlot& operator=(const KeptClefSlot&) { return *this; }
    };
    mutable KeptClefSlot m_kept;
};

namespace zt {
class IPageLine;
}

// Where the stave stands below the top of the line: where the line put it, else at the
// stave's screen offset.
[[nodiscard]] int StaveOffsetOn(const zt::IPageLine& line, const Stave& stave);

std::shared_ptr<Stave> MakeStave(const zt::ModelServices& services, const Stave::Layout& layout,
                                 const std::string& title, int number, bool visible = true, bool printable = true);

// The highest stave a bracket drawn up to the given stave above reaches: a bracket takes in the
// whole brace group that stave closes rather than cutting through its brace. previous gives
// the shown stave above a stave on the line, empty for none.
template <typename Previous>
std::shared_ptr<Stave> BracketReach(std::shared_ptr<Stave> above, const Previous& previous) {
    while (above && above->ClosesBraceGroup()) {
        auto up = previous(above);
        if (!up) break;
        above = std::move(up);
    }
    return above;
}
