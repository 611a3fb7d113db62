// A gallery page drawn through the real page window: notes of every value, rests, beams, ties,
// slurs, tuplets, clefs, key and time signatures, bar lines, texts, lyrics, dynamics,
// ornaments, regions, chord diagrams and MIDI event markers. Written to gallery.png (and at
// three times the size in strips, gallery_detail_*.png) for a person to compare with engraved music.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/displaysettings.h"
#include "core/font.h"
#include "core/keyrecord.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "notation/clef.h"
#include "notation/crescendoregion.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/highoctaveregion.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "notation/text.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "page_window_fixture.h"
#include "platform/gdi/clientdc.h"
#include "song/displayobjecttype.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/page_song.h"

namespace zt::test::gallery {

using Kind = zt::DisplayObjectType;

constexpr int Bar = 960;
constexpr int kCrotchet = 240, kQuaver = 120, kSemiQuaver = 60, kDemiSemiQuaver = 30, kHemiDemiSemiQuaver = 15;
constexpr int kMinim = 480, kSemiBreve = 960, kBreve = 1920;

LOGFONTA Serif(LONG height, bool italic = false) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    font.lfItalic = italic ? 1 : 0;
    SetFaceName(font, "Times New Roman");
    return font;
}

class GalleryPicture : public PageWindowFixture {
protected:
    GalleryPicture() {
        LOGFONTA tabs{};
        tabs.lfHeight = -8;  // points
        tabs.lfCharSet = SYMBOL_CHARSET;
        std::strncpy(tabs.lfFaceName, GuitarTab::kFontFace, LF_FACESIZE - 1);
        world.context.SetGuitarTabFont(tabs);
        track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano", 0, 0,
                          "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
    }
    ~GalleryPicture() override { window.reset(); }

    std::shared_ptr<Stave> AddStave(const char* title, int type) {
        return AppendStave(world.context, world.song, title, type, 4);
    }

    struct N {
        int tick;
        int tone;
        int duration;
        int sharpOrFlat = 1;
        int stem = Note::kStemUp;
        int articulation = Note::kNone;
        int grace = 0;
        int head = Note::kNormalHead;
    };
    std::shared_ptr<Note> Add(const std::shared_ptr<Stave>& stave, const N& n) {
        auto note = CreateNote(
            world.Services(), track, stave,
            {.tick = n.tick, .tone = n.tone, .flags = {.m_sharpOrFlat = n.sharpOrFlat}, .graceNote = n.grace},
            {.duration = n.duration,
             .velocity = 100,
             .stemDirection = n.stem,
             .headKind = n.head,
             .articulation = n.articulation});
        world.song->GetNoteList()->Attach(note);
        return note;
    }
    void Beamed(const std::vector<std::shared_ptr<Note>>& notes, int stem) {
        auto beam = CreateBeam(world.Services(), track, notes.front()->GetStave(), 0, 0, stem);
        beam->AddToSongList(0);
        for (const auto& note : notes) note->JoinBeam(beam);
        beam->SetStemDirection(stem);
        beam->ComputeGeometry();
        beams.push_back(beam);
    }
    void Mark(const std::shared_ptr<Stave>& stave, int tick, int tone, int glyph) {
        CreateOrnament(world.Services(), track, stave, tick, tone, glyph, 0)->AddToSongList(0);
    }

    std::map<int, int> Kinds() const {
        std::map<int, int> kinds;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) { ++kinds[item.GetKind()]; });
        return kinds;
    }
    void Paint(double zoom) {
        world.context.SetZoom(zoom);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    // The whole client area, or the part of it given in pixels.
    void Save(const char* name, owl::TRect part = {}) {
        if (part.IsEmpty()) part = window->GetClientRect();
        Canvas copy(part.Width(), part.Height());
        owl::TClientDC dc(*window);
        copy.Dc().BitBlt(0, 0, part.Width(), part.Height(), dc, part.left, part.top);
        EXPECT_TRUE(copy.Bitmap().SaveAsPng((std::filesystem::current_path() / name).string()));
    }

    PageLayoutScope layout{world.context};
    StaveTitleFontScope titleFont{world.context};
    std::shared_ptr<Track> track;
    std::vector<std::shared_ptr<Beam>> beams;
};

TEST_F(GalleryPicture, EveryKindOfSignOnOnePage) {
    auto* c = &world.context;
    auto song = world.song;
    auto* n = &world.notifier;
    auto* u = &world.Manager();
    auto melody = AddStave("Melody", 0);
    auto bass = AddStave("Bass", 1);
    auto& keys = *song->GetKeySigList();
    keys.Attach(CreateKeySig(zt::ModelServices{c, song, n, u}, melody, 0, KeyRecord{2, 0, 0}));
    keys.Attach(CreateKeySig(zt::ModelServices{c, song, n, u}, bass, 0, KeyRecord{2, 0, 0}));
    song->AddToList(CreateTimeSig(zt::ModelServices{c, song, n, u}, 0, 4, 4, false));

    // Bar 1: a semibreve; the bass a breve over two bars. Bar 2: a dotted minim and a
    // crotchet with a sharp; under them a chord diagram.
    Add(melody, {0, 39, kSemiBreve});
    Add(bass, {0, 32, kBreve});
    Add(melody, {Bar, 40, kMinim + kCrotchet});
    Add(melody, {Bar + 720, 42, kCrotchet, 3});
    auto chord = std::make_shared<GuitarTabDefinition>("Am", "Am", "xo...o", "\xD5\xD1\xD1\xD1\xD1\xB8");
    const std::string plain = "\xB3";
    chord->ParseGridRow(plain + plain + plain + plain + "\xFE" + plain);
    chord->ParseGridRow(plain + plain + "\xFE\xFE" + plain + plain);
    chord->ParseGridRow(plain + plain + plain + plain + plain + plain);
    world.context.GetSupportLists().guitarTabDefinitions = {chord};
    CreateGuitarTab(zt::ModelServices{c, song, n, u}, track, melody, Bar, 53, "Am", true, true)->AddToSongList(0);

    // Bar 3: beams of two quavers stems down, of a quaver and two semiquavers stems up, then a
    // crotchet rest and a staccato crotchet.
    const int b3 = 2 * Bar;
    Beamed(
        {Add(melody, {b3, 44, kQuaver, 1, Note::kStemDown}), Add(melody, {b3 + 120, 43, kQuaver, 1, Note::kStemDown})},
        Note::kStemDown);
    Beamed({Add(melody, {b3 + 240, 37, kQuaver}), Add(melody, {b3 + 360, 38, kSemiQuaver}),
            Add(melody, {b3 + 420, 39, kSemiQuaver})},
           Note::kStemUp);
    Mark(melody, b3 + 480, 31, 116);
    Add(melody, {b3 + 720, 41, kCrotchet, 1, Note::kStemDown, Note::kStaccato});

    // Bar 4: a tuplet of three quavers, then a minim and a crotchet tied over the bar line.
    const int b4 = 3 * Bar;
    auto t1 = Add(melody, {b4, 39, kQuaver});
    auto t2 = Add(melody, {b4 + 120, 40, kQuaver});
    auto t3 = Add(melody, {b4 + 240, 41, kQuaver});
    Beamed({t1, t2, t3}, Note::kStemUp);
    CreateTriplet(zt::ModelServices{c, song, n, u}, track, melody, t1, t3, 1, 15, 15, 20)->AddToSongList(0);
    Add(melody, {b4 + 360, 39, kCrotchet, 1, Note::kStemUp, Note::kTenuto});
    Mark(melody, b4 + 600, 31, 117);
    auto tieFrom = Add(melody, {b4 + 720, 41, kCrotchet, 1, Note::kStemDown});

    // Bar 5: the tied crotchet, four semiquavers beamed, a minim with a marcato. Ties and slurs
    // of notes with stems down are flipped to curve over the heads, as the tools make them.
    const int b5 = 4 * Bar;
    auto tieTo = Add(melody, {b5, 41, kCrotchet, 1, Note::kStemDown});
    CreateTie(zt::ModelServices{c, song, n, u}, track, melody, tieFrom, tieTo, 1, 2, 2, 4)->AddToSongList(0);
    Beamed({Add(melody, {b5 + 240, 43, kSemiQuaver, 1, Note::kStemDown}),
            Add(melody, {b5 + 300, 42, kSemiQuaver, 1, Note::kStemDown}),
            Add(melody, {b5 + 360, 41, kSemiQuaver, 1, Note::kStemDown}),
            Add(melody, {b5 + 420, 40, kSemiQuaver, 1, Note::kStemDown})},
           Note::kStemDown);
    Add(melody, {b5 + 480, 38, kMinim, 1, Note::kStemUp, Note::kMarcato});

    // Bars 6 and 7: free flags of every short value, stems up then down, and a double-dotted
    // crotchet with a flat.
    const int b6 = 5 * Bar;
    Add(melody, {b6, 38, kQuaver});
    Add(melody, {b6 + 240, 39, kSemiQuaver});
    Add(melody, {b6 + 480, 40, kDemiSemiQuaver});
    Add(melody, {b6 + 720, 41, kHemiDemiSemiQuaver});
    Add(melody, {b6 + Bar, 44, kQuaver, 1, Note::kStemDown});
    Add(melody, {b6 + Bar + 240, 43, kSemiQuaver, 1, Note::kStemDown});
    Add(melody, {b6 + Bar + 480, 42, kDemiSemiQuaver, 1, Note::kStemDown});
    Add(melody, {b6 + Bar + 720, 39, kCrotchet + kQuaver + kSemiQuaver, 2});

    // Bar 8: a chord, ledger lines above and below, a slur, a grace note and a drum head.
    const int b8 = 7 * Bar;
    for (int tone : {37, 39, 41}) Add(melody, {b8, tone, kCrotchet});
    auto s1 = Add(melody, {b8 + 240, 47, kQuaver, 4, Note::kStemDown});
    auto s2 = Add(melody, {b8 + 360, 49, kQuaver, 1, Note::kStemDown});
    Beamed({s1, s2}, Note::kStemDown);
    CreateSlur(zt::ModelServices{c, song, n, u}, track, melody, s1, s2, 1, 2, 2, 4)->AddToSongList(0);
    Add(melody, {b8 + 480, 33, kCrotchet, 2, Note::kStemUp, Note::kStaccatissimo});
    auto grace = Add(melody, {b8 + 720, 44, kQuaver, 1, Note::kStemUp, Note::kNone, 1});
    grace->SetPlayStartOffset(-20);
    grace->SetHorizontalOffset(-180);
    Add(melody, {b8 + 720, 41, kCrotchet, 1, Note::kStemUp, Note::kMartelato, 0, Note::kDrumHead});

    // The bass: rests of every length, dynamics and a pedal mark.
    const struct {
        int tick, tone, glyph;
    } rests[] = {{2 * Bar, 39, 115},       {3 * Bar, 37, 114},       {3 * Bar + 480, 31, 116}, {3 * Bar + 720, 31, 117},
                 {3 * Bar + 840, 31, 118}, {5 * Bar + 240, 31, 119}, {5 * Bar + 360, 31, 120}, {4 * Bar, 37, 126},
                 {4 * Bar + 720, 31, 121}, {5 * Bar, 31, 122}};
    for (const auto& r : rests) Mark(bass, r.tick, r.tone, r.glyph);
    for (const auto& [tick, glyph] :
         std::vector<std::pair<int, int>>{{0, 161}, {Bar + 720, 166}, {2 * Bar, 168}, {6 * Bar, 131}}) {
        Mark(bass, tick, 27, glyph);
    }
    Add(bass, {5 * Bar + 720, 30, kCrotchet, 1, Note::kStemDown});
    Add(bass, {6 * Bar, 28, kSemiBreve, 2});
    Add(bass, {7 * Bar, 30, kSemiBreve});

    // Ornaments above the melody; a crescendo below it; an octave line above the last bars.
    Mark(melody, b3 + 720, 45, 148);
    Mark(melody, b5 + 480, 46, 132);
    Mark(melody, b4 + 360, 46, 134);
    Mark(melody, b6 + Bar + 720, 46, 139);
    CreateCrescendoRegion(zt::ModelServices{c, song, n, u}, track, melody, b4, b5, 28)->AddToSongList(0);
    CreatePedalRegion(zt::ModelServices{c, song, n, u}, track, bass, 7 * Bar, 8 * Bar - 60, 25)->AddToSongList(0);
    CreateHighOctaveRegion(zt::ModelServices{c, song, n, u}, track, melody, b8, 9 * Bar - 60, 55)->AddToSongList(0);

    // Lyrics under the first bars, a title, bar lines, a clef change and the end.
    const char* words[] = {"Sing", "a", "song", "of", "signs"};
    const int at[] = {0, Bar, Bar + 720, 2 * Bar, 2 * Bar + 240};
    for (int i = 0; i < 5; ++i) {
        CreateLyric(zt::ModelServices{c, song, n, u}, track, melody, at[i], 27, 0, words[i], SharedFont(Serif(-10)),
                    zt::text::kAlignCentre)
            ->AddToSongList(0);
    }
    CreateText(zt::ModelServices{c, song, n, u}, track, {5250, 700}, AllPages, "Gallery of signs",
               SharedFont(Serif(-20, true)), zt::text::kAlignCentre)
        ->AddToSongList(0);
    song->AddToList(CreateRepeatStart(zt::ModelServices{c, song, n, u}, 4 * Bar));
    song->AddToList(CreateRepeatEnd(zt::ModelServices{c, song, n, u}, 5 * Bar));
    song->AddToList(CreateDoubleBar(zt::ModelServices{c, song, n, u}, 8 * Bar));
    keys.Attach(CreateClef(zt::ModelServices{c, song, n, u}, bass, 8 * Bar, 3));
    Add(bass, {8 * Bar, 37, kSemiBreve});
    Add(melody, {8 * Bar, 41, kSemiBreve});
    song->AddToList(CreateEndOfSong(zt::ModelServices{c, song, n, u}, 9 * Bar));

    // MIDI events show as markers on the screen.
    world.context.GetDisplaySettings()->MidiEvents = 128;
    CreateEvent(zt::ModelServices{c, song, n, u}, track, melody, Bar + 480, 0, 0xB0, {7, 100})->AddToSongList(0);

    world.context.SetStaveTitlePosition(2);
    world.context.SetPageCount(1);
    const double zoom = 8.0 * 2540 / (2 * 96 * 100);  // a stave spacing of 8 pixels
    ShowWithClient(840, 1188);
    Paint(zoom);

    const auto kinds = Kinds();
    for (int kind : {Kind::Note, Kind::NoteStem, Kind::NoteTail, Kind::NoteDot, Kind::NoteAccident, Kind::NoteAccent,
                     Kind::NoteLedgerLines, Kind::Beam, Kind::Tie, Kind::Triplet, Kind::Ornament, Kind::GuitarTab,
                     Kind::Lyric, Kind::Text, Kind::MidiEvent}) {
        EXPECT_GT(kinds.count(kind), 0u) << "kind " << kind << " on the page";
    }
    Save("gallery.png");
    // At three times the size, in strips a person can read.
    window->MoveWindow(owl::TRect(0, 0, 2600, 3700));
    Paint(3 * zoom);
    for (int band = 0; band < 4; ++band) {
        for (int half = 0; half < 2; ++half) {
            const std::string name = "gallery_detail_" + std::to_string(band) + std::to_string(half) + ".png";
            Save(name.c_str(), {half * 1260, 150 + band * 650, half * 1260 + 1260, 150 + band * 650 + 700});
        }
    }
}

// Notes and connectors reach the page window's shapes through the page view; each must land.
TEST_F(GalleryPicture, ThePageViewsShapesAreThePageWindowsOwn) {
    zt::IPageView& view = *window;
    const std::vector<std::function<void(owl::TDC&)>> shapes = {
        [&](owl::TDC& dc) { view.DrawCurve(dc, 0, 100, 300, 900, 300, -150, 25, 1.8); },
        [&](owl::TDC& dc) { view.DrawTupletCurve(dc, 0, 100, 300, 900, 300, 400, 600, -150, 25, 1.98); },
        [&](owl::TDC& dc) { view.DrawTupletBracket(dc, 0, 100, 300, 900, 300, 433, 566, 100, 1); },
        [&](owl::TDC& dc) { view.DrawBeamLines(dc, 100, 300, 900, 300, 2, 100, 900, 1); },
        [&](owl::TDC& dc) { view.DrawBeamStem(dc, 100, 300, 900, 300, 500, 700, 1, 0); },
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Canvas canvas(100, 100);
        auto& dc = canvas.Dc();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt({10, 10});
        dc.SetViewportExt({1, 1});
        shapes[i](dc);
        EXPECT_GT(canvas.CountPixels([](owl::TColor c) { return c.Red() < 250; }), 0) << "shape " << i;
    }
}

}  // namespace zt::test::gallery
