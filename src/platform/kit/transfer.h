#pragma once
// Typed data transfer between a dialog's controls and its record. A transfer dialog names the
// record type; its DoTransferData makes one call per control, naming the control by id (or
// by object) and the record field. The kit calls it with tdSetData while the window is set
// up and with tdGetData when OK is pressed and every validator has accepted its text.
//
//     struct RestArgs { std::string number; };
//     class RestDlg : public owl::TTransferDialog<RestArgs> {
//     public:
//         RestDlg(owl::TWindow* parent, RestArgs& args) : TTransferDialog(parent, 4070, args) {}
//     protected:
//         void DoTransferData(const owl::TTransferInfo& info, RestArgs& a) override {
//             owl::TransferEditData(info, 3000, a.number);
//         }
//     };
//
// The dialog makes every control of its template; a control object the dialog declares with
// a template id (owl::TEdit edit{this, 3000};) is bound to that control instead.

#include <cstdint>
#include <string>

#include "platform/kit/comboboxdata.h"
#include "platform/kit/dialog.h"
#include "platform/kit/listboxdata.h"
#include "platform/kit/scrollbar.h"

namespace owl {

class TEdit;
class TCheckBox;
class TComboBox;
class TListBox;

struct TTransferInfo {
    TTransferDirection Operation = tdSetData;
    TWindow* Window = nullptr;
};

// A window over a record that it moves in and out through DoTransferData.
template <class T>
class TTransferWindow {
public:
    explicit TTransferWindow(T& data) : m_data(&data) {}
    virtual ~TTransferWindow() = default;

    T& GetTransferBuffer() { return *m_data; }
    void SetTransferBuffer(T& data) { m_data = &data; }

protected:
    virtual void DoTransferData(const TTransferInfo& info, T& data) = 0;

private:
    T* m_data;
};

template <class T, class Base = TDialog>
class TTransferDialog : public Base, public TTransferWindow<T> {
public:
    TTransferDialog(TWindow* parent, int resourceId, T& data) : Base(parent, resourceId), TTransferWindow<T>(data) {}
    TTransferDialog(TWindow* parent, const TDialogTemplate& dialogTemplate, T& data)
        : Base(parent, dialogTemplate), TTransferWindow<T>(data) {}

    void TransferData(TTransferDirection direction) override {
        if (direction == tdSizeData) return;
        const TTransferInfo info{direction, this};
        this->DoTransferData(info, this->GetTransferBuffer());
    }
};

// The kit's transfers. Each throws std::invalid_argument when the window has no control of
// the expected kind with the id; a size query (tdSizeData) moves nothing.

// Text of an edit or a static: set puts the string, get takes the whole text.
void TransferEditData(const TTransferInfo& info, int id, std::string& text);
void TransferEditData(const TTransferInfo& info, TEdit& edit, std::string& text);
void TransferStaticData(const TTransferInfo& info, int id, std::string& text);
// A check box as a bool (get: true only when checked) or as its state 0, 1 or 2.
void TransferCheckBoxData(const TTransferInfo& info, int id, bool& checked);
void TransferCheckBoxData(const TTransferInfo& info, int id, UINT& state);
void TransferCheckBoxData(const TTransferInfo& info, TCheckBox& box, UINT& state);
// A combo box's text: set selects the matching entry (and puts the text in an edit field);
// get takes the selected entry's text, or an edit field's text.
void TransferComboBoxData(const TTransferInfo& info, int id, std::string& text);
// A combo box's list and selection: set fills the list and selects; get takes the selection
// (index into the record's list, and the text) back into the record.
void TransferComboBoxData(const TTransferInfo& info, int id, TComboBoxData& data);
void TransferComboBoxData(const TTransferInfo& info, TComboBox& combo, TComboBoxData& data);
void TransferListBoxData(const TTransferInfo& info, int id, TListBoxData& data);
void TransferListBoxData(const TTransferInfo& info, TListBox& list, TListBoxData& data);
// A radio group given by its first button: the index among the run's radio buttons up to
// the next control that starts a group. Set checks the one at index and unchecks the rest;
// get gives the index of the first enabled, checked one, or -1.
void TransferRadioButtonData(const TTransferInfo& info, int firstId, int& index);
void TransferScrollBarData(const TTransferInfo& info, int id, TScrollBarData& data);
// Through the edit's validator when it has the voTransfer option; returns false (moving
// nothing) when it has not, so the caller can move the text instead.
bool TransferValidatorData(const TTransferInfo& info, int id, std::int32_t& value);
bool TransferValidatorData(const TTransferInfo& info, int id, double& value);

}  // namespace owl
