/*
 * Scales a song's selected notes and ornaments in start, length and pitch around anchors taken
 * from the selection itself. The constructor only stores the settings; Compress then locks the
 * weakly held song, walks a copy of its selection once and changes the objects in place.
 * InstallCompressor registers a maker, so that callers can get a compressor through the interfaces
 * alone.
 */
#include "tools/compressor.h"

#include <cmath>
#include <optional>

#include <boost/log/trivial.hpp>

#include "core/iselectlist.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "notes/note.h"
#include "song/ibeam.h"
#include "song/keysiglist.h"
#include "song/objectkinds.h"
#include "song/song.h"

namespace zt {

namespace {

// The new start: scaled distance from the anchor, truncated; before tick 1 it is 0.
int ScaledTick(int tick, int anchor, double factor) {
    // With anchor 480 and factor 0.5, tick 961 gives 480 + 240 = 720. The cast truncates toward
    // zero, so tick 479 lands on 480 itself.
    const int scaled = anchor + static_cast<int>((tick - anchor) * factor);
    return scaled < 1 ? 0 : scaled;
}

}  // namespace

Compressor::Compressor(const std::shared_ptr<Song>& song, INotifier* notifier, const data::CompressArgs& args,
                       bool allowDoubleDots)
    : m_song(song),
      m_notifier(notifier),
      m_beatPercent(args.beatPercent),
      m_pitchPercent(args.pitchPercent),
      m_adjustStartBeat(args.adjustStartBeat),
      m_adjustLength(args.adjustLength),
      m_adjustPitch(args.adjustPitch),
      m_allowDoubleDots(allowDoubleDots) {}

bool Compressor::Compress() {
    auto song = m_song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("compressor", 37) << " attempting to lock song";
        return true;
    }
    const double beat = m_beatPercent / 100.0;
    const double pitch = m_pitchPercent / 100.0;
    // 100 / 100.0 is exactly 1.0, so comparing the factors with 1.0 is reliable here and below.
    if ((beat == 1.0 && pitch == 1.0) || (!m_adjustStartBeat && !m_adjustLength && !m_adjustPitch)) return true;

    std::optional<int> anchorTick;
    std::optional<int> anchorPitch;
    // A copy: moving notes must not disturb the walk.
    const std::vector<ISelectList::Entry> selected(song->GetSelectList()->begin(), song->GetSelectList()->end());
    for (const auto& entry : selected) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (!object) continue;
        if (object->GetKind() == kNoteKind) {
            auto* note = static_cast<Note*>(object.get());
            const KeyRecord key = song->GetKeySigList()->GetKeyAt(note->GetTick(), note->GetStave());
            const int heard = note->GetPitch();
            // The two anchors are set separately: an ornament ahead of the first note may already
            // have fixed the time anchor. That note then moves in time, while its own pitch
            // interval is 0.
            if (!anchorPitch) anchorPitch = heard;
            if (!anchorTick) {
                anchorTick = note->GetTick();
            } else {
                if (pitch != 1.0 && m_adjustPitch) {
                    // The interval itself is scaled (200 % of a whole tone is a major third);
                    // a fraction of a semitone rounds to the nearest, halves away from the anchor.
                    const int moved = *anchorPitch + static_cast<int>(std::lround((heard - *anchorPitch) * pitch));
                    // With the anchor at 60 and a heard pitch of 63, 50 % makes the interval 1.5,
                    // rounded to 2, so the note goes to 62, spelled for the key at its place.
                    note->SetToneAndSharpOrFlat(KeySpelling::PitchToTone(key, moved));
                    if (note->GetPitch() != heard) song->CarryPitchAlongTies(*note);
                }
                if (beat != 1.0 && m_adjustStartBeat) note->MoveToTick(ScaledTick(note->GetTick(), *anchorTick, beat));
            }
            // Outside the anchor test, so the first note keeps its start but has its length scaled
            // too.
            if (beat != 1.0 && m_adjustLength) {
                note->SetDuration(static_cast<int>(std::abs(std::lround(note->GetDuration() * beat))),
                                  m_allowDoubleDots);
            }
            // The beam follows once the note has its new start, pitch and length, since its
            // geometry is computed from here on; BuildUndoObject is called before that geometry
            // changes.
            if (const auto beam = note->GetBeam()) {
                if (auto* beamObject = dynamic_cast<MusicObjectImpl*>(beam.get())) beamObject->BuildUndoObject();
                if (auto* line = dynamic_cast<IBeam*>(beam.get())) line->ComputeGeometry();
                beam->NotifyChanged();
            }
            note->NotifyChanged();
        } else if (object->GetKind() == kOrnamentKind) {
            // An ornament that comes first sets the time anchor and stays where it is; ornaments
            // never set the pitch anchor.
            if (!anchorTick) {
                anchorTick = object->GetTick();
            } else if (beat != 1.0 && m_adjustStartBeat) {
                object->SetTick(ScaledTick(object->GetTick(), *anchorTick, beat));
                object->NotifyChanged();
            }
        }
    }
    return false;
}

std::shared_ptr<Compressor> MakeCompressor(INotifier* notifier, const data::CompressArgs& args, bool allowDoubleDots,
                                           const std::shared_ptr<Song>& song) {
    return std::make_shared<Compressor>(song, notifier, args, allowDoubleDots);
}

void InstallCompressor() {
    InstallCompressorMaker([](const std::shared_ptr<ISong>& song, INotifier* notifier, const data::CompressArgs& args,
                              bool allowDoubleDots) -> std::shared_ptr<ICompressor> {
        auto concrete = std::dynamic_pointer_cast<Song>(song);
        // A song of another class gets no compressor, so the maker can answer null.
        if (!concrete) return nullptr;
        return MakeCompressor(notifier, args, allowDoubleDots, concrete);
    });
}

}  // namespace zt
