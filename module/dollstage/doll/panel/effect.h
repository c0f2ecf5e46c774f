#pragma once
// An effect scene played on an interface panel: the panel units of one effect description, one
// set per placement of the panel item's weapon line (or one set without), timed in passes of a
// duration and drawn into the panel's record. Owned by its panel doll.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "module/dollstage/doll.h"
#include "platform/math/math3d.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::ResManager::Resource::Units {
struct DummyPart;
struct EffectSceneDesc;
}

namespace Framework::DollStage::Doll::Panel {

class Effect {
public:
    Effect();
    // Gives every unit back to the panel-unit factory.
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // The effect of the id from the effect scene table, one panel unit per unit entry under the
    // key (unit number << 16); a missing effect only leaves no units. The units and placements of
    // an earlier call are dropped first, also for the same scene.
    void SetScene(std::uint32_t scene);
    // The same with the source's points as placements (none when it has none): n units per unit
    // entry under the keys (unit number << 16) | 1..n.
    void SetSceneWithPlacements(std::uint32_t scene, const Framework::ResManager::Resource::Units::DummyPart& source);
    // Plays the scene of the model key in passes of duration ms, loop passes (0: endless), the
    // units starting start ms into their run; each unit of a placement stands on it. A missing
    // model key only writes a trace and plays nothing.
    void Play(std::uint32_t loop, std::uint32_t start, std::uint32_t modelKey, std::uint32_t duration);
    // Stops (flag false) or rewinds (true) every unit; every unit but the particle emitters is
    // enabled as the flag says.
    void Restart(bool flag);
    // A tick advances a playing effect; nothing is taken.
    bool OnMessage(Framework::System::IMessage* message);
    // Advances the effect by dt ms: once the loop count is spent and every unit has finished it
    // stops playing; otherwise the units step, and past the duration they are rewound while passes
    // remain.
    void OnTick(std::uint32_t dt);
    // Every enabled, unfinished unit draws into the record through the transform inside the
    // viewport.
    void Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                 std::int32_t y0, std::int32_t y1);

    std::uint32_t GetScene() const { return m_dwScene; }
    bool IsPlaying() const { return m_bPlaying; }
    std::uint32_t GetTotalTime() const { return m_dwTotal; }
    std::uint32_t GetSinceRestart() const { return m_dwSince; }
    // The unit of the key, or null.
    IUnit* FindUnit(std::uint32_t key) const;
    std::size_t GetUnitCount() const { return m_Units.size(); }
    std::size_t GetPlacementCount() const { return m_Placements.size(); }
    const Platform::Matrix& GetTransform() const { return m_Transform; }

private:
    void BuildUnits();
    void ReleaseUnits();

    std::uint32_t m_dwDuration = 0;
    std::uint32_t m_dwLoop = 0;
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwSince = 0;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwScene = 0;
    bool m_bAllFinished = false;
    std::map<std::uint32_t, IUnit*> m_Units;
    const std::map<std::uint32_t, std::shared_ptr<Framework::ResManager::Resource::Units::EffectSceneDesc>>* m_pModels = nullptr;
    bool m_bPlaying = false;
    Platform::Matrix m_Transform = Platform::MatrixIdentity();
    std::vector<Platform::Vector3> m_Placements;
};

} // namespace Framework::DollStage::Doll::Panel
