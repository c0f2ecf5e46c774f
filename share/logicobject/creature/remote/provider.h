/*
 * Ties a pooled creature to one row of the remote attack table: Open looks the row up by the
 * record's index, and the starting charge, the row byte and the stock come from it. The row is
 * borrowed from the table's container, which must outlive its use here. Reset drops the row, after
 * which GetStock gives null and SetCharge refuses until an Open succeeds again.
 */
#pragma once
// A remote attack object.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iremote.h"
#include "share/logicobject/creature/open.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::Remote {

class Provider final : public Body<IRemote> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::STATE,
            ArticleKind::ACTION,
        });
    }

    bool Open(std::uint16_t mapIndex, const RemoteRecord& record) override
    {
        m_wMapIndex = mapIndex;
        m_byOpened = 1;
        IFlyweight::IContainer* rows = IFlyweight::IContainer::ms_pInstance;
        m_pRow = rows != nullptr ? rows->Find(record.wIndex) : nullptr;
        // A missing table and an unknown index end alike: the opened flag goes back to 0, while
        // the record, charge and row byte keep their former values.
        if (m_pRow == nullptr) {
            m_byOpened = 0;
            return false;
        }
        Opening::SetUpAction(*this, CreatureKind::REMOTE, record.wIndex);
        m_Record = record;
        m_byCharge = m_pRow->Get()->byMaxCharge;
        m_byRowByte = m_pRow->Get()->byValue10;
        return true;
    }
    const RemoteRecord* GetRecord() const override { return &m_Record; }
    const IFlyweight* GetRow() const override { return m_pRow; }
    const Stock* GetStock() const override { return m_pRow != nullptr ? m_pRow->Get() : nullptr; }
    std::uint8_t GetCharge() const override { return m_byCharge; }
    bool SetCharge(std::uint8_t charge) override
    {
        // The bound is inclusive: with a byMaxCharge of 5, a charge of 5 is stored, and 6 is
        // refused with the old charge kept.
        if (m_pRow == nullptr || charge > m_pRow->Get()->byMaxCharge)
            return false;
        m_byCharge = charge;
        return true;
    }
    std::uint8_t GetRowByte() const override { return m_byRowByte; }
    std::uint8_t GetStateByte() const override { return m_byState; }
    void SetStateByte(std::uint8_t value) override { m_byState = value; }

    // Closes every article; the record cleared, opened flag 0, no row, state byte 0.
    void Reset() override
    {
        Shut();
        m_Record = RemoteRecord();
        m_pRow = nullptr;
        m_byState = 0;
    }

private:
    RemoteRecord m_Record;
    std::uint8_t m_byCharge = 0;
    std::uint8_t m_byRowByte = 0;
    std::uint8_t m_byState = 0;
    const IFlyweight* m_pRow = nullptr;
};

// The pool of these creatures.
using Factory = Framework::Pool<IRemote, Provider>;

} // namespace Framework::Creature::Remote
