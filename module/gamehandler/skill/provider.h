#pragma once
// The skill family's singletons, as the registry makes them: the handler the game model calls,
// the skill data, the packet handler and the window side.

#include <cstdint>
#include <string>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/skill/iskill.h"

namespace Framework::GameHandler::Skill {

class Reference final : public ISkill::IReference {
public:
    Reference() { Register(this); }
    // Gives the target back to the target factory.
    ~Reference() override;

    Framework::Article::ISkill* GetCurrentSkill() const override;
    bool SelectSkill(Framework::Article::ISkill* skill) override;
    Framework::Article::ISkill* GetSelectedSkill() const override { return m_pSelected; }
    void ResetSelectedSkill() override { m_pSelected = GetCurrentSkill(); }
    void SetTarget(const ISkill::UseRecord& record) override;
    Framework::Support::ITarget* GetTarget() const override { return m_pTarget; }
    void SetFireRecord(const ISkill::FireRecord& record) override { m_Fire = record; }
    const ISkill::FireRecord& GetFireRecord() const override { return m_Fire; }
    void SetUseRecord(const ISkill::UseRecord& record) override;
    const ISkill::UseRecord& GetUseRecord() const override { return m_Use; }
    bool IsIdle() const override;
    std::uint32_t GetState() const override;
    std::uint16_t GetSkillPoints() const override;
    std::uint16_t GetSelectedIndex() const override;
    std::uint8_t GetSelectedLevel() const override;
    Framework::Article::ISkill::ITree* GetSkillList() const override;
    // Forgets the selected skill and the target (a new player begins).
    void Forget();

private:
    void ReplaceTarget(Framework::Support::ITarget* target);

    ISkill::UseRecord m_Use;
    ISkill::FireRecord m_Fire{};
    Framework::Article::ISkill* m_pSelected = nullptr;
    Framework::Support::ITarget* m_pTarget = nullptr;
};

class Handler final : public ISkill::IHandler {
public:
    Handler() { Register(this); }
    // Detaches the observer through the observer list, which deletes it.
    ~Handler() override;

    const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t number) override;
    bool IsCasting() const override;
    void Reset() override;
    // 11 without a current skill or while the selected one is busy; else the use facade's answer,
    // codes 1, 2, 3 and 7 shown as notices (1 and 7 with their effects).
    std::uint32_t CheckUse() override;
    const Selected* GetSelected() const override;
    // Selects the current skill, takes the request's target, sends CQ_Use, starts the skill on the
    // target, steps the learned skills and shows the use notice.
    void Use(const UseRequest& request) override;
    // Takes the tick and the Cancel message while there is a game user.
    bool OnMessage(Framework::System::IMessage* message) override;
    const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const override;
    std::uint8_t GetLearnedLevel(std::uint16_t number) const override;
    // Mode 3 is the cast-only mode.
    bool IsReportedMode(std::uint32_t mode) const override { return mode == 3; }
    // The state change of a use: the tick at the time and the use record again.
    void BeginUse(std::uint32_t time) override;
    void GetAim(float (&direction)[2]) const override;
    void GetTargetPoint(float (&point)[2]) const override;
    // CQ_Cast from the SKILL record; the cast state becomes 1.
    void SendUse(std::uint32_t time, const Packet::ActionRecord& record) override;
    // The hit becomes the fire record; CQ_Fire goes out once the fire time has come and the skill
    // acts.
    void SendHit(std::uint32_t time, const SkillHit& hit) override;

    void AttachObserver() override;
    // Fire-done is 0 until a tick or Fire finds the fire time come.
    bool Fire(std::uint32_t time, const ISkill::FireRecord& record);
    std::uint8_t IsFireDone() const { return m_byFireDone; }
    std::uint8_t GetCastState() const { return m_byCastState; }
    void OnTick(std::uint32_t time);
    // False while the fire time lies ahead (as a signed 32-bit difference); else SendFire when the
    // selected skill acts, and true.
    bool CheckFire(std::uint32_t time);
    // CQ_Use of the selected skill at the time.
    void SendUse(std::uint32_t time);
    // CQ_Fire from the fire record, once per cast (cast state 1 to 2).
    void SendFire();
    // Finds the learned skill of the index, or null.
    Framework::Article::ISkill* FindLearnedSkill(std::uint16_t index) const;

private:
    std::uint8_t m_byFireDone = 1;
    std::uint8_t m_byCastState = 0;
    mutable Selected m_Selected;
};

class NetHandler final : public ISkill::INetHandler {
public:
    // Registers "show_resetskill".
    NetHandler();
    ~NetHandler() override;

    // The skill packets, each too short for its last field reported and dropped (a slot answer
    // still releases its wait), and the console word.
    bool OnMessage(Framework::System::IMessage* message) override;
    void SendReset() override;
    void SendLevelUp(std::uint16_t index) override;

private:
    Common::ConsoleWords m_Words;
};

class UIHandler final : public ISkill::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }

    bool OnMessage(Framework::System::IMessage* message) override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return m_bShown; }
    void RefreshAll() override;
    const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const override;
    void ShowNotice(const std::string& text) override;
    // The cursor skill becomes none.
    void ClearCursor() override;

private:
    std::uint16_t m_wCursor = 0;
    bool m_bShown = false;
};

// The UI handler's ShowNotice; nothing while it is absent.
void ShowNotice(const std::string& text);

} // namespace Framework::GameHandler::Skill
