#include "notes/event.h"

std::shared_ptr<Event> CreateEvent(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                   zt::IUndoManager* undoManager, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data) {
    return Event::Create(context, song, notifier, undoManager, track, stave, tick, channel, status, data);
}

std::shared_ptr<Event> CreatePaletteEvent(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                          zt::INotifier* notifier, zt::IUndoManager* undoManager) {
    return Event::CreatePalette(context, song, notifier, undoManager);
}
