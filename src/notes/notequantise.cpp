// Changing a note in time by rule: splitting it into tied halves, snapping it to a grid, and
// the audio and visual quantising steps of the automatic layout. These run on the layout's
// worker thread as well as on the interface thread; they take no lock of their own (see
// Song::VisualQuantiseSelection for who owns the song meanwhile).
#include <algorithm>
#include <memory>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/keyspelling.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/notelengths.h"
#include "core/quantiserequest.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/keysiglist.h"
#include "song/notelist.h"

namespace {

void LogLockFailure(int line) {
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("note", line) << " attempting to lock song";
}

// The shape of every tie that splitting and quantising make: that of the tie tool.
std::shared_ptr<Tie> MakeTie(const Note& note, const std::weak_ptr<ISong>& song,
                             const std::shared_ptr<zt::ITieable>& from, const std::shared_ptr<zt::ITieable>& to) {
    return CreateTie(zt::ModelServices{note.GetContext(), song, note.GetNotifier(), note.GetUndoManager()},
                     note.GetTrack(), note.GetStave(), from, to, 0, kToolTieExtension, kToolTieExtension,
                     kToolTieCurvature);
}

// Lists a new tie from one note to the next and links both notes to it.
void TiePieces(const Note& source, const std::weak_ptr<ISong>& song, const std::shared_ptr<Note>& from,
               const std::shared_ptr<Note>& to) {
    auto tie = MakeTie(source, song, from, to);
    tie->AddToSongList(0);
    tie->SetFlagBits();
    from->SetTieRight(tie);
    to->SetTieLeft(tie);
}

// Staccato slack of the audio step (the visual step reads the index differently).
int AudioSlack(int staccato, int crotchet) {
    if (staccato == 1) return crotchet / 16;
    if (staccato == 2) return crotchet / 8;
    return 0;
}


// The automatic grid: doubled from the start value while the note (with slack) is longer,
// never beyond the first value of half a crotchet or more.
int AutomaticGrid(int start, int length, int crotchet) {
    int grid = start;
    while (grid < length && grid < crotchet / 2) grid *= 2;
    return grid;
}

// The largest halving of a breve, not above the smallest piece, that starts on a multiple
// of itself in the bar and fits both the bar and what remains (dotted: 3/2 of it fits). In a
// bar counted in dotted beats (6/8, 9/8, 12/8) a dotted value of whole beats may start on any
// beat: the second beat of 6/8 held to the bar line is a dotted crotchet.
int LargestFit(int breve, int smallest, int position, int barLength, int remaining, bool dotted, int dottedBeat) {
    int length = breve;
    const auto span = [dotted](int l) { return dotted ? 3 * l / 2 : l; };
    const auto placed = [&](int l) {
        if (position % l == 0) return true;
        return dotted && dottedBeat > 0 && span(l) % dottedBeat == 0 && position % dottedBeat == 0;
    };
    while (length > smallest &&
           (!placed(length) || barLength - position < span(length) || remaining < span(length))) {
        length /= 2;
    }
    return length;
}

// The dotted beat of a bar counted in threes of quavers or smaller values; 0 in other bars.
int DottedBeatOf(int barLength, int beat, int crotchet) {
    if (beat <= 0 || beat >= crotchet || barLength % (3 * beat) != 0) return 0;
    return 3 * beat;
}

// A dotted value that starts a quarter of the way into a span of twice its value within the
// beat and ends where that span does (a semiquaver into a beat, a dotted quaver to the beat's
// end): read as one note, as written after a short note or grace notes on the beat. 0 where
// none fits the place and what remains.
int DottedToBeatEnd(int position, int remaining, int toBarLine, int beat, int smallest) {
    for (int value = beat / 2; value >= smallest && value % 2 == 0; value /= 2) {
        const int span = 3 * value / 2;
        if (position % (2 * value) == value / 2 && span <= remaining && span <= toBarLine) return span;
    }
    return 0;
}

// Whether the note is a stroke of a run written out at its value: its key struck again by its
// track where the note ends, or struck where it starts by a note as long as it (a tremolo or a
// roll); or, a key of its own for each stroke (a harp's sweep), another note struck where it
// ends and a note as long as it struck next to it, where it starts or where it ends.
bool StrokeOfARun(const Note& note, const ISong& song) {
    const NoteList* list = song.GetNoteList();
    const auto stave = note.GetStave();
    if (!list || !stave) return false;
    const auto track = note.GetTrack();
    // A note of the same track at `tick`, of the note's key where `sameKey`, `length` long where
    // a length is asked.
    const auto struck = [&](int tick, int length, bool sameKey) {
        bool found = false;
        list->ForEachNoteAt(tick, *stave, [&](const NoteList::Entry& entry) {
            const auto* other = dynamic_cast<const Note*>(entry.get());
            found = other && other != &note && other->GetTrack() == track &&
                    (!sameKey || other->GetPitch() == note.GetPitch()) && other->IsGraceNote() == 0 &&
                    (length == 0 || other->GetDuration() == length);
            return !found;
        });
        return found;
    };
    const int start = note.GetTick();
    const int length = note.GetDuration();
    if (struck(start + length, 0, true) || struck(start - length, length, true)) return true;
    return struck(start + length, 0, false) && (struck(start - length, length, false) || struck(start + length, length, false));
}

// Whether the note stands as a staccato written at its value: the dot on it, heard from its
// written start for a quarter to two thirds of a value that is written on the grid within its
// bar.
bool IsWrittenStaccato(const Note& note, int crotchet, bool dotted, const GlobalList& globals) {
    const int written = note.GetDuration();
    const int heard = written + note.GetDurationOffset();
    if (note.GetArticulation() != Note::kStaccato || note.GetPlayStartOffset() != 0 || note.IsGraceNote() != 0 ||
        heard <= 0 || 4 * heard < written || 3 * heard > 2 * written ||
        !IsWrittenOnGrid(note.GetTick(), written, crotchet, dotted))
        return false;
    return note.GetTick() + written <= globals.BarToTime(globals.TimeToBar(note.GetTick(), crotchet) + 1, crotchet);
}

// Whether the note and the other notes of its chord (its track's at its tick and stave) are
// all staccatos of one value written as such: a layout run before wrote them so, from their
// heard length. A chord is kept whole, or its notes would part into voices.
bool IsChordOfWrittenStaccatos(const Note& note, const ISong& song, int crotchet, bool dotted) {
    const GlobalList* globals = song.GetGlobalList();
    const NoteList* list = song.GetNoteList();
    const auto stave = note.GetStave();
    if (!globals || !list || !stave || !IsWrittenStaccato(note, crotchet, dotted, *globals)) return false;
    bool written = true;
    list->ForEachNoteAt(note.GetTick(), *stave, [&](const NoteList::Entry& entry) {
        const auto* other = dynamic_cast<const Note*>(entry.get());
        if (!other || other == &note || other->GetTrack() != note.GetTrack()) return true;
        written = other->GetDuration() == note.GetDuration() && IsWrittenStaccato(*other, crotchet, dotted, *globals);
        return written;
    });
    return written;
}

}  // namespace

std::shared_ptr<Note> Note::MakePiece(int tick, int duration, int playStartOffset, int durationOffset) const {
    return CreateNote(Services(), GetTrack(), GetStave(),
                      {.tick = tick,
                       .tone = GetTone(),
                       .flags = m_flags,
                       .channel = m_channel,
                       .graceNote = IsGraceNote(),
                       .tripletNote = m_tripletNote,
                       .playStartOffset = playStartOffset,
                       .durationOffset = durationOffset},
                      {.duration = duration,
                       .velocity = m_velocity,
                       .patch = m_patch,
                       .stemDirection = m_stemDirection,
                       .headKind = m_headKind,
                       .articulation = m_articulation,
                       .showAccidental = m_showAccidental,
                       .accidentalOffset = m_accidentalOffset});
}

std::shared_ptr<Note> Note::SplitAt(int tick, bool allowDoubleDots) {
    const int start = GetTick();
    if (tick <= start || tick >= start + m_duration) return nullptr;
    auto song = m_services->song.lock();
    if (!song) {
        LogLockFailure(1768);
        return nullptr;
    }
    const int oldDuration = m_duration;
    SetDuration(tick - start, allowDoubleDots);
    const int playStart = m_playStartOffset;
    const int lengthOffset = m_durationOffset;
    // The first half sounds up to the split; the second ends where the whole note did.
    SetDurationOffset(-playStart);
    auto second = MakePiece(tick, start + oldDuration - tick, 0, playStart + lengthOffset);
    second->AddToSongList(0);
    if (const auto oldTie = GetTieRight()) {
        second->SetTieRight(oldTie);
        if (auto* connector = dynamic_cast<zt::IConnector*>(oldTie.get())) connector->SetFromNote(second);
    }
    auto self = std::static_pointer_cast<Note>(GetSelf());
    auto tie = MakeTie(*this, m_services->song, self, second);
    tie->AddToSongList(0);
    SetTieRight(tie);
    second->SetTieLeft(tie);
    second->SetFlagBits();
    tie->SetFlagBits();
    return second;
}

std::vector<std::shared_ptr<Note>> Note::TieOverBarLines() {
    std::vector<std::shared_ptr<Note>> pieces{std::static_pointer_cast<Note>(GetSelf())};
    if (IsGraceNote() || m_tripletNote != 0 || GetTripletLeft() || GetTripletRight()) return pieces;
    const auto song = m_services->song.lock();
    const GlobalList* globals = song ? song->GetGlobalList() : nullptr;
    if (!globals) return pieces;
    const int crotchet = song->GetCrotchetDuration();
    const int firstBarLine = globals->BarToTime(globals->TimeToBar(GetTick(), crotchet) + 1, crotchet);
    const int end = GetTick() + m_duration;
    if (firstBarLine <= GetTick() || firstBarLine >= end) return pieces;
    // A piece takes the note's sign into the bars it enters, where a note of its step without a
    // sign of its own would sound it: each keeps the pitch it had, as the pieces keep the note's.
    const int pitch = GetPitch();
    const int lastBarEnd = globals->BarToTime(globals->TimeToBar(end - 1, crotchet) + 1, crotchet);
    const auto after = StepNotesSounding(*song, firstBarLine, lastBarEnd);
    for (auto piece = pieces.back(); piece;) {
        const int start = piece->GetTick();
        const int barEnd = globals->BarToTime(globals->TimeToBar(start, crotchet) + 1, crotchet);
        // A bar of no length would cut nothing and never end.
        if (barEnd <= start) break;
        piece = piece->SplitAt(barEnd, false);
        if (piece) pieces.push_back(piece);
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) pieces[i]->KeepSounding(*song, pitch, false);
    for (const auto& [note, sounding] : after) note->KeepSounding(*song, sounding, true);
    return pieces;
}

std::vector<std::pair<std::shared_ptr<Note>, int>> Note::StepNotesSounding(const ISong& song, int first, int end) const {
    std::vector<std::pair<std::shared_ptr<Note>, int>> found;
    const auto stave = GetStave();
    const NoteList* notes = song.GetNoteList();
    if (!stave || !notes || end <= first) return found;
    notes->ForEachNoteTick(*stave, first, end - 1, false, [&](int tick) {
        notes->ForEachNoteAt(tick, *stave, [&](const NoteList::Entry& entry) {
            auto note = std::dynamic_pointer_cast<Note>(entry);
            if (note && note.get() != this && note->GetTone() == GetTone()) found.emplace_back(note, note->GetPitch());
            return true;
        });
        return true;
    });
    return found;
}

void Note::KeepSounding(const ISong& song, int pitch, bool showSign) {
    if (GetPitch() == pitch || !song.GetKeySigList()) return;
    const int sign = KeySpelling::SignOfPitch(song.GetKeySigList()->GetKeyAt(GetTick(), GetStave()), GetTone(), pitch);
    if (sign == kNotAnAccidentalKind) return;
    SetToneAndSharpOrFlat(ToneAndSharpOrFlat(GetTone(), sign));
    if (showSign) SetShowAccidental(true);
}

std::vector<std::shared_ptr<Note>> Note::TiedPartners(bool right) const {
    std::vector<std::shared_ptr<Note>> partners;
    for (auto tie = right ? GetTieRight() : GetTieLeft(); tie;) {
        const auto* joined = dynamic_cast<const zt::IConnector*>(tie.get());
        auto next = joined ? std::dynamic_pointer_cast<Note>(right ? joined->GetToNote() : joined->GetFromNote())
                           : nullptr;
        if (!next || !next->IsEditAllowed()) break;
        partners.push_back(next);
        tie = right ? next->GetTieRight() : next->GetTieLeft();
    }
    return partners;
}

void Note::MovePartners(std::vector<std::shared_ptr<Note>> partners, int shift, bool farthestFirst) {
    if (farthestFirst) std::reverse(partners.begin(), partners.end());
    for (const auto& partner : partners) {
        partner->BuildUndoObject();
        partner->MoveToTick(partner->GetTick() + shift);
    }
    for (const auto& partner : partners) partner->TieOverBarLines();
}

void Note::MoveTiedPartnersAfter(int oldEnd) {
    const int shift = GetTick() + m_duration - oldEnd;
    if (shift == 0) return;
    // Moving later, the last moves first.
    MovePartners(TiedPartners(true), shift, shift > 0);
}

int Note::TiedChainStart() const {
    const auto partners = TiedPartners(false);
    return partners.empty() ? GetTick() : partners.back()->GetTick();
}

void Note::MoveTiedPartnersBefore(int oldTick) {
    const auto partners = TiedPartners(false);
    int shift = GetTick() - oldTick;
    if (partners.empty() || shift == 0) return;
    // The chain starts no earlier than the song does: it moves as far as that allows, and this
    // note, after it, no farther.
    if (const int first = partners.back()->GetTick(); first + shift < 0) {
        shift = -first;
        BuildUndoObject();
        SetTick(oldTick + shift);
    }
    // Moving earlier, the first moves first.
    MovePartners(partners, shift, shift < 0);
}

void Note::Quantise(const QuantiseRequest& request, bool allowDoubleDots) {
    const int grid = request.grid;
    if (request.durationMode != kQuantiseToNearestNote && grid <= 0) return;
    BuildUndoObject();
    if (grid > 0 && request.moveStart) MoveToTick(SnapToGrid(GetTick(), grid));
    if (request.durationMode == kQuantiseToNearestNote) {
        if (const auto* names = m_services->context ? m_services->context->GetDurationNames() : nullptr) {
            SetDuration(names->FindByLength(m_duration), allowDoubleDots);
        }
    } else if (request.durationMode == kQuantiseToGrid && grid >= 1) {
        SetDuration(SnapToGrid(m_duration, grid), allowDoubleDots);
        if (m_duration <= 0) SetDuration(grid, allowDoubleDots);
    }
}

void Note::AudioQuantise(const SmartQuantiseRequest& request, int crotchet) {
    const int slack = AudioSlack(request.staccato, crotchet);
    const int grid = request.automatic ? AutomaticGrid(crotchet / 8, m_duration + slack, crotchet) : request.grid;
    Quantise({grid, true, kQuantiseToGrid}, false);
}

void Note::VisualQuantise(const SmartQuantiseRequest& request, int crotchet) {
    auto song = m_services->song.lock();
    if (!song) {
        LogLockFailure(1571);
        return;
    }
    const int smallest = crotchet / 16;
    const int slack = VisualQuantiseSlack(request.staccato, crotchet);
    const int grid = request.automatic ? WrittenGrid(m_duration + slack, crotchet) : request.grid;
    // Without a positive grid and smallest piece neither the rounding nor the halving ends.
    if (grid <= 0 || smallest <= 0) return;

    const int breve = 8 * song->GetCrotchetDuration();
    const bool prefersDots = request.dotsOrTies == 0;
    const int sounding = GetTick() + m_playStartOffset;
    const int heard = m_duration + m_durationOffset;
    // The automatic grid moves a start to its nearest semiquaver at most: a note on the second
    // semiquaver of a beat stays there however long it is. A note already written on the grid
    // keeps its length too: the slack is for played notes.
    const bool asWritten = request.automatic && (IsWrittenOnGrid(sounding, heard, crotchet, prefersDots) ||
                                                 IsWrittenTiedOnGrid(sounding, heard, crotchet, request.staccato));
    // A stroke of a written-out tremolo, roll or sweep, written up to the next stroke of its run
    // and heard short of it (as an export plays its 64ths), stays on its own grid: the slack
    // would double that grid, gather two strokes at one place (two strokes of one key, or two
    // keys of a sweep as a chord) and carry the last stroke onto the note after the run.
    const bool strokeAsWritten = request.automatic && !asWritten && m_playStartOffset == 0 && heard > 0 &&
                                 heard < m_duration && m_duration < crotchet / 8 &&
                                 IsWrittenOnGrid(GetTick(), m_duration, crotchet, false) && StrokeOfARun(*this, *song);
    // A chord of staccatos written at their value stays as it is: written at its heard length
    // here, it would be written back at its value by the layout's staccato writing, the
    // chord's notes replaced twice and its beam taken apart and made again.
    if (request.automatic && IsChordOfWrittenStaccatos(*this, *song, crotchet, prefersDots)) return;
    int start = asWritten || strokeAsWritten
                    ? sounding
                    : SnapToGrid(sounding, request.automatic ? std::min(grid, crotchet / 4) : grid);
    const int playStart = m_playStartOffset + GetTick() - start;
    // A note struck later than the slack (a swung quaver) and moved back to its line is written
    // on to where it is heard to end: its heard length alone would end it that much early.
    const int late = sounding - start > crotchet / 16 ? sounding - start : 0;
    int written = asWritten         ? heard
                  : strokeAsWritten ? m_duration
                                    : SnapToGrid(heard + late + slack, grid);
    if (written <= grid && !asWritten && !strokeAsWritten) written = grid;
    // The pieces take the note's place and the note leaves the list: its own offsets change
    // only where it stays there, so that no snapshot is kept of a note about to go.
    const int durationOffset = m_durationOffset + m_duration - written;
    const bool changes = IsEditAllowed() && (playStart != m_playStartOffset || durationOffset != m_durationOffset);
    const int lastOffset = IsEditAllowed() ? durationOffset : m_durationOffset;

    const GlobalList* globals = song->GetGlobalList();
    const int firstBarEnd = globals->BarToTime(globals->TimeToBar(start, crotchet) + 1, crotchet);
    // One value that stays inside its bar is written as that one note, wherever it starts.
    const bool single = IsOneNoteValue(written, crotchet, prefersDots) && start + written <= firstBarEnd;
    // Already as it is written (then its offsets stay too): the note itself stays, with its
    // links and its place.
    if (single && start == GetTick() && written == m_duration) return;
    std::shared_ptr<Note> previous;
    for (int remaining = written; remaining > 0;) {
        const int bar = globals->TimeToBar(start, crotchet);
        const int barLength = globals->GetBarLengthAt(start, crotchet);
        const int position = start - globals->BarToTime(bar, crotchet);
        const int dottedBeat = DottedBeatOf(barLength, globals->GetBeatLengthAt(start, crotchet), crotchet);
        const int plain = LargestFit(breve, smallest, position, barLength, remaining, false, 0);
        const int dotted = LargestFit(breve, smallest, position, barLength, remaining, true, dottedBeat);
        // A dotted note where one says what is held: to the end of the note or of the bar
        // (a held 3/8 bar is a dotted crotchet, not a crotchet tied to a quaver).
        const int dottedSpan = 3 * dotted / 2;
        int piece = plain;
        const int toBarLine = barLength - position;
        if (single) {
            piece = remaining;
        } else if (!previous && remaining > toBarLine && IsOneNoteValue(toBarLine, crotchet, prefersDots)) {
            // Held over the bar line: up to it the note is written as a note ending in its bar
            // would be, one value wherever it starts.
            piece = toBarLine;
        } else if (const int beat = dottedBeat > 0 ? dottedBeat : globals->GetBeatLengthAt(start, crotchet);
                   previous && beat > 0 && position % beat == 0 && remaining <= toBarLine &&
                   IsOneNoteValue(remaining, crotchet, prefersDots)) {
            // Tied on from before the beat, the rest of the note from a beat on is one value.
            piece = remaining;
        } else if (prefersDots && dottedBeat > 0 && position % dottedBeat == 0 && dottedSpan % dottedBeat == 0 &&
                   dottedSpan <= remaining && dottedSpan <= toBarLine) {
            // In compound time a note from a dotted beat is written in whole dotted beats: a
            // dotted minim tied to a dotted crotchet in 12/8, not a semibreve over the third beat.
            piece = dottedSpan;
        } else if (request.dotsOrTies == 0 && plain <= dotted && dottedSpan <= barLength - position &&
            (dottedSpan == remaining || dottedSpan == barLength - position)) {
            piece = dottedSpan;
        } else if (const int snap = prefersDots && dottedBeat == 0
                                        ? DottedToBeatEnd(position, remaining, toBarLine,
                                                          globals->GetBeatLengthAt(start, crotchet), smallest)
                                        : 0;
                   snap > 0) {
            piece = snap;
        }
        // A remainder shorter than the smallest piece ends the chain exactly, so the notes
        // cover the written length and the last one still carries the length offset.
        if (piece > remaining) piece = remaining;
        const bool first = !previous;
        const bool last = piece == remaining;
        const int pieceStart = first ? playStart : 0;
        // The first piece sounds up to its written end, so the last one makes up the late
        // start as well: the chain ends sounding where the note did.
        int pieceLength = first ? -playStart : 0;
        if (last) pieceLength = first ? lastOffset : lastOffset + playStart;
        auto note = MakePiece(start, piece, pieceStart, pieceLength);
        note->AddToSongList(0);
        note->SetFlagBits();
        if (previous) TiePieces(*this, m_services->song, previous, note);
        previous = note;
        start += piece;
        remaining -= piece;
    }
    NoteList* list = song->GetNoteList();
    if (list && list->Detach(GetSelf(), 2) == 1) {
        // Undo brings a changed note back unselected, as restoring its snapshot would.
        if (changes) StoreSelected(false);
        return;
    }
    SetPlayStartOffset(playStart);
    SetDurationOffset(durationOffset);
}
