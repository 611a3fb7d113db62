#pragma once
// A real song in a real context, as the program wires them: the context holds the song and
// its settings (the test main installs the notation classes), and a recording notifier hears
// every notice.

#include <memory>
#include <string>

#include "core/context.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "song/song.h"
#include "support/config_text.h"
#include "support/model_fakes.h"

namespace zt::test {

struct SongWorld {
    explicit SongWorld(const std::string& settings = "", int ticksPerCrotchet = 240)
        : notifierOwned(std::make_unique<RecordingNotifier>()),
          notifier(*notifierOwned),
          config(ConfigFromText(settings)),
          context(std::move(notifierOwned), config) {
        song = MakeSong(zt::ModelServices{&context, {}, &notifier, context.GetUndoManager()}, config.get(),
                        ticksPerCrotchet);
        context.SetSong(song);
    }
    ~SongWorld() { context.SetSong(nullptr); }

    IUndoManager& Manager() { return *context.GetUndoManager(); }
    // What the song's own objects are made with.
    ModelServices Services() const { return song->GetServices(); }
    IUndo& Store() { return Manager().GetUndo(); }

    std::unique_ptr<RecordingNotifier> notifierOwned;
    RecordingNotifier& notifier;
    std::shared_ptr<IConfig> config;
    Context context;
    std::shared_ptr<Song> song;
};

}  // namespace zt::test
