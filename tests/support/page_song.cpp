#include "support/page_song.h"

#include <cstring>

#include "display/pagetable.h"
#include "display/rulerlist.h"
#include "notation/endofsong.h"
#include "song/stavelist.h"

namespace zt::test {

namespace {

LOGFONTA TitleFont() {
    LOGFONTA title{};
    title.lfHeight = 12;  // points
    std::strncpy(title.lfFaceName, "Arial", LF_FACESIZE - 1);
    return title;
}

}  // namespace

PageLayoutScope::PageLayoutScope(IContext& context) : m_context(context) {
    m_context.SetPageLayout(std::make_shared<RulerList>(&m_context));
    m_context.SetBarLayoutTable(std::make_shared<PageTable>(&m_context));
}

PageLayoutScope::~PageLayoutScope() {
    m_context.SetBarLayoutTable(nullptr);
    m_context.SetPageLayout(nullptr);
}

StaveTitleFontScope::StaveTitleFontScope(IContext& context) : m_context(context), m_font(TitleFont()) {
    m_context.SetStaveTitleFont(&m_font);
}

StaveTitleFontScope::~StaveTitleFontScope() {
    m_context.SetStaveTitleFont(nullptr);
}

std::shared_ptr<Stave> AppendStave(IContext& context, const std::shared_ptr<ISong>& song, const std::string& title,
                                   int type, int spaces) {
    Stave::Layout layout;
    layout.staveType = type;
    layout.spaceAbove = layout.spaceBelow = spaces;
    auto stave =
        MakeStave(zt::ModelServices{&context, song, context.GetNotifier(), context.GetUndoManager()}, layout, title, 0);
    song->GetStaveList()->AppendStave(stave);
    return stave;
}

std::vector<std::shared_ptr<Stave>> BuildTwoStaveSong(IContext& context, const std::shared_ptr<ISong>& song, int bars) {
    std::vector<std::shared_ptr<Stave>> staves;
    for (const char* title : {"Upper", "Lower"}) staves.push_back(AppendStave(context, song, title, 0, 1));
    song->AddToList(CreateEndOfSong(zt::ModelServices{&context, song, context.GetNotifier(), context.GetUndoManager()},
                                    bars * 960));
    return staves;
}

}  // namespace zt::test
