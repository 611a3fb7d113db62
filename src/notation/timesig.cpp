#include "notation/timesig.h"

#include <iomanip>
#include <ostream>

TimeSig::TimeSig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                 zt::IUndoManager* undoManager, int tick, int numerator, int denominator, bool alternateDisplay)
    : NotationObject(context, song, notifier, undoManager, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0,
                     0, 0, 0, {}, false),
      m_numerator(numerator),
      m_denominator(denominator),
      m_alternateDisplay(alternateDisplay ? 1 : 0) {}

void TimeSig::Dump(std::ostream& out) const {
    out << std::setw(6) << m_tick << "\t" << "timesig\t" << "\t" << "Numerator\t" << m_numerator << "\t"
        << "Denominator\t" << m_denominator << "\n";
}

void TimeSig::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const TimeSig*>(&snapshot)) {
        m_numerator = other->m_numerator;
        m_denominator = other->m_denominator;
        m_alternateDisplay = other->m_alternateDisplay;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<TimeSig> CreateTimeSig(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                       zt::INotifier* notifier, zt::IUndoManager* undoManager, int tick,
                                       int numerator, int denominator, bool alternateDisplay) {
    return std::make_shared<TimeSig>(context, song, notifier, undoManager, tick, numerator, denominator,
                                     alternateDisplay);
}
