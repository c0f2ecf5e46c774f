/*
 * Keeps the goods of the open shop and sends the player's purchase, sale and close requests.
 * Opening a shop fills the list from the player's shop article; the window logic holds no state
 * and asks that list for entries, NPC id and shop index on each call, reading no goods and index 0
 * while it is absent. Requests go out under the item wait, and only after a buy or sell was really
 * sent is the packet handler told which shop it concerns.
 */
#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/shop/provider.h"
#include "module/network/packet.h"
#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Shop {

namespace {

using Framework::Article::IItem;

IShop::IReference* Goods() { return IShop::IReference::ms_pInstance; }

IItem::IShop* ShopArticle()
{
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    return pc != nullptr ? pc->GetArticleOf<IItem::IShop>() : nullptr;
}

// The NPC id and shop index of the open shop into the payload's first six bytes.
void PutShop(Network::PacketBuffer& request)
{
    // The index goes low byte first: shop 0x0102 is written as 02, then 01. Without a goods list
    // both values are sent as 0.
    Network::PutU32(request, Request::kPayloadAt, Goods() != nullptr ? Goods()->GetNpcId() : 0);
    const std::uint16_t shop = Goods() != nullptr ? Goods()->GetShopIndex() : 0;
    request.bytes[Request::kPayloadAt + 4] = static_cast<std::uint8_t>(shop & 0xff);
    request.bytes[Request::kPayloadAt + 5] = static_cast<std::uint8_t>(shop >> 8);
}

} // namespace

void Reference::Open(std::uint32_t npc, std::uint16_t shop)
{
    // Id and index are kept even if the article cannot be built, so requests still name this shop
    // while the list stays empty.
    m_dwNpc = npc;
    m_wShop = shop;
    m_Entries.clear();
    IItem::IShop* article = ShopArticle();
    if (article == nullptr)
        return;
    // The entries point at this article's items, so the list is cleared above before the items go
    // back to the pool.
    article->Close();
    if (!article->Open(shop) || !article->Build())
        return;
    for (IItem* item = article->First(); item != nullptr; item = article->Next()) {
        IShop::ShopPlace place;
        // Items without a place are left out. The price depends on the tab as well as the shop and
        // is fixed here until the shop is opened again.
        if (article->FindItemPlace(item, place))
            m_Entries.push_back({item, place, Framework::Perform::BuyPrice(shop, place.byPage, item)});
    }
}

void Reference::Close()
{
    m_Entries.clear();
    if (IItem::IShop* article = ShopArticle())
        article->Close();
}

UIHandler::UIHandler()
{
    IShop::IUIHandler::Register(this);
    IShopPrices::Register(this);
}

UIHandler::~UIHandler()
{
    // The price slot is given up only while it still names this object, so another provider
    // registered since then stays in place.
    if (IShopPrices::ms_pInstance == this)
        IShopPrices::Unregister();
    IShop::IUIHandler::Unregister();
}

std::uint32_t UIHandler::GetCount() const { return Goods() != nullptr ? Goods()->GetCount() : 0; }

IShop::ShopEntry UIHandler::GetEntry(std::uint32_t index) const
{
    return Goods() != nullptr ? Goods()->GetEntry(index) : IShop::ShopEntry{};
}

void UIHandler::CQ_Buy(const IShop::ShopEntry& entry, std::uint8_t count)
{
    // PutShop fills payload bytes 0 to 5; tab, x, y and count follow. One piece from tab 2, x 3, y
    // 4 adds 02 03 04 01.
    const bool sent = Request::SendFilled(E_TYPE::ITEM, SHOPPACKETS::CQ_Buy, 12, [&](Network::PacketBuffer& request) {
        PutShop(request);
        request.bytes[Request::kPayloadAt + 6] = entry.stPlace.byPage;
        request.bytes[Request::kPayloadAt + 7] = entry.stPlace.byX;
        request.bytes[Request::kPayloadAt + 8] = entry.stPlace.byY;
        request.bytes[Request::kPayloadAt + 9] = count;
    });
    // Skipped for a dropped request, which would otherwise overwrite the values of the one still
    // in flight.
    if (sent && IShop::INetHandler::ms_pInstance != nullptr)
        IShop::INetHandler::ms_pInstance->SetPendingBuy(Goods() != nullptr ? Goods()->GetShopIndex() : 0, entry.stPlace.byPage);
}

void UIHandler::CQ_Sell()
{
    const bool sent = Request::SendFilled(E_TYPE::ITEM, SHOPPACKETS::CQ_Sell, 8, PutShop);
    if (sent && IShop::INetHandler::ms_pInstance != nullptr)
        IShop::INetHandler::ms_pInstance->SetPendingSell(Goods() != nullptr ? Goods()->GetShopIndex() : 0);
}

bool UIHandler::CQ_Close()
{
    return Request::SendGuarded(E_TYPE::ITEM, [] { return Request::Begin(SHOPPACKETS::CQ_Close, 0); });
}

std::uint32_t UIHandler::GetSellPrice(const IItem* item)
{
    return Framework::Perform::SellPrice(Goods() != nullptr ? Goods()->GetShopIndex() : 0, item);
}

bool UIHandler::FindPrice(const IItem* item, std::uint32_t& price)
{
    price = 0;
    for (std::uint32_t i = 0; item != nullptr && i < GetCount(); ++i) {
        const IShop::ShopEntry entry = GetEntry(i);
        // Compares pointers, not contents: an equal item in the player's bag is not one of the
        // goods. A null item skips the loop and yields false with price 0.
        if (entry.pItem == item) {
            price = entry.dwPrice;
            return true;
        }
    }
    return false;
}

bool UIHandler::FindBuyPrice(const IItem* item, std::uint32_t& price)
{
    // FindPrice zeroes its output on a miss, so a local takes the result and the caller's price
    // survives.
    std::uint32_t found = 0;
    if (!FindPrice(item, found))
        return false;
    price = found;
    return true;
}

void UIHandler::Refresh() { PostMessageToKernel(new Message::Shop::RefreshUI()); }

} // namespace Framework::GameHandler::Shop
