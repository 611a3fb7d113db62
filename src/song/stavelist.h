#pragma once
// The song's staves in page order, top to bottom: kept sorted by number and renumbered 0, 1,
// 2, ... on every addition and re-ordering. Also the current stave that commands, tools and the
// player act on, the lookup by title and number, default titles, and what the page layout
// asks of the staves: which are shown, their neighbours on the current line, how they split
// into blocks that fit a page, and the room the clefs and key signatures of a tick need.
//
// The list lives with its song, below the page layout; the page layout tells it the staves
// of the page's current line whenever that line changes (SetCurrentLine).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/modelservices.h"

#include "song/istaveplacement.h"

class Stave;

namespace zt {
class IContext;
class INotifier;
class IUndoManager;
}  // namespace zt

// The room a clef or key signature needs at a tick, over every shown stave.
struct SignSpace {
    int tick = 0;
    int width = 0;
    bool found = false;
};

struct StaveBlocks {
    int totalHeight = 0;
    int blockCount = 0;
};

class StaveList : public zt::IStavePlacement {
public:
    using Staves = std::vector<std::shared_ptr<Stave>>;

    StaveList(const zt::ModelServices& services);
    StaveList(const StaveList&) = delete;
    StaveList& operator=(const StaveList&) = delete;
    ~StaveList() override;

    // While one lives (they nest), staves added join the end of the list, and the list is sorted,
    // renumbered and announced once when the last ends: an import of thousands of staves would
    // otherwise sort and renumber the whole list once a stave.
    class AppendBatch {
    public:
        explicit AppendBatch(StaveList* list);
        ~AppendBatch();
        AppendBatch(const AppendBatch&) = delete;
        AppendBatch& operator=(const AppendBatch&) = delete;

    private:
        StaveList* m_list;
    };

    // Gives a stave without an id the next id; answers that id, 0 when it had one.
    int AddStave(const std::shared_ptr<Stave>& stave);
    // Numbers an unnumbered stave after the last one first.
    void AppendStave(const std::shared_ptr<Stave>& stave);
    // The others keep their numbers.
    void RemoveStave(const std::shared_ptr<Stave>& stave);
    // Puts the stave before the first other stave of the current line lying below the offset
    // (at the end of the list when none does) and renumbers.
    bool MoveStaveToY(const std::shared_ptr<Stave>& stave, int screenOffset);
    int RenumberStaves();
    // Back into the order of the numbers, without renumbering (undo restores numbers).
    void SortStaves() { SortByNumber(); }

    // Letter case ignored; empty for an empty name.
    [[nodiscard]] std::shared_ptr<Stave> FindStaveByName(const std::string& name) const;
    [[nodiscard]] bool HasStaveNamed(const std::string& name) const;
    std::shared_ptr<Stave> SelectStaveByName(const std::string& name);
    [[nodiscard]] std::string MakeUniqueStaveName() const;
    [[nodiscard]] std::shared_ptr<Stave> FindStaveByNumber(int number) const;
    [[nodiscard]] std::shared_ptr<Stave> FindStaveById(int id) const;

    [[nodiscard]] std::shared_ptr<Stave> GetCurrentStave() const { return m_currentStave.lock(); }
    std::shared_ptr<Stave> SetCurrentStave(const std::shared_ptr<Stave>& stave);
    std::shared_ptr<Stave> SetCurrentStaveByNumber(int number);

    // Shown on the output in progress: the visible flag on the screen and in metafiles, the
    // printable flag on the printer.
    [[nodiscard]] bool IsShown(const Stave& stave) const;
    [[nodiscard]] std::shared_ptr<Stave> GetSingleVisibleStave() const;
    // By the visible flag alone, whatever the output.
    [[nodiscard]] Staves GetVisibleStaves() const;
    [[nodiscard]] std::vector<std::string> GetStaveNames() const;

    // The first and last stave of the page's current line; without a line the neighbour
    // queries find nothing.
    void SetCurrentLine(const std::shared_ptr<Stave>& first, const std::shared_ptr<Stave>& last);
    void ClearCurrentLine();
    [[nodiscard]] std::shared_ptr<Stave> GetNextStaveOnLine(const std::shared_ptr<Stave>& stave) const;
    [[nodiscard]] std::shared_ptr<Stave> GetPreviousVisibleStave(const std::shared_ptr<Stave>& stave) const;
    [[nodiscard]] bool HasPreviousVisibleStave(const std::shared_ptr<Stave>& stave) const;
    // Page units from the top line of the shown stave above down to this stave's top line.
    [[nodiscard]] int GetGapToPreviousStave(const std::shared_ptr<Stave>& stave) const;

    // Splits the shown staves into blocks that each fit the page's height, as few as fit and of
    // even height; a stave taller than the page gives {0, 0}.
    StaveBlocks ComputeStaveBlocks();
    [[nodiscard]] StaveBlocks GetLastStaveBlocks() const { return {m_lastTotalHeight, m_lastBlockCount}; }
    // The first and last entry of the block that the page (from 1) shows.
    std::pair<std::shared_ptr<Stave>, std::shared_ptr<Stave>> GetStaveRangeForPage(int page);
    [[nodiscard]] SignSpace GetKeySigSpaceAt(int tick) const;
    [[nodiscard]] SignSpace GetNextKeySigSpace(int tick) const;
    [[nodiscard]] SignSpace GetNextClefSpace(int tick) const;

    // Page y and stave positions on the current line of the page, as last laid out. Display
    // pitch 35 is the middle line, a step is half a stave spacing; the clef in force moves
    // the steps by whole spacings. Without a current line: no stave, y 0.
    // The stave whose zone holds y; the hint keeps the answer while y is between two staves.
    [[nodiscard]] std::shared_ptr<Stave> GetStaveAtY(const std::shared_ptr<Stave>& hint, int y) const;
    // Of the staves numbered first to last, the one whose room's centre is nearest to y.
    [[nodiscard]] std::shared_ptr<Stave> FindNearestStave(int first, int last, int y) const;
    StavePosition YToStavePosition(const std::shared_ptr<Stave>& hint, int y, int tick) const override;
    StavePosition YToDisplayPitch(const std::shared_ptr<Stave>& hint, int y) const override;
    [[nodiscard]] int StavePositionToY(const StavePosition& position, int tick) const;
    // Without the clef; computes with a line top of -1 when there is no current line.
    [[nodiscard]] int DisplayPitchToY(const StavePosition& position) const;
    // 0 when the stave is not on the current line.
    [[nodiscard]] int GetStaveMiddleLineY(const std::shared_ptr<Stave>& stave) const;
    int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int displayPitch) const override {
        return DisplayPitchToY(StavePosition{stave, displayPitch});
    }
    int StavePositionToY(const std::shared_ptr<Stave>& stave, int tick, int displayPitch) const override {
        return StavePositionToY(StavePosition{stave, displayPitch}, tick);
    }

    [[nodiscard]] const Staves& GetStaves() const { return m_staves; }
    Staves::const_iterator begin() const { return m_staves.begin(); }
    Staves::const_iterator end() const { return m_staves.end(); }
    [[nodiscard]] int size() const { return static_cast<int>(m_staves.size()); }
    [[nodiscard]] bool empty() const { return m_staves.empty(); }

private:
    void SortByNumber();
    [[nodiscard]] bool HasCurrentLine() const { return m_hasLine; }
    [[nodiscard]] bool IsWithinCurrentLine(const Stave& stave) const;
    // The top of the page's current line; -1 without one.
    [[nodiscard]] int CurrentLineTop() const;
    // Where the current line put the stave below its top.
    [[nodiscard]] int CurrentLineOffset(const Stave& stave) const;
    [[nodiscard]] int MiddleLineY(const Stave& stave, int lineTop) const;
    // Walks the shown staves as the page blocks split them, calling visit(stave, entry before
    // it) for each stave that opens a new block. False when a stave does not fit an empty page.
    // The key signature in force at the tick (latest kept) or the next one after it (earliest).
    [[nodiscard]] SignSpace CombineKeySigSpaces(int tick, bool next) const;
    template <typename Visit>
    bool WalkBlocks(Visit&& visit, int& total, int& count) const;

    // A list belongs to a song, which holds shares of the notifier and the undo manager past

    // the lists it owns, so neither pointer outlives its service.

    zt::ContextLink m_context;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    Staves m_staves;
    // The open AppendBatch scopes, whether a stave came during them, and the highest number
    // given so far, so that an appended stave is numbered without a walk of the list.
    int m_batches = 0;
    bool m_batchAdded = false;
    int m_batchHighest = 0;
    int m_lastTotalHeight = 0;
    int m_lastBlockCount = 0;
    std::weak_ptr<Stave> m_currentStave;
    bool m_hasLine = false;
    std::weak_ptr<Stave> m_lineFirst;
    std::weak_ptr<Stave> m_lineLast;
};
