#pragma once
// The "Rests" palette: rests of a note value with a dot, placed with the note tool. Like the
// note palette it keeps no choice of its own: its buttons set the shared note value and dot
// count of the tool properties and light from their announcements. While current it hands the
// note tool an ornament showing the rest of the current value and dots.

#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class Ornament;

class RestPalette : public Palette {
public:
    static constexpr int kDotId = 2810;

    RestPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~RestPalette() override;

    [[nodiscard]] std::string GetClassName() const override { return "RestPalette"; }
    void ResetButtons() override;
    void OnCurrentPaletteChanged(const std::string& caption) override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    void Command(int id);

    // The rest glyph of a note value and dot count: 116 (a crotchet rest) when the palette
    // has no such rest (a breve, no value, two dots).
    [[nodiscard]] static int RestGlyph(int noteValue, int dots);

    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<Ornament>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        int noteValue = 8;  // 8 for the dot
    };

    // Releases every button but the dot.
    void ReleaseValues();

    void OnNoteType(const std::string& text);
    void OnDot(const std::string& text);
    void RebuildPrototype();

    std::vector<Record> m_records;
    std::shared_ptr<Ornament> m_prototype;
};
