/*
 * Holds the NPC table in memory: the container files each row under its NPC index, and the row
 * object keeps its own copy of the data and answers questions about the NPC's jobs.
 */
#pragma once
// The NPC table's row object and container.

#include <cstdint>

#include "share/logicobject/creature/npc/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::NPC::Flyweight {

class Provider final : public IFlyweight {
public:
    const Stock* Get() const override { return &m_Stock; }
    void Init(const Stock& stock) override { m_Stock = stock; }
    bool HasJob(std::uint8_t kind, std::uint16_t value) const override
    {
        // The count comes from the table's data, so the capacity bounds the loop too and a count
        // above it cannot read past the jobs.
        for (std::uint32_t i = 0; i < m_Stock.byJobCount && i < m_Stock.stJob.Capacity(); ++i) {
            if (m_Stock.stJob[i].byKind == kind && m_Stock.stJob[i].wValue == value)
                return true;
        }
        return false;
    }

private:
    Stock m_Stock{};
};

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.Insert(stock.wIndex, stock); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    // Next takes no position, so a walk begun inside another one disturbs the outer walk.
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128, Provider> m_Rows;
};

} // namespace Framework::Creature::NPC::Flyweight
