#pragma once
// How notes and their connectors are drawn from music-font glyphs, lines and the page's
// shapes: the pieces shared by the note, beam, tie, tuplet and event drawing.

#include <optional>
#include <string>

#include "core/contextvalueguard.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/geometry.h"
#include "platform/wintypes.h"

class Note;
class MusicObjectImpl;

namespace owl {
class TDC;
}

namespace zt {
class IContext;
}

namespace notes {

// Music-font characters the notes draw.
namespace glyph {
inline constexpr int kDot = 101;
inline constexpr int Sharp = 109;
inline constexpr int Flat = 110;
inline constexpr int Natural = 111;
inline constexpr int DoubleSharp = 112;
inline constexpr int kStaccato = 72;
inline constexpr int kStaccatissimo = 73;
inline constexpr int kMartelato = 74;
inline constexpr int kMarcato = 69;
inline constexpr int kTenuto = 75;
// The tails of the 8th, 16th, 32nd and 64th note, stem up and stem down.
inline constexpr int kTailUp8th = 103;
inline constexpr int kTailDown8th = 76;
// The tuplet digit 1; 2 to 9 follow it.
inline constexpr int kTupletOne = 211;
}  // namespace glyph

// One character of the font selected, its origin on the baseline at the left; 0 draws nothing.
void DrawGlyph(owl::TDC& dc, int code, const owl::TPoint& at);

// Drawing at grace size: the context's stave spacing and head width at half, and the music
// font at the song's grace size selected, all put back when the scope ends.
class GraceSize {
public:
    GraceSize(zt::IContext& context, owl::TDC& dc, bool grace);

private:
    std::optional<zt::ContextValueGuard> m_width;
    std::optional<zt::ContextValueGuard> m_scale;
    std::optional<owl::TFont> m_font;
    std::optional<owl::TSelectGuard<HFONT>> m_selected;
};

// The colour a track's objects are drawn in; black without a track.
[[nodiscard]] COLORREF DisplayColour(const MusicObjectImpl& object);

// The glyph of the note value's tail with the stem up or down: 0 for values without one.
[[nodiscard]] int TailGlyph(int value, bool up);

// The stem line and tail of a note whose head centre is at p: chordForm 0 takes the note's own
// stem direction (a dragged note), 1 the beam's (a chord beam).
void DrawNoteStemAndTail(const Note& note, owl::TDC& dc, const owl::TPoint& p, int chordForm);

}  // namespace notes
