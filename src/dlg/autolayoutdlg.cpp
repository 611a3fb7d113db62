/*
 * Keeps the Auto Layout options in the settings and exchanges them with the dialog's controls.
 * Load and Save walk the same tables of key names and member pointers, so a field is read and
 * written under one key. The resolution is text and is handled apart from the tables. The dialog
 * works on the record alone, so storing the choices takes a separate call to Save.
 */
#include "dlg/autolayoutdlg.h"

#include "core/iconfig.h"

namespace zt::dlg {

namespace {

constexpr const char* kPrefix = "Dialogs.AutoLayout.";

// Key("AutoBeam") gives "Dialogs.AutoLayout.AutoBeam".
std::string Key(const char* name) {
    return std::string(kPrefix) + name;
}

// The stored fields and their keys; the defaults are those of a new record.
struct FlagKey {
    const char* name;
    // A pointer to member, applied to a record with .* or ->*; a new stored flag needs only a row
    // in kFlags, besides its field and its control.
    bool AutoLayoutArgs::*field;
};
constexpr FlagKey kFlags[] = {
    {"ConcatenateNotes", &AutoLayoutArgs::ConcatenateNotes},
    {"AudioQuantise", &AutoLayoutArgs::AudioQuantise},
    {"VisualQuantise", &AutoLayoutArgs::VisualQuantise},
    {"AutoResolution", &AutoLayoutArgs::AutoResolution},
    {"AutoSplit", &AutoLayoutArgs::AutoSplit},
    {"AutoRest", &AutoLayoutArgs::AutoRest},
    {"AutoOrient", &AutoLayoutArgs::AutoOrient},
    {"AutoFlip", &AutoLayoutArgs::AutoFlip},
    {"AutoAccident", &AutoLayoutArgs::AutoAccident},
    {"AutoBeam", &AutoLayoutArgs::AutoBeam},
};
struct ChoiceKey {
    const char* name;
    int AutoLayoutArgs::*field;
    // The size of the radio group; valid indices run from 0 to buttons - 1.
    int buttons;
};
constexpr ChoiceKey kChoices[] = {
    {"DotsOrTiesIndex", &AutoLayoutArgs::DotsOrTiesIndex, 2},
    {"StaccatoIndex", &AutoLayoutArgs::StaccatoIndex, 3},
};
constexpr const char* kResolutionKey = "Resolution";

}  // namespace

void AutoLayoutArgs::Load(IConfig& settings) {
    // Missing keys take their values from a fresh record, not from what this one held before the
    // call.
    const AutoLayoutArgs defaults;
    for (const auto& [name, field] : kFlags) this->*field = settings.GetBool(Key(name), defaults.*field);
    // A stored index that names no button of its group would leave the group unchecked.
    for (const auto& [name, field, buttons] : kChoices) {
        const int index = settings.GetInt(Key(name), defaults.*field);
        // With three staccato buttons a stored 2 is kept, while 3 or -1 becomes the default 0.
        this->*field = index >= 0 && index < buttons ? index : defaults.*field;
    }
    Resolution = settings.GetString(Key(kResolutionKey), defaults.Resolution);
}

void AutoLayoutArgs::Save(IConfig& settings) const {
    for (const auto& [name, field] : kFlags) settings.SetBool(Key(name), this->*field);
    for (const ChoiceKey& choice : kChoices) settings.SetInt(Key(choice.name), this->*choice.field);
    settings.SetString(Key(kResolutionKey), Resolution);
}

void AutoLayoutDlg::DoTransferData(const owl::TTransferInfo& info, AutoLayoutArgs& args) {
    owl::TransferCheckBoxData(info, ids::kAutoLayoutConcatenate, args.ConcatenateNotes);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAudioQuantise, args.AudioQuantise);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutVisualQuantise, args.VisualQuantise);
    owl::TransferCheckBoxData(info, ids::kAutoLayoutAutoResolution, args.AutoResolution);
    // The combo box exchanges its choice with resolutionList; Resolution, the field that Load and
    // Save use, is not touched here.
    owl::TransferComboBoxData(info, ids::kAutoLayoutResolution, args.resolutionList);
    // The id is that of the button for index 0, here and in the staccato group below.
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
