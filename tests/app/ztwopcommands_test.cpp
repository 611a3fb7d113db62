// The main window's operations on the selection (Shift, Compress/Expand, Quantise,
// Transpose), the debug dumps, the configuration reload and the Undo and Redo states, run
// through the command table as the menu runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iselectlist.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/resourceids.h"
#include "dlg/compressdlg.h"
#include "dlg/quantisedlg.h"
#include "dlg/replicatedlg.h"
#include "dlg/shiftdlg.h"
#include "dlg/transposedlg.h"
#include "dlg/warningdlg.h"
#include "notation/keysig.h"
#include "notation/timesig.h"
#include "notes/note.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dialogtester.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/dialog_person.h"
#include "support/main_frame.h"
#include "tools/compressor.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;

// Fixture for tests that send a command id to an open main frame and then compare the song, the
// undo list or the menu state. The usual order is to call SelectedNote for something to act on,
// install the dialog script with AnswerDialogs and hold its result in a local, and then call Run.
// The script must be in place before Run, because the dialog opens and is answered inside that
// call.
class OperationCommands : public MainFrameTest {
protected:
    // The compressor and an empty settings file are put in place before OpenFrame, so the frame
    // starts with both there. The empty file leaves the settings at their defaults; the warning
    // before transposing, for one, is on.
    OperationCommands() : MainFrameTest(IDNO) {
        InstallCompressor();
        WriteSettings("");
        OpenFrame();
    }
    // The frame is destroyed first, while the compressor maker is still installed. Clearing the
    // maker first would let the frame's teardown run without one.
    ~OperationCommands() override {
        frame.reset();
        InstallCompressorMaker({});
    }
    zt::Context& Ctx() { return Context(); }
    // Fetched anew from the context's undo manager on every call, so tests hold no reference to
    // the undo list between steps.
    IUndo& Undo() { return Ctx().GetUndoManager()->GetUndo(); }

    // A crotchet C on the song's first track and stave, listed and selected.
    std::shared_ptr<Note> SelectedNote(int tick, int tone = 35) {
        auto song = Song();
        if (!track) {
            track = MakeTrack(zt::ModelServices{&Ctx(), {}, Ctx().GetNotifier(), Ctx().GetUndoManager()}, "Piano", 3, 0,
                              "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
            song->GetTrackList()->AddTrack(track);
            stave = MakeStave(zt::ModelServices{&Ctx(), song, Ctx().GetNotifier(), Ctx().GetUndoManager()}, {},
                              "Treble", 0);
            song->GetStaveList()->AddStave(stave);
        }
        auto note = CreateNote(zt::ModelServices{&Ctx(), song, Ctx().GetNotifier(), Ctx().GetUndoManager()}, track,
                               stave, {.tick = tick, .tone = tone}, {.duration = 240, .velocity = 100});
        song->GetNoteList()->Attach(note);
        song->GetSelectList()->Add(note, true);
        return note;
    }
    void Run(int id) { frame->EvCommand(id, 0); }
    // Asks the frame for the menu state of one command, as it stands now. The answer is a
    // snapshot: a test has to call this again after changing the undo list or the busy state.
    // Enabled and Text are optional values, so a handler that gives no verdict can be told from
    // one that says false.
    owl::TCommandEnabler Enabler(int id) {
        owl::TCommandEnabler enabler(static_cast<UINT>(id));
        frame->EvCommandEnable(enabler);
        return enabler;
    }

    // Both are null until the first SelectedNote. Tests that put a key signature on the stave must
    // therefore create a note before they use it.
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

TEST_F(OperationCommands, ShiftMovesByBarsAndBeatsOfTheTimeSignatureInForce) {
    auto note = SelectedNote(240);
    ASSERT_EQ(Song()->GetCrotchetDuration(), 240);
    // 4/4 up to bar 4, then 6/8: a beat is a crotchet and then a quaver.
    ASSERT_EQ(Song()->GetGlobalList()->BarToTime(1, 240), 960);
    // Tick 3840 is four 4/4 bars of 960 ticks, the start of bar 4 when bars count from zero.
    CreateTimeSig(zt::ModelServices{&Ctx(), Song(), Ctx().GetNotifier(), Ctx().GetUndoManager()}, 3840, 6, 8, false)
        ->AddToSongList(0);
    struct Case {
        const char* bars;
        const char* beats;
        // The ticks are cumulative, because the same note is shifted four times from 240. The last
        // step shows the rule for mixed signatures: from 2880, the start of bar 3, one bar leads
        // to 3840, and the beat is then measured in the 6/8 found there, 120 ticks, giving 3960.
        // Measuring the beat by the 4/4 it left would give 4080.
        int tick;
    } const steps[] = {
        {"1", "0", 1200},  // the same place in the next bar
        {"0", "1", 1440},  // one crotchet
        {"1", "2", 2880},  // a bar and two crotchets
        {"1", "1", 3960},  // into the 6/8 bar: its start plus one quaver
    };
    // Declared outside the loop so that it adds up over the four scripts; the total of 4 proves
    // that no step ran without its dialog.
    int shown = 0;
    for (const auto& step : steps) {
        auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                        t.Type(dlg::ShiftDlg::kBarsId, step.bars);
                                        t.Type(dlg::ShiftDlg::kBeatsId, step.beats);
                                        t.Press(IDOK);
                                    }},
                                    dlg::ShiftDlg::kResourceId);
        Run(cmd::kShift);
        EXPECT_EQ(note->GetTick(), step.tick) << step.bars << " bars " << step.beats << " beats";
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(Undo().GetUndoDescription(), "Shift");
}

TEST_F(OperationCommands, ShiftByNothingOpensNoOperation) {
    auto note = SelectedNote(240);
    // Counted after the note is made, so whatever its creation recorded is in the baseline. An
    // operation adds to the count even when it changes nothing, as the Compress/Expand test shows,
    // so an unchanged count proves that none was started.
    const int records = Undo().GetUndoCount();
    int shown = 0;
    auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                    t.Type(dlg::ShiftDlg::kBarsId, "0");
                                    t.Type(dlg::ShiftDlg::kBeatsId, "0");
                                    t.Press(IDOK);
                                }},
                                dlg::ShiftDlg::kResourceId);
    Run(cmd::kShift);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(note->GetTick(), 240);
    EXPECT_EQ(Undo().GetUndoCount(), records);
}

TEST_F(OperationCommands, CompressExpandAlwaysOpensWithItsDefaults) {
    auto first = SelectedNote(0);
    auto second = SelectedNote(480);
    int shown = 0;
    {
        // One person answers two dialogs, the first function for the first Run and the second for
        // the next. The first answer changes a percentage and a tick box; the second finds 100 and
        // a checked box again, so neither value was carried over.
        auto person =
            AnswerDialogs(shown,
                          {[](owl::TDialog&, owl::TDialogTester& t) {
                               t.Type(dlg::CompressDlg::kBeatPercentId, "50");
                               t.Click(dlg::CompressDlg::kAdjustPitchId);
                               t.Press(IDOK);
                           },
                           [](owl::TDialog&, owl::TDialogTester& t) {
                               EXPECT_EQ(t.Text(dlg::CompressDlg::kBeatPercentId), "100");
                               EXPECT_EQ(t.Check(dlg::CompressDlg::kAdjustPitchId), static_cast<UINT>(BF_CHECKED));
                               t.Press(IDOK);
                           }},
                          dlg::CompressDlg::kResourceId);
        Run(cmd::kCompressExpand);
        // Times scale about the first selected note: 0 + (480 - 0) * 50 % = 240. Durations scale
        // by the same percentage, 240 to 120.
        EXPECT_EQ(second->GetTick(), 240);
        EXPECT_EQ(first->GetDuration(), 120);
        EXPECT_EQ(Undo().GetUndoDescription(), "Compress/Expand");
        const int records = Undo().GetUndoCount();
        // 100 and 100: the operation opens, nothing changes.
        Run(cmd::kCompressExpand);
        // Unlike Shift by nothing, a run at 100 % does open an operation, so the undo list grows
        // although the notes stay where they are.
        EXPECT_GT(Undo().GetUndoCount(), records);
    }
    EXPECT_EQ(second->GetTick(), 240);
    EXPECT_EQ(shown, 2);
}

TEST_F(OperationCommands, CompressExpandScalesTheIntervalFromTheFirstSelectedNote) {
    // The first note is the fixed point for pitch as well as time. C to D is 62 - 60 = 2
    // semitones, doubled to 4, so the second note lands on 60 + 4 = 64. The time percentage is
    // left at its default, which is why the tick stays at 240.
    auto first = SelectedNote(0, 35);
    auto second = SelectedNote(240, 36);
    ASSERT_EQ(second->GetPitch(), 62);
    int shown = 0;
    auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                    t.Type(dlg::CompressDlg::kPitchPercentId, "200");
                                    t.Press(IDOK);
                                }},
                                dlg::CompressDlg::kResourceId);
    Run(cmd::kCompressExpand);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(first->GetPitch(), 60);
    EXPECT_EQ(second->GetPitch(), 64) << "a whole tone at 200 % is a major third";
    EXPECT_EQ(second->GetTick(), 240);
}

TEST_F(OperationCommands, QuantiseThatLeavesEverythingAloneChangesNothing) {
    // Tick 250 is ten past a crotchet boundary, so rounding to a crotchet grid would move it and
    // show up in the check. A note already at 240 could not tell the two apart.
    auto note = SelectedNote(250);
    const int records = Undo().GetUndoCount();
    int shown = 0;
    auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                    // Checked before row 0 is selected, since an empty list has no
                                    // such row.
                                    EXPECT_FALSE(t.Items(dlg::QuantiseDlg::kQuantiseValueId).empty());
                                    t.Select(dlg::QuantiseDlg::kQuantiseValueId, 0);
                                    t.Press(IDOK);
                                }},
                                dlg::QuantiseDlg::kResourceId);
    Run(cmd::kQuantise);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(note->GetTick(), 250);
    EXPECT_EQ(Undo().GetUndoCount(), records);
}

TEST_F(OperationCommands, TheQuantiseValueShowsACrotchetFirstAndThenTheValueChosenLast) {
    SelectedNote(250);
    std::vector<std::string> shownValues;
    std::string chosen;
    // Two separate runs of the command: the first shows the starting value and picks row 3, and
    // the second shows what was kept. The text is read before the selection changes, otherwise
    // both rounds would record the row just picked.
    for (int round = 0; round < 2; ++round) {
        int shown = 0;
        auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                        shownValues.push_back(t.Text(dlg::QuantiseDlg::kQuantiseValueId));
                                        t.Select(dlg::QuantiseDlg::kQuantiseValueId, 3);
                                        chosen = t.Items(dlg::QuantiseDlg::kQuantiseValueId)[3];
                                        t.Press(IDOK);
                                    }},
                                    dlg::QuantiseDlg::kResourceId);
        Run(cmd::kQuantise);
    }
    // Stops the test here if a dialog did not appear, because the lines below index both entries.
    ASSERT_EQ(shownValues.size(), 2u);
    const auto* names = Ctx().GetDurationNames();
    EXPECT_EQ(shownValues[0], names->GetName(names->GetCrotchetLength()));
    // Without this, a combo box that shows nothing could match an empty duration name and pass.
    EXPECT_FALSE(shownValues[0].empty());
    EXPECT_EQ(shownValues[1], chosen);
}

TEST_F(OperationCommands, TransposeWarnsWithoutKeySignaturesUntilTheWarningIsSuppressed) {
    auto note = SelectedNote(0);
    std::vector<int> seen;
    // Records which dialogs came up, in order. The scripts in this test name no dialog id, so the
    // warning and the Transpose dialog can both reach them.
    const auto record = [&](owl::TDialog& d) { seen.push_back(d.GetTemplateId()); };
    {
        // The warning cancelled: no Transpose dialog.
        int shown = 0;
        auto person = AnswerDialogs(shown, {[&](owl::TDialog& d, owl::TDialogTester& t) {
                                        record(d);
                                        EXPECT_EQ(t.Caption(), "Transpose without Key Signatures");
                                        t.Press(IDCANCEL);
                                    }});
        Run(cmd::kTranspose);
    }
    EXPECT_EQ(seen, std::vector<int>{ids::kWarningDialog});
    {
        int shown = 0;
        // The warning comes first and OK leads on to the Transpose dialog within the same command,
        // so one Run uses both functions. No key signature is selected, hence the unchecked box.
        auto person = AnswerDialogs(shown, {[&](owl::TDialog& d, owl::TDialogTester& t) {
                                                record(d);
                                                t.Click(ids::kWarningDontShowAgain);
                                                t.Press(IDOK);
                                            },
                                            [&](owl::TDialog& d, owl::TDialogTester& t) {
                                                record(d);
                                                EXPECT_EQ(t.Check(dlg::TransposeDlg::kTransposeKeySignaturesId),
                                                          static_cast<UINT>(BF_UNCHECKED));
                                                t.Type(dlg::TransposeDlg::kSemitonesId, "2");
                                                t.Press(IDOK);
                                            }});
        Run(cmd::kTranspose);
    }
    // "Diatonic" is the default: two semitones name a second, and a second above C is D.
    EXPECT_EQ(note->GetPitch(), 62);
    EXPECT_EQ(Undo().GetUndoDescription(), "Transpose");
    // The tick in the warning is written through to the application settings, which is what the
    // next run depends on.
    EXPECT_FALSE(Ctx().GetAppSettings()->warnBeforeTransposing);
    // Emptied so that the last comparison covers the third run alone: exactly one entry, the
    // Transpose dialog, with no warning before it.
    seen.clear();
    {
        int shown = 0;
        auto person = AnswerDialogs(shown, {[&](owl::TDialog& d, owl::TDialogTester&) { record(d); }});
        Run(cmd::kTranspose);
    }
    EXPECT_EQ(seen, std::vector<int>{dlg::TransposeDlg::kResourceId});
}

TEST_F(OperationCommands, TransposeChromaticMovesBySemitonesAndDiatonicByTheIntervalTheyName) {
    // With the warning on, the command would open that dialog first and the script meant for the
    // Transpose dialog would not fit.
    Ctx().GetAppSettings()->warnBeforeTransposing = false;
    // Chromatic adds the semitones as they are. Diatonic turns them into an interval, moves that
    // many stave steps and takes the pitch the key gives there, so the distance can differ from
    // the number typed. For example, -2 names a second, one step down from C to B at 59, where a
    // chromatic move would give 58. In the same way -1 octave and -3 make seven steps and two
    // more, from C down to A at 45.
    struct Case {
        bool chromatic;
        const char* octaves;
        const char* semitones;
        int pitch;
    } const cases[] = {
        {true, "0", "7", 67},    // C up a fifth is G
        {false, "0", "7", 67},   // seven semitones name a fifth: four stave steps, G
        {false, "0", "2", 62},   // a second: D
        {false, "0", "6", 65},   // the augmented fourth: F, in C major
        {false, "1", "0", 72},   // an octave is seven stave steps
        {true, "1", "-1", 71},   // twelve less one semitone: B
        {false, "1", "-1", 71},  // a major seventh: B
        {false, "0", "-2", 59},  // a second down: B
        {false, "-1", "-3", 45}, // an octave and a minor third down: A
    };
    for (const auto& c : cases) {
        // Notes from earlier cases stay in the song, so the selection is cleared to keep the
        // command to the new one. Each case thus starts from a C at 60.
        Song()->GetSelectList()->Clear();
        auto note = SelectedNote(0);
        int shown = 0;
        auto person =
            AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                              t.Type(dlg::TransposeDlg::kOctavesId, c.octaves);
                              t.Type(dlg::TransposeDlg::kSemitonesId, c.semitones);
                              // The mode is clicked in every case, so the result does not hang on
                              // what the dialog opens with or keeps from the case before.
                              t.Click(c.chromatic ? dlg::TransposeDlg::kChromaticId : dlg::TransposeDlg::kDiatonicId);
                              t.Press(IDOK);
                          }},
                          dlg::TransposeDlg::kResourceId);
        Run(cmd::kTranspose);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(note->GetPitch(), c.pitch)
            << (c.chromatic ? "chromatic " : "diatonic ") << c.octaves << " " << c.semitones;
    }
}

TEST_F(OperationCommands, TransposeDiatonicStaysInTheKeyAndMovesKeySignaturesBySemitones) {
    Ctx().GetAppSettings()->warnBeforeTransposing = false;
    // The same five notes and the same 2 semitones run twice; what differs is whether the key
    // signature is in the selection. Without it the notes move one stave step inside G major: F
    // sharp to G is one semitone, A to B is two. With it the key itself moves, and notes and
    // signature go up two semitones together.
    for (const bool withKey : {false, true}) {
        Song()->GetSelectList()->Clear();
        // G major: F sharp, G, A, B, and an F sharp written with its sharp.
        std::vector<std::shared_ptr<Note>> notes;
        // The tick comes from the size before the new note is appended, so the notes fall on 0,
        // 240, 480 and 720, and the extra one below on 960.
        for (int tone : {38, 39, 40, 41}) notes.push_back(SelectedNote(240 * static_cast<int>(notes.size()), tone));
        notes.push_back(SelectedNote(960, 38));
        // This F sharp carries its own accidental instead of taking it from the key. Moved a step
        // to G, it must lose the sharp; kept, it would sound at 68 instead of 67.
        notes.back()->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(38, kSharpKind));
        auto signature = CreateKeySig(zt::ModelServices{&Ctx(), Song(), Ctx().GetNotifier(), Ctx().GetUndoManager()},
                                      stave, 0, KeyRecord{1, 0, 0});
        signature->AddToSongList(0);
        // Being in the song is not enough: the signature counts for the command by being selected.
        // The Transpose dialog then opens with its key signature box checked, so the script leaves
        // the box alone.
        if (withKey) Song()->GetSelectList()->Add(signature, true);
        int shown = 0;
        auto person = AnswerDialogs(shown,
                                    {[&](owl::TDialog&, owl::TDialogTester& t) {
                                        t.Type(dlg::TransposeDlg::kSemitonesId, "2");
                                        t.Press(IDOK);
                                    }},
                                    dlg::TransposeDlg::kResourceId);
        Run(cmd::kTranspose);
        std::vector<int> pitches;
        for (const auto& note : notes) pitches.push_back(note->GetPitch());
        if (withKey) {
            // A major: every note up a tone, as the key.
            EXPECT_EQ(signature->GetKeyRecord().key, 3);
            EXPECT_EQ(pitches, (std::vector<int>{68, 69, 71, 73, 68}));
        } else {
            EXPECT_EQ(pitches, (std::vector<int>{67, 69, 71, 72, 67})) << "G, A, B, C and G: a second in the key";
            EXPECT_EQ(notes.back()->GetSharpOrFlat(), kNoAccidentalKind) << "no sharp left on the G";
        }
        // Takes this round's objects out of the song, so that the second round does not meet two
        // signatures at tick 0 or notes from the first.
        signature->RemoveFromSongList(0);
        for (const auto& note : notes) note->RemoveFromSongList(0);
    }
}

TEST_F(OperationCommands, TransposeIntoAChosenKeyMovesTheMusicAndItsKeySignatureThere) {
    Ctx().GetAppSettings()->warnBeforeTransposing = false;
    // G major: F sharp, G, A, B under a selected key signature.
    std::vector<std::shared_ptr<Note>> notes;
    for (int tone : {38, 39, 40, 41}) notes.push_back(SelectedNote(240 * static_cast<int>(notes.size()), tone));
    auto signature = CreateKeySig(zt::ModelServices{&Ctx(), Song(), Ctx().GetNotifier(), Ctx().GetUndoManager()},
                                  stave, 0, KeyRecord{1, 0, 0});
    signature->AddToSongList(0);
    Song()->GetSelectList()->Add(signature, true);
    int shown = 0;
    auto person = AnswerDialogs(shown,
                                {[&](owl::TDialog&, owl::TDialogTester& t) {
                                    const auto keys = t.Items(dlg::TransposeDlg::kKeySignatureId);
                                    // The row is looked up by its text, so the test does not
                                    // depend on the order of the keys in the list.
                                    const auto at = std::find(keys.begin(), keys.end(), "E flat Major/C Minor");
                                    // A failed ASSERT here returns from the script function, not
                                    // from the test. It keeps the selection below from using a
                                    // position past the end of the list.
                                    ASSERT_NE(at, keys.end());
                                    t.Select(dlg::TransposeDlg::kKeySignatureId, static_cast<int>(at - keys.begin()));
                                    t.Press(IDOK);
                                }},
                                dlg::TransposeDlg::kResourceId);
    Run(cmd::kTranspose);
    // Flats count below zero, so E flat major with three flats is -3. From G that is four
    // semitones down, not eight up: 66, 67, 69 and 71 become 62, 63, 65 and 67.
    EXPECT_EQ(signature->GetKeyRecord().key, -3);
    std::vector<int> pitches;
    for (const auto& note : notes) pitches.push_back(note->GetPitch());
    EXPECT_EQ(pitches, (std::vector<int>{62, 63, 65, 67})) << "down a major third: D, E flat, F, G";
}

TEST_F(OperationCommands, TransposeWithAKeySignatureSelectedNeverWarns) {
    SelectedNote(0);
    // The warning setting keeps its default, which is on, so it is the selected signature that
    // holds the warning back. The script is not tied to one dialog id, and a warning would
    // therefore appear in the recorded list.
    auto signature = CreateKeySig(zt::ModelServices{&Ctx(), Song(), Ctx().GetNotifier(), Ctx().GetUndoManager()}, stave,
                                  0, KeyRecord{1, 0, 0});
    signature->AddToSongList(0);
    Song()->GetSelectList()->Add(signature, true);
    std::vector<int> seen;
    int shown = 0;
    auto person = AnswerDialogs(shown, {[&](owl::TDialog& d, owl::TDialogTester& t) {
                                    seen.push_back(d.GetTemplateId());
                                    EXPECT_EQ(t.Check(dlg::TransposeDlg::kTransposeKeySignaturesId),
                                              static_cast<UINT>(BF_CHECKED));
                                }});
    Run(cmd::kTranspose);
    EXPECT_EQ(seen, std::vector<int>{dlg::TransposeDlg::kResourceId});
}

TEST_F(OperationCommands, OperationsAreGreyedWhileBusy) {
    for (int id : {cmd::kEditSelectedNotes, cmd::kQuantise, cmd::kTranspose, cmd::kShift, cmd::kCompressExpand}) {
        // A command without a verdict counts as enabled here and in the loop below, so the busy
        // check passes only on an explicit false. Nothing is selected, which shows that an empty
        // selection does not grey these commands either.
        EXPECT_TRUE(Enabler(id).Enabled().value_or(true)) << id;
    }
    frame->SetBusy(true);
    for (int id : {cmd::kEditSelectedNotes, cmd::kQuantise, cmd::kTranspose, cmd::kShift, cmd::kCompressExpand}) {
        EXPECT_FALSE(Enabler(id).Enabled().value_or(true)) << id;
    }
    frame->SetBusy(false);
}

TEST_F(OperationCommands, WhileTheSongPlaysTheOperationsShowNoDialog) {
    // A note is selected so that an empty selection cannot be the reason why nothing opens.
    SelectedNote(0);
    Ctx().SetPlayBusy(true);
    int shown = 0;
    // The script is empty; it is there to count, and any dialog the frame opened would raise the
    // number from 0.
    auto person = AnswerDialogs(shown, {});
    for (int id : {cmd::kEditSelectedNotes, cmd::kQuantise, cmd::kTranspose, cmd::kShift, cmd::kCompressExpand})
        Run(id);
    // Called directly, past its dialog, to show that the paste itself also refuses during play.
    // The list size of 1 below confirms that no copy was added.
    frame->Replicate(1, 0, 2);
    Ctx().SetPlayBusy(false);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Song()->GetNoteList()->size(), 1);
}

TEST_F(OperationCommands, UndoNeedsThreeRecordsAndNamesTheLastOperation) {
    Undo().ClearUndoList();
    auto undo = Enabler(cmd::kEditUndo);
    EXPECT_EQ(undo.Enabled(), std::optional<bool>(false));
    EXPECT_EQ(undo.Text(), std::optional<std::string>("Undo\tCtrl+Z"));
    auto note = SelectedNote(0);
    for (int tick : {240, 480, 720}) {
        Song()->StartNewOperation("Move Note");
        // The undo object has to be built before the tick changes, because it holds the state that
        // Undo brings back.
        note->BuildUndoObject();
        note->SetTick(tick);
        // Tests the real number of records rather than the round of the loop, so it holds however
        // many records one operation adds. Below three, the command must stay disabled.
        if (Undo().GetUndoCount() < 3) {
            EXPECT_EQ(Enabler(cmd::kEditUndo).Enabled(), std::optional<bool>(false));
        }
    }
    undo = Enabler(cmd::kEditUndo);
    EXPECT_EQ(undo.Enabled(), std::optional<bool>(true));
    EXPECT_EQ(undo.Text(), std::optional<std::string>("Undo Move Note\tCtrl+Z"));
    // Nothing has been undone yet, so Redo has no operation to name.
    EXPECT_EQ(Enabler(cmd::kEditRedo).Text(), std::optional<std::string>("Redo\tCtrl+Y"));
}

TEST_F(OperationCommands, UndoAndRedoNameTheOperationTheStepTakesBackPastOnesThatRecordedNothing) {
    auto note = SelectedNote(0);
    // Cleared after the note is made, unlike in the test above, so that the move is the first
    // thing Undo can take back.
    Undo().ClearUndoList();
    Song()->StartNewOperation("Move Note");
    note->BuildUndoObject();
    note->SetTick(240);
    // This is now the newest operation, yet it has nothing to take back. The menu text must skip
    // it and name the move, since that is what the next step reverts.
    Song()->StartNewOperation("Tie Notes");  // refused: records nothing
    EXPECT_EQ(Enabler(cmd::kEditUndo).Text(), std::optional<std::string>("Undo Move Note\tCtrl+Z"));

    Run(cmd::kEditUndo);
    EXPECT_EQ(note->GetTick(), 0) << "the step took back the move, as the menu said";
    EXPECT_EQ(Enabler(cmd::kEditRedo).Text(), std::optional<std::string>("Redo Move Note\tCtrl+Y"));
    Run(cmd::kEditRedo);
    EXPECT_EQ(note->GetTick(), 240);
    EXPECT_EQ(Enabler(cmd::kEditRedo).Text(), std::optional<std::string>("Redo\tCtrl+Y"))
        << "only the markers of the empty operation are left to redo";
}

TEST_F(OperationCommands, DebugDumpsAreWrittenIntoTheCurrentFolder) {
    const fs::path before = fs::current_path();
    // The dump commands write to the process's current folder, so it is pointed at the test's own
    // folder for the two calls. It is set back before the checks, and the files are then found
    // through home, whatever the current folder is.
    fs::current_path(home.Path());
    Run(cmd::kDumpTrackList);
    Run(cmd::kDumpContext);
    fs::current_path(before);
    std::ifstream tracks(home / "ztw.dag");
    std::stringstream text;
    text << tracks.rdbuf();
    // A search from the end limited to position 0 matches only at the start, so this asks whether
    // the text begins with the word.
    EXPECT_EQ(text.str().rfind("Track ", 0), 0u) << text.str();
    EXPECT_TRUE(fs::exists(home / "ztw.dmp"));
    EXPECT_EQ(Ctx().GetDumpMode(), 1);
}

TEST_F(OperationCommands, ReloadingTheConfigurationRereadsTheApplicationSettings) {
    AppSettings* settings = Ctx().GetAppSettings();
    // Makes the later false meaningful: it can then come only from the file written below.
    ASSERT_TRUE(settings->warnBeforeTransposing);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the reload reads it.
    std::ofstream(SettingsPath()) << "Warnings\n{\n    Transpose false\n}\n";
    Run(cmd::kReloadConfig);
    // The pointer taken before the reload must stay valid and see the new values; a replaced
    // record would leave holders of the old one with stale settings.
    EXPECT_EQ(Ctx().GetAppSettings(), settings) << "the record stays in place";
    EXPECT_FALSE(settings->warnBeforeTransposing);
}

TEST_F(OperationCommands, MidiFiltersShowsTheFilterDialog) {
    int shown = 0;
    auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                    EXPECT_EQ(t.Caption(), "Set Filters");
                                    t.Press(IDCANCEL);
                                }},
                                ids::kSetFiltersDialog);
    Run(cmd::kMidiFilters);
    EXPECT_EQ(shown, 1);
}

TEST_F(OperationCommands, ReplicatePastesCopiesBarsApartAndRemembersItsValues) {
    SelectedNote(0);
    const int crotchet = Song()->GetCrotchetDuration();
    const auto* globals = Song()->GetGlobalList();
    // With -1 there is no marker and the copies are counted from the original: the first lies one
    // bar after it, not on top of it.
    Ctx().SetMarkerTick(-1);
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kBarsId), "0");
                                        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kCountId), "0");
                                        t.Type(dlg::ReplicateDlg::kBarsId, "1");
                                        t.Type(dlg::ReplicateDlg::kCountId, "3");
                                        t.Press(IDOK);
                                    }},
                                    dlg::ReplicateDlg::kResourceId);
        Run(cmd::kReplicate);
    }
    std::vector<int> ticks;
    // The ticks are collected in list order and compared as a sequence, so the check also needs
    // the list to run in time order. The cast skips entries that are not notes.
    for (const auto& [key, object] : *Song()->GetNoteList()) {
        if (auto note = std::dynamic_pointer_cast<Note>(object)) ticks.push_back(note->GetTick());
    }
    std::vector<int> expected{0};
    // The original at 0 stays, and three copies one bar apart follow at 960, 1920 and 2880 in 4/4.
    for (int bar : {1, 2, 3}) expected.push_back(globals->BarToTime(bar, crotchet));
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(Undo().GetUndoDescription(), "Replicate");
    {
        int again = 0;
        auto person = AnswerDialogs(again, {[](owl::TDialog&, owl::TDialogTester& t) {
                                        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kBarsId), "1");
                                        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kCountId), "3");
                                        t.Press(IDCANCEL);
                                    }},
                                    dlg::ReplicateDlg::kResourceId);
        Run(cmd::kReplicate);
        EXPECT_EQ(again, 1);
    }
}

TEST_F(OperationCommands, ReplicateFromTheMarkerStartsAtTheMarker) {
    SelectedNote(0);
    const int crotchet = Song()->GetCrotchetDuration();
    const auto* globals = Song()->GetGlobalList();
    // The marker sits one beat into bar 5, at 4800 + 240 = 5040, so that a copy snapped to a bar
    // line would be noticed. Here the first copy falls on the marker itself and the next two a bar
    // apart, at 6000 and 6960.
    const int marker = globals->BarToTime(5, crotchet) + crotchet;
    Ctx().SetMarkerTick(marker);
    frame->Replicate(1, 0, 3);
    std::vector<int> ticks;
    for (const auto& [key, object] : *Song()->GetNoteList()) {
        if (auto note = std::dynamic_pointer_cast<Note>(object)) ticks.push_back(note->GetTick());
    }
    const std::vector<int> expected{0, marker, globals->BarToTime(6, crotchet) + crotchet,
                                    globals->BarToTime(7, crotchet) + crotchet};
    EXPECT_EQ(ticks, expected);
}

}  // namespace
}  // namespace zt::test
