#include "notation/notationdrawing.h"

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iplaystate.h"
#include "platform/gdi/dc.h"

namespace notation {

bool IsPlaying(const zt::IContext* context) {
    const auto* state = context ? context->GetPlayState() : nullptr;
    return state && state->IsPlaying();
}

std::shared_ptr<ISong> LockSong(const std::weak_ptr<ISong>& song, const char* source, int line) {
    auto locked = song.lock();
    if (!locked) BOOST_LOG_TRIVIAL(error) << source << " " << line << " attempting to lock song";
    return locked;
}

void DrawMusicChar(owl::TDC& dc, int code, int x, int y) {
    if (code == 0) return;
    const char glyph = static_cast<char>(code);
    dc.TextOut(x, y, &glyph, 1);
}

int BarOrTickX(const zt::IPageLine& line, int tick) {
    const int x = line.TickToX(tick, kBarMark);
    return x != -1 ? x : line.TickToX(tick, kTickMark);
}

zt::INotationEditor* Editor(const zt::IContext* context) {
    return context ? context->GetNotationEditor() : nullptr;
}

void RebuildPage(const zt::IContext* context) {
    if (auto* view = context ? context->GetPageView() : nullptr) view->RebuildPage();
}

}  // namespace notation
