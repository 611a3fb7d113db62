/*
 * Writes the error record for a song that could not be locked and derives source names, so that
 * MultiBarRestRegion gives multibarrestregion.cpp.
 */
#include "notation/notationobject.h"

#include <boost/log/trivial.hpp>

#include "core/helpers.h"
#include "core/logsource.h"

namespace zt {

void LogSongLockFailure(const std::string& sourceFile, int line) {
    BOOST_LOG_TRIVIAL(error) << zt::LogAt(sourceFile, line) << " attempting to lock song";
}

std::string NotationSourceFile(const std::string& className) {
    return ToLowerCopy(className) + ".cpp";
}

}  // namespace zt
