#pragma once
// The objects of one class in one of a song's lists, in list order: a keyed list (the note,
// extras, key signature or global list) or a plain one (the text list).

#include <memory>
#include <vector>

namespace zt::test {

template <typename T, typename List>
std::vector<std::shared_ptr<T>> ObjectsOf(const List& list) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& item : list) {
        const auto& entry = [&item]() -> const auto& {
            if constexpr (requires { item.second; }) {
                return item.second;
            } else {
                return item;
            }
        }
        ();
        if (auto object = std::dynamic_pointer_cast<T>(entry)) found.push_back(object);
    }
    return found;
}

}  // namespace zt::test
