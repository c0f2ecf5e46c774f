#pragma once
// The eight scenes. Their stages are not built yet: each counts how often it was entered and left,
// and the game scene writes down the packets it is offered while it is shown; the start scene
// selects the program's packet sender each time it is entered.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/scene/iscenemodel.h"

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

class CLoginScene final : public CSceneBase {
public:
    CLoginScene() : CSceneBase("SceneLogin") {}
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

class CGameScene2 final : public CSceneBase {
public:
    CGameScene2() : CSceneBase("SceneGame2") {}
    // Writes down the opcode of every received packet offered while shown; takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    const std::vector<std::uint32_t>& GetOfferedPackets() const { return m_Offered; }

private:
    std::vector<std::uint32_t> m_Offered;
};

class CMapToolScene final : public CSceneBase {
public:
    CMapToolScene() : CSceneBase("SceneMapTool") {}
};

class CCharViewScene final : public CSceneBase {
public:
    CCharViewScene() : CSceneBase("SceneCharView") {}
};
