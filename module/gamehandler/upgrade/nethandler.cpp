// The upgrade's packets: the server opens and closes the feature, and its answer to an upgrade
// request raises the chosen item or destroys what the attempt cost, sets the money and leaves the
// answer flags for the window's effect.

#include <cstdint>

#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/upgrade/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Upgrade {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr std::uint32_t kMoneyAt = 16;
constexpr std::uint32_t kIndexAt = 20;
constexpr std::uint32_t kResultAt = 22;

// What one result does: the text, whether the item and the stone are destroyed, whether the
// money is set. Results above 6 act as 1.
struct Outcome {
    std::uint16_t text;
    bool dropItem;
    bool dropStone;
    bool setMoney;
};
constexpr Outcome kOutcomes[] = {
    {6, false, true, true},   // 0: upgraded, the stone used up
    {11, false, false, false}, // 1: refused
    {10, false, false, true},  // 2
    {9, true, false, true},    // 3: the item destroyed
    {8, false, true, true},    // 4: the stone destroyed
    {7, true, true, true},     // 5: both destroyed
    {3, false, false, false},  // 6: not enough money
};

// Takes the chosen item out of the bag (back to the item pool) and empties its slot.
void Drop(Framework::Creature::IPC& pc, const IUpgrade::UpgradeSlot* slot, bool stone)
{
    IUpgrade::IReference* slots = IUpgrade::IReference::ms_pInstance;
    if (slot == nullptr || slots == nullptr)
        return;
    IItem* item = slot->pItem;
    if (stone)
        slots->SetStone({});
    else
        slots->SetUpgradeItem({});
    Framework::Perform::RemoveBagItem(pc, item);
}

void OnUpgrade(const PacketView& view)
{
    IUpgrade::IUIHandler* window = IUpgrade::IUIHandler::ms_pInstance;
    if (window != nullptr) {
        window->SetAnswered(1);
        window->SetSucceeded(0);
    }
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    if (pc == nullptr)
        return;
    const std::uint8_t result = view.U8(kResultAt);
    const Outcome& outcome = kOutcomes[result < std::size(kOutcomes) ? result : 1];
    const IUpgrade::IReference* slots = IUpgrade::IReference::ms_pInstance;
    const IUpgrade::UpgradeSlot* item = slots != nullptr ? slots->GetUpgradeItem() : nullptr;
    const IUpgrade::UpgradeSlot* stone = slots != nullptr ? slots->GetStone() : nullptr;
    if (result == 0) {
        if (item != nullptr)
            Framework::Perform::ChangeItemIndex(item->pItem, view.U16(kIndexAt));
        if (window != nullptr)
            window->SetSucceeded(1);
    }
    if (outcome.dropStone)
        Drop(*pc, stone, true);
    if (outcome.dropItem)
        Drop(*pc, item, false);
    Local::ChatLine(IChat::kSystemLine, Local::Text(1001, outcome.text));
    if (outcome.setMoney)
        Framework::Perform::SetMoney(*pc, view.U32(kMoneyAt));
    Local::NotifyAll();
    if (window != nullptr)
        window->RefreshAll();
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    IUpgrade::IUIHandler* window = IUpgrade::IUIHandler::ms_pInstance;
    switch (packet.m_dwOpcode) {
    case UPGRADEPACKETS::SN_Open:
        if (window != nullptr)
            window->ShowUI();
        return true;
    case UPGRADEPACKETS::SA_Upgrade:
        if (IWait::ms_pInstance != nullptr)
            IWait::ms_pInstance->Release(E_TYPE::ITEM);
        if (const PacketView view(packet, kResultAt + 1); view)
            OnUpgrade(view);
        return true;
    case UPGRADEPACKETS::SA_Close:
        if (window != nullptr)
            window->HideUI();
        return true;
    default: return false;
    }
}

} // namespace Framework::GameHandler::Upgrade
