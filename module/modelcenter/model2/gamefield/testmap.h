#pragma once
// The map shown behind the character select and character create windows: a real game map opened
// from its map-list row as the game field opens one, without warps, developer words or the game
// model, with the camera placed once from the row.

#include <cstdint>

namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2 {

class CTestMap {
public:
    // Nothing opened, no camera pending.
    CTestMap() = default;
    // Closes the map as the game field closes its own (the day stopped, the fog back to none, the
    // map dropped), so that the scene after it shows nothing of it, and unregisters "grid_visible"
    // when Open registered it.
    virtual ~CTestMap();
    CTestMap(const CTestMap&) = delete;
    CTestMap& operator=(const CTestMap&) = delete;

    // Opens the map of the id: the system environment, the far plane, environment map and terrain
    // lines, the stage's map files, the camera's limits and option; keeps the row's distance and
    // angles for the first message; registers "grid_visible" with one argument. A map id without
    // a row only writes the null log's trace.
    void Open(std::uint16_t mapId);
    // The first message after a successful Open places the camera (distance, horizontal and vertical
    // angle, option) once, whatever the message is. Never takes a message.
    bool OnMessage(Framework::System::IMessage* message);

private:
    float m_fDistance = 0.0f;
    float m_fHorizontal = 0.0f;
    float m_fVertical = 0.0f;
    float m_fOption = 0.0f;
    bool m_bPending = false;
    bool m_bRegistered = false;
};

} // namespace Framework::ModelCenter::Model2
