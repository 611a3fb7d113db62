#pragma once
// A shared library opened on the first call of one of its functions instead of linked, so
// that the program's start does not load it and the libraries it brings.

#include <dlfcn.h>

#include <boost/log/trivial.hpp>

#include <mutex>

namespace zt::midi {

// `Library` names the library: kFile, its run-time name, and kWhat, how the log calls it.
template <class Library>
void* LibraryHandle() {
    static void* handle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        handle = dlopen(Library::kFile, RTLD_NOW | RTLD_LOCAL);
        if (!handle) BOOST_LOG_TRIVIAL(error) << Library::kWhat << " could not be opened: " << dlerror();
    });
    return handle;
}

// The library's function of the name and type of `Ours`, the stand-in that passes calls on
// to it; null without the library.
template <class Library, auto Ours>
auto LibraryFunction(const char* name) {
    static const auto function = [name] {
        void* handle = LibraryHandle<Library>();
        return reinterpret_cast<decltype(Ours)>(handle ? dlsym(handle, name) : nullptr);
    }();
    return function;
}

}  // namespace zt::midi
