#pragma once
// A text table for tests whose texts tell what was asked for.

#include <cstdint>
#include <string>

#include "module/driverkernel/table/stringrep.h"
#include "module/system/util/util.h"

// Each text is "<type>:<category>:<code>"; the queue text (0, 30, 29) is a format of its own.
class NumberedText final : public Framework::DriverKernel::Table::IStringRep {
public:
    NumberedText() { Register(this); }
    ~NumberedText() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId,
                                const Replacements&) override
    {
        return {};
    }
    const std::string& GetText(Framework::DriverKernel::Table::TextType type,
                               Framework::DriverKernel::Table::TextId id) override
    {
        m_text = type == 0 && id == (30u << 16 | 29u) ? queueFormat : Util::Format("%d:%u:%u", type, id >> 16, id & 0xFFFF);
        return m_text;
    }
    void Reload() override {}

    std::string queueFormat = "Queue position %d";

private:
    std::string m_text;
};
