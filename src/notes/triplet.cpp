/*
 * Places the two ends of a tuplet's curve, stores its note count and span, and does the arithmetic
 * that squeezes notes into that span. The inherited curve code asks for the start and end points,
 * and both go through one routine that treats notes and rests differently. The static functions
 * hold no state: they take count and span as arguments and answer offsets, which callers apply to
 * the notes. Detaching the mark undoes that squeeze by zeroing the notes' duration offsets.
 */
#include "notes/triplet.h"

#include <algorithm>

#include "core/actiontype.h"
#include "core/helpers.h"
#include "core/isong.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/track.h"

namespace {

// Null for an empty pointer as well as for an object of another class, so one test in the callers
// covers both. The result is borrowed from the shared pointer.
const MusicObjectImpl* AsTripletObject(const std::shared_ptr<zt::ITieable>& note) {
    return dynamic_cast<const MusicObjectImpl*>(note.get());
}

}  // namespace

Triplet::Triplet(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension, int endExtension,
                 int curvature)
    : TieImpl(services, track, stave, fromNote, toNote, flip, startExtension, endExtension, curvature, ObjectType) {}

Triplet::~Triplet() {
    m_span.reset();
}

void Triplet::DetachAttachments() {
    ReleaseNotes();
    if (auto from = GetFromNote()) from->SetTripletRight(nullptr);
    if (auto to = GetToNote()) to->SetTripletLeft(nullptr);
}

// Both ends are needed to know the range. They may stand in either order, hence the min and max.
void Triplet::ReleaseNotes() {
    const auto from = GetFromNote();
    const auto to = GetToNote();
    if (!from || !to) return;
    ReleaseNotes(std::min(from->GetTick(), to->GetTick()), std::max(from->GetTick(), to->GetTick()));
}

void Triplet::ReleaseNotes(int firstTick, int lastTick) {
    const auto song = m_services->song.lock();
    const auto* notes = song ? song->GetNoteList() : nullptr;
    const auto anchor = GetFromNote() ? GetFromNote() : GetToNote();
    if (!notes || !anchor) return;
    const auto track = anchor->GetTrack();
    const auto stave = anchor->GetStave();
    // A note that starts or ends a different tuplet keeps its offset, since that tuplet still
    // shortens it.
    const auto endsAnother = [this](const std::shared_ptr<zt::ITieable>& link) { return link && link.get() != this; };
    for (const auto& entry : notes->EntriesInTickRange(firstTick, lastTick)) {
        auto* note = AsNotationObject(entry.get());
        if (!note || !note->IsNoteLike() || note->GetDurationOffset() == 0) continue;
        if (note->GetTrack() != track || note->GetStave() != stave) continue;
        if (endsAnother(note->GetTripletLeft()) || endsAnother(note->GetTripletRight())) continue;
        note->SetDurationOffset(0);
    }
}

void Triplet::Activate(int, int, int) {
    FlipAsOperation("Flip Triplet", "triplet", 172);
}

void Triplet::MoveTo(const owl::TPoint&, int) {
    StartOperation(LoadResString(zt::ids::kEditTripletString));
}

owl::TPoint Triplet::EndAt(const zt::ITieable& note, bool allowDoubleDots) const {
    const int w = Width();
    const int h = HorizontalScale();
    const bool stemUp = note.HasTail();
    int x = note.GetX();
    if (const auto* shifted = dynamic_cast<const Note*>(&note)) x += shifted->GetVoiceShift();
    int y = 0;
    // On the stem side the end sits at the stem's tip, half a head scale off the note's x; on the
    // other side it sits half a spacing beyond the note's y. With a spacing of 40, flip 1 and a
    // note at y 200, the head side gives 200 - 20 - 10 = 170, clearance included.
    if (IsOnStemSide(note, m_flip)) {
        y = note.GetStemEndY(allowDoubleDots);
        x += stemUp ? h / 2 : -h / 2;
    } else {
        if (note.IsHeadFlipped()) x += stemUp ? h : -h;
        y = m_flip == 1 ? note.GetY() - w / 2 : note.GetY() + w / 2;
    }
    const int clearance = w / 4;
    return {x, m_flip == 1 ? y - clearance : y + clearance};
}

owl::TPoint Triplet::EndAtRest(const zt::ITieable& rest, const std::shared_ptr<zt::ITieable>& other,
                               bool allowDoubleDots) const {
    const int w = Width();
    const auto* glyph = dynamic_cast<const zt::IGlyphObject*>(&rest);
    const auto ink = glyph ? zt::RestGlyphInkOf(glyph->GetGlyphCode()) : std::nullopt;
    // Hundredths of a spacing, up positive; y grows downwards.
    const int edge = !ink ? 0 : m_flip == 1 ? -ink->up * w / 100 : -ink->down * w / 100;
    const int clearance = w / 4;
    int y = rest.GetY() + edge + (m_flip == 1 ? -clearance : clearance);
    // Opposite a note, the rest's end goes at least as far out as the note's end, so the mark does
    // not dip toward the rest. Between two rests each end keeps its own height.
    if (other && other->IsNoteLike()) {
        const int level = EndAt(*other, allowDoubleDots).y;
        y = m_flip == 1 ? std::min(y, level) : std::max(y, level);
    }
    return {rest.GetX(), y};
}

owl::TPoint Triplet::EndOf(const std::shared_ptr<zt::ITieable>& end, const std::shared_ptr<zt::ITieable>& other,
                           bool allowDoubleDots) const {
    if (!end) return {};
    return end->IsNoteLike() ? EndAt(*end, allowDoubleDots) : EndAtRest(*end, other, allowDoubleDots);
}

owl::TPoint Triplet::GetStartPoint(bool allowDoubleDots) const {
    return EndOf(GetFromNote(), GetToNote(), allowDoubleDots);
}

owl::TPoint Triplet::GetEndPoint(bool allowDoubleDots) const {
    return EndOf(GetToNote(), GetFromNote(), allowDoubleDots);
}

std::shared_ptr<zt::IUndoable> Triplet::CreateUndoCopy() const {
    return std::make_shared<Triplet>(*this);
}

void Triplet::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // The base restores the shape first; a snapshot of another class leaves count and span alone.
    TieImpl::RestoreBaseUndoData(snapshot);
    if (const auto* other = dynamic_cast<const Triplet*>(&snapshot)) {
        m_count = other->m_count;
        m_span = other->m_span;
    }
}

void Triplet::SetSpan(int span) {
    // An empty span equals no number, so a first value is stored even when it is 0. The undo copy
    // must be built before the assignment, or it would hold the new value.
    if (!IsEditAllowed() || m_span == span) return;
    BuildUndoObject();
    m_span = span;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void Triplet::SetCount(int count) {
    if (!IsEditAllowed() || m_count == count) return;
    BuildUndoObject();
    m_count = count;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

int Triplet::CountTupletNotes(const std::shared_ptr<zt::ITieable>& first, const std::shared_ptr<zt::ITieable>& last) {
    const auto* from = AsTripletObject(first);
    const auto* to = AsTripletObject(last);
    if (!from || !to) return 0;
    // A first note without length counts as one note; nothing sensible divides by it.
    if (from->GetDuration() == 0) return 1;
    // With a first duration of 240 and ticks 0 and 480 this gives 480 / 240 + 1 = 3. The division
    // drops any remainder, so ticks already squeezed to 0 and 320 would give 2.
    return (to->GetTick() - from->GetTick()) / from->GetDuration() + 1;
}

// Reads the span back from a note's offset: duration 240, offset -80 and n 3 give 160 * 3 / 240 =
// 2. An unsqueezed note would give n itself, so n - 1 is answered instead.
int Triplet::ScaleTupletLength(int n, const std::shared_ptr<zt::ITieable>& note) {
    const auto* object = AsTripletObject(note);
    if (!object) return n - 1;
    const double d = object->GetDuration();
    if (d == 0) return 0;
    const int v = zt::RoundToInt((d + object->GetDurationOffset()) * n / d);
    return v == n ? n - 1 : v;
}

// The change that makes a note last span / count of its duration: 240 in a 3 over 2 tuplet gives
// 480 / 3 - 240 = -80.
int Triplet::TupletDurationOffset(int count, int span, const std::shared_ptr<zt::ITieable>& note) {
    const auto* object = AsTripletObject(note);
    if (!object || count == 0) return 0;
    const double d = object->GetDuration();
    return zt::RoundToInt(span * d / count - d);
}

// Measured from the tuplet's start, so rounding does not add up from note to note. In a 3 over 2
// tuplet, notes 0, 240 and 480 ticks in move by 0, -80 and -160.
int Triplet::TupletStartOffset(int count, int span, int startTick, const std::shared_ptr<zt::ITieable>& note) {
    const auto* object = AsTripletObject(note);
    if (!object || count == 0) return 0;
    const double t = static_cast<double>(object->GetTick()) - startTick;
    return zt::RoundToInt(t * span / count - t);
}

// Count and span are not among the arguments; SetCount and SetSpan store them afterwards.
std::shared_ptr<Triplet> CreateTriplet(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                       const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                       const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                       int endExtension, int curvature) {
    return std::make_shared<Triplet>(services, track, stave, fromNote, toNote, flip, startExtension, endExtension,
                                     curvature);
}
