#include "dlg/notationeditcommands.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/positiontext.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "dlg/clefdlg.h"
#include "dlg/endofsongdlg.h"
#include "dlg/markerdlg.h"
#include "dlg/notationeditor.h"
#include "dlg/scaleregiondlg.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/marker.h"
#include "notation/notationdrawing.h"
#include "notation/scaleregion.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/edit.h"
#include "platform/kit/resource.h"
#include "song/globallist.h"

namespace zt::dlg {

std::string BeatText(const ISong& song, int tick) {
    const auto* globals = song.GetGlobalList();
    return globals ? FormatBarBeatTick(globals->TimeToPosition(tick, song.GetCrotchetDuration())) : "1:1:0";
}

std::optional<int> TickOfBeatText(const ISong& song, const std::string& text) {
    const auto* globals = song.GetGlobalList();
    if (!globals) return std::nullopt;
    try {
        return globals->PositionToTime(ParseBarBeatTick(text, kBarBeatTickPosition), song.GetCrotchetDuration());
    } catch (const std::exception& error) {
        BOOST_LOG_TRIVIAL(warning) << "notationeditcommands position \"" << text << "\" not read: " << error.what();
        return std::nullopt;
    }
}

bool ReadsAsBeatText(const std::string& text) {
    try {
        (void)ParseBarBeatTick(text, kBarBeatTickPosition);
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

bool CheckBeatEdit(owl::TWindow* dialog, owl::TEdit& edit) {
    if (ReadsAsBeatText(edit.GetText())) return true;
    ::MessageBox(dialog, "Enter the beat as whole numbers: bar, or bar:beat, or bar:beat:tick.",
                 owl::LoadString(ids::kProductNameString), MB_OK);
    edit.SetFocus();
    return false;
}

bool EditClef(IContext& context, const std::shared_ptr<CClef>& clef) {
    auto song = context.GetSong();
    if (!song || !clef) return false;
    ClefArgs args{clef->GetScalePercent()};
    if (ClefDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    song->StartNewOperation("Edit Clef");
    clef->SetScalePercent(std::clamp(args.displaySize, 10, 200));
    return true;
}

bool EditScaleRegion(IContext& context, const std::shared_ptr<ScaleRegion>& region) {
    auto song = context.GetSong();
    if (!song || !region || IsSongPlaying(context)) return false;
    const int extent = region->GetExtent();
    ScaleRegionArgs args{region->GetFactor(), region->IsRelativeToGlobalWidth(),
                         extent == 1 || extent == 2 ? extent : 0, BeatText(*song, region->GetTick())};
    if (ScaleRegionDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    if (!tick) return false;
    song->StartNewOperation(LoadResString(ids::kEditCustomSpaceString));
    region->SetTick(*tick);
    region->SetFactor(args.factor);
    region->SetRelativeToGlobalWidth(args.relativeToGlobalWidth);
    region->SetExtent(args.extent == 1 || args.extent == 2 ? args.extent : 0);
    notation::RebuildPage(&context);
    return true;
}

bool EditEndOfSong(IContext& context, const std::shared_ptr<EndOfSong>& markPointer) {
    auto song = context.GetSong();
    if (!song || !markPointer) return false;
    EndOfSong& mark = *markPointer;
    EndOfSongArgs args;
    args.choice = mark.IsIgnore() ? 0 : mark.IsEndOfPart() ? 1 : mark.IsEndOfSong() ? 2 : -1;
    args.justifySystem = mark.IsJustifySystem();
    if (EndOfSongDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    song->StartNewOperation("Edit End of Song");
    mark.SetIgnore(false);
    mark.SetEndOfPart(false);
    mark.SetEndOfSong(false);
    if (args.choice == 0) mark.SetIgnore(true);
    if (args.choice == 1) mark.SetEndOfPart(true);
    if (args.choice == 2) mark.SetEndOfSong(true);
    mark.SetJustifySystem(args.justifySystem);
    return true;
}

bool EditMarker(IContext& context, const std::shared_ptr<Marker>& marker) {
    auto song = context.GetSong();
    if (!song || !marker) return false;
    MarkerArgs args{BeatText(*song, marker->GetTick())};
    if (MarkerDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    if (!tick) return false;
    song->StartNewOperation(LoadResString(ids::kEditMarkerString));
    marker->SetTick(*tick);
    if (auto* notifier = context.GetNotifier()) notifier->FireAction(ActionType::Changed, marker);
    return true;
}

}  // namespace zt::dlg
