#pragma once
// A song laid out on A4 pages as the page window lays it out: the context holds the page's
// line list and the page table, and the page table lays pages out through a line builder
// that counts the pages it builds.

#include <memory>
#include <string>

#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerbuilder.h"
#include "display/rulerlist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/page_song.h"
#include "support/song_world.h"

namespace zt::test {

class CountingPageBuilder : public IPageBuilder {
public:
    explicit CountingPageBuilder(RulerBuilder& builder) : m_builder(builder) {}
    void ConstructRulers(int page, int startTick) override {
        ++built;
        m_builder.ConstructRulers(page, startTick);
    }
    int built = 0;

private:
    RulerBuilder& m_builder;
};

struct LayoutWorld : SongWorld {
    explicit LayoutWorld(const std::string& settings = "") : SongWorld(settings) { Table().SetPageBuilder(&pages); }
    ~LayoutWorld() { Table().SetPageBuilder(nullptr); }

    std::shared_ptr<Stave> AddStave(const std::string& title, const Stave::Layout& layout = {}) {
        auto stave = ::MakeStave(Services(), layout, title, 0);
        song->GetStaveList()->AppendStave(stave);
        return stave;
    }
    // A line built from the tick on A4 with the default margins and no title column.
    std::shared_ptr<Ruler> Line(int startTick) {
        auto line = std::make_shared<Ruler>(&context, nullptr, nullptr);
        builder.ConstructRuler(line, startTick, kStaveStart, kStaveEnd);
        return line;
    }

    PageTable& Table() { return *context.GetBarLayoutTable(); }
    RulerList& Lines() { return *context.GetPageLayout(); }

    // 210 mm less 25 mm margins, in 1/50 mm, with two stave spacings before the staves.
    static constexpr int kStaveStart = 1250 + 200;
    static constexpr int kStaveEnd = 10500 - 1250 - 1;

    PageLayoutScope lists{context};
    RulerBuilder builder{&context, {}};
    CountingPageBuilder pages{builder};
};

}  // namespace zt::test
