// The key signature, clef, MIDI and play mark palettes over a real song and note tool: a
// click selects the note tool, makes the palette current, lights only its button and hands
// the tool a new prototype of the chosen kind; ids outside a palette do what each palette
// does with them; closing goes through the palette's own toggle; and the note tool places
// what was chosen where the page is clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/qrbbitbutton.h"
#include "notation/clef.h"
#include "notation/keysig.h"
#include "notation/marker.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "support/palette_desk.h"
#include "tools/clefpalette.h"
#include "tools/keysigpalette.h"
#include "tools/midieventpalette.h"
#include "tools/playerpalette.h"
#include "tools/timesigpalette.h"

namespace zt::test {
// Named: the tests are compiled in batches.
namespace key_sig_palette_test {

const std::vector<int> kKeyIds = {2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2210, 2211, 2212, 2213};
const std::vector<int> kClefIds = {2400, 2401, 2402, 2403};
const std::vector<int> kMidiIds = {3100, 3101, 3102, 3103, 3200};
const std::vector<int> kMarkIds = {2700, 2701, 2702, 2703};

class SignPalettes : public PaletteDeskTest {
protected:
    KeySigPalette* keys = Add<KeySigPalette>();
    ClefPalette* clefs = Add<ClefPalette>();
    MidiEventPalette* midi = Add<MidiEventPalette>();
    PlayerPalette* marks = Add<PlayerPalette>();
};

// Each row: a click, the palette that must be current with only that button lit, and what
// the prototype must be.
TEST_F(SignPalettes, AClickLightsItsButtonAloneAndHandsTheToolANewPrototype) {
    struct Case {
        const char* what;
        Palette* palette;
        int id;
        std::function<std::vector<int>()> lit;
        std::function<std::shared_ptr<MusicObjectImpl>()> prototype;
        std::function<bool(const MusicObjectImpl&)> is;
    };
    const auto key = [](int value) {
        return [value](const MusicObjectImpl& o) {
            const auto* sig = dynamic_cast<const KeySig*>(&o);
            return sig && sig->GetKeyRecord() == KeyRecord{value, 0, 0};
        };
    };
    const auto clef = [](int type) {
        return [type](const MusicObjectImpl& o) {
            const auto* c = dynamic_cast<const CClef*>(&o);
            return c && c->GetClefType() == type;
        };
    };
    const auto mark = [](unsigned code) {
        return [code](const MusicObjectImpl& o) {
            const auto* m = dynamic_cast<const Marker*>(&o);
            return m && m->GetMarkerCode() == code;
        };
    };
    const auto kind = [](int value) { return [value](const MusicObjectImpl& o) { return o.GetKind() == value; }; };
    const auto keysLit = [this] { return Lit(*keys, kKeyIds); };
    const auto clefsLit = [this] { return Lit(*clefs, kClefIds); };
    const auto midiLit = [this] { return Lit(*midi, kMidiIds); };
    const auto marksLit = [this] { return Lit(*marks, kMarkIds); };
    const auto keyPrototype = [this] { return std::static_pointer_cast<MusicObjectImpl>(keys->GetPrototype()); };
    const auto clefPrototype = [this] { return std::static_pointer_cast<MusicObjectImpl>(clefs->GetPrototype()); };
    const auto midiPrototype = [this] { return midi->GetPrototype(); };
    const auto markPrototype = [this] { return std::static_pointer_cast<MusicObjectImpl>(marks->GetPrototype()); };
    const Case cases[] = {
        {"one flat", keys, 2200, keysLit, keyPrototype, key(-1)},
        {"seven flats", keys, 2206, keysLit, keyPrototype, key(-7)},
        {"three sharps", keys, 2209, keysLit, keyPrototype, key(3)},
        {"seven sharps", keys, 2213, keysLit, keyPrototype, key(7)},
        {"treble", clefs, 2400, clefsLit, clefPrototype, clef(0)},
        {"bass", clefs, 2401, clefsLit, clefPrototype, clef(1)},
        {"alto", clefs, 2402, clefsLit, clefPrototype, clef(2)},
        {"tenor", clefs, 2403, clefsLit, clefPrototype, clef(3)},
        {"control change", midi, 3100, midiLit, midiPrototype, kind(Event::kKind)},
        {"pitch wheel", midi, 3101, midiLit, midiPrototype, kind(PitchWheel::kKind)},
        {"channel pressure", midi, 3102, midiLit, midiPrototype, kind(ChannelPressure::kKind)},
        {"system exclusive", midi, 3103, midiLit, midiPrototype, kind(SysEx::kKind)},
        {"tempo", midi, 3200, midiLit, midiPrototype,
         [](const MusicObjectImpl& o) {
             const auto* t = dynamic_cast<const Tempo*>(&o);
             return t && t->GetTempo() == 0;
         }},
        {"play from", marks, 2700, marksLit, markPrototype, mark(36)},
        {"play to", marks, 2701, marksLit, markPrototype, mark(37)},
        {"record from", marks, 2702, marksLit, markPrototype, mark(34)},
        {"record to", marks, 2703, marksLit, markPrototype, mark(35)},
    };
    std::shared_ptr<MusicObjectImpl> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the pointer tool, with another button of the same palette lit before.
        score.context.SetMusicTool(1);
        c.palette->EvCommand(c.id == 2200 || c.id == 2400 || c.id == 3100 || c.id == 2700 ? c.id + 1 : c.id - 1, 0);
        c.palette->EvCommand(c.id, 0);
        EXPECT_EQ(ToolType(), 2);
        EXPECT_EQ(desk.GetCurrentPalette(), c.palette);
        EXPECT_EQ(c.lit(), std::vector<int>{c.id});
        const auto prototype = c.prototype();
        ASSERT_NE(prototype, nullptr);
        EXPECT_TRUE(c.is(*prototype));
        EXPECT_EQ(prototype->GetStave(), nullptr) << "not placed in the song";
        EXPECT_EQ(Carried(), prototype);
        // A second click on the same button hands a new object of the same kind.
        c.palette->EvCommand(c.id, 0);
        EXPECT_NE(c.prototype(), prototype);
        EXPECT_TRUE(c.is(*c.prototype()));
        EXPECT_NE(c.prototype(), previous);
        previous = c.prototype();
    }
    EXPECT_EQ(keys->GetKey(), 7) << "the key is kept from the last key click";
    EXPECT_EQ(clefs->GetClefType(), 3);
    // The other palettes' buttons went out as the play marks became current.
    EXPECT_TRUE(Lit(*keys, kKeyIds).empty());
    EXPECT_TRUE(Lit(*clefs, kClefIds).empty());
    EXPECT_TRUE(Lit(*midi, kMidiIds).empty());
}

TEST_F(SignPalettes, IdsOutsideAPaletteSelectTheNoteToolAndDoWhatThePaletteDoesWithThem) {
    keys->EvCommand(2209, 0);
    const auto key = keys->GetPrototype();
    keys->EvCommand(2299, 0);
    EXPECT_TRUE(Lit(*keys, kKeyIds).empty());
    EXPECT_EQ(keys->GetPrototype(), key);
    EXPECT_EQ(keys->GetKey(), 3);

    // The MIDI palette hands its last prototype again; before any there is none.
    score.context.SetMusicTool(1);
    midi->EvCommand(3300, 0);
    EXPECT_EQ(ToolType(), 2);
    EXPECT_EQ(desk.GetCurrentPalette(), midi);
    EXPECT_EQ(Carried(), nullptr);
    midi->EvCommand(3101, 0);
    const auto wheel = midi->GetPrototype();
    score.context.SetMusicTool(1);
    midi->EvCommand(3104, 0);
    EXPECT_EQ(ToolType(), 2);
    EXPECT_TRUE(Lit(*midi, kMidiIds).empty());
    EXPECT_EQ(Carried(), wheel);

    // The play marks hand an empty one.
    marks->EvCommand(2700, 0);
    ASSERT_NE(Carried(), nullptr);
    marks->EvCommand(2704, 0);
    EXPECT_EQ(marks->GetPrototype(), nullptr);
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(ToolType(), 2);
}

TEST_F(SignPalettes, AClefClickFromThePointerToolAnnouncesTheNoteTool) {
    score.context.SetMusicTool(1);
    std::vector<std::string> heard;
    const INotifier::Connection listening =
        score.notifier->Subscribe("Context.MusicTool", false, [&heard](const std::string& v) { heard.push_back(v); });
    clefs->EvCommand(2401, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"Note"});
    EXPECT_EQ(desk.GetCurrentPalette(), clefs);
    // Another tool leaves no palette current and every button released.
    score.context.SetMusicTool(1);
    EXPECT_EQ(desk.GetCurrentPalette(), nullptr);
    EXPECT_TRUE(Lit(*clefs, kClefIds).empty());
}

TEST_F(SignPalettes, ClosingHidesThePaletteThroughItsOwnToggleAndGivesBackThePreviousPalette) {
    auto* times = Add<TimeSigPalette>();
    for (Palette* palette : std::vector<Palette*>{keys, clefs, midi, times, marks}) palette->OnClose();
    EXPECT_EQ(desk.toggles, (std::vector<std::string>{"Key Sigs", "Clefs", "Midi", "Time Signatures", "Play Marks"}));
}

// The palettes shown, a button lit in each, written as pictures to look at; a real click on a
// button reaches the palette.
TEST_F(SignPalettes, ThePalettesAsShown) {
    auto* times = Add<TimeSigPalette>();
    desk.Attr.W = 400;
    desk.Attr.H = 300;
    ASSERT_TRUE(desk.Create());
    desk.Show(SW_SHOW);
    const struct {
        Palette* palette;
        int x;
        int width;
        int height;
        const char* name;
    } shown[] = {{keys, 0, 74, 202, "keysigpalette"},
                 {clefs, 80, 38, 124, "clefpalette"},
                 {midi, 120, 38, 150, "midieventpalette"},
                 {times, 160, 110, 124, "timesigpalette"},
                 {marks, 280, 74, 72, "playerpalette"}};
    for (const auto& entry : shown) {
        entry.palette->MoveWindow(owl::TRect(entry.x, 0, entry.x + entry.palette->Attr.W, entry.palette->Attr.H));
        EXPECT_EQ(entry.palette->GetWindowRect().Width(), entry.width) << entry.name;
        EXPECT_EQ(entry.palette->GetWindowRect().Height(), entry.height) << entry.name;
    }
    {
        // The three sharps' cell, in the palette's client pixels.
        const owl::TPoint cell = Palette::CellPlace(1, 2);
        const owl::TPoint threeSharps(cell.x + 10, cell.y + 10);
        owl::TWindowTester click(*keys);
        click.ButtonDown(MK_LBUTTON, threeSharps);
        click.ButtonUp(MK_LBUTTON, threeSharps);
        owl::TDialogTester::Pump();
    }
    EXPECT_EQ(keys->GetKey(), 3) << "the click reached the palette";
    std::filesystem::create_directories("pictures");
    const auto save = [](Palette* palette, const char* name) {
        owl::TDialogTester::Pump();
        EXPECT_TRUE(owl::TWindowTester(*palette).SaveShownImage(std::string("pictures/") + name + ".png"));
    };
    save(keys, "keysigpalette");
    clefs->EvCommand(2400, 0);
    save(clefs, "clefpalette");
    midi->EvCommand(3102, 0);
    save(midi, "midieventpalette");
    times->EvCommand(2310, 0);
    save(times, "timesigpalette");
    marks->EvCommand(2702, 0);
    save(marks, "playerpalette");
}

// A person choosing in each palette and clicking on the page: the note tool adds a copy of
// the chosen object where the click lands, each under its own undo operation.
TEST_F(SignPalettes, TheNoteToolPlacesWhatThePalettesChoseWhereThePageIsClicked) {
    auto* times = Add<TimeSigPalette>();
    score.context.SetTicksPerDivision(120);
    score.Show(900, 400, 12);
    owl::TWindowTester hand(*score.window);
    const auto click = [&](int tick, int pitch) {
        const owl::TPoint at = score.ToClient(score.PointOf(tick, pitch, stave));
        hand.MoveMouse(at);
        hand.ButtonDown(MK_LBUTTON, at);
        hand.ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();
        return score.song->GetLastOperationText();
    };
    // The objects of a class in the song's lists, as "tick" each.
    const auto placed = [this](const std::string& className) {
        std::vector<const MusicObjectImpl*> found;
        const Song& song = *score.song;
        for (const NoteList* list :
             {song.GetNoteList(), song.GetExtrasList(), static_cast<const NoteList*>(song.GetGlobalList()),
              static_cast<const NoteList*>(song.GetKeySigList())})
            for (const auto& [key, entry] : *list)
                if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
                    object && object->GetClassName() == className)
                    found.push_back(object);
        return found;
    };

    keys->EvCommand(2209, 0);
    EXPECT_EQ(click(480, 41), "Add Key Signature");
    const auto keySigs = placed("KeySig");
    ASSERT_EQ(keySigs.size(), 1u);
    EXPECT_EQ(dynamic_cast<const KeySig*>(keySigs[0])->GetKeyRecord().key, 3);
    EXPECT_EQ(keySigs[0]->GetTick(), 480);
    EXPECT_EQ(keySigs[0]->GetStave(), stave);

    clefs->EvCommand(2401, 0);
    click(1440, 41);
    const auto placedClefs = placed("CClef");
    ASSERT_EQ(placedClefs.size(), 1u);
    EXPECT_EQ(dynamic_cast<const CClef*>(placedClefs[0])->GetClefType(), 1);
    EXPECT_EQ(placedClefs[0]->GetTick(), 1440);
    EXPECT_EQ(placedClefs[0]->GetStave(), stave);

    midi->EvCommand(3100, 0);
    click(1920, 41);
    const auto events = placed("Event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetTick(), 1920);

    marks->EvCommand(2700, 0);
    click(2400, 41);
    EXPECT_EQ(score.song->GetPlayRangeMarkers()->GetPlayFrom(), 2400);

    times->EvCommand(2304, 0);
    click(960, 41);
    const auto timeSigs = placed("TimeSig");
    ASSERT_FALSE(timeSigs.empty());
    const auto* threeFour = dynamic_cast<const TimeSig*>(timeSigs.back());
    EXPECT_EQ(threeFour->GetTick(), 960);
    EXPECT_EQ(threeFour->GetNumerator(), 3);
    EXPECT_EQ(threeFour->GetDenominator(), 4);
    score.Repaint();
    score.Save("palettes-placed");
}

}  // namespace key_sig_palette_test
}  // namespace zt::test
