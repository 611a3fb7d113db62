/*
 * Carries an edit of the selected notes from start to finish: the values found in the selection
 * fill the dialog's lists, the choices are read back as texts, and the texts become the arguments
 * of the song's edit. A list whose notes disagree shows "[multiple]", and the same text coming
 * back leaves that field alone. TakeEditSelectedTexts must run before MakeSongEditArgs, because it
 * works out whether track and stave were changed.
 */
#include "tools/editselected.h"

#include <memory>

#include "core/articulationnames.h"
#include "core/displaysettings.h"
#include "core/editselectedargs.h"
#include "core/helpers.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/notelengths.h"
#include "core/reservedflagscope.h"
#include "core/sharedtexts.h"
#include "dlg/editmodescope.h"
#include "dlg/transferhelpers.h"
#include "notes/note.h"
#include "platform/kit/waitcursor.h"
#include "song/objectkinds.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace zt {

namespace {

constexpr int kChannelEntries = 16;
constexpr int kOctaveEntries = 10;
constexpr int kLetterEntries = 7;
constexpr int kDrumListEntries = 128;
constexpr char kLetterEntryNames[] = "CDEFGAB";

// Sets hold the distinct values found, so one element means that the notes agree; an empty set is
// treated like a mixed one.
template <class Set>
bool HasOne(const Set& set) {
    return set.size() == 1;
}

void AddMultiple(owl::TComboBoxData& data) {
    data.AddString(kMultipleText, true);
}

// Every text, the one equal to the common value selected; "[multiple]" when there is none.
void FillList(owl::TComboBoxData& data, const std::vector<std::string>& texts, bool one, const std::string& common) {
    for (const auto& text : texts) data.AddString(text, one && text == common);
    if (!one) AddMultiple(data);
}

template <class Set>
std::string FirstText(const Set& set) {
    return set.empty() ? std::string() : *set.begin();
}

// A tri-state box: 2 (mixed) unless every note agrees.
template <class Set, class Test>
std::int32_t TriState(const Set& set, Test test) {
    // Agreement is judged on the raw values, before the test: head kinds 0 and 1 together give 2,
    // though neither would pass a test for kind 2.
    if (!HasOne(set)) return 2;
    return test(*set.begin()) ? 1 : 0;
}

// Fills the four views of one pitch. A tone counts letters, seven to the octave: tone 37 selects
// octave entry 37 / 7 = 5, shown as "6", and letter 37 % 7 = 2, an E. If one pitch is spelled in
// several ways, the first tone decides.
void FillPitchLists(dlg::EditSelectedDlgArgs& args, const SelectionValues& values, const NameList& drums) {
    const bool one = HasOne(values.pitches);
    const int pitch = one ? *values.pitches.begin() : 0;
    const int tone = values.tones.empty() ? 0 : values.tones.begin()->first;
    for (int i = 0; i < kOctaveEntries; ++i)
        args.octave.AddString(std::to_string(i + 1), one && tone / kLetterEntries == i);
    for (int i = 0; i < kLetterEntries; ++i)
        args.note.AddString(std::string(1, kLetterEntryNames[i]), one && tone % kLetterEntries == i);
    for (int i = 0; i < kDrumListEntries; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A drum without a name is listed by its number, which keeps each entry's position equal
        // to its pitch; the selection below relies on that.
        const std::string name = index < drums.size() && !drums[index].empty() ? drums[index] : std::to_string(i);
        args.drum.AddString(name, one && i == pitch);
    }
    // The MIDI box gets no list of pitches, only the common number or, through the loop below,
    // "[multiple]".
    if (one) {
        args.midi.AddString(std::to_string(pitch), true);
        return;
    }
    for (auto* data : {&args.octave, &args.note, &args.midi, &args.drum}) AddMultiple(*data);
}

std::string DurationName(const DurationNameTable* table, int length) {
    // A missing table and a length without a name both fall back to the plain number.
    const std::string name = table ? table->GetName(length) : std::string();
    return name.empty() ? std::to_string(length) : name;
}

// The text to pass on: the texts that mean "leave alone" become "[multiple]".
std::string OrLeave(const std::string& text) {
    return text.empty() ? std::string(kMultipleText) : text;
}

}  // namespace

// Turns the selection's values into list contents and remembers in texts the track and stave shown
// at the start. FillList ignores the common text unless the set has one value, so passing
// FirstText of a mixed set has no effect.
dlg::EditSelectedDlgArgs BuildEditSelectedArgs(const SelectionValues& values, const DurationNameTable* durations,
                                               const NameList& drums, const NameList& patches,
                                               const std::vector<std::string>& tracks,
                                               const std::vector<std::string>& staves) {
    dlg::EditSelectedDlgArgs args;
    NoteFieldTexts& texts = args.texts;

    args.beat.AddString(HasOne(values.positions) ? FirstText(values.positions) : std::string(kMultipleText), true);

    std::vector<std::string> durationNames;
    if (durations) {
        for (const auto& entry : durations->GetEntries()) durationNames.push_back(entry.name);
    }
    const bool oneDuration = HasOne(values.durations);
    const std::string commonDuration = oneDuration ? DurationName(durations, *values.durations.begin()) : "";
    FillList(args.duration, durationNames, oneDuration, commonDuration);
    // A common length without a name in the table matches no entry, so its number is selected as
    // text; a length of 500 would be given as "500".
    if (oneDuration && args.duration.GetSelIndex() < 0) args.duration.SelectString(commonDuration);

    std::vector<std::string> patchTexts = patches;
    patchTexts.emplace_back(kUsePatchFromLayerText);
    FillList(args.patch, patchTexts, HasOne(values.patches), FirstText(values.patches));

    FillList(args.track, tracks, HasOne(values.tracks), FirstText(values.tracks));
    // The starting text is kept as the baseline against which TakeEditSelectedTexts detects a
    // change; the stave below works the same way.
    texts.track = HasOne(values.tracks) ? FirstText(values.tracks) : std::string(kMultipleText);
    FillList(args.stave, staves, HasOne(values.staves), FirstText(values.staves));
    texts.stave = HasOne(values.staves) ? FirstText(values.staves) : std::string(kMultipleText);

    std::vector<std::string> channels;
    for (int i = 1; i <= kChannelEntries; ++i) channels.push_back(std::to_string(i));
    channels.emplace_back(kUseChannelFromLayerText);
    FillList(args.channel, channels, HasOne(values.channels), FirstText(values.channels));

    args.velocity.AddString(
        HasOne(values.velocities) ? std::to_string(*values.velocities.begin()) : std::string(kMultipleText), true);

    std::vector<std::string> accents;
    for (int articulation : ListArticulations()) accents.push_back(ArticulationName(articulation));
    const bool oneAccent = HasOne(values.articulations);
    FillList(args.accent, accents, oneAccent, oneAccent ? ArticulationName(*values.articulations.begin()) : "");

    FillPitchLists(args, values, drums);
    texts.octaveShift = HasOne(values.octaveShifts) ? *values.octaveShifts.begin() : 0;

    texts.stemDown = TriState(values.stemDirections, [](int stem) { return stem == 0; });
    texts.headFlipped = TriState(values.headFlipped, [](bool flipped) { return flipped; });
    texts.drumHead = TriState(values.headKinds, [](int kind) { return kind == 2; });
    texts.tripletNote = TriState(values.tripletNotes, [](bool triplet) { return triplet; });
    texts.graceNote = TriState(values.graceNotes, [](int grace) { return grace == 1; });
    return args;
}

void TakeEditSelectedTexts(dlg::EditSelectedDlgArgs& args) {
    NoteFieldTexts& texts = args.texts;
    // Both comparisons need the starting texts, so they must come before the assignments below
    // overwrite track and stave.
    texts.trackChanged = args.track.GetSelString() != texts.track;
    texts.staveChanged = args.stave.GetSelString() != texts.stave;
    texts.beat = args.beat.GetSelString();
    texts.velocity = args.velocity.GetSelString();
    texts.channel = args.channel.GetSelString();
    texts.octave = args.octave.GetSelString();
    texts.midiPitch = args.midi.GetSelString();
    texts.track = args.track.GetSelString();
    texts.stave = args.stave.GetSelString();
    texts.patch = args.patch.GetSelString();
    texts.note = args.note.GetSelString();
    texts.duration = args.duration.GetSelString();
    texts.accent = args.accent.GetSelString();
}

dlg::EditSelectedArgs MakeSongEditArgs(const NoteFieldTexts& texts) {
    dlg::EditSelectedArgs args;
    args.positionText = OrLeave(texts.beat);
    // A track left as it was goes out as "[multiple]", even when all the notes share it, so only a
    // real change reaches the song; the stave is handled alike.
    args.trackName = texts.trackChanged ? OrLeave(texts.track) : std::string(kMultipleText);
    args.staveName = texts.staveChanged ? OrLeave(texts.stave) : std::string(kMultipleText);
    args.velocityText = OrLeave(texts.velocity);
    args.durationText = OrLeave(texts.duration);
    args.patchText = OrLeave(texts.patch);
    args.channelText = OrLeave(texts.channel);
    args.stemDown = texts.stemDown;
    args.headFlipped = texts.headFlipped;
    args.drumHead = texts.drumHead;
    args.tripletNote = texts.tripletNote;
    args.graceNote = texts.graceNote;
    args.detachBeam = texts.detachBeam;
    args.articulationText = OrLeave(texts.accent);
    args.octaveText = OrLeave(texts.octave);
    args.noteText = OrLeave(texts.note);
    // A signed change of octave or of semitones moves every note by it, the other field left
    // at "[multiple]" adding nothing.
    if (StartsWithSign(args.octaveText) && dlg::IsMultiple(args.noteText)) args.noteText = "+0";
    // At most one of these two lines acts: an octave of "+1" with the note at "[multiple]" sets
    // the note to "+0", and the octave is then no longer "[multiple]".
    if (StartsWithSign(args.noteText) && dlg::IsMultiple(args.octaveText)) args.octaveText = "+0";
    // Disabled accidental buttons (a relative pitch) give no choice.
    args.accidental = texts.accidental < 0 ? 0 : texts.accidental;
    args.octaveShift = texts.octaveShift;
    // Set only when a stave name is really passed on, so an unchanged stave gives 0.
    args.moveToStave = args.staveName != kMultipleText ? 1 : 0;
    return args;
}

// Answers false when there is no song or selection, or when the dialog is not confirmed; in those
// cases the song's edit is never started.
bool EditSelectedNotes(IContext& context, owl::TWindow* parent) {
    const auto song = context.GetSong();
    auto* selection = song ? song->GetSelectList() : nullptr;
    if (!selection) return false;
    dlg::EditSelectedDlgArgs args;
    {
        // The inner block ends the wait cursor's life before the dialog opens; a second one covers
        // the edit itself.
        owl::TWaitCursor wait;
        args = BuildEditSelectedArgs(selection->GetSelectionValues(), context.GetDurationNames(),
                                     context.GetDrumNames(), context.GetPatchNames(),
                                     song->GetTrackList()->GetTrackNames(), song->GetStaveList()->GetStaveNames());
    }
    if (dlg::EditSelectedDlg(parent, args, context).Execute() != IDOK) return false;
    TakeEditSelectedTexts(args);
    if (args.texts.selectAttached) {
        // Walks a copy, because SelectAttached may add to the selection and so disturb an
        // iteration over the live list.
        const std::vector<ISelectList::Entry> selected(selection->begin(), selection->end());
        for (const auto& entry : selected) {
            if (auto* note = dynamic_cast<Note*>(entry.get())) note->SelectAttached();
        }
    }
    owl::TWaitCursor wait;
    song->FlagAllObjects();
    // This scope object and the next live until the function returns, so both are in force
    // throughout the song's edit.
    dlg::EditModeScope mode(context, 2);
    const ReservedFlagScope reserved(context);
    const auto* display = context.GetDisplaySettings();
    // The song opens the operation "Edit Selected" itself.
    song->EditSelected(MakeSongEditArgs(args.texts), display == nullptr || display->AllowDoubleDottedNotes != 0);
    return true;
}

}  // namespace zt
