#pragma once
// Plain actors for tests of code that only reads an actor: a state that keeps what is set, an
// information object with an id and a kind, and an actor made of both with a settable kind, height
// and alive flag, and the remote doll the test gives it. Commands are not kept: the stub state drops
// what it is given.

#include <cstdint>
#include <string>
#include <span>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"

class StubActorState final : public Framework::ModelCenter::Model2::Actor::IActorState {
public:
    using Vector2 = Platform::Vector2;
    using ICommand = Framework::ModelCenter::Model2::Actor::ICommand;

    Vector2 position;
    Vector2 direction{0.0f, 1.0f};
    std::uint16_t sector = 0;
    float height = 0.0f, labelHeight = 0.0f, tableValue = 0.0f, placementValue = 0.0f, auxValue = 0.0f;
    std::uint8_t flag = 0;

    Vector2 GetPosition() const override { return position; }
    void SetPosition(const Vector2& value) override { position = value; }
    std::uint16_t GetSector() const override { return sector; }
    void SetSector(std::uint16_t value) override { sector = value; }
    Vector2 GetDirection() const override { return direction; }
    void SetDirection(const Vector2& value) override { direction = value; }
    float GetHeight() const override { return height; }
    void SetHeight(float value) override { height = value; }
    float GetLabelHeight() const override { return labelHeight; }
    void SetLabelHeight(float value) override { labelHeight = value; }
    float GetTableValue() const override { return tableValue; }
    void SetTableValue(float value) override { tableValue = value; }
    float GetPlacementValue() const override { return placementValue; }
    void SetPlacementValue(float value) override { placementValue = value; }
    float GetAuxValue() const override { return auxValue; }
    void SetAuxValue(float value) override { auxValue = value; }
    std::uint8_t GetFlag() const override { return flag; }
    void SetFlag(std::uint8_t value) override { flag = value; }
    void ExecuteFront() override {}
    bool IsFrontRunning() const override { return true; }
    void PushBack(ICommand*) override {}
    ICommand* Front() const override { return nullptr; }
    bool PopFront() override { return false; }
    void Clear() override {}
    void Append(std::span<ICommand* const>) override {}
};

class StubActorInfo final : public Framework::ModelCenter::Model2::Actor::IActorInfo {
public:
    int kind = Framework::ModelCenter::Model2::AT_PC;
    std::uint32_t id = 0;

    int GetKind() const override { return kind; }
    std::uint32_t GetId() const override { return id; }
    void SetId(std::uint32_t value) override { id = value; }
    float GetMoveSpeed(bool running) const override { return running ? 6.0f : 2.0f; }
    int GetClassValue() const override { return 1; }
    Framework::ICreature* GetLogicCreature() const override { return creature; }
    void GetName(std::string& out) const override { out = name; }

    Framework::ICreature* creature = nullptr; // the logic object, not owned
    std::string name;                         // the name the actor shows
};

class StubActor final : public Framework::ModelCenter::Model2::IActor {
public:
    StubActor(int kind, std::uint32_t id)
    {
        info.kind = kind;
        info.id = id;
    }

    StubActorState state;
    StubActorInfo info;
    bool alive = true;
    // The actor's remote doll (not owned), or null.
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* doll = nullptr;
    int actionType = 0; // the type of the current action (Packet::ActionType)
    int refreshed = 0;  // how often the actor was told to redraw

    int GetKind() const override { return info.kind; }
    Framework::ModelCenter::Model2::Actor::IActorState* GetState() override { return &state; }
    Framework::ModelCenter::Model2::Actor::IActorInfo* GetInfo() override { return &info; }
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return doll; }
    void RefreshDoll() override { ++refreshed; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Platform::Vector2 GetPosition() override { return state.position; }
    Platform::Vector2 GetDirection() override { return state.direction; }
    float GetHeight() override { return state.height; }
    float GetLabelHeight() override { return state.labelHeight; }
    bool IsAlive() override { return alive; }
    int GetActionType() override { return actionType; }
};
