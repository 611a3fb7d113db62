// How long the page layout takes for a long song: a 1000-bar song on 8 staves with key
// signatures on every stave, a few time-signature changes and a pad every 10 bars, on A4.
//   LayoutAllPages: every line and page of the song, from an empty page table.
//   RebuildAfterEdit/page: an edit widens a pad in one bar of a page's first line; that line
//     and the following lines of the page are laid out again (the page's lines only, as
//     after the page is drawn).
//   RebuildAfterEdit/all: the same with every page's lines still in the line list, as after
//     laying out all pages.
//   PageDisplayObjects: the display objects of one laid-out page (stave furniture, signs).
//
//   build/bench/layout_bench

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/config.h"
#include "core/context.h"
#include "core/keyrecord.h"
#include "core/notifier.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerbuilder.h"
#include "display/rulerlist.h"
#include "display/stavelayout.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/notationclasses.h"
#include "notation/pad.h"
#include "notation/timesig.h"
#include "song/keysiglist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

constexpr int kBars = 1000;
constexpr int kStaves = 8;
constexpr int kBarTicks = 960;

struct LongSong {
    LongSong() {
        config->SetInt("Limits.MaxNoOfPages", 400);
        context = std::make_unique<zt::Context>(std::make_unique<zt::Notifier>(), config);
        zt::InstallNotationClasses();
        auto* notifier = context->GetNotifier();
        auto* undo = context->GetUndoManager();
        song = MakeSong(zt::ModelServices{context.get(), {}, notifier, undo}, config.get(), 240);
        context->SetSong(song);
        context->SetPageLayout(std::make_shared<RulerList>(context.get()));
        context->SetBarLayoutTable(std::make_shared<PageTable>(context.get()));
        builder = std::make_unique<RulerBuilder>(context.get(), RulerBuilder::TitleWidth{});
        context->GetBarLayoutTable()->SetPageBuilder(builder.get());
        // Undo records would only grow with the edits.
        undo->Enable(false);

        Stave::Layout layout;
        layout.spaceAbove = 1;
        for (int i = 0; i < kStaves; ++i) {
            auto stave = MakeStave(zt::ModelServices{context.get(), song, notifier, undo}, layout,
                                   "Stave " + std::to_string(i), 0);
            song->GetStaveList()->AppendStave(stave);
            song->GetKeySigList()->Attach(
                CreateKeySig(zt::ModelServices{context.get(), song, notifier, undo}, stave, 0, KeyRecord{i % 5, 0, 0}));
        }
        // 4/4 with stretches of 3/4 and 6/8; the bars stay whole.
        int tick = 0;
        for (int bar = 0; bar < kBars; ++bar) {
            if (bar % 100 == 0)
                song->AddToList(
                    CreateTimeSig(zt::ModelServices{context.get(), song, notifier, undo}, tick, 4, 4, false));
            if (bar % 100 == 40)
                song->AddToList(
                    CreateTimeSig(zt::ModelServices{context.get(), song, notifier, undo}, tick, 3, 4, false));
            if (bar % 100 == 70)
                song->AddToList(
                    CreateTimeSig(zt::ModelServices{context.get(), song, notifier, undo}, tick, 6, 8, false));
            if (bar % 10 == 5) {
                pads.push_back(CreatePad(zt::ModelServices{context.get(), song, notifier, undo}, tick + 240, 2));
                song->AddToList(pads.back());
            }
            tick += song->GetGlobalList()->GetBarLengthAt(tick, 240);
        }
        endTick = tick;
        song->AddToList(CreateEndOfSong(zt::ModelServices{context.get(), song, notifier, undo}, endTick));
    }
    ~LongSong() {
        context->GetBarLayoutTable()->SetPageBuilder(nullptr);
        context->SetSong(nullptr);
    }

    int LayoutAll() {
        context->GetPageLayout()->Clear();
        context->GetBarLayoutTable()->ClearFrom(0);
        return context->GetBarLayoutTable()->FindPage(endTick - 1);
    }

    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    std::unique_ptr<zt::Context> context;
    std::shared_ptr<Song> song;
    std::unique_ptr<RulerBuilder> builder;
    std::vector<std::shared_ptr<Pad>> pads;
    int endTick = 0;
};

LongSong& Song1000() {
    static LongSong song;
    return song;
}

void LayoutAllPages(benchmark::State& state) {
    auto& world = Song1000();
    int pages = 0;
    for (auto _ : state) pages = world.LayoutAll();
    int lines = static_cast<int>(world.context->GetPageLayout()->GetLines().size());
    state.counters["pages"] = pages;
    state.counters["lines"] = lines;
}
BENCHMARK(LayoutAllPages)->Unit(benchmark::kMillisecond);

void RebuildAfterEdit(benchmark::State& state) {
    auto& world = Song1000();
    auto* lines = world.context->GetPageLayout();
    auto* table = world.context->GetBarLayoutTable();
    const bool allPages = state.range(0) != 0;
    const int page = 40;
    world.LayoutAll();
    if (!allPages) {
        lines->Clear();
        table->LayoutPages(page);
        lines->Clear();
        world.context->SetPageCount(page);
        world.builder->ConstructRulers(page, table->GetPageRange(page).startTick);
    }
    world.context->SetPageCount(page);
    const auto first = lines->FindRuler(table->GetPageRange(page).startTick);
    // The first pad at or after the line's start, widened and narrowed in turn.
    std::shared_ptr<Pad> pad;
    for (const auto& each : world.pads) {
        if (each->GetTick() >= first->GetStartTick()) {
            pad = each;
            break;
        }
    }
    const int staveStart = first->TickToX(first->GetStartTick(), 0);
    const int staveEnd = first->GetMarks().back().x;
    int rebuilt = 0;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        if (pad) pad->SetWidth(wide ? 60 : 2);
        world.builder->ConstructRuler(first, first->GetStartTick(), staveStart, staveEnd);
        lines->RebuildFollowingLines(first, *world.builder);
        ++rebuilt;
    }
    state.counters["lines"] = static_cast<double>(lines->GetLines().size());
    state.counters["pad"] = pad ? 1 : 0;
}
BENCHMARK(RebuildAfterEdit)->Arg(0)->Arg(1)->ArgNames({"allPages"})->Unit(benchmark::kMillisecond);

void PageDisplayObjects(benchmark::State& state) {
    auto& world = Song1000();
    auto* lines = world.context->GetPageLayout();
    auto* table = world.context->GetBarLayoutTable();
    const int page = 40;
    world.LayoutAll();
    lines->Clear();
    world.context->SetPageCount(page);
    world.builder->ConstructRulers(page, table->GetPageRange(page).startTick);
    const TextMeasurer measurer = [](const std::string& text) {
        return zt::geom::Size(static_cast<int>(text.size()) * 100, 200);
    };
    std::size_t objects = 0;
    for (auto _ : state) objects = GetPageDisplayObjects(*world.context, measurer).size();
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(PageDisplayObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
