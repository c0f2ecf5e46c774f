/*
 * Looks up the player, the item articles and the other features' singletons for the inventory
 * handlers, testing a singleton before calling into it. Nothing is cached: each lookup reads the
 * current pointer anew, so a feature may come or go between two calls. The Need functions only
 * report a missing object and still return null, so stopping is left to their callers.
 */
#include "module/gamehandler/inven/player.h"

#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "platform/debug.h"

namespace Framework::GameHandler::Inven::Local {

namespace {

// The text is the failed condition as it should appear in the debug output; the three article
// lookups below differ just in the type and this text.
template <typename Manager>
Manager* Need(const Framework::Creature::IPC& pc, const char* text)
{
    Manager* article = pc.GetArticleOf<Manager>();
    if (article == nullptr)
        Report(text);
    return article;
}

} // namespace

Framework::Creature::IPC* Player()
{
    return Framework::ModelCenter::Model2::LocalPC();
}

Framework::Creature::IPC* NeedPlayer()
{
    Framework::Creature::IPC* pc = Player();
    if (pc == nullptr)
        Report("pPC != NULL");
    return pc;
}

Framework::Article::IItem::IBag* NeedBag(const Framework::Creature::IPC& pc)
{
    return Need<Framework::Article::IItem::IBag>(pc, "pBag != NULL");
}

Framework::Article::IItem::ICursor* NeedCursor(const Framework::Creature::IPC& pc)
{
    return Need<Framework::Article::IItem::ICursor>(pc, "pCursor != NULL");
}

Framework::Article::IItem::ISuit* NeedSuit(const Framework::Creature::IPC& pc)
{
    return Need<Framework::Article::IItem::ISuit>(pc, "pSuit != NULL");
}

void Report(const std::string& text) { Platform::DebugOutput((text + "\n").c_str()); }

IInven::IUIHandler* UI() { return IInven::IUIHandler::ms_pInstance; }

IInven::IReference* Items() { return IInven::IReference::ms_pInstance; }

void NotifyAll()
{
    if (Items() != nullptr)
        Items()->NotifyAll();
}

void RefreshCursor()
{
    if (Items() != nullptr)
        Items()->RefreshCursor();
}

std::string Text(std::uint16_t category, std::uint16_t code, std::int32_t type)
{
    // The type comes last in this function but first in the table lookup: Text(110, 6) asks for
    // FindText(0, 110, 6).
    return Framework::DriverKernel::Table::FindText(type, category, code);
}

void ChatLine(std::uint32_t kind, const std::string& text)
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(kind, text);
}

std::uint32_t PickupLineKind() { return InParty() ? 1 : IChat::kSystemLine; }

std::string NameOf(const Framework::Article::IItem* item)
{
    // Either the item or its row may be null, and both cases end in the empty name. The result is
    // an own copy, so it stays valid after the item is given back to the pool.
    const Framework::Article::Item::STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    return row != nullptr ? std::string(row->strName.c_str()) : std::string();
}

void PlayEffect(std::int32_t kind, std::uint32_t argument) { PlayEventEffect(kind, argument, 0, 0, 0); }

void RefreshAppearance()
{
    if (IOperation::IPCFunc::ms_pInstance != nullptr)
        IOperation::IPCFunc::ms_pInstance->RefreshAppearance();
}

void UpdateToolbar()
{
    if (IMainToolBar::IReference::ms_pInstance != nullptr)
        IMainToolBar::IReference::ms_pInstance->UpdateAll();
}

bool IsUsable(const Framework::Article::IItem* item)
{
    // The first test also guards the call after it, so an absent singleton gives false for every
    // item.
    return IOperation::IItemFunc::ms_pInstance != nullptr && IOperation::IItemFunc::ms_pInstance->IsUsable(item);
}

} // namespace Framework::GameHandler::Inven::Local
