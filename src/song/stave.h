#pragma once
// One five-line staff of the score: its title, order number, clef kind, spacing, brace and
// bar-line joins. A stave is a notation object without a time position, kept in the song's
// stave list and sorted there by its number.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "song/musicobjectimpl.h"

class Stave : public MusicObjectImpl {
public:
    static constexpr int Kind = 329;
    static constexpr int ObjectType = 0;
    static constexpr int ListType = 6;

    struct Layout {
        int staveType = 0;  // 0 G, 1 F, 2 C clef, 3 and 4 two further clef signs
        int spaceAbove = 0;
        int spaceBelow = 0;
        bool joinToLast = false;
        bool braceToLast = false;
        int braceType = 0;  // 0 curly brace, else square bracket
        bool hideClef = false;
        bool hideBarLines = false;
    };

    Stave(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
          zt::IUndoManager* undoManager, const Layout& layout, const std::string& title, int number, bool visible,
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
    bool GetHideClef() const { return m_layout.hideClef; }
    bool GetHideBarLines() const { return m_layout.hideBarLines; }
    int GetScreenOffset() const { return m_screenOffset; }
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }

    void SetNumber(int number);

    int GetListType() const override { return ListType; }
    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Stave"; }
    zt::SortKey GetSortKey() const override;
    void Dump(std::ostream& out) const override;
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

protected:
    // The setter sequence: equal value nothing, else one snapshot per operation, store, notice.
    template <typename T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        BuildUndoObject();
        field = value;
        FireAction(2);
    }

    bool m_marked = false;
    std::int32_t m_number;
    Layout m_layout;
    std::int32_t m_screenOffset = 0;
    std::string m_title;
};

std::shared_ptr<Stave> MakeStave(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                 zt::IUndoManager* undoManager, const Stave::Layout& layout,
                                 const std::string& title, int number, bool visible = true, bool printable = true);
