#pragma once
// A line of free text at a fixed page position (page units, its anchor on the baseline),
// shown on one page or a class of pages. Its text may hold field codes for the song
// information and the page number.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/lyricimpl.h"
#include "song/listtype.h"

// Which pages show a text: 1 and above one page; the others classes of pages.
enum TextPlacement : int {
    AllPages = 0,
    OddPages = -1,
    EvenPages = -2,
    AllButFirst = -3,
    // The text tool's text while it is typed: no page; the current page once added.
    CurrentPage = -4,
};

class Text : public LyricImpl<Text, zt::kTextListType> {
public:
    static constexpr int kKind = zt::kTextKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kTextKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kTextKind);
    static constexpr zt::SongLockLines kSongLockLines{219, 447, 458, 469, 0, 249};
    // Expanded texts are cut to this many characters.
    static constexpr std::size_t kMaxShown = 256;

    Text(const zt::ModelServices& services, const std::weak_ptr<Track>& track, std::pair<int, int> position,
         int placement, std::string text, const SharedFont& font, int alignment);

    [[nodiscard]] std::pair<int, int> GetPosition() const { return m_position; }
    [[nodiscard]] int GetPlacement() const { return m_placement; }
    void SetPosition(std::pair<int, int> position) { Change(m_position, position); }
    void SetPlacement(int placement) { Change(m_placement, placement); }
    // Whether the placement shows the text on the page of that number.
    [[nodiscard]] static bool ShownOnPage(int placement, int page);
    // The text with its field codes replaced for the current page, cut to 256 characters.
    [[nodiscard]] std::string ExpandFields(const std::string& text) const;

    int GetKind() const override { return kKind; }
    void Dump(std::ostream& out) const override;
    // Edit Text; on OK the text announces its change.
    void Activate(int x, int y, int partKind) override;
    // Moves by the drag's distance, kept within the paper's width and height.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // A new text at the point on the track, left-aligned, with this one's text, font and
    // placement (the current page for CurrentPage).
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    owl::TRect GetBoundingRect() const override;
    // The expanded text at (x + x offset, y); the keyboard marker is hidden meanwhile.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The song's text list holds texts.
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    int GetX() const override { return m_position.first; }
    int GetY() const override { return m_position.second; }
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // One piece at the position on the pages the placement names; none at a negative position.
    std::vector<zt::DisplayPlacement> Placements() const;

private:
    std::pair<int, int> m_position;
    int m_placement;
};

std::shared_ptr<Text> CreateText(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 std::pair<int, int> position, int placement, const std::string& text,
                                 const SharedFont& font, int alignment);
