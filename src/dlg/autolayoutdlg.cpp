#include "dlg/autolayoutdlg.h"

#include "core/iconfig.h"

namespace zt::dlg {

namespace {

constexpr const char* kPrefix = "Dialogs.AutoLayout.";

std::string Key(const char* name) { return std::string(kPrefix) + name; }

// A stored index that names no button of its group would leave the group unchecked.
int IndexWithin(int index, int count) { return index >= 0 && index < count ? index : 0; }

}  // namespace

void AutoLayoutArgs::Load(IConfig& settings) {
    const AutoLayoutArgs defaults;
    ConcatenateNotes = settings.GetBool(Key("ConcatenateNotes"), defaults.ConcatenateNotes);
    AudioQuantise = settings.GetBool(Key("AudioQuantise"), defaults.AudioQuantise);
    VisualQuantise = settings.GetBool(Key("VisualQuantise"), defaults.VisualQuantise);
    AutoResolution = settings.GetBool(Key("AutoResolution"), defaults.AutoResolution);
    Resolution = settings.GetString(Key("Resolution"), defaults.Resolution);
    DotsOrTiesIndex = IndexWithin(settings.GetInt(Key("DotsOrTiesIndex"), defaults.DotsOrTiesIndex), 2);
    StaccatoIndex = IndexWithin(settings.GetInt(Key("StaccatoIndex"), defaults.StaccatoIndex), 3);
    AutoSplit = settings.GetBool(Key("AutoSplit"), defaults.AutoSplit);
    AutoRest = settings.GetBool(Key("AutoRest"), defaults.AutoRest);
    AutoOrient = settings.GetBool(Key("AutoOrient"), defaults.AutoOrient);
    AutoFlip = settings.GetBool(Key("AutoFlip"), defaults.AutoFlip);
    AutoAccident = settings.GetBool(Key("AutoAccident"), defaults.AutoAccident);
    AutoBeam = settings.GetBool(Key("AutoBeam"), defaults.AutoBeam);
}

void AutoLayoutArgs::Save(IConfig& settings) const {
    settings.SetBool(Key("ConcatenateNotes"), ConcatenateNotes);
    settings.SetBool(Key("AudioQuantise"), AudioQuantise);
    settings.SetBool(Key("VisualQuantise"), VisualQuantise);
    settings.SetBool(Key("AutoResolution"), AutoResolution);
    settings.SetString(Key("Resolution"), Resolution);
    settings.SetInt(Key("DotsOrTiesIndex"), DotsOrTiesIndex);
    settings.SetInt(Key("StaccatoIndex"), StaccatoIndex);
    settings.SetBool(Key("AutoSplit"), AutoSplit);
    settings.SetBool(Key("AutoRest"), AutoRest);
    settings.SetBool(Key("AutoOrient"), AutoOrient);
    settings.SetBool(Key("AutoFlip"), AutoFlip);
    settings.SetBool(Key("AutoAccident"), AutoAccident);
    settings.SetBool(Key("AutoBeam"), AutoBeam);
}

void AutoLayoutDlg::DoTransferData(const owl::TTransferInfo& info, AutoLayoutArgs& args) {
    owl::TransferCheckBoxData(info, ids::kAutoLayoutConcatenate, args.ConcatenateNotes);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAudioQuantise, args.AudioQuantise);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutVisualQuantise, args.VisualQuantise);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoResolution, args.AutoResolution);
    owl::TransferComboBoxData(info, ids::kAutoLayoutResolution, args.resolutionList);
    owl::TransferRadioButtonData(info, ids::kAutoLayoutPreferDotted, args.DotsOrTiesIndex);
    owl::TransferRadioButtonData(info, ids::kAutoLayoutStaccatoNone, args.StaccatoIndex);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoSplit, args.AutoSplit);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoRest, args.AutoRest);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoOrient, args.AutoOrient);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoFlip, args.AutoFlip);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoAccident, args.AutoAccident);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoBeam, args.AutoBeam);
}

}  // namespace zt::dlg
