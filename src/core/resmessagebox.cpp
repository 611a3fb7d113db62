#include "core/resmessagebox.h"

#include "core/resourceids.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"

namespace {

// The caption and loaded texts fit a buffer of 255 characters with its ending.
constexpr int kBoxBufferSize = 255;

std::string ProductCaption() {
    return owl::LoadString(zt::ids::kProductNameString, kBoxBufferSize);
}

}  // namespace

int ResMessageBox(owl::TWindow* owner, int id, UINT style) {
    const std::string text = id < 0 ? std::string() : owl::LoadString(static_cast<UINT>(id), kBoxBufferSize);
    return MessageBox(owner, text, ProductCaption(), style);
}

int ResMessageBoxText(owl::TWindow* owner, const std::string& text, UINT style) {
    return MessageBox(owner, text, ProductCaption(), style);
}
