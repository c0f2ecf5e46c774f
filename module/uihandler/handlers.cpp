/*
 * Makes window handlers by id, owns the open ones and passes messages to them. The factory holds
 * one maker per id; Create runs it and enters the new handler in the registry, which owns it until
 * Destroy takes it out and deletes it. A window counts as open exactly while its handler is
 * registered, and both refreshes and messages walk the registered handlers in ascending id order.
 * CreateHandlers has to run before anything is opened, because Create answers null without a
 * registry.
 */
#include "module/uihandler/handlers.h"

#include <array>
#include <bit>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/handler.h"
#include "module/uihandler/handler/charwindow/emotiwnd.h"
#include "module/uihandler/handler/charwindow/skilltreewnd.h"
#include "module/uihandler/handler/charwindow/statewnd.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/chatbubblewnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "module/uihandler/handler/common/deathwnd.h"
#include "module/uihandler/handler/common/helpdialogwnd.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/mapwnd.h"
#include "module/uihandler/handler/common/minimapwnd.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "module/uihandler/handler/common/npcdialogwnd.h"
#include "module/uihandler/handler/common/partystatewnd.h"
#include "module/uihandler/handler/common/partywnd.h"
#include "module/uihandler/handler/common/pcstorewnd.h"
#include "module/uihandler/handler/common/questwnd.h"
#include "module/uihandler/handler/common/repairwnd.h"
#include "module/uihandler/handler/common/servantwnd.h"
#include "module/uihandler/handler/common/shopwnd.h"
#include "module/uihandler/handler/common/skillresetwnd.h"
#include "module/uihandler/handler/common/statuswnd.h"
#include "module/uihandler/handler/common/storagewnd.h"
#include "module/uihandler/handler/common/targetpopwnd.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/common/testmanagewnd.h"
#include "module/uihandler/handler/common/tooltipwnd.h"
#include "module/uihandler/handler/common/tradewnd.h"
#include "module/uihandler/handler/common/upgradewnd.h"
#include "module/uihandler/handler/console/provider.h"
#include "module/uihandler/handler/environment/envwnd.h"
#include "module/uihandler/handler/gmtool/gmtoolwnd.h"
#include "module/uihandler/handler/guild/gradewnd.h"
#include "module/uihandler/handler/guild/guildwnd.h"
#include "module/uihandler/handler/guild/markconfirmwnd.h"
#include "module/uihandler/handler/guild/markselectwnd.h"
#include "module/uihandler/handler/guild/memberinfownd.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/minihelp/minihelpwnd.h"
#include "module/uihandler/handler/option/optionwnd.h"
#include "module/uihandler/handler/systemwnd/systemwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "module/uihandler/handler/wndmanager.h"
#include "module/uihandler/message/envwndmsg.h"
#include "platform/debug.h"

namespace Framework::UIHandler {

namespace {

// Ids index the arrays directly, so the count is one more than the last id: ids 0 to 54 need 55
// slots.
constexpr std::size_t kWindowCount = kLastWindowId + 1;

// The ids the factory never makes: their owners make and keep their handlers.
bool IsOwnerMade(std::int32_t windowId)
{
    // Ids outside the table answer true as well, which makes this the bounds check of Create and
    // SetMaker: -1 and 55 are refused just like 18, before either of them indexes m_Makers.
    switch (windowId) {
    case 18: case 22: case 23: case 25: case 30: case 34: return true;
    default: return windowId < 0 || windowId > kLastWindowId;
    }
}

using Framework::UI::IUIHandler;

// Inside this template the name Handler means the type parameter and hides the namespace of the
// same name. The class needs a default constructor, and each call of the maker makes a fresh
// object that belongs to the caller.
template <typename Handler>
IUIHandler::IFactory::Maker MakerOf()
{
    return [] { return static_cast<Framework::UI::IUIHandler*>(new Handler()); };
}

// The windows built so far; the others join the table when they land.
std::array<IUIHandler::IFactory::Maker, kWindowCount> MakeTable()
{
    std::array<IUIHandler::IFactory::Maker, kWindowCount> table;
    // Each class is stored under its own kId, so the order of these lines has no effect, but two
    // classes with the same kId would leave just the later one in the table. A new window needs
    // its line here before Create can make it.
    table[Handler::Common::MsgBoxWnd::kId] = MakerOf<Handler::Common::MsgBoxWnd>();
    table[Handler::Common::ToolTipWnd::kId] = MakerOf<Handler::Common::ToolTipWnd>();
    table[Handler::Common::ModeMenuWnd::kId] = MakerOf<Handler::Common::ModeMenuWnd>();
    table[Handler::Common::CharCreateWnd::kId] = MakerOf<Handler::Common::CharCreateWnd>();
    table[Handler::Common::CharSelectWnd::kId] = MakerOf<Handler::Common::CharSelectWnd>();
    table[Handler::Common::ChannelSelectWnd::kId] = MakerOf<Handler::Common::ChannelSelectWnd>();
    table[Handler::Common::CharStartWnd::kId] = MakerOf<Handler::Common::CharStartWnd>();
    table[Handler::Loading::MapTitleWnd::kId] = MakerOf<Handler::Loading::MapTitleWnd>();
    table[Handler::Common::TestManageWnd::kId] = MakerOf<Handler::Common::TestManageWnd>();
    // The item windows.
    table[Handler::Common::InvenWnd::kId] = MakerOf<Handler::Common::InvenWnd>();
    table[Handler::Common::TradeWnd::kId] = MakerOf<Handler::Common::TradeWnd>();
    table[Handler::Common::StoreWnd::kId] = MakerOf<Handler::Common::StoreWnd>();
    table[Handler::Common::StorageWnd::kId] = MakerOf<Handler::Common::StorageWnd>();
    table[Handler::Common::RepairWnd::kId] = MakerOf<Handler::Common::RepairWnd>();
    table[Handler::Common::UpgradeWnd::kId] = MakerOf<Handler::Common::UpgradeWnd>();
    table[Handler::Auction::PCStoreWnd::kId] = MakerOf<Handler::Auction::PCStoreWnd>();
    // The chat window and the chat bubbles.
    table[Handler::Common::ChatWnd::kId] = MakerOf<Handler::Common::ChatWnd>();
    table[Handler::Common::ChatBubbleWnd::kId] = MakerOf<Handler::Common::ChatBubbleWnd>();
    // The guild windows.
    table[Handler::Guild::NameInputWnd::kId] = MakerOf<Handler::Guild::NameInputWnd>();
    table[Handler::Guild::GuildWnd::kId] = MakerOf<Handler::Guild::GuildWnd>();
    table[Handler::Guild::GuildNoticeWnd::kId] = MakerOf<Handler::Guild::GuildNoticeWnd>();
    table[Handler::Guild::ChangeGradeWnd::kId] = MakerOf<Handler::Guild::ChangeGradeWnd>();
    table[Handler::Guild::MemberInfoWnd::kId] = MakerOf<Handler::Guild::MemberInfoWnd>();
    table[Handler::Guild::MarkSelectWnd::kId] = MakerOf<Handler::Guild::MarkSelectWnd>();
    table[Handler::Guild::MarkConfirmWnd::kId] = MakerOf<Handler::Guild::MarkConfirmWnd>();
    table[Handler::Guild::GradeManageWnd::kId] = MakerOf<Handler::Guild::GradeManageWnd>();
    // The NPC dialog, party and quest windows.
    table[Handler::Common::DialogWnd::kId] = MakerOf<Handler::Common::DialogWnd>();
    table[Handler::Common::PartyWnd::kId] = MakerOf<Handler::Common::PartyWnd>();
    table[Handler::Common::PartyStateWnd::kId] = MakerOf<Handler::Common::PartyStateWnd>();
    table[Handler::Common::QuestWnd::kId] = MakerOf<Handler::Common::QuestWnd>();
    // The character window's pages and the skill reset.
    table[Handler::CharWindow::SkillTreeWnd::kId] = MakerOf<Handler::CharWindow::SkillTreeWnd>();
    table[Handler::CharWindow::StateWnd::kId] = MakerOf<Handler::CharWindow::StateWnd>();
    table[Handler::CharWindow::EmotiWnd::kId] = MakerOf<Handler::CharWindow::EmotiWnd>();
    table[Handler::Common::SkillResetWnd::kId] = MakerOf<Handler::Common::SkillResetWnd>();
    // The options, the system menu, the death window and the two help windows.
    table[Handler::Option::OptionWnd::kId] = MakerOf<Handler::Option::OptionWnd>();
    table[Handler::SystemWnd::SystemWnd::kId] = MakerOf<Handler::SystemWnd::SystemWnd>();
    table[Handler::Common::DeathWnd::kId] = MakerOf<Handler::Common::DeathWnd>();
    table[Handler::MiniHelp::MiniHelpWnd::kId] = MakerOf<Handler::MiniHelp::MiniHelpWnd>();
    table[Handler::Common::HelpDialogWnd::kId] = MakerOf<Handler::Common::HelpDialogWnd>();
    table[Handler::Common::ServantWnd::kId] = MakerOf<Handler::Common::ServantWnd>();
    // The status window.
    table[Handler::Common::StatusWnd::kId] = MakerOf<Handler::Common::StatusWnd>();
    // The heads-up bar.
    table[Handler::MainToolBar::Provider::kId] = MakerOf<Handler::MainToolBar::Provider>();
    // The map windows.
    table[Handler::Common::MinimapWnd::kId] = MakerOf<Handler::Common::MinimapWnd>();
    table[Handler::Common::MapWnd::kId] = MakerOf<Handler::Common::MapWnd>();
    // The target window and the player pop-up.
    table[Handler::Common::TagetPopWnd::kId] = MakerOf<Handler::Common::TagetPopWnd>();
    table[Handler::Common::PcPopWnd::kId] = MakerOf<Handler::Common::PcPopWnd>();
    // The developer and game-master tools.
    table[Handler::GMTool::GMToolWnd::kId] = MakerOf<Handler::GMTool::GMToolWnd>();
    table[Handler::Console::Provider::kId] = MakerOf<Handler::Console::Provider>();
    table[Handler::Environment::EnvWnd::kId] = MakerOf<Handler::Environment::EnvWnd>();
    return table;
}

} // namespace

namespace Handler {

// Turns a window id into a registered handler and back. It keeps makers, not handlers: whether a
// window is open is asked of the registry each time, so the two cannot disagree.
class Factory final : public IUIHandler::IFactory {
public:
    // The table is filled in the initialiser, before Register publishes the instance, so whoever
    // finds the factory there sees it complete.
    Factory() : m_Makers(MakeTable()) { Register(this); }
    ~Factory() override { Unregister(); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Framework::UI::IUIHandler* Create(std::int32_t windowId) override
    {
        if (IsOwnerMade(windowId)) {
            Platform::DebugTrap("false");
            return nullptr;
        }
        IUIHandler::IReference* registry = IUIHandler::IReference::ms_pInstance;
        // An id that is already open answers null, not the open handler; a caller that wants the
        // existing one has to ask the registry's Find.
        if (registry == nullptr || registry->Find(windowId) != nullptr)
            return nullptr;
        const Maker& maker = m_Makers[static_cast<std::size_t>(windowId)];
        if (!maker) {
            Util::NullLog(Util::Format("UIHandler::Factory: window %d is not built", windowId));
            return nullptr;
        }
        Framework::UI::IUIHandler* handler = maker();
        // The id is compared first because Register files a handler under its own GetID: one made
        // for 10 that answers 12 would otherwise land in slot 12. When either test fails the
        // registry has not taken the handler, so it is still owned here and is deleted below,
        // after the log line has read its id.
        if (handler != nullptr && (handler->GetID() != windowId || !registry->Register(handler))) {
            Util::NullLog(Util::Format("UIHandler::Factory: the handler of window %d answers id %d", windowId,
                                       handler->GetID()));
            delete handler;
            return nullptr;
        }
        return handler;
    }

    bool Destroy(std::int32_t windowId) override
    {
        // Unregister finishes before the delete starts, so while the handler's destructor runs its
        // slot is already empty and Find answers null for it. A window that is not open gives a
        // null pointer, whose delete does nothing, and the answer is true in that case too.
        if (IUIHandler::IReference::ms_pInstance != nullptr)
            delete IUIHandler::IReference::ms_pInstance->Unregister(windowId);
        return true;
    }

    // Swaps the maker of one id and hands back the old one, so that a caller can restore it later.
    // Refused ids get an empty maker. A handler that is already open is not touched; the new maker
    // counts from the next Create.
    Maker SetMaker(std::int32_t windowId, Maker maker) override
    {
        if (IsOwnerMade(windowId))
            return {};
        Maker previous = std::move(m_Makers[static_cast<std::size_t>(windowId)]);
        m_Makers[static_cast<std::size_t>(windowId)] = std::move(maker);
        return previous;
    }

private:
    std::array<Maker, kWindowCount> m_Makers;
};

// One slot per window id and a mask of the taken slots, so that a walk finds the next open id at
// once and sees every removal made by the handler it called.
class Reference final : public IUIHandler::IReference {
public:
    // Each id is one bit of a 64-bit mask, so an id above 63 would have no bit and the shifts
    // below would be undefined.
    static_assert(kWindowCount <= 64, "the taken slots fit one mask");

    Reference() { Framework::Common::Singleton<IUIHandler::IReference>::Register(this); }
    ~Reference() override
    {
        // The instance is withdrawn before the handlers are deleted. The slots keep their old
        // pointers during the loop, so a handler's destructor must not reach another handler
        // through this object.
        Framework::Common::Singleton<IUIHandler::IReference>::Unregister();
        for (Framework::UI::IUIHandler* handler : m_Handlers)
            delete handler;
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    bool Register(Framework::UI::IUIHandler* handler) override
    {
        if (handler == nullptr)
            return false;
        const std::int32_t id = handler->GetID();
        // A taken slot is refused, not replaced. On false, ownership stays with the caller, as
        // Create relies on; on true it passes to the registry.
        if (id < 0 || id > kLastWindowId || m_Handlers[static_cast<std::size_t>(id)] != nullptr)
            return false;
        m_Handlers[static_cast<std::size_t>(id)] = handler;
        // The 64-bit one matters: a plain int could not be shifted by an id such as 40. Slot and
        // bit must change together, because Walk goes by the mask and does not test the pointer.
        m_qwTaken |= std::uint64_t{1} << id;
        return true;
    }

    // Passes ownership back to the caller without deleting anything. For an id that is not open it
    // answers null, and clearing the bit again changes nothing.
    Framework::UI::IUIHandler* Unregister(std::int32_t windowId) override
    {
        if (windowId < 0 || windowId > kLastWindowId)
            return nullptr;
        Framework::UI::IUIHandler* handler = m_Handlers[static_cast<std::size_t>(windowId)];
        m_Handlers[static_cast<std::size_t>(windowId)] = nullptr;
        m_qwTaken &= ~(std::uint64_t{1} << windowId);
        return handler;
    }

    Framework::UI::IUIHandler* Find(std::int32_t windowId) const override
    {
        return windowId >= 0 && windowId <= kLastWindowId ? m_Handlers[static_cast<std::size_t>(windowId)] : nullptr;
    }

    void RefreshAll() override
    {
        Walk([](std::int32_t id, Framework::UI::IUIHandler* handler) {
            Framework::UI::IWindow* window = handler->GetWindow();
            // Sets each window to the state it already has; the chat bubble window is left out.
            // The visitor answers false so that the walk reaches every open id.
            if (id != kChatBubbleWindow && window != nullptr)
                window->SetState(window->GetState());
            return false;
        });
        PostMessageToKernel(new ::Model::Message::EnvWnd::StackCount());
    }

    bool Broadcast(Framework::System::IMessage* message) override
    {
        // The first handler that answers true ends the walk, so a lower id can keep a message from
        // the higher ones. False means that no open handler took it.
        return Walk([message](std::int32_t, Framework::UI::IUIHandler* handler) { return handler->OnMessage(message); });
    }

    // Tells whether a handler is registered, not whether its window is visible: an open window
    // that has been hidden still counts.
    bool IsShown(std::int32_t windowId) const override { return Find(windowId) != nullptr; }

private:
    // Calls visit(id, handler) for the open ids in ascending order until it answers true; after
    // each call the walk goes on from the slots taken then, above the id just visited.
    template <typename Visit>
    bool Walk(Visit&& visit)
    {
        // The loop condition also guards the index, since countr_zero of 0 is 64, which is outside
        // the slots.
        std::uint64_t left = m_qwTaken;
        while (left != 0) {
            const int id = std::countr_zero(left);
            if (visit(id, m_Handlers[static_cast<std::size_t>(id)]))
                return true;
            // Reads the mask afresh and keeps the bits above id. With 3, 7 and 12 open, if the
            // visit to 3 closes 7 and opens 1 and 5, the walk goes on with 5 and 12, and 1 is
            // passed over. The visited handler may have been deleted by its own call, so only id
            // is used here. The test against 64 avoids a shift by the full width.
            left = id + 1 < 64 ? m_qwTaken & (~std::uint64_t{0} << (id + 1)) : 0;
        }
        return false;
    }

    // Owning pointers, null for a closed window. Bit n of m_qwTaken is set exactly when slot n is
    // filled.
    std::array<Framework::UI::IUIHandler*, kWindowCount> m_Handlers{};
    std::uint64_t m_qwTaken = 0;
};

void MoveTo(Framework::UI::IUIHandler* handler, std::int32_t x, std::int32_t y)
{
    if (Framework::UI::IWindow* window = handler != nullptr ? handler->GetWindow() : nullptr)
        window->MoveTo(x, y);
}

void CenterAt(Framework::UI::IUIHandler* handler, std::int32_t x, std::int32_t y)
{
    if (Framework::UI::IWindow* window = handler != nullptr ? handler->GetWindow() : nullptr)
        window->CenterAt(x, y);
}

void GetPosition(Framework::UI::IUIHandler* handler, std::int32_t& x, std::int32_t& y)
{
    // Cleared first, so without a handler or window the caller gets (0, 0) instead of leftover
    // values; that answer looks the same as a window standing in the corner.
    x = 0;
    y = 0;
    if (Framework::UI::IWindow* window = handler != nullptr ? handler->GetWindow() : nullptr)
        window->GetPosition(x, y);
}

} // namespace Handler

// The registry goes first: its destructor deletes the handlers still open, and at that time the
// window manager and the factory still exist.
void DestroyHandlers()
{
    Framework::Common::DestroyIfPresent<IUIHandler::IReference>();
    Framework::Common::DestroyIfPresent<IWndManager>();
    Framework::Common::DestroyIfPresent<IUIHandler::IFactory>();
}

// An instance that is already there is kept, so a second call adds nothing.
void CreateHandlers()
{
    Framework::Common::CreateIfAbsent<IUIHandler::IFactory, Handler::Factory>();
    Framework::Common::CreateIfAbsent<IUIHandler::IReference, Handler::Reference>();
    Framework::Common::CreateIfAbsent<IWndManager, Handler::WndManager>();
}

} // namespace Framework::UIHandler
