#pragma once
// The makers of the ties, slurs, tuplets and beams that the joining operations of the object
// base create. Their classes come after the song model, so the program installs the makers
// at start-up (the notes code provides them); until then joining creates nothing.

#include <functional>
#include <memory>

#include "core/modelservices.h"

class ISong;
class MusicObjectImpl;
class Stave;
class Track;

namespace zt {

class IContext;
class INotifier;
class ITieable;
class IUndoManager;

struct ConnectorShape {
    int flip = 0;
    int startExtension = 0;
    int endExtension = 0;
    int curvature = 0;
};

struct ConnectorFactory {
    // A tie, slur or tuplet from the first note to the second with the shape given, in no
    // list and linked to by neither note.
    using CurveMaker = std::function<std::shared_ptr<MusicObjectImpl>(
        const ModelServices&, const std::shared_ptr<Track>&, const std::shared_ptr<Stave>&,
        const std::shared_ptr<ITieable>& from, const std::shared_ptr<ITieable>& to, const ConnectorShape& shape)>;

    CurveMaker createTie;
    CurveMaker createSlur;
    // The tuplet gets the count of notes as well.
    std::function<std::shared_ptr<MusicObjectImpl>(const ModelServices&, const std::shared_ptr<Track>&,
                                                   const std::shared_ptr<Stave>&, const std::shared_ptr<ITieable>& from,
                                                   const std::shared_ptr<ITieable>& to, const ConnectorShape& shape,
                                                   int count)>
        createTuplet;
    // A beam with its two end steps and stem direction, without notes and in no list.
    std::function<std::shared_ptr<MusicObjectImpl>(const ModelServices&, const std::shared_ptr<Track>&,
                                                   const std::shared_ptr<Stave>&, int leftEnd, int rightEnd,
                                                   int stemDirection)>
        createBeam;
};

// Replaces the installed makers; an empty factory removes them.
void InstallConnectorFactory(ConnectorFactory factory);
const ConnectorFactory& GetConnectorFactory();

}  // namespace zt
