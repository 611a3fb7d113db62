// The links of a notation object to its ties, slurs, tuplets and beam, the operations that
// join two notes, and those that carry a change along a chain of ties.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/actiontype.h"
#include "core/icontext.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/userdialogs.h"
#include "song/bulkclearflag.h"
#include "song/connectorfactory.h"
#include "song/ibeam.h"
#include "song/iconnector.h"
#include "song/musicobjectimpl.h"
#include "song/stave.h"
#include "song/track.h"

namespace zt {

bool& BulkClearFlag() {
    static bool flag = false;
    return flag;
}

}  // namespace zt

namespace {

using TieablePtr = std::shared_ptr<zt::ITieable>;

constexpr int kChanged = static_cast<int>(zt::ActionType::Changed);
constexpr int kRemoved = static_cast<int>(zt::ActionType::Removed);
constexpr int kMaxChain = 1 << 20;

MusicObjectImpl* AsLinkedObject(const TieablePtr& tieable) {
    return dynamic_cast<MusicObjectImpl*>(tieable.get());
}

zt::IConnector* AsConnector(const TieablePtr& tieable) {
    return dynamic_cast<zt::IConnector*>(tieable.get());
}

zt::IBeam* AsBeam(const TieablePtr& tieable) {
    return dynamic_cast<zt::IBeam*>(tieable.get());
}

// The note on the far side of a connector: its to-note going right, its from-note otherwise.
TieablePtr FarNote(const TieablePtr& connector, int direction) {
    auto* joined = AsConnector(connector);
    if (!joined) return nullptr;
    return direction == 1 ? joined->GetToNote() : joined->GetFromNote();
}

bool IsSelectedOrAbsent(const TieablePtr& tieable) {
    return !tieable || tieable->IsSelected();
}

// The play window stops every join while it plays or records.
bool IsPlaying(const zt::IContext* context) {
    return context && context->IsPlayBusy();
}

}  // namespace

// Link setters

#define ZT_LINK_SETTER(Name, Index)                             \
    void MusicObjectImpl::Set##Name(const TieablePtr& link) {   \
        if (!IsEditAllowed() || m_links[Index] == link) return; \
        BuildUndoObject();                                      \
        m_links.Set(Index, link);                               \
        FireAction(kChanged);                                   \
    }

ZT_LINK_SETTER(TieLeft, TieLeft)
ZT_LINK_SETTER(TieRight, TieRight)
ZT_LINK_SETTER(SlurLeft, SlurLeft)
ZT_LINK_SETTER(SlurRight, SlurRight)
ZT_LINK_SETTER(Beam, BeamLink)

#undef ZT_LINK_SETTER

void MusicObjectImpl::SetTripletLeft(const TieablePtr& link) {
    if (!IsEditAllowed() || m_links[TripletLeft] == link) return;
    BuildUndoObject();
    m_links.Set(TripletLeft, link);
    FireAction(kChanged);
    SetTripletNote(link ? 1 : 0);
}

void MusicObjectImpl::SetTripletRight(const TieablePtr& link) {
    if (!IsEditAllowed() || m_links[TripletRight] == link) return;
    BuildUndoObject();
    m_links.Set(TripletRight, link);
    FireAction(kChanged);
    SetTripletNote(link ? 1 : 0);
}

void MusicObjectImpl::ClearBeam() {
    // A note out of every beam has nothing to clear or announce (a beam taken out of its list
    // clears its notes once more), and one that leaves its beam was announced by the setter:
    // only a note that keeps it (on a locked track) is announced here.
    if (!m_links[BeamLink]) return;
    SetBeam(nullptr);
    if (m_links[BeamLink] && !zt::BulkClearFlag()) NotifyChanged();
}

void MusicObjectImpl::JoinBeam(const TieablePtr& beam) {
    if (!beam || m_links[BeamLink] == beam) return;
    SetBeam(beam);
    if (auto* joined = AsBeam(beam)) {
        if (auto self = weak_from_this().lock()) joined->AddNote(self);
    }
    FireAction(kChanged);
}

int MusicObjectImpl::GetStemEndY(bool) const {
    return GetStemEndY();
}

// Joining

namespace {

enum class LinkKind { Tie, Slur, Tuplet };

TieablePtr LeftLink(const zt::ITieable& note, LinkKind kind) {
    switch (kind) {
    case LinkKind::Tie:
        return note.GetTieLeft();
    case LinkKind::Slur:
        return note.GetSlurLeft();
    case LinkKind::Tuplet:
        return note.GetTripletLeft();
    }
    return nullptr;
}

TieablePtr RightLink(const zt::ITieable& note, LinkKind kind) {
    switch (kind) {
    case LinkKind::Tie:
        return note.GetTieRight();
    case LinkKind::Slur:
        return note.GetSlurRight();
    case LinkKind::Tuplet:
        return note.GetTripletRight();
    }
    return nullptr;
}

// The checks every curved join makes, in order; 0 when the join may go on. Playing is
// checked by the caller, as it answers 0 too.
int CheckCurveJoin(const MusicObjectImpl& self, const TieablePtr& other, LinkKind kind) {
    if (LeftLink(*other, kind)) return 1;
    if (RightLink(self, kind)) return 2;
    if (self.GetTrack() != other->GetTrack()) return 3;
    if (self.GetStave() != other->GetStave()) return 4;
    if (other.get() == static_cast<const zt::ITieable*>(&self)) return 5;
    return 0;
}

}  // namespace

int MusicObjectImpl::TieTo(const TieablePtr& other) {
    if (!other || IsPlaying(m_services->context)) return 0;
    if (const int refused = CheckCurveJoin(*this, other, LinkKind::Tie)) return refused;
    if (m_services->context && GetTone() != other->GetTone() &&
        !zt::ShowOptionalWarning(*m_services->context, zt::setting::kWarningsTieDifferentPitchNotes,
                                 "Notes have different pitches. Tie anyway?")) {
        return 1;
    }
    if (m_services->context && GetTick() + GetDuration() != other->GetTick() &&
        !zt::ShowOptionalWarning(*m_services->context, zt::setting::kWarningsTieUnconsecutiveNotes,
                                 "Notes are not consecutive. Tie anyway?")) {
        return 1;
    }
    auto song = LockSong(1366, LockSeverity::Error);
    const auto& make = zt::GetConnectorFactory().createTie;
    if (!song || !make) return 0;
    const int flip = GetTailFlag() != 1 ? 1 : 0;
    auto tie = make(Services(), GetTrack(), GetStave(), GetSelf(), other, {flip, 2, 2, 4});
    if (!tie) return 0;
    SetTieRight(tie);
    other->SetTieLeft(tie);
    tie->AddToSongList(0);
    return 0;
}

namespace {
// Tenths of a spacing from the point half a spacing off the note to the slur's end.
constexpr int kSlurEndExtension = 3;
}  // namespace

int MusicObjectImpl::SlurTo(const TieablePtr& other) {
    if (!other || IsPlaying(m_services->context)) return 0;
    if (const int refused = CheckCurveJoin(*this, other, LinkKind::Slur)) return refused;
    auto song = LockSong(1416, LockSeverity::Error);
    const auto& make = zt::GetConnectorFactory().createSlur;
    if (!song || !make) return 0;
    const int flip = GetTailFlag() != 1 ? 1 : 0;
    // Ends a third of a spacing past the half spacing off the head (or stem end), so that
    // the slur meets its notes instead of floating two spacings away from them.
    auto slur = make(Services(), GetTrack(), GetStave(), GetSelf(), other, {flip, kSlurEndExtension, kSlurEndExtension, 20});
    if (!slur) return 0;
    SetSlurRight(slur);
    other->SetSlurLeft(slur);
    slur->AddToSongList(0);
    return 0;
}

int MusicObjectImpl::TupletTo(const TieablePtr& other, std::int16_t count) {
    if (!other || IsPlaying(m_services->context)) return 0;
    if (const int refused = CheckCurveJoin(*this, other, LinkKind::Tuplet)) return refused;
    auto song = LockSong(1461, LockSeverity::Error);
    const auto& make = zt::GetConnectorFactory().createTuplet;
    if (!song || !make) return 0;
    auto tuplet = make(Services(), GetTrack(), GetStave(), GetSelf(), other, {GetTailFlag(), 15, 15, 20}, count);
    if (!tuplet) return 0;
    SetTripletRight(tuplet);
    other->SetTripletLeft(tuplet);
    tuplet->AddToSongList(0);
    return 0;
}

int MusicObjectImpl::AddToTuplet(const TieablePtr& other, const TieablePtr& tuplet) {
    if (!other || IsPlaying(m_services->context)) return 0;
    if (const int refused = CheckCurveJoin(*this, other, LinkKind::Tuplet)) return refused;
    auto song = LockSong(1501, LockSeverity::Error);
    auto* listed = AsLinkedObject(tuplet);
    if (!song || !listed) return 0;
    SetTripletRight(tuplet);
    other->SetTripletLeft(tuplet);
    // Normally listed already; the list decides what a second add does.
    if (!listed->IsInSongList()) listed->AddToSongList(0);
    return 0;
}

int MusicObjectImpl::BeamTo(const TieablePtr& other, bool refresh) {
    if (!other || IsPlaying(m_services->context)) return 0;
    auto song = LockSong(1519, LockSeverity::Error);
    if (!song) return 0;
    if (GetTrack() != other->GetTrack()) return 3;
    if (GetStave() != other->GetStave()) return 4;
    const auto mine = GetBeam();
    const auto theirs = other->GetBeam();
    if (mine && mine == theirs) return 1;
    if (other.get() == static_cast<zt::ITieable*>(this)) return 5;

    const int crotchet = song->GetCrotchetDuration();
    if (GetDuration() < crotchet && other->GetDuration() < crotchet) {
        if ((IsGraceNote() != 0) != (other->IsGraceNote() != 0)) return 6;
    } else if (mine) {
        // Notes without tails share a beam only as one chord of one length.
        auto* beamObject = AsLinkedObject(mine);
        const auto first = beamObject ? beamObject->GetFirstNote() : nullptr;
        if (!first || first->GetTick() != other->GetTick() || first->GetDuration() != other->GetDuration()) return 7;
    } else if (GetTick() != other->GetTick() || GetDuration() != other->GetDuration() ||
               other->GetDuration() >= 4 * crotchet) {
        return 7;
    }

    auto self = GetSelf();
    auto* otherObject = AsLinkedObject(other);
    if (mine && theirs) {
        auto* theirBeam = AsLinkedObject(theirs);
        auto* theirJoin = AsBeam(theirs);
        if (!theirBeam || !theirJoin || !AsBeam(mine)) return 0;
        theirBeam->FireAction(kRemoved);
        theirJoin->TransferNotesTo(mine);
        if (auto* selection = song->GetSelectList()) selection->Remove(*theirBeam);
        theirBeam->RemoveFromSongList(2);
        AsBeam(mine)->ComputeGeometry();
        AsLinkedObject(mine)->FireAction(kChanged);
        FireAction(kChanged);
        if (otherObject) otherObject->FireAction(kChanged);
        return 0;
    }
    if (!mine && !theirs) {
        const auto& make = zt::GetConnectorFactory().createBeam;
        if (!make) return 0;
        auto beam = make(Services(), GetTrack(), GetStave(), GetTone() + 8, other->GetTone() + 8, GetTailFlag());
        auto* join = dynamic_cast<zt::IBeam*>(beam.get());
        if (!join) return 0;
        beam->AddToSongList(0);
        SetBeam(beam);
        other->SetBeam(beam);
        join->AddNote(self);
        join->AddNote(other);
        if (refresh) {
            join->ComputeGeometry();
            beam->FireAction(kChanged);
            FireAction(kChanged);
            if (otherObject) otherObject->FireAction(kChanged);
        }
        return 0;
    }
    // One of the two is beamed already: the other joins that beam.
    const auto& beam = mine ? mine : theirs;
    const auto& joining = mine ? other : TieablePtr(self);
    auto* join = AsBeam(beam);
    if (!join) return 0;
    joining->SetBeam(beam);
    join->AddNote(joining);
    if (refresh) {
        join->ComputeGeometry();
        AsLinkedObject(beam)->FireAction(kChanged);
        if (auto* joined = AsLinkedObject(joining)) joined->FireAction(kChanged);
    }
    return 0;
}

// Chains of ties

namespace {

// Follows the tie in the direction and announces the tie on the other side, whose shape
// depends on this note.
template <typename Step>
void FollowTies(MusicObjectImpl& self, int direction, Step step) {
    const auto ahead = direction == 1 ? self.GetTieRight() : self.GetTieLeft();
    if (ahead) {
        if (auto* next = AsLinkedObject(FarNote(ahead, direction))) step(*next);
    }
    const auto behind = direction == 1 ? self.GetTieLeft() : self.GetTieRight();
    if (behind) behind->NotifyChanged();
}

}  // namespace

void MusicObjectImpl::MoveWithTies(int delta, int direction) {
    if (m_services->context && m_services->context->GetDragOnlySelectedNotes()) return;
    SetTick(GetTick() + delta);
    FollowTies(*this, direction, [&](MusicObjectImpl& next) { next.MoveWithTies(delta, direction); });
}

void MusicObjectImpl::ShiftToneWithTies(std::int16_t delta, int direction) {
    SetTone(static_cast<std::int16_t>(GetTone() + delta));
    FollowTies(*this, direction, [&](MusicObjectImpl& next) { next.ShiftToneWithTies(delta, direction); });
}

void MusicObjectImpl::SetStaveWithTies(const std::shared_ptr<Stave>& stave, int direction) {
    SetStave(stave);
    FollowTies(*this, direction, [&](MusicObjectImpl& next) { next.SetStaveWithTies(stave, direction); });
}

std::vector<std::shared_ptr<MusicObjectImpl>> MusicObjectImpl::GetTiedObjects() const {
    std::vector<std::shared_ptr<MusicObjectImpl>> tied;
    // Links damaged into a ring end where the walk comes back to an object it has seen.
    const auto seen = [&](const MusicObjectImpl* object) {
        return object == this || std::any_of(tied.begin(), tied.end(), [object](const auto& each) {
                   return each.get() == object;
               });
    };
    for (const int direction : {0, 1}) {
        const MusicObjectImpl* at = this;
        for (int steps = 0; steps < kMaxChain; ++steps) {
            const auto tie = direction == 1 ? at->GetTieRight() : at->GetTieLeft();
            auto next = std::dynamic_pointer_cast<MusicObjectImpl>(tie ? FarNote(tie, direction) : nullptr);
            if (!next || seen(next.get())) break;
            tied.push_back(next);
            at = next.get();
        }
    }
    return tied;
}

namespace {

// The beam of the note is selected when connectors count, and all its notes are.
bool BeamReleased(const zt::ITieable& note, bool includeConnectors) {
    const auto beam = note.GetBeam();
    if (!beam) return true;
    if (includeConnectors && !beam->IsSelected()) return false;
    auto* beamObject = AsLinkedObject(beam);
    return !beamObject || beamObject->ReleaseAttachments(includeConnectors);
}

// Walks left along one kind of link to the first note of the chain; then that note must be
// selected, and with connectors its right link of the kind as well.
TieablePtr WalkLeft(TieablePtr e, LinkKind kind, bool includeConnectors, bool& released) {
    // Bounded, so that links damaged into a ring cannot hold the program.
    for (int steps = 0; steps < kMaxChain; ++steps) {
        const auto left = LeftLink(*e, kind);
        if (!left) break;
        auto from = FarNote(left, 0);
        if (!from || from == e) break;
        e = from;
    }
    released = released && e->IsSelected();
    if (includeConnectors && !IsSelectedOrAbsent(RightLink(*e, kind))) released = false;
    return e;
}

}  // namespace

bool MusicObjectImpl::ReleaseAttachments(bool includeConnectors) {
    if (!GetTieLeft() && !GetTieRight() && !GetBeam()) return true;
    bool released = true;
    TieablePtr e = GetSelf();
    if (!e->GetTieLeft() && !e->GetTieRight()) {
        if (auto* beam = AsBeam(e->GetBeam())) {
            const auto notes = beam->GetLiveNotes();
            if (!notes.empty()) e = notes.front();
        }
    }
    e = WalkLeft(e, LinkKind::Tie, includeConnectors, released);
    e = WalkLeft(e, LinkKind::Slur, includeConnectors, released);
    e = WalkLeft(e, LinkKind::Tuplet, includeConnectors, released);
    released = released && BeamReleased(*e, includeConnectors);
    for (int steps = 0; released && steps < kMaxChain; ++steps) {
        const auto right = e->GetTieRight();
        auto next = right ? FarNote(right, 1) : nullptr;
        if (!next || next == e) break;
        e = next;
        released = e->IsSelected();
        if (includeConnectors && !IsSelectedOrAbsent(e->GetTieRight())) released = false;
        released = released && BeamReleased(*e, includeConnectors);
    }
    return released;
}

int MusicObjectImpl::FixConnectorStave() {
    const auto first = GetFirstNote();
    if (IsOnOneStave()) {
        if (!first) {
            DetachAttachments();
            return 16;
        }
        if (first->GetStave() == GetStave()) return 0;
        BuildUndoObject();
        SetStave(first->GetStave());
        return 1;
    }
    if (!first) return 0;
    const int result = RestrictToStave(first->GetStave(), false);
    BuildUndoObject();
    SetStave(first->GetStave());
    return result;
}
