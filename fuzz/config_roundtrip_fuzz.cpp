// Reads the input as a configuration file; whatever the store accepts it must write so that
// a second store accepts the file and holds the very same tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "core/config.h"

namespace {

using boost::property_tree::info_parser::info_parser_error;

// The tree the reader builds from text the store has already accepted.
boost::property_tree::ptree TreeOf(const std::string& text) {
    std::istringstream in(text);
    boost::property_tree::ptree tree;
    boost::property_tree::read_info(in, tree);
    return tree;
}

std::string Written(zt::Config& config) {
    std::ostringstream out;
    config.Write(out, ' ', 4);
    return out.str();
}

[[noreturn]] void Fail(const char* what, const std::string& input, const std::string& written) {
    std::cerr << what << "\n--- input ---\n" << input << "\n--- written ---\n" << written << "\n";
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    zt::Config first(nullptr);
    {
        std::istringstream in(input);
        try {
            first.Read(in);
        } catch (const info_parser_error&) {
            return 0;
        }
    }
    const std::string written = Written(first);

    zt::Config second(nullptr);
    std::istringstream in(written);
    try {
        second.Read(in);
    } catch (const info_parser_error& error) {
        Fail(error.what(), input, written);
    }
    if (TreeOf(written) != TreeOf(input)) {
        Fail("the written file holds another tree", input, written);
    }
    if (Written(second) != written) {
        Fail("the second store writes another file", input, written);
    }
    return 0;
}
