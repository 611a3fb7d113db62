// The accelerator tables.
#include "platform/kit/resource.h"

std::span<const owl::TAcceleratorTemplate> owl::res::AcceleratorTable() { return {}; }
