/*
 * Keeps the chosen item and stone and runs the upgrade window's logic on them. The reference
 * checks a choice against the bag at each read, and the handler reads the choices through it for
 * its checks, the cost and the request. RequestUpgrade clears the answer flags once its packet is
 * out; the packet handler sets them again when the answer comes. Opening and closing switch the
 * window, the inventory's state and the game state together.
 */
#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/upgrade/provider.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Upgrade {

namespace {

using Framework::Article::IItem;
namespace Local = Inven::Local;

constexpr const char* kShowWord = "show_upgradewnd";
constexpr const char* kHideWord = "hide_upgradewnd";
// CQ_Upgrade: the request word at 16, the item's bag place at 20, the stone's at 23, two zero
// bytes; 12 payload bytes.
constexpr std::uint32_t kUpgradePayload = 12;
// Both offsets count from the packet's start. A place takes three bytes, so the item's fills 20 to
// 22 and the stone's 23 to 25; the payload ends at 27.
constexpr std::uint32_t kItemPlaceAt = 20;
constexpr std::uint32_t kStonePlaceAt = 23;

ICommandFilter* UpgradeWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

IUpgrade::IReference* Slots() { return IUpgrade::IReference::ms_pInstance; }

void UpgradeLine(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(1001, code)); }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

void PutPlace(Network::PacketBuffer& request, std::uint32_t at, const IItem::IPackage::Place& place)
{
    request.bytes[at] = place.byPage;
    request.bytes[at + 1] = place.byX;
    request.bytes[at + 2] = place.byY;
}

} // namespace

void Reference::Keep(std::optional<IUpgrade::UpgradeSlot>& kept, const IUpgrade::UpgradeSlot& slot)
{
    // The old choice goes first, so a slot without an item leaves the place empty. The serial
    // number is read from the item now and the caller's dwSerial is ignored, so callers need to
    // fill in only the item and its place.
    kept.reset();
    if (slot.pItem != nullptr)
        kept = IUpgrade::UpgradeSlot{slot.pItem, slot.stPlace, slot.pItem->GetSerial()};
}

const IUpgrade::UpgradeSlot* Reference::Checked(std::optional<IUpgrade::UpgradeSlot>& slot)
{
    if (!slot)
        return nullptr;
    const Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<IItem::IBag>() : nullptr;
    // The order matters: the kept pointer is followed only once the bag is known to hold it at
    // that place. The serial number then catches an item object used again for another item.
    // Chosen with serial 40 and found at the same place with 41, it no longer counts as the
    // choice.
    if (bag == nullptr || bag->GetItem(slot->stPlace) != slot->pItem || slot->pItem->GetSerial() != slot->dwSerial) {
        // A failed check empties the slot for good, even from a const getter, which is why the
        // members are mutable. Putting the item back does not restore the choice.
        slot.reset();
        return nullptr;
    }
    // Points into the kept slot, so it holds only until that slot is set, cleared or found stale
    // by a later read.
    return &*slot;
}

void Reference::Clear()
{
    m_Item.reset();
    m_Stone.reset();
}

UIHandler::UIHandler()
{
    if (ICommandFilter* words = UpgradeWords()) {
        words->Register(kShowWord, 0, 0, "");
        words->Register(kHideWord, 0, 0, "");
    }
    Register(this);
}

UIHandler::~UIHandler()
{
    Unregister();
    if (ICommandFilter* words = UpgradeWords()) {
        words->Unregister(kShowWord);
        words->Unregister(kHideWord);
    }
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
    // The console words take the same path as the server's packets but only on this side: nothing
    // is sent to the server.
    if (command.word == kShowWord)
        ShowUI();
    else if (command.word == kHideWord)
        HideUI();
    else
        return false;
    return true;
}

void UIHandler::RefreshAll() { PostMessageToKernel(new Message::Upgrade::RefreshAll()); }

void UIHandler::ShowUI()
{
    PostMessageToKernel(new Message::Upgrade::ShowUI());
    m_byShown = 1;
    if (IInven::IUIHandler* inven = Local::UI()) {
        if (inven->IsWindowShown() != 0)
            inven->HideWindow();
        inven->SetState(IInven::kUpgrade);
    }
    SetGameState(IGameState::kUpgrade);
}

void UIHandler::HideUI()
{
    // Does nothing while an upgrade is unanswered, so the choices can outlive the window.
    ClearSlots();
    PostMessageToKernel(new Message::Upgrade::HideUI());
    m_byShown = 0;
    if (IInven::IUIHandler* inven = Local::UI())
        inven->SetState(IInven::kNormal);
    SetGameState(IGameState::kPlay);
}

// Only asks: the window stays open until the server's closing packet leads to HideUI.
void UIHandler::RequestClose() { Request::Send(Request::Begin(UPGRADEPACKETS::CQ_Close, 0)); }

void UIHandler::RequestUpgrade()
{
    // Both reads check against the bag, so an item moved since it was chosen comes back null and
    // the request ends quietly below.
    const IUpgrade::UpgradeSlot* item = GetUpgradeItem();
    const IUpgrade::UpgradeSlot* stone = GetStone();
    if (IsWaiting(E_TYPE::ITEM) || item == nullptr || stone == nullptr)
        return;
    const std::uint32_t money = Local::UI() != nullptr ? Local::UI()->GetMoney() : 0;
    // With a cost of 500, 499 is refused with a chat line and 500 passes. Without an inventory
    // handler money counts as 0, so only a cost of 0 gets through.
    if (money < GetCost()) {
        UpgradeLine(3);
        return;
    }
    if (!item->pItem->HasRowFlag()) {
        UpgradeLine(4);
        return;
    }
    // Copied out so that filling the packet does not depend on the slot pointers, which any later
    // read may empty.
    const IItem::IPackage::Place itemPlace = item->stPlace;
    const IItem::IPackage::Place stonePlace = stone->stPlace;
    if (Request::SendFilled(E_TYPE::ITEM, UPGRADEPACKETS::CQ_Upgrade, kUpgradePayload, [&](Network::PacketBuffer& request) {
            Network::PutU32(request, Request::kPayloadAt, m_dwRequestWord);
            PutPlace(request, kItemPlaceAt, itemPlace);
            PutPlace(request, kStonePlaceAt, stonePlace);
        })) {
        // Cleared only when the request went out; one held back leaves an answer the window has
        // not shown yet.
        m_byAnswered = 0;
        m_bySucceeded = 0;
    }
}

void UIHandler::ClearSlots()
{
    // The answer to an upgrade finds the item to raise or destroy through these slots, so they
    // must stay until it has come.
    if (!IsWaiting(E_TYPE::ITEM) && Slots() != nullptr)
        Slots()->Clear();
}

// Leaves out the money and whether the item can be upgraded; RequestUpgrade tests those and shows
// the refusal, so true here does not mean that a request will go out.
bool UIHandler::CanUpgrade() const { return !IsWaiting(E_TYPE::ITEM) && GetUpgradeItem() != nullptr && GetStone() != nullptr; }

std::uint32_t UIHandler::GetCost() const
{
    const IUpgrade::UpgradeSlot* item = GetUpgradeItem();
    const Framework::Article::Item::STOCK* row = item != nullptr ? item->pItem->GetRow() : nullptr;
    using Steps = Framework::Support::ItemUpgrade::IFlyweight::IContainer;
    if (row == nullptr || Steps::ms_pInstance == nullptr)
        return 0;
    // The key is the item's type and the grade it has now: an item at grade 3 looks up 3, not 4.
    // Without an entry the cost is 0, which RequestUpgrade's money check lets pass.
    const Framework::Support::ItemUpgrade::IFlyweight* step = Steps::ms_pInstance->Find(row->dwType, row->stWear.byUpgrade);
    return step != nullptr ? static_cast<std::uint32_t>(step->Get()->nValue) : 0;
}

const IUpgrade::UpgradeSlot* UIHandler::GetUpgradeItem() const { return Slots() != nullptr ? Slots()->GetUpgradeItem() : nullptr; }

const IUpgrade::UpgradeSlot* UIHandler::GetStone() const { return Slots() != nullptr ? Slots()->GetStone() : nullptr; }

} // namespace Framework::GameHandler::Upgrade
