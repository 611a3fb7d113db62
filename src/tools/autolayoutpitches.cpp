// Auto Layout keeps every note's pitch. A note without a sign of its own sounds the sign written
// last before it on its step in its bar, else the key's: when the run ties a note's piece over a
// bar line (a B natural held into a bar of E flat major), moves a note over a bar line, or puts
// a grace note's sign before a note of its step, a later note of that step in the bar would sound
// another pitch than the one played. Each note is known again by where it is heard to start, as
// the quantising keeps it; a tied piece sounds the note it is tied from.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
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

    int PitchOf(const Note& note, const std::shared_ptr<Stave>& stave) {
        const int tick = note.GetTick();
        const int own = note.GetFlags().m_sharpOrFlat;
        int kind = own;
        if (own == kNoAccidentalKind && tick > 0) {
            if (const auto at = m_signs.find({stave.get(), note.GetTone()}); at != m_signs.end()) {
                const Sign& sign = at->second.latest.tick < tick ? at->second.latest : at->second.before;
                if (sign.tick >= 0 && sign.bar == m_barAt(tick)) kind = sign.kind;
            }
        }
        // The notes of a chord ask the key of one tick and stave.
        if (tick != m_keyTick || stave.get() != m_keyStave) {
            m_key = m_keys.GetKeyAt(tick, stave);
            m_keyTick = tick;
            m_keyStave = stave.get();
        }
        return KeySpelling::ToneToPitch(m_key, ToneAndSharpOrFlat(note.GetTone(), kind));
    }
    // The note's own sign, for the notes after it; once its pitch is asked and settled.
    void Passed(const Note& note, const Stave* stave) {
        const int own = note.GetFlags().m_sharpOrFlat;
        if (own == kNoAccidentalKind) return;
        const int tick = note.GetTick();
        Signs& signs = m_signs[{stave, note.GetTone()}];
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
    struct StepHash {
        std::size_t operator()(const std::pair<const Stave*, int>& step) const {
            const auto tone = static_cast<std::size_t>(step.second);
            return std::hash<const Stave*>()(step.first) ^ (tone * 0x9E3779B97F4A7C15ULL);
        }
    };
    const KeySigList& m_keys;
    std::function<int(int tick)> m_barAt;
    std::unordered_map<std::pair<const Stave*, int>, Signs, StepHash> m_signs;
    int m_keyTick = -1;
    const Stave* m_keyStave = nullptr;
    KeyRecord m_key{};
};

}  // namespace

void AutoLayout::RememberPitches() {
    m_pitches.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetKeySigList() || !m_meter) return;
    PitchWalk walk(*song->GetKeySigList(), [this](int tick) { return BarAt(tick); });
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetKind() != Note::kKind) continue;
        const auto& note = static_cast<const Note&>(*entry);
        const auto stave = note.GetStave();
        if (note.IsSelected() && HasPitch(note))
            m_pitches.push_back({{stave.get(), note.GetTone(), HeardStartOf(note)}, walk.PitchOf(note, stave)});
        walk.Passed(note, stave.get());
    }
    std::ranges::sort(m_pitches);
    // One entry a place. Two pitches of one step at once: neither can be told from the other
    // afterwards.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_pitches.size(); ++i) {
        if (kept > 0 && m_pitches[kept - 1].first == m_pitches[i].first) {
            if (m_pitches[kept - 1].second != m_pitches[i].second) m_pitches[kept - 1].second = kNoPitch;
            continue;
        }
        m_pitches[kept++] = m_pitches[i];
    }
    m_pitches.resize(kept);
}

void AutoLayout::KeepPitches() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || m_pitches.empty() || !song->GetKeySigList() || !m_meter) return;
    PitchWalk walk(*song->GetKeySigList(), [this](int tick) { return BarAt(tick); });
    // In list order: a note given back its pitch writes its sign for the later notes of its bar.
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetKind() != Note::kKind) continue;
        auto& note = static_cast<Note&>(*entry);
        const auto stave = note.GetStave();
        if (note.IsSelected() && HasPitch(note)) KeepPitch(note, stave.get(), walk.PitchOf(note, stave), *song);
        walk.Passed(note, stave.get());
    }
    m_pitches.clear();
}

void AutoLayout::KeepPitch(Note& note, const Stave* stave, int sounding, const ISong& song) {
    int pitch = kNoPitch;
    const Note* from = TiedFrom(note);
    if (from && from->GetTone() == note.GetTone()) {
        pitch = from->GetPitch();
    } else {
        const PitchPlace place{stave, note.GetTone(), HeardStartOf(note)};
        const auto at = std::ranges::lower_bound(m_pitches, place, {}, [](const auto& entry) { return entry.first; });
        if (at != m_pitches.end() && at->first == place) pitch = at->second;
    }
    // The sign of a tied piece is the note's, carried by the tie.
    if (pitch != kNoPitch && sounding != pitch) note.KeepSounding(song, pitch, !from);
}

}  // namespace zt
