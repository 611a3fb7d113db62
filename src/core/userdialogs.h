#pragma once
// The user dialogs the model calls, and the warning protocol built on them.

#include <string>

#include "core/iuserdialogs.h"
#include "core/settingkeys.h"

namespace zt {

class IContext;

// The installed dialogs. Until the application installs its own, the answers are those of a
// person who closes every box at once: Cancel where the box has one, else its last button; a
// warning counts as cancelled; no progress window.
IUserDialogs& UserDialogs();
// Installs dialogs (null: the answers above) and returns the ones replaced. The caller keeps
// ownership and installs before the model runs; installing is not synchronised with use.
IUserDialogs* SetUserDialogs(IUserDialogs* dialogs);

// The warning protocol: when the setting is true, shows the warning; after
// OK with the box ticked writes false under the key so the warning does not come again. True
// when the caller goes on as after OK (also when the warning is switched off). Without a
// caption the dialog takes the main window's.
bool ShowOptionalWarning(IContext& context, const setting::BoolKey& key, const std::string& message,
                         const std::string& caption);
bool ShowOptionalWarning(IContext& context, const setting::BoolKey& key, const std::string& message);

}  // namespace zt
