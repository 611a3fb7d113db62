#pragma once

namespace zt {

// What happened to an object announced on the notifier's object-change channel.
enum class ActionType : int { Added = 0, Removed = 1, Changed = 2 };

}  // namespace zt
