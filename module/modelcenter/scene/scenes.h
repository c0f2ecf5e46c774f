#pragma once
// The eight scenes, from the start menu through login, character selection and creation and the
// pre-game pause into the game, and the two tool scenes. Each takes one object id (ID factory,
// kind 0) while it lives; Enter and Leave mirror each other, so a scene can be entered many times.
// Scenes reach the stage, the renderer and the producers only through console lines.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/scene/iscenemodel.h"

#include "module/modelcenter/model2/event/eventmanager.h"
#include "module/modelcenter/model2/modelmanager.h"
#include "module/ui/window.h"

class CFadeProducer;
class CCharViewer;
class CMaptool;
namespace Framework::Creature {
class IPC;
}
namespace Framework::Model::Event::Handler::Game {
class Input;
class Network;
class Console;
} // namespace Framework::Model::Event::Handler::Game
namespace Framework::UIHandler::Handler::Login {
class LoginWnd;
}
namespace SceneStage {
class Show;
struct Entry;
} // namespace SceneStage
class CReceivePacketMsg;

class CSceneBase : public ISceneModel {
public:
    // Takes the scene's id from the kernel's ID factory (0 without one). windowEvents is what
    // OnWindowEvent answers.
    CSceneBase(std::string name, bool windowEvents);
    // Gives the id back.
    ~CSceneBase() override;
    CSceneBase(const CSceneBase&) = delete;
    CSceneBase& operator=(const CSceneBase&) = delete;

    bool OnWindowEvent(std::uint32_t, Platform::WPARAM, Platform::LPARAM) override { return m_bWindowEvents; }
    const std::string& GetName() const override { return m_strName; }
    void Enter() override {}
    void Leave() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    std::uint32_t GetId() const override { return m_dwId; }

private:
    std::string m_strName;
    bool m_bWindowEvents;
    std::uint32_t m_dwId = 0;
};

// The start menu. Registers the console word "envwnd" while it lives.
class CInitScene final : public CSceneBase {
public:
    CInitScene();
    ~CInitScene() override;

    // Runs "rc_windowmouse 0", selects the packet sender of key 0, starts the start script
    // ("create_script -1 Scene\InitScene.txt") and opens the mode menu (window 0).
    void Enter() override;
    // Closes the mode menu.
    void Leave() override;
    // "envwnd 1" posts the environment window's show message, "envwnd" with anything else its
    // hide message; the mode menu's entries 0 (the game), 2, 4 and 8 (the tools) post the scene
    // change. Those are taken; everything else is not.
    bool OnMessage(Framework::System::IMessage* message) override;
};

// The pause between leaving character selection and entering the game: does nothing.
class CPregameScene final : public CSceneBase {
public:
    CPregameScene() : CSceneBase("ScenePregame", true) {}
};

// The login scene: owns the login window while it is entered.
class CLoginScene final : public CSceneBase {
public:
    // The file in the folder above the program's that keeps the last account.
    static constexpr const char* kAccountFile = "user.config";
    // The background sound key of the login screen.
    static constexpr std::int32_t kSound = 9999;

    CLoginScene();
    ~CLoginScene() override;

    // Plays the login sound, runs "ds_zfar 1000" and makes the login window; when the connection
    // model's list group is not 255 (a group was chosen before) it shows the account panel.
    void Enter() override;
    // Deletes the login window and stops the sound.
    void Leave() override;
    // Offers the message to the login window; true when taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Writes the account as the one line of "user.config"; a failed write is reported. The
    // password never goes there.
    void SaveAccount(const std::string& account);
    // The login window; null while the scene is not entered.
    Framework::UIHandler::Handler::Login::LoginWnd* GetLoginWnd() const { return m_pLoginWnd.get(); }

private:
    std::unique_ptr<Framework::UIHandler::Handler::Login::LoginWnd> m_pLoginWnd;
};

// The character selection: asks the login server for the account's characters once the stage is
// pre-loaded, lists them in window 17, shows the selected one standing on its class's stage map
// and turns the window's commands into connection requests after a fade-out.
class CCharSelectScene2 final : public CSceneBase {
public:
    // At most this many characters are listed.
    static constexpr std::size_t kMaxCharacters = 6;
    // The longest a tick steps the pre-loader, in milliseconds, and the longest tick that steps
    // the fade.
    static constexpr std::uint32_t kPreloadBudget = 200;
    static constexpr std::uint32_t kLongestFadeTick = 300;
    // The stage settings file.
    static constexpr const char* kStageFile = "Producer\\char_selectinfo.txt";

    CCharSelectScene2();
    ~CCharSelectScene2() override;

    void Enter() override;
    void Leave() override;
    // The tick, the list and delete packets, the doll's animation ends, the window's commands and
    // the channel choice (see the source); what the scene does not take goes to the stage map.
    bool OnMessage(Framework::System::IMessage* message) override;

    std::size_t GetCharacterCount() const { return m_Characters.size(); }
    const Framework::Creature::IPC* GetCharacter(std::size_t slot) const;
    std::int32_t GetSelectedSlot() const { return m_nSelected; }
    std::uint8_t GetChannel() const { return m_byChannel; }
    std::int32_t GetPending() const { return m_nPending; }
    bool IsWaitingForPreload() const { return m_bWaitPreload; }
    std::uint32_t GetIdleCount() const { return m_dwIdle; }
    // Whether the shown character's doll has started its grade effect.
    bool IsGradeShown() const { return m_bGradeShown; }
    const SceneStage::Show& GetStage() const { return *m_pStage; }

private:
    void OnTick(std::uint32_t elapsed);
    bool OnPacket(const CReceivePacketMsg& message);
    bool OnCommand(std::uint32_t action, std::uint32_t slot);
    void RequestList();
    void FillList();
    void SelectSlot(std::int32_t slot);
    void ReleaseCharacters();
    void DressDoll(const Framework::Creature::IPC& character, const SceneStage::Entry& entry);
    void PlayIdle(bool special);
    void StartFadeOut();
    Framework::UI::IWindow* Window() const;

    std::map<std::uint8_t, SceneStage::Entry> m_Stages;
    std::vector<Framework::Creature::IPC*> m_Characters;  // owned, given back to the creature pool
    std::size_t m_nEquipped = 0;
    std::size_t m_nNamed = 0;
    std::int32_t m_nSelected = -1;
    std::int32_t m_nSelectedClass = -1;
    std::uint8_t m_byChannel = 255;
    std::int32_t m_nPending = -1;
    bool m_bCheckoutSent = false;
    std::unique_ptr<SceneStage::Show> m_pStage;
    std::uint32_t m_dwIdle = 0;
    bool m_bGradeShown = false;
    std::unique_ptr<CFadeProducer> m_pFade;
    bool m_bWaitPreload = true;
};

// The character creation: four classes to choose from, the class's doll to turn, a start place
// and a name, sent to the login server; back to the selection after a fade-out.
class CCharCreateScene2 final : public CSceneBase {
public:
    static constexpr const char* kStageFile = "Producer\\char_createinfo.txt";
    // The facing's change per millisecond of turning.
    static constexpr float kTurnSpeed = 0.002f;
    // The request's name field, its terminating zero included.
    static constexpr std::uint32_t kNameField = 25;
    // The shortest name, counted in its width on the screen (a syllable 2, an ASCII character 1).
    static constexpr std::uint32_t kShortestName = 4;
    // The longest name in bytes: what the field holds before its zero (24 letters or digits, or
    // eight syllables, which are three bytes each).
    static constexpr std::uint32_t kLongestName = kNameField - 1;

    CCharCreateScene2();
    ~CCharCreateScene2() override;

    void Enter() override;
    void Leave() override;
    bool OnMessage(Framework::System::IMessage* message) override;

    // Whether the name holds only Hangul syllables and ASCII letters and digits (UTF-8), and its
    // width: a syllable counts 2, an ASCII character 1. Width 0 for a refused name.
    static bool IsAllowedName(const std::string& name, std::uint32_t& width);

    std::int32_t GetShownClass() const { return m_nShownClass; }
    float GetFacing() const { return m_fFacing; }
    std::uint8_t GetStartPlace() const { return m_byStartPlace; }
    bool IsWaiting() const { return m_bWaiting; }
    bool IsFilterOn() const { return m_bFilter; }
    std::uint32_t GetIdleCount() const { return m_dwIdle; }
    const SceneStage::Show& GetStage() const { return *m_pStage; }

private:
    void OnTick(std::uint32_t elapsed);
    bool OnCommand(std::uint32_t action, std::uint32_t value);
    void SelectClass(std::int32_t classId);
    void Turn(std::uint32_t elapsed);
    void Replay();
    void CheckAndSend(const std::string& name);
    void OnResult(std::int32_t result);
    Framework::UI::IWindow* Window() const;

    std::map<std::uint8_t, SceneStage::Entry> m_Stages;
    std::int32_t m_nHighlighted = 0;
    std::int32_t m_nShownClass = -1;
    std::uint8_t m_byStartPlace = 0;
    bool m_bWaiting = false;
    bool m_bFilter = true;
    std::uint32_t m_dwIdle = 0;
    float m_fFacing = 2.0f;
    std::int32_t m_nTurning = 0;  // 0 still, 1 left, 2 right
    std::unique_ptr<SceneStage::Show> m_pStage;
    std::unique_ptr<CFadeProducer> m_pFade;
    bool m_bWaitPreload = true;
};

// The game scene: the game model lives while it is entered. Entering registers the three model
// event handlers, makes the game model, opens the permanent windows through their game handlers,
// starts the privileged tools, the map's sound and the game keys; leaving undoes it in its order,
// the windows closing while the game model still lives and the handlers unregistered last. The
// windows that a game handler marks shown close through that handler, so that the marks hold no
// window of the scene left.
class CGameScene2 final : public CSceneBase {
public:
    // Makes one game key handler; null when its game handler is not built.
    using ShortcutMaker = std::function<std::unique_ptr<Framework::UI::IWindow::IHandler::IShortcut>()>;
    // What the scene makes its game model and keys from. Null parts are the program's own; the
    // key makers stand in installation order (the game's keys, chat, tool bar, inventory, auto
    // pick-up), and an empty maker installs nothing.
    struct Setup {
        Framework::ModelCenter::Model2::ModelManager::CModelManager::Parts* modelParts = nullptr;
        Framework::ModelCenter::Model2::Event::CEventManager::Parts* eventParts = nullptr;
        std::vector<ShortcutMaker> shortcuts;
        // Takes the window messages of the game handlers; empty: the window manager.
        std::function<void(Framework::System::IMessage&)> windows;
    };
    // The program's key makers: the game's own keys; the chat, tool bar, inventory and auto
    // pick-up keys come with their game handlers.
    static std::vector<ShortcutMaker> DefaultShortcuts();

    CGameScene2();
    explicit CGameScene2(Setup setup);
    ~CGameScene2() override;

    void Enter() override;
    void Leave() override;
    // The game model first, then the event manager, then "envwnd" (as the start menu answers it).
    bool OnMessage(Framework::System::IMessage* message) override;

    bool IsEntered() const { return m_pModelManager != nullptr; }
    std::size_t GetShortcutCount() const { return m_Shortcuts.size(); }

private:
    void OpenWindows();
    void CloseWindows();
    // Hands a game handler's window message to the window manager (or the setup's taker).
    void Window(Framework::System::IMessage& message);

    Setup m_Setup;
    std::unique_ptr<Framework::Model::Event::Handler::Game::Input> m_pInput;
    std::unique_ptr<Framework::Model::Event::Handler::Game::Network> m_pNetwork;
    std::unique_ptr<Framework::Model::Event::Handler::Game::Console> m_pConsole;
    std::unique_ptr<Framework::ModelCenter::Model2::IModelManager> m_pModelManager;
    std::unique_ptr<Framework::ModelCenter::Model2::Event::IEventManager> m_pEventManager;
    std::vector<std::unique_ptr<Framework::UI::IWindow::IHandler::IShortcut>> m_Shortcuts;
    std::uint32_t m_dwPrivilege = 0;
    std::uint16_t m_wSoundMap = 0;
};

// The map editor's scene: sets the game mode to the map tool's while entered, owns the editor and
// hands it every message.
class CMapToolScene final : public CSceneBase {
public:
    CMapToolScene();
    // Deletes the editor and sets the normal game mode.
    ~CMapToolScene() override;

    // Game mode 1; creates and starts the editor unless it exists; "ds_zfar 10000".
    void Enter() override;
    // Deletes the editor; game mode 0, also when none was made.
    void Leave() override;
    // The editor's answer first; then "envwnd" as the start menu answers it.
    bool OnMessage(Framework::System::IMessage* message) override;
    CMaptool* GetMaptool() const { return m_pMaptool.get(); }

private:
    std::unique_ptr<CMaptool> m_pMaptool;
};

// The character viewer's scene: owns the viewer while entered and hands it every message.
class CCharViewScene final : public CSceneBase {
public:
    CCharViewScene();
    // Deletes the viewer.
    ~CCharViewScene() override;

    // Creates and starts the viewer ("CharViewer.txt") unless it exists.
    void Enter() override;
    // Deletes the viewer.
    void Leave() override;
    // The viewer's answer; not taken without a viewer.
    bool OnMessage(Framework::System::IMessage* message) override;
    CCharViewer* GetViewer() const { return m_pViewer.get(); }

private:
    std::unique_ptr<CCharViewer> m_pViewer;
};
