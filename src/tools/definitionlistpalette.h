#pragma once
// A palette holding one sorted list of definition names (symbols, guitar chords). Choosing an
// entry picks the note tool, makes the palette current and hands the tool a prototype of that
// definition; the list refills when the context's definitions grow.

#include <memory>
#include <string>
#include <vector>

#include "tools/palette.h"

class MusicObjectImpl;

namespace owl {
class TListBox;
}

class DefinitionListPalette : public Palette {
public:
    // listId: the list box's control id; definitionsEvent: the notifier event that says the
    // definitions grew.
    DefinitionListPalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context,
                          zt::INotifier* notifier, int listId, int definitionsEvent);
    ~DefinitionListPalette() override;

    void SetupWindow() override;
    // Clears the list's selection, so that choosing the same entry again counts.
    void ResetButtons() override;
    bool EvCommand(int id, int notifyCode) override;

    [[nodiscard]] owl::TListBox& GetList() const { return *m_list; }
    [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return m_prototype; }
    // The list again from the context's definitions.
    virtual void Refill() = 0;

protected:
    void Fill(const std::vector<std::string>& names);
    // The user chose the entry of this text.
    virtual void Choose(const std::string& text) = 0;
    // The note tool and this palette current, then the prototype kept and handed to the tool.
    void HandOver(std::shared_ptr<MusicObjectImpl> prototype);
    void BeginChoice();

private:
    std::unique_ptr<owl::TListBox> m_list;
    std::shared_ptr<MusicObjectImpl> m_prototype;
    boost::signals2::scoped_connection m_definitionsChanged;
};
