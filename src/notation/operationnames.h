#pragma once
// The undo-operation names of the notation classes: adding with a tool, moving by drag and
// editing through the class's dialog. Some come from the string table; the rest are fixed.

#include <string>

namespace zt {

enum class NotationOperation { Add, Move, Edit };

// The name for the class of that kind; empty when the class has no such operation or the
// kind is not a notation class.
std::string NotationOperationName(int kind, NotationOperation operation);

}  // namespace zt
