#pragma once
// A song with a track list that reaches back to it through a context, as the program wires
// them: tracks find their song through the context, the list warns through its settings.

#include <memory>
#include <string>

#include "core/context.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/config_text.h"
#include "support/model_fakes.h"

namespace zt::test {

// A context whose current song is the one the test gives it.
class TrackSongContext : public Context {
public:
    using Context::Context;
    std::shared_ptr<ISong> song;
    std::shared_ptr<ISong> GetSong() const override { return song; }
};

struct TrackWorld {
    // Warnings are off unless a test turns them on.
    explicit TrackWorld(const std::string& settings = "Warnings { CreateTrack false SetCurrentTrack false }")
        : config(ConfigFromText(settings)), context(nullptr, config) {
        model.song->ReplaceTrackList(
            std::make_unique<TrackList>(zt::ModelServices{&context, {}, &model.notifier, &model.manager}));
        context.song = model.song;
    }
    ~TrackWorld() { context.song.reset(); }

    ModelServices Services() { return {&context, model.song, &model.notifier, &model.manager}; }
    TrackList& Tracks() { return *model.song->GetTrackList(); }
    Undo& Store() { return model.Store(); }

    std::shared_ptr<Track> Make(const std::string& name, TrackFlags flags = TrackFlags(1, true, true, true)) {
        return MakeTrack(zt::ModelServices{&context, {}, &model.notifier, &model.manager}, name, 2, 5, "Grand Piano",
                         RGB(10, 20, 30), 7, 100, -3, flags);
    }
    // Made and listed, with the list's records and notices cleared.
    std::shared_ptr<Track> Listed(const std::string& name, TrackFlags flags = TrackFlags(1, true, true, true)) {
        auto track = Make(name, flags);
        Tracks().AddTrack(track);
        Forget();
        return track;
    }
    void Forget() {
        Store().ClearUndoList();
        model.notifier.actions.clear();
        model.notifier.events.clear();
    }

    ModelWorld model;
    std::shared_ptr<IConfig> config;
    TrackSongContext context;
};

}  // namespace zt::test
