#pragma once
// The settings store: one tree of texts addressed by dotted keys ("Display.MinimumZoom"),
// read and written as one configuration file. Every getter takes the default at the call
// site and never writes; every setter creates the key's nodes as needed.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include <boost/logic/tribool.hpp>

#include "platform/geometry.h"

namespace zt {

class INotifier;

class IConfig {
public:
    virtual ~IConfig() = default;

    virtual void Load(std::istream& in) = 0;
    virtual void Read(std::istream& in) = 0;
    virtual void Write(std::ostream& out, char indentChar, int indentCount) = 0;

    virtual boost::logic::tribool GetTribool(const std::string& key, boost::logic::tribool def) = 0;
    virtual owl::TRect GetRect(const std::string& key, const owl::TRect& def) = 0;
    virtual owl::TPoint GetPoint(const std::string& key, const owl::TPoint& def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual std::string GetString(const std::string& key, const char* def) = 0;
    virtual std::uint8_t GetValue(const std::string& key, std::uint8_t def) = 0;
    virtual std::int16_t GetValue(const std::string& key, std::int16_t def) = 0;
    virtual std::uint32_t GetValue(const std::string& key, std::uint32_t def) = 0;
    virtual double GetDouble(const std::string& key, double def) = 0;
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual bool GetBool(const std::string& key, bool def) = 0;

    virtual void SetTribool(const std::string& key, boost::logic::tribool value) = 0;
    virtual void SetRect(const std::string& key, const owl::TRect& value) = 0;
    virtual void SetPoint(const std::string& key, const owl::TPoint& value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetString(const std::string& key, const char* value) = 0;
    virtual void SetValue(const std::string& key, std::uint8_t value) = 0;
    virtual void SetValue(const std::string& key, std::int16_t value) = 0;
    virtual void SetValue(const std::string& key, std::uint32_t value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    // Drops every setting below the key; the key's own text stays.
    virtual void ClearChildren(const std::string& key) = 0;

    virtual bool IsValid() = 0;
    virtual bool IsValid2() = 0;
};

// Makes a store that persists the announced settings it hears from the notifier (may be null).
std::shared_ptr<IConfig> MakeConfig(INotifier* notifier);

// Reads the configuration file into the store. A file that cannot be opened changes nothing;
// a damaged one is logged and raises the parse error naming the file, and the store keeps
// the settings it holds.
void ReadConfigFile(IConfig& config, const std::filesystem::path& path);

// Writes the whole store to a new file beside path and renames it over path only once it is
// complete, so a failed save leaves the previous file whole. Returns whether it saved; a
// failure is logged.
bool WriteConfigFile(IConfig& config, const std::filesystem::path& path);

}  // namespace zt
