#pragma once
// The player's display, sound and game options, kept in the option file "bin\option.txt" of the
// installation: tab-separated key and value lines, rewritten whole when saved.

#include <cstdint>
#include <map>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::DriverKernel::Table {

// The option values; flags are 1 (on) or 0 (off).
struct OptionRecord {
    std::uint8_t shadow = 1;
    std::uint8_t bloom = 1;
    std::uint8_t water = 1;
    std::uint8_t specular = 1;
    std::uint8_t minihelp = 1;
    std::int32_t trace = 0;
    std::int32_t backsound = 0;
    std::int32_t effectsound = 0;
    float gamma = 1.0f;
    std::uint8_t mapalpha = 255;
    std::uint8_t controltype = 1;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    std::uint8_t depth = 16;
    std::uint8_t mode = 1;  // 1: full screen
    std::uint8_t tri_filter = 0;
    std::uint8_t high_shadow = 0;
    std::uint8_t trade_mode = 0;
    std::uint8_t party_mode = 0;
    std::uint8_t guild_mode = 0;
    std::uint32_t quality = 2;
};

// A line of the option file: its number (from 1) and its text; number 0 for no line.
struct OptionLine {
    int number = 0;
    std::string text;
};

class IOptionTable : public Framework::Common::Singleton<IOptionTable> {
public:
    virtual ~IOptionTable() = default;
    // Reads the named file of the folder "bin" into the saved record (writing the file from the
    // current record when it cannot be read), then copies the saved record to the current one.
    // Unknown keys are skipped and keys not given keep their values.
    virtual void Load(const std::string& fileName) = 0;
    // A copy of the current record.
    virtual OptionRecord GetCurrent() const = 0;
    // A copy of the saved record.
    virtual OptionRecord GetSaved() const = 0;
    // Replaces the current record; the file is not touched.
    virtual void SetCurrent(const OptionRecord& record) = 0;
    // Copies the current record to the saved one and writes it to "bin\option.txt"; a failed
    // write is not reported.
    virtual void Save() = 0;
    // The line of the last Load that gave the key (as "display") its value; number 0 when none did.
    virtual OptionLine GetLineOf(const std::string& key) const
    {
        static_cast<void>(key);
        return {};
    }
};

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::OptionTable {

class Provider : public IOptionTable {
public:
    // Loads the named option file at once, writing it with the defaults when it is missing.
    explicit Provider(const std::string& fileName);
    ~Provider() override;

    void Load(const std::string& fileName) override;
    OptionRecord GetCurrent() const override { return m_current; }
    OptionRecord GetSaved() const override { return m_saved; }
    void SetCurrent(const OptionRecord& record) override { m_current = record; }
    void Save() override;
    OptionLine GetLineOf(const std::string& key) const override;

private:
    OptionRecord m_saved;
    OptionRecord m_current;
    std::map<std::string, OptionLine> m_lines;  // by key, the last line that gave it
};

} // namespace Framework::DriverKernel::Table::OptionTable
