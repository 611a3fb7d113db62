#include "notes/note.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include <boost/lexical_cast.hpp>
#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/articulationnames.h"
#include "core/contextvalueguard.h"
#include "core/displaysettings.h"
#include "core/editnoteargs.h"
#include "core/editselectedargs.h"
#include "core/enumnames.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/notelengths.h"
#include "core/positiontext.h"
#include "core/selectionvalues.h"
#include "core/sharedtexts.h"
#include "core/tones.h"
#include "core/valueramp.h"
#include "notes/beam.h"
#include "notes/chordlayout.h"
#include "notes/inoteeditor.h"
#include "notes/notelayout.h"
#include "notes/triplet.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "song/pitchutils.h"
#include "song/stave.h"
#include "song/track.h"

namespace {

// None for no points.
std::shared_ptr<const Note::AfterTouches> SharedPoints(Note::AfterTouches points) {
    if (points.empty()) return nullptr;
    return std::make_shared<const Note::AfterTouches>(std::move(points));
}

bool SameAfterTouches(const Note::AfterTouches& a, const Note::AfterTouches& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AfterTouch& x, const AfterTouch& y) {
        // Fresh points all carry id 0, so the id alone cannot tell an edited list apart.
        return x.GetKind() == y.GetKind() && x.IsSameObject(y) && x.GetOffset() == y.GetOffset() &&
               x.GetValue() == y.GetValue();
    });
}

}  // namespace

Note::Note(const zt::ModelServices& services, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
           const Placement& placement, Fields fields, const Links& links)
    : BaseNoteImpl(services, std::move(track), std::move(stave), placement.tick, placement.tone, ObjectType, placement.flags,
                   /*selected=*/false, placement.tripletNote, placement.graceNote, placement.playStartOffset,
                   placement.durationOffset, placement.horizontalOffset, links, /*hideTail=*/false,
                   static_cast<std::uint8_t>(placement.channel), kNoteOn),
      m_duration(fields.duration),
      m_velocity(static_cast<std::uint16_t>(fields.velocity)),
      m_patch(static_cast<std::uint16_t>(fields.patch)),
      m_stemDirection(fields.stemDirection),
      m_headKind(fields.headKind),
      m_articulation(fields.articulation),
      m_accidentalOffset(fields.accidentalOffset),
      m_headFlipped(fields.headFlipped),
      m_showAccidental(fields.showAccidental),
      m_afterTouches(SharedPoints(std::move(fields.afterTouches))) {}

const Note::AfterTouches& Note::GetAfterTouches() const {
    static const AfterTouches none;
    return m_afterTouches ? *m_afterTouches : none;
}

void Note::Dump(std::ostream& out) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    int channel = m_channel;
    if (m_channel == kTrackChannel) {
        // Without a track the stored 255 is all there is to show.
        if (auto track = GetTrack()) channel = track->GetChannel();
    }
    out << "\t"
        << "noteon\t"
        << "\tchan\t" << channel;
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("note", 2309) << " attempting to lock song";
        return;
    }
    out << "\tpitch\t" << GetPitch() << "\tvel\t" << m_velocity << "\n";
}

std::shared_ptr<zt::IUndoable> Note::CreateUndoCopy() const {
    return std::make_shared<Note>(*this);
}

void Note::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* that = dynamic_cast<const Note*>(&snapshot)) RestoreRefiled(*that);
    if (m_services->undoManager) {
        m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
        if (m_services->undoManager->IsBusy()) NotifyAttachmentsChanged();
    }
}

void Note::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* that = dynamic_cast<const Note*>(&snapshot)) {
        m_duration = that->m_duration;
        m_velocity = that->m_velocity;
        m_patch = that->m_patch;
        m_stemDirection = that->m_stemDirection;
        m_headFlipped = that->m_headFlipped;
        m_headKind = that->m_headKind;
        m_articulation = that->m_articulation;
        m_showAccidental = that->m_showAccidental;
        m_afterTouches = that->m_afterTouches;
        m_accidentalOffset = that->m_accidentalOffset;
        // SetChannel snapshots before it changes the channel, so undo gives it back too.
        RestoreChannel(*that);
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

bool Note::HasTail() const {
    if (const auto* beam = AsNotationObject(LinkAt(LinkSet::BeamLink).get())) return beam->GetTailFlag() == kStemUp;
    return m_stemDirection == kStemUp;
}

void Note::NotifyAttachmentsChanged() {
    const std::shared_ptr<zt::ITieable> attached[] = {GetBeam(),      GetTieLeft(),     GetTieRight(),    GetSlurLeft(),
                                                      GetSlurRight(), GetTripletLeft(), GetTripletRight()};
    for (const auto& object : attached) {
        if (object) object->NotifyChanged();
    }
}

void Note::SetVelocity(int velocity) {
    Change(m_velocity, static_cast<std::uint16_t>(velocity));
}

void Note::SetPatch(int patch) {
    Change(m_patch, static_cast<std::uint16_t>(patch));
}

void Note::SetStemDirection(int direction) {
    // Only up and down exist; anything but 0 reads as up.
    Change(m_stemDirection, static_cast<std::int32_t>(direction == kStemDown ? kStemDown : kStemUp));
}

void Note::SetHeadFlipped(bool flipped) {
    Change(m_headFlipped, flipped);
}

void Note::SetHeadKind(int kind) {
    Change(m_headKind, static_cast<std::int32_t>(kind));
}

void Note::SetArticulation(int articulation) {
    Change(m_articulation, static_cast<std::int32_t>(articulation));
}

void Note::SetShowAccidental(bool show) {
    Change(m_showAccidental, show);
}

void Note::SetAccidentalOffset(int offset) {
    Change(m_accidentalOffset, static_cast<std::int32_t>(offset));
}

void Note::SetAfterTouches(const AfterTouches& points) {
    if (!IsEditAllowed() || SameAfterTouches(GetAfterTouches(), points)) return;
    BuildUndoObject();
    m_afterTouches = SharedPoints(AfterTouches(points));
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

std::shared_ptr<Note> CreateNote(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                 const std::shared_ptr<Stave>& stave, const Note::Placement& placement,
                                 Note::Fields fields, const MusicObjectImpl::Links& links) {
    return std::make_shared<Note>(services, track, stave, placement, std::move(fields), links);
}

std::shared_ptr<Note> CreatePaletteNote(const zt::ModelServices& services, int duration, int stemDirection,
                                        int headKind, int articulation, int sharpOrFlat) {
    const int velocity = PreferencesOf(services.context).defaultNoteVelocity;
    return CreateNote(services, nullptr, nullptr, {.flags = {.m_sharpOrFlat = sharpOrFlat}},
                      {.duration = duration,
                       .velocity = velocity,
                       .stemDirection = stemDirection,
                       .headKind = headKind,
                       .articulation = articulation});
}

// Geometry

int Note::AllowDoubleDots() const {
    return DisplaySettingsOf(m_services->context).AllowDoubleDottedNotes;
}

NoteLengthEntry Note::GetNoteValue(int duration, int allowDoubleDots) const {
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("note", 525) << " attempting to lock song";
        return {};
    }
    const auto& table = allowDoubleDots ? NoteDurationTable::GetLong() : NoteDurationTable::GetShort();
    return GetNoteLengthEntry(table, song->GetCrotchetDuration(), duration);
}

int Note::GetStemLength(int allowDoubleDots) const {
    const int value = GetNoteValue(DrawnDuration(), allowDoubleDots).value;
    return StemLengthOf(value) + FlagLift(value);
}

int Note::StemLengthOf(int value) const {
    const int u = m_services->context ? m_services->context->GetWidth() : 0;
    const bool up = HasTail();
    // Not symmetric: a quaver's stem is longer down than up, the shortest value's too.
    switch (value) {
    case 1:
        return up ? 9 * u / 2 : -9 * u / 2;
    case 2:
        return up ? 4 * u : -4 * u;
    case 3:
        return up ? 7 * u / 2 : -4 * u;
    case 4:
    case 5:
        return up ? 7 * u / 2 : -7 * u / 2;
    case 6:
    case 7:
        return 0;
    default:
        return up ? 5 * u : -11 * u / 2;
    }
}

int Note::GetStemEndY(bool allowDoubleDots) const {
    if (const auto* beam = dynamic_cast<const Beam*>(GetBeam().get())) return beam->GetYAtTick(GetTick());
    if (const auto beam = GetChordBeam()) return beam->GetYAtTick(GetTick());
    return GetY() - GetStemLength(allowDoubleDots ? 1 : 0);
}

int Note::GetBeamCount(int allowDoubleDots) const {
    const int value = GetNoteValue(m_duration, allowDoubleDots).value;
    return value >= 0 && value <= 3 ? 4 - value : 0;
}

owl::TRect Note::GetBoundingRect() const {
    const int u = m_services->context ? m_services->context->GetWidth() : 0;
    owl::TRect box = HasTail() ? owl::TRect(-u, -6 * u, 2 * u, 2 * u) : owl::TRect(-u, -2 * u, 2 * u, 6 * u);
    const auto [dots, value] = GetNoteValue(m_duration, AllowDoubleDots());
    if (IsStemlessValue(value)) box = owl::TRect(-3 * u / 2, -2 * u, -3 * u / 2 + 4 * u, 2 * u);
    const int accidental = m_flags.m_sharpOrFlat;
    const bool single = accidental == kFlatKind || accidental == kSharpKind || accidental == kNaturalKind;
    const bool doubled = accidental == kDoubleFlatKind || accidental == kDoubleSharpKind;
    const int room = single ? 2 * u : (doubled ? 4 * u : 0);
    box.left -= room;
    box.right += room;
    if (dots == 2) box.right += u;
    return box;
}

namespace {

using Kind = zt::DisplayObjectType;

}  // namespace

std::vector<std::shared_ptr<Note>> Note::ChordNotes() const {
    std::vector<std::shared_ptr<Note>> chord;
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto stave = GetStave();
    if (!list || !stave) return chord;
    // Its chord's notes share its tick, stave and place: the offset a user gave it, not the
    // x of the page in view, which holds other lines or none.
    const int offset = GetXOffset();
    const bool grace = IsGraceNote() != 0;
    list->ForEachNoteAt(GetTick(), *stave, [&](const NoteList::Entry& entry) {
        // Listed as a note: its class is Note.
        const auto* note = static_cast<const Note*>(static_cast<const MusicObjectImpl*>(entry.get()));
        if ((note->IsGraceNote() != 0) == grace && note->GetXOffset() == offset && note->IsVisible())
            chord.emplace_back(entry, const_cast<Note*>(note));
        return true;
    });
    if (std::find_if(chord.begin(), chord.end(), [this](const auto& note) { return note.get() == this; }) ==
        chord.end()) {
        chord.push_back(std::const_pointer_cast<Note>(std::static_pointer_cast<const Note>(GetSelf())));
    }
    return chord;
}

bool Note::StruckWithAny(const std::function<bool(const Note&)>& test) const {
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto stave = GetStave();
    if (!list || !stave) return false;
    // One reference for the visit to hold, small enough to need no allocation of its own: a
    // page asks this several times for each of its notes.
    struct Search {
        const Note* self;
        const std::function<bool(const Note&)>* test;
        bool found = false;
    } search{this, &test};
    list->ForEachNoteAt(GetTick(), *stave, [&search](const NoteList::Entry& entry) {
        // Listed as a note: its class is Note.
        const auto* note = static_cast<const Note*>(static_cast<const MusicObjectImpl*>(entry.get()));
        search.found = note != search.self && (*search.test)(*note);
        return !search.found;
    });
    return search.found;
}

std::shared_ptr<Beam> Note::GetChordBeam() const {
    if (GetBeam()) return nullptr;
    const auto value = GetNoteValue(DrawnDuration(), AllowDoubleDots()).value;
    if (IsStemlessValue(value)) return nullptr;
    const bool up = HasTail();
    if (!StruckWithAny([up](const Note& other) { return other.GetBeam() && other.HasTail() == up; })) return nullptr;
    for (const auto& other : ChordNotes()) {
        if (other.get() == this) continue;
        auto beam = std::dynamic_pointer_cast<Beam>(other->GetBeam());
        // A beam of this one chord is drawn as its stem and flag, which the note keeps beside.
        if (beam && (beam->GetTailFlag() == kStemUp) == HasTail() && !beam->IsOneChord()) return beam;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Note>> Note::NotesOnStem() const {
    const auto* beam = dynamic_cast<const Beam*>(GetBeam().get());
    const bool up = HasTail();
    // Most beams take whole chords: no need then to place every note struck at the tick.
    if (!beam || !StruckWithAny([up](const Note& other) { return !other.GetBeam() && other.HasTail() == up; }))
        return {std::const_pointer_cast<Note>(std::static_pointer_cast<const Note>(GetSelf()))};
    std::vector<std::shared_ptr<Note>> notes;
    for (auto& other : ChordNotes()) {
        const bool self = other.get() == this;
        if (self || (beam && other->GetChordBeam().get() == beam)) notes.push_back(std::move(other));
    }
    return notes;
}

namespace {

// The head centres of a chord's notes. A stem direction in which some head is flipped by hand
// (or by Auto Layout) keeps the flags as they are; otherwise its seconds are set apart here,
// by a black head's width `h` and, for the wider heads of semibreves and breves, by as much as
// they reach past a black head on either side (`spreads`, one per note).
// The up-stem heads stand `upShift` further right.
std::vector<int> ChordHeadXs(const std::vector<std::shared_ptr<Note>>& chord, const std::vector<int>& chordYs,
                             const std::vector<int>& spreads, int x, int u, int h, int upShift) {
    std::vector<int> xs(chord.size(), x);
    for (std::size_t i = 0; i < chord.size(); ++i) {
        if (chord[i]->HasTail()) xs[i] += upShift;
    }
    for (const bool up : {true, false}) {
        std::vector<std::size_t> members;
        std::vector<int> ys;
        bool flagged = false;
        for (std::size_t i = 0; i < chord.size(); ++i) {
            if (chord[i]->HasTail() != up) continue;
            members.push_back(i);
            ys.push_back(chordYs[i]);
            flagged = flagged || chord[i]->IsHeadFlipped();
        }
        int spread = 0;
        for (const std::size_t i : members) spread = std::max(spread, spreads[i]);
        const auto far = notes::FarSideHeads(ys, up, u);
        for (std::size_t k = 0; k < members.size(); ++k) {
            const bool across = flagged ? chord[members[k]]->IsHeadFlipped() : far[k];
            if (across) xs[members[k]] += up ? h + 2 * spread : -h - 2 * spread;
        }
    }
    return xs;
}

// What a head looks like: two heads of one place that look alike are printed as one.
struct HeadLook {
    int value = 0;  // black heads share one look
    int dots = 0;
    int kind = 0;
    friend bool operator==(const HeadLook&, const HeadLook&) = default;
};

HeadLook LookOf(const Note& note) {
    const auto length = note.GetNoteValue(note.DrawnDuration(), note.AllowDoubleDots());
    return HeadLook{std::max(length.value, kCrotchetValue), length.dots, note.GetHeadKind()};
}

// Whether a head of the up-stem voice and one of the down-stem voice would be drawn on each
// other: a second apart (or crossed by a second), or a unison of heads that look different.
bool VoicesMeet(int upY, const HeadLook& upLook, int downY, const HeadLook& downLook, int u) {
    const int apart = std::abs(upY - downY);
    if (apart <= u / 4) return !(upLook == downLook);
    return apart <= 3 * u / 4;
}

}  // namespace

// The x right of which a dot of the chord keeps clear of its up-stem tails: a dot beside a
// head would stand on the tail that hangs down from the stem. 0 when the chord has none. A
// beam that joins only the chord's own notes is drawn as a stem and tail too.
int Note::FlagRightEdge(const std::vector<std::shared_ptr<Note>>& chord, int upX, const Layout& l) const {
    const bool tailed = std::any_of(chord.begin(), chord.end(), [this, &l](const auto& note) {
        const int value = note->GetNoteValue(note->DrawnDurationOn(*l.line), AllowDoubleDots()).value;
        const auto* beam = dynamic_cast<const Beam*>(note->GetBeam().get());
        const bool flagged = (!note->GetBeam() && !note->GetChordBeam()) || (beam && beam->IsOneChord());
        return note->HasTail() && flagged && value >= 0 && value <= 3 && !note->IsTailHidden();
    });
    if (!tailed) return 0;
    const int t = DisplaySettingsOf(m_services->context).StemLineThickness;
    const int stemX = upX + l.h / 2 - 5 * t / 2;
    return stemX + notes::TailInkRight(l.u);
}

int Note::VoiceShift(const std::vector<std::shared_ptr<Note>>& chord, int h) const {
    const int u = m_services->context ? m_services->context->GetWidth() : 0;
    for (const auto& up : chord) {
        if (!up->HasTail()) continue;
        for (const auto& down : chord) {
            if (down->HasTail()) continue;
            if (VoicesMeet(up->GetY(), LookOf(*up), down->GetY(), LookOf(*down), u)) return h;
        }
    }
    return 0;
}

int Note::UnisonShift(const std::vector<std::shared_ptr<Note>>& chord, int h) const {
    // The longest undotted note of the key on this stem keeps the chord's place, and one whose
    // head looks like its head shares it: the others stand right, where no head hides their
    // dots.
    const auto place = [](const Note& note) { return std::pair{LookOf(note).dots, -note.m_duration}; };
    const Note* kept = this;
    for (const auto& other : chord) {
        if (other->GetTone() == GetTone() && other->HasTail() == HasTail() && place(*other) < place(*kept))
            kept = other.get();
    }
    return LookOf(*kept) == LookOf(*this) ? 0 : h;
}

int Note::GetVoiceShift() const {
    if (!m_services->context) return 0;
    // Only a down-stem voice, or the key struck again on its own stem, moves it: a quick look
    // before the chord is gathered.
    const bool up = HasTail();
    const int tone = GetTone();
    bool voices = false;
    bool unison = false;
    const bool both = StruckWithAny([&](const Note& other) {
        voices = voices || (up && !other.HasTail());
        unison = unison || (other.GetTone() == tone && other.HasTail() == up);
        return voices && unison;
    });
    if (!both && !voices && !unison) return 0;
    const int h = m_services->context->GetHorizontalScale();
    const int scaled = IsGraceNote() != 0 ? h / 2 : h;
    const auto chord = ChordNotes();
    return (voices ? VoiceShift(chord, scaled) : 0) + (unison ? UnisonShift(chord, scaled) : 0);
}

void Note::PlaceInChord(Layout& l) const {
    auto chord = ChordNotes();
    // A part held into a next line stands with the parts of its chord held in with it, where
    // they stand as far from it as on the note's own line; it restates no sign.
    const bool part = l.tick != GetTick();
    if (part) std::erase_if(chord, [&](const auto& note) { return note.get() != this && !note->DrawnInPartsAcross(l.tick); });
    const int ownY = part ? GetY() : 0;
    std::vector<int> ys;
    for (const auto& note : chord) ys.push_back(part ? l.y + note->GetY() - ownY : note->GetY());
    const int self = static_cast<int>(
        std::find_if(chord.begin(), chord.end(), [this](const auto& note) { return note.get() == this; }) -
        chord.begin());
    // Two voices whose heads would meet stand side by side, the up-stem one on the right.
    const int upShift = VoiceShift(chord, l.h);
    std::vector<int> spreads;
    for (const auto& note : chord) {
        const int value = note->GetNoteValue(note->DrawnDurationOn(*l.line), AllowDoubleDots()).value;
        spreads.push_back(note->m_headKind == kNormalHead ? notes::WholeHeadSpread(value, l.u) : 0);
    }
    auto xs = ChordHeadXs(chord, ys, spreads, l.x, l.u, l.h, upShift);
    // A note beside a longer one of its key on its stem stands right of it, its stem with it.
    int beside = 0;
    int ownBeside = 0;
    for (std::size_t i = 0; i < chord.size(); ++i) {
        const int shift = chord[i]->UnisonShift(chord, l.h);
        xs[i] += shift;
        beside = std::max(beside, shift);
        if (static_cast<int>(i) == self) ownBeside = shift;
    }
    l.xh = xs[static_cast<std::size_t>(self)];

    const bool doubleSharpSign = PreferencesOf(m_services->context).doubleSharpSymbol;
    std::vector<notes::AccidentalSign> signs;
    int mySign = -1;
    std::vector<int> dotted;
    int myDot = -1;
    int left = l.xh - l.headHalfWidth;
    int right = l.xh;
    for (std::size_t i = 0; i < chord.size(); ++i) {
        const auto& note = *chord[i];
        const auto length = note.GetNoteValue(note.DrawnDurationOn(*l.line), AllowDoubleDots());
        const bool whole = note.m_headKind == kNormalHead && IsStemlessValue(length.value);
        left = std::min(left, xs[i] - (whole ? 3 * l.u / 2 : l.u));
        // A dot keeps clear of the right side of a semibreve's or breve's wider head too.
        right = std::max(right, xs[i] + (whole ? notes::WholeHeadSpread(length.value, l.u) : 0));
        const int kind = part ? kNoAccidentalKind : note.ShownSharpOrFlat();
        if (IsWrittenAccidental(kind) && (note.DrawsAccidental() || &note == this)) {
            if (&note == this) mySign = static_cast<int>(signs.size());
            signs.push_back({ys[i], kind});
        }
        if (length.dots == 1 || length.dots == 2) {
            if (&note == this) myDot = static_cast<int>(dotted.size());
            dotted.push_back(ys[i]);
        }
    }
    l.accidentalLeft = left;
    if (mySign >= 0 && DrawsAccidental()) {
        l.accidentalLeft += notes::AccidentalShifts(signs, l.u, doubleSharpSign)[static_cast<std::size_t>(mySign)];
    }
    // Only a dotted note's dots stand there: the chord's flags are asked for those alone.
    const bool hasDots = l.length.dots == 1 || l.length.dots == 2;
    l.dotX = hasDots ? std::max(right + l.h / 2, FlagRightEdge(chord, l.x + upShift + beside, l)) : right + l.h / 2;
    l.dotY = myDot >= 0 ? notes::DotHeights(dotted, l.top, l.u0)[static_cast<std::size_t>(myDot)] : l.y;
    // The stem and tail go with the head.
    if (l.up) l.x += upShift;
    l.x += ownBeside;
}

void Note::AddPiece(Layout& layout, int kind, const owl::TPoint& anchor, const owl::TRect& rect) {
    layout.pieces.push_back(CreateDisplayObject(anchor, rect, GetSelf(), kind, layout.line, -1));
}

bool Note::StartLayout(Layout& layout) const {
    auto* view = PageView();
    auto line = view ? view->FindLine(GetTick()) : nullptr;
    if (!line) return false;
    layout.line = line;
    layout.tick = GetTick();
    layout.x = GetX();
    layout.y = GetY();
    layout.up = HasTail();
    layout.u0 = m_services->context->GetWidth();
    // The line places its staves at the full spacing: their lines are found before a grace
    // note's size is in force.
    if (!FindStaveLines(layout)) return false;
    layout.graceSize.emplace(*m_services->context, IsGraceNote() != 0);
    layout.u = m_services->context->GetWidth();
    return PlaceOnLine(layout);
}

bool Note::FindStaveLines(Layout& layout) const {
    const auto stave = GetStave();
    layout.top = stave ? layout.line->DisplayPitchToY(stave, kTopLinePitch, -1) : -1;
    if (layout.top < 0) return false;
    layout.bottom = layout.top + 4 * layout.u0;
    return true;
}

bool Note::PlaceOnLine(Layout& layout) const {
    layout.h = m_services->context->GetHorizontalScale();
    layout.xh = layout.x;
    if (IsHeadFlipped()) layout.xh = layout.up ? layout.x + layout.h : layout.x - layout.h;
    layout.length = GetNoteValue(DrawnDurationOn(*layout.line), AllowDoubleDots());
    const bool whole = IsStemlessValue(layout.length.value);
    layout.headHalfWidth = m_headKind == kNormalHead && whole ? 3 * layout.u / 2 : layout.u;
    PlaceInChord(layout);
    return true;
}

int Note::FlagLift(int value) const {
    // The head of a second set right of an up stem stands where the flag hangs from the stem's
    // end: the stem goes a spacing further and the flag with it. Found from the chord's steps
    // alone, as the spacing asks for it before any line holds the note.
    if (!HasTail() || value < 0 || value > 3 || !m_services->context) return 0;
    // Only a head a step over another of its stem can stand right of it: a quick look first.
    // The x (a look-up on the page) only for a head that could stand there.
    const int below = GetTone() - 1;
    std::optional<int> x;
    if (!IsHeadFlipped() && !StruckWithAny([&](const Note& other) {
            if (!other.HasTail() || other.GetTone() != below) return false;
            if (!x) x = GetX();
            return other.GetX() == *x;
        }))
        return 0;
    const int u = m_services->context->GetWidth();
    std::vector<int> ys;
    bool flipped = false;
    int self = -1;
    for (const auto& note : ChordNotes()) {
        if (!note->HasTail()) continue;
        // The flag hangs at the farthest head only.
        if (note->GetTone() > GetTone()) return 0;
        if (note.get() == this) self = static_cast<int>(ys.size());
        ys.push_back(-note->GetTone() * u / 2);
        flipped = flipped || note->IsHeadFlipped();
    }
    if (self < 0) return 0;
    const bool right = flipped ? IsHeadFlipped() : notes::FarSideHeads(ys, true, u)[static_cast<std::size_t>(self)];
    return right ? u : 0;
}

zt::DisplayObjectList Note::CreateDisplayObjects() {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("note", 644) << " CreateDisplayObjects id " << GetId();
    // A hidden note is heard, not drawn: none of it may take room or push other signs away.
    if (!IsVisible()) return {};
    auto* view = PageView();
    auto line = view ? view->FindLine(GetTick()) : nullptr;
    if (!line) return {};
    Layout layout;
    if (!StartLayout(layout)) return {};
    AddLedgerLines(layout);
    AddHead(layout);
    AddAccidental(layout);
    AddDots(layout);
    AddStemAndTail(layout);
    AddArticulation(layout);
    // Held past a line that goes on inside its bar: tied on to its part on the next line. A tie
    // to the next note crosses that break itself.
    if (line->EndsInsideBar() && DrawnInPartsAcross(line->GetEndTick())) {
        if (!GetTieRight()) AddHeldTie(layout, false);
        auto parts = CreateHeldPartObjects(line->GetEndTick());
        layout.pieces.insert(layout.pieces.end(), parts.begin(), parts.end());
    }
    return std::move(layout.pieces);
}

std::optional<owl::TRect> Note::GetDotsInk() const {
    Layout l;
    if (!m_services->context || !StartLayout(l)) return std::nullopt;
    // As AddDots places them.
    if (l.length.dots == 1) return owl::TRect{l.dotX, l.dotY - l.u / 2, l.dotX + l.u, l.dotY + l.u / 2};
    if (l.length.dots == 2) return owl::TRect{l.dotX, l.dotY - (l.u / 2 + 5), l.dotX + 2 * l.u / 3 + l.u + 5, l.dotY + l.u / 2 + 5};
    return std::nullopt;
}

Note::SideInk Note::GetSideInk() const {
    SideInk ink;
    Layout l;
    if (!m_services->context || !StartLayout(l)) return ink;
    // As AddDots places them.
    if (l.length.dots == 1) ink.dotsRight = l.dotX + l.u;
    if (l.length.dots == 2) ink.dotsRight = l.dotX + 2 * l.u / 3 + l.u + 5;
    const auto chord = ChordNotes();
    for (const auto& note : chord) {
        Layout other;
        const auto sign = note.get() == this ? SignInkOf(l) : (note->StartLayout(other) ? note->SignInkOf(other) : std::nullopt);
        if (sign) ink.signs.push_back(*sign);
    }
    const int spread = IsStemlessValue(l.length.value) ? notes::WholeHeadSpread(l.length.value, l.u) : 0;
    ink.headLeft = l.xh - l.h / 2 - spread;
    ink.headRight = l.xh + l.h / 2 + spread;
    if (IsStemlessValue(l.length.value)) return ink;
    // As AddStemAndTail (or the beam) draws it: from the chord's farthest head on its side to
    // its end.
    const int t = DisplaySettingsOf(m_services->context).StemLineThickness;
    const int reach = l.h / 2 - 5 * t / 2;
    int farHead = l.y;
    for (const auto& note : chord) {
        if (note->HasTail() != l.up) continue;
        farHead = l.up ? std::max(farHead, note->GetY()) : std::min(farHead, note->GetY());
    }
    const int end = GetStemEndY(AllowDoubleDots() != 0);
    ink.stem = StemInk{l.up ? l.x + reach : l.x - reach, std::min(farHead, end), std::max(farHead, end)};
    if (l.up) ink.flag = UpFlagInk(chord, ink.stem->x, l);
    return ink;
}

std::optional<Note::FlagInk> Note::UpFlagInk(const std::vector<std::shared_ptr<Note>>& chord, int stemX,
                                             const Layout& l) const {
    // The highest head of the upward stem draws the flag (as AddStemAndTail, or the beam that
    // joins the chord alone), raised with the stem where a head of a second stands under it.
    const Note* top = nullptr;
    for (const auto& note : chord) {
        if (note->HasTail() && (!top || note->GetY() < top->GetY())) top = note.get();
    }
    if (!top || top->IsTailHidden() || top->GetChordBeam()) return std::nullopt;
    const auto* beam = dynamic_cast<const Beam*>(top->GetBeam().get());
    if (top->GetBeam() && !(beam && beam->IsOneChord())) return std::nullopt;
    const int value = top->GetNoteValue(top->DrawnDurationOn(*l.line), AllowDoubleDots()).value;
    if (value < 0 || value > kQuaverValue) return std::nullopt;
    const int foot = top->GetY() - top->FlagLift(value) - notes::TailInkAbove(value, l.u);
    return FlagInk{stemX + notes::TailInkRight(l.u), foot};
}

std::optional<Note::SignInk> Note::SignInkOf(const Layout& l) const {
    // As AddAccidental places it, with the ink the music font draws around that place.
    const int kind = ShownSharpOrFlat();
    if (!DrawsAccidental() || kind < kFlatKind || kind > kDoubleSharpKind) return std::nullopt;
    const int a = l.accidentalLeft - l.u / 2 + m_accidentalOffset;
    const auto ink = notes::AccidentalInk(kind, PreferencesOf(m_services->context).doubleSharpSymbol);
    return SignInk{a - ink.left * l.u / 100, l.y - ink.above * l.u / 100, l.y + ink.below * l.u / 100};
}

namespace {

// How far a note's drawn head reaches either side of its x.
int HeadHalfInk(const Note& note, int value, int h, int space) {
    const bool wide = IsStemlessValue(value) && note.GetHeadKind() != Note::kDrumHead;
    return h / 2 + (wide ? notes::WholeHeadSpread(value, space) : 0);
}

}  // namespace

std::pair<int, int> Note::LedgerSpan(const Layout& l, bool over) const {
    const int half = HeadHalfInk(*this, l.length.value, l.h, l.u0);
    int left = l.xh - l.u0;
    int right = l.xh + l.u0;
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto stave = GetStave();
    if (!list || !stave || IsGraceNote() != 0) return {left, right};
    const int tick = l.tick;
    // Only a start within a crotchet can stand close enough to meet the lines.
    const int near = m_services->context->GetCrotchetDuration();
    const int air = notes::LedgerAir(l.u0);
    // A neighbour's head beyond the same outer line meets the lines, or its own ledger lines
    // do: the lines of both stop either side of the middle between the heads.
    const auto neighbour = [&](const NoteList::Entry& entry, bool after) {
        if (!entry || entry->GetObjectType() != zt::NoteObjectType) return;
        const auto* note = static_cast<const Note*>(static_cast<const MusicObjectImpl*>(entry.get()));
        if (note->IsGraceNote() != 0 || !note->IsVisible() || !note->IsOnStave(stave)) return;
        const int y = note->GetY();
        if (y < 0 || (over ? y >= l.top : y <= l.bottom)) return;
        int x = note->GetX();
        if (x < 0) return;
        if (note->IsHeadFlipped()) x = note->HasTail() ? x + l.h : x - l.h;
        const int value = note->GetNoteValue(note->DrawnDuration(), note->AllowDoubleDots()).value;
        const int reach = HeadHalfInk(*note, value, l.h, l.u0);
        if (after) {
            right = std::min(right, (l.xh + half + x - reach) / 2 - air / 2);
        } else {
            left = std::max(left, (x + reach + l.xh - half + 1) / 2 + air / 2);
        }
    };
    // The stave's nearest chord either side on the line, within the crotchet: the first tick
    // that holds a visible note other than a grace note.
    const auto nearest = [&](int first, int last, bool after) {
        list->ForEachNoteTick(*stave, first, last, !after, [&](int t) {
            bool found = false;
            list->ForEachNoteAt(t, *stave, [&](const NoteList::Entry& entry) {
                // Listed as a note: its class is Note.
                const auto* note = static_cast<const Note*>(static_cast<const MusicObjectImpl*>(entry.get()));
                if (note->IsGraceNote() != 0 || !note->IsVisible()) return true;
                found = true;
                neighbour(entry, after);
                return true;
            });
            return !found;
        });
    };
    nearest(tick + 1, std::min(tick + near, l.line->GetEndTick() - 1), true);
    nearest(std::max(tick - near, l.line->GetStartTick()), tick - 1, false);
    // The lines never shrink under their head's width and its least overhang.
    const int least = notes::LeastLedgerOverhang(l.u0);
    return {std::min(left, l.xh - half - least), std::max(right, l.xh + half + least)};
}

void Note::AddLedgerLines(Layout& l) {
    if (l.y < l.top) {
        const auto [left, right] = LedgerSpan(l, true);
        AddPiece(l, Kind::NoteLedgerLines, {l.x, l.top}, {left, l.y - l.u0 / 4, right, l.top});
    } else if (l.y > l.bottom) {
        const auto [left, right] = LedgerSpan(l, false);
        AddPiece(l, Kind::NoteLedgerLines, {l.xh, l.bottom}, {left, l.bottom, right, l.y + l.u0 / 4});
    }
}

void Note::AddHead(Layout& l) {
    const int w = l.headHalfWidth;
    AddPiece(l, Kind::Note, {l.xh, l.y}, {l.xh - w, l.y - (l.u / 2 + 1), l.xh + w, l.y + (l.u / 2 + 1)});
}

int Note::ShownSharpOrFlat() const {
    const int own = m_flags.m_sharpOrFlat;
    if (IsWrittenAccidental(own)) return own;
    auto* view = PageView();
    const auto line = view ? view->FindLine(GetTick()) : nullptr;
    return line ? line->RestatedSharpOrFlat(*this) : own;
}

void Note::AddAccidental(Layout& l) {
    const int kind = ShownSharpOrFlat();
    if (!IsWrittenAccidental(kind)) return;
    const int u = l.u;
    // Half a sign's width left of the chord's heads (and of the signs nearer them), moved by
    // the accidental offset.
    const int a = l.accidentalLeft - u / 2 + m_accidentalOffset;
    const bool doubleSharpSign = PreferencesOf(m_services->context).doubleSharpSymbol;
    if (IsTwoSignAccidental(kind, doubleSharpSign)) {
        AddPiece(l, Kind::NoteAccident, {a - u + u / 2, l.y}, {a - u, l.y - 2 * u, a, l.y + 2 * u});
    }
    AddPiece(l, Kind::NoteAccident, {a + u / 2, l.y}, {a, l.y - 2 * u, a + u, l.y + 2 * u});
}

void Note::AddDots(Layout& l) {
    const int dots = l.length.dots;
    if (dots != 1 && dots != 2) return;
    const int u = l.u;
    // Right of every head of the chord, in a space (see PlaceInChord).
    int dx = l.dotX;
    const int dy = l.dotY;
    const owl::TPoint anchor{dx - l.h, dy + u / 2};
    if (dots == 1) {
        AddPiece(l, Kind::NoteDot, anchor, {dx, dy - u / 2, dx + u, dy + u / 2});
        return;
    }
    AddPiece(l, Kind::NoteDot, anchor, {dx, dy - u / 2, dx + 2 * u / 3, dy + u / 2});
    dx += 2 * u / 3;
    AddPiece(l, Kind::NoteDot, {anchor.x + 2 * u / 3, anchor.y}, {dx, dy - (u / 2 + 5), dx + u + 5, dy + u / 2 + 5});
}

void Note::AddStemAndTail(Layout& l) {
    const int value = l.length.value;
    // A beam draws its notes' stems, and those of the notes of their chords it leaves out
    // (not those of their parts held into a next line); semibreves and breves have none.
    const bool part = l.tick != GetTick();
    if (IsStemlessValue(value) || (!part && (GetBeam() || GetChordBeam()))) return;
    const int t = DisplaySettingsOf(m_services->context).StemLineThickness;
    const int reach = l.h / 2 - 5 * t / 2;
    const int sx = l.up ? l.x + reach : l.x - reach;
    int o = m_headKind == kDrumHead ? l.u / 2 : (m_headFlipped ? -l.u / 10 : l.u / 10);
    if (!l.up) o = -o;
    const int start = l.y + o;
    const int end = l.y - (StemLengthOf(value) + FlagLift(value));
    const int stemTop = std::min(start, end);
    const int stemBottom = std::max(start, end);
    AddPiece(l, Kind::NoteStem, {sx, start}, {sx - l.u0 / 2, stemTop, sx + l.u0 / 2, stemBottom});
    // A chord's flag hangs from its stem's end, at the farthest head's stem: the nearer heads'
    // stems run inside it, and a flag of theirs would hang among the heads.
    if (value < 0 || value > 3 || IsTailHidden()) return;
    const int x = GetX();
    const bool outdone = StruckWithAny([&](const Note& other) {
        return other.HasTail() == l.up && other.GetX() == x && (l.up ? other.GetY() < l.y : other.GetY() > l.y);
    });
    if (outdone) return;
    AddPiece(l, Kind::NoteTail, {l.x - l.h / 2, l.y + l.u / 2 + 1 - FlagLift(value)},
             {sx - l.u0 / 2, stemTop, sx + 2 * l.u, stemBottom});
}

std::optional<owl::TPoint> Note::ArticulationCentre(const Layout& l) const {
    if (m_articulation == kNone) return std::nullopt;
    const int u = l.u;
    // A chord's sign stands once, past its farthest head on the head side: drawn by every head
    // at its own place, the dots of a staccato chord would lie on the heads below them. The
    // farthest head with a sign draws it; a sign of the inner heads only, at that head's place.
    int y = l.y;
    if (const int x = GetX(); StruckWithAny([&](const Note& other) {
            if (!other.IsVisible() || other.HasTail() != l.up || other.GetX() != x) return false;
            const int otherY = other.GetY();
            if (l.up ? otherY <= l.y : otherY >= l.y) return false;
            if (other.GetArticulation() != kNone) return true;
            y = l.up ? std::max(y, otherY) : std::min(y, otherY);
            return false;
        }))
        return std::nullopt;
    // Measured down from a line, so that a head in a space over the stave counts as in a space.
    const int r = ((y - l.top) % u + u) % u;
    int ay = r < u / 4 ? (l.up ? y + u / 2 : y - u / 2) : y;
    int ax = l.xh;
    // Where another voice of the stave strikes with the note, its stem going the other way, the
    // sign stands past the note's stem end: on the head's side it would lie among the other
    // voice's heads.
    const auto track = GetTrack();
    const bool voices = StruckWithAny(
        [&](const Note& other) { return other.IsVisible() && other.GetTrack() != track && other.HasTail() != l.up; });
    switch (m_articulation) {
    case kStaccato:
    case kTenuto:
    case kMarcato:
        if (voices) {
            ay = GetStemEndY(AllowDoubleDots() != 0) + (l.up ? -u : u);
            break;
        }
        // On the head's side, away from the stem.
        ay += l.up ? u : -u;
        break;
    case kStaccatissimo:
    case kMartelato:
        if (l.up) {
            ax = l.x + l.h / 2;
            ay = GetStemEndY(AllowDoubleDots() != 0) - u / 2;
        } else {
            ay -= u;
        }
        break;
    default:
        break;
    }
    return owl::TPoint{ax, ay};
}

void Note::AddArticulation(Layout& l) {
    const auto centre = ArticulationCentre(l);
    if (!centre) return;
    const int u = l.u;
    const auto [ax, ay] = *centre;
    AddPiece(l, Kind::NoteAccent, {ax - l.h / 2, ay + u / 2}, {ax - u, ay - u, ax + u, ay + u});
}

std::optional<owl::TRect> Note::GetArticulationInk() const {
    Layout l;
    if (m_articulation == kNone || !m_services->context || !StartLayout(l)) return std::nullopt;
    const auto centre = ArticulationCentre(l);
    if (!centre) return std::nullopt;
    // The glyphs stand about their centre, the marcato, the tallest, two thirds of a spacing
    // each way.
    const int u = l.u;
    return owl::TRect{centre->x - u, centre->y - 2 * u / 3, centre->x + u, centre->y + 2 * u / 3};
}

// Editing

namespace {

constexpr int kAccidentalPart = 1100;
constexpr int kAddNoteOperationLine = 452;
constexpr int kActivateLine = 480;
constexpr int kDropAtLine = 564;
constexpr int kMoveToTickLine = 1114;
constexpr int kVelocityLine = 1269;
constexpr int kSelectIfMatchingLine = 2164;
constexpr int kSelectAttachedLine = 2192;

constexpr int kChangedAction = static_cast<int>(zt::ActionType::Changed);

// The accidental kinds in the order of the dialogs' buttons: none, sharp, flat, natural,
// double sharp, double flat.
int AccidentalKindFromIndex(int index) {
    static constexpr int kinds[] = {1, 3, 2, 4, 6, 5};
    return index >= 0 && index < 6 ? kinds[index] : 1;
}

MusicObjectImpl* AsObject(const std::shared_ptr<zt::ITieable>& tieable) {
    return dynamic_cast<MusicObjectImpl*>(tieable.get());
}

zt::IConnector* AsConnector(const std::shared_ptr<zt::ITieable>& tieable) {
    return dynamic_cast<zt::IConnector*>(tieable.get());
}

// The six connector links in the order every walk over them keeps.
constexpr MusicObjectImpl::LinkIndex kConnectorLinks[] = {MusicObjectImpl::TieLeft,     MusicObjectImpl::TieRight,
                                                          MusicObjectImpl::SlurLeft,    MusicObjectImpl::SlurRight,
                                                          MusicObjectImpl::TripletLeft, MusicObjectImpl::TripletRight};

bool IsLeftLink(MusicObjectImpl::LinkIndex link) {
    return link == MusicObjectImpl::TieLeft || link == MusicObjectImpl::SlurLeft ||
           link == MusicObjectImpl::TripletLeft;
}

std::shared_ptr<zt::ITieable> GetLink(const MusicObjectImpl& note, MusicObjectImpl::LinkIndex link) {
    switch (link) {
    case MusicObjectImpl::TieLeft:
        return note.GetTieLeft();
    case MusicObjectImpl::TieRight:
        return note.GetTieRight();
    case MusicObjectImpl::SlurLeft:
        return note.GetSlurLeft();
    case MusicObjectImpl::SlurRight:
        return note.GetSlurRight();
    case MusicObjectImpl::TripletLeft:
        return note.GetTripletLeft();
    case MusicObjectImpl::TripletRight:
        return note.GetTripletRight();
    default:
        return note.GetBeam();
    }
}

void SetLink(zt::ITieable& note, MusicObjectImpl::LinkIndex link, const std::shared_ptr<zt::ITieable>& value) {
    switch (link) {
    case MusicObjectImpl::TieLeft:
        note.SetTieLeft(value);
        break;
    case MusicObjectImpl::TieRight:
        note.SetTieRight(value);
        break;
    case MusicObjectImpl::SlurLeft:
        note.SetSlurLeft(value);
        break;
    case MusicObjectImpl::SlurRight:
        note.SetSlurRight(value);
        break;
    case MusicObjectImpl::TripletLeft:
        note.SetTripletLeft(value);
        break;
    case MusicObjectImpl::TripletRight:
        note.SetTripletRight(value);
        break;
    default:
        note.SetBeam(value);
        break;
    }
}

MusicObjectImpl::LinkIndex OppositeLink(MusicObjectImpl::LinkIndex link) {
    switch (link) {
    case MusicObjectImpl::TieLeft:
        return MusicObjectImpl::TieRight;
    case MusicObjectImpl::TieRight:
        return MusicObjectImpl::TieLeft;
    case MusicObjectImpl::SlurLeft:
        return MusicObjectImpl::SlurRight;
    case MusicObjectImpl::SlurRight:
        return MusicObjectImpl::SlurLeft;
    case MusicObjectImpl::TripletLeft:
        return MusicObjectImpl::TripletRight;
    case MusicObjectImpl::TripletRight:
        return MusicObjectImpl::TripletLeft;
    default:
        return link;
    }
}

// The note at the connector's other end: its start note seen from a left link, its end note
// from a right one.
std::shared_ptr<zt::ITieable> OtherNote(const std::shared_ptr<zt::ITieable>& connector,
                                        MusicObjectImpl::LinkIndex link) {
    auto* joined = AsConnector(connector);
    if (!joined) return nullptr;
    return IsLeftLink(link) ? joined->GetFromNote() : joined->GetToNote();
}

bool IsOnEditableTrack(const zt::ITieable& note) {
    const auto track = note.GetTrack();
    return !track || track->IsEditable();
}

}  // namespace

std::shared_ptr<ISong> Note::LockSongAt(int line) const {
    auto song = m_services->song.lock();
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt("note", line) << " attempting to lock song";
    return song;
}

void Note::SetDuration(int duration, int allowDoubleDots) {
    if (!IsEditAllowed() || m_duration == duration) return;
    BuildUndoObject();
    m_duration = duration;
    FireAction(kChangedAction);
    const auto beamLink = GetBeam();
    auto* beam = dynamic_cast<Beam*>(beamLink.get());
    if (!beam) return;
    beam->BuildUndoObject();
    const int value = GetNoteValue(duration, allowDoubleDots).value;
    // Crotchets and longer notes have no beam lines.
    if (value >= 4 && value <= 7) {
        beam->RemoveNote(GetSelf());
        ClearBeam();
    }
    if (beam->CountLiveNotes() == 0) {
        beam->RemoveFromSongList(2);
        return;
    }
    beam->ComputeGeometry();
    beam->NotifyChanged();
}

void Note::SetDurationFromText(const std::string& text, int allowDoubleDots) {
    if (zt::StartsWithSign(text)) {
        SetDuration(m_duration + boost::lexical_cast<int>(text), allowDoubleDots);
        return;
    }
    const auto* names = m_services->context ? m_services->context->GetDurationNames() : nullptr;
    const int named = names ? names->FindDuration(text) : 0;
    SetDuration(named != 0 ? named : boost::lexical_cast<int>(text), allowDoubleDots);
}

void Note::SetVelocityFromText(const std::string& text) {
    if (text.empty()) return;
    int velocity = m_velocity;
    if (PreferencesOf(m_services->context).variableVelocity) {
        const auto song = LockSongAt(kVelocityLine);
        if (!song) return;
        const ValueOrRange parsed = ParseValueOrRange(text);
        if (parsed.kind == ValueOrRange::kRelativeValue) {
            velocity = m_velocity + parsed.first;
        } else if (parsed.kind == ValueOrRange::kRange || parsed.kind == ValueOrRange::kSignedRange) {
            const auto* selection = song->GetSelectList();
            velocity =
                selection ? zt::RampAcrossSelection(parsed.first, parsed.last, GetTick(), *selection) : parsed.first;
        } else {
            velocity = parsed.first;
        }
    } else if (text.front() == '+') {
        velocity = m_velocity + boost::lexical_cast<int>(text.substr(1));
    } else if (text.front() == '-') {
        velocity = m_velocity - boost::lexical_cast<int>(text.substr(1));
    } else {
        velocity = boost::lexical_cast<int>(text);
    }
    SetVelocity(std::clamp(velocity, 0, 127));
}

Note::AfterTouches ParseAfterTouchList(const std::string& text) {
    Note::AfterTouches points;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(" \t,;-", at);
        if (start == std::string::npos) break;
        const auto end = std::min(text.find_first_of(" \t,;-", start), text.size());
        const std::string token = text.substr(start, end - start);
        at = end;
        const auto colon = token.find(':');
        if (colon == std::string::npos) continue;
        // Digits that do not read count as 0, as the standard conversion gives.
        const long offset = std::strtol(token.substr(0, colon).c_str(), nullptr, 16);
        const long value = std::strtol(token.substr(colon + 1).c_str(), nullptr, 16);
        points.emplace_back(static_cast<int>(offset), static_cast<int>(value & 0xFF));
    }
    return points;
}

void Note::Activate(int, int, int partKind) {
    const auto song = LockSongAt(kActivateLine);
    if (!song) return;
    if (partKind == kAccidentalPart) {
        song->StartNewOperation("Toggle SharpOrFlat");
        SetShowAccidental(!m_showAccidental);
    } else if (GetBeam()) {
        song->StartNewOperation("Flip Note Head");
        SetHeadFlipped(!m_headFlipped);
    } else {
        song->StartNewOperation("Flip Note Stem");
        SetStemDirection(m_stemDirection == kStemUp ? kStemDown : kStemUp);
    }
    FireAction(kChangedAction);
    NotifyAttachmentsChanged();
}

void Note::EditPart(int, int, int partKind) {
    auto* editor = m_services->context ? m_services->context->GetNoteEditor() : nullptr;
    if (!editor) return;
    const auto self = std::static_pointer_cast<Note>(GetSelf());
    const bool accepted = partKind == kAccidentalPart ? editor->EditAccidental(self) : editor->EditNote(self);
    if (accepted) FireAction(kChangedAction);
}

void Note::Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                       int displayPitch) {
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    const auto song = LockSongAt(kAddNoteOperationLine);
    if (!song) return;
    auto note = std::make_shared<Note>(*this);
    note->SetTrack(track);
    note->SetStave(stave);
    note->SetTick(tick);
    note->SetTone(static_cast<std::int16_t>(DisplayPitchToPitch(stave, PlacementModeOf(IsAnnotation()), displayPitch)));
    note->MarkDeselected();
    song->StartNewOperation("Add Note");
    auto* notes = song->GetNoteList();
    if (!notes) return;
    notes->Attach(note);
    // Written past the bar line, the note is tied over it, in the same step.
    note->TieOverBarLines();
}

void Note::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick, int, int) {
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    const auto song = LockSongAt(kDropAtLine);
    if (!song) return;
    if (auto* beam = AsObject(GetBeam())) beam->BuildUndoObject();
    for (const auto link : kConnectorLinks) {
        if (auto* connector = AsObject(GetLink(*this, link))) connector->BuildUndoObject();
    }
    BuildUndoObject();
    if (auto* view = PageView(); view && stave) {
        if (const auto line = view->FindLine(tick)) {
            // The step whose y lies nearest the drop, with the clef in force at the tick.
            const int y0 = line->DisplayPitchToY(stave, 35, tick);
            const int y1 = line->DisplayPitchToY(stave, 36, tick);
            // -1: the stave is not on the line.
            if (y0 != -1 && y1 != -1 && y0 != y1) {
                const double steps = static_cast<double>(y0 - to.y) / (y0 - y1);
                SetTone(static_cast<std::int16_t>(35 + std::lround(steps)));
            }
        }
    }
    SetStave(stave);
    MoveToTick(tick);
    FireAction(kChangedAction);
}

void Note::ApplyMoveOffset(const MoveOffset& offset) {
    BuildUndoObject();
    SetTone(static_cast<std::int16_t>(GetTone() + offset.tones));
    SetStave(offset.stave);
    MoveToTick(GetTick() + offset.ticks);
    FireAction(kChangedAction);
}

void Note::MoveToTick(int tick) {
    if (!IsEditAllowed()) return;
    const auto song = LockSongAt(kMoveToTickLine);
    if (!song) return;
    const int before = GetTick();
    SetTick(tick);
    const int at = std::max(tick, 0);
    for (const auto link : kConnectorLinks) {
        const auto connector = GetLink(*this, link);
        const auto other = OtherNote(connector, link);
        if (!connector || !other) continue;
        const bool inOrder = IsLeftLink(link) ? other->GetTick() < at : at < other->GetTick();
        // A selected partner on an editable track moves in the same command.
        const bool movesAlong = other->IsSelected() && IsOnEditableTrack(*other);
        if (inOrder || movesAlong) {
            connector->NotifyChanged();
            continue;
        }
        if (auto* tuplet = dynamic_cast<Triplet*>(connector.get())) {
            // The notes it held are released over the ticks it spanned before the move; with
            // its ends let go, leaving the list does not release them a second time.
            tuplet->ReleaseNotes(std::min(before, other->GetTick()), std::max(before, other->GetTick()));
            SetDurationOffset(0);
            tuplet->SetFromNote(nullptr);
            tuplet->SetToNote(nullptr);
        }
        SetLink(*other, OppositeLink(link), nullptr);
        if (auto* object = AsObject(connector)) {
            object->NotifyRemoved();
            if (auto* extras = song->GetExtrasList()) extras->Detach(object->GetSelf(), 2);
        }
        SetLink(*this, link, nullptr);
    }
    if (auto* beam = dynamic_cast<Beam*>(GetBeam().get())) beam->ResortNote(GetSelf());
    NotifyAttachmentsChanged();
}

void Note::LeaveBeam() {
    const auto beamLink = GetBeam();
    auto* beam = dynamic_cast<Beam*>(beamLink.get());
    if (!beam) return;
    beam->RemoveNote(GetSelf());
    SetBeam(nullptr);
    const auto remaining = beam->GetLiveNotes();
    if (remaining.size() >= 2) return;
    for (const auto& note : remaining) note->ClearBeam();
    beam->RemoveFromSongList(2);
}

void Note::DetachAttachments() {
    for (const auto link : kConnectorLinks) {
        const auto connector = GetLink(*this, link);
        if (!connector) continue;
        if (auto* tuplet = dynamic_cast<Triplet*>(connector.get())) tuplet->ReleaseNotes();
        if (const auto other = OtherNote(connector, link)) SetLink(*other, OppositeLink(link), nullptr);
        if (auto* joined = AsConnector(connector)) {
            joined->SetFromNote(nullptr);
            joined->SetToNote(nullptr);
        }
        if (auto* object = AsObject(connector)) object->RemoveFromSongList(2);
    }
    LeaveBeam();
}

void Note::SetStemDirectionWithBeam(int direction) {
    SetStemDirection(direction);
    if (auto* beam = dynamic_cast<Beam*>(GetBeam().get())) beam->SetStemDirection(direction);
}

void Note::ApplyEditNoteArgs(const zt::dlg::EditNoteArgs& args, bool allowDoubleDots) {
    const int doubleDots = allowDoubleDots ? 1 : 0;
    SetVelocity(args.velocity);
    SetDurationFromText(args.durationText, doubleDots);
    SetPatch(args.patch);
    SetPitchFromText(std::to_string(args.octave), args.noteText, AccidentalKindFromIndex(args.accidentalIndex));
    SetStemDirectionWithBeam(args.stemDown ? kStemDown : kStemUp);
    if (args.detachBeam) LeaveBeam();
    SetArticulation(zt::ArticulationFromName(args.accentText));
    SetHeadFlipped(args.headFlipped);
    SetHeadKind(args.drumHead ? kDrumHead : kNormalHead);
    SetGraceNote(args.graceNote ? 1 : 0);
    SetTripletNote(args.tripletNote ? 1 : 0);
    SetHideTail(args.hideTail);
    if (IsEditAllowed()) SetAfterTouches(ParseAfterTouchList(args.afterTouchText));
    NotifyAttachmentsChanged();
}

void Note::ApplyEditSelectedNote(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) {
    using zt::dlg::IsMultiple;
    constexpr int Leave = 2;
    constexpr int Set = 1;
    if (!IsMultiple(args.velocityText)) SetVelocityFromText(args.velocityText);
    if (!IsMultiple(args.durationText)) SetDurationFromText(args.durationText, allowDoubleDots ? 1 : 0);
    if (!IsMultiple(args.patchText)) {
        if (args.patchText == kUsePatchFromLayerText) {
            SetPatch(kTrackPatch);
        } else {
            const auto names = m_services->context ? m_services->context->GetPatchNames() : zt::NameList{};
            const auto found = std::find(names.begin(), names.end(), args.patchText);
            if (found == names.end()) {
                BOOST_LOG_TRIVIAL(error) << "unable to find patch " << args.patchText << " in patch list";
            } else {
                SetPatch(static_cast<int>(found - names.begin()));
            }
        }
    }
    if (args.stemDown != Leave) SetStemDirectionWithBeam(args.stemDown == Set ? kStemDown : kStemUp);
    if (args.detachBeam) LeaveBeam();
    if (args.headFlipped != Leave) SetHeadFlipped(args.headFlipped == Set);
    if (!IsMultiple(args.articulationText)) SetArticulation(zt::ArticulationFromName(args.articulationText));
    if (args.drumHead != Leave) SetHeadKind(args.drumHead == Set ? kDrumHead : kNormalHead);
    if (args.tripletNote != Leave) SetTripletNote(args.tripletNote == Set ? 1 : 0);
    // A grace note cannot share a beam with full-size notes.
    if (args.graceNote != Leave && !GetBeam()) SetGraceNote(args.graceNote == Set ? 1 : 0);
}

void Note::ApplyEditSelectedPitch(const zt::dlg::EditSelectedArgs& args) {
    if (zt::dlg::IsMultiple(args.octaveText) || zt::dlg::IsMultiple(args.noteText)) return;
    std::string octaveText = args.octaveText;
    if (!zt::StartsWithSign(args.octaveText) && !zt::StartsWithSign(args.noteText)) {
        // The pitch given sounds: under an octave line of another shift than the dialog's, the
        // note is written an octave from it.
        const auto song = m_services->song.lock();
        const int octaves = (args.octaveShift - (song ? zt::OctaveShiftOver(*song, *this) : 0)) / 12;
        if (octaves != 0) octaveText = std::to_string(SafeStringToInt(args.octaveText) + octaves);
    }
    SetPitchFromText(octaveText, args.noteText, MapFileAccidental(args.accidental));
}

void Note::SelectIfMatching(const SongObjectFilter& criteria) {
    const auto song = LockSongAt(kSelectIfMatchingLine);
    if (!song) return;
    const auto* settings = m_services->context ? m_services->context->GetAppSettings() : nullptr;
    const bool byMidiPitch = settings && settings->compareNotesByMidiPitch;
    // The pitch the note sounds, as playback plays it: under an octave line an octave (seven
    // steps) from its written one.
    const int shift = zt::OctaveShiftOver(*song, *this);
    const int value =
        static_cast<std::int16_t>(byMidiPitch ? GetPitch() + shift : GetTone() + shift / 12 * kStepsPerOctave);
    const int tick = GetTick();
    if (criteria.track && criteria.track != GetTrack()) return;
    if (criteria.stave && criteria.stave != GetStave()) return;
    if (criteria.duration != 0 && criteria.duration != m_duration) return;
    if (value < criteria.lowest || value > criteria.highest) return;
    if (tick < criteria.firstTick || tick > criteria.lastTick) return;
    if (criteria.patch != kAnyPatch && criteria.patch != m_patch) return;
    if (auto* selection = song->GetSelectList())
        selection->Add(std::static_pointer_cast<zt::ISelectable>(GetSelf()), true);
}

void Note::SelectAttached() {
    const auto song = LockSongAt(kSelectAttachedLine);
    auto* selection = song ? song->GetSelectList() : nullptr;
    if (!selection) return;
    std::shared_ptr<zt::ITieable> note = GetSelf();
    if (!note->GetTieLeft() && !note->GetTieRight()) {
        if (auto* beam = dynamic_cast<Beam*>(note->GetBeam().get())) {
            if (auto tied = beam->FindNote()) note = tied;
        }
    }
    // A damaged file may hold a ring of ties; no chain is longer than the song's notes.
    const std::size_t limit = song->GetNoteList() ? static_cast<std::size_t>(song->GetNoteList()->size()) + 1 : 1;
    for (std::size_t i = 0; i < limit; ++i) {
        const auto previous = OtherNote(note->GetTieLeft(), TieLeft);
        if (!previous) break;
        note = previous;
    }
    for (std::size_t i = 0; note && i < limit; ++i) {
        if (auto selectable = std::dynamic_pointer_cast<zt::ISelectable>(note)) selection->Add(selectable, true);
        if (auto tie = std::dynamic_pointer_cast<zt::ISelectable>(note->GetTieRight())) selection->Add(tie, true);
        if (auto* beam = dynamic_cast<Beam*>(note->GetBeam().get())) {
            if (auto selectable = std::dynamic_pointer_cast<zt::ISelectable>(note->GetBeam())) {
                selection->Add(selectable, true);
            }
            beam->SelectNotes();
        }
        note = OtherNote(note->GetTieRight(), TieRight);
    }
}

void Note::AddToSelectionSummary(zt::SelectionValues& summary) const {
    const auto song = m_services->song.lock();
    if (song && song->GetGlobalList()) {
        summary.positions.insert(
            FormatBarBeatTick(song->GetGlobalList()->TimeToPosition(GetTick(), song->GetCrotchetDuration())));
    }
    summary.velocities.insert(m_velocity);
    summary.durations.insert(m_duration);
    if (m_patch == kTrackPatch) {
        summary.patches.insert(kUsePatchFromLayerText);
    } else {
        const auto names = m_services->context ? m_services->context->GetPatchNames() : zt::NameList{};
        if (m_patch < names.size()) summary.patches.insert(names[m_patch]);
    }
    if (const auto track = GetTrack()) summary.tracks.insert(track->GetName());
    if (const auto stave = GetStave()) summary.staves.insert(stave->GetName());
    summary.channels.insert(m_channel == kTrackChannel ? std::string(kUseChannelFromLayerText)
                                                       : std::to_string(m_channel));
    // The MIDI number is the pitch the note sounds; the tone is the written step.
    const int shift = song ? zt::OctaveShiftOver(*song, *this) : 0;
    summary.pitches.insert(GetPitch() + shift);
    summary.octaveShifts.insert(shift);
    summary.tones.insert({GetTone(), m_flags.m_sharpOrFlat});
    summary.headFlipped.insert(IsHeadFlipped());
    summary.headKinds.insert(m_headKind);
    summary.tripletNotes.insert(m_tripletNote != 0);
    summary.graceNotes.insert(IsGraceNote());
    summary.stemDirections.insert(GetTailFlag());
    summary.articulations.insert(m_articulation);
}
