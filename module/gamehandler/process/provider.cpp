/*
 * Passes a message down a compile-time list of singleton interfaces until one of them takes it.
 * The list is the argument pack of Positions, so its order is the order of the walk and there is
 * no table to fill or change at run time. Provider::OnMessage hands the message to Chain, whose
 * fold calls OfferTo for one position after another, and OfferTo finds the member through its
 * interface's own instance pointer. Nothing is kept between calls, so which positions can answer
 * depends on which singletons exist at that moment.
 */
#include "module/gamehandler/process/provider.h"

#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/developer.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/messenger.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/target.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"

namespace Framework::GameHandler::Process {

namespace {

// Offers the message to the member of the interface when it exists.
template <typename Member>
inline bool OfferTo(Framework::System::IMessage* message)
{
    // The pointer is read when the position's turn comes, not when the walk starts, so a member
    // made or deleted during an earlier position's OnMessage is seen in its new state.
    Member* member = Member::ms_pInstance;
    // The null test has to stand left of the &&. An absent member counts as not having taken the
    // message, and the walk goes on.
    return member != nullptr && member->OnMessage(message);
}

// The chain's positions, in order; the walk stops at the first member that takes the message.
template <typename... Members>
struct Positions {
    static constexpr unsigned kCount = sizeof...(Members);
    // The fold over || runs left to right and short-circuits: when position 2 returns true,
    // positions 3 to 51 are not called. A member that returns true therefore hides the message
    // from the positions after it.
    static bool Offer(Framework::System::IMessage* message) { return (OfferTo<Members>(message) || ...); }
};

using Chain = Positions<
    IWait::INetHandler,            //  1
    IParty::INetHandler,           //  2
    IParty::IUIHandler,            //  3
    IQuest::INetHandler,           //  4
    IQuest::IUIHandler,            //  5
    INPCDialog::ITeleportHandler,  //  6
    INPCDialog::IQuestHandler,     //  7
    INPCDialog::INPCHandler,       //  8
    INPCDialog::IUIHandler,        //  9
    IChat::IUIHandler,             // 10
    IChat::INetHandler,            // 11
    IMainToolBar::IUIHandler,      // 12
    IMainToolBar::INetHandler,     // 13
    IModal::INetHandler,           // 14
    IModal::IUIHandler,            // 15
    IPCDialog::IUIHandler,         // 16
    IInven::INetHandler,           // 17
    IInven::IUIHandler,            // 18
    IStorage::INetHandler,         // 19
    IStorage::IUIHandler,          // 20
    ITrade::INetHandler,           // 21
    ITrade::IUIHandler,            // 22
    IShop::INetHandler,            // 23
    ISkill::INetHandler,           // 24
    ISkill::IUIHandler,            // 25
    ISkill::IHandler,              // 26
    IPCInfo::INetHandler,          // 27
    IPCInfo::IUIHandler,           // 28
    IStatus::INetHandler,          // 29
    IStatus::IUIHandler,           // 30
    ISelectCreate::INetHandler,    // 31
    ISelectCreate::IUIHandler,     // 32
    ISelectChannel::INetHandler,   // 33
    ISelectChannel::IUIHandler,    // 34
    IHelpDialog::IUIHandler,       // 35
    ITarget::INetHandler,          // 36
    ITarget::IUIHandler,           // 37
    IMinimap::IUIHandler,          // 38
    IMinimap::INetHandler,         // 39
    IServant::INetHandler,         // 40
    IServant::IUIHandler,          // 41
    IMiniHelp::IUIHandler,         // 42
    IAuction,                      // 43
    IRepair::INetHandler,          // 44
    IGuild::INetHandler,           // 45
    IGuild::IUIHandler,            // 46
    IUpgrade::INetHandler,         // 47
    IUpgrade::IUIHandler,          // 48
    IGameMaster,                   // 49
    IDeveloper,                    // 50
    IMessenger::INetHandler>;      // 51

// Stops the build when an interface is added or dropped without adjusting the count. Only the
// number is checked: two swapped positions still compile.
static_assert(Chain::kCount == 51);

} // namespace

// The pointer is handed on as it came, without a null test. Being made by the registry does not
// put a member in the chain: IPK::INetHandler, for one, is created there but has no position here.
bool Provider::OnMessage(Framework::System::IMessage* message) { return Chain::Offer(message); }

} // namespace Framework::GameHandler::Process
