#pragma once
// The settings store over a property tree, read and written in the INFO format
// (see IConfig). It also keeps a few of the announced context settings so that they
// survive to the next run.

#include <memory>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/signals2/connection.hpp>

#include "core/iconfig.h"

namespace zt {

// The deepest nesting of sections a configuration file may hold; real files are about three
// deep.
inline constexpr int kConfigMaxNesting = 32;

class Config : public IConfig {
public:
    explicit Config(INotifier* notifier);
    ~Config() override;

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    void Load(std::istream& in) override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out, char indentChar, int indentCount) override;

    boost::logic::tribool GetTribool(const std::string& key, boost::logic::tribool def) override;
    owl::TRect GetRect(const std::string& key, const owl::TRect& def) override;
    owl::TPoint GetPoint(const std::string& key, const owl::TPoint& def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    std::string GetString(const std::string& key, const char* def) override;
    std::uint8_t GetValue(const std::string& key, std::uint8_t def) override;
    std::int16_t GetValue(const std::string& key, std::int16_t def) override;
    std::uint32_t GetValue(const std::string& key, std::uint32_t def) override;
    double GetDouble(const std::string& key, double def) override;
    int GetInt(const std::string& key, int def) override;
    bool GetBool(const std::string& key, bool def) override;

    void SetTribool(const std::string& key, boost::logic::tribool value) override;
    void SetRect(const std::string& key, const owl::TRect& value) override;
    void SetPoint(const std::string& key, const owl::TPoint& value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetString(const std::string& key, const char* value) override;
    void SetValue(const std::string& key, std::uint8_t value) override;
    void SetValue(const std::string& key, std::int16_t value) override;
    void SetValue(const std::string& key, std::uint32_t value) override;
    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    void ClearChildren(const std::string& key) override;

    bool IsValid() override;
    bool IsValid2() override;

private:
    void PersistAnnouncedSettings();

    std::unique_ptr<boost::property_tree::ptree> m_tree;
    INotifier* m_notifier;
    std::vector<boost::signals2::connection> m_connections;
};

}  // namespace zt
