#pragma once
// A song with staves, a page view holding one line, a play window that records marker notices
// (the context's play-busy flag says whether the song plays) and an
// edit-command stand-in that answers as the test scripts it: the surroundings of the staff
// notation objects, as the program wires them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/iplaystate.h"
#include "notation/clef.h"
#include "notation/inotationeditor.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/marker.h"
#include "notation/ornament.h"
#include "notation/scaleregion.h"
#include "notation/symbol.h"
#include "notation/tempo.h"
#include "notation/text.h"
#include "notation/timesig.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/page_view.h"
#include "support/track_world.h"

namespace zt::test {

class FakePlayState : public IPlayState {
public:
    std::vector<int> markerTicks;

    void PostMarkerChanged(int tick) override { markerTicks.push_back(tick); }
};

// Records each command by name; the dialog's work, when scripted, runs on the object; the
// answer is the test's.
class ScriptedEditor : public INotationEditor {
public:
    bool answer = true;
    std::vector<std::string> calls;
    std::function<void(MusicObjectImpl&)> onEdit;

    bool EditTempo(const std::shared_ptr<Tempo>& tempo) override { return Run("EditTempo", Object(tempo)); }
    bool EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) override { return Run("EditTimeSig", Object(timeSig)); }
    bool EditKeySig(const std::shared_ptr<KeySig>& keySig) override { return Run("EditKeySig", Object(keySig)); }
    bool EditClef(const std::shared_ptr<CClef>& clef) override { return Run("EditClef", Object(clef)); }
    bool EditScaleRegion(const std::shared_ptr<ScaleRegion>& region) override {
        return Run("EditScaleRegion", Object(region));
    }
    bool EditMarker(const std::shared_ptr<Marker>& marker) override { return Run("EditMarker", Object(marker)); }
    bool EditText(const std::shared_ptr<Text>& text) override { return Run("EditText", Object(text)); }
    bool EditLyric(const std::shared_ptr<Lyric>& lyric) override { return Run("EditLyric", Object(lyric)); }
    bool EditOrnament(const std::shared_ptr<Ornament>& ornament) override {
        return Run("EditOrnament", Object(ornament));
    }
    bool EditSymbol(const std::shared_ptr<Symbol>& symbol) override { return Run("EditSymbol", Object(symbol)); }
    EditByTypeResult EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) override {
        return {true, Run("EditObjectByType", object)};
    }

private:
    template <typename T>
    static std::shared_ptr<MusicObjectImpl> Object(const std::shared_ptr<T>& object) {
        return std::static_pointer_cast<MusicObjectImpl>(object);
    }
    bool Run(const std::string& name, const std::shared_ptr<MusicObjectImpl>& object) {
        calls.push_back(name);
        if (onEdit && answer && object) onEdit(*object);
        return answer;
    }
};

struct NotationWorld : TrackWorld {
    explicit NotationWorld(const std::string& settings = "Warnings { CreateTrack false SetCurrentTrack false }")
        : TrackWorld(settings) {
        context.SetPageView(&page);
        context.SetPlayState(&play);
        context.SetNotationEditor(&editor);
        page.staves = model.song->GetStaveList();
        page.clefs = true;
        page.lineStart = 0;
        page.lineEnd = 1 << 20;
    }
    ~NotationWorld() {
        context.SetNotationEditor(nullptr);
        context.SetPlayState(nullptr);
        context.SetPageView(nullptr);
    }

    // Made, listed and the records and notices forgotten.
    static Stave::Layout BassLayout() {
        Stave::Layout layout;
        layout.staveType = 1;
        return layout;
    }
    std::shared_ptr<Stave> ListedStave(const std::string& title, const Stave::Layout& layout = {}, int number = 0) {
        auto stave = ::MakeStave(Services(), layout, title, number);
        stave->AddToSongList(0);
        Forget();
        return stave;
    }

    TestPageView page;
    FakePlayState play;
    ScriptedEditor editor;
};

}  // namespace zt::test
