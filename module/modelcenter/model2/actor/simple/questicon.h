#pragma once
// When an NPC asks the server for its quest icon: at once on the first tick on which the local
// player has an actor, and again once 2000 ms after each notice that the icons changed.

#include <cstdint>

#include "share/packet/catalogue.h"

namespace Framework::ModelCenter::Model2::Actor {

class QuestIconRequest {
public:
    // The request (20 bytes, time 0, the NPC's actor id at 16) and the answer.
    static constexpr std::uint32_t kRequestOpcode = NPCPACKETS::CQ_QuestIcon;
    static constexpr std::uint32_t kAnswerOpcode = NPCPACKETS::SA_QuestIcon;
    // The wait after a notice before asking again.
    static constexpr std::uint32_t kRenewDelay = 2000;

    // One tick at server time `now`: sends the request for the NPC when it is due and the local
    // player has an actor, and then waits for the next notice. True when it was sent.
    bool OnTick(std::uint32_t now, bool playerPresent, std::uint32_t npcId);
    // The icons changed: ask again kRenewDelay ms after the next tick.
    void OnNotify();

private:
    bool m_bRequested = false;
    bool m_bTiming = false;
    std::uint32_t m_dwTimerStart = 0;
    std::uint32_t m_dwDelay = 0;
};

} // namespace Framework::ModelCenter::Model2::Actor
