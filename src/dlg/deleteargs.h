#pragma once
// Transfer records of the Delete Region and Insert Region dialogs. Each command makes a fresh
// one: an empty length and "Current Stave".

#include <string>

namespace zt::dlg {

struct DeleteArgs {
    std::string length;  // a length text, bar[:beat[:tick]] counted from 0
    int staves = 0;      // 0 "Current Stave", 1 "All Staves"
};

struct InsertArgs {
    std::string length;
    int staves = 0;
};

}  // namespace zt::dlg
