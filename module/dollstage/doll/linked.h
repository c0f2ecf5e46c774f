#pragma once
// The parts of a linked body that its mesh list and skeleton use: the intersection strategies that
// decide how a ray hits the meshes, and the kinematics that animate the body's own skeleton.
// Rays and hit points are in the space of the mesh list's owner.

#include <cstdint>

#include "module/dollstage/doll/animate.h"
#include "module/dollstage/message/dollcommand.h"
#include "platform/math/math3d.h"
#include "share/collision/records.h"

namespace Framework::ResManager::Resource::Units {
class Mesh;
}

namespace Framework::DollStage::Doll::Linked {

// A ray query: its kind carries the test flags below; its origin and direction (not necessarily
// of unit length) give the ray. Box tests take the points origin + t x direction for t >= 0.
using IntersectQuery = Framework::Collision::Ray;
// A hit: its kind (kHitPicked or kHitGround) and point; the owner fills in its id.
using PickResult = Framework::Collision::Hit;

// The test flags of an IntersectQuery.
inline constexpr std::uint32_t kTestPicking = 1;      // the picking test
inline constexpr std::uint32_t kTestGround = 2;       // the ground test
inline constexpr std::uint32_t kTestForcePicking = 4; // the picking test even where it is off

// The kinds of a PickResult made by the strategies.
inline constexpr std::uint32_t kHitPicked = 1;
inline constexpr std::uint32_t kHitGround = 2;

// The skin parts the strategies look for in a mesh.
inline constexpr const char* kPickingPart = "picking";
inline constexpr const char* kGroundPart = "ground";

// How rays hit the meshes of one mesh list. The list clears it and adds each of its meshes again
// whenever its entries change.
class IIntersect {
public:
    using Mesh = Framework::ResManager::Resource::Units::Mesh;

    virtual ~IIntersect() = default;
    // Takes the mesh into account (loaded or still loading); the strategy holds what it needs of it.
    virtual void AddMesh(Mesh* mesh) = 0;
    // Forgets every mesh.
    virtual void Clear() = 0;
    // Fills the kind and point of hit and answers true when the query's ray hits; false, hit
    // untouched, otherwise.
    virtual bool Intersect(const IntersectQuery& query, PickResult& hit) = 0;
    // Whether the meshes have ground for the ground test.
    virtual bool HasGround() = 0;
};

// The skinning matrix of every bone by bone key, for the renderer.
using BoneMatrixMap = std::map<std::uint32_t, Platform::Matrix>;

// The skeleton animation of a linked body.
class IKinematic {
public:
    virtual ~IKinematic() = default;
    // Plays the key's animation from the time (a phase, 0 to 1) at once.
    virtual void PlayAnimation(const TDoll::AnimationKey& key, float time) = 0;
    // PlayAnimation, then the given blend speed.
    virtual void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) = 0;
    // Samples the animation at the time, blending in by min(1, speed x weight).
    virtual void UpdateAnimation(float time, float weight) = 0;
    // The bone's current world matrix; false, out untouched, when the skeleton has no such bone.
    virtual bool GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& out) = 0;
    // The bone's skinning matrix without a presence check (the identity for a bone the map lacks);
    // true.
    virtual bool GetBoneMatrixDirect(std::uint32_t boneId, Platform::Matrix& out) = 0;
    // The skinning matrices, or null for a body without a skeleton.
    virtual const BoneMatrixMap* GetBoneMap() const = 0;
    // True for a body whose skeleton never moves.
    virtual bool IsFixed() const = 0;
};

} // namespace Framework::DollStage::Doll::Linked
