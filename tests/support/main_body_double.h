/*
 * Answers a doll's queries from public fields that are read at each call, so a test can move or
 * turn the body between two calls and the next query shows it. Position feeds the world matrix,
 * the ground position and the height, while facing feeds the direction alone. The remaining
 * answers are constants, and the trace counter tells whether the code under test asked for the
 * weapon lines.
 */
#pragma once
// A human main body standing where the test puts it, facing its way, with the weapon lines and mesh
// entries the test gives it and one bone (7, raised by one unit); it draws and takes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/doll/human.h"
#include "module/dollstage/framedescription.h"

class MainBodyDouble final : public Framework::DollStage::Doll::Human::IMainBody {
public:
    using TraceDesc = Framework::DollStage::Doll::TraceDesc;
    using LinkedMeshEntry = Framework::DollStage::Doll::Linked::LinkedMeshEntry;

    // Never hit, and the result is left as the caller passed it.
    bool Intersect(const Framework::DollStage::Doll::Linked::IntersectQuery&, Framework::DollStage::Doll::Linked::PickResult&) override
    {
        return false;
    }
    void FillInstance(SFrameDescription&, SMeshInstance&) override {}
    void GetBounds(Math::Box& box) override { box = {}; }
    void CollectTrace(TraceDesc& out, std::vector<LinkedMeshEntry>& outEntries) override
    {
        ++traces;
        // Replaces what the caller's description and list held rather than adding to it, even when
        // the test gave no entries.
        out = trace;
        outEntries = entries;
    }
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override
    {
        // For any other bone the matrix is left untouched, so the caller must look at the answer
        // first.
        if (bone != kBone)
            return false;
        // Does not follow position or facing: with the body at (1, 2, 3) the bone's matrix still
        // moves by (0, 1, 0).
        out = Platform::MatrixTranslation(0.0f, 1.0f, 0.0f);
        return true;
    }
    std::int32_t GetDollId() const override { return 9; }
    IBody* GetMainBody() override { return this; }
    // A translation alone; turning the body through facing does not change it.
    void GetWorldMatrix(Platform::Matrix& out) const override { out = Platform::MatrixTranslation(position.x, position.y, position.z); }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    // The second component of facing is the z direction, so the default (0, 1) looks along
    // positive z.
    void GetDirection(float& x, float& z) const override { x = facing.x, z = facing.y; }
    void GetPosition(float& x, float& z) const override { x = position.x, z = position.z; }
    float GetHeight() const override { return position.y; }
    float GetHalfHeight() const override { return 0.75f; }
    std::int32_t GetKind() const override { return 0; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Collect(SFrameDescription&) override {}
    void SetVisible(bool) override {}
    bool IsBeyondCullRing() const override { return false; }
    void FindLine(Framework::DollStage::Doll::BodyLines&, const std::string&, const std::string&) override {}
    Framework::DollStage::Doll::Linked::IGateBody* GetGateBody() override { return nullptr; }

    static constexpr std::uint32_t kBone = 7;
    // Three different values, so a mix-up of axes shows: the ground position is 1 and 3, the
    // height 2.
    Platform::Vector3 position{1.0f, 2.0f, 3.0f};
    Platform::Vector2 facing{0.0f, 1.0f};
    TraceDesc trace;
    std::vector<LinkedMeshEntry> entries;
    int traces = 0;  // how often the trace was collected
};
