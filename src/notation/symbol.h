#pragma once
// A symbol on a stave at a tick: the text of its definition (found by name in the context's
// list) drawn in the definition's font, size and offsets. Its tone is a display pitch.

#include <memory>
#include <string>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/stavesign.h"
#include "notation/symboldefinition.h"
#include "song/listtype.h"

class Symbol : public StaveSign<Symbol> {
public:
    static constexpr int kKind = zt::kSymbolKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kSymbolKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kSymbolKind);

    Symbol(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
           int tick, int tone, std::string name, int objectType, int horizontalOffset);

    [[nodiscard]] std::string GetName() const { return m_name; }
    // The definition of that name in the context's list; empty when the list has none.
    [[nodiscard]] std::shared_ptr<SymbolDefinition> GetDefinition() const;
    // The definition's font at the stave spacing.
    [[nodiscard]] LOGFONTA FontOf(const SymbolDefinition& definition) const;

    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Edit Symbol: offset, stave and track through the ornament dialog.
    void Activate(int x, int y, int partKind) override;
    // The symbol itself at the candidate place.
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // The dotted outline of the bounding rectangle at the tick and display pitch.
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override;
    // Empty when the definition is missing.
    owl::TRect GetBoundingRect() const override;
    // Draws nothing but the handle when the definition is missing.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    int GetY() const override;
    // Ties and slurs may end on a symbol.
    bool IsConnectable() const override { return true; }
    std::vector<zt::DisplayPlacement> Placements() const;
    // A new symbol of this one's name at the place, without offset.
    std::shared_ptr<Symbol> PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                       int tick, int tone) const;

private:
    // The definition's text in its font, placed by the offsets about the anchor.
    void DrawText(owl::TDC& dc, int x, int y) const;

    std::string m_name;
};

std::shared_ptr<Symbol> CreateSymbol(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                     const std::weak_ptr<Stave>& stave, int tick, int tone, const std::string& name,
                                     int horizontalOffset);
std::shared_ptr<Symbol> CreatePaletteSymbol(const zt::ModelServices& services, const std::string& name);
