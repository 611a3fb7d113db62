#pragma once
// A grid of picture buttons of which each makes one kind of object for the note tool to
// place: a click picks the note tool, makes the palette current, lights the button alone and
// hands the tool a new prototype that is not in the song. The ornament, dynamics and region
// palettes are of this kind.

#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class MusicObjectImpl;

class PrototypePalette : public Palette {
public:
    // columns by rows set the palette's size by the grid rule.
    PrototypePalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context, zt::INotifier* notifier,
                     int columns, int rows);

    void ResetButtons() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    // What a click on the button of this id does; the ornament palette also takes its
    // next-ornament command here.
    virtual void Command(int id) = 0;

    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return m_prototype; }

protected:
    // Makes the button in its grid cell (x from the column, or given when it stands between
    // columns: x >= 0).
    void AddButton(int id, int column, double row, std::uint16_t up, std::uint16_t down, int x = -1);
    // The first steps of every click: the note tool, this palette current, its buttons released.
    void BeginCommand();
    // Lights the button of that id alone (nothing when there is none).
    void Light(int id) const;
    // Keeps the prototype (when given) and hands the kept one, possibly empty, to the tool.
    void HandOver(std::shared_ptr<MusicObjectImpl> prototype);

private:
    std::vector<PaletteButtonRecord> m_records;
    std::shared_ptr<MusicObjectImpl> m_prototype;
};
