/*
 * Keeps the current interaction state, logs each setting of it by name and stops the local player
 * when the new state is not Play.
 */
#include "module/gamehandler/gamestate/provider.h"

#include <array>
#include <string>

#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"

namespace Framework::GameHandler::GameState {

const char* Provider::NameOf(std::int32_t state)
{
    static constexpr std::array<const char*, 8> kNames = {
        "Play State",  "Trade State", "Shop State",  "Talk State",
        "Storage State", "Store State", "Guild State", "Upgrade State",
    };
    // The state's value is the index, so the names must follow the order of the constants: 3 gives
    // "Talk State", while -1 and 8 give the fallback.
    return state >= 0 && state < static_cast<std::int32_t>(kNames.size()) ? kNames[static_cast<std::size_t>(state)]
                                                                          : "Unhandled State";
}

void Provider::SetState(std::int32_t state)
{
    Util::NullLog(std::string("State 변환 ") + NameOf(m_nState) + " -> " + NameOf(state));
    // Stored before Stop is called, so a state query made from there sees the new state.
    m_nState = state;
    // Before the local player exists there is nobody to stop.
    using Framework::ModelCenter::Model2::IGameUser;
    if (state != kPlay && IGameUser::ms_pInstance != nullptr)
        IGameUser::ms_pInstance->Stop();
}

} // namespace Framework::GameHandler::GameState
