/*
 * Converts a go-to target between its typed form, a letter and number such as b34, and a record of
 * the bare number plus a page flag, and runs the dialog that edits it. The record becomes lettered
 * text on its way to the edit and is parsed again on its way back. While the dialog is open,
 * typing sets the buttons and clicking a button rewrites the letter; both directions write only
 * where the two disagree, so they do not keep triggering each other.
 */
#include "dlg/gotodlg.h"

#include <cctype>

#include "dlg/regexvalidator.h"
#include "platform/kit/tooltip.h"
#include "platform/kit/windefs.h"

namespace zt::dlg {

namespace {

bool StartsWithDigit(const std::string& text) {
    // The cast is needed because isdigit is undefined for a negative char, which an accented
    // letter can be.
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0;
}

}  // namespace

GotoArgs ParseGotoTarget(const std::string& text) {
    if (text.empty() || StartsWithDigit(text)) return {text, true};
    const bool bar = text.front() == 'b' || text.front() == 'B';
    return {text.substr(1), !bar};
}

std::string FormatGotoTarget(const std::string& number, bool page) {
    const char letter = page ? 'p' : 'b';
    if (number.empty()) return std::string(1, letter);
    if (number.front() == letter) return number;
    // Swaps the letter: p12 with page false becomes b12.
    if (!StartsWithDigit(number)) return letter + number.substr(1);
    return letter + number;
}

GotoDlg::GotoDlg(owl::TWindow* parent, GotoArgs& args) : TTransferDialog(parent, kResourceId, args) {
    SetNotifyHandler(kTargetId, EN_CHANGE, [this] { MatchButtonsToText(); });
    SetNotifyHandler(kPageId, BN_CLICKED, [this] { MatchTextToButtons(); });
    SetNotifyHandler(kBarId, BN_CLICKED, [this] { MatchTextToButtons(); });
}

// Defined here because unique_ptr needs the complete TTooltip to delete it, and the header only
// declares that class.
GotoDlg::~GotoDlg() = default;

void GotoDlg::DoTransferData(const owl::TTransferInfo& info, GotoArgs& args) {
    std::string text = FormatGotoTarget(args.target, args.page);
    owl::TransferEditData(info, m_target, text);
    if (info.Operation == owl::tdGetData) args = ParseGotoTarget(text);
}

void GotoDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    m_tooltip = std::make_unique<owl::TTooltip>(this);
    m_tooltip->AddTool(m_target, "p for page or b for bar followed by number e.g. p1 or b34");
    m_tooltip->AddTool(m_page, "go to a page number");
    m_tooltip->AddTool(m_bar, "go to a page containing bar number");
    // The first pattern needs at least one digit; the second also fits a lone letter or empty
    // text.
    m_target.SetValidator(std::make_shared<RegexValidator>(R"(^[pb]?\d+$)", R"(^[pb]?\d*$)", kErrorText));
    MatchButtonsToText();
    // The page or bar is typed at once after Ctrl+G: the target takes the first focus.
    m_target.SetFocus();
}

std::string GotoDlg::TooltipText(int id) const {
    if (!m_tooltip) return {};
    if (id == kTargetId) return m_tooltip->TextOf(m_target);
    if (id == kPageId) return m_tooltip->TextOf(m_page);
    if (id == kBarId) return m_tooltip->TextOf(m_bar);
    return {};
}

bool GotoDlg::CanClose() {
    if (m_target.GetValidator() != nullptr && !m_target.IsValid(true)) return false;
    return TTransferDialog::CanClose();
}

void GotoDlg::MatchButtonsToText() {
    // A text change that comes before the page button exists is ignored.
    if (!m_page.IsCreated()) return;
    const bool page = ParseGotoTarget(m_target.GetText()).page;
    if (m_page.IsChecked() != page) m_page.SetCheck(page ? BF_CHECKED : BF_UNCHECKED);
    if (m_bar.IsChecked() == page) m_bar.SetCheck(page ? BF_UNCHECKED : BF_CHECKED);
}

void GotoDlg::MatchTextToButtons() {
    const std::string text = m_target.GetText();
    const std::string formatted = FormatGotoTarget(text, m_page.IsChecked());
    if (formatted != text) m_target.SetText(formatted);
}

}  // namespace zt::dlg
