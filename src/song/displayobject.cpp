#include "song/displayobject.h"

#include <algorithm>
#include <array>
#include <utility>

#include "song/displayobjecttype.h"

namespace {

zt::DisplayObjectMaker& InstalledMaker() {
    static zt::DisplayObjectMaker maker;
    return maker;
}

constexpr std::array kNamedKinds{
    2,    10,   11,   12,   20,   30,   40,   45,   50,   51,   60,   61,   70,   80,   85,   90,   100, 110,
    115,  120,  130,  131,  900,  1010, 1011, 1020, 1021, 1030, 1031, 1040, 1050, 1060, 1080, 1100, 1140, 1141,
    2010, 2020, 2021, 2023, 2024, 2030, 2031, 2033, 2034, 2035, 2040, 2050, 2060, 2070, 2080, 2090, 2100,
};

}  // namespace

int zt::ToDisplayObjectType(int code) {
    return std::find(kNamedKinds.begin(), kNamedKinds.end(), code) != kNamedKinds.end() ? code : 0;
}

void zt::InstallDisplayObjectMaker(DisplayObjectMaker maker) { InstalledMaker() = std::move(maker); }

DisplayObject::DisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                             std::shared_ptr<MusicObjectImpl> object, int kind, std::shared_ptr<zt::IPageLine> ruler,
                             int index)
    : m_position(position),
      m_rect(rect),
      m_object(std::move(object)),
      m_kind(kind),
      m_ruler(std::move(ruler)),
      m_index(index) {}

std::shared_ptr<zt::IDisplayable> CreateDisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                                                      const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                      const std::shared_ptr<zt::IPageLine>& ruler, int index) {
    if (const auto& maker = InstalledMaker()) return maker(position, rect, object, kind, ruler, index);
    return std::make_shared<DisplayObject>(position, rect, object, kind, ruler, index);
}
