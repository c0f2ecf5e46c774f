#pragma once
// What monsters and servants share: an index into their table, the row Open found, and Open.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/open.h"

namespace Framework::Creature {

// Interface: IMonster or IServant. IFlyweight: the row interface of its table. Kind: the creature
// kind the action is set up with. Shield: whether Open clears the shield.
template <typename Interface, typename IFlyweight, CreatureKind Kind, bool Shield>
class Fighter : public Body<Interface> {
public:
    using Stock = typename IFlyweight::Stock;

    bool Open(std::uint16_t mapIndex, const std::uint16_t& index) override
    {
        this->m_wMapIndex = mapIndex;
        m_wIndex = index;
        this->m_byOpened = 1;
        auto* rows = IFlyweight::IContainer::ms_pInstance;
        m_pRow = rows != nullptr ? rows->Find(index) : nullptr;
        if (m_pRow == nullptr)
            return false;
        const Stock& row = *m_pRow->Get();
        const bool points = Opening::OpenPoints(*this, static_cast<float>(row.nMaxHP), Shield);
        const bool size = Opening::OpenSize(*this, row.nSize);
        const bool action = Opening::SetUpAction(*this, Kind, index);
        return points && size && action;
    }
    std::uint16_t GetIndex() const override { return m_wIndex; }
    const IFlyweight* GetRow() const override { return m_pRow; }
    const Stock* GetStock() const override
    {
        auto* rows = IFlyweight::IContainer::ms_pInstance;
        const IFlyweight* row = rows != nullptr ? rows->Find(m_wIndex) : nullptr;
        return row != nullptr ? row->Get() : nullptr;
    }
    // Index 0; closes every article; opened flag 0.
    void Reset() override
    {
        m_wIndex = 0;
        this->Shut();
    }

private:
    std::uint16_t m_wIndex = 0;
    const IFlyweight* m_pRow = nullptr;
};

} // namespace Framework::Creature
