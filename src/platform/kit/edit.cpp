#include "platform/kit/edit.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>
#include <algorithm>
#include <tuple>

#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {
// Feeds every change the user types through the edit's own rules and its validator.
class InputGuard : public QValidator {
public:
    InputGuard(QObject* parent, TEdit& edit, bool digitsOnly)
        : QValidator(parent), m_edit(edit), m_digitsOnly(digitsOnly) {}

    State validate(QString& input, int& pos) const override {
        if (m_digitsOnly) {
            for (QChar c : input) {
                if (!c.isDigit()) return Invalid;
            }
        }
        TValidator* validator = m_edit.GetValidator();
        if (validator == nullptr) return Acceptable;
        std::string text = input.toStdString();
        if (!validator->IsValidInput(text, false)) return Invalid;
        if (text != input.toStdString()) {
            input = TextFromBytes(text);
            pos = static_cast<int>(input.size());
        }
        return Acceptable;
    }

private:
    TEdit& m_edit;
    bool m_digitsOnly;
};

QLineEdit* LineOf(const TEdit& edit) {
    return qobject_cast<QLineEdit*>(edit.GetImpl().widget.data());
}

int LengthOf(const std::string& text) {
    return static_cast<int>(TextFromBytes(text).size());
}

// The selection a toolkit edit shows; the caret twice when nothing is selected.
std::pair<int, int> ShownSelection(const QLineEdit& line) {
    if (!line.hasSelectedText()) return {line.cursorPosition(), line.cursorPosition()};
    return {line.selectionStart(), line.selectionEnd()};
}

// The most an edit without a limit of its own holds.
constexpr int kMaxText = 32767;
}  // namespace

TEdit::TEdit(TWindow* parent, int id, int textLimit) : TControl(parent, id), m_textLimit(textLimit) {}

TEdit::~TEdit() = default;

void TEdit::MakeWidget() {
    auto* line = new QLineEdit(WidgetOf(GetParent()));
    GetImpl().widget = line;
    const DWORD style = GetStyle();
    if ((style & WS_BORDER) == 0) line->setFrame(false);
    if (style & ES_RIGHT)
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
    m_readOnly = m_readOnly || (style & ES_READONLY) != 0;
    Configure();
    // The text a new edit shows counts as a change, as the program setting it does.
    if (!GetText().empty()) NotifyParent(EN_CHANGE);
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
    if (line == nullptr) return;
    auto& impl = GetImpl();
    // The text is the window's own; the toolkit edit only shows it. As the system's edit does, the
    // program's text puts the caret at its start, so a field narrower than its text shows where it begins.
    impl.setText = [this](const QString&) { TextSetTo(0); };
    impl.getText = nullptr;
    line->setValidator(new InputGuard(line, *this, (GetStyle() & ES_NUMBER) != 0));
    // Connected through the window's receiver, so that they end with this object; an edit
    // field of a combo box is not this object's to own.
    QObject* context = impl.receiver.get();
    auto ours = [this, line] { return LineOf(*this) == line && !m_applying; };
    QObject::connect(line, &QLineEdit::textEdited, context, [this, ours] {
        if (ours()) Edited();
    });
    QObject::connect(line, &QLineEdit::cursorPositionChanged, context, [this, ours] {
        if (ours()) SelectionMoved();
    });
    QObject::connect(line, &QLineEdit::selectionChanged, context, [this, ours] {
        if (ours()) SelectionMoved();
    });
    // A new toolkit edit holds the program's text: unmodified, the caret at the start.
    m_modified = false;
    m_selStart = m_selEnd = 0;
    ApplyState();
}

bool TEdit::ApplyState() {
    QLineEdit* line = LineOf(*this);
    if (line == nullptr) return false;
    const QScopedValueRollback applying(m_applying, true);
    const QString before = line->text();
    line->setReadOnly(m_readOnly);
    const int limit = m_textLimit > 0 ? m_textLimit : kMaxText;
    if (line->maxLength() != limit) line->setMaxLength(limit);
    // A window holds no more than its limit.
    QString text = TextFromBytes(GetImpl().text);
    if (text.size() > limit) {
        text.truncate(limit);
        GetImpl().text = text.toStdString();
    }
    if (line->text() != text) line->setText(text);
    if (const auto [start, end] = Selection(); ShownSelection(*line) != std::pair(start, end)) {
        if (start == end)
            line->setCursorPosition(start);
        else
            line->setSelection(start, end - start);
    }
    if (line->isModified() != m_modified) line->setModified(m_modified);
    return line->text() != before;
}

void TEdit::Edited() {
    QLineEdit* line = LineOf(*this);
    GetImpl().text = line->text().toStdString();
    m_modified = line->isModified();
    std::tie(m_selStart, m_selEnd) = ShownSelection(*line);
    NotifyParent(EN_CHANGE);
}

void TEdit::SelectionMoved() {
    std::tie(m_selStart, m_selEnd) = ShownSelection(*LineOf(*this));
}

void TEdit::TextSetTo(int caret) {
    m_modified = false;
    m_selStart = m_selEnd = caret;
    // An edit field inside another control tells it only of the user's typing.
    if (ApplyState() && GetImpl().ownsWidget) NotifyParent(EN_CHANGE);
}

std::pair<int, int> TEdit::Selection() const {
    const int length = LengthOf(GetImpl().text);
    return {std::min(m_selStart, length), std::min(m_selEnd, length)};
}

void TEdit::SetValidator(std::shared_ptr<TValidator> validator) {
    m_validator = std::move(validator);
}

bool TEdit::IsValid(bool reportError) {
    if (!m_validator) return true;
    if (m_validator->IsValid(GetText())) return true;
    if (reportError) ValidatorError();
    return false;
}

void TEdit::ValidatorError() {
    if (!m_validator) return;
    SetFocus();
    TWindow* owner = GetParent() ? GetParent() : this;
    // A combo box's edit reports over the dialog that holds the combo box.
    if (owner->GetParent() != nullptr && dynamic_cast<TControl*>(owner) != nullptr) owner = owner->GetParent();
    m_validator->Error(owner);
    SetFocus();
    SetSelection(0, LengthOf(GetText()));
}

// A disabled edit is not the user's to correct, so its text is not checked.
bool TEdit::CanClose() {
    return !IsCreated() || !IsWindowEnabled() || IsValid(true);
}

void TEdit::Insert(const std::string& text) {
    const QString before = TextFromBytes(GetText());
    const QString inserted = TextFromBytes(text);
    const auto [start, end] = Selection();
    GetImpl().text = (before.left(start) + inserted + before.mid(end)).toStdString();
    TextSetTo(start + static_cast<int>(inserted.size()));
}

void TEdit::LimitText(int limit) {
    m_textLimit = limit;
    // A lower limit may cut the text, a change the parent hears of.
    if (ApplyState() && GetImpl().ownsWidget) NotifyParent(EN_CHANGE);
}

void TEdit::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    ApplyState();
}

bool TEdit::IsReadOnly() const {
    return m_readOnly;
}

void TEdit::GetSelection(int& start, int& end) const {
    std::tie(start, end) = Selection();
}

// As the toolkit does: a start outside the text is ignored, an end before it selects
// backwards.
void TEdit::SetSelection(int start, int end) {
    const int length = LengthOf(GetImpl().text);
    if (start < 0 || start > length) return;
    m_selStart = std::max(std::min(start, end), 0);
    m_selEnd = std::min(std::max(start, end), length);
    ApplyState();
}

bool TEdit::IsModified() const {
    return m_modified;
}

void TEdit::ClearModify() {
    m_modified = false;
    ApplyState();
}

}  // namespace owl
