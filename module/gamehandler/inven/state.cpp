// The inventory's window modes. Normal sends every request; while an NPC shop, the storage or a
// personal store is open (Shop, Storage, Auction) the clicks in the bag and on the equipment still
// send theirs but nothing is dropped, picked up from the ground or split; the Trade mode offers
// the clicked items to the trade instead and leaves an item already offered alone (not used, not
// offered again); the Upgrade mode chooses the upgrade's item and stone; the Repair mode does
// nothing at all.

#include <cstdint>

#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/inven/send.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"

namespace Framework::GameHandler::Inven::State {

namespace {

using IState = UIHandler::IState;
using BagPlace = IInven::BagPlace;

// Shop, Storage and Auction: the clicks in the bag and on the equipment, use and weapon swaps.
class Dealing : public IState {
public:
    explicit Dealing(std::uint32_t mode) : m_dwMode(mode) {}

    std::uint32_t GetState() const override { return m_dwMode; }
    void CQPick_Inven(const BagPlace& place) override { Send::CQPick_Inven(place); }
    void CQUse_InvenItem(const BagPlace& place) override { Send::CQUse_InvenItem(place); }
    void CQPick_Suit(std::uint32_t place) override { Send::CQPick_Suit(place); }
    void CQSwap_Weapon(std::uint8_t set) override { Send::CQSwap_Weapon(set); }
    void CQDrop_Item(float, float) override {}
    void CQDrop_Money(std::uint32_t) override {}
    void CQPick_Item(std::uint8_t, std::uint32_t) override {}
    void CQPick_Stack(const BagPlace&, std::uint8_t) override {}
    void CQPick_Money(std::uint32_t) override {}
    void ShowWindow() override { Send::ShowWindow(); }
    bool HideWindow() override { return Send::HideWindow(); }

private:
    std::uint32_t m_dwMode;
};

class Normal final : public Dealing {
public:
    Normal() : Dealing(IInven::kNormal) {}

    void CQDrop_Item(float x, float y) override { Send::CQDrop_Item(x, y); }
    void CQDrop_Money(std::uint32_t amount) override { Send::CQDrop_Money(amount); }
    void CQPick_Item(std::uint8_t destination, std::uint32_t actor) override { Send::CQPick_Item(destination, actor); }
    void CQPick_Stack(const BagPlace& place, std::uint8_t count) override { Send::CQPick_Stack(place, count); }
    void CQPick_Money(std::uint32_t actor) override { Send::CQPick_Money(actor); }
};

// An item offered in the trade stays as it is until the trade ends: it is neither used nor offered
// again, and nothing is sent for it.
bool IsOffered(const Framework::Article::IItem* item) { return item != nullptr && item->IsTraded(); }

const Framework::Article::IItem* BagItem(const BagPlace& place)
{
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    return bag != nullptr ? bag->GetItem(place) : nullptr;
}

const Framework::Article::IItem* SuitItem(std::uint32_t place)
{
    Framework::Creature::IPC* pc = Local::Player();
    const auto* suit = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::ISuit>() : nullptr;
    return suit != nullptr && place < IInven::E_SUITPLACE::__MAX__ ? suit->GetItem(static_cast<std::uint8_t>(place)) : nullptr;
}

class Trade final : public Dealing {
public:
    Trade() : Dealing(IInven::kTrade) {}

    void CQPick_Inven(const BagPlace& place) override
    {
        if (!IsOffered(BagItem(place)))
            Send::TradePickInven(place);
    }
    void CQUse_InvenItem(const BagPlace& place) override
    {
        if (!IsOffered(BagItem(place)))
            Send::CQUse_InvenItem(place);
    }
    void CQPick_Suit(std::uint32_t place) override
    {
        if (!IsOffered(SuitItem(place)))
            Send::TradePickSuit(place);
    }
};

class Repair final : public Dealing {
public:
    Repair() : Dealing(IInven::kRepair) {}

    void CQPick_Inven(const BagPlace&) override {}
    void CQUse_InvenItem(const BagPlace&) override {}
    void CQPick_Suit(std::uint32_t) override {}
    void CQSwap_Weapon(std::uint8_t) override {}
    void ShowWindow() override {}
    bool HideWindow() override { return true; }
};

class Upgrade final : public Dealing {
public:
    Upgrade() : Dealing(IInven::kUpgrade) {}

    // The clicked bag item becomes the upgrade's item (a weapon or armour) or its stone.
    void CQPick_Inven(const BagPlace& place) override;
    void CQPick_Suit(std::uint32_t) override { Local::ChatLine(IChat::kSystemLine, Local::Text(1001, 2)); }
};

constexpr std::uint32_t kWeapons = 4;
constexpr std::uint32_t kArmour = 5;
constexpr std::uint32_t kUpgradeStone = 257;

void Upgrade::CQPick_Inven(const BagPlace& place)
{
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    Framework::Article::IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    const Framework::Article::Item::STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (IsWaiting(E_TYPE::ITEM) || row == nullptr)
        return;
    IUpgrade::IReference* upgrade = IUpgrade::IReference::ms_pInstance;
    if (row->dwKind == kWeapons || row->dwKind == kArmour) {
        if (upgrade != nullptr)
            upgrade->SetUpgradeItem({item, place});
    } else if (row->dwType != kUpgradeStone) {
        Local::ChatLine(IChat::kSystemLine, Local::Text(1001, 5));
        return;
    } else {
        const IUpgrade::UpgradeSlot* target = upgrade != nullptr ? upgrade->GetUpgradeItem() : nullptr;
        const Framework::Article::Item::STOCK* targetRow =
            target != nullptr && target->pItem != nullptr ? target->pItem->GetRow() : nullptr;
        if (targetRow == nullptr) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(1001, 22));
            return;
        }
        using Steps = Framework::Support::ItemUpgrade::IFlyweight::IContainer;
        const Framework::Support::ItemUpgrade::IFlyweight* step =
            Steps::ms_pInstance != nullptr ? Steps::ms_pInstance->Find(targetRow->dwType, targetRow->stWear.byUpgrade) : nullptr;
        if (step == nullptr)
            return;
        if (item->GetIndex() != step->Get()->wMaterial) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(1001, 21));
            return;
        }
        upgrade->SetStone({item, place});
    }
    if (IUpgrade::IUIHandler::ms_pInstance != nullptr)
        IUpgrade::IUIHandler::ms_pInstance->RefreshAll();
}

} // namespace

} // namespace Framework::GameHandler::Inven::State

namespace Framework::GameHandler::Inven {

UIHandler::IState* CreateState(std::uint32_t mode)
{
    switch (mode) {
    case IInven::kNormal: return new State::Normal();
    case IInven::kShop:
    case IInven::kStorage:
    case IInven::kAuction: return new State::Dealing(mode);
    case IInven::kTrade: return new State::Trade();
    case IInven::kRepair: return new State::Repair();
    case IInven::kUpgrade: return new State::Upgrade();
    default: return nullptr;
    }
}

} // namespace Framework::GameHandler::Inven
