#pragma once
// The interaction state of the client.

#include "module/gamehandler/gamestate.h"

namespace Framework::GameHandler::GameState {

class Provider final : public IGameState {
public:
    // Registers the instance; the state is Play.
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    void SetState(std::int32_t state) override;
    std::int32_t GetState() const override { return m_nState; }

    // The state's name in the log: "Play State" to "Upgrade State", "Unhandled State" for others.
    static const char* NameOf(std::int32_t state);

private:
    std::int32_t m_nState = kPlay;
};

} // namespace Framework::GameHandler::GameState
