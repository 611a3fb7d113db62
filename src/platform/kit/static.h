#pragma once
// Static text, or a picture when the template's style asks for a bitmap or icon.

#include <functional>

#include "platform/kit/control.h"

namespace owl {

// Finds the image file of a picture named in a dialog template (empty: none). The program's
// images register one; a picture it does not find and whose name is a number shows the bitmap
// resource of that id (platform/gdi/bitmapresource.h); else it stays blank.
using TPictureResolver = std::function<std::string(const std::string& name)>;
void SetPictureResolver(TPictureResolver resolver);

class TStatic : public TControl {
public:
    TStatic(TWindow* parent, int id, int textLimit = 0);

    // Clears the text.
    void Clear() { SetText({}); }
    // Shows the picture in an image file (pictures only); false when the file is no image.
    bool SetImage(const std::string& path);
    bool HasImage() const;
    int GetTextLimit() const { return m_textLimit; }

protected:
    void MakeWidget() override;

private:
    void ShowBitmapResource(const std::string& name);

    int m_textLimit;
};

}  // namespace owl
