#pragma once
// The "Clefs" palette: treble, bass, alto and tenor clefs, top to bottom. A click lights the
// button and hands the note tool a clef of that type to place.

#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class CClef;

class ClefPalette : public Palette {
public:
    ClefPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "ClefPalette"; }
    void ResetButtons() override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    void Command(int id);

    // The clef type last chosen (0 treble, 1 bass, 2 alto, 3 tenor); 0 before any.
    [[nodiscard]] int GetClefType() const { return m_clefType; }
    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<CClef>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        int clefType = 0;
    };

    std::vector<Record> m_records;
    int m_clefType = 0;
    std::shared_ptr<CClef> m_prototype;
};
