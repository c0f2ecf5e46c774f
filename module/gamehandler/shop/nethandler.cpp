// The shop's packets and console words: the server opens the shop (its goods are built from the
// shop table), answers each purchase with the item and the money left and each sale with its
// result, and closes the shop.

#include <algorithm>
#include <cstdint>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/shop/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Shop {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr const char* kShowWord = "show_storewnd";
constexpr const char* kHideWord = "hide_storewnd";
// Byte offsets that PacketView reads. In SA_BUY the money left fills bytes 16 to 19, the result is
// byte 20, the destination byte 21 and the item record starts at 24. SA_Sell has its result at 16,
// where SA_BUY has money, so each answer needs its own result offset.
constexpr std::uint32_t kMoneyAt = 16;
constexpr std::uint32_t kBuyResultAt = 20;
constexpr std::uint32_t kDestinationAt = 21;
constexpr std::uint32_t kRecordAt = 24;
// The length demanded of each SA_BUY, refusals included: a shorter one never reaches OnBuy, so it
// prints no chat line either.
constexpr std::uint32_t kRecordEnd = kRecordAt + Framework::Article::ItemRecord::kRawSize;
constexpr std::uint32_t kSellResultAt = 16;
constexpr std::int32_t kEffectRefused = 22;

// Null while there is no driver kernel, which is why the constructor and destructor test it before
// they touch the words.
ICommandFilter* ShopWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

void ShopLine(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(110, code)); }

// Lets the next item request out. The buy, sell and close requests block this wait when sent, and
// later ones are dropped until it is released here.
void ReleaseShopWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
}

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

void SetInventoryMode(std::uint32_t mode)
{
    if (Local::UI() != nullptr)
        Local::UI()->SetState(mode);
}

void OnOpen(const PacketView& view)
{
    // The goods are built before ShowUI is posted, so whoever handles that message can already
    // read the list. The NPC id is at 16 to 19 and the shop index at 20 to 21.
    if (IShop::IReference::ms_pInstance != nullptr)
        IShop::IReference::ms_pInstance->Open(view.U32(16), view.U16(20));
    PostMessageToKernel(new Message::Shop::ShowUI());
    CloseStoreInUse();
    SetInventoryMode(IInven::kShop);
    if (Local::UI() != nullptr)
        Local::UI()->ShowWindow();
    SetGameState(IGameState::kShop);
}

// A new item of the pool opened from the answer's record; null (reported) when it does not open.
IItem* OpenBought(const PacketView& view)
{
    const std::uint8_t* bytes = view.Bytes(kRecordAt, Framework::Article::ItemRecord::kRawSize);
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* item = bytes != nullptr && pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    Framework::Article::ItemRecord record;
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize] = {};
    if (bytes != nullptr)
        std::copy(bytes, bytes + sizeof raw, raw);
    // The order matters: the null test guards the Open call, and ReadRaw has to fill the record
    // before Open uses it. A null item also covers missing bytes, so the zeroed buffer is never
    // parsed as a record. Each of the three failures ends in the same report.
    if (item == nullptr || !record.ReadRaw(raw) || !item->Open(record)) {
        Util::NullLog("Shop::NetHandler SA_BUY item open fail");
        Framework::Article::Item::GiveBack(item);
        return nullptr;
    }
    return item;
}

// SA_BUY 0: the bought item goes where the server said (0 the cursor, 1 its place) and the money
// becomes the server's; an item that does not open or fit is reported and given back.
void ApplyPurchase(const PacketView& view)
{
    // Leaves before an item is taken from the pool, so there is nothing to give back; the money is
    // not updated either.
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    if (pc == nullptr)
        return;
    IItem* item = OpenBought(view);
    const std::uint8_t destination = view.U8(kDestinationAt);
    if (destination == 0 || destination == 1) {
        // False both for an item that did not open and for one that did not fit, so the branch
        // below may hand a null item to GiveBack.
        const bool placed = item != nullptr && (destination == 0 ? Framework::Perform::PutOnCursor(*pc, item)
                                                                 : Framework::Perform::PlaceItem(*pc, item));
        if (!placed) {
            Local::Report("bSuccess");
            Framework::Article::Item::GiveBack(item);
        }
        // Assigns the server's total instead of subtracting a price, and does so even when the
        // item could not be placed, since the server has already completed the purchase. With a
        // destination other than 0 or 1 the money stays as it was.
        Framework::Perform::SetMoney(*pc, view.U32(kMoneyAt));
    } else {
        Framework::Article::Item::GiveBack(item);
    }
    Local::NotifyAll();
    Local::RefreshCursor();
    Local::RefreshAppearance();
}

void OnBuy(const PacketView& view)
{
    switch (view.U8(kBuyResultAt)) {
    case 0: ApplyPurchase(view); break;
    case 2:
        ShopLine(10);
        Local::PlayEffect(kEffectRefused, 4);
        break;
    case 3:
        ShopLine(87);
        Local::PlayEffect(kEffectRefused, 1);
        break;
    default: ShopLine(88); break;
    }
}

// SA_Sell 0: the cursor's item is paid for at the kept shop's price and goes.
void OnSell(const PacketView& view, std::uint16_t shop)
{
    // The answer is read for its result alone, so the price is worked out here from the shop index
    // kept when the request went out. A nonzero result leaves item and money alone and only
    // redraws.
    if (view.U8(kSellResultAt) == 0) {
        IInven::IHandler* items = IInven::IHandler::ms_pInstance;
        const IItem* held = items != nullptr ? items->GetCursorItem() : nullptr;
        if (held != nullptr) {
            // Must come before the discard, because the price is computed from the held item. The
            // amount is added to the current money, whereas a purchase overwrites it with the
            // server's figure.
            items->AddMoney(Framework::Perform::SellPrice(shop, held));
            items->DiscardCursorItem();
        }
    }
    Local::NotifyAll();
    Local::RefreshCursor();
}

// Undoes OnOpen: the inventory goes from kShop back to kNormal, the goods are emptied and the game
// state returns to kPlay.
void OnClose()
{
    PostMessageToKernel(new Message::Shop::HideUI());
    SetInventoryMode(IInven::kNormal);
    if (IShop::IReference::ms_pInstance != nullptr)
        IShop::IReference::ms_pInstance->Close();
    SetGameState(IGameState::kPlay);
}

} // namespace

NetHandler::NetHandler()
{
    if (ICommandFilter* words = ShopWords()) {
        words->Register(kShowWord, 0, 0, "");
        words->Register(kHideWord, 0, 0, "");
    }
    // Joins the message chain last, when the words are already registered.
    Register(this);
}

NetHandler::~NetHandler()
{
    // Leaves the chain first, so no message arrives while the rest is taken down.
    Unregister();
    if (ICommandFilter* words = ShopWords()) {
        words->Unregister(kShowWord);
        words->Unregister(kHideWord);
    }
}

// True means the message was taken, false lets the chain pass it on. A packet with one of the four
// shop opcodes is taken even when it is too short to act on.
bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // The type test is what makes the static_cast below valid; the packet branch relies on the
    // same pattern.
    if (message->GetType() == CConsoleCommandMsg::kType) {
        const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
        if (command.word == kShowWord)
            PostMessageToKernel(new Message::Shop::ShowUI());
        else if (command.word == kHideWord)
            PostMessageToKernel(new Message::Shop::HideUI());
        else
            return false;
        return true;
    }
    if (message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case SHOPPACKETS::SN_Open:
        Util::NullLog(">>>>> Shop Open");
        // 22 bytes is where the two-byte shop index at 20 ends.
        if (const PacketView view(packet, 22); view)
            OnOpen(view);
        return true;
    case SHOPPACKETS::SA_BUY: {
        Util::NullLog(">>>>> Shop Buy");
        // Released before the length is tested, so a short answer cannot leave the item wait
        // blocked and every later item request dropped.
        ReleaseShopWait();
        if (const PacketView view(packet, kRecordEnd); view)
            OnBuy(view);
        return true;
    }
    case SHOPPACKETS::SA_Sell: {
        Util::NullLog(">>>>> Shop Sell");
        ReleaseShopWait();
        // SetPendingSell stored this index when the sale was sent. As one item request can be
        // unanswered at a time, it belongs to the sale being answered.
        if (const PacketView view(packet, kSellResultAt + 1); view)
            OnSell(view, m_wSellShop);
        return true;
    }
    case SHOPPACKETS::SA_Close:
        Util::NullLog(">>>>> Shop Close");
        ReleaseShopWait();
        OnClose();
        return true;
    default: return false;
    }
}

} // namespace Framework::GameHandler::Shop
