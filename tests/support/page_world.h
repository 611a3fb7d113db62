#pragma once
// A real song on a page of one line: ticks 0..1919 at one unit a tick, the line's top at 200,
// a stave spacing of 100 and a horizontal scale of 130, the song's staves on the line, a play
// play state whose playing flag the test sets, the edit commands of the dialogs, and a white picture to draw on in the
// page's way (music font of the spacing, baseline alignment, transparent background).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/displayplacement.h"
#include "core/iplaystate.h"
#include "dlg/notationeditor.h"
#include "platform/gdi/dcguards.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/canvas.h"
#include "support/notation_world.h"
#include "support/page_view.h"
#include "support/song_world.h"

namespace zt::test {

struct PageWorld : SongWorld {
    explicit PageWorld(const std::string& settings = "") : SongWorld(settings) {
        context.SetWidth(100);
        context.SetHorizontalScale(130);
        context.SetPageView(&page);
        context.SetPlayState(&player);
        context.SetNotationEditor(&editor);
        page.staves = song->GetStaveList();
        page.lineStart = 0;
        page.lineEnd = 1920;
        page.lineTop = 200;
    }
    ~PageWorld() {
        context.SetPageView(nullptr);
        context.SetPlayState(nullptr);
        context.SetNotationEditor(nullptr);
    }

    std::shared_ptr<Stave> AddStave(const std::string& title, const Stave::Layout& layout = {}, int screenOffset = 0) {
        auto stave = MakeStave(zt::ModelServices{&context, song, &notifier, context.GetUndoManager()}, layout, title,
                               static_cast<int>(song->GetStaveList()->GetStaves().size()));
        stave->SetScreenOffset(screenOffset);
        song->GetStaveList()->AddStave(stave);
        return stave;
    }

    // Selects the page's music font and alignment on the canvas, as the page does before
    // drawing its objects.
    void PrepareCanvas(Canvas& canvas) {
        canvas.Dc().SetBkMode(TRANSPARENT);
        canvas.Dc().SetTextAlign(TA_BASELINE | TA_LEFT);
        page.SelectMusicFont(canvas.Dc(), context.GetWidth());
        page.calls.clear();
    }

    static std::string PicturePath(const std::string& name) {
        std::filesystem::create_directories("pictures");
        return "pictures/" + name + ".png";
    }

    TestPageView page;
    FakePlayState player;
    dlg::NotationEditor editor{context};
};

// An item of the page for an object's display object.
inline DisplayItem ItemFor(const std::shared_ptr<MusicObjectImpl>& object, const DisplayPlacement& spec) {
    return DisplayItem(Item{.kind = spec.kind,
                            .position = spec.anchor,
                            .rect = spec.rect,
                            .tick = object->GetTick(),
                            .index = spec.index,
                            .object = object});
}

}  // namespace zt::test
