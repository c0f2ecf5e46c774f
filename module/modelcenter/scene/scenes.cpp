/*
 * Runs the start menu, login, map tool and character viewer scenes on top of a base that holds a
 * scene's name and id. Enter builds the window or tool that a scene needs, OnMessage passes
 * messages to it, and Leave destroys it, so a scene can be entered again from a fresh state. The
 * start menu scene does not switch scenes itself: it turns the chosen mode into a message posted
 * to the kernel. The kernel, sound, mode and factory singletons are tested for null before use,
 * and a missing one skips its step.
 */
#include "module/modelcenter/scene/scenes.h"

#include <string>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/stage.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/modelcenter/systemmodel/eventsound.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/system/console/commandfilter.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handlers.h"

namespace {

IIDFactory* SceneIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

ICommandFilter* SceneWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The mode menu's tool entries and the scenes they ask for.
struct ToolEntry {
    std::int32_t mode;
    const char* scene;
};
// The names must match those the scenes give CSceneBase, such as "SceneMapTool" below.
constexpr ToolEntry kToolEntries[] = {{2, "SceneMapTool"}, {4, "SceneCharView"}, {8, "SceneActionScript"}};

} // namespace

CSceneBase::CSceneBase(std::string name, bool windowEvents) : m_strName(std::move(name)), m_bWindowEvents(windowEvents)
{
    if (IIDFactory* ids = SceneIds())
        m_dwId = ids->Generate(0, __FILE__, __LINE__);
}

CSceneBase::~CSceneBase()
{
    // An id of 0 means that none was taken. Release takes the kind (0, as in Generate) after the
    // file and line, not before them.
    if (m_dwId != 0) {
        if (IIDFactory* ids = SceneIds())
            ids->Release(__FILE__, __LINE__, 0, m_dwId);
    }
}

CInitScene::CInitScene() : CSceneBase("SceneInit", true)
{
    // Registered for the life of the object, not just between Enter and Leave, so the word stays
    // known while another scene is shown; the map tool scene answers it too.
    if (ICommandFilter* words = SceneWords())
        words->Register(SceneStage::kEnvWndWord, 1);
}

CInitScene::~CInitScene()
{
    if (ICommandFilter* words = SceneWords())
        words->Unregister(SceneStage::kEnvWndWord);
}

void CInitScene::Enter()
{
    SceneStage::Execute("rc_windowmouse 0");
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Select(0);
    SceneStage::Execute(Util::Format("create_script %d Scene\\InitScene.txt", -1));
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(Framework::UIHandler::Handler::Common::ModeMenuWnd::kId);
}

void CInitScene::Leave()
{
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Destroy(Framework::UIHandler::Handler::Common::ModeMenuWnd::kId);
}

bool CInitScene::OnMessage(Framework::System::IMessage* message)
{
    // Comes ahead of the null check, so AnswerEnvWnd can be handed a null message.
    if (SceneStage::AnswerEnvWnd(message))
        return true;
    if (message == nullptr || message->GetType() != CModeMenuMsg::kType)
        return false;
    const std::int32_t mode = static_cast<const CModeMenuMsg*>(message)->m_nMode;
    if (mode == 0) {
        PostMessageToKernel(new Model::Message::Scene::Game());
        return true;
    }
    // Mode 4, for example, matches the second entry and posts Tool("SceneCharView"). Modes without
    // an entry, such as 1 and 14, fall through and are reported as not taken.
    for (const ToolEntry& entry : kToolEntries) {
        if (entry.mode == mode) {
            PostMessageToKernel(new Model::Message::State::Tool(entry.scene));
            return true;
        }
    }
    return false;
}

CLoginScene::CLoginScene() : CSceneBase("SceneLogin", false) {}

CLoginScene::~CLoginScene() = default;

void CLoginScene::Enter()
{
    if (CEventSound::ms_pInstance != nullptr)
        CEventSound::ms_pInstance->Command(CEventSound::kPlay, kSound);
    SceneStage::Execute("ds_zfar 1000");
    // Entering again without Leave keeps the window and what it holds.
    if (m_pLoginWnd == nullptr)
        m_pLoginWnd = std::make_unique<Framework::UIHandler::Handler::Login::LoginWnd>(this);
    // With no connection, or a list group of 255, the login panel is not asked for here.
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    if (connect != nullptr && connect->GetServerSelection().byListGroup != 255)
        m_pLoginWnd->ShowLoginPanel();
}

void CLoginScene::Leave()
{
    m_pLoginWnd.reset();
    if (CEventSound::ms_pInstance != nullptr)
        CEventSound::ms_pInstance->Command(CEventSound::kStop, kSound);
}

bool CLoginScene::OnMessage(Framework::System::IMessage* message)
{
    // Before Enter and after Leave there is no window, and the message counts as not taken.
    return m_pLoginWnd != nullptr && m_pLoginWnd->OnMessage(message);
}

void CLoginScene::SaveAccount(const std::string& account)
{
    using Framework::DriverKernel::Data::ILoader;
    Framework::DriverKernel::Data::Text2 text;
    text.AddLine(account);
    // The two parts are joined without a separator, so one of them has to supply it.
    const std::string path = Framework::DriverKernel::Data::Loader::RootFolder() + kAccountFile;
    // A missing loader counts as a failed save. The failure is only logged; the caller does not
    // learn of it.
    if (ILoader::ms_pInstance == nullptr || !ILoader::ms_pInstance->Save(path, text))
        Util::FormatDebug("The last account could not be written to %s %s(%d)", path.c_str(), __FILE__, __LINE__);
}

CMapToolScene::CMapToolScene() : CSceneBase("SceneMapTool", true) {}

// Puts the mode back to normal even when the scene is destroyed while entered.
CMapToolScene::~CMapToolScene() { Leave(); }

void CMapToolScene::Enter()
{
    // Set before the tool is made, so its constructor and Init already run in map tool mode; Leave
    // goes the other way round and destroys the tool before changing the mode.
    if (Framework::ModelCenter::IMode::ms_pInstance != nullptr)
        Framework::ModelCenter::IMode::ms_pInstance->SetMode(Framework::ModelCenter::IMode::kMapTool);
    if (m_pMaptool == nullptr) {
        m_pMaptool = std::make_unique<CMaptool>();
        m_pMaptool->Init();
    }
    SceneStage::Execute("ds_zfar 10000");
}

void CMapToolScene::Leave()
{
    m_pMaptool.reset();
    if (Framework::ModelCenter::IMode::ms_pInstance != nullptr)
        Framework::ModelCenter::IMode::ms_pInstance->SetMode(Framework::ModelCenter::IMode::kNormal);
}

bool CMapToolScene::OnMessage(Framework::System::IMessage* message)
{
    // The tool has first claim on a message; only what it declines is tried as the window word.
    if (m_pMaptool != nullptr && m_pMaptool->OnMessage(message))
        return true;
    return SceneStage::AnswerEnvWnd(message);
}

CCharViewScene::CCharViewScene() : CSceneBase("SceneCharView", true) {}

CCharViewScene::~CCharViewScene() = default;

void CCharViewScene::Enter()
{
    // A second Enter must not replace the running viewer or repeat its Init.
    if (m_pViewer != nullptr)
        return;
    m_pViewer = std::make_unique<CCharViewer>();
    m_pViewer->Init("CharViewer.txt");
}

void CCharViewScene::Leave() { m_pViewer.reset(); }

bool CCharViewScene::OnMessage(Framework::System::IMessage* message)
{
    return m_pViewer != nullptr && m_pViewer->OnMessage(message);
}
