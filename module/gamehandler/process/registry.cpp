/*
 * Builds and tears down the feature singletons from one table of steps, where each step is a small
 * function that makes or deletes a single member. MakeProgramTable lists the steps twice, once per
 * direction, and Program keeps the result for the life of the process. CreateAll and DestroyAll
 * let RunSteps walk the matching list and then add or remove one console word through the driver
 * kernel's command filter. The state they share is the set of singleton instances, which the steps
 * test on each run, so the same table serves any number of rounds. The developer and game-master
 * providers bypass the table and have their own pair of functions.
 */
#include "module/gamehandler/process.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction/provider.h"
#include "module/gamehandler/autopickup/handler.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/developer/provider.h"
#include "module/gamehandler/emotimotion/provider.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/gamemaster/provider.h"
#include "module/gamehandler/gamestate/provider.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/help/provider.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/maintoolbar/provider.h"
#include "module/gamehandler/messenger/provider.h"
#include "module/gamehandler/minimap/provider.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/npcdialog/provider.h"
#include "module/gamehandler/operation/provider.h"
#include "module/gamehandler/party/provider.h"
#include "module/gamehandler/pcdialog/provider.h"
#include "module/gamehandler/pcinfo/provider.h"
#include "module/gamehandler/pk/provider.h"
#include "module/gamehandler/process/provider.h"
#include "module/gamehandler/quest/provider.h"
#include "module/gamehandler/repair/provider.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"
#include "module/gamehandler/servant/provider.h"
#include "module/gamehandler/shop/provider.h"
#include "module/gamehandler/skill/provider.h"
#include "module/gamehandler/status/provider.h"
#include "module/gamehandler/storage/provider.h"
#include "module/gamehandler/target/provider.h"
#include "module/gamehandler/trade/provider.h"
#include "module/gamehandler/upgrade/provider.h"
#include "module/gamehandler/wait/provider.h"
#include "module/system/console/commandfilter.h"

namespace Framework::GameHandler {

namespace {

// Shared by the register and unregister calls, so that the word taken out is the one that was put
// in.
constexpr const char* kAddQuestWord = "gh_addquest";

// The one place that looks up the command filter. Both callers test the result, because the
// registry may run while there is no driver kernel.
ICommandFilter* RegistryCommands()
{
    // Without a kernel the result is null, which the callers take as nothing to do. The filter is
    // fetched anew on each call and not kept, so no pointer here can outlive the kernel.
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The step that makes the member of the interface when it is absent.
template <typename Interface, typename Implementation>
Registry::Step Make(const char* family, const char* member)
{
    // Stores the address of the helper's instantiation and makes nothing yet; the member comes
    // into being when RunSteps calls the step. The two names are kept as bare pointers, so they
    // must outlive the table, as the string literals below do. They only label the step: what is
    // made is decided by the template arguments, and a wrong label changes nothing in the run.
    return {family, member, &Framework::Common::CreateIfAbsent<Interface, Implementation>};
}

// The step that deletes the member of the interface when it is present.
template <typename Interface>
Registry::Step Delete(const char* family, const char* member)
{
    // Only the interface is named, so the step does not depend on which implementation was made.
    // Its labels should match those of the Make step for the same member, since nothing ties the
    // two steps together but the interface type.
    return {family, member, &Framework::Common::DestroyIfPresent<Interface>};
}

// Lists the members for both directions. Both lists hold 92 steps and cover the same interfaces,
// which nothing checks: a new member needs a Make line and a Delete line. With the Make line alone
// it would survive DestroyAll, and the next CreateAll would then keep the old object with its old
// state instead of a fresh one.
Registry::Table MakeProgramTable()
{
    Registry::Table table;
    // The list order is the order of creation. The dispatcher comes first, which works because its
    // chain skips members that do not exist yet. Within many families the Reference is made before
    // the handlers, but this is no general rule: Skill, Target and PK make at least one handler
    // before it, and SelectChannel makes its Reference last. A constructor that uses another
    // member through its instance pointer finds it only if that member's line stands higher up.
    table.create = {
        Make<IProcess, Process::Provider>("Process", "Provider"),
        Make<IWait, Wait::Provider>("Wait", "Provider"),
        Make<IWait::INetHandler, Wait::NetHandler>("Wait", "NetHandler"),
        Make<IGameState, GameState::Provider>("GameState", "Provider"),
        Make<IParty::IReference, Party::Reference>("Party", "Reference"),
        Make<IParty::IUIHandler, Party::UIHandler>("Party", "UIHandler"),
        Make<IParty::INetHandler, Party::NetHandler>("Party", "NetHandler"),
        Make<IParty::ICommand, Party::Command::Notify>("Party", "Command::Notify"),
        Make<IQuest::IReference, Quest::Reference>("Quest", "Reference"),
        Make<IQuest::IUIHandler, Quest::UIHandler>("Quest", "UIHandler"),
        Make<IQuest::INetHandler, Quest::NetHandler>("Quest", "NetHandler"),
        Make<IQuest::IQuestTreeInfo, Quest::QuestTreeInfo>("Quest", "QuestTreeInfo"),
        Make<INPCDialog::IReference, NPCDialog::Reference>("NPCDialog", "Reference"),
        Make<INPCDialog::IUIHandler, NPCDialog::UIHandler>("NPCDialog", "UIHandler"),
        Make<INPCDialog::INPCHandler, NPCDialog::NPCHandler>("NPCDialog", "NPCHandler"),
        Make<INPCDialog::IQuestHandler, NPCDialog::QuestHandler>("NPCDialog", "QuestHandler"),
        Make<INPCDialog::ITeleportHandler, NPCDialog::TeleportHandler>("NPCDialog", "TeleportHandler"),
        Make<IChat::IReference, Chat::Reference>("Chat", "Reference"),
        Make<IChat::IUIHandler, Chat::UIHandler>("Chat", "UIHandler"),
        Make<IChat::INetHandler, Chat::NetHandler>("Chat", "NetHandler"),
        Make<IChat::IMotionMacro, Chat::MotionMacro>("Chat", "MotionMacro"),
        Make<IMainToolBar::IReference, MainToolBar::Reference>("MainToolBar", "Reference"),
        Make<IMainToolBar::IUIHandler, MainToolBar::UIHandler>("MainToolBar", "UIHandler"),
        Make<IMainToolBar::INetHandler, MainToolBar::NetHandler>("MainToolBar", "NetHandler"),
        Make<IModal::IReference, Modal::Reference>("Modal", "Reference"),
        Make<IModal::IUIHandler, Modal::UIHandler>("Modal", "UIHandler"),
        Make<IModal::INetHandler, Modal::NetHandler>("Modal", "NetHandler"),
        Make<IInven::IReference, Inven::Reference>("Inven", "Reference"),
        Make<IInven::IUIHandler, Inven::UIHandler>("Inven", "UIHandler"),
        Make<IInven::INetHandler, Inven::NetHandler>("Inven", "NetHandler"),
        Make<IInven::IHandler, Inven::Handler>("Inven", "Handler"),
        Make<IPCDialog::IReference, PCDialog::Reference>("PCDialog", "Reference"),
        Make<IPCDialog::IUIHandler, PCDialog::UIHandler>("PCDialog", "UIHandler"),
        Make<IStorage::IReference, Storage::Reference>("Storage", "Reference"),
        Make<IStorage::IUIHandler, Storage::UIHandler>("Storage", "UIHandler"),
        Make<IStorage::INetHandler, Storage::NetHandler>("Storage", "NetHandler"),
        Make<IShop::IReference, Shop::Reference>("Shop", "Reference"),
        Make<IShop::IUIHandler, Shop::UIHandler>("Shop", "UIHandler"),
        Make<IShop::INetHandler, Shop::NetHandler>("Shop", "NetHandler"),
        Make<ISkill::IHandler, Skill::Handler>("Skill", "Handler"),
        Make<ISkill::IReference, Skill::Reference>("Skill", "Reference"),
        Make<ISkill::INetHandler, Skill::NetHandler>("Skill", "NetHandler"),
        Make<ISkill::IUIHandler, Skill::UIHandler>("Skill", "UIHandler"),
        Make<ITrade::IReference, Trade::Reference>("Trade", "Reference"),
        Make<ITrade::IUIHandler, Trade::UIHandler>("Trade", "UIHandler"),
        Make<ITrade::INetHandler, Trade::NetHandler>("Trade", "NetHandler"),
        Make<IOperation::IItemFunc, Operation::ItemFunc>("Operation", "ItemFunc"),
        Make<IOperation::IPCFunc, Operation::PCFunc>("Operation", "PCFunc"),
        Make<IOperation::IScriptFunc, Operation::ScriptFunc>("Operation", "ScriptFunc"),
        Make<IPCInfo::IReference, PCInfo::Reference>("PCInfo", "Reference"),
        Make<IPCInfo::IUIHandler, PCInfo::UIHandler>("PCInfo", "UIHandler"),
        Make<IPCInfo::INetHandler, PCInfo::NetHandler>("PCInfo", "NetHandler"),
        Make<IStatus::IReference, Status::Reference>("Status", "Reference"),
        Make<IStatus::IUIHandler, Status::UIHandler>("Status", "UIHandler"),
        Make<IStatus::INetHandler, Status::NetHandler>("Status", "NetHandler"),
        Make<ISelectCreate::IUIHandler, SelectCreate::UIHandler>("SelectCreate", "UIHandler"),
        Make<ISelectCreate::INetHandler, SelectCreate::NetHandler>("SelectCreate", "NetHandler"),
        Make<ISelectChannel::IUIHandler, SelectChannel::UIHandler>("SelectChannel", "UIHandler"),
        Make<ISelectChannel::INetHandler, SelectChannel::NetHandler>("SelectChannel", "NetHandler"),
        Make<ISelectChannel::IReference, SelectChannel::Reference>("SelectChannel", "Reference"),
        Make<IHelpDialog::IUIHandler, HelpDialog::UIHandler>("HelpDialog", "UIHandler"),
        Make<IEmotiMotion::IUIHandler, EmotiMotion::UIHandler>("EmotiMotion", "UIHandler"),
        Make<ITarget::INetHandler, Target::NetHandler>("Target", "NetHandler"),
        Make<ITarget::IReference, Target::Reference>("Target", "Reference"),
        Make<ITarget::IUIHandler, Target::UIHandler>("Target", "UIHandler"),
        Make<IMinimap::IUIHandler, Minimap::UIHandler>("Minimap", "UIHandler"),
        Make<IMinimap::INetHandler, Minimap::NetHandler>("Minimap", "NetHandler"),
        Make<IMinimap::INPCLocation, Minimap::NPCLocation>("Minimap", "NPCLocation"),
        Make<IFillter::ICreateName, Fillter::CreateName>("Fillter", "CreateName"),
        Make<IAutoPickup::IHandler, AutoPickup::Handler>("AutoPickup", "Handler"),
        Make<ISlangFillter::ICreateName, SlangFillter::CreateName>("SlangFillter", "CreateName"),
        Make<IServant::IUIHandler, Servant::UIHandler>("Servant", "UIHandler"),
        Make<IServant::INetHandler, Servant::NetHandler>("Servant", "NetHandler"),
        Make<IMiniHelp::IUIHandler, MiniHelp::UIHandler>("MiniHelp", "UIHandler"),
        Make<IAuction, Auction::Provider>("Auction", "Provider"),
        Make<IRepair::IReference, Repair::Reference>("Repair", "Reference"),
        Make<IRepair::IUIHandler, Repair::UIHandler>("Repair", "UIHandler"),
        Make<IRepair::INetHandler, Repair::NetHandler>("Repair", "NetHandler"),
        Make<IGuild::IReference, Guild::Reference>("Guild", "Reference"),
        Make<IGuild::IUIHandler, Guild::UIHandler>("Guild", "UIHandler"),
        Make<IGuild::INetHandler, Guild::NetHandler>("Guild", "NetHandler"),
        Make<ICommunity::IUIHandler, Community::UIHandler>("Community", "UIHandler"),
        Make<IUpgrade::IReference, Upgrade::Reference>("Upgrade", "Reference"),
        Make<IUpgrade::IUIHandler, Upgrade::UIHandler>("Upgrade", "UIHandler"),
        Make<IUpgrade::INetHandler, Upgrade::NetHandler>("Upgrade", "NetHandler"),
        Make<IPK::IHandler, PK::Handler>("PK", "Handler"),
        Make<IPK::INetHandler, PK::NetHandler>("PK", "NetHandler"),
        Make<IPK::IReference, PK::Reference>("PK", "Reference"),
        Make<IPK::IUIHandler, PK::UIHandler>("PK", "UIHandler"),
        Make<IMessenger::IReference, Messenger::Reference>("Messenger", "Reference"),
        Make<IMessenger::IUIHandler, Messenger::UIHandler>("Messenger", "UIHandler"),
        Make<IMessenger::INetHandler, Messenger::NetHandler>("Messenger", "NetHandler"),
    };
    // Not the reverse of the create order: no destructor reaches into a family deleted before it.
    table.destroy = {
        Delete<IProcess>("Process", "Provider"),
        Delete<IWait>("Wait", "Provider"),
        Delete<IWait::INetHandler>("Wait", "NetHandler"),
        Delete<IGameState>("GameState", "Provider"),
        Delete<IParty::ICommand>("Party", "Command::Notify"),
        Delete<IParty::IUIHandler>("Party", "UIHandler"),
        Delete<IParty::INetHandler>("Party", "NetHandler"),
        Delete<IParty::IReference>("Party", "Reference"),
        Delete<IChat::IMotionMacro>("Chat", "MotionMacro"),
        Delete<IChat::INetHandler>("Chat", "NetHandler"),
        Delete<IChat::IReference>("Chat", "Reference"),
        Delete<IChat::IUIHandler>("Chat", "UIHandler"),
        Delete<IQuest::IQuestTreeInfo>("Quest", "QuestTreeInfo"),
        Delete<IQuest::IUIHandler>("Quest", "UIHandler"),
        Delete<IQuest::INetHandler>("Quest", "NetHandler"),
        Delete<IQuest::IReference>("Quest", "Reference"),
        Delete<INPCDialog::ITeleportHandler>("NPCDialog", "TeleportHandler"),
        Delete<INPCDialog::INPCHandler>("NPCDialog", "NPCHandler"),
        Delete<INPCDialog::IUIHandler>("NPCDialog", "UIHandler"),
        Delete<INPCDialog::IQuestHandler>("NPCDialog", "QuestHandler"),
        Delete<INPCDialog::IReference>("NPCDialog", "Reference"),
        Delete<IMainToolBar::INetHandler>("MainToolBar", "NetHandler"),
        Delete<IMainToolBar::IUIHandler>("MainToolBar", "UIHandler"),
        Delete<IMainToolBar::IReference>("MainToolBar", "Reference"),
        Delete<IModal::INetHandler>("Modal", "NetHandler"),
        Delete<IModal::IUIHandler>("Modal", "UIHandler"),
        Delete<IModal::IReference>("Modal", "Reference"),
        Delete<IPCDialog::IUIHandler>("PCDialog", "UIHandler"),
        Delete<IPCDialog::IReference>("PCDialog", "Reference"),
        Delete<IInven::IHandler>("Inven", "Handler"),
        Delete<IInven::INetHandler>("Inven", "NetHandler"),
        Delete<IInven::IUIHandler>("Inven", "UIHandler"),
        Delete<IInven::IReference>("Inven", "Reference"),
        Delete<IStorage::INetHandler>("Storage", "NetHandler"),
        Delete<IStorage::IUIHandler>("Storage", "UIHandler"),
        Delete<IStorage::IReference>("Storage", "Reference"),
        Delete<IShop::INetHandler>("Shop", "NetHandler"),
        Delete<IShop::IUIHandler>("Shop", "UIHandler"),
        Delete<IShop::IReference>("Shop", "Reference"),
        Delete<ISkill::IHandler>("Skill", "Handler"),
        Delete<ISkill::IReference>("Skill", "Reference"),
        Delete<ISkill::INetHandler>("Skill", "NetHandler"),
        Delete<ISkill::IUIHandler>("Skill", "UIHandler"),
        Delete<ITrade::INetHandler>("Trade", "NetHandler"),
        Delete<ITrade::IUIHandler>("Trade", "UIHandler"),
        Delete<ITrade::IReference>("Trade", "Reference"),
        Delete<IOperation::IItemFunc>("Operation", "ItemFunc"),
        Delete<IOperation::IPCFunc>("Operation", "PCFunc"),
        Delete<IOperation::IScriptFunc>("Operation", "ScriptFunc"),
        Delete<IPCInfo::INetHandler>("PCInfo", "NetHandler"),
        Delete<IPCInfo::IUIHandler>("PCInfo", "UIHandler"),
        Delete<IPCInfo::IReference>("PCInfo", "Reference"),
        Delete<IStatus::INetHandler>("Status", "NetHandler"),
        Delete<IStatus::IUIHandler>("Status", "UIHandler"),
        Delete<IStatus::IReference>("Status", "Reference"),
        Delete<ISelectCreate::INetHandler>("SelectCreate", "NetHandler"),
        Delete<ISelectCreate::IUIHandler>("SelectCreate", "UIHandler"),
        Delete<ISelectChannel::INetHandler>("SelectChannel", "NetHandler"),
        Delete<ISelectChannel::IUIHandler>("SelectChannel", "UIHandler"),
        Delete<ISelectChannel::IReference>("SelectChannel", "Reference"),
        Delete<IHelpDialog::IUIHandler>("HelpDialog", "UIHandler"),
        Delete<IEmotiMotion::IUIHandler>("EmotiMotion", "UIHandler"),
        Delete<ITarget::INetHandler>("Target", "NetHandler"),
        Delete<ITarget::IReference>("Target", "Reference"),
        Delete<ITarget::IUIHandler>("Target", "UIHandler"),
        Delete<IMinimap::IUIHandler>("Minimap", "UIHandler"),
        Delete<IMinimap::INetHandler>("Minimap", "NetHandler"),
        Delete<IMinimap::INPCLocation>("Minimap", "NPCLocation"),
        Delete<IFillter::ICreateName>("Fillter", "CreateName"),
        Delete<IAutoPickup::IHandler>("AutoPickup", "Handler"),
        Delete<ISlangFillter::ICreateName>("SlangFillter", "CreateName"),
        Delete<IServant::INetHandler>("Servant", "NetHandler"),
        Delete<IServant::IUIHandler>("Servant", "UIHandler"),
        Delete<IMiniHelp::IUIHandler>("MiniHelp", "UIHandler"),
        Delete<IAuction>("Auction", "Provider"),
        Delete<IRepair::INetHandler>("Repair", "NetHandler"),
        Delete<IRepair::IUIHandler>("Repair", "UIHandler"),
        Delete<IRepair::IReference>("Repair", "Reference"),
        Delete<IGuild::INetHandler>("Guild", "NetHandler"),
        Delete<IGuild::IUIHandler>("Guild", "UIHandler"),
        Delete<IGuild::IReference>("Guild", "Reference"),
        Delete<ICommunity::IUIHandler>("Community", "UIHandler"),
        Delete<IUpgrade::INetHandler>("Upgrade", "NetHandler"),
        Delete<IUpgrade::IUIHandler>("Upgrade", "UIHandler"),
        Delete<IUpgrade::IReference>("Upgrade", "Reference"),
        Delete<IPK::IHandler>("PK", "Handler"),
        Delete<IPK::INetHandler>("PK", "NetHandler"),
        Delete<IPK::IReference>("PK", "Reference"),
        Delete<IPK::IUIHandler>("PK", "UIHandler"),
        Delete<IMessenger::INetHandler>("Messenger", "NetHandler"),
        Delete<IMessenger::IUIHandler>("Messenger", "UIHandler"),
        Delete<IMessenger::IReference>("Messenger", "Reference"),
    };
    // By now the dispatcher leads the destroy list too, so on teardown the chain is gone before
    // the members it reaches. Two family moves set this list apart from the create list: Chat goes
    // before Quest and NPCDialog, and PCDialog goes before Inven. Inside a family the order may
    // also differ, as in Party, where the Reference is made first and deleted last.
    return table;
}

// Runs the steps one after another in list order, on the calling thread. Nothing is caught here:
// if a step throws, the steps after it do not run, the caller does not reach its console word, and
// the members already handled stay as they are.
void RunSteps(const std::vector<Registry::Step>& steps)
{
    for (const Registry::Step& step : steps) {
        // Calling an empty std::function throws std::bad_function_call, so a step without a
        // function has to be passed over. The program's own table has no such step; the test
        // serves tables that a caller puts together for the overloads taking a Table.
        if (step.run)
            step.run();
    }
}

} // namespace

// Gives every caller the same read-only table. The reference stays valid until static destruction,
// so teardown belongs before the end of the program and not in the destructor of a static object
// that might outlive the table.
const Registry::Table& Registry::Program()
{
    // Built on the first call and reused afterwards; the language makes this initialisation happen
    // once even when threads race for it. The steps hold functions and no instances, so the table
    // does not go stale when members are deleted and made again.
    static const Table table = MakeProgramTable();
    return table;
}

// Can be called with members already present: their steps leave them alone and only the gaps are
// filled, for example after a single member was deleted.
void Registry::CreateAll(const Table& table)
{
    RunSteps(table.create);
    // Comes after the steps and does not depend on what they did: the word is registered on each
    // call, even when no step had anything to make.
    RegisterAddQuestCommand();
}

// Deletes what the table lists and nothing else. The developer and game-master providers are not
// in the program's table, so they outlive this call until their own Destroy functions run.
void Registry::DestroyAll(const Table& table)
{
    RunSteps(table.destroy);
    // The word goes last, mirroring nothing in CreateAll, where it is last as well. It is
    // therefore still registered while the members are being deleted.
    UnregisterAddQuestCommand();
}

// The qualified name picks the overload that takes a table; this one only supplies the program's.
void CreateAll() { Registry::CreateAll(Registry::Program()); }

void DestroyAll() { Registry::DestroyAll(Registry::Program()); }

// Replaces the objects, so a pointer to a member taken before this call is dangling afterwards and
// has to be read again from the interface's instance pointer. A member that calls this from one of
// its own methods is deleted in the middle of that method.
void RecreateAll()
{
    // Deleting has to come first. The other way round, the create steps would find the 92 members
    // present and skip them, and the destroy steps would then delete them all, leaving no feature
    // alive.
    DestroyAll();
    CreateAll();
}

// Separate from the steps because the word is an entry in the driver kernel's filter and not a
// singleton.
void RegisterAddQuestCommand()
{
    // Without a filter the word is silently left out, and nothing tries again later: it stays
    // missing until this function or CreateAll runs once more with a kernel in place.
    if (ICommandFilter* commands = RegistryCommands())
        commands->Register(kAddQuestWord, 1, 1, "");
}

void UnregisterAddQuestCommand()
{
    // The same test lets teardown finish when the driver kernel has already gone.
    if (ICommandFilter* commands = RegistryCommands())
        commands->Unregister(kAddQuestWord);
}

// Uses the same helper as the table's steps, so a second call keeps the existing provider. From
// the moment it exists, position 50 of the dispatch chain is filled and messages reach it.
void Developer::Create() { Framework::Common::CreateIfAbsent<IDeveloper, Developer::Provider>(); }

// Has to be called on its own, since DestroyAll and RecreateAll do not touch this provider.
// Afterwards the chain passes over position 50 again.
void Developer::Destroy() { Framework::Common::DestroyIfPresent<IDeveloper>(); }

// Works like Developer::Create, but for position 49, so when both providers exist this one is
// offered a message first and can keep it from the developer's.
void GameMaster::Create() { Framework::Common::CreateIfAbsent<IGameMaster, GameMaster::Provider>(); }

// Independent of Developer::Destroy: either provider can be removed while the other stays in the
// chain.
void GameMaster::Destroy() { Framework::Common::DestroyIfPresent<IGameMaster>(); }

} // namespace Framework::GameHandler
