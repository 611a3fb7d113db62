// Zentavo's entry point.
#include <cstdio>
#include <string>

#include <boost/program_options.hpp>

#include "app/contextstartup.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/userdialogs.h"
#include "display/displayclasses.h"
#include "dlg/userdialogs.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"
#include "tools/compressor.h"

namespace {

// The file the "config" option names; empty without one. Other options are the
// application object's.
std::string ConfigOption(int argc, char** argv) {
    namespace po = boost::program_options;
    po::options_description options;
    options.add_options()("config", po::value<std::string>(), "configuration file");
    po::variables_map values;
    try {
        po::store(po::command_line_parser(argc, argv).options(options).allow_unregistered().run(), values);
    } catch (const po::error& error) {
        std::fprintf(stderr, "zentavo: %s\n", error.what());
        return {};
    }
    return values.count("config") ? values["config"].as<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (!owl::TApplication::HasDisplay()) {
        std::fprintf(stderr, "zentavo: no display found; start it from a desktop session or with xvfb-run\n");
        return 1;
    }
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    zt::InstallDisplayClasses();
    zt::InstallCompressor();
    const std::string configOption = ConfigOption(argc, argv);
    owl::TApplication app(argc, argv);
    // The model asks the user through these; the main frame hands them its context.
    zt::dlg::UserDialogs userDialogs(nullptr);
    zt::SetUserDialogs(&userDialogs);
    {
        // Its destruction writes the settings back, and may still tell the user something.
        const auto context = zt::StartContext({configOption, {}});
    }
    zt::SetUserDialogs(nullptr);
    zt::ShutdownLogging();
    return 0;
}
