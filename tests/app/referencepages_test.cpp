// Pictures of the printed first page of small songs, kept in tests/app/data/pages/ and compared
// within a few pixels, so that any change to how a page is drawn shows as a changed picture.
//
// A picture that differs is written beside the build's test programs (build/tests/pages/NAME.png)
// with a difference picture (NAME-diff.png: the kept page in grey, ink only in the new picture in
// red, ink only in the kept one in blue). When the change is meant, `scripts/update-pictures`
// rewrites the kept pictures (it runs these cases with ZT_UPDATE_PICTURES=1); look at each before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/icontext.h"
#include "core/tones.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/endofsong.h"
#include "notation/ornament.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "notes/note.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/bufferdc.h"
#include "song/notelist.h"
#include "song/song.h"
#include "songbuilder.h"
#include "support/main_frame.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;
using songs::SongBuilder;
using songs::Tone;

// A4 at 150 dots to the inch; the picture keeps the top of the page, where small songs stand.
constexpr int kDotsPerInch = 150;
constexpr int kPageWidth = 1240;
constexpr int kPageHeight = 1754;
constexpr int kPictureHeight = 760;
// Pixels that may differ (a channel by more than a quarter) before the pictures count as
// different: the smoothing of a glyph's edge, never a moved symbol, which changes hundreds.
constexpr int kDifferingPixels = 40;
constexpr int kChannelStep = 64;

enum Step { kC, kD, kE, kF, kG, kA, kB };
constexpr int kSemiquaver = SongBuilder::kCrotchet / 4;
constexpr int kQuaver = SongBuilder::kCrotchet / 2;
constexpr int kCrotchet = SongBuilder::kCrotchet;
constexpr int kMinim = 2 * kCrotchet;

fs::path KeptPictures() {
    return SourceTree() / "tests" / "app" / "data" / "pages";
}

bool Differs(owl::TColor a, owl::TColor b) {
    return std::abs(a.Red() - b.Red()) > kChannelStep || std::abs(a.Green() - b.Green()) > kChannelStep ||
           std::abs(a.Blue() - b.Blue()) > kChannelStep;
}

bool IsInk(owl::TColor c) {
    return c.Red() + c.Green() + c.Blue() < 3 * 160;
}

class ReferencePages : public MainFrameTest {
protected:
    // The song that `build` makes, ending at the tick, saved and opened as File > Open opens it.
    void Open(int end, const std::function<void(SongBuilder&, zt::Context&)>& build) {
        songs::SongWorld world;
        {
            SongBuilder song(*world.context);
            build(song, *world.context);
            auto& context = *world.context;
            song.GetSong()->AddToList(CreateEndOfSong(
                ModelServices{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()}, end));
        }
        const auto path = home / "page.ztw";
        ASSERT_TRUE(songs::SaveSong(*world.context, path));
        world.context->SetSong(nullptr);
        OpenFrame();
        ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
        owl::TDialogTester::Pump();
    }

    ModelServices Services() {
        return ModelServices{&Context(), Song(), Context().GetNotifier(), Context().GetUndoManager()};
    }

    // The first page as it prints, on white, cut to the top of the sheet.
    std::unique_ptr<owl::TBitmap> PrintedPage() {
        auto& context = Context();
        PageWindow* window = context.GetPageWindow();
        PageTable* table = context.GetBarLayoutTable();
        if (!window || !table) return nullptr;
        owl::TBitmap sheet(kPageWidth, kPageHeight, owl::TColor::White);
        {
            owl::TBufferDC dc(sheet, {}, kDotsPerInch, kDotsPerInch);
            context.SetDrawTarget(kPrinterTarget);
            table->LayoutPages(1);
            window->SetWorld(dc);
            window->DoPage(dc);
            if (DisplayList* list = window->GetDisplayList()) list->DrawAll(dc);
            context.SetDrawTarget(kScreenTarget);
            table->LayoutPages(1);
            if (DisplayList* list = window->GetDisplayList()) list->SetNeedsRebuild(true);
        }
        auto picture = std::make_unique<owl::TBitmap>(kPageWidth, kPictureHeight, owl::TColor::White);
        owl::TBufferDC target(*picture);
        owl::TBufferDC source(sheet);
        target.BitBlt(0, 0, kPageWidth, kPictureHeight, source, 0, 0);
        return picture;
    }

    // The tick at which the page's second line starts (0 when it has one line).
    int SecondLineStart() {
        Context().SetDrawTarget(kPrinterTarget);
        Context().GetBarLayoutTable()->LayoutPages(1);
        const auto& lines = Context().GetPageLayout()->GetLines();
        const int start = lines.size() > 1 ? lines[1]->GetStartTick() : 0;
        Context().SetDrawTarget(kScreenTarget);
        return start;
    }

    // Compares the page with the kept picture of that name; see the top of this file.
    void ExpectPageAsKept(const std::string& name) {
        const auto page = PrintedPage();
        ASSERT_TRUE(page);
        const fs::path kept = KeptPictures() / (name + ".png");
        if (std::getenv("ZT_UPDATE_PICTURES")) {
            fs::create_directories(kept.parent_path());
            EXPECT_TRUE(page->SaveAsPng(kept.string()));
            return;
        }
        const fs::path written = fs::current_path() / "pages" / (name + ".png");
        fs::create_directories(written.parent_path());
        const auto old = owl::TBitmap::LoadPng(kept.string());
        if (!old) {
            page->SaveAsPng(written.string());
            ADD_FAILURE() << "no kept picture " << kept << "; this page is in " << written
                          << " (scripts/update-pictures keeps it)";
            return;
        }
        const int differing = CountDiffering(*old, *page);
        if (differing <= kDifferingPixels) return;
        page->SaveAsPng(written.string());
        const fs::path difference = written.parent_path() / (name + "-diff.png");
        DifferencePicture(*old, *page).SaveAsPng(difference.string());
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << kept << "; the new page is " << written
                      << ", the difference " << difference
                      << " (scripts/update-pictures rewrites the kept pictures when the change is meant)";
    }

    static int CountDiffering(const owl::TBitmap& a, const owl::TBitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height();
        const auto pa = a.GetPixels();
        const auto pb = b.GetPixels();
        int count = 0;
        for (std::size_t i = 0; i < pa.size(); ++i) count += Differs(pa[i], pb[i]);
        return count;
    }

    static owl::TBitmap DifferencePicture(const owl::TBitmap& kept, const owl::TBitmap& now) {
        const int width = std::max(kept.Width(), now.Width());
        const int height = std::max(kept.Height(), now.Height());
        owl::TBitmap picture(width, height, owl::TColor::White);
        owl::TBufferDC dc(picture);
        const owl::TBrush grey(owl::TColor(200, 200, 200));
        const owl::TBrush red(owl::TColor(230, 0, 0));
        const owl::TBrush blue(owl::TColor(0, 0, 230));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool before = IsInk(kept.GetPixel(x, y)) && x < kept.Width() && y < kept.Height();
                const bool after = IsInk(now.GetPixel(x, y)) && x < now.Width() && y < now.Height();
                if (!before && !after) continue;
                const owl::TBrush& brush = before && after ? grey : (after ? red : blue);
                dc.FillRect(owl::TRect(x, y, x + 1, y + 1), brush);
            }
        }
        return picture;
    }

    std::shared_ptr<Note> AddNote(SongBuilder& song, zt::Context& context, const std::shared_ptr<Track>& track,
                                  const std::shared_ptr<Stave>& stave, int tick, int tone, int duration,
                                  int sharpOrFlat, bool stemUp = true) {
        auto note = CreateNote(
            ModelServices{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()}, track, stave,
            {.tick = tick, .tone = tone, .flags = {.m_sharpOrFlat = sharpOrFlat}},
            {.duration = duration, .velocity = 100, .stemDirection = stemUp ? Note::kStemUp : Note::kStemDown});
        song.GetSong()->GetNoteList()->Attach(note);
        return note;
    }

    void Mark(SongBuilder& song, zt::Context& context, const std::shared_ptr<Track>& track,
              const std::shared_ptr<Stave>& stave, int tick, int tone, int glyph) {
        CreateOrnament(ModelServices{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()},
                       track, stave, tick, tone, glyph, 0)
            ->AddToSongList(0);
    }
};

// Heads of seconds and their accidentals: D and D sharp, E F sharp G, B flat C, and a chord of
// three seconds with a sharp, a natural and a flat.
TEST_F(ReferencePages, ChordsWithSecondsAndAccidentals) {
    Open(2 * 4 * kCrotchet, [this](SongBuilder& song, zt::Context& context) {
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(stave, 0, 0);
        AddNote(song, context, track, stave, 0, Tone(kD, 5), kCrotchet, kNaturalKind, false);
        AddNote(song, context, track, stave, 0, Tone(kD, 5), kCrotchet, kSharpKind, false);
        AddNote(song, context, track, stave, kCrotchet, Tone(kE, 4), kCrotchet, kNaturalKind);
        AddNote(song, context, track, stave, kCrotchet, Tone(kF, 4), kCrotchet, kSharpKind);
        AddNote(song, context, track, stave, kCrotchet, Tone(kG, 4), kCrotchet, kNaturalKind);
        AddNote(song, context, track, stave, 2 * kCrotchet, Tone(kB, 4), kMinim, kFlatKind, false);
        AddNote(song, context, track, stave, 2 * kCrotchet, Tone(kC, 5), kMinim, kNaturalKind, false);
        for (const auto& [step, kind] : {std::pair{kF, kSharpKind}, {kG, kNaturalKind}, {kA, kFlatKind}, {kB, kFlatKind}})
            AddNote(song, context, track, stave, 4 * kCrotchet, Tone(step, 4), 4 * kCrotchet, kind);
    });
    ExpectPageAsKept("chords-with-seconds");
}

// Five 2/4 bars of semiquaver thirds beamed in fours, with accidentals: the densest bars of a
// line.
TEST_F(ReferencePages, DenseSemiquaverBars) {
    Open(5 * kMinim, [this](SongBuilder& song, zt::Context& context) {
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 2, 4);
        song.AddKey(stave, 0, 0);
        for (int bar = 0; bar < 5; ++bar) {
            for (int group = 0; group < 2; ++group) {
                std::vector<std::shared_ptr<Note>> beamed;
                for (int i = 0; i < 4; ++i) {
                    const int tick = bar * kMinim + group * kCrotchet + i * kSemiquaver;
                    const int step = (bar + group * 2 + i) % 7;
                    const int sign = i == 1 ? kSharpKind : (i == 3 ? kFlatKind : kNaturalKind);
                    beamed.push_back(AddNote(song, context, track, stave, tick, Tone(step, 4), kSemiquaver, sign));
                    beamed.push_back(
                        AddNote(song, context, track, stave, tick, Tone(step, 4) + 2, kSemiquaver, kNaturalKind));
                }
                song.Beam(beamed);
            }
        }
    });
    ExpectPageAsKept("dense-semiquavers");
}

// A melody with a syllable under every note and dynamics at the same beats, between the stave
// and the words.
TEST_F(ReferencePages, LyricsWithDynamics) {
    Open(9 * kCrotchet, [this](SongBuilder& song, zt::Context& context) {
        auto stave = song.AddStave("Voice", 0);
        auto track = song.AddTrack("Voice", 0, 0, "Piano");
        song.AddTimeSignature(0, 3, 4);
        song.AddKey(stave, 0, 1);
        const char* words[] = {"Sing", "a", "song", "of", "morn-", "ing", "light", "and", "day"};
        const int steps[] = {kD, kG, kB, kA, kG, kF, kG, kA, kB};
        for (int i = 0; i < 9; ++i) {
            song.AddNote(track, stave, i * kCrotchet, Tone(steps[i], 4), kCrotchet);
            song.AddLyric(track, stave, i * kCrotchet, words[i]);
        }
        Mark(song, context, track, stave, 0, Tone(kD, 3), 161);              // p
        Mark(song, context, track, stave, 3 * kCrotchet, Tone(kD, 3), 166);  // mf
        Mark(song, context, track, stave, 6 * kCrotchet, Tone(kD, 3), 167);  // f
    });
    ExpectPageAsKept("lyrics-with-dynamics");
}

// An end repeat at the bar that begins the second line, and its start repeat at the song's
// start.
TEST_F(ReferencePages, RepeatAtALineBreak) {
    Open(10 * 4 * kCrotchet, [](SongBuilder& song, zt::Context&) {
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(stave, 0, 2);
        for (int tick = 0; tick < 10 * 4 * kCrotchet; tick += kQuaver)
            song.AddNote(track, stave, tick, Tone((tick / kQuaver) % 7, 4), kQuaver);
    });
    const int lineStart = SecondLineStart();
    ASSERT_GT(lineStart, 0) << "the song fills more than one line";
    Song()->AddToList(CreateRepeatStart(Services(), 0));
    Song()->AddToList(CreateRepeatEnd(Services(), lineStart));
    ExpectPageAsKept("repeat-at-line-break");
}

// A change from two sharps to three flats mid-line, and a time change with it.
TEST_F(ReferencePages, KeyChange) {
    Open(2 * 4 * kCrotchet + 2 * 3 * kCrotchet, [](SongBuilder& song, zt::Context&) {
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(stave, 0, 2);
        song.AddKey(stave, 2 * 4 * kCrotchet, -3);
        song.AddTimeSignature(2 * 4 * kCrotchet, 3, 4);
        for (int tick = 0; tick < 2 * 4 * kCrotchet + 2 * 3 * kCrotchet; tick += kCrotchet)
            song.AddNote(track, stave, tick, Tone((tick / kCrotchet) % 7, 4), kCrotchet);
    });
    ExpectPageAsKept("key-change");
}

// Dotted quavers and a dotted second with their tails, then two voices on one stave a second
// apart (stems up over stems down, a unison of a minim and a crotchet, crossed voices) and two
// beamed voices a second apart.
TEST_F(ReferencePages, NotesClearOfEachOther) {
    Open(3 * 4 * kCrotchet, [this](SongBuilder& song, zt::Context& context) {
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(stave, 0, 0);
        const int dottedQuaver = kQuaver + kSemiquaver;
        const auto note = [&](int tick, int tone, int duration, bool up = true) {
            return AddNote(song, context, track, stave, tick, tone, duration, kNoAccidentalKind, up);
        };
        note(0, Tone(kA, 4), dottedQuaver);
        note(dottedQuaver, Tone(kB, 4), kSemiquaver);
        note(kCrotchet, Tone(kG, 4), dottedQuaver);
        note(kCrotchet + dottedQuaver, Tone(kF, 4), kSemiquaver);
        note(2 * kCrotchet, Tone(kF, 4), kCrotchet + kQuaver);
        note(2 * kCrotchet, Tone(kG, 4), kCrotchet + kQuaver);
        note(3 * kCrotchet + kQuaver, Tone(kA, 4), kQuaver);

        const int bar2 = 4 * kCrotchet;
        note(bar2, Tone(kD, 5), kCrotchet);
        note(bar2, Tone(kC, 5), kCrotchet, false);
        note(bar2 + kCrotchet, Tone(kB, 4), kMinim);
        note(bar2 + kCrotchet, Tone(kB, 4), kCrotchet, false);
        note(bar2 + 2 * kCrotchet, Tone(kA, 4), kCrotchet, false);
        note(bar2 + 3 * kCrotchet, Tone(kF, 4), kCrotchet);
        note(bar2 + 3 * kCrotchet, Tone(kG, 4), kCrotchet, false);

        const int bar3 = 8 * kCrotchet;
        for (int beat = 0; beat < 4; ++beat) {
            const int tick = bar3 + beat * kCrotchet;
            const int step = beat % 2 == 0 ? kE : kD;
            song.Beam({note(tick, Tone(step, 5), kQuaver), note(tick + kQuaver, Tone(step - 1, 5), kQuaver)});
            song.Beam({note(tick, Tone(step - 1, 5), kQuaver, false), note(tick + kQuaver, Tone(step - 2, 5), kQuaver, false)});
        }
    });
    ExpectPageAsKept("notes-clear");
}

// Rests between the notes of beamed groups, as Auto Layout writes them: semiquaver groups with
// stems up and down on a treble stave, and timpani demisemiquavers low on a bass stave. Each
// rest stands across the middle line; the beams pass clear of them on longer stems.
TEST_F(ReferencePages, RestsUnderBeams) {
    Open(4 * kCrotchet, [this](SongBuilder& song, zt::Context& context) {
        auto flute = song.AddStave("Flute", 0);
        auto timpani = song.AddStave("Timpani", 1);
        auto high = song.AddTrack("Flute", 0, 0, "Flute");
        auto low = song.AddTrack("Timpani", 1, 0, "Timpani");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(flute, 0, 0);
        song.AddKey(timpani, 0, 0);
        constexpr int kRestPitch = 31;
        constexpr int kSemiquaverRest = 118;
        constexpr int kDemisemiquaverRest = 119;
        // Steps and stem direction of a group of four semiquavers; -1 is a rest.
        const struct {
            int steps[4];
            bool up;
        } groups[] = {
            {{Tone(kE, 4), -1, Tone(kG, 4), Tone(kE, 4)}, true},
            {{Tone(kA, 5), -1, Tone(kG, 5), Tone(kA, 5)}, false},
            {{Tone(kD, 5), Tone(kC, 5), -1, Tone(kD, 5)}, false},
            {{Tone(kG, 4), -1, -1, Tone(kA, 4)}, true},
        };
        for (int beat = 0; beat < 4; ++beat) {
            std::vector<std::shared_ptr<Note>> beamed;
            for (int i = 0; i < 4; ++i) {
                const int tick = beat * kCrotchet + i * kSemiquaver;
                const int step = groups[beat].steps[i];
                if (step < 0) {
                    Mark(song, context, high, flute, tick, kRestPitch, kSemiquaverRest);
                    continue;
                }
                beamed.push_back(
                    AddNote(song, context, high, flute, tick, step, kSemiquaver, kNoAccidentalKind, groups[beat].up));
            }
            song.Beam(beamed);
        }
        // Eight demisemiquavers a beat, the second and sixth of them rests.
        const int demisemiquaver = kSemiquaver / 2;
        for (int beat = 0; beat < 4; ++beat) {
            std::vector<std::shared_ptr<Note>> beamed;
            for (int i = 0; i < 8; ++i) {
                const int tick = beat * kCrotchet + i * demisemiquaver;
                if (i == 1 || i == 5) {
                    Mark(song, context, low, timpani, tick, kRestPitch, kDemisemiquaverRest);
                    continue;
                }
                const int step = i < 4 ? Tone(kF, 2) : Tone(kC, 3);
                beamed.push_back(AddNote(song, context, low, timpani, tick, step, demisemiquaver, kNoAccidentalKind));
            }
            song.Beam(beamed);
        }
    });
    ExpectPageAsKept("rests-under-beams");
}

}  // namespace
}  // namespace zt::test
