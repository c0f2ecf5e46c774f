#pragma once
// Skeleton and bone animation files in the current layout, as the formats' own writers write them.

#include <string>
#include <vector>

#include "module/driverkernel/data/boneanimation.h"
#include "platform/math/math3d.h"

namespace Writers {

// A bone: its names, its rest values and its children.
struct SkeletonBone {
    std::string name;
    // The name the bone-matrix lookup knows the bone by; empty: the bone's own name.
    std::string secondName;
    Platform::Vector3 translation;
    Platform::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Platform::Matrix transform = Platform::MatrixIdentity();
    std::vector<SkeletonBone> children;
};

// The keys of one bone.
struct AnimationBoneTrack {
    std::string bone;
    std::vector<Framework::DriverKernel::Data::PositionKey> translations;
    std::vector<Framework::DriverKernel::Data::RotationKey> rotations;
    std::vector<Framework::DriverKernel::Data::MatrixKey> transforms;
};

// The motion of the whole body: the move track (x, z) and the height track.
struct AnimationMotion {
    std::vector<Framework::DriverKernel::Data::VectorKey> moves;
    std::vector<Framework::DriverKernel::Data::ScalarKey> heights;
};

// A skeleton file of the root bones.
std::string SkeletonOf(const std::vector<SkeletonBone>& roots);
// A bone animation file of the tracks (at least one, or the file is refused) and the motion.
std::string AnimationOf(const std::vector<AnimationBoneTrack>& tracks, const AnimationMotion& motion = {});

} // namespace Writers
