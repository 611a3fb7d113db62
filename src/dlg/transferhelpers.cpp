/*
 * Carries numbers between dialog controls and variables as text. The public transfers all end in
 * one template, Transfer, which writes on set, reads on get and does nothing for other operations;
 * the forms without a format supply one, and those given an id find the control first. Two helpers
 * stand apart: one reads a combo box's text, the other cuts a length to whole units.
 */
#include "dlg/transferhelpers.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/kit/combobox.h"
#include "platform/kit/control.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"

namespace {

using zt::dlg::EditNumberFormat;

// A dialog is asked through GetControl, any other window through ChildWithId. A null window, a
// child not found and a child that is not a TControl all end in the throw.
owl::TControl& ControlById(const owl::TTransferInfo& info, int id) {
    owl::TWindow* child = nullptr;
    if (auto* dialog = dynamic_cast<owl::TDialog*>(info.Window))
        child = dialog->GetControl(id);
    else if (info.Window != nullptr)
        child = info.Window->ChildWithId(id);
    auto* control = dynamic_cast<owl::TControl*>(child);
    if (control == nullptr) throw std::invalid_argument("no text control with id " + std::to_string(id));
    return *control;
}

std::string Write(auto value, const EditNumberFormat& format) {
    std::ostringstream out;
    out.flags(static_cast<std::ios_base::fmtflags>(format.flags));
    // Values of 0 or less leave the stream's own setting, which for precision is 6 digits.
    if (format.precision > 0) out.precision(static_cast<std::streamsize>(format.precision));
    if (format.width > 0) out.width(static_cast<std::streamsize>(format.width));
    if (format.fill > 0) out.fill(format.fill);
    out << value;
    return out.str();
}

// A text that does not begin with a number, or whose number does not fit, leaves the field.
template <class Value>
void Read(const std::string& text, Value& value, const EditNumberFormat& format) {
    std::istringstream in(text);
    // Replaces the whole flag set, so the stream's usual decimal and blank-skipping flags are gone
    // unless the format names them.
    in.flags(static_cast<std::ios_base::fmtflags>(format.flags));
    // A failed read may still store something: "99999999999" yields the largest int. The local
    // value takes that, and the field keeps its old number.
    Value read{};
    in >> read;
    if (!in.fail()) value = read;
}

template <class Value>
void Transfer(const owl::TTransferInfo& info, owl::TControl& control, Value& value, const EditNumberFormat& format) {
    if (info.Operation == owl::tdSetData)
        control.SetText(Write(value, format));
    else if (info.Operation == owl::tdGetData)
        Read(control.GetText(), value, format);
}

}  // namespace

void TransferIntEditWithFormat(const owl::TTransferInfo& info, owl::TControl& control, int& value,
                               const EditNumberFormat& format) {
    Transfer(info, control, value, format);
}

void TransferIntEditWithFormat(const owl::TTransferInfo& info, int id, int& value, const EditNumberFormat& format) {
    // Left before the lookup, so that a size query cannot throw over an absent control.
    if (info.Operation == owl::tdSizeData) return;
    Transfer(info, ControlById(info, id), value, format);
}

void TransferIntEdit(const owl::TTransferInfo& info, owl::TControl& control, int& value) {
    TransferIntEditWithFormat(info, control, value, EditNumberFormat{});
}

void TransferIntEdit(const owl::TTransferInfo& info, int id, int& value) {
    TransferIntEditWithFormat(info, id, value, EditNumberFormat{});
}

void TransferDoubleEditWithFormat(const owl::TTransferInfo& info, owl::TControl& control, double& value,
                                  const EditNumberFormat& format) {
    Transfer(info, control, value, format);
}

void TransferDoubleEditWithFormat(const owl::TTransferInfo& info, int id, double& value,
                                  const EditNumberFormat& format) {
    if (info.Operation == owl::tdSizeData) return;
    Transfer(info, ControlById(info, id), value, format);
}

void TransferDoubleEdit(const owl::TTransferInfo& info, owl::TControl& control, double& value) {
    TransferDoubleEditWithFormat(info, control, value, EditNumberFormat{});
}

void TransferDoubleEdit(const owl::TTransferInfo& info, int id, double& value) {
    TransferDoubleEditWithFormat(info, id, value, EditNumberFormat{});
}

void TransferLengthEdit(const owl::TTransferInfo& info, owl::TControl& control, double& value) {
    TransferDoubleEditWithFormat(info, control, value,
                                 EditNumberFormat{.precision = std::numeric_limits<double>::digits10});
}

std::string GetComboBoxText(const owl::TComboBox& combo) {
    // A combo box without an edit field and with nothing selected gives an empty string.
    const int selected = combo.GetSelIndex();
    if (selected >= 0) return combo.GetString(selected);
    if (const owl::TEdit* edit = combo.GetEdit()) return edit->GetText();
    return {};
}

int WholeUnitsCut(double length, double unitsFactor) {
    // Far under a unit, and far over the error of a decimal read back and multiplied.
    constexpr double kHair = 1e-6;
    const double units = length * unitsFactor;
    // The hair points away from zero on both sides: 28.9999999 becomes 29 and -28.9999999 becomes
    // -29, while 63.5 stays under 64 and gives 63.
    return static_cast<int>(std::trunc(units + (units < 0 ? -kHair : kHair)));
}
