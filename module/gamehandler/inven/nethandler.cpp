// The inventory's packets: the answers to its requests apply the change at the place the request
// kept; the notices give and take items and money, start a cool-time, use ammunition and share a
// party pick-up. A malformed packet, or one that comes while the player's character or an article
// it needs is missing, changes nothing; an answer still releases the item wait.

#include <algorithm>
#include <cstdint>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicprocess/perform/item.h"
#include "share/logicprocess/perform/trade.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Inven {

namespace {

using Framework::Article::IItem;
using Framework::Creature::IPC;
using Framework::ModelCenter::Model2::Event::PacketView;
using Framework::Perform::GridPlace;

constexpr std::uint32_t kResultAt = 16;
constexpr std::uint32_t kRecordAt = 16;
constexpr std::uint32_t kRecordEnd = kRecordAt + Framework::Article::ItemRecord::kRawSize;
constexpr std::int32_t kEffectPicked = 10;
constexpr std::int32_t kEffectPlaced = 11;
constexpr std::int32_t kEffectUsed = 13;
constexpr std::uint32_t kMoneyPickEffect = 44;

void ReleaseWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
}

// The tail of an answer: the observers, the cursor, the wait and the trace.
void AnswerTail(const char* trace)
{
    Local::NotifyAll();
    Local::RefreshCursor();
    ReleaseWait();
    Platform::DebugOutput(trace);
}

IInven::PendingPlace KeptForAnswer()
{
    return Local::UI() != nullptr ? Local::UI()->GetPendingPlace() : IInven::PendingPlace{};
}

// The event value of the cursor's item played as "placed"; nothing for an empty cursor.
void PlayPlaced(const IItem::ICursor& cursor)
{
    const IItem* held = Framework::Article::Item::HeldItem(&cursor);
    if (held != nullptr && held->GetRow() != nullptr)
        Local::PlayEffect(kEffectPlaced, held->GetRow()->dwSound);
}

// A new item of the pool opened from the packet's raw record; null, reported, when it cannot be
// made or opened (a made one goes back to the pool).
IItem* OpenItem(const PacketView& view)
{
    const auto* bytes = view.Bytes(kRecordAt, Framework::Article::ItemRecord::kRawSize);
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    if (bytes == nullptr || pool == nullptr)
        return nullptr;
    Framework::Article::ItemRecord record;
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    std::copy(bytes, bytes + sizeof raw, raw);
    IItem* item = pool->Create(1, nullptr);
    if (item == nullptr || !record.ReadRaw(raw) || !item->Open(record)) {
        Local::Report(Util::Format("Picked item %u cannot be opened", record.wIndex));
        Framework::Article::Item::GiveBack(item);
        return nullptr;
    }
    return item;
}

// A picked or shared item opened from the packet, with the pick-up played and its name read while
// it is still held; null when it cannot be opened.
IItem* TakePicked(const PacketView& view, std::string& name)
{
    IItem* item = OpenItem(view);
    if (item != nullptr) {
        Local::PlayEffect(kEffectPicked, 0);
        name = Local::NameOf(item);
    }
    return item;
}

// Places a picked or shared item as its rule says; one that finds no room goes back to the pool.
void PlacePicked(IPC& pc, IItem* item)
{
    if (!Framework::Perform::PlacePickedItem(pc, item)) {
        Local::Report(Util::Format("No room for picked item %u", item->GetIndex()));
        Framework::Article::Item::GiveBack(item);
    }
    Local::RefreshAppearance();
}

// BAGPACKETS::SA_Change: a bag click or a stack split agreed.
void OnBagChange(const PacketView& view, IPC& pc)
{
    IItem::IBag* bag = Local::NeedBag(pc);
    IItem::ICursor* cursor = Local::NeedCursor(pc);
    if (bag == nullptr || cursor == nullptr || view.U8(kResultAt) != 0)
        return;
    PlayPlaced(*cursor);
    const IInven::PendingPlace pending = KeptForAnswer();
    if (view.U8(17) == 5)
        bag->StackPick(pending.stBag, cursor, Local::UI() != nullptr ? Local::UI()->GetPendingCount() : 0);
    else
        bag->ExchangeWithCursor(pending.stBag, cursor);
}

// BAGPACKETS::SA_Use: the item at the kept place used: one piece of an item used up piece by
// piece, else the whole item.
void OnUse(const PacketView& view, IPC& pc)
{
    IItem::IBag* bag = Local::NeedBag(pc);
    if (bag == nullptr || view.U8(kResultAt) != 0)
        return;
    const GridPlace place = KeptForAnswer().stBag;
    IItem* item = bag->GetItem(place);
    if (item == nullptr)
        return;
    Local::PlayEffect(kEffectUsed, item->GetIndex());
    const auto* offer = pc.GetArticleOf<IItem::ITrade>();
    GridPlace offeredAt;
    const bool offered = offer != nullptr && offer->FindItemPlace(item, offeredAt);
    const std::uint32_t type = Framework::Article::Item::TypeOf(item);
    if (type == 1 || type == 2)
        Framework::Perform::ConsumeBagItem(pc, place);
    else
        Framework::Perform::RemoveBagItem(pc, item);
    // An offered item used up has left the trade's offer: the OKs given for it no longer hold.
    if (offered && offer->GetItem(offeredAt) == nullptr) {
        if (ITrade::INetHandler::ms_pInstance != nullptr)
            ITrade::INetHandler::ms_pInstance->ResetOk();
        if (ITrade::IReference::ms_pInstance != nullptr)
            ITrade::IReference::ms_pInstance->Refresh();
    }
}

// ITEMPACKETS::SA_Drop: the cursor's item dropped, or why not.
void OnItemDrop(const PacketView& view, IPC& pc)
{
    IItem::ICursor* cursor = Local::NeedCursor(pc);
    if (cursor == nullptr)
        return;
    switch (view.U8(kResultAt)) {
    case 0: {
        if (Framework::Article::Item::HeldItem(cursor) == nullptr) {
            Util::NullLog("Cursor Item is Empty");
            return;
        }
        auto* item = static_cast<IItem*>(cursor->PopArticle());
        Local::ChatLine(IChat::kSystemLine, Local::Text(110, 12) + Local::NameOf(item) + "]");
        Framework::Article::Item::GiveBack(item);
        return;
    }
    case 1: Local::ChatLine(IChat::kSystemLine, Local::Text(110, 14)); return;
    case 2: Local::ChatLine(IChat::kSystemLine, Local::Text(110, 13)); return;
    default: Local::Report("FALSE"); return;
    }
}

// ITEMPACKETS::SA_Pick: the ground item picked onto the cursor or into equipment and bag, or why
// not.
void OnItemPick(const PacketView& view, IPC& pc)
{
    const std::uint32_t kind = Local::PickupLineKind();
    const std::uint8_t result = view.U8(57);
    if (result != 0) {
        static constexpr std::uint16_t kTexts[][2] = {{0, 0},    {110, 7}, {110, 8},  {110, 9},  {110, 10},
                                                      {0, 0},    {70, 22}, {110, 10}, {70, 21},  {70, 22}};
        if (result > 9)
            Local::ChatLine(kind, Local::Text(70, 23));
        else if (result != 5)
            Local::ChatLine(kind, Local::Text(kTexts[result][0], kTexts[result][1]));
        return;
    }
    std::string name;
    IItem* item = TakePicked(view, name);
    if (item == nullptr)
        return;
    switch (view.U8(56)) {
    case 0:
        if (!Framework::Perform::PutOnCursor(pc, item)) {
            Framework::Article::Item::GiveBack(item);
            Local::ChatLine(kind, "Cannot Pick to Cursor");
        }
        break;
    case 1: PlacePicked(pc, item); break;
    default:
        Local::Report("FALSE");
        Framework::Article::Item::GiveBack(item);
        break;
    }
    Local::ChatLine(kind, name + Local::Text(110, 6));
}

// ITEMPACKETS::SN_CoolTime: the item cool-time of the kind runs from the packet's time.
void OnCoolTime(const PacketView& view, IPC& pc)
{
    auto* cooling = pc.GetArticleOf<Framework::Article::ICoolTime::IManager>();
    if (cooling == nullptr) {
        Local::Report("pCoolTimeManager != NULL");
        return;
    }
    Framework::Article::ICoolTime* coolTime = cooling->Get(view.U8(20));
    if (coolTime == nullptr) {
        Local::Report("pCoolTime != NULL");
        return;
    }
    const std::uint32_t start = view.U32(Network::PacketHeader::kTimeAt);
    coolTime->Start(start, start + view.U32(16));
}

// MONEYPACKETS::SA_Drop: the money left after a drop, or why not.
void OnMoneyDrop(const PacketView& view, IPC& pc)
{
    IItem::IBag* bag = Local::NeedBag(pc);
    if (bag == nullptr || bag->GetAccount() == nullptr)
        return;
    switch (view.U8(20)) {
    case 0: {
        const std::uint32_t before = *bag->GetAccount()->Get();
        Framework::Perform::SetMoney(pc, view.U32(16));
        const std::int64_t dropped = std::int64_t{before} - *bag->GetAccount()->Get();
        Local::ChatLine(IChat::kSystemLine, Local::Text(110, 20) + std::to_string(dropped) + " DIL]");
        return;
    }
    case 1: Local::ChatLine(IChat::kSystemLine, Local::Text(110, 21)); return;
    default: Local::Report("FALSE"); return;
    }
}

// MONEYPACKETS::SA_Pick: the ground money picked, or why not.
void OnMoneyPick(const PacketView& view, IPC& pc)
{
    const std::uint32_t kind = Local::PickupLineKind();
    const std::uint32_t amount = view.U32(16);
    switch (view.U8(20)) {
    case 0:
        Framework::Perform::AddMoney(pc, amount);
        Local::ChatLine(kind, Local::Text(110, 15) + Util::FormatThousands(amount) + " DIL]");
        Local::PlayEffect(kEffectPicked, kMoneyPickEffect);
        return;
    case 1: Local::ChatLine(kind, Local::Text(110, 16)); return;
    case 2: Local::ChatLine(kind, Local::Text(110, 17)); return;
    case 3: Local::ChatLine(kind, Local::Text(110, 18)); return;
    default: Local::ChatLine(kind, Local::Text(70, 25)); return;
    }
}

// SUITPACKETS::SA_Change: an equipment click agreed; a refusal changes nothing and says nothing.
void OnSuitChange(const PacketView& view, IPC& pc)
{
    IItem::ISuit* suit = Local::NeedSuit(pc);
    IItem::ICursor* cursor = Local::NeedCursor(pc);
    const std::uint32_t place = KeptForAnswer().dwSuit;
    if (suit == nullptr || cursor == nullptr || view.U8(kResultAt) != 0)
        return;
    if (place >= IInven::E_SUITPLACE::__MAX__)
        return;
    PlayPlaced(*cursor);
    suit->ExchangeWithCursor(static_cast<std::uint8_t>(place), cursor);
}

// SUITPACKETS::SA_SwapWeapon: the weapon sets swapped; the set asked for is now worn.
void OnSwapWeapon(const PacketView& view, IPC& pc)
{
    IItem::ISuit* suit = Local::NeedSuit(pc);
    if (suit == nullptr || view.U8(17) != 0)
        return;
    suit->SwapWeapons();
    if (Local::UI() != nullptr)
        Local::UI()->SetWeaponSet(KeptForAnswer().byWeaponSet);
}

// TRADEPACKETS::SA_PickSuit and SA_PickInven: the clicked item offered to the trade, or not.
template <typename Offer>
void OnTradeOffer(const PacketView& view, std::uint16_t code, Offer offer)
{
    switch (view.U8(kResultAt)) {
    case 0:
        offer();
        Local::ChatLine(IChat::kSystemLine, Local::Text(110, code));
        if (ITrade::INetHandler::ms_pInstance != nullptr)
            ITrade::INetHandler::ms_pInstance->ResetOk();
        break;
    case 1: Local::ChatLine(IChat::kSystemLine, Local::Text(110, static_cast<std::uint16_t>(code + 1))); break;
    default: break;
    }
}

void TradeTail()
{
    ReleaseWait();
    Platform::DebugOutput("RECEIVE ---- ITEMPACKETS::SA_Pick \n");
    if (ITrade::IReference::ms_pInstance != nullptr)
        ITrade::IReference::ms_pInstance->Refresh();
}

// PARTYPACKETS::SN_ShareItem: an item the party's pick-up gave the user.
void OnShareItem(const PacketView& view, IPC& pc)
{
    if (view.U8(56) != 0)
        return;
    std::string name;
    IItem* item = TakePicked(view, name);
    if (item == nullptr)
        return;
    PlacePicked(pc, item);
    Local::ChatLine(IChat::kSystemLine, name + Local::Text(110, 6));
}

// An answer to an item request: the handler runs with a valid packet and the player's character;
// the wait is released in any case.
template <typename Handle>
void Answer(const CReceivePacketMsg& packet, std::uint32_t end, const char* trace, Handle handle)
{
    const PacketView view(packet, end);
    IPC* pc = view ? Local::NeedPlayer() : nullptr;
    if (pc == nullptr) {
        ReleaseWait();
        return;
    }
    handle(view, *pc);
    AnswerTail(trace);
}

// A notice: the handler runs with a valid packet and the player's character, then the observers
// are told.
template <typename Handle>
void Notice(const CReceivePacketMsg& packet, std::uint32_t end, Handle handle)
{
    const PacketView view(packet, end);
    IPC* pc = view ? Local::NeedPlayer() : nullptr;
    if (pc == nullptr)
        return;
    handle(view, *pc);
    Local::NotifyAll();
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case BAGPACKETS::SA_Change: Answer(packet, 18, "RECEIVE ---- BAGPACKETS::SA_Change\n", OnBagChange); return true;
    case BAGPACKETS::SA_Use: {
        const PacketView view(packet, 17);
        IPC* pc = view ? Local::NeedPlayer() : nullptr;
        if (pc != nullptr)
            OnUse(view, *pc);
        ReleaseWait();
        if (pc != nullptr) {
            Platform::DebugOutput("RECEIVE ----  BAGPACKETS::SA_Use\n");
            Local::NotifyAll();
        }
        return true;
    }
    case BAGPACKETS::SN_InsertItem:
        Notice(packet, 20, [](const PacketView& view, IPC& pc) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(110, 22));
            Framework::Perform::GiveItem(pc, view.U16(16), view.U8(18), view.U8(19));
        });
        return true;
    case BAGPACKETS::SN_DeleteItem:
        Notice(packet, 18, [](const PacketView& view, IPC& pc) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(110, 23));
            Framework::Perform::DeleteBagItemByIndex(pc, view.U16(16));
        });
        return true;
    case BAGPACKETS::SN_AddMoney:
        Notice(packet, 20, [](const PacketView& view, IPC& pc) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(110, 24));
            Framework::Perform::AddMoney(pc, view.U32(16));
        });
        return true;
    case BAGPACKETS::SN_SubMoney:
        Notice(packet, 20, [](const PacketView& view, IPC& pc) {
            Local::ChatLine(IChat::kSystemLine, Local::Text(110, 25));
            Framework::Perform::SpendMoney(pc, view.U32(16));
        });
        return true;
    case ITEMPACKETS::SA_Drop: Answer(packet, 17, "RECEIVE ---- ITEMPACKETS::SA_Drop\n", OnItemDrop); return true;
    case ITEMPACKETS::SA_Pick: Answer(packet, kRecordEnd + 2, "RECEIVE ---- ITEMPACKETS::SA_Pick \n", OnItemPick); return true;
    case ITEMPACKETS::SN_CoolTime: {
        const PacketView view(packet, 21);
        if (IPC* pc = view ? Local::NeedPlayer() : nullptr)
            OnCoolTime(view, *pc);
        return true;
    }
    case MONEYPACKETS::SA_Drop: Answer(packet, 21, "RECEIVE ---- MONEYPACKETS::SA_Drop\n", OnMoneyDrop); return true;
    case MONEYPACKETS::SA_Pick: Answer(packet, 21, "RECEIVE ---- MONEYPACKETS::SA_Pick\n", OnMoneyPick); return true;
    case SUITPACKETS::SA_Change:
    case SUITPACKETS::SA_SwapWeapon: {
        const bool change = packet.m_dwOpcode == SUITPACKETS::SA_Change;
        const PacketView view(packet, change ? 17 : 18);
        IPC* pc = view ? Local::NeedPlayer() : nullptr;
        if (pc != nullptr)
            (change ? OnSuitChange : OnSwapWeapon)(view, *pc);
        ReleaseWait();
        if (pc != nullptr) {
            Platform::DebugOutput(change ? "RECEIVE ---- SUITPACKETS::SA_Change\n" : "RECEIVE ---- SUITPACKETS::SA_SwapWeapon\n");
            Local::NotifyAll();
            Local::RefreshCursor();
            Local::UpdateToolbar();
            Local::RefreshAppearance();
        }
        return true;
    }
    case SUITPACKETS::SN_UseAmmunition: {
        // Looked at and passed on down the chain.
        const PacketView view(packet, 20);
        IPC* pc = view ? Local::NeedPlayer() : nullptr;
        if (pc != nullptr && view.U32(16) != 1) {
            Framework::Perform::ConsumeAmmunition(*pc);
            Local::NotifyAll();
        }
        return false;
    }
    case TRADEPACKETS::SA_PickSuit:
    case TRADEPACKETS::SA_PickInven: {
        const bool suit = packet.m_dwOpcode == TRADEPACKETS::SA_PickSuit;
        const PacketView view(packet, 17);
        if (IPC* pc = view ? Local::NeedPlayer() : nullptr) {
            const IInven::PendingPlace pending = KeptForAnswer();
            if (suit)
                OnTradeOffer(view, 4, [&] {
                    if (pending.dwSuit < IInven::E_SUITPLACE::__MAX__)
                        Framework::Perform::SuitItemToTrade(*pc, static_cast<std::uint8_t>(pending.dwSuit));
                });
            else
                OnTradeOffer(view, 2, [&] { Framework::Perform::BagItemPick::Execute(*pc, pending.stBag); });
        }
        TradeTail();
        return true;
    }
    case PARTYPACKETS::SN_ShareItem: {
        const PacketView view(packet, kRecordEnd + 1);
        if (IPC* pc = view ? Local::NeedPlayer() : nullptr) {
            OnShareItem(view, *pc);
            Local::NotifyAll();
            Local::RefreshCursor();
            Platform::DebugOutput("RECEIVE ---- PARTYPACKETS::SN_ShareItem \n");
        }
        return true;
    }
    default: return false;
    }
}

} // namespace Framework::GameHandler::Inven
