#pragma once
// The "Time Signatures" palette: twelve time signatures, among them common and cut time and
// one (0/0) whose values the user writes as it is placed. Like the note palette it keeps no
// choice of its own: a click sets the tool properties' time signature, and the buttons light
// from its announcements. While current it hands the note tool a time signature made from it.

#include <memory>
#include <string>

#include "tools/buttonpalette.h"

class TimeSig;
struct ToolTimeSig;

struct TimeSigButtonRecord : PaletteButtonRecord {
    int numerator = 0;
    int denominator = 0;
    bool alternateDisplay = false;  // common and cut time
};

class TimeSigPalette : public ButtonPalette<TimeSigButtonRecord> {
public:
    TimeSigPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~TimeSigPalette() override;

    [[nodiscard]] std::string GetClassName() const override { return "TimeSigPalette"; }
    void OnCurrentPaletteChanged(const std::string& caption) override;
    void OnClose() override;
    void Command(int id) override;

    [[nodiscard]] const std::shared_ptr<TimeSig>& GetPrototype() const { return m_prototype; }

private:
    // Lights the button of the time signature and rebuilds the prototype; one the palette has
    // no button for changes nothing.
    void Follow(const ToolTimeSig& timeSig);
    void OnTimeSig(const std::string& text);
    void OnAlternateDisplay();
    void RebuildPrototype();

    std::shared_ptr<TimeSig> m_prototype;
};
