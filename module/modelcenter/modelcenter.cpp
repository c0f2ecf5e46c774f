#include "module/modelcenter/modelcenter.h"

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/driverkernel/table/sky.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/server/serverlist.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/handlers.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resource.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicprocess/construct/provider.h"

namespace Model::Center {

namespace {

Provider::Tables g_programTables;

} // namespace

void Provider::Tables::CreateEffectModelTable() { DriverKernelTable::CreateEffectModel(); }
void Provider::Tables::CreateEffectSceneTable() { DriverKernelTable::CreateEffectScene(); }
void Provider::Tables::CreateEffectUnitTable() { DriverKernelTable::CreateEffectUnit(); }
void Provider::Tables::CreateTextTable() { DriverKernelTable::CreateStringRep(); }
void Provider::Tables::CreateSkyTable() { DriverKernelTable::CreateSky(); }
void Provider::Tables::DestroyEffectModelTable() { DriverKernelTable::DestroyEffectModel(); }
void Provider::Tables::DestroyEffectSceneTable() { DriverKernelTable::DestroyEffectScene(); }
void Provider::Tables::DestroyEffectUnitTable() { DriverKernelTable::DestroyEffectUnit(); }
void Provider::Tables::DestroyTextTable() { DriverKernelTable::DestroyStringRep(); }
void Provider::Tables::DestroySkyTable() { DriverKernelTable::DestroySky(); }

// The server lists, each made only when it does not exist yet; deleted channels first.
struct Provider::ServerLists {
    std::unique_ptr<Framework::Model::Server::IGroup> pGroups =
        Framework::Common::MakeIfAbsent<Framework::Model::Server::IGroup, Framework::Model::Server::Group::Provider>();
    std::unique_ptr<Framework::Model::Server::ILogin> pLogins =
        Framework::Common::MakeIfAbsent<Framework::Model::Server::ILogin, Framework::Model::Server::Login::Provider>();
    std::unique_ptr<Framework::Model::Server::IChannel> pChannels =
        Framework::Common::MakeIfAbsent<Framework::Model::Server::IChannel, Framework::Model::Server::Channel::Provider>();
};

Provider::Provider(Tables* tables) : m_pTables(tables != nullptr ? tables : &g_programTables) {}

Provider::~Provider()
{
    m_pConnect.reset();
    Framework::UIHandler::DestroyHandlers();
    Framework::GameHandler::DestroyAll();
    m_pLogicObject.reset();
    m_pLogicProcess.reset();
    m_pServerLists.reset();
    m_pUIConstruct.reset();
    m_pTables->DestroyEffectModelTable();
    m_pTables->DestroyEffectSceneTable();
    m_pTables->DestroyEffectUnitTable();
    m_pTables->DestroyTextTable();
    m_pTables->DestroySkyTable();
}

void Provider::Construct()
{
    if (m_pUIConstruct == nullptr)
        m_pUIConstruct = std::make_unique<Framework::UI::Construct::Provider>();
    Framework::UIHandler::CreateHandlers();
    m_pServerLists = std::make_unique<ServerLists>();
    ConstructLogicObject();
    ConstructLogicProcess();
    LoadCSV();
    Framework::GameHandler::CreateAll();
    m_SenderSelector.InstallSender();
    m_pConnect = std::make_unique<Model::Connect::Provider>();
    PostMessageToKernel(new Model::Message::Scene::Game());
    m_pTables->CreateEffectModelTable();
    m_pTables->CreateEffectSceneTable();
    m_pTables->CreateEffectUnitTable();
    m_pTables->CreateTextTable();
    m_pTables->CreateSkyTable();
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        const auto* tick = static_cast<const CTimeMsg*>(message);
        if (tick->m_dwGameTime - m_dwLastPurgeTime > m_dwPurgeInterval) {
            using Framework::ResManager::IResource;
            if (IResource::IRepository::ms_pInstance != nullptr)
                IResource::IRepository::ms_pInstance->Purge(m_dwPurgeInterval);
            m_dwLastPurgeTime = tick->m_dwGameTime;
        }
    }
    if (m_pConnect != nullptr && m_pConnect->OnMessage(message))
        return true;
    if (m_SenderSelector.OnMessage(message))
        return true;
    Framework::GameHandler::IProcess* handlers = Framework::GameHandler::IProcess::ms_pInstance;
    if (handlers != nullptr && handlers->OnMessage(message))
        return true;
    // What the game declined goes to the interface: its windows, the focus and the shortcuts.
    Framework::UI::IWindow::IHandler* windows = Framework::UI::IWindow::IHandler::ms_pInstance;
    return windows != nullptr && windows->OnMessage(message);
}

} // namespace Model::Center
