#pragma once
// The random value source and its prepared table.

#include <cstdint>
#include <vector>

#include "share/logicobject/support/irandom.h"

namespace Framework::Support::Random {

class Provider final : public IRandom {
public:
    // No table; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then frees the table.
    ~Provider() override { Unregister(); }

    bool Prepare(std::uint32_t count) override;
    bool Seed(std::uint32_t n) override;
    std::uint32_t Next() override;
    std::uint32_t Range(std::uint32_t first, std::uint32_t last) override;

private:
    std::vector<std::uint32_t> m_Table;
    std::uint32_t m_dwCursor = 0;
};

} // namespace Framework::Support::Random
