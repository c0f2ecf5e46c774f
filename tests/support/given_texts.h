#pragma once
// A text table for tests that answers the texts it is given by their lookup key (category x 65536
// + code) and "?" for any other, and registers as the text table while it lives.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "module/driverkernel/table/stringrep.h"

class GivenTexts final : public Framework::DriverKernel::Table::IStringRep {
public:
    GivenTexts() { Register(this); }
    explicit GivenTexts(std::map<std::uint32_t, std::string> given) : texts(std::move(given)) { Register(this); }
    ~GivenTexts() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId,
                                const Replacements&) override
    {
        return {};
    }
    const std::string& GetText(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId id) override
    {
        const auto found = texts.find(id);
        return found != texts.end() ? found->second : m_strNone;
    }
    void Reload() override {}

    std::map<std::uint32_t, std::string> texts;

private:
    std::string m_strNone = "?";
};
