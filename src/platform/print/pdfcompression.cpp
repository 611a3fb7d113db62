#include "platform/print/pdfcompression_p.h"

#include <zlib.h>

namespace {

thread_local int t_defaultLevel = Z_DEFAULT_COMPRESSION;

}  // namespace

// zlib's own entry for deflateInit, which the PDF writer calls: defined by the program, it is
// the one the toolkit's libraries reach. It starts the stream as zlib's does, at the level
// the thread's scope sets for the default.
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
    if (level == Z_DEFAULT_COMPRESSION) level = t_defaultLevel;
    constexpr int kMemoryLevel = 8;  // zlib's default
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, version, streamSize);
}

namespace owl::print {

DefaultCompressionScope::DefaultCompressionScope(int level) : m_saved(t_defaultLevel) {
    t_defaultLevel = level;
}

DefaultCompressionScope::~DefaultCompressionScope() {
    t_defaultLevel = m_saved;
}

}  // namespace owl::print
