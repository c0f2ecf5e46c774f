/*
 * Supplies the fallback behaviour for actors and AI strategies that override nothing, so a kind
 * without an AI needs no code for one. Messages are answered as not taken, and requests to a plain
 * strategy end here without an error. Also turns kind numbers into names for log texts.
 */
#include "module/modelcenter/model2/actor/iactor.h"

namespace Framework::ModelCenter::Model2 {

const char* ActorKindName(int kind)
{
    switch (kind) {
    case AT_PC: return "AT_PC";
    case AT_MONSTER: return "AT_MONSTER";
    case AT_NPC: return "AT_NPC";
    case AT_ITEM: return "AT_ITEM";
    case AT_MONEY: return "AT_MONEY";
    case AT_REMOTE: return "AT_REMOTE";
    default: return "";
    }
}

void IActor::OnAction(const Packet::ActionRecord&) {}

// The caller gives up the strategy even when the actor keeps none, so it is deleted here instead
// of leaking. The pointer must not be used after the call; null is harmless.
void IActor::SetAI(IAI* ai) { delete ai; }

IActor::IAI* IActor::GetAI() { return nullptr; }

bool IActor::IsAlive() { return true; }

void IActor::SetControlled(bool) {}

void IActor::IAI::SetControlled(bool) {}

bool IActor::IAI::IsControlled() const { return false; }

bool IActor::IAI::OnMessage(Framework::System::IMessage*) { return false; }

void IActor::IAI::Tick() {}

void IActor::IAI::Attack(const Framework::Sequence::AttackRequest&) {}

void IActor::IAI::MovePos(const Framework::Sequence::MoveRequest&) {}

void IActor::IAI::Stand(const Framework::Sequence::StandRequest&) {}

void IActor::IAI::Warp(const Framework::Sequence::FollowRequest&) {}

void IActor::IAI::CallTeam(const Framework::Sequence::CallRequest&) {}

void IActor::IAI::Summons(const Framework::Sequence::SummonRequest&) {}

} // namespace Framework::ModelCenter::Model2
