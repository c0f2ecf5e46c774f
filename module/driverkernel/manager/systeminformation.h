#pragma once
// Named diagnostic texts that many subsystems fill and one display shows.

#include <map>
#include <string>

class ISystemInformation {
public:
    virtual ~ISystemInformation() = default;
    // Stores the value under the key, replacing an earlier value.
    virtual void Set(const std::string& key, const std::string& value) = 0;
    // Every entry in byte-wise key order.
    virtual const std::map<std::string, std::string>& GetEntries() const = 0;
};

class CSystemInformation final : public ISystemInformation {
public:
    void Set(const std::string& key, const std::string& value) override { m_entries[key] = value; }
    const std::map<std::string, std::string>& GetEntries() const override { return m_entries; }

private:
    std::map<std::string, std::string> m_entries;
};
