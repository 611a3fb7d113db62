#pragma once
// The "Key Sigs" palette: key signatures of one to seven flats (left column) or sharps (right
// column). A click lights the button and hands the note tool a key signature of that key to
// place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/buttonpalette.h"

class KeySig;

struct KeySigButtonRecord : PaletteButtonRecord {
    int key = 0;
};

class KeySigPalette : public ButtonPalette<KeySigButtonRecord> {
public:
    KeySigPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "KeySigPalette"; }
    void OnClose() override;
    void Command(int id) override;

    // The signed number of accidentals last chosen (negative: flats); 0 before any.
    [[nodiscard]] int GetKey() const;
    [[nodiscard]] const std::shared_ptr<KeySig>& GetPrototype() const { return m_prototype; }

private:
    // The key as the original stores it: the low byte a signed 8-bit number.
    std::uint16_t m_key = 0;
    std::shared_ptr<KeySig> m_prototype;
};
