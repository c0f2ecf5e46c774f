#pragma once
// One playing effect instance: the units of one effect description, bound to an owner doll under
// an instance id, timed in passes, drawn as one render unit of the effects group while it exists.
// Instances come from the effect factory's pool.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "module/dollstage/effect.h"
#include "module/dollstage/sketch.h"

namespace Framework::ResManager::Resource::Units {
struct EffectDesc;
}
namespace Framework::DollStage {
class IDoll;
}

namespace Framework::DollStage::Effect {

// How the instance moves while it plays.
enum class EffectPlayMode : std::uint32_t {
    kPlay = 0,
    kPlayPosToPos = 1,
    kPlayPosToDoll = 2,
    kPlayPos = 3,
    kPlayStand = 4,
    kPlayActor = 5,
};

class Provider final : public Sketch::IRenderUnit, public IEffect {
public:
    // Looks up the bone ids of "top" and "center".
    Provider();
    // Takes the id out of the owner doll's effects, leaves the render-unit registry, releases the
    // units and posts the end notice (instance id and owner doll) of an instance that was bound.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // The render unit: while playing, inside when any unit is; the zones of the units on the
    // ground; the records of every enabled, unfinished unit.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool culled) override { m_byCulled = culled ? 1 : 0; }
    bool IsCulled() const override { return m_byCulled != 0; }

    void OnTick(Framework::System::IMessage* tick) override;
    void InitLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line) override;
    void Init(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId) override;
    void Play(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) override;
    void PlayActor(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) override;
    void PlayStand(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) override;
    void Stop() override;
    void PlayPos(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime,
                 const Platform::Vector3& position, const Platform::Vector3& direction) override;
    void PlayPosToPos(const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t start,
                      std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime) override;
    void PlayPosToDoll(const Platform::Vector3& from, std::uint32_t targetDoll, std::uint32_t start,
                       std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime) override;
    void ClearOwner() override { m_pOwnerDoll = nullptr; }
    std::uint32_t GetEffectId() const override { return m_dwEffectId; }

    // The world matrix the units place themselves through for the bone (-1: none), copied to out:
    // the owner doll's (lifted to "top" or "center", or through its bone), the flight's, the
    // place of PlayPos or where the doll stood at PlayStand. An owner gone or hidden stops the
    // units and keeps the matrix as it was.
    const Platform::Matrix& GetTransform(Platform::Matrix& out, std::int32_t bone);
    // The facing on the ground (x, z): the owner doll's, or the direction given to PlayPos.
    const Platform::Vector2& GetDirection2D() const { return m_Direction2D; }
    // The unit direction of the flight; (x, 0, z) of the facing in the stand mode; zero before.
    const Platform::Vector3& GetFlightDirection() const { return m_FlightDir; }

    std::uint32_t GetDollId() const { return m_dwDoll; }
    std::uint32_t GetId() const { return m_dwId; }
    bool IsPlaying() const { return m_byPlaying != 0; }
    EffectPlayMode GetMode() const { return m_Mode; }
    std::uint32_t GetScene() const { return m_dwScene; }
    std::uint32_t GetLoop() const { return m_dwLoop; }
    std::uint32_t GetStart() const { return m_dwStart; }
    std::uint32_t GetLifetime() const { return m_dwLifetime; }
    std::uint32_t GetFlyTime() const { return m_dwFlyTime; }
    std::uint32_t GetEndDoll() const { return m_dwEndDoll; }
    const Platform::Vector3& GetStartPos() const { return m_StartPos; }
    const Platform::Vector3& GetEndPos() const { return m_EndPos; }
    const std::string& GetLineName() const { return m_strLine; }
    // The unit of the key (unit number << 16, or-ed with the 1-based line point), or null.
    IUnit* FindUnit(std::uint32_t key) const;
    std::size_t GetUnitCount() const { return m_Units.size(); }
    // The units in creation order.
    const std::vector<IUnit*>& GetUnits() const { return m_UnitList; }
    // The points of the line (none for an instance off a line).
    std::size_t GetLineCount() const { return m_LinePoints.size(); }
    // Whether the instance is in the render-unit registry.
    bool IsDrawn() const { return m_bDrawn; }
    std::uint32_t GetElapsed() const { return m_dwElapsed; }
    std::uint32_t GetPassTime() const { return m_dwPassTime; }

private:
    // Makes a unit of each unit entry of the effect description that the unit table knows, one per
    // line point on a line.
    void CreateUnits();
    // The owner doll, looked up again; null when it is gone.
    IDoll* RefreshOwner();
    // Keeps the owner doll, instance id and effect, not moving, and looks the doll up.
    void Bind(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId);
    // The owner doll when it is there and visible, now holding the instance id; null otherwise
    // (a missing doll is logged).
    IDoll* JoinOwner();
    // Enters the render-unit registry under the id in the effects group.
    void Draw();
    // The flights' matrices at the current time.
    void FlyToPosition(const Platform::Vector3& target);
    void FlyToDoll(const IDoll& owner, std::int32_t bone);
    // Stops every unit and disables all but particle emitters, which die out.
    void StopUnits();

    // Starts a pass sequence of the scene in the mode.
    void Begin(EffectPlayMode mode, std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime);
    // The end notice of the instance, posted.
    void PostEnd() const;

    std::uint8_t m_byCulled = 0;
    bool m_bBound = false;
    bool m_bDrawn = false;
    std::uint32_t m_dwDoll = 0;
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwEffectId = 0;
    std::uint32_t m_dwLifetime = 0;
    std::uint32_t m_dwLoop = 0;
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwPassTime = 0;
    std::uint32_t m_dwScene = 0;
    std::uint32_t m_dwElapsed = 0;
    std::uint8_t m_byPlaying = 0;
    std::uint8_t m_byAllFinished = 1;
    std::uint8_t m_byMoving = 0;
    std::uint8_t m_byStandDone = 0;
    std::int32_t m_nTopBone = 0;
    std::int32_t m_nCenterBone = 0;
    IDoll* m_pOwnerDoll = nullptr;
    const Framework::ResManager::Resource::Units::EffectDesc* m_pDesc = nullptr;
    std::unordered_map<std::uint32_t, IUnit*> m_Units;
    std::vector<IUnit*> m_UnitList; // in creation order
    EffectPlayMode m_Mode = EffectPlayMode::kPlay;
    std::uint32_t m_dwFlyTime = 0;
    std::uint32_t m_dwEndDoll = 0;
    Platform::Vector3 m_StartPos;
    Platform::Vector3 m_EndPos;
    Platform::Vector2 m_Direction2D{1.0f, 0.0f};
    Platform::Vector3 m_FlightDir;
    Platform::Matrix m_Matrix = Platform::MatrixIdentity();
    std::string m_strLine;
    std::int32_t m_nLineBone = -1;
    std::vector<Platform::Vector3> m_LinePoints;
};

} // namespace Framework::DollStage::Effect
