#include "tools/namelistpalette.h"

#include "core/icontext.h"
#include "display/pagewindow.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"
#include "tools/stavetrackframe.h"
#include "tools/workwindow.h"

namespace {

constexpr DWORD kNoIntegralHeight = 0x100;
constexpr BYTE kOutlinePrecision = 8;
constexpr int kTabStop = 18;  // dialog units
constexpr int kListTop = Palette::kCaptionHeight;
constexpr int kListWidth = 180;
constexpr int kListHeight = 100;
constexpr int kNameButtonWidth = 90;
constexpr int kNameButtonHeight = 26;

LOGFONTA ListFont() {
    LOGFONTA font;
    font.lfHeight = 16;
    font.lfWeight = FW_DONTCARE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = kOutlinePrecision;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    SetFaceName(font, "Arial");
    return font;
}

}  // namespace

NameListPalette::NameListPalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context,
                                 zt::INotifier* notifier, int listId, bool sorted)
    : Palette(parent, caption, context, notifier), m_list(this, listId) {
    Attr.W = kWidth;
    Attr.H = kHeight;
    m_list.SetStyle(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                    kNoIntegralHeight | (sorted ? LBS_SORT : 0));
    m_list.SetExStyle(WS_EX_CLIENTEDGE);
    m_list.SetPlacement(owl::TRect(0, kListTop, kListWidth, kListTop + kListHeight));
}

NameListPalette::~NameListPalette() = default;

void NameListPalette::SetupWindow() {
    Palette::SetupWindow();
    m_list.SetTabStops({kTabStop});
    const LOGFONTA font = ListFont();
    m_list.SetWindowFont(font);
    for (const auto& button : m_buttons) button->SetWindowFont(font);
    ShowWhetherChosen();
}

void NameListPalette::ShowWhetherChosen() {
    const bool chosen = m_list.GetSelIndex() >= 0;
    for (const int id : m_entryButtons)
        if (owl::TButton* button = GetPushButton(id)) button->EnableWindow(chosen);
}

void NameListPalette::AddPushButton(int id, int x, int y, const std::string& text) {
    auto button = std::make_unique<owl::TButton>(this, id);
    button->SetStyle(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    button->SetPlacement(owl::TRect(x, y, x + kNameButtonWidth, y + kNameButtonHeight));
    button->SetText(text);
    m_buttons.push_back(std::move(button));
}

owl::TButton* NameListPalette::GetPushButton(int id) const {
    for (const auto& button : m_buttons)
        if (button->GetId() == id) return button.get();
    return nullptr;
}

std::string NameListPalette::EntryText(const std::string& name, const std::vector<std::pair<char, bool>>& flags) {
    std::string column = "   \t";
    for (std::size_t i = 0; i < flags.size() && i + 1 < kFlagColumn; ++i)
        if (flags[i].second) column[i] = flags[i].first;
    return column + name;
}

std::string NameListPalette::SelectedName() const {
    const int index = m_list.GetSelIndex();
    if (index < 0) return {};
    const std::string text = m_list.GetString(index);
    return text.size() <= kFlagColumn ? std::string() : text.substr(kFlagColumn, kLongestName);
}

IStaveTrackFrame* NameListPalette::GetStaveTrackFrame() const {
    return m_context ? dynamic_cast<IStaveTrackFrame*>(m_context->GetMainWindowHandle()) : nullptr;
}

void NameListPalette::PostToFrame(int command) const {
    if (owl::TWindow* main = m_context ? m_context->GetMainWindowHandle() : nullptr)
        main->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}
