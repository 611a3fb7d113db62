#include "app/clipboardsong.h"

#include <boost/log/trivial.hpp>

#include <exception>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "core/context.h"
#include "core/ipersistable.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundoable.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/sharedtexts.h"
#include "io/filetype.h"
#include "io/ifileloader.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace fs = std::filesystem;

namespace zt {

namespace {

// Every object of the song that an undo step can take away, in the order a step must add them
// back: tracks, then staves (the notes name both), then notes and events, connectors, global
// objects, key signatures and texts.
std::vector<std::shared_ptr<IUndoable>> ListedObjects(ISong& song) {
    std::vector<std::shared_ptr<IUndoable>> objects;
    const auto add = [&objects](const auto& object) {
        if (auto undoable = std::dynamic_pointer_cast<IUndoable>(object)) objects.push_back(std::move(undoable));
    };
    if (const auto* tracks = song.GetTrackList())
        for (const auto& track : *tracks) add(track);
    if (const auto* staves = song.GetStaveList())
        for (const auto& stave : *staves) add(stave);
    for (NoteList* list : {song.GetNoteList(), song.GetExtrasList(), static_cast<NoteList*>(song.GetGlobalList()),
                           static_cast<NoteList*>(song.GetKeySigList())})
        if (list)
            for (const auto& [key, object] : *list) add(object);
    if (const auto* texts = song.GetTextList())
        for (const auto& text : *texts) add(text);
    return objects;
}

using KnownObjects = std::unordered_set<const IUndoable*>;

KnownObjects Known(const std::vector<std::shared_ptr<IUndoable>>& before) {
    KnownObjects known;
    known.reserve(before.size());
    for (const auto& object : before) known.insert(object.get());
    return known;
}

// The loader reads a merged file with undo recording off (its repairs of a damaged file must
// not be recorded); the objects it added are recorded here, so that the operation the paste
// opened takes them away again.
void RecordAddedObjects(ISong& song, IUndoManager& undo, const KnownObjects& known) {
    if (!undo.IsEnabled()) return;
    for (const auto& object : ListedObjects(song)) {
        if (known.count(object.get()) == 0 && !object->IsInUndoOperation(undo.GetOperationNumber()))
            undo.GetUndo().AddAdded(object);
    }
}

class UndoOffScope {
public:
    explicit UndoOffScope(IUndoManager& undo) : m_undo(undo), m_was(undo.IsEnabled()) { m_undo.Enable(false); }
    ~UndoOffScope() { m_undo.Enable(m_was); }
    UndoOffScope(const UndoOffScope&) = delete;
    UndoOffScope& operator=(const UndoOffScope&) = delete;

private:
    IUndoManager& m_undo;
    bool m_was;
};

// Notes pasted so that they last past a bar line are tied over it. The pieces are new objects
// like the pasted ones, so recording stays off here and RecordAddedObjects records them all.
void TieNewNotesOverBarLines(ISong& song, IUndoManager& undo, const KnownObjects& known) {
    std::vector<std::shared_ptr<Note>> pasted;
    if (const auto* notes = song.GetNoteList())
        for (const auto& [key, object] : *notes)
            if (auto note = std::dynamic_pointer_cast<Note>(object);
                note && known.count(static_cast<const IUndoable*>(note.get())) == 0)
                pasted.push_back(std::move(note));
    const UndoOffScope off(undo);
    for (const auto& note : pasted) note->TieOverBarLines();
}

}  // namespace

std::string CheckClipboardSongPath(const fs::path& path) {
    if (path.empty() || !path.is_absolute()) return "The clipboard does not name a song file.";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return "The song file on the clipboard no longer exists.";
    if (!fs::is_regular_file(status)) return "The clipboard does not name a song file.";
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxClipboardSongBytes) return "The song file on the clipboard is too large.";
    return {};
}

bool MergeClipboardSong(Context& context, const fs::path& path, MidiFilterKind kind, int loaderValue, int position,
                        bool loaderFlag) {
    const int pageCount = context.GetPageCount();
    bool loaded = false;
    const auto song = context.GetSong();
    const auto before = song ? ListedObjects(*song) : std::vector<std::shared_ptr<IUndoable>>{};
    try {
        auto loader = io::MakeFileObject(io::kNativeFileObjectKind, &context, kProductName);
        loaded = loader &&
                 loader->Load(path, loaderValue, position, loaderFlag, true, &context.GetMidiFilters()[kind]).success;
    } catch (const std::exception& failure) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("clipboardsong.cpp") << " pasting " << path.string() << ": "
                                 << failure.what();
    }
    context.SetPageCount(pageCount);
    if (loaded && song) {
        const KnownObjects known = Known(before);
        TieNewNotesOverBarLines(*song, *context.GetUndoManager(), known);
        RecordAddedObjects(*song, *context.GetUndoManager(), known);
    }
    return loaded;
}

}  // namespace zt
