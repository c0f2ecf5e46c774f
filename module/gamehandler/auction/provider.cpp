// The personal store's provider: it forwards the store operations to the current state, takes the
// income answer and the word "show_auction" itself, and sends the action announcements that show
// the open store to the other players.

#include "module/gamehandler/auction/provider.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"
#include "share/packet/actionpacket.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Auction {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr const char* kShowWord = "show_auction";
constexpr std::uint32_t kAnnounceGap = 1000;
constexpr std::uint32_t kIncomeMoneyAt = 16;
constexpr std::uint32_t kIncomeResultAt = 20;

// The action announcement of the type from where the local player stands; null without his
// actor.
Network::PacketBuffer* MakeAnnouncement(Packet::ActionType type, std::uint32_t now)
{
    using Framework::ModelCenter::Model2::IGameUser;
    IGameUser* user = IGameUser::ms_pInstance;
    Framework::ModelCenter::Model2::IActor* actor = user != nullptr ? user->GetActor() : nullptr;
    // The announcement needs a position and a direction, so without an actor there is nothing to
    // send and callers must expect null.
    if (actor == nullptr)
        return nullptr;
    Packet::ActionRecord record;
    Packet::ActionRecord::Init(record, type, now, 0);
    const Platform::Vector2 at = actor->GetPosition();
    record.SetPosition(Packet::EncodePosition(at.x, at.y, Math::YawFromDirection(actor->GetDirection())));
    return Packet::Action::Make(user->GetId(), record, now);
}

// SA_TakeIncome: 1 and 2 are refusals; anything else moves the money as the server counts it.
void OnIncome(const PacketView& view)
{
    // A refusal only shows its text line and leaves both accounts as they were.
    switch (view.U8(kIncomeResultAt)) {
    case 1: StoreText(kStoreLine, 90); return;
    case 2: StoreText(kStoreLine, 107); return;
    default: break;
    }
    Framework::Creature::IPC* pc = Local::Player();
    Framework::Article::IItem::IStore* store = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IStore>() : nullptr;
    Framework::Article::IItem::IBag* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    // Everything is checked before either account changes, so the bag is never credited while the
    // store keeps its money.
    if (store == nullptr || bag == nullptr || store->GetAccount() == nullptr || bag->GetAccount() == nullptr)
        return;
    // The packet's amount replaces the bag's instead of being added: with 500 in the bag and 700
    // in the packet, the bag ends at 700, not 1200.
    bag->GetAccount()->Set(view.U32(kIncomeMoneyAt));
    store->GetAccount()->Set(0);
    // Sent after both accounts are set, so whoever reads them in response sees the finished move.
    PostStoreRefresh();
    Local::NotifyAll();
}

} // namespace

// The four state objects live as long as the provider and m_pCurrent only points at one of them,
// which is why comparing pointers is enough to tell the state. Members are initialised in
// declaration order, so m_pNone must be declared before m_pCurrent.
Provider::Provider()
    : m_pNone(std::make_unique<Auction::State::None>(*this)), m_pReady(std::make_unique<Auction::State::Ready>(*this)),
      m_pSell(std::make_unique<Auction::State::Sell>(*this)), m_pBuy(std::make_unique<Auction::State::Buy>(*this)),
      m_pCurrent(m_pNone.get()), m_Words({{kShowWord, 0, ""}})
{
    // The same object is registered under two interfaces; the destructor has to clear both.
    IAuction::Register(this);
    IStorePrices::Register(this);
}

Provider::~Provider()
{
    IStorePrices::Unregister();
    IAuction::Unregister();
}

// The current state sees each message first, and what it takes goes no further. A packet it leaves
// is taken only if it is the income answer; other messages are then matched against the console
// words.
bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (m_pCurrent->OnMessage(message))
        return true;
    if (message->GetType() == CReceivePacketMsg::kType) {
        const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
        if (packet.m_dwOpcode != AUCTIONPACKETS::SA_TakeIncome)
            return false;
        // The view asks for 21 bytes, covering the money at 16 to 19 and the result at 20. If it
        // tests false nothing changes, but the message still counts as taken.
        if (const PacketView view(packet, kIncomeResultAt + 1); view)
            OnIncome(view);
        return true;
    }
    if (m_Words.Match(message) != nullptr) {
        // The word is taken in every state, though SetUpStore acts only while the store is in
        // None.
        SetUpStore();
        return true;
    }
    return false;
}

std::uint32_t Provider::GetState() const { return m_pCurrent->GetNumber(); }

void Provider::Visit(std::uint32_t actor)
{
    // Visits are let through only from None, so a request made while a store is in use is dropped
    // here and never reaches the state.
    if (m_pCurrent == m_pNone.get())
        m_pCurrent->EnterStore(actor);
}

void Provider::SetUpStore()
{
    if (m_pCurrent == m_pNone.get())
        m_pCurrent->SetUpStore();
}

void Provider::OpenStore(const std::string& name)
{
    if (m_pCurrent == m_pReady.get())
        m_pCurrent->OpenStore(name);
}

void Provider::CloseStore() { m_pCurrent->CloseStore(); }

void Provider::Close()
{
    PostMessageToKernel(new Message::Auction::PCStoreHideUI());
    // The state is changed before the inventory mode, so code run by the mode change already finds
    // None current.
    m_pCurrent = m_pNone.get();
    SetInventoryMode(IInven::kNormal);
}

void Provider::StorePlace(const Place& place) { m_pCurrent->StorePlace(place); }

void Provider::BuyToBag(const Place& place) { m_pCurrent->BuyToBag(place); }

Framework::Article::IItem* Provider::FirstStoreItem() { return m_pCurrent->FirstStoreItem(); }

Framework::Article::IItem* Provider::NextStoreItem() { return m_pCurrent->NextStoreItem(); }

bool Provider::FindStoreItem(const Framework::Article::IItem* item, Place& place)
{
    return m_pCurrent->FindStoreItem(item, place);
}

std::uint32_t Provider::GetStorePrice(const Place& place) { return m_pCurrent->GetStorePrice(place); }

bool Provider::FindStoreItem(const Framework::Article::IItem* item)
{
    Place place;
    return m_pCurrent->FindStoreItem(item, place);
}

std::uint32_t Provider::GetStorePrice(const Framework::Article::IItem* item)
{
    Place place;
    // The price is kept by place, so the item's place is looked up first; an item the current
    // store does not hold gives 0.
    return m_pCurrent->FindStoreItem(item, place) ? m_pCurrent->GetStorePrice(place) : 0;
}

std::uint32_t Provider::GetIncome() { return m_pCurrent->GetIncome(); }

// This only asks; the accounts change in OnIncome when the answer arrives, whichever state is
// current by then.
void Provider::TakeIncome() { Request::Send(Request::Begin(AUCTIONPACKETS::CQ_TakeIncome, 0)); }

std::string Provider::GetStoreName() const { return m_pCurrent->GetStoreName(); }

void Provider::AnnounceOpen(const std::string& name)
{
    const std::uint32_t now = Framework::ModelCenter::Model2::Actor::ServerNow();
    // An opening too soon after the last one sent is dropped, not queued: after one at 5000, a
    // call at 5999 is ignored and one at 6000 goes out.
    if (now - m_dwLastOpen < kAnnounceGap)
        return;
    Network::PacketBuffer* packet = MakeAnnouncement(Packet::ActionType::OPENMARKET, now);
    // Leaving here keeps m_dwLastOpen unchanged, so the next call need not wait out the gap.
    if (packet == nullptr)
        return;
    const std::string cut = Util::CutToCharacters(name, Framework::Article::IItem::IStore::kTitleLength);
    std::copy(cut.begin(), cut.end(), packet->bytes + Packet::Action::kTextAt);
    // The cut name needs one more byte for its closing zero, and the header's length must count
    // it: a name of 5 bytes gives kTextAt + 6.
    packet->bytes[Packet::Action::kTextAt + cut.size()] = 0;
    Network::PutU16(*packet, Network::PacketHeader::kLengthAt,
                    static_cast<std::uint16_t>(Packet::Action::kTextAt + cut.size() + 1));
    CSenderSelector::SendThroughInstance(packet);
    // The time is noted only once the packet has been handed over, so that failed attempts do not
    // hold back later ones.
    m_dwLastOpen = now;
}

// Closing has no minimum gap, so a close right after an opening is still announced; it leaves
// m_dwLastOpen alone, so the gap keeps counting from the last opening sent.
void Provider::AnnounceClose()
{
    const std::uint32_t now = Framework::ModelCenter::Model2::Actor::ServerNow();
    if (Network::PacketBuffer* packet = MakeAnnouncement(Packet::ActionType::CLOSEMARKET, now))
        CSenderSelector::SendThroughInstance(packet);
}

} // namespace Framework::GameHandler::Auction
