// The automatic layout's steps on a worker thread, the way the layout runs them: the worker
// owns the song while the interface thread only pumps the progress messages it is posted.
// Meant to run under ThreadSanitizer as well (scripts/test-tsan), which reports any access
// the two threads share without order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/config.h"
#include "core/context.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/notifier.h"
#include "core/quantiserequest.h"
#include "notes/note.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::test {
namespace {

// Messages posted to the interface thread, as a window's message queue holds them.
class MessageQueue {
public:
    void Post(ProgressType progress) {
        const std::lock_guard lock(m_mutex);
        m_messages.push_back(progress);
    }
    // Handles what is waiting; answers how many.
    int Pump() {
        std::deque<ProgressType> taken;
        {
            const std::lock_guard lock(m_mutex);
            taken.swap(m_messages);
        }
        return static_cast<int>(taken.size());
    }

private:
    std::mutex m_mutex;
    std::deque<ProgressType> m_messages;
};

TEST(SongEditsThreadTest, LayoutStepsOnAWorkerWhileTheInterfacePumpsMessages) {
    auto config = std::make_shared<Config>(nullptr);
    Context context(std::make_unique<Notifier>(), config);
    auto* notifier = context.GetNotifier();
    auto* undo = context.GetUndoManager();
    auto song = MakeSong(zt::ModelServices{&context, {}, notifier, undo}, config.get(), 240);
    context.SetSong(song);
    auto track = MakeTrack(zt::ModelServices{&context, {}, notifier, undo}, "Piano", 1, 0, "Grand Piano", 0, 0, 100, 0,
                           TrackFlags(1, true, true, true));
    song->GetTrackList()->AddTrack(track);
    auto stave = MakeStave(zt::ModelServices{&context, song, notifier, undo}, {}, "Treble", 0);
    song->GetStaveList()->AddStave(stave);
    constexpr int Count = 200;
    for (int i = 0; i < Count; ++i) {
        auto note = CreateNote(zt::ModelServices{&context, song, notifier, undo}, track, stave,
                               {.tick = i * 250 + 7, .tone = 35}, {.duration = 700, .velocity = 100});
        song->GetNoteList()->Attach(note);
        song->GetSelectList()->Add(note, true);
    }

    MessageQueue queue;
    const auto connection = notifier->ConnectProgress([&queue](ProgressType progress) { queue.Post(progress); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        song->StartNewOperation("Auto Layout");
        song->AudioQuantiseSelection({true, 0, 0, 0}, 240);
        song->VisualQuantiseSelection({true, 0, 1, 0}, 240);
        done.store(true, std::memory_order_release);
    });
    int pumped = 0;
    while (!done.load(std::memory_order_acquire)) {
        pumped += queue.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    pumped += queue.Pump();

    // The worker is done: the interface thread owns the song again.
    EXPECT_EQ(pumped, Count);
    EXPECT_GT(song->GetNoteList()->size(), Count);
    EXPECT_EQ(song->GetLastOperationText(), "Auto Layout");
    song->Undo();
    EXPECT_EQ(song->GetNoteList()->size(), Count);
    context.SetSong(nullptr);
}

}  // namespace
}  // namespace zt::test
