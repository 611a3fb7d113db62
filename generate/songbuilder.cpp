/*
 * Creates staves, tracks, signatures, notes and texts with the model's factory functions and
 * enters them in one song. The constructor makes that song and sets it in the context; what is
 * added later is created with the shared services and then put into its list. Notes are handed
 * back so that callers can tie, slur and beam them. SaveSong takes only the context, so it can run
 * after the builder is gone.
 */
#include "generate/songbuilder.h"

#include "core/iconfig.h"
#include "core/keyrecord.h"
#include "core/noteflags.h"
#include "core/notifier.h"
#include "io/zt2file.h"
#include "notation/guitartab.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/sharedfont.h"
#include "notation/tempo.h"
#include "notation/text.h"
#include "notation/timesig.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::songs {

SongWorld::SongWorld() {
    // The configuration needs the raw pointer before the move below empties this variable; the
    // Notifier itself stays at the same address when its ownership passes on.
    auto notifier = std::make_unique<Notifier>();
    auto config = MakeConfig(notifier.get());
    context = std::make_unique<Context>(std::move(notifier), config);
}

// The context is kept by reference and must outlive the builder. The song's place in the services
// is left empty, since the song is only being made here.
SongBuilder::SongBuilder(Context& context) : m_context(context) {
    m_song = MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()},
                      context.GetConfig().get(), context.GetCrotchetDuration());
    // Callers drop the builder when they have finished composing, and SaveSong then reaches the
    // song through the context.
    context.SetSong(m_song);
}

// Staves are numbered from 0 in the order of the calls, so the upper stave of a pair is added
// first. The one flag sets both the join and the brace.
std::shared_ptr<Stave> SongBuilder::AddStave(const std::string& title, int clef, bool joinAndBraceToLast) {
    Stave::Layout layout;
    layout.staveType = clef;
    layout.spaceAbove = 4;
    layout.spaceBelow = 4;
    layout.joinToLast = joinAndBraceToLast;
    layout.braceToLast = joinAndBraceToLast;
    auto stave = MakeStave(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()},
                           layout, title, m_nextStaveNumber++);
    m_song->GetStaveList()->AddStave(stave);
    return stave;
}

// As in the constructor, the services carry no song here, unlike those for staves and notes.
std::shared_ptr<Track> SongBuilder::AddTrack(const std::string& name, int channel, int patch,
                                             const std::string& instrument) {
    auto track = MakeTrack(zt::ModelServices{&m_context, {}, m_context.GetNotifier(), m_context.GetUndoManager()}, name,
                           channel, patch, instrument, 0, 0, 100, 0, TrackFlags(1, true, true, true));
    m_song->GetTrackList()->AddTrack(track);
    return track;
}

void SongBuilder::AddTimeSignature(int tick, int numerator, int denominator) {
    m_song->GetGlobalList()->Add(
        CreateTimeSig(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, tick,
                      numerator, denominator, false),
        2);
}

void SongBuilder::AddTempo(int tick, int beatsPerMinute) {
    m_song->GetGlobalList()->Add(
        CreateTempo(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, tick,
                    beatsPerMinute),
        2);
}

// A key belongs to one stave, so a song on two staves needs a call for each.
void SongBuilder::AddKey(const std::shared_ptr<Stave>& stave, int tick, int key) {
    m_song->GetKeySigList()->Add(
        CreateKeySig(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, stave,
                     tick, KeyRecord{key, 0, 0}),
        2);
}

// The tone is a diatonic position as Tone gives it, not a semitone number. The note joins the song
// only with Attach; the velocity is 100 for every note.
std::shared_ptr<Note> SongBuilder::AddNote(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                           int tick, int tone, int duration, bool stemUp) {
    auto note =
        CreateNote(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, track,
                   stave, {.tick = tick, .tone = tone},
                   {.duration = duration, .velocity = 100, .stemDirection = stemUp ? Note::kStemUp : Note::kStemDown});
    m_song->GetNoteList()->Attach(note);
    return note;
}

// The notes come back in the order of the tones; an empty list adds nothing and returns an empty
// vector.
std::vector<std::shared_ptr<Note>> SongBuilder::AddChord(const std::shared_ptr<Track>& track,
                                                         const std::shared_ptr<Stave>& stave, int tick,
                                                         std::initializer_list<int> tones, int duration, bool stemUp) {
    std::vector<std::shared_ptr<Note>> notes;
    for (int tone : tones) notes.push_back(AddNote(track, stave, tick, tone, duration, stemUp));
    return notes;
}

// The call goes through from, so it must not be null; BuildPianoPiece tests its pending note
// first.
void SongBuilder::Tie(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    from->TieTo(to);
}

void SongBuilder::Slur(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    from->SlurTo(to);
}

// Joins every later note to the first. Four notes make three joins, with the flag false, false,
// true; for none or one the loop does not run, so front() is never called on an empty vector.
void SongBuilder::Beam(const std::vector<std::shared_ptr<Note>>& notes) {
    // The last join places the line from all the notes, on the side their stems point to.
    for (std::size_t i = 1; i < notes.size(); ++i) notes.front()->BeamTo(notes[i], i + 1 == notes.size());
}

// The font is the context's current one at the time of the call. A negative page counts as every
// page, just like 0.
void SongBuilder::AddText(const std::shared_ptr<Track>& track, int x, int y, const std::string& text, int page,
                          int alignment) {
    CreateText(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, track,
               {x, y}, page > 0 ? page : TextPlacement::AllPages, text, SharedFont(m_context.GetCurrentFont()),
               alignment)
        ->AddToSongList(0);
}

void SongBuilder::AddLyric(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                           const std::string& text) {
    // Low enough to hang clear of notes down to the B below middle C, and a little smaller than
    // the current font, so that the words under quavers stay apart.
    LOGFONTA font = m_context.GetCurrentFont();
    // Changes only the local copy, so later texts keep their size. Multiplying first loses less to
    // rounding: 12 gives 48 / 5 = 9, while 12 / 5 * 4 would give 8.
    font.lfHeight = font.lfHeight * 4 / 5;
    // Every lyric gets the same height, Tone(1, 2) = 22, so the words form one line, twelve steps
    // under the B at 34.
    CreateLyric(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, track,
                stave, tick, Tone(1, 2), 0, text, SharedFont(font), kAlignCentre)
        ->AddToSongList(0);
}

// The fixed height Tone(0, 6) = 49 keeps the names level, five steps over the example melody's
// highest note, E at 44.
void SongBuilder::AddChordName(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                               const std::string& name) {
    CreateGuitarTab(zt::ModelServices{&m_context, m_song, m_context.GetNotifier(), m_context.GetUndoManager()}, track,
                    stave, tick, Tone(0, 6), name, true, false)
        ->AddToSongList(0);
}

// Saves whichever song the context holds now, so a second SongBuilder on the same context would
// replace what gets written.
bool SaveSong(Context& context, const std::filesystem::path& path) {
    io::ZT2File file(&context, "Zentavo");
    return file.Save(path, 0, io::ZT2File::kSaveRevision, true, nullptr);
}

}  // namespace zt::songs
