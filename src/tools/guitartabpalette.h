#pragma once
// The "Guitar Chords" palette: the names of the guitar chord definitions (from "zt_tabs.lst"
// and from songs), sorted; choosing one records it as the chosen chord and hands the note
// tool a chord diagram of that name.

#include "tools/definitionlistpalette.h"

class GuitarTabPalette : public DefinitionListPalette {
public:
    static constexpr int kListId = 2410;

    GuitarTabPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "GuitarTabPalette"; }
    void OnClose() override;
    // The list again from the context's chord definitions.
    void FillChordList();
    void Refill() override { FillChordList(); }

protected:
    void Choose(const std::string& text) override;
};
