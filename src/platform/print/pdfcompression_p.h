#pragma once
// The compression of a PDF file's streams. Qt's PDF writer compresses each page's drawing and
// each font with zlib at zlib's default level (6) and offers no setting; the printer asks for
// a faster level while it writes a document.

namespace owl::print {

// The level the printer writes its PDF streams at: half the processor time of the default
// on a page of music, for streams some 5 % larger.
inline constexpr int kPdfCompressionLevel = 4;

// While it stands, zlib streams that this thread starts at the default level are started at
// the given one instead; others keep the level they ask for.
class DefaultCompressionScope {
public:
    explicit DefaultCompressionScope(int level);
    ~DefaultCompressionScope();
    DefaultCompressionScope(const DefaultCompressionScope&) = delete;
    DefaultCompressionScope& operator=(const DefaultCompressionScope&) = delete;

private:
    int m_saved;
};

}  // namespace owl::print
