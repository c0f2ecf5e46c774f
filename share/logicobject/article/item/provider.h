#pragma once
// The item instance and the item pool.

#include <cstdint>

#include "share/logicobject/article/iitem.h"
#include "share/logicobject/pool.h"

namespace Framework::Article::Item {

class Provider final : public IItem {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    bool Open(const ItemRecord& record) override;
    bool Load(const Framework::SectionBlock* block) override;
    void Close() override;
    const ItemRecord* GetRecord() const override { return &m_Record; }
    ItemRecord* GetRecord() override { return &m_Record; }
    void SetIndex(std::uint16_t index) override { m_Record.wIndex = index; }
    std::uint16_t GetIndex() const override { return m_Record.wIndex; }
    bool SetStackCount(std::uint8_t count) override;
    void SetDurabilityState(std::uint8_t state) override { m_Record.byDurabilityState = state; }
    void SetDurability(std::uint16_t durability) override { m_Record.wDurability = durability; }
    const STOCK* GetRow() const override { return m_pRow != nullptr ? &m_pRow->Get()->stStock : nullptr; }
    const STOCK::Wear* GetWear() const override { return m_pRow != nullptr ? &m_pRow->Get()->stStock.stWear : nullptr; }
    bool SetSocket(std::uint32_t socket, std::uint16_t stone) override;
    void SetFlyweight(const IFlyweight* row) override { m_pRow = row; }
    const IFlyweight* GetFlyweight() const override { return m_pRow; }
    bool IsOpen() const override { return m_byOpen != 0; }
    std::uint8_t GetUserFlag() const override { return m_byUser; }
    void SetUserFlag(std::uint8_t flag) override { m_byUser = flag; }
    void SetTraded(std::uint8_t traded) override { m_byTraded = traded; }
    bool IsTraded() const override { return m_byTraded != 0; }
    void SetRepair(std::uint8_t repair) override { m_byRepair = repair; }
    bool IsRepair() const override { return m_byRepair != 0; }
    void SetPrice(std::int32_t price) override { m_nPrice = price; }
    std::int32_t GetPrice() const override { return m_nPrice; }
    void SetSerial(std::uint32_t serial) override { m_Record.dwSerialNumber = serial; }
    std::uint32_t GetSerial() const override { return m_Record.dwSerialNumber; }
    bool HasRowFlag() const override { return m_byRowFlag != 0; }

    // The pool hooks change nothing: the pool's Release closes the item.
    void OnPoolCreate() {}
    void OnPoolRelease() {}

private:
    // Looks the row of the record's index up and opens the item on it; without one the item is
    // not open, and false.
    bool OpenOnRow();
    // Not open: no row, open and row flags 0.
    void Unbind();

    std::uint8_t m_byOpen = 0;
    std::uint8_t m_byUser = 0;
    std::uint8_t m_byTraded = 0;
    std::uint8_t m_byRepair = 0;
    ItemRecord m_Record;
    const IFlyweight* m_pRow = nullptr;
    std::int32_t m_nPrice = 10;
    std::uint8_t m_byRowFlag = 0;
};

// The item pool: an item whose last reference goes is closed.
class Factory final : public Framework::Pool<IItem, Provider> {
public:
    std::uint32_t Release(std::uint32_t count, IItem* item) override;
};

} // namespace Framework::Article::Item
