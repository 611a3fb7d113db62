/*
 * Turns INFO text into a settings store and a store back into text. The key listing parses that
 * written text, not the store, so it shows the order of the file.
 */
#include "support/config_text.h"

#include <sstream>

std::shared_ptr<zt::IConfig> ConfigFromText(const std::string& info, zt::INotifier* notifier) {
    auto config = zt::MakeConfig(notifier);
    std::istringstream in(info);
    config->Read(in);
    return config;
}

std::string WrittenText(zt::IConfig& config) {
    std::ostringstream out;
    config.Write(out, ' ', 4);
    return out.str();
}

std::vector<std::string> WrittenKeys(zt::IConfig& config) {
    std::istringstream in(WrittenText(config));
    std::vector<std::string> sections;
    std::vector<std::string> keys;
    std::string last;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line.erase(0, start);
        if (line == "{") {
            sections.push_back(last);
            // A section's name was added as a key before its brace was seen. For a, {, b 1, } the
            // entry a is dropped here and b is listed as a.b.
            keys.pop_back();  // a section, not a value
            continue;
        }
        if (line == "}") {
            sections.pop_back();
            continue;
        }
        std::string path;
        for (const auto& s : sections) path += s + ".";
        last = line.substr(0, line.find(' '));
        keys.push_back(path + last);
    }
    return keys;
}
