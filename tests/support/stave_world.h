#pragma once
// A song with staves, a context that reaches the song and a page view, for the tests of
// staves and of the object base's page operations.

#include <memory>
#include <string>

#include "song/stave.h"
#include "song/stavelist.h"
#include "support/page_view.h"
#include "support/track_world.h"

namespace zt::test {

struct StaveWorld : TrackWorld {
    StaveWorld() {
        context.SetPageView(&page);
        page.staves = model.song->GetStaveList();
    }
    ~StaveWorld() { context.SetPageView(nullptr); }

    std::shared_ptr<Stave> MakeStave(const std::string& title, const Stave::Layout& layout = {}, int number = 0,
                                     bool visible = true) {
        return ::MakeStave(Services(), layout, title, number, visible);
    }
    // Made, listed and the records and notices forgotten.
    std::shared_ptr<Stave> ListedStave(const std::string& title, const Stave::Layout& layout = {}, int number = 0) {
        auto stave = MakeStave(title, layout, number);
        stave->AddToSongList(0);
        Forget();
        return stave;
    }
    StaveList& Staves() { return *model.song->GetStaveList(); }
    SongLayoutSettings& Layout() { return *model.song->GetLayoutSettings(); }

    TestPageView page;
};

}  // namespace zt::test
