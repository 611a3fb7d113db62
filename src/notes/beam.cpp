#include "notes/beam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>

#include <boost/log/trivial.hpp>

#include "core/actiontype.h"
#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/tones.h"
#include "notes/chordlayout.h"
#include "notes/extraslist.h"
#include "notes/note.h"
#include "notes/pageplacement.h"
#include "song/displayobject.h"
#include "song/ibeam.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/stave.h"
#include "song/track.h"

namespace {

using TieablePtr = std::shared_ptr<zt::ITieable>;

constexpr int kBeamChanged = static_cast<int>(zt::ActionType::Changed);

// Order of the notes: by tick, then by step; a note that is gone comes before every live one.
bool Precedes(const std::weak_ptr<zt::ITieable>& a, const std::weak_ptr<zt::ITieable>& b) {
    const auto left = a.lock();
    const auto right = b.lock();
    if (!left || !right) return !left && right;
    if (left->GetTick() != right->GetTick()) return left->GetTick() < right->GetTick();
    return left->GetTone() < right->GetTone();
}

// Notes take the beam's stem direction as their own; false for objects that are no notes.
bool ApplyStemDirection(zt::ITieable& note, int direction) {
    auto* object = dynamic_cast<Note*>(&note);
    if (!object) return false;
    object->SetStemDirection(direction);
    return true;
}

std::shared_ptr<ISong> LockBeamSong(const std::weak_ptr<ISong>& song, int line) {
    auto locked = song.lock();
    if (!locked) BOOST_LOG_TRIVIAL(error) << zt::LogAt("beam", line) << " attempting to lock song";
    return locked;
}

}  // namespace

Beam::Beam(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
           int leftEnd, int rightEnd, int stemDirection)
    : MusicObjectImpl(services, track, stave, -1, -1, ObjectType, NoteFlags{1, true, true, true}, false, 0, 0, 0, 0, 0,
                      Links{}, false),
      m_stemDirection(stemDirection),
      m_leftEnd(leftEnd),
      m_rightEnd(rightEnd) {}

int Beam::GetListType() const {
    return 2;
}

void Beam::Dump(std::ostream& out) const {
    if (!m_services->context || m_services->context->GetDumpMode() != 2) return;
    out << GetClassName() << " Beat " << GetTick() << "\n";
}

// The note list

std::vector<TieablePtr> Beam::GetLiveNotes() const {
    std::vector<TieablePtr> notes;
    // Asked for some hundred times a page as the page is laid out and drawn: one allocation.
    notes.reserve(m_notes.size());
    for (const auto& entry : m_notes) {
        if (auto note = entry.lock()) notes.push_back(std::move(note));
    }
    return notes;
}

int Beam::CountLiveNotes() const {
    return static_cast<int>(
        std::count_if(m_notes.begin(), m_notes.end(), [](const auto& entry) { return !entry.expired(); }));
}

void Beam::SortNotes() {
    // A beam holds a handful of notes, mostly in order already: a stable insertion sort puts
    // them as a stable sort would, without the buffer that one asks for at every added note.
    constexpr std::size_t LongBeam = 32;
    if (m_notes.size() > LongBeam) {
        std::stable_sort(m_notes.begin(), m_notes.end(), Precedes);
        return;
    }
    for (auto next = m_notes.begin(); next != m_notes.end(); ++next) {
        auto entry = std::move(*next);
        auto hole = next;
        for (; hole != m_notes.begin() && Precedes(entry, *(hole - 1)); --hole) *hole = std::move(*(hole - 1));
        *hole = std::move(entry);
    }
}

void Beam::AddNote(const TieablePtr& note) {
    AppendNote(note);
    SortNotes();
}

void Beam::AppendNote(const TieablePtr& note) {
    BuildUndoObject();
    // Room for a beat's group at once: a beam is built note by note, as a load reads it.
    constexpr std::size_t kGroupSize = 4;
    if (m_notes.capacity() == 0) m_notes.reserve(kGroupSize);
    m_notes.push_back(note);
}

void Beam::RemoveNote(const TieablePtr& note) {
    BuildUndoObject();
    std::erase_if(m_notes, [&note](const auto& entry) { return entry.lock() == note; });
    const bool notesRemain = CountLiveNotes() > 0;
    // A command working on the whole selection finishes the beam itself.
    if (notesRemain && ReleaseAttachments(false) && m_services->context && m_services->context->GetEditMode() == 2)
        return;
    if (notesRemain) ComputeGeometry();
    FireAction(kBeamChanged);
}

void Beam::ResortNote(const TieablePtr& note) {
    if (!IsEditAllowed()) return;
    BuildUndoObject();
    std::erase_if(m_notes, [&note](const auto& entry) { return entry.lock() == note; });
    m_notes.push_back(note);
    SortNotes();
    ComputeGeometry();
    FireAction(kBeamChanged);
}

void Beam::TransferNotesTo(const TieablePtr& other) {
    if (!IsEditAllowed()) return;
    for (const auto& note : GetLiveNotes()) note->JoinBeam(other);
    BuildUndoObject();
    m_notes.clear();
    if (auto* beam = dynamic_cast<zt::IBeam*>(other.get())) beam->ComputeGeometry();
}

void Beam::DetachAttachments() {
    for (const auto& note : GetLiveNotes()) note->ClearBeam();
}

int Beam::RestrictToTrack(const std::shared_ptr<Track>& track, bool) {
    BuildUndoObject();
    for (const auto& note : GetLiveNotes()) {
        if (note->GetTrack() == track) continue;
        std::erase_if(m_notes, [&note](const auto& entry) { return entry.lock() == note; });
        note->SetBeam(nullptr);
        note->NotifyChanged();
    }
    return m_notes.size() < 2 ? 8 : 0;
}

int Beam::RestrictToStave(const std::shared_ptr<Stave>& stave, bool) {
    BuildUndoObject();
    for (const auto& note : GetLiveNotes()) {
        if (!note->IsNoteLike() || note->GetStave() == stave) continue;
        std::erase_if(m_notes, [&note](const auto& entry) { return entry.lock() == note; });
        note->SetBeam(nullptr);
        note->NotifyChanged();
    }
    return m_notes.size() < 2 ? 4 : 0;
}

void Beam::SetTrack(const std::shared_ptr<Track>& track) {
    if (!IsEditAllowed()) return;
    MusicObjectImpl::SetTrack(track);
    for (const auto& note : GetLiveNotes()) {
        if (auto* object = dynamic_cast<MusicObjectImpl*>(note.get())) object->SetTrack(track);
    }
}

void Beam::SetStave(const std::shared_ptr<Stave>& stave) {
    if (!IsEditAllowed()) return;
    MusicObjectImpl::SetStave(stave);
    for (const auto& note : GetLiveNotes()) {
        if (auto* object = dynamic_cast<MusicObjectImpl*>(note.get())) object->SetStave(stave);
    }
}

// Stems and ends

void Beam::SetStemDirection(int direction) {
    if (!IsEditAllowed() || direction == m_stemDirection) return;
    BuildUndoObject();
    m_stemDirection = direction;
    ComputeGeometry();
    for (const auto& note : GetLiveNotes()) {
        if (!ApplyStemDirection(*note, direction)) continue;
        note->NotifyChanged();
    }
    FireAction(kBeamChanged);
}

void Beam::Activate(int, int, int) {
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << "unable to lock song.";
        return;
    }
    song->StartNewOperation(LoadResString(zt::ids::kFlipBeamString));
    SetStemDirection(m_stemDirection != 1 ? 1 : 0);
}

int Beam::ClampedEnd(int step) {
    return std::clamp(step, 0, 127);
}

bool Beam::SetEnd(int& field, int step) {
    if (!IsEditAllowed()) return false;
    const int clamped = ClampedEnd(step);
    if (clamped == field) return false;
    BuildUndoObject();
    field = clamped;
    FireAction(kBeamChanged);
    return true;
}

bool Beam::SetLeftEnd(int step) {
    return SetEnd(m_leftEnd, step);
}

bool Beam::SetRightEnd(int step) {
    return SetEnd(m_rightEnd, step);
}

int Beam::GetTailFlag() const {
    return m_stemDirection;
}

// Notes and selection

void Beam::NotifyNotesChanged() {
    for (const auto& note : GetLiveNotes()) {
        note->NotifyChanged();
        for (const auto& link : {note->GetTieLeft(), note->GetTieRight(), note->GetSlurLeft(), note->GetSlurRight(),
                                 note->GetTripletLeft(), note->GetTripletRight()}) {
            if (link) link->NotifyChanged();
        }
    }
}

void Beam::SelectNotes() {
    auto song = LockBeamSong(m_services->song, 532);
    auto* selection = song ? song->GetSelectList() : nullptr;
    if (!selection) return;
    for (const auto& note : GetLiveNotes()) {
        if (auto selectable = std::dynamic_pointer_cast<zt::ISelectable>(note)) selection->Add(selectable, true);
    }
}

void Beam::SelectIfMatching(const SongObjectFilter&) {
    const auto notes = GetLiveNotes();
    if (std::none_of(notes.begin(), notes.end(), [](const auto& note) { return note->IsSelected(); })) return;
    auto song = LockBeamSong(m_services->song, 569);
    if (auto* selection = song ? song->GetSelectList() : nullptr) {
        selection->Add(std::static_pointer_cast<zt::ISelectable>(GetSelf()), true);
    }
}

bool Beam::ReleaseAttachments(bool) {
    const auto notes = GetLiveNotes();
    return std::all_of(notes.begin(), notes.end(), [](const auto& note) { return note->IsSelected(); });
}

TieablePtr Beam::FindNote() const {
    for (const auto& note : GetLiveNotes()) {
        if (note->GetTieLeft() || note->GetTieRight()) return note;
    }
    return nullptr;
}

BeamExtremes Beam::GetExtremeNotes() const {
    BeamExtremes extremes;
    int highest = 0;
    int lowest = 9999;
    for (const auto& note : GetLiveNotes()) {
        if (!extremes.first) extremes.first = note;
        extremes.last = note;
        if (note->GetTone() > highest) {
            highest = note->GetTone();
            extremes.highest = note;
        }
        if (note->GetTone() < lowest) {
            lowest = note->GetTone();
            extremes.lowest = note;
        }
    }
    return extremes;
}

std::pair<TieablePtr, TieablePtr> Beam::LiveEnds() const {
    TieablePtr first;
    for (auto entry = m_notes.begin(); entry != m_notes.end() && !first; ++entry) first = entry->lock();
    if (!first) return {};
    TieablePtr last;
    for (auto entry = m_notes.rbegin(); entry != m_notes.rend() && !last; ++entry) last = entry->lock();
    return {std::move(first), std::move(last)};
}

bool Beam::IsOneChord() const {
    // The spacing of every beamed note of a line asks.
    const auto [first, last] = LiveEnds();
    if (!first || !last) return false;
    return first->GetTick() == last->GetTick() && first->GetXOffset() == last->GetXOffset();
}

TieablePtr Beam::GetFirstNote() const {
    return m_notes.empty() ? nullptr : m_notes.front().lock();
}

bool Beam::IsOnOneStave() const {
    const auto first = GetFirstNote();
    if (!first) return true;
    const auto notes = GetLiveNotes();
    return std::all_of(notes.begin(), notes.end(),
                       [&first](const auto& note) { return note->GetStave() == first->GetStave(); });
}

bool Beam::IsOnOneTrack() const {
    const auto first = GetFirstNote();
    if (!first) return true;
    const auto notes = GetLiveNotes();
    return std::all_of(notes.begin(), notes.end(),
                       [&first](const auto& note) { return note->GetTrack() == first->GetTrack(); });
}

owl::TRect Beam::GetBoundingRect() const {
    return {0, 0, 0, 0};
}

int Beam::GetDisplayObjectType() const {
    return zt::DisplayKindOf(zt::kBeamKind);
}

// Song list and undo

bool Beam::IsInSongList() const {
    return zt::IsInExtrasList(m_services->song, *this, "beam", 113);
}

void Beam::AddToSongList(int mode) {
    zt::AddToExtrasList(m_services->song, *this, mode, "beam", 124);
}

void Beam::RemoveFromSongList(int mode) {
    zt::RemoveFromExtrasList(m_services->song, *this, mode, "beam", 135);
}

std::shared_ptr<zt::IUndoable> Beam::CreateUndoCopy() const {
    return std::make_shared<Beam>(*this);
}

void Beam::RestoreUndoData(const zt::IUndoable& snapshot) {
    const auto* other = dynamic_cast<const Beam*>(&snapshot);
    if (!other) return;
    zt::RestoreRelisted(*this, *other);
    // The next change takes a fresh snapshot.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void Beam::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    const auto* other = dynamic_cast<const Beam*>(&snapshot);
    if (!other) return;
    m_notes = other->m_notes;
    m_stemDirection = other->m_stemDirection;
    m_leftEnd = other->m_leftEnd;
    m_rightEnd = other->m_rightEnd;
    m_laidOut = other->m_laidOut;
}

void Beam::MarkLaidOut() {
    if (m_laidOut) return;
    BuildUndoObject();
    m_laidOut = true;
}

// Geometry

int Beam::Extension(bool shortest) const {
    return Extension(GetLiveNotes(), shortest);
}

int Beam::Extension(const Notes& notes, bool shortest) const {
    const DisplaySettings& settings = DisplaySettingsOf(m_services->context);
    int extension = shortest ? settings.MinBeamExtension : settings.DefaultBeamExtension;
    if (!notes.empty() && notes.front()->IsGraceNote() != 0) extension /= 2;
    return extension;
}

TieablePtr Beam::ChordEdge(const Notes& notes, bool top, bool last) {
    if (notes.empty()) return nullptr;
    TieablePtr choice = notes.front();
    int tick = choice->GetTick();
    int edge = top ? 0 : 9999;
    const auto beyond = [top](int step, int bound) { return top ? step > bound : step < bound; };
    for (const auto& note : notes) {
        if (note->GetTick() != tick) {
            if (!last) break;
            tick = note->GetTick();
            choice = note;
            edge = note->GetTone();
        } else if (beyond(note->GetTone(), edge)) {
            choice = note;
            edge = note->GetTone();
        }
    }
    return choice;
}

TieablePtr Beam::FirstChordTop() const {
    return ChordEdge(GetLiveNotes(), true, false);
}

TieablePtr Beam::LastChordTop() const {
    return ChordEdge(GetLiveNotes(), true, true);
}

TieablePtr Beam::FirstChordBottom() const {
    return ChordEdge(GetLiveNotes(), false, false);
}

TieablePtr Beam::LastChordBottom() const {
    return ChordEdge(GetLiveNotes(), false, true);
}

TieablePtr Beam::FarthestFromLine(const Notes& notes, bool above) {
    const auto a = ChordEdge(notes, above, false);
    const auto b = ChordEdge(notes, above, true);
    if (!a || !b || b->GetTick() - a->GetTick() < 1) return a;
    const double span = b->GetTick() - a->GetTick();
    const double rise = b->GetTone() - a->GetTone();
    TieablePtr choice;
    double best = above ? -9999 : 9999;
    for (const auto& note : notes) {
        const double deviation = note->GetTone() - (a->GetTone() + rise * (note->GetTick() - a->GetTick()) / span);
        if (above ? deviation > best : deviation < best) {
            best = deviation;
            choice = note;
        }
    }
    return choice;
}

TieablePtr Beam::FarthestAboveLine() const {
    return FarthestFromLine(GetLiveNotes(), true);
}

TieablePtr Beam::FarthestBelowLine() const {
    return FarthestFromLine(GetLiveNotes(), false);
}

std::vector<int> Beam::TicksWithLeftOutNotes(const Notes& notes) const {
    std::vector<int> ticks;
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    if (!list || notes.empty()) return ticks;
    std::vector<int> chords;
    for (const auto& note : notes) chords.push_back(note->GetTick());
    const auto stave = notes.front()->GetStave();
    const bool up = m_stemDirection == 1;
    // The cheap tests first: most beams take whole chords.
    const auto leftOut = [&](const NoteList::Entry& entry) {
        if (!entry || entry->GetKind() != zt::kNoteKind) return;
        const auto* object = static_cast<const MusicObjectImpl*>(entry.get());
        const int tick = object->GetTick();
        if (!std::binary_search(chords.begin(), chords.end(), tick) || object->GetBeam()) return;
        if (object->GetStave() != stave) return;
        const auto* note = dynamic_cast<const Note*>(object);
        if (note && note->HasTail() == up) ticks.push_back(tick);
    };
    if (stave) {
        // The stave's own chords at the beam's ticks, where a walk over the beam's time passes
        // every other stave's objects too.
        std::optional<int> chordTick;
        for (const int tick : chords) {
            if (tick == chordTick) continue;
            chordTick = tick;
            list->ForEachNoteAt(tick, *stave, [&](const NoteList::Entry& entry) {
                leftOut(entry);
                return true;
            });
        }
    } else {
        list->ForEachNearTicks(chords.front(), chords.back(), leftOut);
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return ticks;
}

Beam::Notes Beam::WithChordStems(const Notes& notes) const {
    const auto ticks = TicksWithLeftOutNotes(notes);
    if (ticks.empty()) return notes;
    Notes all;
    all.reserve(notes.size());
    std::optional<int> chordTick;
    for (const auto& entry : notes) {
        all.push_back(entry);
        // The notes of one chord lend the same stem: ask once a chord.
        if (entry->GetTick() == chordTick) continue;
        chordTick = entry->GetTick();
        if (!std::binary_search(ticks.begin(), ticks.end(), entry->GetTick())) continue;
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note) continue;
        for (auto& other : note->NotesOnStem()) {
            if (other.get() != note) all.push_back(std::move(other));
        }
    }
    return all;
}

void Beam::ComputeGeometry() {
    BuildUndoObject();
    const auto ends = EndsFor(GetLiveNotes(), m_stemDirection == 1);
    if (!ends) return;
    SetLeftEnd(ends->first);
    SetRightEnd(ends->second);
}

std::optional<std::pair<int, int>> Beam::EndsFor(bool up) const {
    return EndsFor(GetLiveNotes(), up);
}

std::optional<std::pair<int, int>> Beam::EndsFor(const Notes& notes, bool up) const {
    if (notes.empty()) return std::nullopt;
    const int extension = Extension(notes, false);
    const auto a = ChordEdge(notes, up, false);
    const auto b = ChordEdge(notes, up, true);
    const auto c = FarthestFromLine(notes, up);
    if (!a || !b || !c) return std::nullopt;
    int target = up ? c->GetTone() + extension : c->GetTone() - extension;
    int left = 0;
    int right = 0;
    if (a->GetTick() == b->GetTick()) {
        auto song = LockBeamSong(m_services->song, 712);
        if (!song) return std::nullopt;
        // Short chords carry more tails: the line keeps its distance from them.
        if (notes.front()->GetDuration() <= song->GetCrotchetDuration() / 8) target += up ? 2 : -2;
        left = right = up ? target - 1 : target;
    } else {
        // Four beams and more (64ths) take more than the stem's default room beyond the heads:
        // the line keeps a step further from them.
        const auto shortest = std::ranges::min(notes, {}, [](const auto& note) { return note->GetDuration(); });
        if (auto song = LockBeamSong(m_services->song, 713);
            song && shortest->GetDuration() <= song->GetCrotchetDuration() / 16)
            target += up ? 2 : -2;
        const int rise = b->GetTone() - a->GetTone();
        left = static_cast<int>(target - static_cast<double>(rise) * (c->GetTick() - a->GetTick()) /
                                             (b->GetTick() - a->GetTick()));
        right = left + rise;
        // The slope stays within two steps; the end nearer the notes moves out.
        if (std::abs(rise) > 2) {
            if (up) {
                (left < right ? left : right) = std::max(left, right) - 2;
            } else {
                (left > right ? left : right) = std::min(left, right) + 2;
            }
        }
    }
    int lift = RestClearingLift(notes, up, left, right);
    lift += SignClearingLift(notes, up, left + lift, right + lift);
    return std::pair{ClampedEnd(left + lift), ClampedEnd(right + lift)};
}

void Beam::ReapplyStemDirection() {
    if (!IsEditAllowed()) return;
    const auto notes = GetLiveNotes();
    if (const auto ends = EndsFor(notes, m_stemDirection == 1)) {
        SetLeftEnd(ends->first);
        SetRightEnd(ends->second);
    }
    // A note reads every direction but down as up.
    const int stem = m_stemDirection == Note::kStemDown ? Note::kStemDown : Note::kStemUp;
    for (const auto& note : notes) {
        auto* object = dynamic_cast<Note*>(note.get());
        if (!object || object->GetStemDirection() == stem) continue;
        object->SetStemDirection(m_stemDirection);
        note->NotifyChanged();
    }
}

namespace {

// The step of a stave's middle line, as a rest's step counts it; the clef moves the notes'.
constexpr int kMiddleLineStep = 35;

}  // namespace

std::vector<Beam::RestUnder> Beam::RestsUnder(const Notes& notes) const {
    std::vector<RestUnder> rests;
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    if (!list || notes.size() < 2) return rests;
    const auto stave = notes.front()->GetStave();
    const auto track = notes.front()->GetTrack();
    if (!stave) return rests;
    const auto visit = [&](const NoteList::Entry& entry, int after, int before) {
        if (!entry || entry->GetKind() != zt::kOrnamentKind) return;
        const auto* object = static_cast<const MusicObjectImpl*>(entry.get());
        const int tick = object->GetTick();
        if (tick <= after || tick >= before) return;
        const auto* glyph = dynamic_cast<const zt::IGlyphObject*>(object);
        const auto ink = glyph ? zt::RestGlyphInkOf(glyph->GetGlyphCode()) : std::nullopt;
        if (!ink || object->GetStave() != stave || object->GetTrack() != track) return;
        // A rest's step counts from the stave's middle line whatever the clef; a note's and
        // the line's steps move with the clef.
        const int clef = 2 * stave->GetClefOffsetAt(tick);
        rests.push_back({tick, object->GetTone() + clef, kMiddleLineStep + clef, *ink});
    };
    // A rest of the notes' own voice stands between two of their chords where none of them
    // sounds: only there is the list looked at, which spares most beams the walk.
    int chord = notes.front()->GetTick();
    int sounding = chord;
    for (const auto& note : notes) {
        const int tick = note->GetTick();
        if (tick > chord && tick > sounding) {
            list->ForEachOnStaveNearTicks(chord + 1, tick - 1,
                                          [&](const NoteList::Entry& entry) { visit(entry, chord, tick); });
        }
        chord = tick;
        sounding = std::max(sounding, tick + note->GetDuration());
    }
    return rests;
}

int Beam::RestClearingLift(const Notes& notes, bool up, int left, int right) const {
    const auto rests = RestsUnder(notes);
    if (rests.empty()) return 0;
    const bool doubleDots = DisplaySettingsOf(m_services->context).AllowDoubleDottedNotes != 0;
    const int first = notes.front()->GetTick();
    const int span = notes.back()->GetTick() - first;
    // Heights in hundredths of a step, up positive; hundredths of a spacing count twice.
    const auto lineAt = [&](int tick) {
        return left * 100 + static_cast<int>(static_cast<long long>(right - left) * 100 * (tick - first) / span);
    };
    // A tenth of a step more keeps the rounding of page positions from closing the gap.
    constexpr int kMargin = 10;
    // A spacing, half the stave's height, and how far a rest may reach beyond an outer line.
    constexpr int kSpacing = 200;
    constexpr int kHalfStave = 400;
    constexpr int kRestOverLine = 50;
    const int gap = 2 * zt::kRestClearance + kMargin;
    const int sign = up ? 1 : -1;
    int away = 0;
    int toward = 0;
    for (const auto& rest : rests) {
        // The lines over the rest are those of the notes on either side of it. The rest's ink
        // and those lines lie somewhere between the two notes (the lines start at the stems,
        // half a head beside the notes' places): the line is taken at its worse end there.
        int before = 1;
        int after = 0;
        int previous = first;
        int next = notes.back()->GetTick();
        for (const auto& note : notes) {
            const int count = note->GetBeamCount(doubleDots ? 1 : 0);
            if (note->GetTick() <= rest.tick) {
                before = count;
                previous = note->GetTick();
            } else if (after == 0) {
                after = count;
                next = note->GetTick();
            }
        }
        const int depth = 2 * zt::BeamDepth(std::max(before, after));
        // Measured from the heads' side outwards, the line's nearer and farther end there.
        const int inner = std::min(sign * lineAt(previous), sign * lineAt(next));
        const int outer = std::max(sign * lineAt(previous), sign * lineAt(next));
        const int upper = rest.step * 100 + 2 * rest.ink.up;
        const int lower = rest.step * 100 + 2 * rest.ink.down;
        const int nearSide = up ? lower : -upper;
        const int farSide = up ? upper : -lower;
        if ((nearSide + farSide) / 2 < inner) {
            // Between the heads and the line: the rest gives way towards the heads by whole
            // spacings while it stays within the stave's lines, and the line moves out until its
            // lines clear it there.
            const int staveEdge = sign * rest.middle * 100 - kHalfStave - kRestOverLine;
            const int shift = std::max(0, (nearSide - staveEdge) / kSpacing) * kSpacing;
            away = std::max(away, farSide - shift + gap + depth - inner);
        } else {
            // Beyond the line: the line may come a little towards the heads to leave it room.
            toward = std::max(toward, outer + gap - nearSide);
        }
    }
    const auto wholeSteps = [](int hundredths) { return (hundredths + 99) / 100; };
    if (away > 0) return sign * wholeSteps(away);
    // No nearer than the shortest stems allowed (the farthest note's stem has the default);
    // a rest still too close then moves the rest of the way itself, less far.
    const int room = std::max(Extension(notes, false) - Extension(notes, true), 0);
    return -sign * std::min(wholeSteps(toward), room);
}

int Beam::SignClearingLift(const Notes& notes, bool up, int left, int right) const {
    const int first = notes.empty() ? 0 : notes.front()->GetTick();
    const int span = notes.empty() ? 0 : notes.back()->GetTick() - first;
    if (span <= 0) return 0;
    const bool doubleDots = DisplaySettingsOf(m_services->context).AllowDoubleDottedNotes != 0;
    const bool doubleSharpSign = PreferencesOf(m_services->context).doubleSharpSymbol;
    // Heights in hundredths of a step, up positive; hundredths of a spacing count twice.
    const auto lineAt = [&](int tick) {
        return left * 100 + static_cast<int>(static_cast<long long>(right - left) * 100 * (tick - first) / span);
    };
    // A sixth of a spacing of paper between a sign and the line nearest it.
    constexpr int kGap = 35;
    const int sign = up ? 1 : -1;
    int away = 0;
    int before = first;
    int beforeCount = 0;
    int tick = first;
    int count = 0;
    for (const auto& entry : notes) {
        if (entry->GetTick() != tick) {
            before = tick;
            beforeCount = count;
            tick = entry->GetTick();
            count = 0;
        }
        count = std::max(count, entry->GetBeamCount(doubleDots ? 1 : 0));
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note || tick == first || !note->DrawsAccidental()) continue;
        const int kind = note->ShownSharpOrFlat();
        if (!IsWrittenAccidental(kind)) continue;
        // The sign stands before its head, under the lines that join the note before to this
        // one: the line is taken at its worse end there.
        const auto ink = notes::AccidentalInk(kind, doubleSharpSign);
        const int depth = 2 * zt::BeamDepth(std::min(std::max(count, 1), std::max(beforeCount, 1)));
        const int inner = std::min(sign * lineAt(before), sign * lineAt(tick)) - depth;
        const int reach = sign * note->GetTone() * 100 + 2 * (up ? ink.above : ink.below);
        away = std::max(away, reach + kGap - inner);
    }
    return sign * ((away + 99) / 100);
}

int Beam::StepToY(const std::shared_ptr<Stave>& stave, int tick, int step) const {
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(tick) : nullptr;
    return line ? line->DisplayPitchToY(stave, static_cast<std::int16_t>(step), tick) : -1;
}

BeamEndPoints Beam::GetEndPoints(const TieablePtr& first, const TieablePtr& last) const {
    if (!first || !last) return {};
    const auto [wholeFirst, wholeLast] = LiveEnds();
    if (first == wholeFirst && last == wholeLast) {
        return {first->GetX(), StepToY(first->GetStave(), first->GetTick(), m_leftEnd), last->GetX(),
                StepToY(last->GetStave(), last->GetTick(), m_rightEnd)};
    }
    // A part of a beam parted by a line break lies on the whole beam's line, taken by the ticks
    // between its ends: each line's part goes on at the slope the other leaves.
    const int from = wholeFirst ? wholeFirst->GetTick() : first->GetTick();
    const int span = wholeLast ? wholeLast->GetTick() - from : 0;
    const auto yAt = [&](const zt::ITieable& note) {
        const int tick = note.GetTick();
        const double along = span > 0 ? std::clamp(static_cast<double>(tick - from) / span, 0.0, 1.0) : 0.0;
        const int left = StepToY(note.GetStave(), tick, m_leftEnd);
        const int right = StepToY(note.GetStave(), tick, m_rightEnd);
        return zt::RoundToInt(left + along * (right - left));
    };
    return {first->GetX(), yAt(*first), last->GetX(), yAt(*last)};
}

std::vector<Beam::Notes> Beam::LineParts(Notes notes) const {
    std::vector<Notes> parts;
    if (notes.empty()) return parts;
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    const auto lineOf = [view](const TieablePtr& note) { return view ? view->FindLine(note->GetTick()) : nullptr; };
    // Lines hold runs of ticks: a beam whose ends share one holds all of it.
    if (!view || zt::IsSamePageLine(lineOf(notes.front()), lineOf(notes.back()))) {
        parts.push_back(std::move(notes));
        return parts;
    }
    std::shared_ptr<zt::IPageLine> current;
    for (auto& note : notes) {
        auto line = lineOf(note);
        if (parts.empty() || !zt::IsSamePageLine(line, current)) {
            parts.emplace_back();
            current = std::move(line);
        }
        parts.back().push_back(std::move(note));
    }
    return parts;
}

std::pair<TieablePtr, TieablePtr> Beam::PartEndsAt(int tick) const {
    auto ends = LiveEnds();
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    if (!view || !ends.first || !ends.second) return ends;
    const auto firstLine = view->FindLine(ends.first->GetTick());
    if (zt::IsSamePageLine(firstLine, view->FindLine(ends.second->GetTick()))) return ends;
    const auto line = view->FindLine(tick);
    TieablePtr first;
    TieablePtr last;
    for (const auto& entry : m_notes) {
        auto note = entry.lock();
        if (!note || !zt::IsSamePageLine(view->FindLine(note->GetTick()), line)) continue;
        if (!first) first = note;
        last = std::move(note);
    }
    if (!first) return ends;
    return {std::move(first), std::move(last)};
}

int Beam::ClampedX(int tick, const TieablePtr& first, const TieablePtr& last, const BeamEndPoints& ends) const {
    if (!first || !last) return ends.x1;
    const int clampedTick = std::clamp(tick, first->GetTick(), std::max(first->GetTick(), last->GetTick()));
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    const int x = view ? view->TickToX(clampedTick, zt::kInterpolatedMark) : ends.x1;
    return std::clamp(x, std::min(ends.x1, ends.x2), std::max(ends.x1, ends.x2));
}

int Beam::GetYAtTick(int tick) const {
    const auto [first, last] = PartEndsAt(tick);
    if (!first || !last) return 0;
    const auto ends = GetEndPoints(first, last);
    if (ends.x1 == ends.x2) return m_stemDirection == 1 ? std::max(ends.y1, ends.y2) : std::min(ends.y1, ends.y2);
    const int x = ClampedX(tick, first, last, ends);
    return zt::RoundToInt(static_cast<double>(x - ends.x1) / (ends.x2 - ends.x1) * (ends.y2 - ends.y1) + ends.y1);
}

int Beam::EndsForTick(int tick) const {
    const auto [first, last] = LiveEnds();
    if (!first || !last) return 1;
    const auto ends = GetEndPoints(first, last);
    if (ends.x1 == ends.x2) return 1;
    const int x = ClampedX(tick, first, last, ends);
    const int quarter = (ends.x2 - ends.x1) / 4;
    if (x <= ends.x1 + quarter) return 0;
    if (x >= ends.x2 - quarter) return 2;
    return 1;
}

// Dragging

bool Beam::HasDraggableEnds() const {
    if (m_notes.empty()) return false;
    const auto first = m_notes.front().lock();
    const auto last = m_notes.back().lock();
    if (!first || !last) return false;
    return first->GetTick() != last->GetTick() || first->GetXOffset() != last->GetXOffset();
}

void Beam::MoveTo(const owl::TPoint&, int partKind) {
    if (!HasDraggableEnds()) return;
    auto song = LockBeamSong(m_services->song, 842);
    if (!song) return;
    if (partKind == 30) song->StartNewOperation(LoadResString(zt::ids::kMoveBeamString));
    if (partKind == 1020 || partKind == 1021) song->StartNewOperation(LoadResString(zt::ids::kAdjustBeamString));
}

bool Beam::RaiseEndsAt(int tick) {
    const int step = m_stemDirection == 1 ? 1 : -1;
    const int ends = EndsForTick(tick);
    bool moved = false;
    if (ends != 2) moved = SetLeftEnd(m_leftEnd + step) || moved;
    if (ends != 0) moved = SetRightEnd(m_rightEnd + step) || moved;
    return moved;
}

void Beam::DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>&, int, int,
                  int partKind) {
    if ((m_services->context && m_services->context->IsPlayBusy()) || !HasDraggableEnds()) return;
    const int shortest = Extension(true);
    const int width = m_services->context ? m_services->context->GetWidth() : 100;
    const int dy = zt::RoundToInt(2.0 * (to.y - from.y) / width);
    if (partKind == 1020 || partKind == 30) SetLeftEnd(m_leftEnd - dy);
    if (partKind == 1021 || partKind == 30) SetRightEnd(m_rightEnd - dy);

    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    const auto notes = GetLiveNotes();
    if (!view || notes.empty() || !view->FindLine(notes.front()->GetTick())) return;
    const bool up = m_stemDirection == 1;
    for (const auto& note : notes) {
        const auto line = view->FindLine(note->GetTick());
        if (!line) continue;
        const auto stave = note->GetStave();
        // Each pass moves an end one step within 0..127, so the loop ends.
        while (true) {
            const int head = line->YToDisplayPitch(stave, note->GetY(), note->GetTick());
            const int atLine = line->YToDisplayPitch(stave, GetYAtTick(note->GetTick()), note->GetTick());
            const int stem = up ? atLine - head : head - atLine;
            if (stem >= shortest || !RaiseEndsAt(note->GetTick())) break;
        }
    }
    NotifyNotesChanged();
    FireAction(kBeamChanged);
}

// Display objects

zt::DisplayObjectList Beam::CreateDisplayObjects() {
    const auto extremes = GetExtremeNotes();
    if (!extremes.first || !extremes.last || !extremes.highest || !extremes.lowest) return {};
    auto* view = PageView();
    const auto stave = extremes.first->GetStave();
    if (!view || !stave || !zt::IsStaveShownOnTarget(*m_services->context, *stave, false)) return {};
    const bool grace = extremes.first->IsGraceNote() != 0;
    const int scale = m_services->context->GetHorizontalScale();
    int offset = grace ? scale / 4 : scale / 2;
    if (m_stemDirection == 0) offset = -offset;

    const auto range = view->GetPageTickRange();
    const auto onPage = [&range](int tick) { return tick >= range.start && tick <= range.end; };
    const int w = m_services->context->GetWidth();
    const bool up = m_stemDirection == 1;
    const auto self = GetSelf();
    const auto parts = LineParts(GetLiveNotes());
    zt::DisplayObjectList objects;
    // Each line that holds notes of the beam draws its part of it, marked by its first tick;
    // a beam on one line is the one part.
    for (const auto& part : parts) {
        const int firstTick = part.front()->GetTick();
        const int lastTick = part.back()->GetTick();
        const auto line = view->FindLine(firstTick);
        if (!onPage(firstTick) || !onPage(lastTick) || (parts.size() > 1 && !line)) continue;
        const auto ends = PartEndPoints(part, parts.size() > 1);
        // The rectangle reaches from the beam line to the note farthest from it, so that every
        // stem the beam draws lies inside it, on to the chords' notes that the beam leaves out.
        int highestY = std::numeric_limits<int>::max();
        int lowestY = std::numeric_limits<int>::min();
        // Not laid out: no part.
        if (std::any_of(part.begin(), part.end(), [](const auto& note) { return note->GetY() < 0; })) continue;
        for (const auto& note : WithChordStems(part)) {
            if (note->GetY() < 0) continue;
            highestY = std::min(highestY, note->GetY());
            lowestY = std::max(lowestY, note->GetY());
        }
        if (lowestY < highestY) continue;
        const int top = up ? std::min(ends.y1, ends.y2) : highestY;
        const int bottom = up ? lowestY : std::max(ends.y1, ends.y2);
        const int index = parts.size() > 1 ? firstTick : -1;
        objects.push_back(CreateDisplayObject(
            {(ends.x1 + ends.x2) / 2 + offset, (ends.y1 + ends.y2) / 2},
            {std::min(ends.x1, ends.x2) - 2 * w, top - w, std::max(ends.x1, ends.x2) + 2 * w, bottom + w}, self, 30,
            line, index));
    }
    if (objects.empty()) return objects;
    const bool selectEnds = PreferencesOf(m_services->context).selectBeamEnds;
    const bool apart = extremes.first->GetTick() != extremes.last->GetTick() ||
                       extremes.first->GetXOffset() != extremes.last->GetXOffset();
    if (!selectEnds || !apart) return objects;
    // The handles stand at the beam's own ends, each on its line.
    const auto addHandle = [&](const Notes& part, bool left) {
        const int tick = left ? part.front()->GetTick() : part.back()->GetTick();
        if (!onPage(tick)) return;
        const auto ends = PartEndPoints(part, parts.size() > 1);
        const owl::TPoint at = left ? owl::TPoint{ends.x1 + offset, ends.y1} : owl::TPoint{ends.x2 + offset, ends.y2};
        objects.push_back(
            CreateDisplayObject(at, {at.x, at.y, at.x, at.y}, self, left ? 1020 : 1021, view->FindLine(tick), -1));
    };
    addHandle(parts.front(), true);
    addHandle(parts.back(), false);
    return objects;
}

BeamEndPoints Beam::PartEndPoints(const Notes& part, bool parted) const {
    auto ends = GetEndPoints(part.front(), part.back());
    if (!parted || ends.x1 != ends.x2) return ends;
    // A part of one chord: its stubs run towards the break, level, so that the line it
    // continues on has a length to be drawn along.
    const auto [first, last] = LiveEnds();
    const int stub = 2 * m_services->context->GetWidth();
    const bool continues = part.back() != last;
    ends.x2 = continues ? ends.x1 + stub : ends.x1;
    if (!continues) ends.x1 -= stub;
    ends.y2 = ends.y1;
    return ends;
}

std::shared_ptr<Beam> CreateBeam(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, int leftEnd, int rightEnd, int stemDirection) {
    return std::make_shared<Beam>(services, track, stave, leftEnd, rightEnd, stemDirection);
}
