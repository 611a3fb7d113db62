#pragma once
// The data behind menu handles, and how the toolkit shows it.

#include <QMenu>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/menu.h"

namespace owl {

struct TMenu::Data {
    struct Item {
        UINT id = 0;
        std::string text;
        UINT flags = MF_STRING;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
        std::shared_ptr<Data> popup;
    };
    std::vector<Item> items;
    std::function<void()> changed;
};

// Fills a toolkit menu with a menu's items; each chosen command goes to command(id). A
// pop-up item gets a toolkit sub-menu that is filled when it opens, after opening(sub-menu
// data) has run.
void FillQtMenu(QMenu& menu, const TMenu::Data& data, const std::function<void(UINT)>& command,
                const std::function<void(TMenu::Data&)>& opening);

}  // namespace owl
