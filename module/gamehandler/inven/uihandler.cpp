/*
 * Runs the inventory window: clicks and the two console words come in here and go to the mode
 * object in m_pState, which decides what is sent. Reads of items and money pass through to
 * Local::Items(), with empty answers while it is absent. SetState swaps the mode object, and the
 * constructor starts with the normal mode. The methods use m_pState without a null test, so it has
 * to be filled between calls.
 */
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace Framework::GameHandler::Inven {

namespace {

constexpr const char* kShowWord = "show_invenwnd";
constexpr const char* kHideWord = "hide_invenwnd";

ICommandFilter* Words()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

UIHandler::UIHandler() : m_pState(CreateState(IInven::kNormal))
{
    if (ICommandFilter* words = Words()) {
        words->Register(kShowWord, 0, 0, "");
        words->Register(kHideWord, 0, 0, "");
    }
    // The destructor must take this observer off again, or the item side would keep a pointer to a
    // destroyed object.
    if (Local::Items() != nullptr)
        Local::Items()->AddObserver(this);
    Register(this);
}

UIHandler::~UIHandler()
{
    // Undoes the constructor's steps in reverse order. Items and the command filter are looked up
    // again, since either may be gone by now.
    Unregister();
    if (Local::Items() != nullptr)
        Local::Items()->RemoveObserver(this);
    if (ICommandFilter* words = Words()) {
        words->Unregister(kShowWord);
        words->Unregister(kHideWord);
    }
}

void UIHandler::CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count)
{
    // The count and place belong to the request in flight until its answer.
    if (IsWaiting(E_TYPE::ITEM))
        return;
    // Stored before the item is looked up, so a call on an empty place still changes the count
    // although nothing is sent.
    m_byPendingCount = count;
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    const Framework::Article::IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    if (item == nullptr)
        return;
    m_Pending.stBag = place;
    // An item that can't stack can't be split, so it is picked whole and the count plays no part
    // in the request. In the shop, storage and auction modes a stackable item does nothing here,
    // while an unstackable one is still sent as a click.
    if (item->GetRecord()->bStackable != 0)
        m_pState->CQPick_Stack(place, count);
    else
        m_pState->CQPick_Inven(place);
}

void UIHandler::ShowWindow()
{
    // An absent trade or upgrade handler counts as not busy. The test sits here and not in the
    // modes, so it holds for the console word as well.
    const bool trading = ITrade::IUIHandler::ms_pInstance != nullptr && ITrade::IUIHandler::ms_pInstance->InTrade();
    const bool upgrading = IUpgrade::IUIHandler::ms_pInstance != nullptr && IUpgrade::IUIHandler::ms_pInstance->IsShown();
    if (!trading && !upgrading)
        m_pState->ShowWindow();
}

void UIHandler::SetBagPage(std::uint8_t page)
{
    if (page == m_byBagPage)
        return;
    // The argument is only compared, and any difference flips between pages 0 and 1: from page 0,
    // a call with 1 gives 1 - 0 = 1, and so would a call with 7.
    m_byBagPage = static_cast<std::uint8_t>(1 - m_byBagPage);
    Refresh();
}

bool UIHandler::IsSocketInsertion(const IInven::BagPlace& place)
{
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    const auto* cursor = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::ICursor>() : nullptr;
    // Asks the same CheckPutItem as the pick request does, where JOIN passes because it isn't
    // BLOCKED.
    return bag != nullptr && bag->CheckPutItem(place, cursor) == Framework::Article::IItem::IPackage::JOIN;
}

IInven::BagEntry UIHandler::FirstBagItem() { return Local::Items() != nullptr ? Local::Items()->FirstBagItem() : IInven::BagEntry{}; }

IInven::BagEntry UIHandler::NextBagItem() { return Local::Items() != nullptr ? Local::Items()->NextBagItem() : IInven::BagEntry{}; }

std::uint32_t UIHandler::GetMoney() { return Local::Items() != nullptr ? Local::Items()->GetMoney() : 0; }

Framework::Article::IItem* UIHandler::GetSuitItem(std::uint32_t place)
{
    return Local::Items() != nullptr ? Local::Items()->GetSuitItem(place) : nullptr;
}

Framework::Article::IItem* UIHandler::GetCursorItem() { return Local::Items() != nullptr ? Local::Items()->GetCursorItem() : nullptr; }

void UIHandler::SetState(std::uint32_t mode)
{
    const std::uint32_t current = m_pState->GetState();
    // Setting the current mode again neither rebuilds the mode object nor notifies anyone.
    if (mode == current) {
        Util::NullLog(Util::Format("같은 InvenState : %u,  SetState : %u", current, mode));
        return;
    }
    if (mode != IInven::kNormal)
        Util::NullLog(Util::Format("다른 InvenState : %u,  SetState : %u", current, mode));
    // CreateState answers null for a mode it doesn't know, so this bound guards m_pState. A mode
    // added below kModes needs its own case there.
    if (mode >= IInven::kModes) {
        Local::Report("FALSE");
        return;
    }
    // The old mode object is destroyed before the new one exists. A mode's method that leads to
    // SetState must not touch its own members afterwards.
    m_pState.reset();
    m_pState.reset(CreateState(mode));
    Local::NotifyAll();
}

void UIHandler::Refresh()
{
    PostMessageToKernel(new Message::Inven::RefreshAll());
    Local::RefreshCursor();
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type has to be tested before the static_cast below, which checks nothing at run time.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const std::string& word = static_cast<const CConsoleCommandMsg*>(message)->word;
    if (word == kShowWord) {
        ShowWindow();
        return true;
    }
    if (word == kHideWord) {
        // The result is dropped: true means the word was recognised and taken, even if an item
        // request in flight kept the window open.
        HideWindow();
        return true;
    }
    return false;
}

} // namespace Framework::GameHandler::Inven
