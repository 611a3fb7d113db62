#pragma once
// The objects of one class in one of a song's keyed lists (the note, extras or global list),
// in list order.

#include <memory>
#include <vector>

namespace zt::test {

template <typename T, typename List>
std::vector<std::shared_ptr<T>> ObjectsOf(const List& list) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& [key, entry] : list) {
        if (auto object = std::dynamic_pointer_cast<T>(entry)) found.push_back(object);
    }
    return found;
}

}  // namespace zt::test
