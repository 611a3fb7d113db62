// Writes the help documents the Help menu opens, from their text kept in the source tree:
//
//     zt_make_docs OUTPUT_FOLDER (TEXT_FILE PDF_NAME TITLE)...
//
// turns each Markdown TEXT_FILE into OUTPUT_FOLDER/PDF_NAME with that document title. Run at
// build time; the installation takes the folder as it is.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kit/application.h"
#include "platform/print/textdocument.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: zt_make_docs OUTPUT_FOLDER (TEXT_FILE PDF_NAME TITLE)...\n");
        return 2;
    }
    // The pages are laid out with the window toolkit's fonts.
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    const fs::path output = argv[1];
    std::error_code error;
    fs::create_directories(output, error);
    for (int at = 2; at + 2 < argc; at += 3) {
        std::ifstream in(argv[at], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zt_make_docs: cannot read %s\n", argv[at]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const fs::path pdf = output / argv[at + 1];
        if (!owl::WriteMarkdownAsPdf(text.str(), argv[at + 2], pdf)) {
            std::fprintf(stderr, "zt_make_docs: cannot write %s\n", pdf.c_str());
            return 1;
        }
        std::printf("%s\n", pdf.c_str());
    }
    return 0;
}
