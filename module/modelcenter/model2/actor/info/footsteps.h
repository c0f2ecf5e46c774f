#pragma once
// The footstep and clothes-rustle sounds of a walking or running player character, paced by the
// time that passes between the calls.

#include <cstdint>

namespace Framework::ModelCenter::Model2::Actor::Info {

class Footsteps {
public:
    // Who walks: the actor id the events play on, whether it is the local player (only its
    // clothes rustle), its class byte and the sound value of its boots.
    struct Walker {
        std::uint32_t id = 0;
        bool local = false;
        std::uint8_t classByte = 0;
        std::uint32_t bootSound = 0;
    };

    // Counts `elapsed` milliseconds of walking or running on ground of the given kind and plays
    // the rustle (every 200 ms, the local player only, never on ground kinds 5 and 10) and the
    // step (every 550 ms walking, 450 ms running) that fall due.
    void Play(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed);

private:
    void Rustle(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed);
    void Step(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed);

    std::uint32_t m_dwStepTime = 0;
    std::uint32_t m_dwStepVariant = 0;
    std::uint32_t m_dwRustleTime = 0;
    std::uint32_t m_dwRustleVariant = 0;
    std::uint32_t m_dwWalkRustle = 0; // 0 to 6
    std::uint32_t m_dwRunRustle = 0;  // 0 to 4
};

} // namespace Framework::ModelCenter::Model2::Actor::Info
