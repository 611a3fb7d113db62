#pragma once
// A picture that notation objects draw into the way the page draws them: page units mapped
// ten to a pixel, the music font of the stave spacing selected, text on its baseline. A
// second canvas with the expected glyphs drawn one by one tells whether the drawing is
// exactly those glyphs at those points.

#include <string>

#include "support/canvas.h"
#include "support/page_view.h"

class MusicObjectImpl;

namespace zt::test {

class NotationCanvas {
public:
    // Width and height in page units; scale page units to a pixel.
    NotationCanvas(int width, int height, int spacing, int scale = 10);

    // Has the object draw the display item at the item's position.
    void Draw(MusicObjectImpl& object, const Item& item);
    // One music-font character at a page point.
    void Glyph(char code, int x, int y);

    bool SameAs(const NotationCanvas& other) const;
    int Ink() const { return m_canvas.CountInk(); }
    // The box of the ink in pixels; empty when there is none.
    owl::TRect InkBox() const { return m_canvas.InkBox().value_or(owl::TRect{}); }
    // The device context, mapped in page units, for drawing the expected shapes by hand.
    owl::TDC& Dc() { return m_canvas.Dc(); }
    // Whether any ink lies in the page rectangle.
    bool InkIn(const owl::TRect& pageRect) const;
    // Writes the picture as a PNG in the current folder (the build's test folder).
    bool Save(const std::string& fileName) const;

private:
    int m_scale;
    Canvas m_canvas;
    int m_spacing;
};

}  // namespace zt::test
