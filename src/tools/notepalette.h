#pragma once
// The "Notes" palette: note value, dots, accidental, articulation, stem and head of the notes
// the note tool places. It keeps no choice of its own: a press sets a field of the tool
// properties, and the buttons light from the fields' announcements, so the keyboard commands
// that change the same fields light the same buttons. While current it hands the note tool a
// prototype note made from the tool properties after every change.

#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class Note;

class NotePalette : public Palette {
public:
    // What a button sets.
    enum Kind { kNoteValueKind = 0, kAccidentalKind, kArticulationKind, kDotKind, kStemKind, kHeadKind };

    static constexpr int kDotId = 2103;
    static constexpr int kStemId = 2112;
    static constexpr int kHeadId = 2117;

    NotePalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~NotePalette() override;

    [[nodiscard]] std::string GetClassName() const override { return "NotePalette"; }
    void ResetButtons() override;
    void OnCurrentPaletteChanged(const std::string& caption) override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    // A press on the button with this id (the main window's stem key sends the stem's).
    void Command(int id);

    // The button with this id, or null.
    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<Note>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        Kind kind = kNoteValueKind;
        int noteValue = 8;
        int articulation = 1;
        int firstAccidental = 1;
        int secondAccidental = 1;
    };

    void Release(Kind kind);

    void OnNoteType(const std::string& text);
    void OnDot(const std::string& text);
    void OnOrientation(const std::string& text);
    void OnAccent(const std::string& text);
    void OnSharpOrFlat(const std::string& text);
    void OnHeadType(const std::string& text);
    void RebuildPrototype();

    std::vector<Record> m_records;
    std::shared_ptr<Note> m_prototype;
};
