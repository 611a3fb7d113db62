#include "notation/notationobject.h"

#include <algorithm>
#include <cctype>

#include <boost/log/trivial.hpp>

namespace zt {

void LogSongLockFailure(const std::string& sourceFile, int line) {
    BOOST_LOG_TRIVIAL(error) << sourceFile << " " << line << " attempting to lock song";
}

std::string NotationSourceFile(const std::string& className) {
    std::string name = className;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + ".cpp";
}

}  // namespace zt
