/*
 * Keeps plain copies of both sides of a trade, so that the window logic reads values and not the
 * live trade articles. The own article belongs to the player's character, the partner's to the
 * trade character of the game user. Open sets the names and empties the articles; Refresh copies
 * the articles and then tells the observers. The getters answer from the last Refresh, so after
 * Open they still give the earlier items and money until Refresh runs.
 */
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/trade/articles.h"
#include "module/gamehandler/trade/provider.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"

namespace Framework::GameHandler::Trade {

namespace {

using Framework::Article::IItem;

// The side's items with their anchors, money and OK flag read from the article; empty without one.
void ReadSide(IItem::ITrade* trade, Reference::Side& side)
{
    // Emptied before the null check, so a side whose article is gone reads as no items, money 0
    // and OK 0. The name stays, since Open sets it.
    side.entries.clear();
    side.money = 0;
    side.ok = 0;
    if (trade == nullptr)
        return;
    IItem::IPackage::Anchored items[IItem::ITrade::kWidth * IItem::ITrade::kHeight];
    const std::uint32_t count = trade->CopyItems(items, static_cast<std::uint32_t>(std::size(items)));
    for (std::uint32_t i = 0; i < count; ++i)
        side.entries.push_back({items[i].pItem, items[i].stPlace});
    side.money = trade->GetAccount() != nullptr ? *trade->GetAccount()->Get() : 0;
    side.ok = trade->GetTradeState();
}

} // namespace

IItem::ITrade* Articles::Own()
{
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    return pc != nullptr ? pc->GetArticleOf<IItem::ITrade>() : nullptr;
}

IItem::ITrade* Articles::Partner()
{
    using Framework::ModelCenter::Model2::IGameUser;
    const Framework::Creature::ITradePC* partner = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetTradePC() : nullptr;
    return partner != nullptr ? partner->GetArticleOf<IItem::ITrade>() : nullptr;
}

void Articles::Release(IItem::ITrade& trade)
{
    // The items are collected first because Reset ends the First/Next walk, and they go back to
    // the pool only after the article has let go of them.
    std::vector<IItem*> items;
    for (IItem* item = trade.First(); item != nullptr; item = trade.Next())
        items.push_back(item);
    trade.Reset();
    for (IItem* item : items)
        Framework::Article::Item::GiveBack(item);
}

void Reference::Refresh()
{
    // Both sides are read before anyone is told, so an observer never sees a new own side beside
    // an old partner side.
    ReadSide(Articles::Own(), m_Own);
    ReadSide(Articles::Partner(), m_Partner);
    m_Observers.NotifyAll();
}

void Reference::Open(const std::string& partner)
{
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    m_Own.name = pc != nullptr ? pc->GetInfo()->szName : "";
    if (IItem::ITrade* own = Articles::Own())
        own->Reset();
    if (IItem::ITrade* other = Articles::Partner())
        Articles::Release(*other);
    m_Partner.name = partner;
}

} // namespace Framework::GameHandler::Trade
