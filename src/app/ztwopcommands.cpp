// The operations of the Tools menu on the selection (Edit Selected Notes, Quantise, Transpose,
// Shift, Replicate, Compress/Expand, Translate Patches), the MIDI filter command, the debug
// dumps, the reload of the configuration, and the enablers of Undo and Redo.
#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/compressargs.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/keyspelling.h"
#include "core/midifilter.h"
#include "core/notelengths.h"
#include "core/resourcestrings.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/compressdlg.h"
#include "dlg/editmodescope.h"
#include "dlg/pastespecialdlg.h"
#include "dlg/quantisedlg.h"
#include "dlg/regioneditor.h"
#include "dlg/replicatedlg.h"
#include "dlg/shiftdlg.h"
#include "dlg/transposedlg.h"
#include "dlg/warningdlg.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/waitcursor.h"
#include "play/playwindow.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/stavelist.h"
#include "song/tracklist.h"
#include "tools/editselected.h"

namespace {

constexpr char kTransposeWarning[] =
    "You have not selected any key signatures. To transpose notes you need to select both key signatures and "
    "notes. Select Ok to change the note pitches anyway, or Cancel to exit and select key signatures.";
constexpr char kTransposeWarningCaption[] = "Transpose without Key Signatures";
// Ids that no control sends; their items, if a menu ever offers them, show checked.
constexpr std::pair<int, int> kAlwaysCheckedRanges[] = {{421, 421}, {549, 577}, {579, 582}, {584, 622}, {627, 657}};
// Undo and Redo need this many records on their side of the list.
constexpr int kUndoRecordsNeeded = 3;
constexpr int kEditModeOperation = 2;
constexpr int kKeySignatureType = 1;
// The debug dumps are written into the current folder under these fixed names.
constexpr char kTrackDumpName[] = "ztw.dag";
constexpr char kContextDumpName[] = "ztw.dmp";

// Shift counts beats of the time signature in force where the first selected object lands
// after the bar move, so that one beat in 4/4 is a crotchet and in 6/8 a quaver.
int ShiftBeatsToTicks(const ISong& song, int bars, int beats) {
    // Converts the beats of a shift to ticks. The bar move is applied first, since the beat length
    // is read where the music lands: two beats into a 6/8 bar with a crotchet of 480 ticks make 2
    // * 240 = 480, while in 4/4 they make 960. Without beats or a global list the result is 0.
    const auto* globals = song.GetGlobalList();
    if (beats == 0 || !globals) return 0;
    const int crotchet = song.GetCrotchetDuration();
    const int first = song.GetFirstSelectedTime();
    // The largest int stands for an empty selection and is measured from tick 0 instead; a
    // negative start is raised to 0 too.
    const int from = first == std::numeric_limits<int>::max() ? 0 : std::max(0, first);
    // A move to the left can reach past the start of the song, so the bar stops at 0: bar 2 moved
    // by -5 reads the beat length of bar 0.
    const int landingBar = std::max(0, globals->TimeToBar(from, crotchet) + bars);
    return beats * globals->GetBeatLengthAt(globals->BarToTime(landingBar, crotchet), crotchet);
}

// Double dots count as allowed when the context has no display settings; otherwise a non-zero
// setting allows them.
bool AllowDoubleDots(const zt::Context& context) {
    const auto* display = context.GetDisplaySettings();
    return display == nullptr || display->AllowDoubleDottedNotes != 0;
}

}  // namespace

// Binds each operation id to its handler through the callback the caller passes in. The lambdas
// capture this, so the window must outlive the commands registered here.
void CZTBaseWnd::RegisterOperationCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kEditSelectedNotes, [this] { CmEditSelectedNotes(); });
    command(zt::cmd::kQuantise, [this] { CmQuantise(); });
    command(zt::cmd::kTranspose, [this] { CmTranspose(); });
    command(zt::cmd::kShift, [this] { CmShift(); });
    command(zt::cmd::kCompressExpand, [this] { CmCompressExpand(); });
    command(zt::cmd::kReplicate, [this] { CmReplicate(); });
    command(zt::cmd::kTranslatePatches, [this] { CmTranslatePatches(); });
    command(zt::cmd::kReservedSongOperation, [this] { CmReservedSongOperation(); });
    command(zt::cmd::kMidiFilters, [this] { CmMidiFilters(); });
    command(zt::cmd::kDumpContext, [this] { CmDumpContext(); });
    command(zt::cmd::kDumpTrackList, [this] { CmDumpTrackList(); });
    command(zt::cmd::kReloadConfig, [this] { CmReloadConfig(); });
    // Both ends of a range are included, so {421, 421} is a single id. Each id gets an empty
    // handler as well as an enabler, so choosing such an item does nothing.
    for (const auto& [first, last] : kAlwaysCheckedRanges) {
        for (int id = first; id <= last; ++id) {
            command(id, [] {});
            SetCommandEnabler(id, [this](owl::TCommandEnabler& e) { CeAlwaysChecked(e); });
        }
    }
}

void CZTBaseWnd::RegisterUndoStateEnablers() {
    SetCommandEnabler(zt::cmd::kEditUndo, [this](owl::TCommandEnabler& e) { CeEditUndo(e); });
    SetCommandEnabler(zt::cmd::kEditRedo, [this](owl::TCommandEnabler& e) { CeEditRedo(e); });
}

void CZTBaseWnd::CmEditSelectedNotes() {
    // An edit during playback is refused before any dialog opens; the page is redrawn only when
    // the tool returns true.
    if (IsPlaying()) return;
    if (zt::EditSelectedNotes(*m_context, this)) RedrawPage();
}

// Asks for a duration and a length mode, then quantises the selection. The chosen name, not its
// tick count, is what passes between the box, m_quantiseValue and the lookup.
void CZTBaseWnd::CmQuantise() {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song) return;
    zt::dlg::QuantiseArgs args;
    if (const auto* names = m_context->GetDurationNames()) {
        for (const auto& entry : names->GetEntries()) args.quantiseValue.AddString(entry.name);
        // The box shows the value chosen last, a crotchet before any.
        args.quantiseValue.SelectString(m_quantiseValue.empty() ? names->GetName(names->GetCrotchetLength())
                                                                : m_quantiseValue);
    }
    if (zt::dlg::QuantiseDlg(this, args).Execute() != IDOK) return;
    // Remembered only after OK, so a cancelled dialog leaves the earlier choice for next time.
    m_quantiseValue = args.quantiseValue.GetSelString();
    {
        zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
        const auto* names = m_context->GetDurationNames();
        // The name is turned back into a duration here; without a table of names the length is 0.
        const int length = names ? names->FindDuration(args.quantiseValue.GetSelString()) : 0;
        owl::TWaitCursor wait;
        // Only the modes 1 and 2 go through to the song. Any other value, such as 3 or -1, becomes
        // 0.
        const int lengthMode = args.noteLengths == 1 || args.noteLengths == 2 ? args.noteLengths : 0;
        song->QuantiseSelection(length, args.adjustPosition, lengthMode, AllowDoubleDots(*m_context));
    }
    RedrawPage();
}

// Runs in three steps: gather what the selection holds, warn if it has no key signature, then
// build one request for the notes and another for the key signatures. Nothing in the song is
// changed before the last dialog returns OK.
void CZTBaseWnd::CmTranspose() {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song) return;
    zt::dlg::TransposeArgs args;
    args.transposeKeySignatures = song->IsObjectTypeSelected(kKeySignatureType);
    // The dialog starts from the key in force at the earliest selected object, on that object's
    // stave. With no such object the record keeps its default key.
    if (const auto earliest = song->GetSelectList()->GetLatestAndEarliest().second) {
        args.currentKey = song->GetKeySigList()->GetKeyAt(earliest->GetTick(), earliest->GetStave()).key;
    }
    AppSettings* settings = m_context->GetAppSettings();
    // The warning is asked for only when no key signature is selected and the setting is on;
    // without settings the command goes straight to the dialog.
    if (!args.transposeKeySignatures && settings && settings->warnBeforeTransposing) {
        bool dontShow = false;
        if (!ShowWarningDlg(m_context.get(), std::string(kTransposeWarning), kTransposeWarningCaption, dontShow))
            return;
        // Reached only after the warning was accepted: cancelling it returns above, and a tick in
        // "do not show" is then dropped along with the command.
        if (dontShow) settings->warnBeforeTransposing = false;
    }
    if (zt::dlg::TransposeDlg(this, args).Execute() != IDOK) return;
    {
        zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
        owl::TWaitCursor wait;
        // The field is tested as a choice index: 0 takes the diatonic path below, any other value
        // moves the notes chromatically.
        const bool chromatic = args.diatonic != 0;
        TransposeRequest keys;
        // Octaves and semitones add up to one signed amount: one octave and two semitones give 14,
        // one octave down and two up give -10.
        keys.amount = args.octaves * 12 + args.semitones;
        keys.preferSharps = args.accidentals == 0 ? 1 : 0;
        // The fields count semitones; a diatonic move of the notes counts the stave steps of
        // their interval, while the key signatures still move by the semitones.
        TransposeRequest notes = keys;
        // Only the notes' amount is converted. The copy was taken from keys beforehand, so both
        // requests share the choice of sharps and keys.amount stays in semitones.
        if (!chromatic) notes.amount = KeySpelling::StepsOfInterval(keys.amount);
        song->TransposeSelection(notes, keys, args.transposeKeySignatures, chromatic);
    }
    RedrawPage();
}

void CZTBaseWnd::CmShift() {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song) return;
    zt::dlg::ShiftArgs args;
    if (zt::dlg::ShiftDlg(this, args).Execute() != IDOK) return;
    {
        owl::TWaitCursor wait;
        zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
        // Opens the operation "Shift" only when there is something to move.
        song->ShiftSelection(args.bars, ShiftBeatsToTicks(*song, args.bars, args.beats));
    }
    RedrawPage();
}

void CZTBaseWnd::CmCompressExpand() {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song) return;
    zt::data::CompressArgs args;
    if (zt::dlg::CompressDlg(this, args).Execute() != IDOK) return;
    // Opened only after OK, so that a cancelled dialog starts no operation.
    song->StartNewOperation(LoadResString(zt::ids::kCompressExpandString));
    zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
    // The page follows through the changed objects' announcements.
    song->CompressSelection(args, AllowDoubleDots(*m_context));
}

void CZTBaseWnd::CmReplicate() {
    // The dialog opens on the values kept by the region editor and, on OK, writes them back before
    // the copying starts. They are therefore remembered even if Replicate then returns early
    // because of playback or a missing stave.
    const zt::dlg::RegionEditor::ReplicateValues last = GetRegionEditor().GetReplicateValues();
    zt::dlg::ReplicateArgs args{last.bars, last.beats, last.count};
    if (zt::dlg::ReplicateDlg(this, args).Execute() != IDOK) return;
    GetRegionEditor().SetReplicateValues({args.bars, args.beats, args.count});
    Replicate(args.bars, args.beats, args.count);
}

// Copies the selection to the clipboard once and pastes it count times, stepping the target by
// bars and beats after each paste. All pastes belong to the one operation started before the loop.
void CZTBaseWnd::Replicate(int bars, int beats, int count) {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song || !HasStaveToPasteOnto(MidiFilterKind::Merge)) return;
    CopySelectionToClipboard(song->GetFirstSelectedTime());
    const int crotchet = m_context->GetCrotchetDuration();
    // Beats here are crotchets whatever the time signature, unlike in Shift, where a beat follows
    // the metre.
    const int beatStep = beats * crotchet;
    // Without a marker the first target is already one step along: with bars 2, beats 1 and a
    // crotchet of 480, the targets are bar 2 offset 480, bar 4 offset 960, bar 6 offset 1440.
    int bar = bars;
    int offset = beatStep;
    // A marker tick of -1 means none is set. Otherwise the first copy goes to the marker itself
    // and only the later ones are stepped.
    if (const int marker = m_context->GetMarkerTick(); marker != -1) {
        const GlobalList* globals = song->GetGlobalList();
        bar = globals->TimeToBar(marker, crotchet);
        // The marker is split into its bar and the ticks after the bar line: a marker at 4320 in a
        // bar that starts at 3840 leaves an offset of 480.
        offset = marker - globals->BarToTime(bar, crotchet);
    }
    owl::TWaitCursor wait;
    song->StartNewOperation("Replicate");
    {
        zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
        // A count of 0 or less pastes nothing. The offset is not carried over into the bar, so it
        // may grow beyond a bar's length.
        for (int i = 0; i < count; ++i) {
            PasteFromClipboard(MidiFilterKind::Merge, bar, offset, true);
            bar += bars;
            offset += beatStep;
        }
    }
    RedrawPage();
}

void CZTBaseWnd::CmTranslatePatches() {
    if (const auto song = m_context->GetSong()) song->TranslatePatches();
}

void CZTBaseWnd::CmReservedSongOperation() {
    // Kept for the command id; the song operation it stood for does nothing.
    zt::dlg::EditModeScope mode(*m_context, kEditModeOperation);
}

void CZTBaseWnd::CmMidiFilters() {
    // The dialog receives a pointer to the context's own filters, which is why nothing is copied
    // back and its result is not looked at.
    zt::dlg::PasteSpecialDlg dialog(this, m_context->GetControlChangeNames(), &m_context->GetMidiFilters(),
                                    zt::dlg::PasteSpecialDlg::kChooseFilterIndex, "Set Filters");
    dialog.Execute();
}

void CZTBaseWnd::CmDumpTrackList() {
    const auto song = m_context->GetSong();
    // Checked before the file is opened, because opening truncates it: without a track list an
    // earlier dump stays as it was.
    if (!song || !song->GetTrackList()) return;
    std::ofstream out(kTrackDumpName, std::ios::trunc);
    song->GetTrackList()->WriteTrackNames(out);
    out.close();
}

void CZTBaseWnd::CmDumpContext() {
    std::ofstream out(kContextDumpName, std::ios::trunc);
    m_context->SetDumpMode(1);
    m_context->DumpSettings(out);
    out.close();
}

void CZTBaseWnd::CmReloadConfig() {
    m_context->LoadConfiguration();
}

void CZTBaseWnd::CeEditUndo(owl::TCommandEnabler& enabler) {
    CeUndoSide(enabler, true);
}

void CZTBaseWnd::CeEditRedo(owl::TCommandEnabler& enabler) {
    CeUndoSide(enabler, false);
}

// Serves both menu items; undo picks the side of the list, the caption and the shortcut.
void CZTBaseWnd::CeUndoSide(owl::TCommandEnabler& enabler, bool undo) {
    const char* name = undo ? "Undo" : "Redo";
    const std::string key = undo ? "\tCtrl+Z" : "\tCtrl+Y";
    auto* manager = m_context ? m_context->GetUndoManager() : nullptr;
    const bool playing = m_playWindow && (m_playWindow->IsPlaying() || m_playWindow->IsRecording());
    // While playing or recording, or without a manager or song, the item is greyed and its text
    // left alone, since the list is not consulted.
    if (playing || !manager || !m_context->GetSong()) {
        enabler.Enable(false);
        return;
    }
    const IUndo& list = manager->GetUndo();
    const int count = undo ? list.GetUndoCount() : list.GetRedoCount();
    // Two records on this side still leave the item disabled; the third enables it.
    enabler.Enable(count >= kUndoRecordsNeeded);
    // Named by what the step will take back, not by an operation on top that recorded nothing.
    const std::string description = undo ? list.GetUndoStepDescription() : list.GetRedoStepDescription();
    // Gives, for instance, "Undo Shift" with its shortcut, or plain "Undo" when the step has no
    // description. The tab in key sets the shortcut in the menu's right-hand column.
    enabler.SetText(description.empty() ? name + key : std::string(name) + " " + description + key);
}

void CZTBaseWnd::CeAlwaysChecked(owl::TCommandEnabler& enabler) {
    enabler.Enable(true);
    enabler.SetCheck(BF_CHECKED);
}
