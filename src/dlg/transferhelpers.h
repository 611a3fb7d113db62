#pragma once
// Transfers of numbers between a dialog's text controls and its record, and the text of a
// combo box. Set writes the field as text through a string stream in the given format; get
// reads the control's text back the same way and assigns the field only when the text
// begins with a number that fits (the rest of the text is ignored: "12 bars" reads as 12).
// With the default format, leading blanks are not skipped and an integer's base follows the
// text as C's %i does (0x1F is 31, 017 is 15). A size query moves nothing.
//
// The control is any control with text (an edit, or a static that only shows the number);
// by id it is looked up in info.Window, and std::invalid_argument is thrown when there is none.

#include <string>

#include "dlg/editnumberformat.h"
#include "platform/kit/transfer.h"

namespace owl {
class TControl;
class TComboBox;
}  // namespace owl

void TransferIntEditWithFormat(const owl::TTransferInfo& info, owl::TControl& control, int& value,
                               const zt::dlg::EditNumberFormat& format);
void TransferIntEditWithFormat(const owl::TTransferInfo& info, int id, int& value,
                               const zt::dlg::EditNumberFormat& format);
void TransferIntEdit(const owl::TTransferInfo& info, owl::TControl& control, int& value);
void TransferIntEdit(const owl::TTransferInfo& info, int id, int& value);

void TransferDoubleEditWithFormat(const owl::TTransferInfo& info, owl::TControl& control, double& value,
                                  const zt::dlg::EditNumberFormat& format);
void TransferDoubleEditWithFormat(const owl::TTransferInfo& info, int id, double& value,
                                  const zt::dlg::EditNumberFormat& format);
void TransferDoubleEdit(const owl::TTransferInfo& info, owl::TControl& control, double& value);
void TransferDoubleEdit(const owl::TTransferInfo& info, int id, double& value);
// A length in the user's units (millimetres, inches) as a person writes it: 15 significant
// digits, so that a whole number of page units, which seldom has an exact decimal, shows as
// 0.1 rather than 0.10000000000000001.
void TransferLengthEdit(const owl::TTransferInfo& info, owl::TControl& control, double& value);

// The selected item's text, or the typed text of the edit field when nothing is selected.
std::string GetComboBoxText(const owl::TComboBox& combo);

// A length in the user's units (millimetres, inches) as whole page units, cut toward zero: 63.5
// units are 63. A whole number of units shown in millimetres reads back a hair under it (0.58 mm
// times 50 is 28.999...), and is that number: cutting the hair off moved the object a unit at
// every OK.
[[nodiscard]] int WholeUnitsCut(double length, double unitsFactor);
