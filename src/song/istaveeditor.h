#pragma once
// The main window's edit commands on a stave: Edit Stave and Stave Titles. Each runs its
// dialog and answers whether it was accepted. The dialogs implement it and the application
// installs it in the context (zt::IContext::SetStaveEditor); with none installed a stave
// cannot be edited from the page.

#include <memory>

class Stave;

namespace zt {

class IStaveEditor {
public:
    virtual ~IStaveEditor() = default;

    virtual bool EditStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual bool EditStaveTitles(const std::shared_ptr<Stave>& stave) = 0;
};

}  // namespace zt
