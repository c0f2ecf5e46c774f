/*
 * Holds a creature's chaotic value together with a timer, and supplies one container template for
 * three range tables. The article owns a single value object and hands out a pointer to it, so
 * changes made through that pointer are changes to the article itself. The tables are separate
 * from it: each registers itself as an instance on construction and is searched either by key or
 * by the band a number falls in.
 */
#pragma once
// The chaotic value, the chaotic article and the three player-kill range tables.

#include <cstdint>

#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Chaotic {

class Provider final : public IChaotic {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::CHAOTIC; }
    const std::uint32_t* GetStartTime() const override { return &m_dwStartTime; }
    bool HasChaotic() const override { return m_wValue != 0; }
    bool IsTimerRunning() const override { return m_byTimer != 0; }
    // Sets the start time and the running flag together. SetStartTime moves the time without
    // touching the flag, and StopTimer clears the flag but leaves the old start time readable, so
    // ask IsTimerRunning before relying on the time.
    void StartTimer(std::uint32_t now) override
    {
        m_dwStartTime = now;
        m_byTimer = 1;
    }
    void SetStartTime(std::uint32_t time) override { m_dwStartTime = time; }
    void StopTimer() override { m_byTimer = 0; }
    std::uint16_t GetChaoticValue() const override { return m_wValue; }
    void SetChaoticValue(std::uint16_t value) override { m_wValue = value; }
    std::uint16_t AddChaoticValue(std::uint16_t n) override
    {
        m_wValue = static_cast<std::uint16_t>(m_wValue + n);
        return n;
    }
    // Stops at zero instead of wrapping the unsigned value: taking 8 from 5 leaves 0, not 65533.
    void SubtractChaoticValue(std::uint16_t n) override
    {
        m_wValue = n > m_wValue ? 0 : static_cast<std::uint16_t>(m_wValue - n);
    }

private:
    std::uint32_t m_dwStartTime = 0;
    std::uint16_t m_wValue = 0;
    std::uint8_t m_byTimer = 0;
};

class Manager final : public IChaotic::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::CHAOTIC; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    IChaotic* GetChaotic() override { return &m_Value; }

private:
    Provider m_Value;
};

// The container of a range table whose container interface is IContainer.
template <typename IContainer, typename IFlyweight>
class Ranges final : public IContainer {
public:
    using Stock = typename IFlyweight::Stock;

    // Empty; registers the instance.
    Ranges() { this->Register(this); }
    // Clears the instance, then deletes the rows.
    ~Ranges() override { this->Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.Insert(stock.wIndex, stock); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    // Tests a row's nMin and nMax rather than its key, and returns the first match, so overlapping
    // bands yield just one row.
    const IFlyweight* FindInBand(std::int32_t value) override
    {
        return m_Rows.FindFirst(
            [value](const Stock& stock) { return Framework::Flyweight::InBand(stock.nMin, stock.nMax, value); });
    }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128> m_Rows;
};

namespace PKLevelCap::Flyweight {
using Container = Ranges<PKLevelCap::IFlyweight::IContainer, PKLevelCap::IFlyweight>;
}

namespace PKCount::Flyweight {
using Container = Ranges<PKCount::IFlyweight::IContainer, PKCount::IFlyweight>;
}

namespace Flyweight {
using Container = Ranges<Chaotic::IFlyweight::IContainer, Chaotic::IFlyweight>;
}

} // namespace Framework::Article::Chaotic
