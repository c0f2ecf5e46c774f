#pragma once
// The item operations as the item windows and the inventory ask them: every item is usable unless
// the test says otherwise; the cell queries answer nothing and are not looked at.

#include <cstdint>

#include "module/gamehandler/operation.h"

class ItemRules final : public Framework::GameHandler::IOperation::IItemFunc {
public:
    using IItem = Framework::Article::IItem;

    ItemRules() { Register(this); }
    ~ItemRules() override { Unregister(); }
    std::uint16_t GetTextCode(const IItem*) override { return 0; }
    const DescriptionFields& GetDescriptionFields(const IItem*) override { return m_Fields; }
    bool IsStackable(const IItem*) override { return false; }
    std::uint8_t GetStackCount(const IItem*) override { return 0; }
    std::uint8_t GetSocketCount(const IItem*) override { return 0; }
    void GetSocketPlacement(std::uint32_t&, const IItem*, std::uint32_t) override {}
    std::uint32_t GetSocketGlow(const IItem*) override { return 7; }
    std::uint32_t GetUpgradeGlow(const IItem*) override { return 0; }
    bool GetWeaponFlag(std::uint16_t) override { return false; }
    bool IsUsable(const IItem*) override { return usable; }

    bool usable = true;

private:
    DescriptionFields m_Fields;
};
