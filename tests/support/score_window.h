#pragma once
// A song shown in a real page window, wired as the program wires them: a real notifier, the
// page layout lists (the test main installs the program's classes), and the main
// frame's part of following edits (each object's change report refreshes its display
// objects). A person's view of it: page points as client pixels, the window's pixels as a
// picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/ipersistable.h"
#include "core/iundomanager.h"
#include "core/notifier.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "notation/endofsong.h"
#include "notes/note.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/memorydc.h"
#include "platform/kit/dialogtester.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/config_text.h"
#include "support/page_song.h"

namespace zt::test {

class ScoreWindow {
public:
    explicit ScoreWindow(const std::string& settings = "")
        : config(ConfigFromText(settings)), context(std::make_unique<Notifier>(), config) {
        notifier = context.GetNotifier();
        song = MakeSong(zt::ModelServices{&context, {}, notifier, context.GetUndoManager()}, config.get(), 240);
        context.SetSong(song);
        layout = std::make_unique<PageLayoutScope>(context);
        titleFont = std::make_unique<StaveTitleFontScope>(context);
        context.SetStaveTitlePosition(0);
        track = MakeTrack(zt::ModelServices{&context, {}, notifier, context.GetUndoManager()}, "Piano", 0, 0,
                          "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        song->GetTrackList()->AddTrack(track);
        song->GetTrackList()->SetCurrentTrackByName("Piano");
        // What the main frame does with change reports, at once rather than posted.
        routing = notifier->ConnectAction([this](ActionType action, const std::shared_ptr<const IPersistable>& object) {
            if (!object || !window) return;
            auto* list = window->GetDisplayList();
            if (action == ActionType::Removed) {
                list->ClearObjectFromDisplay(object->GetId());
            } else if (action == ActionType::Added) {
                list->AddObjectToDisplay(object->GetId());
            } else {
                list->RefreshObject(object->GetId());
            }
        });
    }
    ~ScoreWindow() {
        routing.disconnect();
        window.reset();
        titleFont.reset();
        layout.reset();
        context.SetSong(nullptr);
    }
    ScoreWindow(const ScoreWindow&) = delete;
    ScoreWindow& operator=(const ScoreWindow&) = delete;

    std::shared_ptr<Stave> AddStave(const std::string& title, int type = 0, int bufferSpaces = 2) {
        return AppendStave(context, song, title, type, bufferSpaces);
    }
    // A crotchet (or the duration) on the track, not in the song: a palette's prototype.
    std::shared_ptr<Note> MakeNote(const std::shared_ptr<Stave>& stave, int tick, int tone, int duration = 240) {
        return CreateNote(zt::ModelServices{&context, song, notifier, context.GetUndoManager()}, track, stave,
                          {.tick = tick, .tone = tone}, {.duration = duration, .velocity = 100});
    }
    std::shared_ptr<Note> AddNote(const std::shared_ptr<Stave>& stave, int tick, int tone, int duration = 240) {
        auto note = MakeNote(stave, tick, tone, duration);
        song->GetNoteList()->Attach(note);
        return note;
    }
    void EndAt(int tick) {
        song->AddToList(CreateEndOfSong(zt::ModelServices{&context, song, notifier, context.GetUndoManager()}, tick));
    }

    // Shows the window with this client size and lays the first page out at a zoom that puts a
    // stave spacing of pixelsPerSpace on the screen.
    // The page window on the first page, not yet shown (Show makes one when there is none).
    void MakeWindow() {
        context.SetPageCount(1);
        window = std::make_unique<PageWindow>(nullptr, &context, notifier);
    }
    void Show(int width, int height, double pixelsPerSpace = 8.0) {
        if (!window) MakeWindow();
        context.SetPageCount(1);
        ASSERT_TRUE(window->Create());
        window->Show(SW_SHOW);
        window->MoveWindow(owl::TRect(0, 0, width, height));
        const owl::TRect client = window->GetClientRect();
        window->MoveWindow(owl::TRect(0, 0, 2 * width - client.Width(), 2 * height - client.Height()));
        context.SetZoom(pixelsPerSpace * 2540 / (2 * 96 * context.GetWidth()));
        Repaint();
    }
    void Repaint() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }

    // A page point as the client pixel it shows at.
    owl::TPoint ToClient(owl::TPoint point) const {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        dc.LPtoDP(&point);
        return point;
    }
    // The entries of the display list that show the object as a whole.
    DisplayList::Entry WholeEntryOf(const std::shared_ptr<MusicObjectImpl>& object) const {
        for (const auto& entry : window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() == object && entry->GetKind() < 1000) return entry;
        }
        return nullptr;
    }

    // The page point of a tick and display pitch on the stave, on the line that holds the tick.
    owl::TPoint PointOf(int tick, int pitch, const std::shared_ptr<Stave>& stave) const {
        const auto line = window->FindLine(tick);
        if (!line) return {-1, -1};
        return {window->TickToX(tick, 1), line->DisplayPitchToY(stave, pitch, tick)};
    }

    // The song as a person reads it, one object to a line in list order: its number in that
    // order, class, tick, tone, stave and track, and the numbers of the objects it is tied,
    // slurred, tupleted and beamed with.
    std::string Dump() const {
        std::vector<const MusicObjectImpl*> objects;
        for (const NoteList* list : {song->GetNoteList(), song->GetExtrasList()}) {
            for (const auto& [key, entry] : *list) {
                if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) objects.push_back(object);
            }
        }
        const auto number = [&objects](const std::shared_ptr<ITieable>& link) {
            const auto* linked = dynamic_cast<const MusicObjectImpl*>(link.get());
            const auto at = std::find(objects.begin(), objects.end(), linked);
            return at == objects.end() ? std::string("?") : std::to_string(at - objects.begin() + 1);
        };
        std::string text;
        int index = 0;
        for (const auto* object : objects) {
            text += std::to_string(++index) + " " + object->GetClassName() + " @" + std::to_string(object->GetTick()) +
                    " tone " + std::to_string(object->GetTone());
            if (const auto stave = object->GetStave()) text += " " + stave->GetName();
            if (const auto owner = object->GetTrack()) text += " " + owner->GetName();
            const char* names[] = {"tieL", "tieR", "slurL", "slurR", "tupL", "tupR", "beam"};
            int link = 0;
            for (const auto& linked :
                 {object->GetTieLeft(), object->GetTieRight(), object->GetSlurLeft(), object->GetSlurRight(),
                  object->GetTripletLeft(), object->GetTripletRight(), object->GetBeam()}) {
                if (linked) text += std::string(" ") + names[link] + " " + number(linked);
                ++link;
            }
            text += "\n";
        }
        return text;
    }

    // What the window's client area holds now.
    owl::TBitmap Shown() const {
        const owl::TRect client = window->GetClientRect();
        owl::TBitmap copy(client.Width(), client.Height());
        owl::TMemoryDC memory(copy);
        owl::TClientDC dc(*window);
        memory.BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        return copy;
    }
    static void SavePicture(const owl::TBitmap& picture, const std::string& name) {
        std::filesystem::create_directories("pictures");
        EXPECT_TRUE(picture.SaveAsPng("pictures/" + name + ".png"));
    }
    // What the window shows now, pixel by pixel.
    std::vector<owl::TColor> Pixels() const { return Picture()->Bitmap().GetPixels(); }
    // Written under pictures/ in the test's working folder.
    void Save(const std::string& name) const {
        std::filesystem::create_directories("pictures");
        EXPECT_TRUE(Picture()->Bitmap().SaveAsPng("pictures/" + name + ".png"));
    }

    std::shared_ptr<IConfig> config;
    Context context;
    INotifier* notifier = nullptr;
    std::shared_ptr<Song> song;
    std::shared_ptr<Track> track;
    std::unique_ptr<PageLayoutScope> layout;
    std::unique_ptr<StaveTitleFontScope> titleFont;
    std::unique_ptr<PageWindow> window;
    INotifier::Connection routing;

private:
    std::unique_ptr<Canvas> Picture() const {
        const owl::TRect client = window->GetClientRect();
        auto copy = std::make_unique<Canvas>(client.Width(), client.Height());
        owl::TClientDC dc(*window);
        copy->Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        return copy;
    }
};

}  // namespace zt::test
