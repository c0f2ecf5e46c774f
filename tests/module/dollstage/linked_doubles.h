#pragma once
// Stand-ins around linked bodies: a gate body with a mesh-status table the test fills, a skeleton
// of fixed bone matrices, and a data installation with the meshes and texture packs of weapons.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mesh_file.h"
#include "module/dollstage/doll/linked.h"
#include "stage_data_fixture.h"

namespace LinkedDoubles {

namespace Doll = Framework::DollStage::Doll;
namespace Linked = Framework::DollStage::Doll::Linked;

// A gate body that holds bodies by hand: its statuses, split flag and parent are the test's; it
// counts the bounds updates it is asked for (it is its own main body).
class FakeGate final : public Linked::IGateBody {
public:
    bool Intersect(const Linked::IntersectQuery&, Linked::PickResult&) override { return false; }
    void FillInstance(SFrameDescription&, SMeshInstance&) override {}
    void GetBounds(Math::Box& box) override { box = {}; }
    void CollectTrace(Doll::TraceDesc&, std::vector<Linked::LinkedMeshEntry>&) override {}
    std::int32_t GetDollId() const override { return 40; }
    void UpdateBounds() override { ++boundsUpdates; }
    IBody* GetMainBody() override { return this; }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override { x = 0.0f; z = 1.0f; }
    void GetPosition(float& x, float& z) const override { x = 0.0f; z = 0.0f; }
    float GetHeight() const override { return 0.0f; }
    float GetHalfHeight() const override { return 0.5f; }
    std::int32_t GetKind() const override { return Doll::kBodyGate; }

    void FindLine(Doll::BodyLines&, const std::string&, const std::string&) override {}
    void SetParent(IBody*) override {}
    void PlayAnimation(const TDoll::AnimationKey&, float) override {}
    void PlayAnimationScaled(const TDoll::AnimationKey&, float, float) override {}
    void UpdateAnimation(float, float, float) override {}
    void SetActive(bool) override {}
    bool HasGround() override { return false; }
    Linked::MeshStatusRef FindStatus(std::uint8_t id) const override
    {
        const auto found = statuses.find(id);
        return found != statuses.end() ? found->second : nullptr;
    }
    Linked::MeshStatusRef GetTopStatus(std::uint8_t& id) const override
    {
        id = topId;
        return top;
    }
    void AddStatus(std::uint8_t id, Linked::MeshStatusRef status) override { statuses.emplace(id, status); }
    void RemoveStatus(std::uint8_t id) override { statuses.erase(id); }
    bool HasTopStatus() const override { return top != nullptr; }
    bool IsStatusTableEmpty() const override { return statuses.empty() && top == nullptr; }
    bool IsSplit() const override { return split; }

    std::map<std::uint8_t, Linked::MeshStatusRef> statuses;
    std::uint8_t topId = 0;
    Linked::MeshStatusRef top;
    bool split = false;
    int boundsUpdates = 0;
};

// A skeleton of fixed bone matrices; it notes the animations played on it.
class FakeKinematic final : public Linked::IKinematic {
public:
    explicit FakeKinematic(Linked::BoneMatrixMap fixed = {}) : bones(std::move(fixed)) {}
    void PlayAnimation(const TDoll::AnimationKey& key, float time) override { played.push_back({key, time, 0.0f}); }
    void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) override
    {
        played.push_back({key, time, speed});
    }
    void UpdateAnimation(float time, float) override { updated.push_back(time); }
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override
    {
        const auto found = bones.find(bone);
        if (found == bones.end())
            return false;
        out = found->second;
        return true;
    }
    bool GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out) override
    {
        if (!GetBoneMatrix(bone, out))
            out = Platform::MatrixIdentity();
        return true;
    }
    const Linked::BoneMatrixMap* GetBoneMap() const override { return &bones; }
    bool IsFixed() const override { return false; }

    struct Play {
        TDoll::AnimationKey key;
        float time, speed;
    };
    Linked::BoneMatrixMap bones;
    std::vector<Play> played;
    std::vector<float> updated;
};

// A render part of no triangles whose box runs from low to high.
inline Writers::MeshPart BoxPart(const Platform::Vector3& low, const Platform::Vector3& high)
{
    return {{{low}, {high}}, {}};
}

// A stage test with weapon meshes and texture packs in the data folder:
// "blade.msh": a box from (-0.1, 0, -0.1) to (0.1, 1, 0.1); "weaponline" (0, 0, 0), (0, 1, 0);
//   "traceline" (0, 0.2, 0), (0, 0.5, 0), (0, 0.9, 0);
// "twin.msh": a box from (-1, -1, -1) to (1, 1, 1); "traceline" (1, 0, 0), (2, 0, 0); "traceline2"
//   (3, 0, 0), (4, 0, 0), (5, 0, 0);
// "shield.msh": two render parts, boxes (0, 0, 0)-(1, 2, 1) and (-1, 1, 0)-(0, 3, 1);
// "bare.msh": no render part; "ground.msh": a ground part over x, z in [-1, 1] at y 0;
// texture packs "blade.tpack", "twin.tpack", "shield.tpack", "bare.tpack", "ground.tpack".
class LinkedDataTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        using Writers::MeshDummy;
        data->Write("Mesh/blade.msh",
                    Writers::MeshOf({BoxPart({-0.1f, 0, -0.1f}, {0.1f, 1, 0.1f})}, {},
                                      {MeshDummy{Linked::kWeaponLinePart, {{0, 0, 0}, {0, 1, 0}}},
                                       MeshDummy{Linked::kTraceLinePart, {{0, 0.2f, 0}, {0, 0.5f, 0}, {0, 0.9f, 0}}}}));
        data->Write("Mesh/twin.msh",
                    Writers::MeshOf({BoxPart({-1, -1, -1}, {1, 1, 1})}, {},
                                      {MeshDummy{Linked::kTraceLinePart, {{1, 0, 0}, {2, 0, 0}}},
                                       MeshDummy{Linked::kTraceLine2Part, {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}}}}));
        data->Write("Mesh/shield.msh", Writers::MeshOf({BoxPart({0, 0, 0}, {1, 2, 1}), BoxPart({-1, 1, 0}, {0, 3, 1})}));
        data->Write("Mesh/bare.msh", Writers::MeshOf({}));
        Writers::MeshSkin ground{Linked::kGroundPart, {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}};
        data->Write("Mesh/ground.msh", Writers::MeshOf({BoxPart({-1, 0, -1}, {1, 0, 1})}, {ground}));
        for (const char* name : {"blade", "twin", "shield", "bare", "ground"})
            data->Write(std::string("TexturePack/") + name + ".tpack", "");
    }

    // The descriptor of the mesh "<name>.msh" with its texture pack "<name>.tpack".
    static MeshPartDesc Part(const std::string& name)
    {
        MeshPartDesc desc;
        desc.mesh = name + ".msh";
        desc.texturePack = name + ".tpack";
        return desc;
    }
};

} // namespace LinkedDoubles
