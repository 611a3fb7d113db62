/*
 * Runs the track dialog on a record that is built from the track and written back on OK.
 * TrackArgsOf fills it and ApplyTrackArgs applies it; both ask Shifts for the channel and patch
 * numbering, so that what one adds the other takes off. The colour travels beside the record. The
 * track list event is fired last, after the setters have run.
 */
#include "dlg/trackeditor.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/editmodescope.h"
#include "dlg/edittrackdlg.h"
#include "dlg/notationeditor.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::dlg {

namespace {

// Stored object types counted for the dialog's statistics.
constexpr int kNoteType = 15;
constexpr int kBeamType = 9;
constexpr int kTieType = 7;
constexpr int kSlurType = 8;

// Added to the track's stored numbers for showing, taken off again before storing.
struct OneBased {
    int channel = 0;
    int patch = 0;
};

// Both shifts are 0 without settings. With one-based channels, stored channel 9 is shown as 10 and
// a 10 from the dialog is stored as 9.
OneBased Shifts(const IContext& context) {
    const auto* settings = context.GetAppSettings();
    if (settings == nullptr) return {};
    return {settings->oneBasedChannels ? 1 : 0, settings->oneBasedPatches ? 1 : 0};
}

EditTrackArgs TrackArgsOf(const IContext& context, const ISong& song, const std::shared_ptr<Track>& track) {
    const OneBased shift = Shifts(context);
    EditTrackArgs args;
    args.title = track->GetName();
    const auto names = context.GetPatchNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The list is matched against the unshifted patch, since its index starts at 0; a patch
        // past its end leaves no item marked.
        args.instruments.AddString(names[i], static_cast<int>(i) == track->GetPatch());
    }
    args.visible = track->IsVisible();
    args.editable = track->IsEditable();
    args.printable = track->IsPrintable();
    args.selected = track->IsSelected();
    // Neither 0 nor 1: unless the dialog changes it, ApplyTrackArgs leaves the selection of the
    // track's objects alone.
    args.selectNotes = 2;
    args.channel = track->GetChannel() + shift.channel;
    args.patch = track->GetPatch() + shift.patch;
    args.pitchOffset = track->GetPitchOffset();
    args.velocity = track->GetVolume();
    // Text for showing only; ApplyTrackArgs reads none of the four counts.
    args.notesCount = std::to_string(song.CountObjectsOnTrack(kNoteType, track));
    args.beamsCount = std::to_string(song.CountObjectsOnTrack(kBeamType, track));
    args.tiesCount = std::to_string(song.CountObjectsOnTrack(kTieType, track));
    args.slursCount = std::to_string(song.CountObjectsOnTrack(kSlurType, track));
    return args;
}

// Printed and copied pages show every track in black when the preference asks for it.
COLORREF ColourShown(const IContext& context, const Track& track) {
    const auto* settings = context.GetAppSettings();
    const int target = context.GetDrawTarget();
    const bool black = settings != nullptr && settings->printAllColorsBlack &&
                       (target == zt::kPrinterTarget || target == zt::kMetafileTarget);
    // 0 is black as a COLORREF; without settings the track's own colour is answered.
    return black ? 0 : track.GetColor();
}

void ApplyTrackArgs(IContext& context, ISong& song, const std::shared_ptr<Track>& track, const EditTrackArgs& args,
                    COLORREF colour) {
    const OneBased shift = Shifts(context);
    song.StartNewOperation(LoadResString(ids::kEditTrackString));
    {
        // Closed before the event below is fired, so listeners run outside it.
        EditModeScope editing(context, 1);
        // A locked track refuses every other setter: unlock it first, lock it last.
        if (args.editable) track->SetEditable(true);
        track->SetHidden(!args.visible);
        track->SetPrintable(args.printable);
        track->SetPatch(args.patch - shift.patch);
        track->SetPitchOffset(static_cast<std::int16_t>(args.pitchOffset));
        // Without a selection list the dialog's selected flag is passed over.
        if (auto* selection = song.GetSelectList()) {
            if (args.selected) {
                selection->Add(std::static_pointer_cast<ISelectable>(track), true);
            } else {
                selection->Remove(*track);
            }
        }
        if (args.selectNotes == 1) track->SelectAllObjects();
        if (args.selectNotes == 0) track->DeselectAllObjects();
        track->SetName(args.title);
        track->SetChannel(args.channel - shift.channel);
        track->SetVolume(args.velocity);
        track->SetColor(colour);
        if (!args.editable) track->SetEditable(false);
    }
    if (auto* notifier = context.GetNotifier()) notifier->FireEvent(TrackListChanged);
}

}  // namespace

bool EditTrack(IContext& context, const std::shared_ptr<Track>& track) {
    const auto song = context.GetSong();
    if (!track || !song || IsSongPlaying(context)) return false;
    EditTrackArgs args = TrackArgsOf(context, *song, track);
    COLORREF colour = ColourShown(context, *track);
    // Asks the context for its song at each call, so a name is looked up in the song current at
    // that moment; with no song or no track list the answer is null.
    auto lookup = [&context](const std::string& name) -> std::shared_ptr<Track> {
        const auto current = context.GetSong();
        const auto* tracks = current ? current->GetTrackList() : nullptr;
        return tracks ? tracks->FindTrackByName(name) : nullptr;
    };
    EditTrackDlg dialog(context.GetMainWindowHandle(), args, &context, track, lookup, colour);
    if (dialog.Execute() != IDOK) return false;
    ApplyTrackArgs(context, *song, track, args, colour);
    return true;
}

}  // namespace zt::dlg
