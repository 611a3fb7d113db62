// The Select command (objects chosen by position, pitch, length, patch, track and stave) and the
// Layout command (the page's scales and the note grid).
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include <boost/log/trivial.hpp>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "dlg/layoutdlg.h"
#include "dlg/selectdlg.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "platform/kit/waitcursor.h"
#include "platform/kit/windefs.h"

void CZTBaseWnd::RegisterSelectLayoutCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kSelect, [this] { CmSelect(); });
    command(zt::cmd::kLayout, [this] { CmLayout(); });
}

void CZTBaseWnd::CmSelect() {
    const auto song = m_context->GetSong();
    if (!song) return;
    if (!m_context->GetSelectArgs()) m_context->SetSelectArgs(std::make_shared<zt::dlg::SelectArgs>());
    zt::dlg::SelectArgs args;
    args.Assign(*m_context->GetSelectArgs());
    zt::dlg::FillSelectLists(args, *song, *m_context);
    if (zt::dlg::SelectDlg(this, args, *m_context).Execute() != IDOK) return;
    m_context->GetSelectArgs()->Assign(args);

    zt::dlg::SelectCriteria criteria;
    try {
        // Without a pitch choice the range is the one the last song load allowed.
        const zt::NoteToneRange loaded = m_context->GetNoteToneRange();
        criteria = zt::dlg::MakeSelectCriteria(args, *song, *m_context, loaded.lowest, loaded.highest);
    } catch (const std::exception& error) {
        // A beat text of the right form whose number is too large to read.
        ::MessageBox(this, error.what(), owl::LoadString(zt::ids::kProductNameString), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    {
        owl::TWaitCursor wait;
        if (!args.addToSelection) song->DeselectAll();
        song->SelectMatching(criteria.firstTick, criteria.lastTick, criteria.lowest, criteria.highest, criteria.track,
                             criteria.stave, criteria.duration, criteria.patch);
    }
    RedrawPage();
}

void CZTBaseWnd::CmLayout() {
    if (!m_context) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwbase4", 1256) << " getting context";
        return;
    }
    zt::dlg::LayoutArgs args = zt::dlg::MakeLayoutArgs(*m_context);
    if (zt::dlg::LayoutDlg(this, args).Execute() != IDOK) return;
    const auto scales = [this] {
        return std::array{m_context->GetWidth(), m_context->GetStaveSize(), m_context->GetTicksPerDivision()};
    };
    const auto before = scales();
    zt::dlg::ApplyLayoutArgs(*m_context, args);
    // The song file keeps the stave size, the width and the division: leaving must ask to save them.
    if (scales() != before) MarkSongChanged();
}
