/*
 * Runs a palette that holds one sorted list box. A change of selection passes the entry's text to
 * the derived class's Choose, for which BeginChoice and HandOver provide the steps; the
 * definitions event calls the derived class's Refill.
 */
#include "tools/definitionlistpalette.h"

#include <utility>

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "platform/gdi/font.h"
#include "platform/kit/listbox.h"
#include "platform/kit/windefs.h"
#include "song/musicobjectimpl.h"

namespace {

// The list fills the palette below its caption strip.
constexpr int kDefinitionListSize = 150;
// One tab stop, in dialog units.
constexpr int kDefinitionTabStop = 10;

LOGFONTA DefinitionListFont() {
    // The font object serves only to fill in the LOGFONT, whose precision and quality are then
    // overridden.
    LOGFONTA font = owl::TFont("Arial", 16, 0, 0, 0, FW_DONTCARE, VARIABLE_PITCH).GetObject();
    font.lfOutPrecision = OUT_OUTLINE_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    return font;
}

}  // namespace

DefinitionListPalette::DefinitionListPalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context,
                                             zt::INotifier* notifier, int listId, int definitionsEvent)
    : Palette(parent, caption, context, notifier), m_list(std::make_unique<owl::TListBox>(this, listId)) {
    Attr.W = kDefinitionListSize + 2;
    Attr.H = kCaptionHeight + kDefinitionListSize + 2;
    // LBS_NOTIFY makes the list send the LBN_SELCHANGE that EvCommand waits for, and
    // LBS_USETABSTOPS makes it expand tabs at the stop set in SetupWindow.
    m_list->SetStyle(LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT);
    m_list->SetExStyle(WS_EX_CLIENTEDGE);
    m_list->SetPlacement(owl::TRect(0, kCaptionHeight, kDefinitionListSize, kCaptionHeight + kDefinitionListSize));
    // The callback holds a bare this, so the connection must not outlive the palette; without a
    // notifier the list is not refilled by events.
    if (m_notifier) m_definitionsChanged = m_notifier->ConnectEvent(definitionsEvent, [this] { Refill(); });
}

DefinitionListPalette::~DefinitionListPalette() {
    DropConnections();
}

void DefinitionListPalette::SetupWindow() {
    Palette::SetupWindow();
    m_list->SetTabStops({kDefinitionTabStop});
    m_list->SetWindowFont(DefinitionListFont());
}

void DefinitionListPalette::ResetButtons() {
    m_list->SetSelIndex(-1);
}

void DefinitionListPalette::Fill(const std::vector<std::string>& names) {
    m_list->ClearList();
    for (const std::string& name : names) m_list->AddString(name);
}

bool DefinitionListPalette::EvCommand(int id, int notifyCode) {
    if (id == m_list->GetId() && notifyCode == LBN_SELCHANGE) {
        // LBS_SORT makes this index differ from the order given to Fill, so the entry is passed on
        // by its text.
        const int index = m_list->GetSelIndex();
        if (index >= 0) Choose(m_list->GetString(index));
        FocusPage();
    }
    return true;
}

void DefinitionListPalette::BeginChoice() {
    m_context->SetMusicTool(kNoteToolType);
    MakeCurrent(true);
}

void DefinitionListPalette::HandOver(std::shared_ptr<MusicObjectImpl> prototype) {
    m_prototype = std::move(prototype);
    // The prototype is kept even when there is no current tool to receive it.
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
