#pragma once
// The upgrade family's singletons, as the registry makes them.

#include <cstdint>
#include <optional>

#include "module/gamehandler/upgrade.h"

namespace Framework::GameHandler::Upgrade {

class Reference final : public IUpgrade::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    // Each read checks the slot against the player's bag first and empties a slot whose item left
    // its place or changed its serial number.
    const IUpgrade::UpgradeSlot* GetUpgradeItem() const override { return Checked(m_Item); }
    const IUpgrade::UpgradeSlot* GetStone() const override { return Checked(m_Stone); }
    void SetUpgradeItem(const IUpgrade::UpgradeSlot& slot) override { Keep(m_Item, slot); }
    void SetStone(const IUpgrade::UpgradeSlot& slot) override { Keep(m_Stone, slot); }
    void Clear() override;

private:
    static void Keep(std::optional<IUpgrade::UpgradeSlot>& kept, const IUpgrade::UpgradeSlot& slot);
    static const IUpgrade::UpgradeSlot* Checked(std::optional<IUpgrade::UpgradeSlot>& slot);

    mutable std::optional<IUpgrade::UpgradeSlot> m_Item;
    mutable std::optional<IUpgrade::UpgradeSlot> m_Stone;
};

class UIHandler final : public IUpgrade::IUIHandler {
public:
    // Registers the console words "show_upgradewnd" and "hide_upgradewnd".
    UIHandler();
    ~UIHandler() override;

    bool OnMessage(Framework::System::IMessage* message) override;
    void RefreshAll() override;
    void ShowUI() override;
    void HideUI() override;
    bool IsShown() const override { return m_byShown != 0; }
    void RequestClose() override;
    void RequestUpgrade() override;
    void ClearSlots() override;
    bool CanUpgrade() const override;
    std::uint32_t GetCost() const override;
    const IUpgrade::UpgradeSlot* GetUpgradeItem() const override;
    const IUpgrade::UpgradeSlot* GetStone() const override;
    void SetSucceeded(std::uint8_t succeeded) override { m_bySucceeded = succeeded; }
    void SetAnswered(std::uint8_t answered) override { m_byAnswered = answered; }
    std::uint8_t IsAnswered() const override { return m_byAnswered; }
    std::uint8_t HasSucceeded() const override { return m_bySucceeded; }

private:
    std::uint8_t m_byShown = 0;
    std::uint8_t m_byAnswered = 0;
    std::uint8_t m_bySucceeded = 0;
    std::uint32_t m_dwRequestWord = 0;
};

class NetHandler final : public IUpgrade::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes SN_Open, SA_Upgrade and SA_Close; SA_Upgrade shorter than its result is reported and
    // changes nothing but still releases the item wait.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Upgrade
