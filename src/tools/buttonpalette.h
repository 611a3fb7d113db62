#pragma once
// What the picture-button palettes share: a grid of buttons made from a table of records, a
// command for every id (unknown ones swallowed too), releasing every button, and the steps a
// click opens and ends with: the note tool selected, the palette made current, its buttons
// released; the new prototype handed to the note tool.

#include <memory>
#include <string>
#include <vector>

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class MusicObjectImpl;

template <class Record>
class ButtonPalette : public Palette {
public:
    // The palette sized for a grid of columns by rows.
    ButtonPalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context, zt::INotifier* notifier,
                  int columns, int rows)
        : Palette(parent, caption, context, notifier) {
        const owl::TSize size = GridSize(columns, rows);
        Attr.W = size.cx;
        Attr.H = size.cy;
    }

    void ResetButtons() override { ReleaseButtons(m_records); }
    bool EvCommand(int id, int) override {
        Command(id);
        return true;
    }
    // What a click on the button of that id (or a command of any other id) does.
    virtual void Command(int id) = 0;

    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const {
        const Record* record = FindButtonRecord(m_records, id);
        return record ? record->button.get() : nullptr;
    }

protected:
    // The record's button made in its cell; records are kept in the order they are added.
    void AddButton(Record record) {
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
    [[nodiscard]] const Record* Find(int id) const { return FindButtonRecord(m_records, id); }
    // A click's first steps.
    void BeginClick() {
        m_context->SetMusicTool(kNoteToolType);
        MakeCurrent(true);
        ResetButtons();
    }
    void HandToTool(const std::shared_ptr<MusicObjectImpl>& prototype) const {
        if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(prototype);
    }

    std::vector<Record> m_records;
};
