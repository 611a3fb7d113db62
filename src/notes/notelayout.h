#pragma once
// The place of one note's pieces on its line, shared by the note's sources.

#include <memory>
#include <optional>

#include "core/contextvalueguard.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/notelengths.h"
#include "notes/note.h"
#include "song/displayobject.h"

// Everything the pieces of one note are computed from.
struct Note::Layout {
    // A grace note is laid out at half the stave spacing and head width; the shared values come
    // back when the layout ends, however it ends.
    class GraceSize {
    public:
        GraceSize(zt::IContext& context, bool grace) {
            if (!grace) return;
            m_width.emplace(context, &zt::IContext::GetWidth, &zt::IContext::SetWidth, context.GetWidth() / 2);
            m_scale.emplace(context, &zt::IContext::GetHorizontalScale, &zt::IContext::SetHorizontalScale,
                            context.GetHorizontalScale() / 2);
        }

    private:
        std::optional<zt::ContextValueGuard> m_width;
        std::optional<zt::ContextValueGuard> m_scale;
    };

    std::shared_ptr<zt::IPageLine> line;
    // Where the part drawn starts: the note's tick, or the line's start for a part held into it.
    int tick = 0;
    int x = 0;
    int y = 0;
    bool up = true;
    int u0 = 0;  // the full stave spacing
    int u = 0;   // the spacing and head width in force (halved for a grace note)
    int h = 0;
    int xh = 0;  // the head's x
    int top = 0;
    int bottom = 0;
    NoteLengthEntry length;
    int headHalfWidth = 0;
    // Where the chord struck with the note puts its accidental and dots.
    int accidentalLeft = 0;  // the x the first column of signs stands left of
    int dotX = 0;            // the dots' left edge
    int dotY = 0;
    zt::DisplayObjectList pieces;
    // A grace note's size, in force for as long as its layout lives.
    std::optional<GraceSize> graceSize;
};
