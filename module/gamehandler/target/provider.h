#pragma once
// The target feature's singletons as the registry makes them: the net handler (the selection
// message and the tick), the reference with its ground and creature states, and the window logic.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "module/gamehandler/target.h"

namespace Framework::GameHandler::Target {

// What one state keeps of its target.
struct Info {
    float fPosition[3] = {0.0f, 0.0f, 0.0f}; // ground: x, ground height, y
    std::int32_t nActorKind = -1;            // -1: no creature
    std::uint32_t dwLevel = 0;
    float fHitPoints = 0.0f;
    float fMaxHitPoints = 0.0f;
    std::uint32_t dwSpare = 0;
    std::string strName;
    std::uint32_t dwActor = 0;
    std::uint32_t dwEffect = 0; // the selection effect's or the indicator's id, 0 for none
};

class Reference final : public ITarget::IReference {
public:
    // One kind of target: the ground point or the creature.
    class IState {
    public:
        virtual ~IState() = default;
        virtual void Select(const ITarget::Selection& selection) = 0;
        // True when the state still holds a readable target.
        virtual bool OnTick(std::uint32_t elapsed) = 0;
        virtual std::uint32_t GetKind() const = 0;
        virtual const Info& GetInfo() const = 0;
    };

    // Makes both states; the kind is none.
    Reference();
    // Deletes both states (the creature's effect and the ground indicator go with them).
    ~Reference() override;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    std::uint32_t GetTargetId() const override { return Creature().dwActor; }
    void OnTick(std::uint32_t elapsed) override;
    void SetTarget(const ITarget::Selection& selection) override;
    float GetHitPointRatio() const override;
    void GetName(std::string& name) const override { name = Creature().strName; }
    std::uint16_t GetLevel() const override { return static_cast<std::uint16_t>(Creature().dwLevel); }
    std::int32_t GetActorKind() const override { return Creature().nActorKind; }
    std::uint32_t GetKind() const override { return m_dwKind; }
    void SetKind(std::uint32_t kind) override { m_dwKind = kind; }
    // The state of the kind (0 ground, 1 creature).
    const IState& State(std::uint32_t kind) const { return *m_States[kind]; }

private:
    const Info& Creature() const { return m_States[ITarget::kCreature]->GetInfo(); }

    std::uint32_t m_dwKind = ITarget::kNone;
    std::array<std::unique_ptr<IState>, 2> m_States;
};

class NetHandler final : public ITarget::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    // Ticks the reference (not taken) and takes the selection message.
    bool OnMessage(Framework::System::IMessage* message) override;
};

class UIHandler final : public ITarget::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool OnMessage(Framework::System::IMessage* /*message*/) override { return false; }
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return m_bShown; }
    bool IsTargetPlayer() const override;
    float GetHitPointRatio() const override;
    void GetName(std::string& name) const override;
    std::uint32_t GetTargetId() const override;
    std::uint16_t GetLevel() const override;
    void RefreshAll() override;
    void RefreshContents() override;

private:
    bool m_bShown = false;
};

} // namespace Framework::GameHandler::Target
