#pragma once
// The client's interaction state: playing, or held by a feature dialog (trade, NPC talk, storage,
// personal store, guild, upgrade). The local player reads it to refuse actions while a dialog
// holds him; the features set it as their dialogs open and close. The last setter wins.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IGameState : public Framework::Common::Singleton<IGameState> {
public:
    // The interaction states.
    static constexpr std::int32_t kPlay = 0;
    static constexpr std::int32_t kTrade = 1;
    static constexpr std::int32_t kShop = 2;  // named only; no feature enters it
    static constexpr std::int32_t kTalk = 3;
    static constexpr std::int32_t kStorage = 4;
    static constexpr std::int32_t kStore = 5;
    static constexpr std::int32_t kGuild = 6;
    static constexpr std::int32_t kUpgrade = 7;

    virtual ~IGameState() = default;
    // Logs "State 변환 <old> -> <new>" with the states' names, stores the new state and, when it
    // is not Play, tells the local player to stop (also when the state does not change).
    virtual void SetState(std::int32_t state) = 0;
    virtual std::int32_t GetState() const = 0;
};

// The current interaction state; Play while there is none.
inline std::int32_t CurrentGameState()
{
    return IGameState::ms_pInstance != nullptr ? IGameState::ms_pInstance->GetState() : IGameState::kPlay;
}

} // namespace Framework::GameHandler
