#pragma once
// The eight scenes. Their stages are not built yet: each counts how often it was entered and left,
// and the game scene writes down the packets it is offered while it is shown and runs the game
// model; the start scene selects the program's packet sender each time it is entered.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/scene/iscenemodel.h"

namespace Framework::ModelCenter::Model2 {
class IModelManager;
namespace Event {
class IEventManager;
}
} // namespace Framework::ModelCenter::Model2
namespace Framework::UIHandler::Handler::Login {
class LoginWnd;
}

class CSceneBase : public ISceneModel {
public:
    explicit CSceneBase(std::string name) : m_strName(std::move(name)) {}

    const std::string& GetName() const override { return m_strName; }
    void Enter() override
    {
        ++m_dwEntered;
        m_bShown = true;
    }
    void Leave() override
    {
        ++m_dwLeft;
        m_bShown = false;
    }
    bool OnMessage(Framework::System::IMessage*) override { return false; }

    std::uint32_t GetEnterCount() const { return m_dwEntered; }
    std::uint32_t GetLeaveCount() const { return m_dwLeft; }
    bool IsShown() const { return m_bShown; }

private:
    std::string m_strName;
    std::uint32_t m_dwEntered = 0;
    std::uint32_t m_dwLeft = 0;
    bool m_bShown = false;
};

class CInitScene final : public CSceneBase {
public:
    CInitScene() : CSceneBase("SceneInit") {}
    // Selects the program's packet sender (key 0).
    void Enter() override;
};

// The login scene: owns the login window, made at the first entry and kept while the scene lives.
class CLoginScene final : public CSceneBase {
public:
    // The file beside the program that keeps the last account.
    static constexpr const char* kAccountFile = "user.config";

    CLoginScene();
    ~CLoginScene() override;

    // Makes the login window at the first entry; when a server group was chosen before (the
    // connection model's list group is not 255) it shows the account panel.
    void Enter() override;
    // Offers the message to the login window (the age-rating message is its); true when taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Writes the account as the one line of "user.config" in the program's folder. The password
    // never goes there.
    void SaveAccount(const std::string& account);
    // The login window; null before the first entry.
    Framework::UIHandler::Handler::Login::LoginWnd* GetLoginWnd() const { return m_pLoginWnd.get(); }

private:
    std::unique_ptr<Framework::UIHandler::Handler::Login::LoginWnd> m_pLoginWnd;
};

class CCharSelectScene2 final : public CSceneBase {
public:
    CCharSelectScene2() : CSceneBase("SceneCharSelect") {}
};

class CCharCreateScene2 final : public CSceneBase {
public:
    CCharCreateScene2() : CSceneBase("SceneCharCreate") {}
};

class CPregameScene final : public CSceneBase {
public:
    CPregameScene() : CSceneBase("ScenePregame") {}
};

// The game scene: the game model lives while it is entered. Entering makes the game model
// manager (and opens it) and then the event manager, then the game-master commands for an account
// of privilege 1 or the developer commands for privilege 2; leaving deletes the game-master and
// developer commands, then the managers in the order they were made.
class CGameScene2 final : public CSceneBase {
public:
    CGameScene2();
    ~CGameScene2() override;

    void Enter() override;
    void Leave() override;
    // Writes down the opcode of every received packet offered while shown, then offers the
    // message to the model manager and then to the event manager; the first taker ends the walk.
    bool OnMessage(Framework::System::IMessage* message) override;
    const std::vector<std::uint32_t>& GetOfferedPackets() const { return m_Offered; }

private:
    std::vector<std::uint32_t> m_Offered;
    std::unique_ptr<Framework::ModelCenter::Model2::IModelManager> m_pModelManager;
    std::unique_ptr<Framework::ModelCenter::Model2::Event::IEventManager> m_pEventManager;
};

class CMapToolScene final : public CSceneBase {
public:
    CMapToolScene() : CSceneBase("SceneMapTool") {}
};

class CCharViewScene final : public CSceneBase {
public:
    CCharViewScene() : CSceneBase("SceneCharView") {}
};
