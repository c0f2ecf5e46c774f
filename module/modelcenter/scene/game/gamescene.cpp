// The game scene's entry and leave steps. The permanent windows are opened and closed through the
// messages their game handlers give the window manager, handed to it at once so that the windows
// are open when Enter ends and closed before the game model goes. The chat, status, minimap,
// mini-help, servant and target handlers, where they exist, are asked to show and hide themselves
// and post their own messages (the chat handler also makes and deletes a game master's tool
// window); so are the party handler, which shows its status window on entry only for a player in
// a party, the inventory, which redraws the item at the cursor, and the personal store, which is
// closed on leaving.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/shortcut.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/event/handler/game.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/modelcenter/scene/game/shortcut.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/modelcenter/systemmodel/eventsound.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handlers.h"

namespace {

namespace GH = Framework::GameHandler;
namespace GM = Framework::GameHandler::Message;
using Framework::Model::Event::IHandler;

// The window of the status icons and of the map title.
constexpr std::int32_t kStatusWindow = 26;
constexpr std::int32_t kMapTitleWindow = 31;

IHandler::IReference* EventHandlers() { return IHandler::IReference::ms_pInstance; }

Framework::UI::IWindow::IHandler* Keys() { return Framework::UI::IWindow::IHandler::ms_pInstance; }

void GameSound(std::int32_t command, std::uint16_t map)
{
    if (CEventSound::ms_pInstance != nullptr)
        CEventSound::ms_pInstance->Command(command, map);
}

std::uint16_t FieldMap()
{
    const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance;
    return field != nullptr ? field->GetMapId() : 0;
}

bool IsWindowOpen(std::int32_t windowId)
{
    const Framework::UI::IUIHandler::IReference* registry = Framework::UI::IUIHandler::IReference::ms_pInstance;
    return registry != nullptr && registry->IsShown(windowId);
}

// Gives `hand` a new window message of the type.
template <typename Message, typename Hand>
void HandOver(const Hand& hand)
{
    Message message;
    hand(message);
}

// Has the game handler of the interface show or hide its window through `use`; without the handler
// each of the window messages goes to `hand` instead.
template <typename Interface, typename... Messages, typename Hand, typename Use>
void ByHandler(const Hand& hand, const Use& use)
{
    if (Interface* handler = Interface::ms_pInstance)
        use(*handler);
    else
        (HandOver<Messages>(hand), ...);
}

} // namespace

std::vector<CGameScene2::ShortcutMaker> CGameScene2::DefaultShortcuts()
{
    return {[] { return std::make_unique<Framework::Model::Scene::Game::Shortcut::Game>(); },
            [] { return std::make_unique<GH::Chat::Shortcut>(); }, [] { return std::make_unique<GH::MainToolBar::Shortcut>(); },
            [] { return std::make_unique<GH::Inven::Shortcut>(); }, [] { return std::make_unique<GH::AutoPickup::Shortcut>(); }};
}

CGameScene2::CGameScene2() : CGameScene2(Setup{nullptr, nullptr, DefaultShortcuts(), nullptr}) {}

CGameScene2::CGameScene2(Setup setup) : CSceneBase("SceneGame2", true), m_Setup(std::move(setup)) {}

CGameScene2::~CGameScene2()
{
    if (IsEntered())
        Leave();
}

void CGameScene2::Window(Framework::System::IMessage& message)
{
    if (m_Setup.windows) {
        m_Setup.windows(message);
        return;
    }
    if (Framework::UIHandler::IWndManager::ms_pInstance != nullptr)
        Framework::UIHandler::IWndManager::ms_pInstance->OnMessage(&message);
}

void CGameScene2::Enter()
{
    if (IsEntered())
        Leave();
    if (Framework::ModelCenter::IMode::ms_pInstance != nullptr)
        Framework::ModelCenter::IMode::ms_pInstance->SetMode(0);
    m_pInput = std::make_unique<Framework::Model::Event::Handler::Game::Input>();
    m_pNetwork = std::make_unique<Framework::Model::Event::Handler::Game::Network>();
    m_pConsole = std::make_unique<Framework::Model::Event::Handler::Game::Console>();
    if (IHandler::IReference* handlers = EventHandlers()) {
        handlers->Register(m_pInput.get());
        handlers->Register(m_pNetwork.get());
        handlers->Register(m_pConsole.get());
    }
    SceneStage::Execute("ds_zfar 60");
    auto manager = std::make_unique<Framework::ModelCenter::Model2::ModelManager::CModelManager>(m_Setup.modelParts);
    manager->Init();
    m_pModelManager = std::move(manager);
    m_pEventManager = std::make_unique<Framework::ModelCenter::Model2::Event::CEventManager>(m_Setup.eventParts);
    SceneStage::Execute(Util::Format("create_script %d Producer\\shortkey.txt", -1));
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    m_dwPrivilege = connect != nullptr ? connect->GetPrivilege() : Model::IConnect::kOrdinary;
    OpenWindows();
    if (m_dwPrivilege == Model::IConnect::kGameMaster)
        Framework::GameHandler::GameMaster::Create();
    else if (m_dwPrivilege == Model::IConnect::kDeveloper)
        Framework::GameHandler::Developer::Create();
    m_wSoundMap = FieldMap();
    GameSound(CEventSound::kPlay, m_wSoundMap);
    for (const ShortcutMaker& maker : m_Setup.shortcuts) {
        std::unique_ptr<Framework::UI::IWindow::IHandler::IShortcut> shortcut = maker ? maker() : nullptr;
        if (shortcut == nullptr)
            continue;
        if (Framework::UI::IWindow::IHandler* keys = Keys())
            keys->AddShortcut(shortcut.get());
        m_Shortcuts.push_back(std::move(shortcut));
    }
    // The quest windows show the quest state that came with the character.
    if (Framework::GameHandler::IQuest::IReference::ms_pInstance != nullptr)
        Framework::GameHandler::IQuest::IReference::ms_pInstance->Rebuild();
    SceneStage::Execute("rc_skybox 1");
}

void CGameScene2::OpenWindows()
{
    const auto hand = [this](Framework::System::IMessage& message) { Window(message); };
    // The chat handler also makes the game-master tool window of a game master.
    ByHandler<GH::IChat::IUIHandler, GM::Chat::ShowUI, GM::Chat::ShowBubbleUI>(hand, [](auto& chat) { chat.Show(); });
    GM::MainToolBar::ShowUI toolBar;
    Window(toolBar);
    // The status icons open only when not open yet; the handler keeps its own shown flag.
    const auto unlessOpen = [this](Framework::System::IMessage& message) {
        if (!IsWindowOpen(kStatusWindow))
            Window(message);
    };
    ByHandler<GH::IStatus::IUIHandler, GM::Status::ShowUI>(unlessOpen, [](auto& status) { status.Show(); });
    ByHandler<GH::IMinimap::IUIHandler, GM::Minimap::ShowUI, GM::Minimap::HideBigmapUI>(hand, [](auto& minimap) {
        minimap.Show();
        minimap.HideBigmap();
    });
    if (GH::IInven::IReference* inventory = GH::IInven::IReference::ms_pInstance)
        inventory->RefreshCursor();
    Framework::DriverKernel::Table::OptionRecord options;
    if (Framework::DriverKernel::Table::IOptionTable::ms_pInstance != nullptr)
        options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance->GetCurrent();
    if (options.minihelp == 1)
        ByHandler<GH::IMiniHelp::IUIHandler, GM::MiniHelp::ShowUI>(hand, [](auto& help) { help.Show(); });
    GH::IParty::IUIHandler* party = GH::IParty::IUIHandler::ms_pInstance;
    if (party != nullptr && party->GetState() != GH::IParty::kNoParty)
        party->ShowStatus();
    ByHandler<GH::IServant::IUIHandler>(hand, [](auto& servant) { servant.Show(); });
    ByHandler<GH::ITarget::IUIHandler>(hand, [](auto& target) { target.Show(); });
}

void CGameScene2::Leave()
{
    if (!IsEntered())
        return;
    SceneStage::Execute("rc_skybox 0");
    for (std::unique_ptr<Framework::UI::IWindow::IHandler::IShortcut>& shortcut : m_Shortcuts) {
        if (Framework::UI::IWindow::IHandler* keys = Keys())
            keys->RemoveShortcut(shortcut.get());
        shortcut.reset();
    }
    m_Shortcuts.clear();
    CloseWindows();
    if (IsWindowOpen(kMapTitleWindow)) {
        if (Framework::UI::IUIHandler* title = Framework::UI::IUIHandler::IReference::ms_pInstance->Find(kMapTitleWindow))
            title->Show(false);
    }
    if (IUIManager::ms_pInstance != nullptr)
        IUIManager::ms_pInstance->RemoveWindow("skillnoticewindow");
    PostMessageToKernel(new GM::SystemWnd::HideUI());
    PostMessageToKernel(new GM::Option::HideUI());
    GameSound(CEventSound::kStop, m_wSoundMap);
    if (m_dwPrivilege == Model::IConnect::kGameMaster)
        Framework::GameHandler::GameMaster::Destroy();
    else if (m_dwPrivilege == Model::IConnect::kDeveloper)
        Framework::GameHandler::Developer::Destroy();
    m_pModelManager.reset();
    m_pEventManager.reset();
    if (IHandler::IReference* handlers = EventHandlers()) {
        handlers->Unregister(m_pInput.get());
        handlers->Unregister(m_pNetwork.get());
        handlers->Unregister(m_pConsole.get());
    }
    m_pInput.reset();
    m_pNetwork.reset();
    m_pConsole.reset();
}

void CGameScene2::CloseWindows()
{
    const auto hand = [this](Framework::System::IMessage& message) { Window(message); };
    // The chat handler also deletes the game-master tool window.
    ByHandler<GH::IChat::IUIHandler, GM::Chat::HideUI, GM::Chat::HideBubbleUI>(hand, [](auto& chat) { chat.Hide(); });
    GM::MainToolBar::HideUI toolBar;
    Window(toolBar);
    // The bag closes at once, also while a request of the bag waits (which keeps the handler from
    // hiding it); its handler is told, so that the bag key opens it again in the next scene.
    GM::Inven::HideUI inventory;
    Window(inventory);
    if (GH::IInven::IUIHandler* bag = GH::IInven::IUIHandler::ms_pInstance)
        bag->SetWindowShown(0);
    // The windows the tool bar's buttons and the keys flip close through their handlers, which
    // keep whether they are shown: a window left marked shown would take the next press to hide
    // a window that is not there.
    ByHandler<GH::IParty::IUIHandler, GM::Party::HideUI, GM::Party::HideStatus>(hand, [](auto& party) {
        party.Hide();
        party.HideStatus();
    });
    ByHandler<GH::IPCInfo::IUIHandler, GM::PCInfo::HideUI>(hand, [](auto& information) { information.Hide(); });
    ByHandler<GH::IQuest::IUIHandler, GM::Quest::HideUI>(hand, [](auto& quest) { quest.Hide(); });
    ByHandler<GH::ISkill::IUIHandler, GM::Skill::HideUI>(hand, [](auto& skill) { skill.Hide(); });
    ByHandler<GH::IHelpDialog::IUIHandler, GM::HelpDialog::HideUI>(hand, [](auto& help) { help.Hide(); });
    ByHandler<GH::IMinimap::IUIHandler, GM::Minimap::HideUI, GM::Minimap::HideBigmapUI>(hand, [](auto& minimap) {
        minimap.Hide();
        minimap.HideBigmap();
    });
    ByHandler<GH::IServant::IUIHandler, GM::Servant::HideUI>(hand, [](auto& servant) { servant.Hide(); });
    ByHandler<GH::IMiniHelp::IUIHandler, GM::MiniHelp::HideUI>(hand, [](auto& miniHelp) { miniHelp.Hide(); });
    ByHandler<GH::ITarget::IUIHandler>(hand, [](auto& target) { target.Hide(); });
    ByHandler<GH::IGuild::IUIHandler, GM::Guild::HideUI>(hand, [](auto& guild) { guild.Hide(); });
    ByHandler<GH::IStatus::IUIHandler, GM::Status::HideUI>(hand, [](auto& status) { status.Hide(); });
    // The personal store closes with its window: a store in use goes back to none and the bag
    // leaves the store's mode.
    ByHandler<GH::IAuction, GM::Auction::PCStoreHideUI>(hand, [](auto& store) { store.Close(); });
}

bool CGameScene2::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (m_pModelManager != nullptr && m_pModelManager->OnMessage(message))
        return true;
    if (m_pEventManager != nullptr && m_pEventManager->OnMessage(message))
        return true;
    return SceneStage::AnswerEnvWnd(message);
}
