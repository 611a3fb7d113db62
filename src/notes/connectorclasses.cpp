/*
 * Fills a factory with four makers, for ties, slurs, tuplets and beams, and installs it for the
 * code that joins notes. That code then works with MusicObjectImpl pointers and needs none of the
 * four classes. The makers of ties, slurs and tuplets unpack the ConnectorShape into separate
 * arguments.
 */
#include "notes/connectorclasses.h"

#include "notes/beam.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/connectorfactory.h"

namespace zt {

void InstallConnectorClasses() {
    ConnectorFactory factory;
    // The makers capture nothing, so they stay valid after this function has returned.
    factory.createTie = [](const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                           const std::shared_ptr<Stave>& stave, const std::shared_ptr<ITieable>& from,
                           const std::shared_ptr<ITieable>& to,
                           const ConnectorShape& shape) -> std::shared_ptr<MusicObjectImpl> {
        return CreateTie(services, track, stave, from, to, shape.flip, shape.startExtension, shape.endExtension,
                         shape.curvature);
    };
    factory.createSlur = [](const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                            const std::shared_ptr<Stave>& stave, const std::shared_ptr<ITieable>& from,
                            const std::shared_ptr<ITieable>& to,
                            const ConnectorShape& shape) -> std::shared_ptr<MusicObjectImpl> {
        return CreateSlur(services, track, stave, from, to, shape.flip, shape.startExtension, shape.endExtension,
                          shape.curvature);
    };
    factory.createTuplet = [](const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                              const std::shared_ptr<Stave>& stave, const std::shared_ptr<ITieable>& from,
                              const std::shared_ptr<ITieable>& to, const ConnectorShape& shape,
                              int count) -> std::shared_ptr<MusicObjectImpl> {
        auto tuplet = CreateTriplet(services, track, stave, from, to, shape.flip, shape.startExtension,
                                    shape.endExtension, shape.curvature);
        // The count goes in after creation because CreateTriplet has no parameter for it.
        tuplet->SetCount(count);
        return tuplet;
    };
    // A beam is made from two integer ends and a stem direction, not from two tieable notes and a
    // shape.
    factory.createBeam = [](const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                            const std::shared_ptr<Stave>& stave, int leftEnd, int rightEnd,
                            int stemDirection) -> std::shared_ptr<MusicObjectImpl> {
        return CreateBeam(services, track, stave, leftEnd, rightEnd, stemDirection);
    };
    // Installed last, with all four makers set, since the move gives the local factory away.
    InstallConnectorFactory(std::move(factory));
}

}  // namespace zt
