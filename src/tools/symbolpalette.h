#pragma once
// The "Symbols" palette: the names of the symbol definitions (from the support file and from
// songs), sorted; choosing one makes it the current symbol and hands the note tool a symbol
// of that name.

#include "tools/definitionlistpalette.h"

class SymbolPalette : public DefinitionListPalette {
public:
    static constexpr int kListId = 2411;

    SymbolPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "SymbolPalette"; }
    void OnClose() override;
    // The list again from the context's symbol definitions.
    void FillSymbolList();
    void Refill() override { FillSymbolList(); }

protected:
    void Choose(const std::string& text) override;
};
