#pragma once
// A song in a real context (the test main installs the connector classes), a page on which
// every tick is its own x and every step 50 units higher than the one below, and notes made
// at a tick and step with a length and stem direction.

#include <memory>
#include <ostream>
#include <string>

#include "core/context.h"
#include "song/connectorfactory.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/track.h"
#include "support/page_view.h"
#include "support/song_world.h"

namespace zt::test {

// A pitched note as the joining operations see it: length, stem direction, grace and head
// flags; a beamed note's stem follows the beam. Its stem is 350 units long.
class LinkNote : public MusicObjectImpl {
public:
    struct Fields {
        int tick = 0;
        int tone = 30;
        int duration = 240;
        int stem = 1;
        int grace = 0;
        bool headFlipped = false;
    };

    LinkNote(IContext* context, const std::shared_ptr<ISong>& song, IUndoManager* undoManager,
             const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, const Fields& f)
        : MusicObjectImpl(zt::ModelServices{context, song, context->GetNotifier(), undoManager}, track, stave, f.tick,
                          f.tone, 15, NoteFlags{1, true, true, true}, false, 0, f.grace, 0, 0, 0, Links{}, false),
          m_duration(f.duration),
          m_stem(f.stem),
          m_headFlipped(f.headFlipped) {}
    LinkNote(const LinkNote&) = default;

    int GetKind() const override { return 299; }
    std::string GetClassName() const override { return "Note"; }
    void Dump(std::ostream& out) const override { out << "Note " << GetTick(); }
    bool IsInSongList() const override {
        return List() && List()->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
    }
    void AddToSongList(int mode) override {
        if (auto* list = List()) list->Add(GetSelf(), mode);
    }
    void RemoveFromSongList(int mode) override {
        if (auto* list = List()) list->Detach(GetSelf(), mode);
    }
    std::shared_ptr<IUndoable> CreateUndoCopy() const override { return std::make_shared<LinkNote>(*this); }
    void RestoreUndoData(const IUndoable& snapshot) override {
        if (const auto* other = dynamic_cast<const LinkNote*>(&snapshot)) {
            m_duration = other->m_duration;
            m_stem = other->m_stem;
            RestoreBaseUndoData(*other);
        }
    }
    int GetDuration() const override { return m_duration; }
    int GetTailFlag() const override { return m_stem; }
    bool HasTail() const override {
        auto* beam = dynamic_cast<const MusicObjectImpl*>(GetBeam().get());
        return (beam ? beam->GetTailFlag() : m_stem) == 1;
    }
    bool IsHeadFlipped() const override { return m_headFlipped; }
    bool IsNote() const override { return true; }
    bool IsNoteLike() const override { return true; }
    bool UsesPitchPosition() const override { return true; }
    int GetStemEndY(bool) const override { return HasTail() ? GetY() - 350 : GetY() + 350; }

private:
    NoteList* List() const {
        auto song = m_services->song.lock();
        return song ? song->GetNoteList() : nullptr;
    }

    int m_duration;
    int m_stem;
    bool m_headFlipped;
};

struct ConnectorWorld : SongWorld {
    explicit ConnectorWorld(const std::string& settings = "") : SongWorld(settings) {
        page.lineEnd = 100000;
        context.SetPageView(&page);
        context.SetDumpMode(2);
    }
    ~ConnectorWorld() { context.SetPageView(nullptr); }

    // Made, put in the song's note list, and the records and notices of that forgotten.
    std::shared_ptr<LinkNote> Note(const LinkNote::Fields& fields, std::shared_ptr<Track> onTrack = nullptr,
                                   std::shared_ptr<Stave> onStave = nullptr) {
        auto note = std::make_shared<LinkNote>(&context, song, &Manager(), onTrack ? onTrack : track,
                                               onStave ? onStave : stave, fields);
        note->AddToSongList(0);
        Forget();
        return note;
    }
    void Forget() {
        Store().ClearUndoList();
        notifier.actions.clear();
    }

    std::shared_ptr<Track> track = MakeTrackToken();
    std::shared_ptr<Stave> stave = MakeStaveToken();
    TestPageView page;
};

}  // namespace zt::test
