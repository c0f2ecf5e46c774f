#pragma once
// A local player for tests of code that only asks who and where the player is and whether he
// commands his servant: it answers the actor id, the character and the actor (none when null) and
// the servant targeting that the test gives it, notes the quick slots used by a click, and
// registers as the player's instance.

#include <cstdint>
#include <vector>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"

class StubPlayer final : public Framework::ModelCenter::Model2::IGameUser {
public:
    StubPlayer() { Register(this); }
    ~StubPlayer() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return pc; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return actor; }
    bool IsServantTargeting() const override { return servantTargeting; }
    std::uint32_t GetId() const override { return id; }
    void UseQuickSlot(std::uint32_t slot) override { usedSlots.push_back(slot); }

    Framework::Creature::IPC* pc = nullptr;
    Framework::ModelCenter::Model2::IActor* actor = nullptr;
    bool servantTargeting = false;
    std::uint32_t id = 0;
    std::vector<std::uint32_t> usedSlots;
};
