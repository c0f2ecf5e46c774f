#pragma once
// The linked body: a body of meshes that hangs at a bone of its parent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/linked.h"

namespace Framework::DollStage::Doll::Linked {

// Offers the ray to each body in order; a body's hit replaces the one in hit when none was found
// before or it is strictly nearer to the ray's origin. True when hit holds a hit at the end.
bool KeepNearestHit(const std::vector<std::unique_ptr<ILinkedBody>>& bodies, const IntersectQuery& ray, PickResult& hit,
                    bool found);

// Makes a linked body from the command through the construct, hangs it under the parent and
// appends it to the bodies; false, nothing made, without a construct or when it makes none.
bool AddCreatedBody(std::vector<std::unique_ptr<ILinkedBody>>& bodies, const TDoll::CCreateLinkedBodyCmd& command,
                    IBody& parent);
// Deletes the first body of the name and removes it from the bodies; false when none has it.
bool DestroyNamedBody(std::vector<std::unique_ptr<ILinkedBody>>& bodies, const std::string& name);

class CLinkedBody final : public ILinkedBody {
public:
    // A body of the name over its kinematic and mesh list (both owned, required), hanging at bone
    // 0 of no parent, with render value 3 and no bodies below.
    CLinkedBody(std::string name, std::unique_ptr<IKinematic> kinematic, std::unique_ptr<IMesh> mesh);
    // Deletes the bodies below, then the kinematic, then the mesh list.
    ~CLinkedBody() override;
    CLinkedBody(const CLinkedBody&) = delete;
    CLinkedBody& operator=(const CLinkedBody&) = delete;

    // The bodies below first (the first that takes it ends the walk), then the body's own mesh,
    // create and destroy commands.
    bool Execute(const TDoll::ICommand& command) override;
    // Its own hit first, then the bodies below; a later hit wins only when strictly nearer.
    bool Intersect(const IntersectQuery& ray, PickResult& hit) override;
    // The bodies below first, then one body record of its own.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    // The mesh list's box through the local transform (all eight corners), joined with the boxes
    // of the bodies below.
    void GetBounds(Math::Box& box) override;
    // The traced weapons below; a body that carries others adds nothing itself.
    void CollectTrace(TraceDesc& trace, std::vector<LinkedMeshEntry>& entries) override;
    // False for bone 0; the body's own bone, else the first body below that has it (carried by
    // the matrix of that body's link bone).
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    bool GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out) override;
    std::int32_t GetDollId() const override;
    IBody* GetMainBody() override;
    // The parent's world matrix, carried by the parent's link bone when the parent has it.
    void GetWorldMatrix(Platform::Matrix& out) const override;
    bool GetLocalBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    void GetDirection(float& x, float& z) const override;
    void GetPosition(float& x, float& z) const override;
    float GetHeight() const override { return 0.0f; }
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return kBodyLinked; }

    void FindLine(BodyLines& line, const std::string& body, const std::string& part) override;
    void SetLinkBone(std::int32_t bone) override { m_nLinkBone = bone; }
    void SetParent(IBody* parent) override;
    void SetRenderValue(std::int32_t value) override { m_nRenderValue = value; }
    void PlayAnimation(const TDoll::AnimationKey& key, float time) override;
    void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) override;
    void UpdateAnimation(float time, float weight) override;
    bool HasGround() override;
    const std::string& GetName() const override { return m_strName; }
    std::int32_t GetLinkBone() const override { return m_nLinkBone; }

    // The bodies below, in order; for the gate body's tests and tools.
    const std::vector<std::unique_ptr<ILinkedBody>>& GetChildren() const { return m_Children; }
    IMesh& GetMeshList() { return *m_pMesh; }

private:
    // The parent's matrix of the link bone: where the body hangs in its parent's space; the
    // identity without a parent or when the parent has no such bone.
    Platform::Matrix LocalTransform() const;
    // The gate body nearest above the parent (the top of the chain when there is none).
    static IBody* NearestGate(IBody* parent);
    bool ExecuteOwn(const TDoll::ICommand& command);

    std::string m_strName;
    std::int32_t m_nLinkBone = 0;
    IBody* m_pParent = nullptr;
    std::unique_ptr<IKinematic> m_pKinematic;
    std::unique_ptr<IMesh> m_pMesh;
    std::int32_t m_nRenderValue = 3;
    std::vector<std::unique_ptr<ILinkedBody>> m_Children;
};

} // namespace Framework::DollStage::Doll::Linked
