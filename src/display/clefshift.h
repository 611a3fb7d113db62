#pragma once
// How far the clef in force at a tick shifts the pitches of a stave, in stave spacings: 3 for
// a G clef, -3 for an F clef, 0 for a C clef, -1 for the fourth sign, 0 for any other. A stave
// without a clef change before the tick shifts by its own stave type; tick -1 and a stave whose
// song is gone give 3.

class Stave;

namespace zt {
class IContext;
}

[[nodiscard]] int ClefShiftAt(const zt::IContext* context, const Stave& stave, int tick);
