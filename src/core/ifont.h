#pragma once
// A font as the context and the drawing code pass it around; the concrete kind is zt::Font.

namespace zt {

class IFont {
public:
    virtual ~IFont() = default;
};

}  // namespace zt
