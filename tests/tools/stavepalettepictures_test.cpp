// The Staves palette's add-button pictures: drawn at button size for the stave kinds that
// have none, and a picture another part of the program drew first is kept.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/resourceids.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "tools/stavepalettepictures.h"

namespace {

constexpr int kKinds[] = {zt::ids::kTrebleClefBitmap, zt::ids::kBassClefBitmap, zt::ids::kAltoClefBitmap,
                          zt::ids::kTenorClefBitmap, zt::ids::kFifthClefBitmap};

// Puts back the pictures other tests of the program may have drawn.
class SavedPictures {
public:
    SavedPictures() {
        for (int id : kKinds) m_saved.emplace_back(id, owl::LoadBitmapResource(id));
    }
    ~SavedPictures() {
        for (const auto& [id, picture] : m_saved) {
            owl::RemoveBitmapResource(id);
            if (picture) owl::AddBitmapResource(id, *picture);
        }
    }

private:
    std::vector<std::pair<int, std::unique_ptr<owl::TBitmap>>> m_saved;
};

TEST(StavePalettePictures, FillOnlyTheKindsWithoutAPicture) {
    const SavedPictures saved;
    for (int id : kKinds) owl::RemoveBitmapResource(id);
    owl::AddBitmapResource(zt::ids::kBassClefBitmap, owl::TBitmap(5, 7));
    zt::pictures::AddStavePalettePictures();
    for (int id : kKinds) {
        const auto picture = owl::LoadBitmapResource(id);
        ASSERT_TRUE(picture) << id;
        const bool kept = id == zt::ids::kBassClefBitmap;
        EXPECT_EQ(picture->Width(), kept ? 5 : 30) << id;
        EXPECT_EQ(picture->Height(), kept ? 7 : 20) << id;
    }
}

}  // namespace
