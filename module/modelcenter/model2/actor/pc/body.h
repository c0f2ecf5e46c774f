#pragma once
// The parts of a PC-like actor (player character, monster or servant), which the actor owns and
// its action controller, effect player and message handler share.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"

class CConsoleCommandMsg;

namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2::Actor::PC {

class EffectPlayer;

// What the console word "testskill" sets on every PC-like actor: while the action number is not
// 0, every MOTION of the actor plays that skill motion instead.
struct TestSkill {
    std::uint8_t style = 0;
    std::uint32_t action = 0;
    std::uint32_t effect = 0;
};

// Reads the console line "testskill [style] [action] [effect]": each argument is the low 16 bits
// of its decimal value, the style their low byte. False, and nothing changes, for any other line.
bool ReadTestSkill(const CConsoleCommandMsg& command, TestSkill& skill);

struct Body {
    std::unique_ptr<IActorState> state;
    std::unique_ptr<IActorInfo> info;
    // Null until SetAI.
    std::unique_ptr<IActor::IAI> ai;
    std::unique_ptr<RemoteDoll::CRemoteDoll> doll;
    // The actor itself.
    IActor* owner = nullptr;
    // The actor's effect player (owned by the actor).
    EffectPlayer* effects = nullptr;
    TestSkill testSkill;

    std::uint32_t GetId() const { return info->GetId(); }
    int GetKind() const { return info->GetKind(); }
};

// Posts the message through the kernel; without a kernel it is deleted.
void Post(Framework::System::IMessage* message);

} // namespace Framework::ModelCenter::Model2::Actor::PC
