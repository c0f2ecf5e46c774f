#pragma once
// The item operations as the item windows and the inventory ask them: every item is usable unless
// the test says otherwise; the cell queries answer nothing and are not looked at.

#include <cstdint>
#include <string>

#include "module/gamehandler/operation.h"

class ItemRules final : public Framework::GameHandler::IOperation::IItemFunc {
public:
    using IItem = Framework::Article::IItem;

    ItemRules() { Register(this); }
    ~ItemRules() override { Unregister(); }
    void ReleaseItem(IItem*) override {}
    std::uint32_t GetTextCode(const IItem*) override { return 0; }
    std::uint32_t GetCategory(const IItem*) override { return 0; }
    bool CanEquip(const IItem*) override { return usable; }
    bool CanLearnSkillBook(const IItem*, std::uint8_t) override { return usable; }
    std::string GetName(const IItem*) override { return {}; }
    std::string BuildTitle(const IItem*) override { return {}; }
    const Description& GetDescriptionFields(const IItem*) override { return m_Fields; }
    bool IsStackable(const IItem*) override { return false; }
    std::uint8_t GetStackCount(const IItem*) override { return 0; }
    std::uint8_t GetSocketCount(const IItem*) override { return 0; }
    Framework::GameHandler::SocketIcon GetSocketPlacement(const IItem*, std::uint8_t) override { return {}; }
    std::uint32_t GetSocketGlow(const IItem*) override { return 7; }
    std::uint32_t GetUpgradeGlow(const IItem*) override { return 0; }
    bool GetWeaponFlag(std::uint16_t) override { return false; }
    bool IsUsable(const IItem*) override { return usable; }

    bool usable = true;

private:
    Description m_Fields;
};
