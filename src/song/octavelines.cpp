#include "song/octavelines.h"

#include <algorithm>

#include "song/ioctaveline.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/objectkinds.h"

namespace zt {

OctaveLines::OctaveLines(const NoteList& list) {
    for (const auto& [key, entry] : list) {
        const MusicObjectImpl* object = AsNotationObject(entry.get());
        if (!object || (object->GetKind() != kHighOctaveRegionKind && object->GetKind() != kLowOctaveRegionKind))
            continue;
        const auto* line = dynamic_cast<const IOctaveLine*>(object);
        const auto stave = object->GetStave();
        if (!line || !stave || line->CoveredEnd() <= object->GetTick()) continue;
        // The list holds them by tick: each stave's spans come in order of their starts.
        m_spans[stave.get()].push_back({object->GetTick(), line->CoveredEnd(), line->SoundingShift()});
    }
}

int OctaveLines::ShiftAt(const Stave& stave, int tick) const {
    const auto spans = m_spans.find(&stave);
    if (spans == m_spans.end()) return 0;
    for (const Span& span : spans->second) {
        if (span.start > tick) break;
        if (tick < span.end) return span.shift;
    }
    return 0;
}

}  // namespace zt
