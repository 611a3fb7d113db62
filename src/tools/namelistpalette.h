#pragma once
// What the Staves and Tracks palettes share: a list of names behind a four-character flag
// column, in "Arial" 16 like their push buttons, under the caption strip; the name of the
// selected entry read back; the focus handed to the page after a choice; and the main
// window's stave and track operations.

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/button.h"
#include "platform/kit/listbox.h"
#include "tools/palette.h"

class IStaveTrackFrame;

class NameListPalette : public Palette {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 172;
    // Where the flag column ends and the name starts in an entry.
    static constexpr std::size_t kFlagColumn = 4;
    static constexpr std::size_t kLongestName = 254;

    void SetupWindow() override;

    // "   \t" with each flag's letter in its place when the flag is set.
    [[nodiscard]] static std::string EntryText(const std::string& name,
                                               const std::vector<std::pair<char, bool>>& flags);
    // The name of the selected entry; empty when none is selected.
    [[nodiscard]] std::string SelectedName() const;

    [[nodiscard]] owl::TListBox& GetList() { return m_list; }
    [[nodiscard]] owl::TButton* GetPushButton(int id) const;

protected:
    // sorted: the list box keeps its entries in the order of their whole text.
    NameListPalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context, zt::INotifier* notifier,
                    int listId, bool sorted);
    ~NameListPalette() override;

    // A push button at x, y (client pixels), 90 by 26.
    void AddPushButton(int id, int x, int y, const std::string& text);
    [[nodiscard]] IStaveTrackFrame* GetStaveTrackFrame() const;
    // Sends a command to the main window as its own menu would, once this call is done.
    void PostToFrame(int command) const;
    // The push buttons that act on the chosen entry are greyed while no entry is chosen, so
    // that a click on one never does nothing without a word. Called whenever the choice may
    // have changed.
    void ShowWhetherChosen();

    // The ids of the push buttons that act on the chosen entry.
    std::vector<int> m_entryButtons;

private:
    owl::TListBox m_list;
    std::vector<std::unique_ptr<owl::TButton>> m_buttons;
};
