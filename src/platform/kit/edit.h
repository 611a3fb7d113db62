#pragma once
// A one-line edit control: text, limits, selection, read-only state and a validator.
// The edit keeps its text (the window's text), selection and modified flag itself and shows
// them in its toolkit edit; the user's typing comes back into them before the parent hears
// EN_CHANGE.

#include <memory>
#include <utility>

#include "platform/kit/control.h"
#include "platform/kit/validator.h"

namespace owl {

class TEdit : public TControl {
public:
    TEdit(TWindow* parent, int id, int textLimit = 0);
    ~TEdit() override;

    // The edit owns its validator (shared so that a composite may hold it too); replacing
    // it drops the old one. Typing is filtered through its partial-input test.
    void SetValidator(std::shared_ptr<TValidator> validator);
    TValidator* GetValidator() const { return m_validator.get(); }
    // The finished-text test. With reportError a failure shows the validator's error over
    // the dialog and puts the focus back here.
    bool IsValid(bool reportError = false);
    void ValidatorError();
    // OK asks only enabled edits (a combo box's edit is enabled with its combo box).
    bool CanClose() override;

    int GetTextLen() const { return static_cast<int>(GetText().size()); }
    void Clear() { SetText({}); }
    // Replaces the selection with text (no validation, as a program's insert).
    void Insert(const std::string& text);
    // 0 means no limit.
    void LimitText(int limit);
    int GetTextLimit() const { return m_textLimit; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    // Selection as character positions [start, end).
    void GetSelection(int& start, int& end) const;
    void SetSelection(int start, int end);
    bool IsModified() const;
    void ClearModify();

    int SetFocusCode() const override { return EN_SETFOCUS; }
    int KillFocusCode() const override { return EN_KILLFOCUS; }

    // Makes this object the wrapper of a toolkit edit that another control made (a combo
    // box's edit field); notifications then go through that control. Platform use only.
    void AttachNative(void* lineEdit);

protected:
    void MakeWidget() override;
    // Shows the edit's state in its toolkit edit; the one place that writes it. Returns
    // whether the text shown changed.
    bool ApplyState();

private:
    // A combo box shows its edit field's state again after its own list moved the field.
    friend class TComboBox;
    // The user's typing: the toolkit edit's text, selection and modified flag become the
    // edit's, then the parent hears EN_CHANGE.
    void Edited();
    // The user moving the caret or the selection.
    void SelectionMoved();
    // The program gave the edit its text: unmodified, the caret at caret. The parent hears
    // EN_CHANGE when the text shown changes.
    void TextSetTo(int caret);
    void Configure();
    // The selection clamped to the text.
    std::pair<int, int> Selection() const;
    int m_textLimit;
    bool m_readOnly = false;
    bool m_modified = false;
    // Character positions [m_selStart, m_selEnd), clamped to the text when read.
    int m_selStart = 0;
    int m_selEnd = 0;
    bool m_applying = false;
    std::shared_ptr<TValidator> m_validator;
};

}  // namespace owl
