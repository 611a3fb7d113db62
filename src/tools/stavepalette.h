#pragma once
// The "Staves" palette: the song's staves in page order with their visible and printable
// flags. Choosing an entry makes that stave current; Edit and Delete act on the chosen stave;
// five picture buttons add a stave of each kind. It refills on the notifier's stave event.

#include <memory>
#include <string>
#include <vector>

#include "core/inotifier.h"
#include "display/qrbbitbutton.h"
#include "tools/namelistpalette.h"

class Stave;

class StavePalette : public NameListPalette {
public:
    static constexpr int kListId = 2410;
    static constexpr int kAddFirstId = 2400;  // 2400 to 2404: stave kinds 0 to 4
    static constexpr int kAddLastId = 2404;
    static constexpr int kEditId = 2420;
    static constexpr int kDeleteId = 2421;

    StavePalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~StavePalette() override;

    [[nodiscard]] std::string GetClassName() const override { return "StavePalette"; }
    // The stave palette lights nothing and keeps its choice.
    void ResetButtons() override {}
    void OnClose() override;

    void FillList();
    [[nodiscard]] static std::string EntryOf(const Stave& stave);
    [[nodiscard]] zt::QRBBitButton* GetAddButton(int id) const;

private:
    [[nodiscard]] std::shared_ptr<Stave> SelectedStave() const;
    void EditSelected();
    void DeleteSelected();
    void SelectionChanged();
    void DoubleClicked();

    std::vector<std::unique_ptr<zt::QRBBitButton>> m_addButtons;
    zt::INotifier::Connection m_refill;
};
