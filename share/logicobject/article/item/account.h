/*
 * Keeps one money amount between 0 and kLimit: setting and adding stop at the limit, and spending
 * refuses to go below zero.
 */
#pragma once
// The money account.

#include <algorithm>
#include <cstdint>

#include "share/logicobject/article/item/iaccount.h"

namespace Framework::Article::Item {

class Account final : public IItem::IAccount {
public:
    const std::uint32_t* Get() const override { return &m_dwAmount; }
    void Set(std::uint32_t amount) override { m_dwAmount = std::min(amount, kLimit); }
    void Add(std::uint32_t amount) override
    {
        // The sum is formed in 64 bits: 900000000 + 4000000000 would wrap to 605032704 in 32 bits
        // instead of stopping at kLimit.
        m_dwAmount = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{m_dwAmount} + amount, kLimit));
    }
    bool Spend(std::uint32_t amount) override
    {
        if (m_dwAmount < amount)
            return false;
        m_dwAmount -= amount;
        return true;
    }

private:
    std::uint32_t m_dwAmount = 0;
};

} // namespace Framework::Article::Item
