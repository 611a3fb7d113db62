#include "core/resourcestrings.h"

#include "platform/kit/resource.h"

std::string LoadResString(int id) {
    if (id < 0) return {};
    return owl::LoadString(static_cast<UINT>(id), 1024);
}
