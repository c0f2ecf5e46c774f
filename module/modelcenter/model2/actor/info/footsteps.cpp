/*
 * Paces two independent sounds by adding up the elapsed time of each call. Play feeds the same
 * time to Rustle and Step, which each keep their own timer and variant, so one falling due does
 * not disturb the other. A timer restarts from 0 when its sound plays, so a long gap yields one
 * sound, not several.
 */
#include "module/modelcenter/model2/actor/info/footsteps.h"

#include "module/modelcenter/eventeffect/eventeffect.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

constexpr std::uint32_t kRustleEvery = 200;
constexpr std::uint32_t kWalkStepEvery = 550;
constexpr std::uint32_t kRunStepEvery = 450;
constexpr std::uint32_t kWalkRustles = 7;
constexpr std::uint32_t kRunRustles = 5;

bool IsSilentGround(std::uint32_t groundKind) { return groundKind == 5 || groundKind == 10; }

} // namespace

void Footsteps::Play(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed)
{
    Rustle(walker, walking, groundKind, elapsed);
    Step(walker, walking, groundKind, elapsed);
}

void Footsteps::Rustle(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed)
{
    // Time also counts on silent ground, so the local player's rustle may sound on the first call
    // after leaving it.
    m_dwRustleTime += elapsed;
    if (IsSilentGround(groundKind) || !walker.local || m_dwRustleTime < kRustleEvery)
        return;
    const std::uint32_t cloth = walker.classByte != 0 && walker.classByte != 3 ? 1 : 0;
    const EventKey rustle{16, cloth, groundKind, m_dwRustleVariant, walker.id};
    if (walking) {
        PlayEventEffectBetween(rustle, m_dwWalkRustle);
        m_dwWalkRustle = (m_dwWalkRustle + 1) % kWalkRustles;
    } else {
        PlayEventEffectBetween(rustle, m_dwRunRustle);
        PlayEventEffectBetween({17, 0, groundKind, 0, walker.id}, m_dwRunRustle);
        m_dwRunRustle = (m_dwRunRustle + 1) % kRunRustles;
    }
    // Alternates between 0 and 1, shared by walking and running.
    m_dwRustleVariant ^= 1;
    m_dwRustleTime = 0;
}

void Footsteps::Step(const Walker& walker, bool walking, std::uint32_t groundKind, std::uint32_t elapsed)
{
    m_dwStepTime += elapsed;
    // The timer is shared by both gaits: after 460 ms of walking, a change to running plays a step
    // at once.
    if (m_dwStepTime < (walking ? kWalkStepEvery : kRunStepEvery))
        return;
    PlayEventEffect(walking ? 1 : 2, walker.bootSound, groundKind, m_dwStepVariant, walker.id);
    m_dwStepVariant ^= 1;
    m_dwStepTime = 0;
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
