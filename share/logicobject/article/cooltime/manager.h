#pragma once
// The cool-time and the cool-time article.

#include <cstdint>

#include "share/logicobject/article/icooltime.h"

namespace Framework::Article::CoolTime {

class Provider final : public ICoolTime {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::COOLTIME; }
    void Start(std::uint32_t start, std::uint32_t end) override;
    bool IsReady() const override { return m_dwRemaining == 0; }
    std::uint32_t GetRemaining() const override { return m_dwRemaining; }
    float GetFraction() const override;
    const std::uint32_t* GetPeriod() const override { return m_dwPeriod; }
    void SetRemaining(std::uint32_t remaining) { m_dwRemaining = remaining; }
    void ClearRemaining() { m_dwRemaining = 0; }

private:
    std::uint32_t m_dwPeriod[2] = {}; // start, end
    std::uint32_t m_dwRemaining = 0;
};

class Manager final : public ICoolTime::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::COOLTIME; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override
    {
        m_Value.ClearRemaining();
        m_dwLastUpdate = 0;
        m_bUpdated = false;
    }
    std::uint32_t GetLastUpdate() const override { return m_dwLastUpdate; }
    // Brings the remaining time to now. The first update after construction or Close takes any
    // time; a later one only a time after the last (wrapping clock), else nothing changes.
    void Update(std::uint32_t now) override;
    ICoolTime* Get(std::uint32_t index) override { return index == 0 ? &m_Value : nullptr; }

private:
    Provider m_Value;
    std::uint32_t m_dwLastUpdate = 0;
    bool m_bUpdated = false;  // an update has run since construction or Close
};

} // namespace Framework::Article::CoolTime
