#pragma once
// The "Clefs" palette: treble, bass, alto and tenor clefs, top to bottom. A click lights the
// button and hands the note tool a clef of that type to place.

#include <memory>
#include <string>

#include "tools/buttonpalette.h"

class CClef;

struct ClefButtonRecord : PaletteButtonRecord {
    int clefType = 0;
};

class ClefPalette : public ButtonPalette<ClefButtonRecord> {
public:
    ClefPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "ClefPalette"; }
    void OnClose() override;
    void Command(int id) override;

    // The clef type last chosen (0 treble, 1 bass, 2 alto, 3 tenor); 0 before any.
    [[nodiscard]] int GetClefType() const { return m_clefType; }
    [[nodiscard]] const std::shared_ptr<CClef>& GetPrototype() const { return m_prototype; }

private:
    int m_clefType = 0;
    std::shared_ptr<CClef> m_prototype;
};
