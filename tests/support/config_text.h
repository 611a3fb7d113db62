#pragma once
// Settings stores built from INFO text, and the keys a store writes, in file order.

#include <memory>
#include <string>
#include <vector>

#include "core/iconfig.h"

std::shared_ptr<zt::IConfig> ConfigFromText(const std::string& info, zt::INotifier* notifier = nullptr);
// The whole tree as the configuration file holds it.
std::string WrittenText(zt::IConfig& config);
// Every key that holds a value, as dotted paths in the order the file lists them.
std::vector<std::string> WrittenKeys(zt::IConfig& config);
