/*
 * Builds the game side of the program in a fixed order, takes it down again, and passes each
 * message it is given along a chain until something takes it. The members come from a parts
 * object, whose default versions make the real classes and which a caller may replace. Some
 * services live in members and others in outside singletons, and m_bConstructed records whether
 * the outside ones are due for removal. OnMessage leaves what nobody took to OnUntaken, which
 * handles resource purging, the profiler word and console requests.
 */
#include "module/modelcenter/modelcenter.h"

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/profiler.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/driverkernel/table/sky.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/pk.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/effect/handler.h"
#include "module/modelcenter/effect/reference.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/modelcenter/environment/environment3d.h"
#include "module/modelcenter/event/observer.h"
#include "module/modelcenter/eventeffect/provider.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/producer/producer.h"
#include "module/modelcenter/server/serverlist.h"
#include "module/modelcenter/systemmodel/console.h"
#include "module/modelcenter/systemmodel/eventsound.h"
#include "module/modelcenter/systemmodel/inputmanager.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/systemmodel/systeminfo.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/resmanager/resource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/construct.h"
#include "module/uihandler/handlers.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicprocess/construct/provider.h"
#include "share/sequence/iobserver.h"

namespace Model::Center {

namespace {

// Shared by every provider made without parts of its own. It has no data members, so nothing
// carries over from one provider to the next.
Provider::Parts g_programParts;

// Deletes every member in order, then empties the list.
template <typename Member>
void DeleteInOrder(std::vector<std::unique_ptr<Member>>& members)
{
    // The standard does not promise in which order a vector destroys its elements, so each one is
    // reset by hand, front to back, before the empty slots are dropped.
    for (auto& member : members)
        member.reset();
    members.clear();
}

} // namespace

void Provider::Parts::CreateMode()
{
    Framework::Common::CreateIfAbsent<Framework::ModelCenter::IMode, Framework::ModelCenter::Mode::Provider>();
}
void Provider::Parts::DestroyMode() { Framework::Common::DestroyIfPresent<Framework::ModelCenter::IMode>(); }
std::unique_ptr<Framework::Sequence::IObserver> Provider::Parts::MakeObserver()
{
    // The AI reads each actor's PK flag from the player-killing feature.
    return std::make_unique<Framework::Model::Sequence::Observer>(&Framework::GameHandler::LocalPKFlag);
}

std::unique_ptr<Framework::UI::IConstruct> Provider::Parts::MakeUIConstruct()
{
    // When a construct already exists this answers none. The member then stays null, and Teardown
    // leaves the existing object to whoever made it.
    return Framework::Common::MakeIfAbsent<Framework::UI::IConstruct, Framework::UI::Construct::Provider>();
}

std::unique_ptr<Framework::UIHandler::IConstruct> Provider::Parts::MakeUIHandlerConstruct()
{
    return Framework::Common::MakeIfAbsent<Framework::UIHandler::IConstruct, Framework::UIHandler::Construct::Provider>();
}

std::unique_ptr<Framework::Model::Event::IHandler::IReference> Provider::Parts::MakeEventRegistry()
{
    // Made without looking for an existing one; the null check in Construct is what keeps a
    // provider from making a second.
    return std::make_unique<Framework::Model::Event::Handler::Reference>();
}

std::unique_ptr<Framework::Model::Server::IGroup> Provider::Parts::MakeServerGroups()
{
    return Framework::Common::MakeIfAbsent<Framework::Model::Server::IGroup, Framework::Model::Server::Group::Provider>();
}

std::unique_ptr<Framework::Model::Server::ILogin> Provider::Parts::MakeLoginServers()
{
    return Framework::Common::MakeIfAbsent<Framework::Model::Server::ILogin, Framework::Model::Server::Login::Provider>();
}

std::unique_ptr<Framework::Model::Server::IChannel> Provider::Parts::MakeChannels()
{
    return Framework::Common::MakeIfAbsent<Framework::Model::Server::IChannel,
                                           Framework::Model::Server::Channel::Provider>();
}

// The sound is loaded before it is handed back, so it is ready by the time it joins the message
// walk. Several makers below initialise their model in the same way.
std::unique_ptr<ISystemModel> Provider::Parts::MakeEventSound()
{
    auto sound = std::make_unique<CEventSound>();
    sound->Load();
    return sound;
}
std::unique_ptr<ISystemModel> Provider::Parts::MakeEventEffect()
{
    auto events = std::make_unique<::Model::EventEffect::Provider>();
    events->LoadTables();
    return events;
}

std::unique_ptr<Framework::IConstruct> Provider::Parts::MakeLogicObject()
{
    return std::make_unique<Framework::Construct::Provider>();
}

std::unique_ptr<Framework::IConstructProc> Provider::Parts::MakeLogicProcess()
{
    return std::make_unique<Framework::ConstructProc::Provider>();
}

// LoadCSV belongs to the provider, so the provider is passed in. Replacement parts can skip the
// file loading here and leave the other steps of Construct as they are.
void Provider::Parts::LoadTables(Provider& center) { center.LoadCSV(); }
void Provider::Parts::CreateGameHandlers() { Framework::GameHandler::CreateAll(); }
void Provider::Parts::DestroyGameHandlers() { Framework::GameHandler::DestroyAll(); }
void Provider::Parts::CreateWindowHandlers() { Framework::UIHandler::CreateHandlers(); }
void Provider::Parts::DestroyWindowHandlers() { Framework::UIHandler::DestroyHandlers(); }
std::unique_ptr<ISystemModel> Provider::Parts::MakeToolUIManager()
{
    auto manager = std::make_unique<CUIManager>();
    manager->InitCommands();
    // The file and colour dialogs are tool windows from now on.
    InstallToolDialogs();
    return manager;
}
std::unique_ptr<ISystemModel> Provider::Parts::MakeSystemInfo()
{
    auto info = std::make_unique<CSystemInfoModel>();
    info->Init();
    return info;
}
std::unique_ptr<ISystemModel> Provider::Parts::MakeInputManager()
{
    auto input = std::make_unique<CInputManager>();
    input->ResetCursor();
    return input;
}
std::unique_ptr<ISystemModel> Provider::Parts::Make3DEnvironment()
{
    auto environment = std::make_unique<Environment3D::Provider>();
    environment->Create();
    return environment;
}
std::unique_ptr<ISystemModel> Provider::Parts::MakeProducer()
{
    auto producer = std::make_unique<CProducer>();
    producer->Create();
    return producer;
}
std::unique_ptr<ISystemModel> Provider::Parts::MakeEnvironment()
{
    return std::make_unique<SystemModel::Environment::Provider>();
}
void Provider::Parts::InstallSender(CSenderSelector& selector) { selector.InstallSender(); }
std::unique_ptr<::Model::IConnect> Provider::Parts::MakeConnect() { return std::make_unique<Connect::Provider>(); }
// These wrappers hand nothing back, so no member owns the tables. Teardown therefore has to remove
// them by the matching Destroy calls instead of resetting a pointer.
void Provider::Parts::CreateEffectModelTable() { DriverKernelTable::CreateEffectModel(); }
void Provider::Parts::CreateEffectSceneTable() { DriverKernelTable::CreateEffectScene(); }
void Provider::Parts::CreateEffectUnitTable() { DriverKernelTable::CreateEffectUnit(); }
void Provider::Parts::CreateTextTable() { DriverKernelTable::CreateStringRep(); }
void Provider::Parts::CreateSkyTable() { DriverKernelTable::CreateSky(); }
void Provider::Parts::DestroyEffectModelTable() { DriverKernelTable::DestroyEffectModel(); }
void Provider::Parts::DestroyEffectSceneTable() { DriverKernelTable::DestroyEffectScene(); }
void Provider::Parts::DestroyEffectUnitTable() { DriverKernelTable::DestroyEffectUnit(); }
void Provider::Parts::DestroyTextTable() { DriverKernelTable::DestroyStringRep(); }
void Provider::Parts::DestroySkyTable() { DriverKernelTable::DestroySky(); }
void Provider::Parts::CreateEffectHandler()
{
    Framework::Common::CreateIfAbsent<Framework::ModelCenter::IEffect::IHandler, Framework::ModelCenter::Effect::Handler>();
}
void Provider::Parts::CreateEffectReference()
{
    Framework::Common::CreateIfAbsent<Framework::ModelCenter::IEffect::IReference,
                                      Framework::ModelCenter::Effect::Reference>();
}
void Provider::Parts::DestroyEffectHandler()
{
    Framework::Common::DestroyIfPresent<Framework::ModelCenter::IEffect::IHandler>();
}
void Provider::Parts::DestroyEffectReference()
{
    Framework::Common::DestroyIfPresent<Framework::ModelCenter::IEffect::IReference>();
}
// Not a step of Construct: OnUntaken calls this for each console request it accepts, so it may run
// several times or not at all.
std::unique_ptr<Framework::Model::ISystem> Provider::Parts::MakeOpenConsole()
{
    return std::make_unique<Framework::Model::System::OpenConsole>();
}

// The parts are used up to the last line of the destructor, so a caller's own parts must outlive
// the provider.
Provider::Provider(Parts* parts) : m_pParts(parts != nullptr ? parts : &g_programParts)
{
    // The mode is made here and not in Construct, so it is there before the first build step and
    // survives a Teardown.
    m_pParts->CreateMode();
}

Provider::~Provider()
{
    // Inside a destructor this call binds to this class's Teardown, not to an override in a
    // derived class. After an earlier Teardown it finds the members null and the flag cleared.
    Teardown();
    m_pParts->DestroyMode();
}

void Provider::AddSystemModel(std::unique_ptr<ISystemModel> model)
{
    // Leaving out null models here lets OnMessage use the list entries without a check.
    if (model != nullptr)
        m_SystemModels.push_back(std::move(model));
}

// Call Teardown before constructing again: the single members are guarded by null checks, but the
// system models are appended on every call.
bool Provider::Construct()
{
    if (m_pObserver == nullptr)
        m_pObserver = m_pParts->MakeObserver();
    if (m_pUIConstruct == nullptr)
        m_pUIConstruct = m_pParts->MakeUIConstruct();
    if (m_pUIHandlerConstruct == nullptr)
        m_pUIHandlerConstruct = m_pParts->MakeUIHandlerConstruct();
    if (m_pEventRegistry == nullptr)
        m_pEventRegistry = m_pParts->MakeEventRegistry();
    if (m_pServerGroups == nullptr)
        m_pServerGroups = m_pParts->MakeServerGroups();
    if (m_pLoginServers == nullptr)
        m_pLoginServers = m_pParts->MakeLoginServers();
    if (m_pChannels == nullptr)
        m_pChannels = m_pParts->MakeChannels();
    // First in the list, so these two are offered messages ahead of the later system models and
    // are deleted before them.
    AddSystemModel(m_pParts->MakeEventSound());
    AddSystemModel(m_pParts->MakeEventEffect());
    // Both logic roots must exist before LoadTables, since LoadCSV fills their containers through
    // their loader facades and passes over those that do not exist. Loading first would leave the
    // tables empty.
    ConstructLogicObject();
    ConstructLogicProcess();
    m_pParts->LoadTables(*this);
    // The text table before any window: a window's layout reads its captions from it when it is
    // built, and the connection model opens the start menu and its own windows as it is made.
    m_pParts->CreateTextTable();
    Util::FormatDebug("Model::Center::Provider::ConstructGameHandler\n");
    m_pParts->CreateGameHandlers();
    Util::FormatDebug("Model::Center::Provider::ConstructWndManager\n");
    m_pParts->CreateWindowHandlers();
    // Kept apart from m_SystemModels, which places it after the open consoles both in the message
    // walk and in Teardown.
    if (m_pToolUIManager == nullptr)
        m_pToolUIManager = m_pParts->MakeToolUIManager();
    Util::FormatDebug("Model::Center::Provider::CreateSystemModel\n");
    // The order of these calls is also the order of priority: the system information can take a
    // message before the input manager sees it, and so on down to the environment.
    AddSystemModel(m_pParts->MakeSystemInfo());
    AddSystemModel(m_pParts->MakeInputManager());
    AddSystemModel(m_pParts->Make3DEnvironment());
    AddSystemModel(m_pParts->MakeProducer());
    AddSystemModel(m_pParts->MakeEnvironment());
    m_pParts->InstallSender(m_SenderSelector);
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // The kernel and its property manager are optional here; without them the flags are left alone
    // and construction carries on.
    if (kernel != nullptr && kernel->GetPropertyManager() != nullptr) {
        DisplayFlags& flags = kernel->GetPropertyManager()->GetDisplayFlags();
        flags.effectName = 1;
        flags.effectMode = 1;
    }
    if (m_pConnect == nullptr)
        m_pConnect = m_pParts->MakeConnect();
    PostMessageToKernel(new ::Model::Message::Scene::Game());
    // Teardown unregisters the same word, and OnUntaken acts on it when it arrives as a console
    // command.
    if (kernel != nullptr && kernel->GetCommandFilter() != nullptr)
        kernel->GetCommandFilter()->Register(kClearProfilerWord, 0);
    // The text table is not among these because it had to be made earlier, ahead of the windows.
    m_pParts->CreateEffectModelTable();
    m_pParts->CreateEffectSceneTable();
    m_pParts->CreateEffectUnitTable();
    m_pParts->CreateSkyTable();
    m_pParts->CreateEffectHandler();
    m_pParts->CreateEffectReference();
    m_bConstructed = true;
    return true;
}

void Provider::Teardown()
{
    // The flag is copied and cleared at once, so a later call, or one entered while this one is
    // running, skips the outside services. The resets below do nothing on null members.
    const bool constructed = m_bConstructed;
    m_bConstructed = false;
    if (constructed && IDriverKernel::ms_pInstance != nullptr &&
        IDriverKernel::ms_pInstance->GetCommandFilter() != nullptr)
        IDriverKernel::ms_pInstance->GetCommandFilter()->Unregister(kClearProfilerWord);
    // Construct makes the connection model last of the members, so it goes first, while the
    // handlers, tables and logic roots still exist.
    m_pConnect.reset();
    if (constructed) {
        m_pParts->DestroyEffectHandler();
        m_pParts->DestroyEffectReference();
    }
    // System models go in the order they were added, not in reverse, so the background sound is
    // deleted first.
    DeleteInOrder(m_SystemModels);
    DeleteInOrder(m_OpenConsoles);
    m_pToolUIManager.reset();
    if (constructed) {
        // Handlers and text table go in reverse of their making: window handlers, then game
        // handlers, and the text table only after both.
        m_pParts->DestroyWindowHandlers();
        m_pParts->DestroyGameHandlers();
        m_pParts->DestroyEffectModelTable();
        m_pParts->DestroyEffectSceneTable();
        m_pParts->DestroyEffectUnitTable();
        m_pParts->DestroyTextTable();
        m_pParts->DestroySkyTable();
    }
    // The logic roots hold the loaded rule data, so they outlast the models, handlers and tables
    // removed above.
    m_pLogicObject.reset();
    m_pLogicProcess.reset();
    // From here down the members go in exactly the reverse of the order in which Construct made
    // them.
    m_pChannels.reset();
    m_pLoginServers.reset();
    m_pServerGroups.reset();
    m_pEventRegistry.reset();
    m_pUIHandlerConstruct.reset();
    m_pUIConstruct.reset();
    m_pObserver.reset();
}

// A member that answers true hides the message from everything after it. A model that merely
// watches the tick must therefore answer false, or the purge in OnUntaken does not run for that
// tick.
bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    for (const auto& model : m_SystemModels) {
        if (model->OnMessage(message))
            return true;
    }
    // OnUntaken adds new consoles after this loop has ended, so handling a request does not grow
    // the list during its own walk.
    for (const auto& console : m_OpenConsoles) {
        if (console->OnMessage(message))
            return true;
    }
    if (m_pToolUIManager != nullptr && m_pToolUIManager->OnMessage(message))
        return true;
    // Looked up for each message instead of being stored, since the window manager is created and
    // destroyed outside this object's members and may be null.
    Framework::UIHandler::IWndManager* windowManager = Framework::UIHandler::IWndManager::ms_pInstance;
    if (windowManager != nullptr && windowManager->OnMessage(message))
        return true;
    if (m_pConnect != nullptr && m_pConnect->OnMessage(message))
        return true;
    if (m_pEventRegistry != nullptr && m_pEventRegistry->OnMessage(message))
        return true;
    // The selector is a direct member, not a pointer, so it needs no null check and is offered
    // messages even before Construct.
    if (m_SenderSelector.OnMessage(message))
        return true;
    Framework::GameHandler::IProcess* handlers = Framework::GameHandler::IProcess::ms_pInstance;
    if (handlers != nullptr && handlers->OnMessage(message))
        return true;
    // What the game declined goes to the interface: its windows, the focus and the shortcuts.
    Framework::UI::IWindow::IHandler* windows = Framework::UI::IWindow::IHandler::ms_pInstance;
    if (windows != nullptr && windows->OnMessage(message))
        return true;
    return OnUntaken(message);
}

bool Provider::OnUntaken(Framework::System::IMessage* message)
{
    // The casts below rely on the type value alone, so each kType must belong to one message
    // class.
    switch (message->GetType()) {
    case CTimeMsg::kType: {
        const auto* tick = static_cast<const CTimeMsg*>(message);
        // The comparison is strict: after a purge at 5000, a tick at 15000 gives a difference of
        // 10000 and does nothing, while 15001 purges. The last purge time starts at 0.
        if (tick->m_dwGameTime - m_dwLastPurgeTime > m_dwPurgeInterval) {
            using Framework::ResManager::IResource;
            if (IResource::IRepository::ms_pInstance != nullptr)
                IResource::IRepository::ms_pInstance->Purge(m_dwPurgeInterval);
            // Stored even when there is no repository, so the next attempt waits a full interval
            // instead of coming with the next tick.
            m_dwLastPurgeTime = tick->m_dwGameTime;
        }
        // False even after a purge, so the tick still counts as untaken for the caller.
        return false;
    }
    case CConsoleCommandMsg::kType: {
        // Other console words are declined, which lets the caller see that nobody took them.
        if (static_cast<const CConsoleCommandMsg*>(message)->word != kClearProfilerWord)
            return false;
        if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetProfiler() != nullptr)
            IDriverKernel::ms_pInstance->GetProfiler()->Clear();
        // The word counts as taken even when there is no kernel or profiler to clear.
        return true;
    }
    case kOpenConsoleRequest: {
        // The console runs any console word on this client, so it opens only for the developer
        // privilege, the gate of the word that asks for it.
        if (m_pConnect == nullptr || m_pConnect->GetPrivilege() != ::Model::IConnect::kDeveloper) {
            Util::FormatDebug("Model::Center::Provider : console request without the developer privilege dropped\n");
            // A refused request is still consumed, so the caller does not see it as untaken. With
            // no connection model the privilege cannot be read, and the request is refused too.
            return true;
        }
        // If the parts answer none, the list stays as it was and the request still counts as
        // taken. A new console joins the walk from the next message on.
        if (std::unique_ptr<Framework::Model::ISystem> console = m_pParts->MakeOpenConsole())
            m_OpenConsoles.push_back(std::move(console));
        return true;
    }
    default: return false;
    }
}

// Public, so it can also be called outside Construct. An existing root is kept, because replacing
// it would throw away the tables already loaded into its containers.
void Provider::ConstructLogicObject()
{
    Util::FormatDebug("Model::Center::Provider::ConstructLogicObject\n");
    if (m_pLogicObject == nullptr)
        m_pLogicObject = m_pParts->MakeLogicObject();
}

void Provider::ConstructLogicProcess()
{
    Util::FormatDebug("Model::Center::Provider::ConstructLogicProcess\n");
    // As with the logic objects, a second call keeps the root that is already there.
    if (m_pLogicProcess == nullptr)
        m_pLogicProcess = m_pParts->MakeLogicProcess();
}

// The caller owns the result and can delete it through the interface's virtual destructor. Until
// Construct is called, the game mode is the only service made.
IModelCenter* CreateProvider() { return new Provider(); }

} // namespace Model::Center
