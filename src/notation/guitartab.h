#pragma once
// A guitar chord diagram on a stave at a tick: the chord's title and a grid of strings and
// frets, both drawn from the chord definition it names, in the guitar tab font. Its tone is a
// stave step counted from the stave's reference line (35), independent of clef and key.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/stavesign.h"
#include "song/listtype.h"

namespace zt {
class GuitarTabDefinition;
}

class GuitarTab : public StaveSign<GuitarTab> {
public:
    static constexpr int kKind = zt::kGuitarTabKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kGuitarTabKind);
    // The display kinds of the diagram and of the title drawn above it.
    static constexpr int kDiagramKind = 80;
    static constexpr int kTitleKind = 2090;
    static constexpr const char* kFontFace = "ZTW Guitar Tabs";
    // The stave step of the stave's reference line, from which the tone counts.
    static constexpr int kReferenceStep = 35;

    GuitarTab(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
              int tick, int tone, std::string name, bool showName, bool showMatrix);

    [[nodiscard]] std::string GetName() const { return m_name; }
    [[nodiscard]] bool IsShowName() const { return m_showName != 0; }
    [[nodiscard]] bool IsShowMatrix() const { return m_showMatrix != 0; }
    void SetName(const std::string& name) { Change(m_name, name); }
    void SetShowName(bool show) { Change(m_showName, show ? 1 : 0); }
    void SetShowMatrix(bool show) { Change(m_showMatrix, show ? 1 : 0); }
    // The definition named, from the context's list; empty when there is none.
    [[nodiscard]] std::shared_ptr<zt::GuitarTabDefinition> FindDefinition() const;

    bool AffectsLayout() const override { return false; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Opens Edit Guitar Tab on the chord.
    void Activate(int x, int y, int partKind) override;
    owl::TRect GetBoundingRect() const override;
    int GetY() const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // A tool carries a chord as the base's guide lines, not drawn.
    bool HasOpaqueCursor() const override { return false; }

    // The diagram and the title, both anchored at the chord's point; none off the page.
    std::vector<zt::DisplayPlacement> Placements() const;
    // A chord of this prototype's name at the place, title and diagram shown.
    std::shared_ptr<GuitarTab> PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                          int tick, int tone) const;
    // The title's rectangle about the anchor, measured on its text in the guitar tab font.
    [[nodiscard]] owl::TRect GetTitleRect() const;

    // The guitar tab font of the context at the height it is drawn: the stored height in
    // points times -1270/72, rounded.
    [[nodiscard]] LOGFONTA TitleFont() const;

private:
    void DrawTitle(owl::TDC& dc, int x, int y, const zt::GuitarTabDefinition& definition) const;
    void DrawDiagram(owl::TDC& dc, int x, int y, const zt::GuitarTabDefinition& definition) const;
    bool ShowsDiagram() const;

    std::string m_name;
    std::uint8_t m_showName;
    std::uint8_t m_showMatrix;
};

std::shared_ptr<GuitarTab> CreateGuitarTab(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                           const std::weak_ptr<Stave>& stave, int tick, int tone,
                                           const std::string& name, bool showName, bool showMatrix);
// The chord palette's prototype: no track or stave, tick and tone 0, title and diagram shown.
std::shared_ptr<GuitarTab> CreatePaletteGuitarTab(const zt::ModelServices& services, const std::string& name);
