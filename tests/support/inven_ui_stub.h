/*
 * Gives every call of the window handler it lists an empty body or a constant answer, so a derived
 * class overrides just the ones a test watches. The pending place is the single piece of state: it
 * is handed out by reference, so what a caller writes there is still there on the next call.
 * Setters keep nothing for their getters.
 */
#pragma once
// An inventory window logic that does nothing: every request is dropped, every query answers none,
// 0 or false. Tests derive from it to note the calls they look at.

#include <cstdint>

#include "module/gamehandler/inven.h"

class InvenUIStub : public Framework::GameHandler::IInven::IUIHandler {
public:
    using IInven = Framework::GameHandler::IInven;

    void CQPick_Inven(const IInven::BagPlace&) override {}
    void CQUse_InvenItem(const IInven::BagPlace&) override {}
    void CQPick_Suit(std::uint32_t) override {}
    void CQSwap_Weapon(std::uint8_t) override {}
    void CQDrop_Item(float, float) override {}
    void CQPick_Item(std::uint8_t, std::uint32_t) override {}
    void CQPick_Stack(const IInven::BagPlace&, std::uint8_t) override {}
    void ShowWindow() override {}
    bool HideWindow() override { return false; }
    void CQDrop_Money(std::uint32_t) override {}
    void CQPick_Money(std::uint32_t) override {}
    void SetBagPage(std::uint8_t) override {}
    bool IsSocketInsertion(const IInven::BagPlace&) override { return false; }
    // First and next answer the same value-initialised entry, and no walk position is kept between
    // them.
    IInven::BagEntry FirstBagItem() override { return {}; }
    IInven::BagEntry NextBagItem() override { return {}; }
    std::uint32_t GetMoney() override { return 0; }
    Framework::Article::IItem* GetSuitItem(std::uint32_t) override { return nullptr; }
    Framework::Article::IItem* GetCursorItem() override { return nullptr; }
    IInven::PendingPlace& GetPendingPlace() override { return m_Pending; }
    // Stays 0 whatever SetBagPage was given: after SetBagPage(3) this still answers 0.
    std::uint8_t GetBagPage() const override { return 0; }
    std::uint8_t GetWeaponSet() const override { return 0; }
    std::uint8_t GetPendingCount() const override { return 0; }
    std::uint8_t IsWindowShown() const override { return 0; }
    void SetState(std::uint32_t) override {}
    std::uint32_t GetState() const override { return 0; }
    void SetWindowShown(std::uint8_t) override {}
    void Refresh() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void SetWeaponSet(std::uint8_t) override {}

private:
    // Lives as long as the stub, which never clears it.
    IInven::PendingPlace m_Pending;
};
