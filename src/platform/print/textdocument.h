#pragma once
// Writes a document kept as Markdown text as a PDF file: A4 pages with margins and page
// numbers, headings, lists and tables laid out as the text marks them. The help documents are
// made this way at build time.

#include <filesystem>
#include <string>

namespace owl {

// Writes markdown as a PDF file at path, with title in the file's properties. The file is
// written beside the path and renamed over it once whole. Needs the application object.
// False when the file could not be written.
bool WriteMarkdownAsPdf(const std::string& markdown, const std::string& title, const std::filesystem::path& path);

}  // namespace owl
