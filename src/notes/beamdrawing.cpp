// A beam on the page: the stems of its notes, the beam lines between them by each note's
// value, the stubs where a note has more beams than its neighbour, and the chord form.
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/logsource.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "notes/notedrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "song/displayobjecttype.h"

// Named, not anonymous: the sources are compiled in batches.
namespace beam_drawing {

// What the walk needs of one beamed note, read once at the full stave spacing.
struct Member {
    int x = 0;
    int y = 0;
    int tick = 0;
    int duration = 0;
    int count = 0;
    bool option = false;
};

// Draws the beam lines and stems of the walk along the notes.
class BeamWalk {
public:
    BeamWalk(zt::IPageView& view, owl::TDC& dc, const BeamEndPoints& line, bool up, COLORREF colour, int spacing)
        : m_view(view), m_dc(dc), m_line(line), m_up(up), m_colour(colour), m_spacing(spacing) {}

    // The lines, then the stems, each all at once: of one colour, they look the same drawn in
    // any order.
    void Run(const std::vector<Member>& members) {
        Walk(members);
        // One chord alone on its line, of a beam that a line break parts: its lines run the
        // length the ends give, towards the break.
        if (m_runs.empty() && m_line.x1 != m_line.x2) Lines(m_nP, m_line.x1, m_line.x2);
        m_view.DrawBeamLineRuns(m_dc, m_line.x1, m_line.y1, m_line.x2, m_line.y2, m_runs, m_up ? 1 : 0);
        m_view.DrawBeamStems(m_dc, m_line.x1, m_line.y1, m_line.x2, m_line.y2, m_stems, m_up ? 1 : 0, m_colour);
    }

private:
    void Walk(const std::vector<Member>& members) {
        const Member& first = members.front();
        m_xA = m_xP = first.x;
        m_yP = first.y;
        m_history.push_back(first);
        for (const Member& c : members) {
            Enter(c);
            if (c.x == m_xP) {
                JoinGroup(c);
                continue;
            }
            Stem();
            if (m_xA != m_xP) {
                PartialAtA();
                FullBeams();
            }
            m_xA = m_xP;
            m_xP = c.x;
            m_nA = m_nP;
            m_nP = c.count;
            m_tickA = m_tickP;
            m_durationA = m_durationP;
            m_tickP = c.tick;
            m_durationP = c.duration;
            m_yP = c.y;
        }
        Stem();
        if (m_xA == m_xP) return;
        PartialAtA();
        const int m = FullBeams();
        if (m < m_nP && !members.back().option) Lines(m_nP, m_xP - Stub(), m_xP);
    }

    void Enter(const Member& c) {
        m_history.push_back(c);
        if (m_history.size() > 3) m_history.pop_front();
    }
    // Notes of one chord share the stem, drawn to the note farthest from the beam.
    void JoinGroup(const Member& c) {
        m_nP = std::max(m_nP, c.count);
        if (m_up ? c.y > m_yP : c.y < m_yP) m_yP = c.y;
    }
    void Stem() { m_stems.emplace_back(m_xP, m_yP); }
    void Lines(int count, int from, int to) { m_runs.push_back({count, from, to}); }
    int Stub() const { return std::min((m_xP - m_xA) / 2, 3 * m_spacing / 2); }
    // The beams that A has beyond those it shares become a stub: to the right on the first of
    // a pair (a tick on an even multiple of its length), otherwise to the left.
    void PartialAtA() {
        if (m_nD >= m_nA) return;
        const int stub = Stub();
        const std::optional<Member> x = m_history.empty() ? std::nullopt : std::optional<Member>(m_history.front());
        const bool suppressed = x && x->option;
        if (m_tickA > 0 && m_durationA > 0) {
            if (m_tickA % (2 * m_durationA) == 0) {
                if (!suppressed) Lines(m_nA, m_xA, m_xA + stub);
            } else if (!x || (!x->option && m_nD >= m_nP)) {
                Lines(m_nA, m_xA - stub, m_xA);
            }
            return;
        }
        if (!suppressed) Lines(m_nA, m_xA, m_xA + stub);
    }
    int FullBeams() {
        const int m = std::min(m_nA, m_nP);
        Lines(m, m_xA, m_xP);
        m_nD = m;
        return m;
    }

    zt::IPageView& m_view;
    owl::TDC& m_dc;
    BeamEndPoints m_line;
    bool m_up;
    COLORREF m_colour;
    int m_spacing;
    std::deque<Member> m_history;
    // Each run of lines and each stem's note place, drawn together at the end.
    std::vector<zt::BeamLineRun> m_runs;
    std::vector<owl::TPoint> m_stems;
    int m_xA = 0, m_xP = 0, m_yP = 0;
    int m_nA = 0, m_nP = 0, m_nD = 0;
    int m_tickA = 0, m_durationA = 0;
    int m_tickP = 0, m_durationP = 0;
};

}  // namespace beam_drawing

void Beam::DrawChordForm(owl::TDC& dc, const BeamExtremes& extremes, int yHigh, int yLow) const {
    const int s = m_services->context->GetWidth();
    const int w = m_services->context->GetHorizontalScale();
    const int half = w / 2 - w * 10 / 325;
    int d = -(s / 10);
    const owl::TPen pen(owl::TColor(notes::DisplayColour(*this)), w * 100 / 1625, PS_SOLID);
    const owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    const bool up = m_stemDirection == 1;
    const auto& carrier = up ? extremes.highest : extremes.lowest;
    const auto note = std::dynamic_pointer_cast<Note>(carrier);
    if (!note) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(carrier.get());
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaybeam", up ? 234 : 248) << " Draw beam connected to "
                                   << (object ? object->GetClassName() : std::string("nothing"));
        return;
    }
    if (up) {
        // A flag over a head set right of the stem goes up, the stem below it with it.
        const int lift = note->FlagLift(note->GetNoteValue(note->GetDuration(), note->AllowDoubleDots()).value);
        notes::DrawNoteStemAndTail(*note, dc, {note->GetX(), yHigh - lift}, 1);
        if (extremes.lowest->IsHeadFlipped()) d = -d;
        const int x = extremes.lowest->GetX() + half;
        dc.MoveTo(x, yLow + d);
        dc.LineTo(x, yHigh - lift + d);
        return;
    }
    notes::DrawNoteStemAndTail(*note, dc, {note->GetX(), yLow}, 1);
    if (extremes.highest->IsHeadFlipped()) d = -d;
    const int x = extremes.highest->GetX() - half;
    dc.MoveTo(x, yHigh - d);
    dc.LineTo(x, yLow - d);
}

void Beam::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (item.GetKind() != zt::DisplayObjectType::Beam || !m_services->context) return;
    if (m_notes.empty()) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaybeam", 154) << " Draw attempting to display beam with no attachments";
        return;
    }
    if (m_notes.size() == 1) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaybeam", 159) << " Draw attempting to display beam attached to single object";
        return;
    }
    auto* view = PageView();
    const auto extremes = GetExtremeNotes();
    if (!view || !extremes.first || !extremes.last) return;
    // Positions come at the full stave spacing, before a grace beam lowers it.
    const int yHigh = extremes.highest->GetY();
    const int yLow = extremes.lowest->GetY();
    const bool up = m_stemDirection == 1;
    // A beam parted by a line break draws the notes of the item's line, its index the tick of
    // their first.
    auto parts = LineParts(GetLiveNotes());
    const bool parted = parts.size() > 1;
    const auto drawn = std::find_if(parts.begin(), parts.end(), [&item, parted](const Notes& part) {
        return !parted || part.front()->GetTick() == item.GetIndex();
    });
    if (drawn == parts.end()) return;
    const Notes notes = std::move(*drawn);
    const auto line = PartEndPoints(notes, parted);
    std::vector<beam_drawing::Member> members;
    for (const auto& entry : notes) {
        const auto note = std::dynamic_pointer_cast<Note>(entry);
        if (!note) continue;
        // The stem reaches the notes of the chord that the beam leaves out, too.
        int y = note->GetY();
        for (const auto& other : note->NotesOnStem()) y = up ? std::max(y, other->GetY()) : std::min(y, other->GetY());
        members.push_back({note->GetX() + note->GetVoiceShift(), y, note->GetTick(), note->GetDuration(),
                           note->GetBeamCount(note->AllowDoubleDots()), note->IsTailHidden()});
    }
    {
        const notes::GraceSize grace(*m_services->context, dc, extremes.first->IsGraceNote() != 0);
        if (!parted && IsOneChord()) {
            DrawChordForm(dc, extremes, yHigh, yLow);
        } else if (!members.empty() && (parted || members.size() >= 2)) {
            beam_drawing::BeamWalk(*view, dc, line, up, notes::DisplayColour(*this),
                                   m_services->context->GetWidth())
                .Run(members);
        }
    }
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}
