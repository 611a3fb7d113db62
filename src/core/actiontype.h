#pragma once

namespace zt {

// What happened to an object announced on the notifier's object-change channel. Changed with
// no object stands for many objects at once (INotifier::HoldActions).
enum class ActionType : int { Added = 0, Removed = 1, Changed = 2 };

}  // namespace zt
