// The storage's packets: the server opens and closes the storage, and each answer to a move or a
// money request applies the change the request kept (place or amount) to the player's storage,
// bag and cursor. A refusal shows its chat line and changes nothing; every answer releases the
// item wait and redraws the storage and the inventory.

#include <cstdint>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/storage/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "platform/debug.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Storage {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr std::uint32_t kResultAt = 16;
constexpr std::uint32_t kResultEnd = kResultAt + 1;
constexpr std::int32_t kEffectPlaced = 11;

IStorage::IUIHandler* Window() { return IStorage::IUIHandler::ms_pInstance; }

void StorageLine(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(110, code)); }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

// The tail of every answer: the wait, the trace and both windows' redraws.
void AnswerTail(const char* trace)
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
    Platform::DebugOutput(trace);
    if (Window() != nullptr)
        Window()->Refresh();
    if (Local::UI() != nullptr)
        Local::UI()->Refresh();
}

IStorage::Pending Kept() { return Window() != nullptr ? Window()->GetPending() : IStorage::Pending{}; }

// SA_Change 0: the cursor's click at the kept place, with its line, effect and fee.
void ApplyChange(const IStorage::StoragePlace& place)
{
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    if (pc == nullptr)
        return;
    auto* storage = pc->GetArticleOf<IItem::IStorage>();
    IItem::ICursor* cursor = Local::NeedCursor(*pc);
    if (storage == nullptr) {
        Local::Report("pStorage != NULL");
        return;
    }
    if (cursor == nullptr)
        return;
    const IItem* held = Framework::Article::Item::HeldItem(cursor);
    std::string line;
    switch (storage->CheckPutItem(place, cursor)) {
    case IItem::IPackage::COVERED:
        line = Local::Text(110, 30) + Local::NameOf(storage->GetItem(place)) + "]";
        break;
    case IItem::IPackage::FREE:
    case IItem::IPackage::SWAP:
        if (held != nullptr && held->GetRow() != nullptr)
            Local::PlayEffect(kEffectPlaced, held->GetRow()->dwSound);
        line = Local::Text(110, 31) + Local::NameOf(held) + "]";
        break;
    default: break;
    }
    Local::ChatLine(IChat::kSystemLine, line);
    // The fee of the item that leaves the storage, read before anything moves.
    Framework::Perform::SpendMoney(*pc, Framework::Perform::StorageCost(*pc, place));
    storage->ExchangeWithCursor(place, cursor);
}

void OnChange(const PacketView& view)
{
    switch (view.U8(kResultAt)) {
    case 0: ApplyChange(Kept().stPlace); break;
    case 1: StorageLine(34); break;
    case 2: StorageLine(32); break;
    case 3: StorageLine(33); break;
    default: Local::Report("FALSE"); break;
    }
}

// SA_SaveMoney and SA_LoadMoney: the kept amount moves between the bag and the storage.
void OnMoney(const PacketView& view, bool deposit)
{
    switch (view.U8(kResultAt)) {
    case 0: {
        Framework::Creature::IPC* pc = Local::NeedPlayer();
        if (pc == nullptr)
            break;
        const std::uint32_t amount = Kept().dwAmount;
        if (deposit)
            Framework::Perform::DepositMoney(*pc, amount);
        else
            Framework::Perform::WithdrawMoney(*pc, amount);
        break;
    }
    case 1: StorageLine(deposit ? 36 : 35); break;
    default: Local::Report("FALSE"); break;
    }
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case STORAGEPACKETS::SN_Open:
        if (Window() != nullptr)
            Window()->ShowWindow();
        if (Local::UI() != nullptr)
            Local::UI()->ShowWindow();
        SetGameState(IGameState::kStorage);
        return true;
    case STORAGEPACKETS::SA_Change:
        if (const PacketView view(packet, kResultEnd); view)
            OnChange(view);
        AnswerTail("RECEIVE ---- STORAGEPACKETS::SA_Change\n");
        return true;
    case STORAGEPACKETS::SA_SaveMoney:
    case STORAGEPACKETS::SA_LoadMoney:
        if (const PacketView view(packet, kResultEnd); view)
            OnMoney(view, packet.m_dwOpcode == STORAGEPACKETS::SA_SaveMoney);
        AnswerTail("RECEIVE ---- STORAGEPACKETS::SA_Money\n");
        return true;
    case STORAGEPACKETS::SA_Close:
        // The wait of the close request ends first: the inventory refuses to close while it is
        // blocked, and would stay open beside no storage.
        if (IWait::ms_pInstance != nullptr)
            IWait::ms_pInstance->Release(E_TYPE::ITEM);
        if (Window() != nullptr)
            Window()->HideWindow();
        if (Local::UI() != nullptr)
            Local::UI()->HideWindow();
        Platform::DebugOutput("RECEIVE ---- STORAGEPACKETS::SA_Close\n");
        SetGameState(IGameState::kPlay);
        return true;
    default: return false;
    }
}

} // namespace Framework::GameHandler::Storage
