#pragma once
// The gate body of a human doll: the holder of its linked bodies and of its mesh statuses.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/linked.h"

namespace Framework::DollStage::Doll::Linked {

class CGateBody final : public IGateBody {
public:
    // Status ids up to this one each have their own entry; the ids above share the top entry.
    static constexpr std::uint8_t kLastTableStatus = 100;

    // Empty, inactive, without a parent; the animation remembered is the standing one at phase 0.
    CGateBody() = default;

    // Create commands with an empty parent name make a linked body here (not taken when the
    // construct makes none); destroy commands remove the first linked body of the name; every
    // other command, and a destroy command for a name none has, goes to the linked bodies in order.
    bool Execute(const TDoll::ICommand& command) override;
    // The hit nearest to the ray's origin among the linked bodies (the earlier on a tie).
    bool Intersect(const IntersectQuery& ray, PickResult& hit) override;
    // Every linked body adds its parts while active.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    // The union of the linked bodies' boxes; (-1, -1, -1) to (1, 1, 1) without any.
    void GetBounds(Math::Box& box) override;
    void CollectTrace(TraceDesc& trace, std::vector<LinkedMeshEntry>& entries) override;
    // The first linked body that has the bone answers.
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    bool GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out) override;
    // The parent's (-1, the gate itself and the identity without one).
    std::int32_t GetDollId() const override;
    IBody* GetMainBody() override;
    void GetWorldMatrix(Platform::Matrix& out) const override;
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override;
    void GetPosition(float& x, float& z) const override;
    float GetHeight() const override { return 0.0f; }
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return kBodyGate; }

    void FindLine(BodyLines& line, const std::string& body, const std::string& part) override;
    void SetParent(IBody* parent) override { m_pParent = parent; }
    void PlayAnimation(const TDoll::AnimationKey& key, float phase) override;
    void PlayAnimationScaled(const TDoll::AnimationKey& key, float phase, float speed) override;
    void UpdateAnimation(float from, float to, float seconds) override;
    void SetActive(bool active) override;
    bool HasGround() override;
    MeshStatusRef FindStatus(std::uint8_t id) const override;
    MeshStatusRef GetTopStatus(std::uint8_t& id) const override;
    void AddStatus(std::uint8_t id, MeshStatusRef status) override;
    void RemoveStatus(std::uint8_t id) override;
    bool HasTopStatus() const override { return m_byTopStatus != 0; }
    bool IsStatusTableEmpty() const override { return m_Statuses.empty(); }

    bool IsActive() const { return m_bActive != 0; }
    // The linked bodies, in the order they were made.
    const std::vector<std::unique_ptr<ILinkedBody>>& GetBodies() const { return m_Bodies; }

private:
    // The animation remembered for the linked bodies.
    enum class Mode : std::uint32_t { None = 0, Play = 1, PlayScaled = 2 };

    // Plays the remembered animation on every linked body.
    void Replay();

    std::uint8_t m_bActive = 0;
    Mode m_Mode = Mode::None;
    TDoll::AnimationKey m_Key;
    float m_fPhase = 0.0f;
    float m_fSpeed = 1.0f;
    IBody* m_pParent = nullptr;
    std::vector<std::unique_ptr<ILinkedBody>> m_Bodies;
    std::uint8_t m_byTopStatus = 0;
    MeshStatusRef m_TopStatus;
    std::map<std::uint8_t, MeshStatusRef> m_Statuses;
};

} // namespace Framework::DollStage::Doll::Linked
