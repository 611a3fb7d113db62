// Auto Layout keeps every note's pitch. A note without a sign of its own sounds the sign written
// last before it on its step in its bar, else the key's: when the run ties a note's piece over a
// bar line (a B natural held into a bar of E flat major), moves a note over a bar line, or puts
// a grace note's sign before a note of its step, a later note of that step in the bar would sound
// another pitch than the one played. Each note is known again by where it is heard to start, as
// the quantising keeps it; a tied piece sounds the note it is tied from.

#include <functional>
#include <map>
#include <utility>

#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/tones.h"
#include "notes/note.h"
#include "song/iconnector.h"
#include "song/keysiglist.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

constexpr int kNoPitch = -1;

const Note* TiedFrom(const Note& note) {
    const auto* tie = dynamic_cast<const IConnector*>(note.GetTieLeft().get());
    return tie ? dynamic_cast<const Note*>(tie->GetFromNote().get()) : nullptr;
}

bool HasPitch(const Note& note) {
    return note.IsVisible() && note.GetHeadKind() != Note::kDrumHead;
}

// The pitches of the notes of a list, given one after another in list order, as each note would
// answer for itself (its own sign, else the sign of its step and stave in the latest earlier chord
// of its bar that writes one, else the key's): one walk, where each note's own answer walks its
// bar again.
class PitchWalk {
public:
    PitchWalk(const KeySigList& keys, std::function<int(int tick)> barAt) : m_keys(keys), m_barAt(std::move(barAt)) {}

    int PitchOf(const Note& note) {
        const int tick = note.GetTick();
        const int own = note.GetFlags().m_sharpOrFlat;
        int kind = own;
        if (own == kNoAccidentalKind && tick > 0) {
            if (const auto at = m_signs.find({note.GetStave().get(), note.GetTone()}); at != m_signs.end()) {
                const Sign& sign = at->second.latest.tick < tick ? at->second.latest : at->second.before;
                if (sign.tick >= 0 && sign.bar == m_barAt(tick)) kind = sign.kind;
            }
        }
        return KeySpelling::ToneToPitch(m_keys.GetKeyAt(tick, note.GetStave()), ToneAndSharpOrFlat(note.GetTone(), kind));
    }
    // The note's own sign, for the notes after it; once its pitch is asked and settled.
    void Passed(const Note& note) {
        const int own = note.GetFlags().m_sharpOrFlat;
        if (own == kNoAccidentalKind) return;
        const int tick = note.GetTick();
        Signs& signs = m_signs[{note.GetStave().get(), note.GetTone()}];
        // The last sign of a chord stands for it.
        if (signs.latest.tick < tick) signs.before = signs.latest;
        signs.latest = {tick, m_barAt(tick), own};
    }

private:
    struct Sign {
        int tick = -1;
        int bar = -1;
        int kind = kNoAccidentalKind;
    };
    // The sign of the latest chord that writes one, and of the latest before that chord.
    struct Signs {
        Sign latest;
        Sign before;
    };
    const KeySigList& m_keys;
    std::function<int(int tick)> m_barAt;
    std::map<std::pair<const Stave*, int>, Signs> m_signs;
};

}  // namespace

AutoLayout::PitchPlace AutoLayout::PlaceOf(const Note& note) {
    return {note.GetStave().get(), note.GetTone(), HeardStartOf(note)};
}

void AutoLayout::RememberPitches() {
    m_pitches.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetKeySigList() || !m_meter) return;
    PitchWalk walk(*song->GetKeySigList(), [this](int tick) { return BarAt(tick); });
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetKind() != Note::kKind) continue;
        const auto& note = static_cast<const Note&>(*entry);
        if (note.IsSelected() && HasPitch(note)) {
            const int pitch = walk.PitchOf(note);
            const auto [at, added] = m_pitches.try_emplace(PlaceOf(note), pitch);
            // Two pitches of one step at once: neither can be told from the other afterwards.
            if (!added && at->second != pitch) at->second = kNoPitch;
        }
        walk.Passed(note);
    }
}

void AutoLayout::KeepPitches() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || m_pitches.empty() || !song->GetKeySigList() || !m_meter) return;
    PitchWalk walk(*song->GetKeySigList(), [this](int tick) { return BarAt(tick); });
    // In list order: a note given back its pitch writes its sign for the later notes of its bar.
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetKind() != Note::kKind) continue;
        auto& note = static_cast<Note&>(*entry);
        if (note.IsSelected() && HasPitch(note)) KeepPitch(note, walk.PitchOf(note), *song);
        walk.Passed(note);
    }
    m_pitches.clear();
}

void AutoLayout::KeepPitch(Note& note, int sounding, const ISong& song) {
    int pitch = kNoPitch;
    const Note* from = TiedFrom(note);
    if (from && from->GetTone() == note.GetTone()) {
        pitch = from->GetPitch();
    } else if (const auto at = m_pitches.find(PlaceOf(note)); at != m_pitches.end()) {
        pitch = at->second;
    }
    // The sign of a tied piece is the note's, carried by the tie.
    if (pitch != kNoPitch && sounding != pitch) note.KeepSounding(song, pitch, !from);
}

}  // namespace zt
