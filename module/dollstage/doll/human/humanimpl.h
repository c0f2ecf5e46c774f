#pragma once
// The human doll: the drawn and animated form of a creature of the world (player characters, NPCs
// and monsters). It carries the doll's identity and its visibility, pick and split flags, shows
// itself to the render-unit registry (group 0) and the creature registry, and leaves the rest to
// its main body.

#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/sketch.h"
#include "share/collision/creature.h"

class CCreateHumanDollMsg;
class CDollCommandMsg;

namespace Framework::DollStage::Doll::Human {

class HumanImpl final : public IDoll,
                        public Sketch::IRenderUnit,
                        public Framework::Collision::ICreature,
                        public IMeshStatusHolder {
public:
    // The doll of the create message on its main body (owned; must not be null): the message's
    // doll id, parent id, intersectable flag, user value (its class word), monster type and split
    // effect kind (its display flags A and B). Visible, not culled, not yet attached.
    HumanImpl(std::unique_ptr<IMainBody> body, const CCreateHumanDollMsg& message);
    // Detaches the doll, then deletes the main body.
    ~HumanImpl() override;
    HumanImpl(const HumanImpl&) = delete;
    HumanImpl& operator=(const HumanImpl&) = delete;

    // The doll.
    std::uint32_t GetId() const override { return m_dwId; }
    std::uint32_t GetParentId() const override { return m_dwParentId; }
    // Registers the render unit in group 0 under the doll id, tells the main body it is in view
    // unless culled, and registers the creature face.
    void Attach() override;
    // Undoes what Attach registered, then ends the doll's effect instances. Runs again harmlessly.
    void Detach() override;
    // The tick registers the render unit again and goes to the main body; the messages addressed to
    // this doll that the doll keeps for itself (pick flag, command batch, death effect, collision,
    // visibility) are taken here; everything else is the main body's answer.
    bool OnMessage(Framework::System::IMessage* message) override;
    std::uint32_t GetUserValue() const override { return m_dwUserValue; }
    // The "weaponline" dummy part of the named linked body; false when none adds a line.
    bool GetWeaponLine(BodyLines& line, const std::string& linkedBody) override;
    void GetWorldMatrix(Platform::Matrix& world) const override;
    // Half the body height.
    float GetSize() const override;
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& matrix) const override;
    void GetDirection(float& x, float& z) const override;
    DollClass GetClass() const override { return DollClass::Human; }
    bool IsVisible() const override { return m_byVisible != 0; }

    // The render unit: outside beyond the camera's cull ring, else outside only when the body's box
    // lies wholly outside the frustum; zones under the box's x and z extent; collected while
    // visible and not culled.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    // A change of the mark tells the main body it is in view exactly when not culled.
    void SetCulled(bool culled) override;
    bool IsCulled() const override { return m_byCulled != 0; }

    // The creature face: picked only while visible, not culled and intersectable, the hit then
    // naming the doll.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;
    float GetRadius() override { return GetSize(); }
    std::uint32_t GetOwnerId() override { return m_dwId; }
    Platform::Vector2 GetPosition() override;
    float GetHeight() override;
    Platform::Vector3 GetPosition3D() override;

    // Lays or lifts a mesh status on the doll's meshes (the gate body's status table); nothing
    // once the doll has split.
    void AddMeshStatus(std::uint8_t id, Linked::MeshStatusRef status) override;
    void RemoveMeshStatus(std::uint8_t id) override;

    // The flags and values taken from the create message and the doll's messages.
    bool IsIntersectable() const { return m_byIntersectable != 0; }
    bool IsSplitDone() const { return m_bySplitDone != 0; }
    std::uint8_t GetMonsterType() const { return m_byMonsterType; }
    std::uint8_t GetSplitEffectKind() const { return m_bySplitEffectKind; }
    // The main body the doll forwards to (owned by the doll).
    IMainBody& GetMainBody() { return *m_pMainBody; }

private:
    bool IsForThisDoll(const Framework::System::IMessage* message) const;
    void RunCommands(const CDollCommandMsg& batch);
    // Splits the doll by the command (the split script run in the program's Lua state); the main
    // body stays as it is when the split fails.
    void Split(const TDoll::CSplitCmd& command);
    Linked::IGateBody* WholeGateBody();

    std::uint32_t m_dwId = 0xFFFFFFFF;
    std::uint32_t m_dwParentId = 0;
    std::uint8_t m_byVisible = 1;
    std::uint8_t m_byCulled = 0;
    std::uint8_t m_byIntersectable = 0;
    std::unique_ptr<IMainBody> m_pMainBody;
    std::uint32_t m_dwUserValue = 0;
    std::uint8_t m_bySplitDone = 0;
    std::uint8_t m_bySplitEffectKind = 0;
    std::uint8_t m_byMonsterType = 0;
    // What Attach registered, so that Detach removes only that.
    bool m_bUnitRegistered = false;
    bool m_bCreatureRegistered = false;
};

} // namespace Framework::DollStage::Doll::Human
