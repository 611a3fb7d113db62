#pragma once
// The lines of the page in view, sorted by start tick, with the current line that the mouse
// or the keyboard marker is on. Lines of other pages laid out through the page table stay
// here until the page is rebuilt.

#include <functional>
#include <memory>
#include <vector>

class Ruler;
class RulerBuilder;
class Stave;

namespace zt {
class IContext;
}

struct ObjectPosition {
    int x = 0;
    int y = 0;
    bool valid = false;
};

class RulerList {
public:
    using Lines = std::vector<std::shared_ptr<Ruler>>;
    // Takes a line's display objects off the page, or puts its new ones on.
    using LineHook = std::function<void(const std::shared_ptr<Ruler>&)>;

    explicit RulerList(zt::IContext* context);

    // After the lines that start no later; the line becomes current.
    void AddRuler(const std::shared_ptr<Ruler>& line);
    void Clear();
    // Takes a line off again; the line before it becomes current when the line was.
    void RemoveRuler(const std::shared_ptr<Ruler>& line);
    // Takes off the older lines of any of its staves that hold any of the line's ticks: lines are
    // found by tick, and an older one would stand in for the line, placing its objects and
    // measuring its music by a layout that is gone.
    void RemoveLinesUnder(const Ruler& line);
    // Takes the lines off and answers them, as Clear does.
    [[nodiscard]] Lines TakeLines();
    // Puts back lines taken off, but those that the lines now here replace (as
    // RemoveLinesUnder takes them off); the current line stays.
    void PutBack(Lines lines);
    [[nodiscard]] std::shared_ptr<Ruler> GetCurrentRuler() const { return m_current; }
    [[nodiscard]] std::shared_ptr<Ruler> FindRuler(int tick) const;
    [[nodiscard]] int GetLineTop(int tick) const;
    [[nodiscard]] int TickToX(int tick, int kind) const;
    // Puts back a line kept before drawing, without repainting the ruler window.
    void RestoreCurrentRuler(const std::shared_ptr<Ruler>& line);
    // Makes the line whose band holds the page y current; in the gap between two lines, the
    // line whose staves lie nearer.
    void SetCurrentRuler(int y);
    // False for an empty list.
    bool SelectRulerAtTick(int tick);
    [[nodiscard]] ObjectPosition GetObjectPosition(int tick, short displayPitch, const Stave& stave,
                                                   bool useTick) const;

    // After an edit changed the line's end: lays the lines after it out again from its end,
    // each at the x its start had, and corrects the page's range in the page table. The hooks
    // take each rebuilt line's display objects off the page and put the new ones on.
    void RebuildFollowingLines(const std::shared_ptr<Ruler>& line, const RulerBuilder& builder,
                               const LineHook& removeObjects = {}, const LineHook& createObjects = {});

    [[nodiscard]] const Lines& GetLines() const { return m_rulers; }
    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_rulers.empty(); }

private:
    void MakeCurrent(const std::shared_ptr<Ruler>& line);
    void TellStavesOfCurrentLine() const;
    [[nodiscard]] int BandTop(const Ruler& line) const;
    // The line, or its neighbour when the page y lies outside the line's staves and nearer
    // the neighbour's.
    [[nodiscard]] std::shared_ptr<Ruler> NearerNeighbour(const std::shared_ptr<Ruler>& line, int y) const;

    Lines m_rulers;
    int m_count = 0;
    std::shared_ptr<Ruler> m_current;
    zt::IContext* m_context;
};
