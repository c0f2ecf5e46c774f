// The personal store's four states: None (no store), Ready (setting up the own store), Sell (the
// own store is open) and Buy (visiting another player's store). Each sends its requests, takes
// its answers and moves the provider to the next state. Every place that comes from a packet is
// checked against the store grid; one outside it is taken, reported and changes nothing.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/auction/provider.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Auction {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::IGameUser;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Player = Inven::Local;

// The store contents part of the character record, and where its bytes begin.
constexpr std::uint32_t kStoreContents = 0x02040013;
// A packet of exactly this length is accepted and gives an empty block; Buy::OnMessage subtracts
// this offset from the packet length, so its length check must come first.
constexpr std::uint32_t kContentsAt = 24;
// SA_EnterStore: the result and the name; SA_RemoveStore: the owner and the result.
constexpr std::uint32_t kResultAt = 16;
constexpr std::uint32_t kStoreNameAt = 20;
constexpr std::uint32_t kOwnerAt = 16;
// The owner fills bytes 16 to 19, so the result is the byte after it. Sell reads the two with
// separate length checks, as a packet of 20 bytes holds the owner but no result.
constexpr std::uint32_t kRemoveResultAt = 20;
// SA_BuyItem: the amount, the place, the result and the destination.
constexpr std::uint32_t kAmountAt = 16;
constexpr std::uint32_t kBuyPlaceAt = 20;
// The place takes the three bytes 20 to 22 (page, x, y), which puts the result at 23. The seller's
// side needs the packet up to here, the buyer's side one byte more for the destination.
constexpr std::uint32_t kBuyResultAt = 23;
constexpr std::uint32_t kBuyDestinationAt = 24;
// CQ_OpenStore's name field, its terminating zero included.
constexpr std::uint32_t kNameField = IItem::IStore::kTitleLength + 1;

// Whether the message is a received packet of the opcode; the packet then.
const CReceivePacketMsg* PacketOf(Framework::System::IMessage* message, std::uint32_t opcode)
{
    // The type is tested before the cast, because other kinds of message, such as the time
    // message, reach the states through the same OnMessage.
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return nullptr;
    const auto* packet = static_cast<const CReceivePacketMsg*>(message);
    return packet->m_dwOpcode == opcode ? packet : nullptr;
}

void ReleaseWait()
{
    // Releases the wait of the ITEM kind, the same kind the store requests are sent with and
    // Ready::OpenStore tests before it sends.
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
}

bool NPCDialogOpen()
{
    return INPCDialog::IReference::ms_pInstance != nullptr && INPCDialog::IReference::ms_pInstance->IsShown();
}

// Without an inventory window the mode counts as normal, so the mode checks in None::SetUpStore
// and Ready::OpenStore pass in that case.
std::uint32_t InventoryMode() { return Player::UI() != nullptr ? Player::UI()->GetState() : IInven::kNormal; }

// The inventory window shown afresh in the store's mode.
void ShowInventoryForStore()
{
    if (IInven::IUIHandler* ui = Player::UI()) {
        // A window that is already up is hidden first, so that ShowWindow runs after the mode has
        // changed to kAuction and not on a window still shown in its earlier mode.
        if (ui->IsWindowShown() != 0)
            ui->HideWindow();
        ui->SetState(IInven::kAuction);
        ui->ShowWindow();
    }
}

void SetInputMode(std::int32_t mode)
{
    if (IGameUser::ms_pInstance != nullptr)
        IGameUser::ms_pInstance->SetInputMode(mode);
}

// The control type of the options (the input mode the player plays in).
std::int32_t OptionControlType()
{
    using Framework::DriverKernel::Table::IOptionTable;
    using Framework::DriverKernel::Table::OptionRecord;
    // Without an option table the control type comes from a default-made record, so the caller
    // still gets a usable mode to restore.
    return IOptionTable::ms_pInstance != nullptr ? IOptionTable::ms_pInstance->GetCurrent().controltype : OptionRecord{}.controltype;
}

// Whether the player's current action may give way to the open store now.
bool ActionReplaceable()
{
    // Walks from the player to its action manager to the current action. A gap anywhere in that
    // chain gives false, so a store is neither opened nor announced again while the action is
    // unknown.
    Framework::Creature::IPC* pc = Player::Player();
    const auto* manager = pc != nullptr ? pc->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    const Framework::Article::IAction* action = manager != nullptr ? manager->GetAction() : nullptr;
    if (action == nullptr)
        return false;
    // Builds a trial OPENMARKET action stamped with the current server time and asks the running
    // action whether it would change to it. Nothing is started or sent here.
    Packet::ActionRecord record;
    Packet::ActionRecord::Init(record, Packet::ActionType::OPENMARKET, Framework::ModelCenter::Model2::Actor::ServerNow(), 0);
    return action->CanChangeTo(record);
}

// Sell::OnMessage compares this with the owner in SA_RemoveStore to tell the own store's closing
// from another player's.
std::uint32_t OwnId() { return IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetId() : 0; }

// Reads three bytes without judging them: the caller's view must reach at + 2, and the place must
// pass CheckedPlace before it is used on a store.
IAuction::Place PlaceAt(const PacketView& view, std::uint32_t at) { return {view.U8(at), view.U8(at + 1), view.U8(at + 2)}; }

// The place's page, x and y as the requests carry them, from `at`.
void PutPlace(Network::PacketBuffer& request, std::uint32_t at, const IAuction::Place& place)
{
    // Fills three bytes. With `at` 20, as in Buy::SendBuy, they are 20, 21 and 22, and 23 stays
    // free for the destination.
    request.bytes[at] = place.byPage;
    request.bytes[at + 1] = place.byX;
    request.bytes[at + 2] = place.byY;
}

// The place, when it lies in the store grid; otherwise reported for the packet.
bool CheckedPlace(const IAuction::Place& place, const char* packet)
{
    // Used for places read from packets, where a bad one is worth a report. Places that come from
    // the player's side are tested with InGrid directly and dropped silently.
    if (InGrid(place))
        return true;
    Player::Report(Util::Format("%s: no store place (%u, %u, %u)", packet, place.byPage, place.byX, place.byY));
    return false;
}

void Trace(const char* text) { Player::Report(text); }

// The walk and the look-ups over a store, none without it.
IItem* First(IItem::IStore* store) { return store != nullptr ? store->First() : nullptr; }
IItem* Next(IItem::IStore* store) { return store != nullptr ? store->Next() : nullptr; }
bool Find(const IItem::IStore* store, const IItem* item, IAuction::Place& place)
{
    return store != nullptr && store->FindItemPlace(item, place);
}
std::uint32_t PriceAt(const IItem::IStore* store, const IAuction::Place& place)
{
    // The grid test comes before GetItem, so a place outside the grid is never looked up. No
    // store, a bad place and an empty place all give the price 0, the same as an item priced 0.
    const IItem* item = store != nullptr && InGrid(place) ? store->GetItem(place) : nullptr;
    return item != nullptr ? static_cast<std::uint32_t>(item->GetPrice()) : 0;
}
std::uint32_t Money(IItem::IStore* store)
{
    const IItem::IAccount* account = store != nullptr ? store->GetAccount() : nullptr;
    // The account hands out a pointer to its amount, which is read at once; a missing store or
    // account counts as 0.
    return account != nullptr ? *account->Get() : 0;
}

} // namespace

IItem::IStore* OwnStore()
{
    // Looked up afresh at each call and not kept, because the player may be missing; callers must
    // test for null.
    Framework::Creature::IPC* pc = Player::Player();
    return pc != nullptr ? pc->GetArticleOf<IItem::IStore>() : nullptr;
}

IItem::IStore* VisitedStore()
{
    // The visited store hangs on the trade partner, so it is null whenever the game user has no
    // partner. Buy reads the store through this function on each use.
    Framework::Creature::ITradePC* partner = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetTradePC() : nullptr;
    return partner != nullptr ? partner->GetArticleOf<IItem::IStore>() : nullptr;
}

bool InGrid(const IAuction::Place& place)
{
    // Upper bounds are enough for unsigned bytes. The place (0, 9, 4) is the last one inside,
    // while (0, 10, 4) and (1, 0, 0) are outside.
    return place.byPage < IItem::IStore::kPages && place.byX < IItem::IStore::kWidth && place.byY < IItem::IStore::kHeight;
}

void StoreText(std::uint32_t kind, std::uint16_t code) { Player::ChatLine(kind, Player::Text(110, code)); }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

void SetInventoryMode(std::uint32_t mode)
{
    if (Player::UI() != nullptr)
        Player::UI()->SetState(mode);
}

void PostStoreRefresh() { PostMessageToKernel(new Message::Auction::PCStoreRefresh()); }

void RefreshChat()
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->Refresh();
}

namespace State {

// ---- None ----

void None::EnterStore(std::uint32_t owner)
{
    // Only asks to enter. The state stays None until SA_EnterStore arrives in OnMessage, which
    // makes Buy current.
    const bool sent = Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_EnterStore, 4,
                                          [owner](Network::PacketBuffer& request) { Network::PutU32(request, 16, owner); });
    if (!sent)
        return;
    // The owner is kept once the request is out, because the code that handles the answer does not
    // read one. Buy needs it later to address CQ_BuyItem and to recognise the SA_RemoveStore of
    // this store.
    m_Provider.GetBuy().SetOwner(owner);
    ShowInventoryForStore();
}

void None::SetUpStore()
{
    // Setup starts only from a quiet situation: no end of a talk awaited, no dialog open and the
    // inventory in its normal mode. Otherwise the call does nothing and shows no line.
    if (IsWaiting(E_TYPE::END_TALK) || NPCDialogOpen() || InventoryMode() != IInven::kNormal)
        return;
    // No request is needed, as setting up is local until an item is entered or the store is
    // opened.
    m_Provider.SetCurrentState(m_Provider.GetReady());
    PostMessageToKernel(new Message::Auction::PCStoreShowUI());
    // The window is shown but its mode is left normal, which Ready::OpenStore requires; the store
    // mode is set when SA_OpenStore arrives.
    if (Player::UI() != nullptr)
        Player::UI()->ShowWindow();
    RefreshChat();
}

// EnterStore puts the inventory into the store mode before any answer has come, so closing in this
// state has just that mode to take back.
void None::CloseStore() { SetInventoryMode(IInven::kNormal); }

bool None::OnMessage(Framework::System::IMessage* message)
{
    const CReceivePacketMsg* packet = PacketOf(message, AUCTIONPACKETS::SA_EnterStore);
    if (packet == nullptr)
        return false;
    // Every answer ends the wait, a cut-short one too.
    ReleaseWait();
    // The view asks for 17 bytes, just enough for the result at 16. The name behind it is optional
    // and is checked on its own below.
    const PacketView view(*packet, kResultAt + 1);
    if (!view)
        return true;
    // Results 1 to 3 refuse with a line and leave None current. Any other value, 0 included,
    // counts as entered.
    switch (view.U8(kResultAt)) {
    case 1: StoreText(kStoreLine, 94); return true;
    case 2: StoreText(kStoreLine, 93); return true;
    case 3: StoreText(kStoreLine, 94); return true;
    default: break;
    }
    m_Provider.SetCurrentState(m_Provider.GetBuy());
    PostMessageToKernel(new Message::Auction::PCStoreShowUI());
    ShowInventoryForStore();
    RefreshChat();
    SetGameState(IGameState::kStore);
    // The view vouches for the result byte alone, so the length is tested before the name is read.
    // A packet of 20 bytes or fewer gives an empty name; one of 21 has a first name byte at 20.
    m_Provider.GetBuy().SetName(view.GetLength() > kStoreNameAt ? view.Text(kStoreNameAt, IItem::IStore::kTitleLength) : std::string());
    return true;
}

// ---- Ready ----

void Ready::StorePlace(const Place& place)
{
    Framework::Creature::IPC* pc = Player::Player();
    IItem::IStore* store = OwnStore();
    if (pc == nullptr || store == nullptr || !InGrid(place))
        return;
    // The store itself decides what a click means by comparing the place with what the cursor
    // holds: a free place starts an entry, a covered one a removal, and anything else is refused
    // with a line.
    switch (store->CheckPutItem(place, pc->GetArticleOf<IItem::ICursor>())) {
    case IItem::IPackage::FREE:
        // The place is parked before the price question goes out. The reply comes back as an
        // AnswerPrice message, which carries no place that is read, and AnswerPrice() then sends
        // the entry for this one.
        m_Pending = place;
        PostMessageToKernel(new Message::Auction::AskPrice());
        return;
    case IItem::IPackage::COVERED: {
        // The place replaces the pending one only if the request went out. The SA_RemoveItem
        // handling takes its place from m_Pending, so a failed send must not redirect an answer
        // still under way.
        const bool sent = Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_RemoveItem, 4,
                                              [&place](Network::PacketBuffer& request) { PutPlace(request, 16, place); });
        if (sent)
            m_Pending = place;
        return;
    }
    default: StoreText(kStoreLine, 61); return;
    }
}

void Ready::AnswerPrice(std::uint32_t price)
{
    const Place place = m_Pending;
    // The place goes to bytes 16 to 18 and the price to 20 to 23, which makes the 8 bytes of body;
    // byte 19 is not written here.
    const bool sent = Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_EntryItem, 8, [&place, price](Network::PacketBuffer& request) {
        PutPlace(request, 16, place);
        Network::PutU32(request, 20, price);
    });
    // The price is remembered for the moment SA_EntryItem accepts the entry, since it is then set
    // on the item from here and not from the packet.
    if (sent)
        m_dwPrice = price;
}

void Ready::OpenStore(const std::string& name)
{
    // The first three checks each tell the player why the store cannot open. The last, an ITEM
    // answer still awaited, is silent.
    if (NPCDialogOpen()) {
        StoreText(kStoreLine, 95);
        return;
    }
    if (InventoryMode() != IInven::kNormal) {
        StoreText(kStoreLine, 96);
        return;
    }
    if (!ActionReplaceable()) {
        StoreText(IChat::kSystemLine, 97);
        return;
    }
    if (IsWaiting(E_TYPE::ITEM))
        return;
    std::string title = name;
    // An empty name falls back to the character's name followed by text (110, 98). Without
    // character info the text stands alone.
    if (title.empty()) {
        Framework::Creature::IPC* pc = Player::Player();
        const Framework::Creature::Info* info = pc != nullptr ? pc->GetInfo() : nullptr;
        title = (info != nullptr ? std::string(info->szName) : std::string()) + Player::Text(110, 98);
    }
    // One byte of the field is held back for the terminating zero. A title of 5 bytes fills 16 to
    // 20 and its zero goes to 21.
    title = Util::CutToCharacters(title, kNameField - 1);
    Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_OpenStore, 28, [&title](Network::PacketBuffer& request) {
        std::copy(title.begin(), title.end(), request.bytes + 16);
        request.bytes[16 + title.size()] = 0;
    });
    // Sell gets the title as it was cut, so the later announcement shows the same name the request
    // carried.
    m_Provider.GetSell().SetName(title);
}

void Ready::CloseStore()
{
    // Leaving the setup is local like entering it: no request is sent, and the window is hidden at
    // once.
    m_Provider.SetCurrentState(m_Provider.GetNone());
    SetInventoryMode(IInven::kNormal);
    RefreshChat();
    PostMessageToKernel(new Message::Auction::PCStoreHideUI());
}

IItem* Ready::FirstStoreItem() { return First(OwnStore()); }
IItem* Ready::NextStoreItem() { return Next(OwnStore()); }
bool Ready::FindStoreItem(const IItem* item, Place& place) { return Find(OwnStore(), item, place); }
std::uint32_t Ready::GetStorePrice(const Place& place) { return PriceAt(OwnStore(), place); }
std::uint32_t Ready::GetIncome() { return Money(OwnStore()); }

bool Ready::OnMessage(Framework::System::IMessage* message)
{
    // The price reply is a local message and no packet, so it must be caught before the packet
    // test below turns it away.
    if (message != nullptr && message->GetType() == Message::Auction::AnswerPrice::kType) {
        AnswerPrice(static_cast<const Message::Auction::AnswerPrice*>(message)->m_dwPrice);
        return true;
    }
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    // Just the three answers to this state's own requests are taken. Everything else is refused
    // before the wait is touched, so a foreign packet cannot end it.
    switch (packet.m_dwOpcode) {
    case AUCTIONPACKETS::SA_OpenStore:
    case AUCTIONPACKETS::SA_EntryItem:
    case AUCTIONPACKETS::SA_RemoveItem: break;
    default: return false;
    }
    // Every answer ends the wait, a cut-short one too.
    ReleaseWait();
    const PacketView view(packet, kResultAt + 1);
    if (!view)
        return true;
    const std::uint8_t result = view.U8(kResultAt);
    if (packet.m_dwOpcode == AUCTIONPACKETS::SA_OpenStore) {
        // Result 2 leaves the store in setup. The other values go on to make Sell current, result
        // 1 after a line of its own.
        if (result == 2) {
            StoreText(kStoreLine, 64);
            return true;
        }
        if (result == 1)
            StoreText(kStoreLine, 65);
        SetInventoryMode(IInven::kAuction);
        m_Provider.SetCurrentState(m_Provider.GetSell());
        PostStoreRefresh();
        SetGameState(IGameState::kStore);
        SetInputMode(2);
        // Sell already holds the title from OpenStore, so the name is taken from there.
        // AnnounceOpen skips the call if the last announcement is less than 1000 ms old; Sell
        // repeats it on time messages.
        m_Provider.AnnounceOpen(m_Provider.GetSell().GetName());
        Player::RefreshCursor();
        return true;
    }
    Framework::Creature::IPC* pc = Player::Player();
    IItem::IStore* store = OwnStore();
    IItem::ICursor* cursor = pc != nullptr ? pc->GetArticleOf<IItem::ICursor>() : nullptr;
    // The wait has already ended by now; without a store or a cursor there is nothing to move, so
    // the answer is just taken.
    if (store == nullptr || cursor == nullptr)
        return true;
    if (packet.m_dwOpcode == AUCTIONPACKETS::SA_EntryItem) {
        static constexpr struct {
            const char* trace;
            std::uint16_t text;
        } kRefusals[] = {{"SA_EntryItem : NOT_ITEM", 60},    {"SA_EntryItem : QUEST_ITEM", 99}, {"SA_EntryItem : CANNOT_PUTITEM", 100},
                         {"SA_EntryItem : COUNT_OVER", 101}, {"SA_EntryItem : COUNT_OVER", 102}, {"SA_EntryItem : FAIL", 62}};
        // The refusals are stored from index 0 while results count from 1: result 3 reads entry 2,
        // CANNOT_PUTITEM with text 100. The range test keeps 0 and values above 6 out of the
        // table.
        if (result >= 1 && result <= std::size(kRefusals)) {
            Trace(kRefusals[result - 1].trace);
            StoreText(kStoreLine, kRefusals[result - 1].text);
            return true;
        }
        if (result != 0)
            return true;
        // The article leaves the cursor before it enters the store, so it is never in both. If it
        // is no item, the pending place is bad or the store refuses it, it goes back to the cursor
        // and no price is set.
        Framework::IArticle* held = cursor->PopArticle();
        auto* item = dynamic_cast<IItem*>(held);
        if (item != nullptr && InGrid(m_Pending) && store->PutItem(m_Pending, item)) {
            item->SetPrice(static_cast<std::int32_t>(m_dwPrice));
            PostStoreRefresh();
            Player::RefreshCursor();
        } else if (held != nullptr) {
            cursor->PutArticle(held);
        }
        return true;
    }
    switch (result) {
    case 0: {
        // The removed item goes to the cursor, so an occupied cursor stops the move before the
        // store is touched.
        if (cursor->GetArticle() != nullptr)
            return true;
        IItem* item = InGrid(m_Pending) ? store->PopItem(m_Pending) : nullptr;
        if (item == nullptr)
            return true;
        // If the cursor does not take the item, it returns to the place it came from, so it is not
        // left without a holder.
        if (!cursor->PutArticle(item))
            store->PutItem(m_Pending, item);
        PostStoreRefresh();
        Player::RefreshCursor();
        return true;
    }
    case 1: Trace("SA_RemoveItem : NOT_ITEM"); StoreText(kStoreLine, 103); return true;
    case 2: Trace("SA_RemoveItem : CANNOT_PUTITEM"); StoreText(kStoreLine, 54); return true;
    case 3: Trace("SA_RemoveItem : FAIL"); StoreText(kStoreLine, 63); return true;
    default: return true;
    }
}

// ---- Sell ----

void Sell::CloseStore() { Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_CloseStore, 0, [](Network::PacketBuffer&) {}); }
// An open store is fixed: clicks on it change nothing and get a line, unlike in Ready, where the
// same click enters or removes an item.
void Sell::StorePlace(const Place&) { StoreText(kStoreLine, 104); }
void Sell::BuyToBag(const Place&) { StoreText(kStoreLine, 104); }
IItem* Sell::FirstStoreItem() { return First(OwnStore()); }
IItem* Sell::NextStoreItem() { return Next(OwnStore()); }
bool Sell::FindStoreItem(const IItem* item, Place& place) { return Find(OwnStore(), item, place); }
std::uint32_t Sell::GetStorePrice(const Place& place) { return PriceAt(OwnStore(), place); }
std::uint32_t Sell::GetIncome() { return Money(OwnStore()); }

bool Sell::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // Repeats the announcement while the store is open, as long as the current action can give way
    // to it. AnnounceOpen limits the rate itself, so calling it on each time message is fine;
    // false lets the message travel on.
    if (message->GetType() == CTimeMsg::kType) {
        if (ActionReplaceable())
            m_Provider.AnnounceOpen(m_Name);
        return false;
    }
    if (const CReceivePacketMsg* packet = PacketOf(message, AUCTIONPACKETS::SA_RemoveStore)) {
        // The answer to the own close names the own actor; cut short after the name it still ends
        // the wait and changes nothing else.
        const PacketView owner(*packet, kOwnerAt + 4);
        if (!owner)
            return true;
        const PacketView view(*packet, kRemoveResultAt + 1);
        // The packet also reports other players' stores. Those are taken here without effect, so
        // they neither close the own store nor end its wait.
        if (owner.U32(kOwnerAt) != OwnId())
            return true;
        if (!view) {
            ReleaseWait();
            return true;
        }
        SetInventoryMode(IInven::kNormal);
        // Closing leads back to setup and not to None, and the store window is not hidden here. A
        // further CloseStore, then handled by Ready, hides it and leaves the store.
        m_Provider.SetCurrentState(m_Provider.GetReady());
        ReleaseWait();
        switch (view.U8(kRemoveResultAt)) {
        case 0:
            PostStoreRefresh();
            SetGameState(IGameState::kPlay);
            // Gives back the player's chosen control type, which SA_OpenStore had replaced with
            // input mode 2.
            SetInputMode(OptionControlType());
            m_Provider.AnnounceClose();
            RefreshChat();
            return true;
        case 1: Trace("SA_RemoveStore : NOTOPEN"); StoreText(kStoreLine, 105); return true;
        case 2: Trace("SA_RemoveStore : FAIL"); StoreText(kStoreLine, 66); return true;
        default: return true;
        }
    }
    const CReceivePacketMsg* packet = PacketOf(message, AUCTIONPACKETS::SA_BuyItem);
    if (packet == nullptr)
        return false;
    const PacketView view(*packet, kBuyResultAt + 1);
    IItem::IStore* store = OwnStore();
    // The seller acts on a completed sale alone, result 0; other results are taken without a line,
    // as the buyer's side shows those.
    if (!view || view.U8(kBuyResultAt) != 0 || store == nullptr)
        return true;
    const Place place = PlaceAt(view, kBuyPlaceAt);
    if (!CheckedPlace(place, "SA_BuyItem"))
        return true;
    IItem* item = store->PopItem(place);
    if (item == nullptr)
        return true;
    // The line is built before the item is given back, because its name has to be read while the
    // store's item is still in hand.
    Player::ChatLine(kStoreLine, Util::FormatWithText(Player::Text(110, 106), Player::NameOf(item)));
    Framework::Article::Item::GiveBack(item);
    if (IItem::IAccount* account = store->GetAccount()) {
        // The income grows by the amount in the packet, not by the price stored on the item.
        // GetIncome reads this same account.
        account->Add(view.U32(kAmountAt));
        PostStoreRefresh();
        Player::NotifyAll();
    }
    return true;
}

// ---- Buy ----

void Buy::SendBuy(std::uint8_t destination)
{
    // The body holds the owner in bytes 16 to 19, the place in 20 to 22 and the destination in 23.
    // Both ways of buying end here, so m_Pending must be set before the call.
    const std::uint32_t owner = m_dwOwner;
    const Place place = m_Pending;
    Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_BuyItem, 8, [owner, &place, destination](Network::PacketBuffer& request) {
        Network::PutU32(request, 16, owner);
        PutPlace(request, 20, place);
        request.bytes[23] = destination;
    });
}

namespace {

bool CursorHoldsItem()
{
    Framework::Creature::IPC* pc = Player::Player();
    return Framework::Article::Item::HeldItem(pc != nullptr ? pc->GetArticleOf<IItem::ICursor>() : nullptr) != nullptr;
}

} // namespace

void Buy::StorePlace(const Place& place)
{
    // A click needs an empty cursor, since the bought item may be put on it. The purchase is not
    // sent yet: the player is asked first, and the AnswerBuy message leads to SendBuy.
    if (!InGrid(place) || CursorHoldsItem())
        return;
    PostMessageToKernel(new Message::Auction::AskBuy());
    m_Pending = place;
}

void Buy::BuyToBag(const Place& place)
{
    if (!InGrid(place))
        return;
    // Set ahead of SendBuy, which reads the place from here. This way skips the question and names
    // the bag as the destination.
    m_Pending = place;
    if (!CursorHoldsItem())
        SendBuy(1);
}

// Only asks to leave; Buy stays current until SA_LeaveStore arrives in OnMessage.
void Buy::CloseStore() { Request::SendFilled(E_TYPE::ITEM, AUCTIONPACKETS::CQ_LeaveStore, 0, [](Network::PacketBuffer&) {}); }
IItem* Buy::FirstStoreItem() { return First(VisitedStore()); }
IItem* Buy::NextStoreItem() { return Next(VisitedStore()); }
bool Buy::FindStoreItem(const IItem* item, Place& place) { return Find(VisitedStore(), item, place); }
std::uint32_t Buy::GetStorePrice(const Place& place) { return PriceAt(VisitedStore(), place); }

void Buy::OnBuyAnswer(const Framework::System::IMessage& message)
{
    // Every answer ends the wait, a cut-short one too.
    ReleaseWait();
    const PacketView view(static_cast<const CReceivePacketMsg&>(message), kBuyDestinationAt + 1);
    if (!view)
        return;
    const std::uint8_t result = view.U8(kBuyResultAt);
    // Results 1, 3, 4 and 5 need nothing but a line. Result 2 is held back for later because it
    // needs the place, and every other value, 0 included, goes on as a purchase.
    switch (result) {
    case 1: StoreText(kStoreLine, 91); return;
    case 3: StoreText(kStoreLine, 54); return;
    case 4: StoreText(kStoreLine, 55); return;
    case 5: StoreText(kStoreLine, 56); return;
    default: break;
    }
    const Place place = PlaceAt(view, kBuyPlaceAt);
    IItem::IStore* store = VisitedStore();
    if (store == nullptr || !CheckedPlace(place, "SA_BuyItem"))
        return;
    // The item is no longer for sale, so it is also taken out of the local copy of the store. The
    // line appears even if the place was already empty there.
    if (result == 2) {
        if (IItem* gone = store->PopItem(place)) {
            Framework::Article::Item::GiveBack(gone);
            PostStoreRefresh();
        }
        StoreText(kStoreLine, 59);
        return;
    }
    IItem* item = store->PopItem(place);
    Framework::Creature::IPC* pc = Player::Player();
    // An empty place ends the purchase here, before any money is spent.
    if (item == nullptr)
        return;
    if (pc == nullptr) {
        store->PutItem(place, item);
        return;
    }
    // The buyer's bag account pays the amount named in the answer, the counterpart of what Sell
    // adds to the seller's account.
    if (IItem::IBag* bag = pc->GetArticleOf<IItem::IBag>(); bag != nullptr && bag->GetAccount() != nullptr)
        bag->GetAccount()->Spend(view.U32(kAmountAt));
    bool placed = false;
    // Destination 0 needs an empty cursor that accepts the item, and 1 leaves the search for room
    // to PlacePickedItem. An unknown destination counts as not placed.
    switch (view.U8(kBuyDestinationAt)) {
    case 0: {
        IItem::ICursor* cursor = pc->GetArticleOf<IItem::ICursor>();
        placed = cursor != nullptr && cursor->GetArticle() == nullptr && cursor->PutArticle(item);
        break;
    }
    case 1: placed = Framework::Perform::PlacePickedItem(*pc, item); break;
    default: break;
    }
    if (!placed) {
        // An item that found no room returns to its place in the visited store, so the popped
        // pointer always ends up with a holder.
        store->PutItem(place, item);
        return;
    }
    Player::RefreshCursor();
    Player::NotifyAll();
    PostStoreRefresh();
}

bool Buy::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == Message::Auction::AnswerBuy::kType) {
        // The destination is chosen when the player answers, not when the question was asked: if
        // the cursor has picked something up since, the item goes to the bag (1), otherwise to the
        // cursor (0).
        SendBuy(CursorHoldsItem() ? 1 : 0);
        return true;
    }
    if (message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    Framework::Creature::ITradePC* partner = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetTradePC() : nullptr;
    IItem::IStore* store = VisitedStore();
    switch (packet.m_dwOpcode) {
    case kStoreContents: {
        const PacketView view(packet, kContentsAt);
        if (!view)
            return true;
        // The block points straight into the packet's bytes without a copy. Its length is what
        // remains behind the offset: a packet of 100 bytes gives 76. The view check above keeps
        // the subtraction from going below zero.
        Framework::SectionBlock block{view.GetLength() - kContentsAt, const_cast<std::uint8_t*>(view.GetPacket().bytes) + kContentsAt};
        // A failed load is reported in the chat, but the redraw below still follows, so the window
        // shows whatever the store holds now.
        if (partner == nullptr || !partner->LoadStore(&block))
            StoreText(IChat::kSystemLine, 60);
        PostStoreRefresh();
        Player::RefreshCursor();
        return true;
    }
    case AUCTIONPACKETS::SA_LeaveStore:
        if (store == nullptr)
            return true;
        // The answer to CloseStore's request: the store's contents are closed, then None becomes
        // current and the window, inventory mode and game state go back to normal play.
        store->Close();
        m_Provider.SetCurrentState(m_Provider.GetNone());
        PostMessageToKernel(new Message::Auction::PCStoreHideUI());
        SetInventoryMode(IInven::kNormal);
        Player::RefreshCursor();
        RefreshChat();
        SetGameState(IGameState::kPlay);
        ReleaseWait();
        return true;
    case AUCTIONPACKETS::SA_RemoveStore: {
        const PacketView view(packet, kRemoveResultAt + 1);
        // Here the owner closed the store while the player was visiting. The owner is compared
        // with the one None::EnterStore kept, so other stores closing nearby do not end this
        // visit.
        if (!view || view.U32(kOwnerAt) != m_dwOwner || store == nullptr)
            return true;
        store->Close();
        m_Provider.SetCurrentState(m_Provider.GetNone());
        PostMessageToKernel(new Message::Auction::PCStoreHideUI());
        // Unlike a leave the player asked for, this end comes unasked, so a line tells the player
        // about it.
        StoreText(kStoreLine, 92);
        SetInventoryMode(IInven::kNormal);
        SetGameState(IGameState::kPlay);
        Player::RefreshCursor();
        return true;
    }
    case AUCTIONPACKETS::SA_BuyItem: OnBuyAnswer(*message); return true;
    default: return false;
    }
}

} // namespace State

} // namespace Framework::GameHandler::Auction
