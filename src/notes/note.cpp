#include "notes/note.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/contextvalueguard.h"
#include "core/displaysettings.h"
#include "core/ipageview.h"
#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/undorecordingpause.h"
#include "notes/beam.h"
#include "song/displayobjecttype.h"
#include "song/track.h"

namespace {

bool SameAfterTouches(const Note::AfterTouches& a, const Note::AfterTouches& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AfterTouch& x, const AfterTouch& y) {
        // Fresh points all carry id 0, so the id alone cannot tell an edited list apart.
        return x.GetKind() == y.GetKind() && x.IsSameObject(y) && x.GetOffset() == y.GetOffset() &&
               x.GetValue() == y.GetValue();
    });
}

}  // namespace

Note::Note(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
           zt::IUndoManager* undoManager, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
           std::int32_t tick, int tone, NoteFlags flags, bool selected, std::int32_t tripletNote,
           std::int32_t graceNote, std::int32_t playStartOffset, std::int32_t durationOffset,
           std::int32_t horizontalOffset, const Links& links, bool hideTail, std::uint8_t channel, Fields fields)
    : BaseNoteImpl(context, song, notifier, undoManager, track, stave, tick, tone, ObjectType, flags, selected,
                   tripletNote, graceNote, playStartOffset, durationOffset, horizontalOffset, links, hideTail, channel,
                   NoteOn),
      m_duration(fields.duration),
      m_velocity(fields.velocity),
      m_patch(fields.patch),
      m_stemDirection(fields.stemDirection),
      m_headFlipped(fields.headFlipped),
      m_headKind(fields.headKind),
      m_articulation(fields.articulation),
      m_showAccidental(fields.showAccidental),
      m_afterTouches(std::move(fields.afterTouches)),
      m_accidentalOffset(fields.accidentalOffset) {}

void Note::Dump(std::ostream& out) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    int channel = m_channel;
    if (m_channel == TrackChannel) {
        // Without a track the stored 255 is all there is to show.
        if (auto track = GetTrack()) channel = track->GetChannel();
    }
    out << "\t" << "noteon\t" << "\tchan\t" << channel;
    auto song = m_song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << "note 2309 attempting to lock song";
        return;
    }
    out << "\tpitch\t" << GetPitch() << "\tvel\t" << m_velocity << "\n";
}

std::shared_ptr<zt::IUndoable> Note::CreateUndoCopy() const { return std::make_shared<Note>(*this); }

void Note::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* that = dynamic_cast<const Note*>(&snapshot)) {
        const auto track = GetTrack();
        const auto snapshotTrack = that->GetTrack();
        const bool refile = track && snapshotTrack && track != snapshotTrack;
        // The list files the note again under its restored track and position; the restore
        // itself is the undo step, so the move writes no records of its own.
        const zt::UndoRecordingPause pause(refile ? m_undoManager : nullptr);
        if (refile) RemoveFromSongList(0);
        RestoreBaseUndoData(*that);
        if (refile) AddToSongList(0);
    }
    if (m_undoManager) {
        m_undoOperation = m_undoManager->GetOperationNumber() - 1;
        if (m_undoManager->IsBusy()) NotifyAttachmentsChanged();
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
    if (const auto beam = std::dynamic_pointer_cast<MusicObjectImpl>(GetBeam())) {
        return beam->GetTailFlag() == StemUp;
    }
    return m_stemDirection == StemUp;
}

void Note::NotifyAttachmentsChanged() {
    const std::shared_ptr<zt::ITieable> attached[] = {GetBeam(),      GetTieLeft(),     GetTieRight(),
                                                      GetSlurLeft(),  GetSlurRight(),   GetTripletLeft(),
                                                      GetTripletRight()};
    for (const auto& object : attached) {
        if (object) object->NotifyChanged();
    }
}

void Note::SetVelocity(int velocity) { Change(m_velocity, static_cast<std::uint16_t>(velocity)); }

void Note::SetPatch(int patch) { Change(m_patch, static_cast<std::uint16_t>(patch)); }

void Note::SetStemDirection(int direction) {
    // Only up and down exist; anything but 0 reads as up.
    Change(m_stemDirection, static_cast<std::int32_t>(direction == StemDown ? StemDown : StemUp));
}

void Note::SetHeadFlipped(bool flipped) { Change(m_headFlipped, flipped); }

void Note::SetHeadKind(int kind) { Change(m_headKind, static_cast<std::int32_t>(kind)); }

void Note::SetArticulation(int articulation) { Change(m_articulation, static_cast<std::int32_t>(articulation)); }

void Note::SetShowAccidental(bool show) { Change(m_showAccidental, show); }

void Note::SetAccidentalOffset(int offset) { Change(m_accidentalOffset, static_cast<std::int32_t>(offset)); }

void Note::SetDuration(int duration) { Change(m_duration, static_cast<std::int32_t>(duration)); }

void Note::SetAfterTouches(const AfterTouches& points) {
    if (!IsEditAllowed() || SameAfterTouches(m_afterTouches, points)) return;
    BuildUndoObject();
    m_afterTouches = points;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

std::shared_ptr<Note> CreateNote(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                 zt::IUndoManager* undoManager, const std::shared_ptr<Track>& track,
                                 const std::shared_ptr<Stave>& stave, int tick, int tone, int duration,
                                 int velocity, int patch, int channel,
                                 const std::shared_ptr<zt::ITieable>& tieLeft,
                                 const std::shared_ptr<zt::ITieable>& tieRight,
                                 const std::shared_ptr<zt::ITieable>& slurLeft,
                                 const std::shared_ptr<zt::ITieable>& slurRight,
                                 const std::shared_ptr<zt::ITieable>& tripletLeft,
                                 const std::shared_ptr<zt::ITieable>& tripletRight, int tripletNote,
                                 const std::shared_ptr<zt::ITieable>& beam, int stemDirection, bool headFlipped,
                                 int headKind, int articulation, bool showAccidental,
                                 const Note::AfterTouches& afterTouches, int graceNote, int playStartOffset,
                                 int durationOffset, int accidentalOffset, NoteFlags flags) {
    const MusicObjectImpl::Links links{tieLeft, tieRight, slurLeft, slurRight, tripletLeft, tripletRight, beam};
    Note::Fields fields{duration,     static_cast<std::uint16_t>(velocity), static_cast<std::uint16_t>(patch),
                        stemDirection, headFlipped, headKind, articulation, showAccidental, afterTouches,
                        accidentalOffset};
    return std::make_shared<Note>(context, song, notifier, undoManager, track, stave, tick, tone, flags, false,
                                  tripletNote, graceNote, playStartOffset, durationOffset, 0, links, false,
                                  static_cast<std::uint8_t>(channel), std::move(fields));
}

std::shared_ptr<Note> CreateNoteFromFile(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                         zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                         const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                         int tick, int tone, int duration, int velocity, int patch, int channel,
                                         int tripletNote, int stemDirection, bool headFlipped, int headKind,
                                         int articulation, bool showAccidental, NoteFlags flags, bool selected,
                                         const Note::AfterTouches& afterTouches, int graceNote,
                                         int playStartOffset, int durationOffset, int horizontalOffset,
                                         bool hideTail, int accidentalOffset, const MusicObjectImpl::Links& links) {
    Note::Fields fields{duration,     static_cast<std::uint16_t>(velocity), static_cast<std::uint16_t>(patch),
                        stemDirection, headFlipped, headKind, articulation, showAccidental, afterTouches,
                        accidentalOffset};
    return std::make_shared<Note>(context, song, notifier, undoManager, track, stave, tick, tone, flags, selected,
                                  tripletNote, graceNote, playStartOffset, durationOffset, horizontalOffset, links,
                                  hideTail, static_cast<std::uint8_t>(channel), std::move(fields));
}

std::shared_ptr<Note> CreatePaletteNote(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                        zt::INotifier* notifier, zt::IUndoManager* undoManager, int duration,
                                        int stemDirection, int headKind, int articulation, int sharpOrFlat) {
    const auto* settings = context ? context->GetAppSettings() : nullptr;
    // The preference's own default when no preferences are loaded.
    const int velocity = settings ? settings->defaultNoteVelocity : 64;
    Note::Fields fields;
    fields.duration = duration;
    fields.velocity = static_cast<std::uint16_t>(velocity);
    fields.stemDirection = stemDirection;
    fields.headKind = headKind;
    fields.articulation = articulation;
    NoteFlags flags;
    flags.m_sharpOrFlat = sharpOrFlat;
    return std::make_shared<Note>(context, song, notifier, undoManager, std::weak_ptr<Track>{},
                                  std::weak_ptr<Stave>{}, 0, 0, flags, false, 0, 0, 0, 0, 0, MusicObjectImpl::Links{},
                                  false, BaseNoteImpl::TrackChannel, std::move(fields));
}

// Geometry

int Note::AllowDoubleDots() const {
    const auto* settings = m_context ? m_context->GetDisplaySettings() : nullptr;
    return settings ? settings->AllowDoubleDottedNotes : DisplaySettings{}.AllowDoubleDottedNotes;
}

NoteLengthEntry Note::GetNoteValue(int duration, int allowDoubleDots) const {
    auto song = m_song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << "note 525 attempting to lock song";
        return {};
    }
    const auto& table = allowDoubleDots ? NoteDurationTable::GetLong() : NoteDurationTable::GetShort();
    return GetNoteLengthEntry(table, song->GetCrotchetDuration(), duration);
}

int Note::GetStemLength(int allowDoubleDots) const {
    const int u = m_context ? m_context->GetWidth() : 0;
    const bool up = HasTail();
    // Not symmetric: a quaver's stem is longer down than up, the shortest value's too.
    switch (GetNoteValue(m_duration, allowDoubleDots).value) {
        case 1: return up ? 9 * u / 2 : -9 * u / 2;
        case 2: return up ? 4 * u : -4 * u;
        case 3: return up ? 7 * u / 2 : -4 * u;
        case 4:
        case 5: return up ? 7 * u / 2 : -7 * u / 2;
        case 6:
        case 7: return 0;
        default: return up ? 5 * u : -11 * u / 2;
    }
}

int Note::GetStemEndY(bool allowDoubleDots) const {
    if (const auto* beam = dynamic_cast<const Beam*>(GetBeam().get())) return beam->GetYAtTick(GetTick());
    return GetY() - GetStemLength(allowDoubleDots ? 1 : 0);
}

int Note::GetBeamCount(int allowDoubleDots) const {
    const int value = GetNoteValue(m_duration, allowDoubleDots).value;
    return value >= 0 && value <= 3 ? 4 - value : 0;
}

owl::TRect Note::GetBoundingRect() const {
    const int u = m_context ? m_context->GetWidth() : 0;
    owl::TRect box = HasTail() ? owl::TRect(-u, -6 * u, 2 * u, 2 * u) : owl::TRect(-u, -2 * u, 2 * u, 6 * u);
    const auto [dots, value] = GetNoteValue(m_duration, AllowDoubleDots());
    if (value == 6 || value == 7) box = owl::TRect(-3 * u / 2, -2 * u, -3 * u / 2 + 4 * u, 2 * u);
    const int accidental = m_flags.m_sharpOrFlat;
    const int room = accidental >= 2 && accidental <= 4 ? 2 * u : (accidental == 5 || accidental == 6 ? 4 * u : 0);
    box.left -= room;
    box.right += room;
    if (dots == 2) box.right += u;
    return box;
}

namespace {

using Kind = zt::DisplayObjectType;

// A grace note is laid out at half the stave spacing and head width; the shared values come
// back when the layout ends, however it ends.
class GraceSize {
public:
    GraceSize(zt::IContext& context, bool grace) {
        if (!grace) return;
        m_width.emplace(context, &zt::IContext::GetWidth, &zt::IContext::SetWidth, context.GetWidth() / 2);
        m_scale.emplace(context, &zt::IContext::GetHorizontalScale, &zt::IContext::SetHorizontalScale,
                        context.GetHorizontalScale() / 2);
    }

private:
    std::optional<zt::ContextValueGuard> m_width;
    std::optional<zt::ContextValueGuard> m_scale;
};

// The stave's top line on the line: the page lays display pitch 45 there when no clef is
// looked up. -1 when the stave is not on the line.
constexpr int kTopLinePitch = 45;

}  // namespace

// Everything the pieces of one note are computed from.
struct Note::Layout {
    std::shared_ptr<zt::IPageLine> line;
    int x = 0;
    int y = 0;
    bool up = true;
    int u0 = 0;  // the full stave spacing
    int u = 0;   // the spacing and head width in force (halved for a grace note)
    int h = 0;
    int xh = 0;  // the head's x
    int top = 0;
    int bottom = 0;
    NoteLengthEntry length;
    int headHalfWidth = 0;
    zt::DisplayObjectList pieces;
};

void Note::AddPiece(Layout& layout, int kind, const owl::TPoint& anchor, const owl::TRect& rect) {
    layout.pieces.push_back(CreateDisplayObject(anchor, rect, GetSelf(), kind, layout.line, -1));
}

zt::DisplayObjectList Note::CreateDisplayObjects() {
    BOOST_LOG_TRIVIAL(info) << "note 644 CreateDisplayObjects id " << GetId();
    auto* view = PageView();
    auto line = view ? view->FindLine(GetTick()) : nullptr;
    if (!line) return {};
    if (auto beam = std::dynamic_pointer_cast<Beam>(GetBeam())) {
        beam->ReleaseNoteOffLine(std::static_pointer_cast<zt::ITieable>(GetSelf()), line);
    }
    Layout layout;
    layout.line = line;
    layout.x = GetX();
    layout.y = GetY();
    layout.up = HasTail();
    layout.u0 = m_context->GetWidth();
    const GraceSize graceSize(*m_context, IsGraceNote() != 0);
    layout.u = m_context->GetWidth();
    layout.h = m_context->GetHorizontalScale();
    layout.xh = layout.x;
    if (IsHeadFlipped()) layout.xh = layout.up ? layout.x + layout.h : layout.x - layout.h;
    const auto stave = GetStave();
    layout.top = stave ? line->DisplayPitchToY(stave, kTopLinePitch, -1) : -1;
    if (layout.top < 0) return {};
    layout.bottom = layout.top + 4 * layout.u0;
    layout.length = GetNoteValue(m_duration, AllowDoubleDots());
    const bool whole = layout.length.value == 6 || layout.length.value == 7;
    layout.headHalfWidth = m_headKind == NormalHead && whole ? 3 * layout.u / 2 : layout.u;

    AddLedgerLines(layout);
    AddHead(layout);
    AddAccidental(layout);
    AddDots(layout);
    AddStemAndTail(layout);
    AddArticulation(layout);
    return std::move(layout.pieces);
}

void Note::AddLedgerLines(Layout& l) {
    if (l.y < l.top) {
        AddPiece(l, Kind::NoteLedgerLines, {l.x, l.top}, {l.xh - l.u0, l.y - l.u0 / 4, l.xh + l.u0, l.top});
    } else if (l.y > l.bottom) {
        AddPiece(l, Kind::NoteLedgerLines, {l.xh, l.bottom}, {l.xh - l.u0, l.bottom, l.xh + l.u0, l.y + l.u0 / 4});
    }
}

void Note::AddHead(Layout& l) {
    const int w = l.headHalfWidth;
    AddPiece(l, Kind::Note, {l.xh, l.y}, {l.xh - w, l.y - (l.u / 2 + 1), l.xh + w, l.y + (l.u / 2 + 1)});
}

void Note::AddAccidental(Layout& l) {
    const int kind = m_flags.m_sharpOrFlat;
    if (kind < 2 || kind > 6) return;
    const int u = l.u;
    // Half a sign's width left of the head, moved by the accidental offset.
    const int a = l.xh - l.headHalfWidth - u / 2 + m_accidentalOffset;
    const auto* settings = m_context->GetAppSettings();
    const bool doubleSharpSign = !settings || settings->doubleSharpSymbol;
    if (kind == 5 || (kind == 6 && !doubleSharpSign)) {
        AddPiece(l, Kind::NoteAccident, {a - u + u / 2, l.y}, {a - u, l.y - 2 * u, a, l.y + 2 * u});
    }
    AddPiece(l, Kind::NoteAccident, {a + u / 2, l.y}, {a, l.y - 2 * u, a + u, l.y + 2 * u});
}

void Note::AddDots(Layout& l) {
    const int dots = l.length.dots;
    if (dots != 1 && dots != 2) return;
    const int u = l.u;
    int dx = l.xh + l.h / 2;
    // A head on a line has its dot in the space above.
    const int r = l.y - u * ((l.y + u / 2 - l.top) / u) - l.top;
    const int dy = std::abs(r) < u / 4 ? l.y - u / 2 : l.y;
    const owl::TPoint anchor{l.xh - l.h / 2, dy + u / 2};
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
    // A beam draws its notes' stems; semibreves and breves have none.
    if (value == 6 || value == 7 || GetBeam()) return;
    const auto* display = m_context->GetDisplaySettings();
    const int t = display ? display->StemLineThickness : DisplaySettings{}.StemLineThickness;
    const int reach = l.h / 2 - 5 * t / 2;
    const int sx = l.up ? l.x + reach : l.x - reach;
    int o = m_headKind == DrumHead ? l.u / 2 : (m_headFlipped ? -l.u / 10 : l.u / 10);
    if (!l.up) o = -o;
    const int start = l.y + o;
    const int end = l.y - GetStemLength(AllowDoubleDots());
    const int stemTop = std::min(start, end);
    const int stemBottom = std::max(start, end);
    AddPiece(l, Kind::NoteStem, {sx, start}, {sx - l.u0 / 2, stemTop, sx + l.u0 / 2, stemBottom});
    if (value >= 0 && value <= 3 && !IsTailHidden()) {
        AddPiece(l, Kind::NoteTail, {l.x - l.h / 2, l.y + l.u / 2 + 1}, {sx - l.u0 / 2, stemTop, sx + 2 * l.u, stemBottom});
    }
}

void Note::AddArticulation(Layout& l) {
    if (m_articulation == None) return;
    const int u = l.u;
    const int r = (l.y - l.top) % u;
    int ay = r < u / 4 ? (l.up ? l.y + u / 2 : l.y - u / 2) : l.y;
    int ax = l.xh;
    switch (m_articulation) {
        case Staccato:
        case Tenuto:
        case Marcato:
            // On the head's side, away from the stem.
            ay += l.up ? u : -u;
            break;
        case Staccatissimo:
        case Martelato:
            if (l.up) {
                ax = l.x + l.h / 2;
                ay = GetStemEndY(AllowDoubleDots() != 0) - u / 2;
            } else {
                ay -= u;
            }
            break;
        default: break;
    }
    AddPiece(l, Kind::NoteAccent, {ax - l.h / 2, ay + u / 2}, {ax - u, ay - u, ax + u, ay + u});
}
