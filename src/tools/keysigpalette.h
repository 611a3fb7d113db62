#pragma once
// The "Key Sigs" palette: key signatures of one to seven flats (left column) or sharps (right
// column). A click lights the button and hands the note tool a key signature of that key to
// place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class KeySig;

class KeySigPalette : public Palette {
public:
    KeySigPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "KeySigPalette"; }
    void ResetButtons() override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    void Command(int id);

    // The signed number of accidentals last chosen (negative: flats); 0 before any.
    [[nodiscard]] int GetKey() const;
    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<KeySig>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        int key = 0;
    };

    std::vector<Record> m_records;
    // The key as the original stores it: the low byte a signed 8-bit number.
    std::uint16_t m_key = 0;
    std::shared_ptr<KeySig> m_prototype;
};
