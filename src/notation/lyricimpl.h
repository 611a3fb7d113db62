#pragma once
// The base of free text and lyrics: the text, its font and its horizontal alignment. The
// font is shared with undo snapshots and edited copies instead of duplicated. The anchor of
// a text lies on its baseline; the alignment says whether the text starts, is centred or
// ends there.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notation/notationobject.h"
#include "notation/sharedfont.h"
#include "platform/gdi/gdi.h"

namespace owl {
class TDC;
}

namespace zt::text {

// The window system's text alignment codes of the horizontal anchor.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignCentre = 6;

// The font drawn: the stored height (as the font dialog gives it) × -1270 / 72, rounded half
// away from zero; the rest as stored.
[[nodiscard]] LOGFONTA PageFontOf(const LOGFONTA& stored);
// Draws the text with the font, its anchor at (x, y) on the baseline with the alignment, the
// background transparent; justification, alignment, background and font are back after.
void DrawAnchoredText(owl::TDC& dc, const LOGFONTA& stored, int alignment, int x, int y, const std::string& text);
// The text's rectangle about its anchor, measured on a device context of the page window
// (or a plain one where no window is): left by the alignment, a spacing of room each side,
// from the text's height above the baseline to a spacing below it.
[[nodiscard]] owl::TRect AnchoredTextBounds(zt::IPageView* view, const LOGFONTA& stored, int alignment,
                                            const std::string& text, int spacing, int xOffset);
// The dotted inverting outline of a rectangle: top, right, bottom and left edge.
void DrawXorOutline(zt::IPageView& view, owl::TDC& dc, const owl::TRect& box);
// The keyboard marker is hidden while a text is drawn on the screen and shown again after,
// however the drawing ends.
class MarkerHidden {
public:
    MarkerHidden(zt::IContext* context, owl::TDC& dc);
    ~MarkerHidden() { ShowAgain(); }
    MarkerHidden(const MarkerHidden&) = delete;
    MarkerHidden& operator=(const MarkerHidden&) = delete;
    // Shows the marker at once; later calls do nothing.
    void ShowAgain();

private:
    zt::IPageView* m_view = nullptr;
    owl::TDC& m_dc;
};

}  // namespace zt::text

template <typename Derived, int ListTypeValue>
class LyricImpl : public NotationObject<Derived, ListTypeValue> {
    using Base = NotationObject<Derived, ListTypeValue>;

public:
    // Without a block, the font is a copy of the context's font template.
    LyricImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
              int tick, int tone, int xOffset, std::string text, const SharedFont& font, int alignment, int objectType)
        : Base(services, track, stave, tick, tone, objectType, NoteFlags{}, false, 0, 0, 0, 0, xOffset, {}, false),
          m_text(std::move(text)),
          m_font(font.HasBlock() || !services.context ? font : SharedFont(services.context->GetFontTemplate())),
          m_alignment(alignment) {}

    [[nodiscard]] std::string GetText() const { return m_text; }
    [[nodiscard]] virtual SharedFont GetFont() const { return m_font; }
    [[nodiscard]] int GetAlignment() const { return m_alignment; }

    // A click anywhere on the words takes them, as well as one on the handle at their start.
    [[nodiscard]] bool InkHolds(const owl::TPoint& anchor, const owl::TPoint& point) const override {
        return this->GetBoundingRect().OffsetBy(anchor.x, anchor.y).Contains(point);
    }

    void SetText(const std::string& text) { this->Change(m_text, text); }
    void SetAlignment(int alignment) { this->Change(m_alignment, alignment); }
    // An equal description (face name in any letter case) or the same block changes nothing;
    // otherwise the object lets go of its block and shares the new one.
    void SetFont(const SharedFont& font) {
        if (const auto track = this->GetTrack(); track && !track->IsEditable()) return;
        if (SameFont(font)) return;
        this->BuildUndoObject();
        m_font = font;
        this->FireAction(2);
    }

    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override {
        if (const auto* other = dynamic_cast<const Derived*>(&snapshot)) {
            m_text = other->m_text;
            m_font = other->m_font;
            m_alignment = other->m_alignment;
        }
        MusicObjectImpl::RestoreBaseUndoData(snapshot);
    }
    // A snapshot on another track moves the object between the tracks' lists: out before the
    // restore and back in after it.
    void RestoreUndoData(const zt::IUndoable& snapshot) override { this->RestoreUndoDataAcrossTracks(snapshot); }

protected:
    LOGFONTA StoredFont() const { return m_font.GetLogFont(); }

private:
    bool SameFont(const SharedFont& font) const {
        if (!font.HasBlock() && !m_font.HasBlock()) return true;
        if (font.SharesBlockWith(m_font)) return true;
        return font.HasBlock() && m_font.HasBlock() && SameLogFont(font.GetLogFont(), m_font.GetLogFont());
    }

    std::string m_text;
    SharedFont m_font;
    int m_alignment;
};
