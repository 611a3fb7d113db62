#include "notation/tempo.h"

#include <iomanip>
#include <ostream>

Tempo::Tempo(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
             zt::IUndoManager* undoManager, int tick, std::uint16_t tempo)
    : NotationObject(context, song, notifier, undoManager, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0,
                     0, 0, 0, {}, false),
      m_tempo(tempo) {}

void Tempo::Dump(std::ostream& out) const {
    out << std::setw(6) << m_tick << "\t" << "tempo\t" << "\t" << m_tempo << "\n";
}

void Tempo::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    if (const auto* other = dynamic_cast<const Tempo*>(&snapshot)) m_tempo = other->m_tempo;
}

std::shared_ptr<Tempo> CreateTempo(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                   zt::IUndoManager* undoManager, int tick, std::uint16_t tempo) {
    return std::make_shared<Tempo>(context, song, notifier, undoManager, tick, tempo);
}
