#pragma once
// The process-wide store of named text values: the default set read from the property file,
// numbered sets of the client scripts, and the pair of display switches.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One set of values.
class IProperty {
public:
    virtual ~IProperty() = default;
    // The value under the key; "" when absent.
    virtual std::string GetValue(const std::string& key) const = 0;
    // Stores the pair; a later value replaces an earlier one.
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

class CProperty final : public IProperty {
public:
    std::string GetValue(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> m_values;
};

struct DisplayFlags {
    std::int32_t effectName = 1; // whether effects show their names
    std::int32_t effectMode = 1; // which markers effect dolls show: 1 none, 2 category 3 only, 3 all but it
};

class IPropertyManager {
public:
    virtual ~IPropertyManager() = default;
    // The value from a numbered set; "" when the set or the key is absent.
    virtual std::string GetOf(std::uint32_t set, const std::string& key) const = 0;
    // The value from the default set; "" when absent.
    virtual std::string GetValue(const std::string& key) const = 0;
    // Stores the pair in a numbered set; nothing when the set does not exist.
    virtual void SetOf(std::uint32_t set, const std::string& key, const std::string& value) = 0;
    // Stores the pair in the default set.
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    // Creates an empty numbered set; nothing when it exists.
    virtual void CreateSet(std::uint32_t set) = 0;
    // Deletes a numbered set and its values; nothing when absent.
    virtual void DeleteSet(std::uint32_t set) = 0;
    virtual DisplayFlags& GetDisplayFlags() = 0;
    virtual const DisplayFlags& GetDisplayFlags() const = 0;
};

class CPropertyManager final : public IPropertyManager {
public:
    std::string GetOf(std::uint32_t set, const std::string& key) const override;
    std::string GetValue(const std::string& key) const override;
    void SetOf(std::uint32_t set, const std::string& key, const std::string& value) override;
    void SetValue(const std::string& key, const std::string& value) override;
    void CreateSet(std::uint32_t set) override;
    void DeleteSet(std::uint32_t set) override;
    DisplayFlags& GetDisplayFlags() override { return m_displayFlags; }
    const DisplayFlags& GetDisplayFlags() const override { return m_displayFlags; }

    // Reads the named property file of the installation's data folder into the default set,
    // then sets the folders "BinaryPath" (the executable's folder), "RealDataPath" (the data
    // folder) and "DataPath" (the data folder when "PackIO" is exactly "0", else the relative
    // "Data\"), replacing values of those keys from the file. A missing file sets nothing else.
    // False when the file could not be read.
    bool Load(const std::string& fileName);
    // Reads one file of key and value lines into the default set: per line the first two tokens
    // (white space separates, quotes group, "//" starts a comment); lines with fewer are skipped,
    // and of two lines with the same key the later one counts. False when the file could not be
    // read.
    bool LoadFile(const std::string& folder, const std::string& fileName);

private:
    CProperty m_default;
    std::map<std::uint32_t, std::unique_ptr<IProperty>> m_sets;
    DisplayFlags m_displayFlags;
};
