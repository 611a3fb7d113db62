#pragma once
// The notation objects that the song itself must make. Their classes come after the song
// model, so the program installs the makers at start-up (the staff notation code provides
// them); until then the song makes none and reads a missing object as absent.

#include <functional>
#include <memory>

#include "core/modelservices.h"

class ISong;
class MusicObjectImpl;

namespace zt {

class IContext;
class INotifier;
class IUndoManager;

struct NotationFactory {
    // A marker of the given code at the tick, in no list.
    std::function<std::shared_ptr<MusicObjectImpl>(const ModelServices&, int tick, unsigned code)> createMarker;
};

// Replaces the installed makers; an empty factory removes them.
void InstallNotationFactory(NotationFactory factory);
const NotationFactory& GetNotationFactory();

}  // namespace zt
