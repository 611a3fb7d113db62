// The single-key commands that set the note value, dots, accidental, articulation and head
// with which new notes are made, and the Space key that clicks the tool at the marker.
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "core/notelengths.h"
#include "display/pagewindow.h"
#include "tools/notepalette.h"
#include "tools/toolproperties.h"
#include "tools/workwindow.h"

void CZTBaseWnd::RegisterToolPropertyCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kBreve, [this] { CmBreve(); });
    command(kMinim, [this] { CmMinim(); });
    command(kCrotchet, [this] { CmCrotchet(); });
    command(kQuaver, [this] { CmQuaver(); });
    command(kSemiQuaver, [this] { CmSemiQuaver(); });
    command(kNextNoteValue, [this] { CmNextNoteValue(); });
    command(kNextNoteValueOther, [this] { CmNextNoteValue(); });
    command(kCycleDot, [this] { CmCycleDot(); });
    command(kCycleSharpOrFlat, [this] { CmCycleSharpOrFlat(); });
    command(kCycleAccent, [this] { CmCycleAccent(); });
    command(kCycleHeadType, [this] { CmCycleHeadType(); });
    command(kFlipStem, [this] { CmFlipStem(); });
    command(kSpaceKey, [this] { CmSpaceKey(); });
}

void CZTBaseWnd::SetToolNoteValue(int value) {
    if (auto* properties = m_context->GetToolProperties()) properties->SetNoteType(value);
    HandNoteChoiceToNotes();
}

// The note tool taken from the tool bar has nothing to place until a palette gives it
// something: a note chosen by key is that choice, so the Notes palette takes it up as a click
// on its button would, and Space then places the note.
void CZTBaseWnd::HandNoteChoiceToNotes() {
    if (m_currentPalette || !m_workWindow) return;
    const auto tool = m_context->GetMusicTool();
    if (!tool || tool->GetType() != kNoteToolType) return;
    if (auto* notes = m_workWindow->FindPalette("NotePalette")) SetCurrentPalette(notes);
}

void CZTBaseWnd::CmBreve() {
    SetToolNoteValue(kBreveValue);
}

void CZTBaseWnd::CmMinim() {
    SetToolNoteValue(kMinimValue);
}

void CZTBaseWnd::CmCrotchet() {
    SetToolNoteValue(kCrotchetValue);
}

void CZTBaseWnd::CmQuaver() {
    SetToolNoteValue(kQuaverValue);
}

void CZTBaseWnd::CmSemiQuaver() {
    SetToolNoteValue(kSemiQuaverValue);
}

void CZTBaseWnd::CmNextNoteValue() {
    if (auto* properties = m_context->GetToolProperties()) properties->NextNoteType();
    HandNoteChoiceToNotes();
}

void CZTBaseWnd::CmCycleDot() {
    if (auto* properties = m_context->GetToolProperties()) properties->NextDot();
    HandNoteChoiceToNotes();
}

void CZTBaseWnd::CmCycleSharpOrFlat() {
    if (auto* properties = m_context->GetToolProperties()) properties->NextSharpOrFlat();
    HandNoteChoiceToNotes();
}

void CZTBaseWnd::CmCycleAccent() {
    if (auto* properties = m_context->GetToolProperties()) properties->NextAccent();
    HandNoteChoiceToNotes();
}

void CZTBaseWnd::CmCycleHeadType() {
    if (auto* properties = m_context->GetToolProperties()) properties->NextHeadType();
    HandNoteChoiceToNotes();
}

// As if the Notes palette's stem button were pressed: the palette becomes current too.
void CZTBaseWnd::CmFlipStem() {
    if (!m_workWindow) return;
    if (auto* notes = dynamic_cast<NotePalette*>(m_workWindow->FindPalette("NotePalette")))
        notes->Command(NotePalette::kStemId);
}

void CZTBaseWnd::CmSpaceKey() {
    if (m_pageWindow) m_pageWindow->ClickAtMarker();
}
