#pragma once
// Skeletons and bone animations, converted from their files into the structures that the dolls
// animate with. Bone names become ids of the bone-id table.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {

// A skeleton: a tree of bones.
class Bone final : public IResource {
public:
    struct Node {
        std::int32_t nId = 0;        // the id of the bone's name
        std::int32_t nParentId = 0;  // the id of its parent's name
        Platform::Vector3 vTranslation;
        Platform::Quaternion qRotation;
        Platform::Matrix mTransform;
        std::vector<Node> children;
    };

    explicit Bone(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::Bone; }
    // Builds the tree from a bone data object of the current version, then deletes it.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The root bones, in file order.
    const std::vector<Node>& GetRoots() const { return m_Roots; }

private:
    std::vector<Node> m_Roots;
};

// A bone animation: one track of keys per bone and the motion of the whole body. The doll stage's
// animation cache is told first when the unit goes.
class BoneAnimation final : public IResource {
public:
    // A key of a track: the time of the next key (10 after the last), the value and its time.
    template <typename Value>
    struct TrackKey {
        float fNext = 0.0f;
        Value value{};
        float fTime = 0.0f;
    };
    template <typename Value>
    using TrackKeys = std::map<float, TrackKey<Value>>;

    struct Track {
        std::int32_t nBoneId = 0;
        TrackKeys<Platform::Vector3> translations;
        TrackKeys<Platform::Quaternion> rotations;
        TrackKeys<Platform::Matrix> transforms;
    };

    // A key of the motion: the time of the next key (10 after the last), its time and its value.
    template <typename Value>
    struct MotionKey {
        float fNext = 0.0f;
        float fTime = 0.0f;
        Value value{};
    };

    struct Motion {
        // Least x, least y, greatest x, greatest y of the moves, then the first and the last move.
        std::array<float, 8> moveBounds{};
        std::map<float, MotionKey<Platform::Vector2>> moves;
        // Least and greatest height, then the first and the last height.
        std::array<float, 4> heightBounds{};
        std::map<float, MotionKey<float>> heights;
    };

    // Keys that follow the last one of a list take this time as their next.
    static constexpr float kEndTime = 10.0f;

    explicit BoneAnimation(std::string name) : IResource(std::move(name)) {}
    // Tells the animation cache to forget the unit.
    ~BoneAnimation() override;
    ResourceType GetType() const override { return ResourceType::BoneAnimation; }
    // Builds the tracks and the motion from a bone animation data object of the current version
    // with at least one track, then deletes it.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The tracks, by bone id.
    const std::map<std::int32_t, Track>& GetTracks() const { return m_Tracks; }
    const Motion& GetMotion() const { return m_Motion; }

private:
    std::map<std::int32_t, Track> m_Tracks;
    Motion m_Motion;
};

} // namespace Framework::ResManager::Resource::Units
