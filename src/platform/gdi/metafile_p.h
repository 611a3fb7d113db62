#pragma once
// The picture behind a metafile handle, for the clipboard that takes it over.

#include "platform/gdi/metafiledc.h"
#include "platform/timer/handles_p.h"

namespace zt::platform {

class MetaFileObject : public KernelObject {
public:
    explicit MetaFileObject(owl::TMetaFilePict picture) : picture(std::move(picture)) {}
    owl::TMetaFilePict picture;
};

HANDLE AddMetaFile(owl::TMetaFilePict picture);

}  // namespace zt::platform
