#include "module/modelcenter/scene/scenes.h"

#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/event/eventmanager.h"
#include "module/modelcenter/model2/modelmanager.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/uihandler/handler/login/loginwnd.h"

void CInitScene::Enter()
{
    CSceneBase::Enter();
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Select(0);
}

CLoginScene::CLoginScene() : CSceneBase("SceneLogin") {}

CLoginScene::~CLoginScene() = default;

void CLoginScene::Enter()
{
    CSceneBase::Enter();
    if (m_pLoginWnd == nullptr)
        m_pLoginWnd = std::make_unique<Framework::UIHandler::Handler::Login::LoginWnd>(this);
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    if (connect != nullptr && connect->GetServerSelection().byListGroup != 255)
        m_pLoginWnd->ShowLoginPanel();
}

bool CLoginScene::OnMessage(Framework::System::IMessage* message)
{
    return m_pLoginWnd != nullptr && m_pLoginWnd->OnMessage(message);
}

void CLoginScene::SaveAccount(const std::string& account)
{
    using Framework::DriverKernel::Data::ILoader;
    Framework::DriverKernel::Data::Text2 text;
    text.AddLine(account);
    if (ILoader::ms_pInstance != nullptr)
        ILoader::ms_pInstance->Save(Framework::DriverKernel::Data::Loader::ExecutableFolder() + kAccountFile, text);
}

CGameScene2::CGameScene2() : CSceneBase("SceneGame2") {}

CGameScene2::~CGameScene2()
{
    m_pModelManager.reset();
    m_pEventManager.reset();
}

void CGameScene2::Enter()
{
    CSceneBase::Enter();
    // A second entry starts the game model afresh.
    m_pModelManager.reset();
    m_pEventManager.reset();
    m_pModelManager = std::make_unique<Framework::ModelCenter::Model2::ModelManager::CModelManager>();
    m_pModelManager->Init();
    m_pEventManager = std::make_unique<Framework::ModelCenter::Model2::Event::CEventManager>();
    // The game-master and developer commands of a privileged account.
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    const std::uint32_t privilege = connect != nullptr ? connect->GetPrivilege() : 0;
    if (privilege == Model::IConnect::kGameMaster)
        Framework::GameHandler::GameMaster::Create();
    if (privilege == Model::IConnect::kDeveloper)
        Framework::GameHandler::Developer::Create();
}

void CGameScene2::Leave()
{
    Framework::GameHandler::GameMaster::Destroy();
    Framework::GameHandler::Developer::Destroy();
    m_pModelManager.reset();
    m_pEventManager.reset();
    CSceneBase::Leave();
}

bool CGameScene2::OnMessage(Framework::System::IMessage* message)
{
    if (IsShown() && message != nullptr && message->GetType() == CReceivePacketMsg::kType)
        m_Offered.push_back(static_cast<const CReceivePacketMsg*>(message)->m_dwOpcode);
    if (m_pModelManager != nullptr && m_pModelManager->OnMessage(message))
        return true;
    return m_pEventManager != nullptr && m_pEventManager->OnMessage(message);
}
