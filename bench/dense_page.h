#pragma once
// A dense page for the benchmarks that paint or drag over one: 40 bars on 4 staves of 2
// tracks, eight eighth notes to a bar on every stave and two fermatas over each bar, on A4
// shown whole in an offscreen page window (96 dpi), laid out once. As in the program, whose
// window is shown and painted at its start before a song is opened, the window first paints
// the song while it is empty: that first paint (the window's buffers, its scroll bars) is the
// start's, and the benchmarks' first round is the dense page's first paint.

#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/context.h"
#include "core/notifier.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "notation/endofsong.h"
#include "notation/notationclasses.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/application.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace bench {

constexpr int kBars = 40;
constexpr int kStaves = 4;
constexpr int kBarTicks = 960;
constexpr int kEighth = 120;
constexpr int kFermata = 148;
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 1130;

struct DensePage {
    DensePage() {
        config->SetBool("Debug.ResizeRulers", false);
        context = std::make_unique<zt::Context>(std::make_unique<zt::Notifier>(), config);
        zt::InstallNotationClasses();
        auto* notifier = context->GetNotifier();
        auto* undo = context->GetUndoManager();
        song = MakeSong(zt::ModelServices{context.get(), {}, notifier, undo}, config.get(), 240);
        context->SetSong(song);
        context->SetPageLayout(std::make_shared<RulerList>(context.get()));
        context->SetBarLayoutTable(std::make_shared<PageTable>(context.get()));
        undo->Enable(false);

        window = std::make_unique<PageWindow>(nullptr, context.get(), notifier);
        window->Create();
        window->Show(SW_SHOW);
        window->MoveWindow(owl::TRect(0, 0, kClientWidth, kClientHeight));
        window->ZoomPage();
        owl::TApplication::Current()->PumpWaitingMessages();

        std::vector<std::shared_ptr<Track>> tracks;
        for (int i = 0; i < 2; ++i) {
            tracks.push_back(MakeTrack(zt::ModelServices{context.get(), {}, notifier, undo},
                                       "Track " + std::to_string(i), i, 0, "Piano", RGB(40 * i, 0, 0), 0, 100, 0,
                                       TrackFlags(1, true, true, true)));
            song->GetTrackList()->AddTrack(tracks.back());
        }
        Stave::Layout layout;
        layout.spaceAbove = layout.spaceBelow = 1;
        for (int s = 0; s < kStaves; ++s) {
            auto stave = MakeStave(zt::ModelServices{context.get(), song, notifier, undo}, layout,
                                   "Stave " + std::to_string(s), 0);
            song->GetStaveList()->AppendStave(stave);
            const auto& track = tracks[s / 2];
            for (int bar = 0; bar < kBars; ++bar) {
                for (int n = 0; n < kBarTicks / kEighth; ++n) {
                    const int tick = bar * kBarTicks + n * kEighth;
                    auto note =
                        CreateNote(zt::ModelServices{context.get(), song, notifier, undo}, track, stave,
                                   {.tick = tick, .tone = 33 + (n * 3) % 9}, {.duration = kEighth, .velocity = 100});
                    song->GetNoteList()->Attach(note);
                }
                for (int half = 0; half < 2; ++half) {
                    CreateOrnament(zt::ModelServices{context.get(), song, notifier, undo}, track, stave,
                                   bar * kBarTicks + half * 480, 42, kFermata, 0)
                        ->AddToSongList(0);
                }
            }
        }
        song->AddToList(CreateEndOfSong(zt::ModelServices{context.get(), song, notifier, undo}, kBars * kBarTicks));
        context->SetPageCount(1);

        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        window->DoPage(dc);
    }
    ~DensePage() {
        window.reset();
        context->SetBarLayoutTable(nullptr);
        context->SetPageLayout(nullptr);
        context->SetSong(nullptr);
    }

    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    std::unique_ptr<zt::Context> context;
    std::shared_ptr<Song> song;
    std::unique_ptr<PageWindow> window;
};

}  // namespace bench
