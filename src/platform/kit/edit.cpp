#include "platform/kit/edit.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/kit/window_p.h"

namespace owl {

namespace {
// Feeds every change the user types through the edit's own rules and its validator.
class InputGuard : public QValidator {
public:
    InputGuard(QObject* parent, TEdit& edit, bool digitsOnly) : QValidator(parent), edit_(edit), digitsOnly_(digitsOnly) {}

    State validate(QString& input, int& pos) const override {
        if (digitsOnly_) {
            for (QChar c : input) {
                if (!c.isDigit())
                    return Invalid;
            }
        }
        TValidator* validator = edit_.GetValidator();
        if (validator == nullptr)
            return Acceptable;
        std::string text = input.toStdString();
        if (!validator->IsValidInput(text, false))
            return Invalid;
        if (text != input.toStdString()) {
            input = QString::fromStdString(text);
            pos = static_cast<int>(input.size());
        }
        return Acceptable;
    }

private:
    TEdit& edit_;
    bool digitsOnly_;
};

QLineEdit* LineOf(const TEdit& edit) { return qobject_cast<QLineEdit*>(edit.GetImpl().widget.data()); }
}  // namespace

TEdit::TEdit(TWindow* parent, int id, int textLimit) : TControl(parent, id), textLimit_(textLimit) {}

TEdit::~TEdit() = default;

void TEdit::MakeWidget() {
    auto* line = new QLineEdit(WidgetOf(GetParent()));
    GetImpl().widget = line;
    const DWORD style = GetStyle();
    if ((style & WS_BORDER) == 0)
        line->setFrame(false);
    if (style & ES_RIGHT)
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (style & ES_PASSWORD)
        line->setEchoMode(QLineEdit::Password);
    readOnly_ = readOnly_ || (style & ES_READONLY) != 0;
    Configure();
    QObject::connect(line, &QLineEdit::textChanged, line, [line] {
        if (auto* edit = dynamic_cast<TEdit*>(OwnerOf(line)))
            edit->NotifyParent(EN_CHANGE);
    });
    PlaceWidget();
}

void TEdit::AttachNative(void* lineEdit) {
    auto* line = static_cast<QLineEdit*>(lineEdit);
    GetImpl().widget = line;
    GetImpl().ownsWidget = false;
    Configure();
}

void TEdit::Configure() {
    QLineEdit* line = LineOf(*this);
    if (line == nullptr)
        return;
    auto& impl = GetImpl();
    impl.setText = [line](const QString& text) { line->setText(text); };
    impl.getText = [line] { return line->text(); };
    line->setValidator(new InputGuard(line, *this, (GetStyle() & ES_NUMBER) != 0));
    line->setReadOnly(readOnly_);
    line->setMaxLength(textLimit_ > 0 ? textLimit_ : 32767);
}

void TEdit::SetValidator(std::shared_ptr<TValidator> validator) { validator_ = std::move(validator); }

bool TEdit::IsValid(bool reportError) {
    if (!validator_)
        return true;
    if (validator_->IsValid(GetText()))
        return true;
    if (reportError)
        ValidatorError();
    return false;
}

void TEdit::ValidatorError() {
    if (!validator_)
        return;
    SetFocus();
    TWindow* owner = GetParent() ? GetParent() : this;
    // A combo box's edit reports over the dialog that holds the combo box.
    if (owner->GetParent() != nullptr && dynamic_cast<TControl*>(owner) != nullptr)
        owner = owner->GetParent();
    validator_->Error(owner);
    SetFocus();
    if (QLineEdit* line = LineOf(*this))
        line->selectAll();
}

// A disabled edit is not the user's to correct, so its text is not checked.
bool TEdit::CanClose() { return !IsCreated() || !IsWindowEnabled() || IsValid(true); }

void TEdit::Insert(const std::string& text) {
    if (QLineEdit* line = LineOf(*this)) {
        const QString before = line->text();
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
        line->setText(before.left(start) + QString::fromStdString(text) + before.mid(start + length));
        line->setCursorPosition(start + static_cast<int>(QString::fromStdString(text).size()));
        return;
    }
    SetText(GetText() + text);
}

void TEdit::LimitText(int limit) {
    textLimit_ = limit;
    if (QLineEdit* line = LineOf(*this))
        line->setMaxLength(limit > 0 ? limit : 32767);
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (QLineEdit* line = LineOf(*this))
        line->setReadOnly(readOnly);
}

bool TEdit::IsReadOnly() const { return readOnly_; }

void TEdit::GetSelection(int& start, int& end) const {
    start = end = 0;
    QLineEdit* line = LineOf(*this);
    if (line == nullptr)
        return;
    if (!line->hasSelectedText()) {
        start = end = line->cursorPosition();
        return;
    }
    start = line->selectionStart();
    end = line->selectionEnd();
}

void TEdit::SetSelection(int start, int end) {
    if (QLineEdit* line = LineOf(*this))
        line->setSelection(start, end - start);
}

bool TEdit::IsModified() const {
    QLineEdit* line = LineOf(*this);
    return line != nullptr && line->isModified();
}

void TEdit::ClearModify() {
    if (QLineEdit* line = LineOf(*this))
        line->setModified(false);
}

}  // namespace owl
