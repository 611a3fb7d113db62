#pragma once
// Stand-ins for the model tests: a notifier that records what it is told, a song that owns
// the object lists and the selection, and a concrete notation object with one value of its
// own, made and edited the way the concrete classes do it.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/songlayoutsettings.h"
#include "core/undo.h"
#include "core/undomanager.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace zt {
class IUndoManager;
}

namespace zt::test {

struct ActionRecord {
    ActionType action;
    std::shared_ptr<const IPersistable> object;
};

class RecordingNotifier : public INotifier {
public:
    Connection Subscribe(const std::string&, bool, TextHandler) override { return {}; }
    Connection ConnectProgress(ProgressHandler) override { return {}; }
    Connection ConnectAction(ActionHandler handler) override;
    Connection ConnectCursor(int, CursorHandler) override { return {}; }
    Connection ConnectEvent(int, EventHandler) override { return {}; }
    void Notify(const std::string& name, const std::string& value) override;
    void FireProgress(ProgressType) override {}
    void FireAction(ActionType action, std::shared_ptr<const IPersistable> object) override;
    void FireCursor(int, const CursorLocation&) override {}
    void FireEvent(int key) override { events.push_back(key); }
    // Holds are counted, not kept: every notice is recorded as it comes.
    void HoldActions() override { ++holds; }
    void ReleaseActions() override {
        --holds;
        if (onRelease) onRelease();
    }

    std::vector<ActionRecord> actions;
    int holds = 0;
    // The notices that came while a hold was on.
    int heldActions = 0;
    std::function<void()> onRelease;
    // Keys of the keyed events, in firing order.
    std::vector<int> events;
    std::vector<std::pair<std::string, std::string>> notices;
    std::vector<ActionHandler> actionHandlers;
};

// The real song, made without a context or settings store, with a dump of its lists and a
// settable dump header for the context's dump.
class FakeSong : public Song {
public:
    FakeSong(INotifier* notifier, IUndoManager* undoManager);

    void DumpHeader(std::ostream& out) const override { out << dumpHeader; }
    // Every object of the four lists, one line each, in list order.
    std::string DumpLists() const;
    // A track list made with a context, for tests of the warnings it shows.
    void ReplaceTrackList(std::unique_ptr<TrackList> tracks) { m_trackList = std::move(tracks); }

    std::string dumpHeader = "MThd\tFormat\t1\t# of Tracks\t0\tDivision\t240\n";
};

// A notation object with one value of its own; its list follows its list type.
class TestObject : public MusicObjectImpl {
public:
    struct Fields {
        int tick = 0;
        int tone = -1;
        int objectType = 15;
        int listType = 1;
        int value = 0;
        int playStartOffset = 0;
        std::weak_ptr<Stave> stave{};
        std::weak_ptr<Track> track{};
        IContext* context = nullptr;
        bool midi = false;  // answers IsMidiNoteOrEvent
    };

    TestObject(const std::shared_ptr<ISong>& song, INotifier* notifier, IUndoManager* undoManager,
               const Fields& fields);
    TestObject(const TestObject&) = default;

    int GetKind() const override { return 999; }
    std::string GetClassName() const override { return "TestObject"; }
    int GetListType() const override { return m_listType; }
    bool IsMidiNoteOrEvent() const override { return m_midi; }
    void Dump(std::ostream& out) const override;
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;
    std::shared_ptr<IUndoable> CreateUndoCopy() const override;
    void RestoreUndoData(const IUndoable& snapshot) override;
    void RestoreBaseUndoData(const IPersistable& snapshot) override;
    void AddToSelectionSummary(SelectionValues& summary) const override;

    // Setters following the change pattern: snapshot, store, announce.
    void SetValue(int value);
    void SetOffset(int offset);
    // Changes the tick without telling the list, as a stale key would arise.
    void ChangeTickInPlace(int tick) { m_tick = tick; }

    int GetValue() const { return m_value; }

private:
    NoteList* OwnList() const;

    int m_listType;
    int m_value;
    bool m_midi;
};

std::shared_ptr<TestObject> MakeTestObject(const std::shared_ptr<ISong>& song, INotifier* notifier,
                                           IUndoManager* undoManager, const TestObject::Fields& fields);

// A stave that stands only for its identity (the lists and queries compare staves by object
// and never look inside), and a real, bare track for the same use.
std::shared_ptr<Stave> MakeStaveToken();
std::shared_ptr<Track> MakeTrackToken();

// One record as (kind, description), for comparing whole lists.
using RecordView = std::pair<UndoKind, std::string>;
std::vector<RecordView> ViewRecords(const std::deque<UndoObject>& records);

// A notifier, an undo manager with its store and a song, torn down song first.
struct ModelWorld {
    RecordingNotifier notifier;
    UndoManager manager{nullptr};
    std::shared_ptr<FakeSong> song = std::make_shared<FakeSong>(&notifier, &manager);

    Undo& Store() { return manager.GetStore(); }
    std::shared_ptr<TestObject> Make(const TestObject::Fields& fields) {
        return MakeTestObject(song, &notifier, &manager, fields);
    }
};

}  // namespace zt::test
