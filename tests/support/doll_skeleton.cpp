/*
 * Builds the test doll's bones and keyframes from literal values; both take their quarter turns
 * about y from one helper.
 */
#include "doll_skeleton.h"

#include <cmath>

namespace TestFiles {

namespace {

Platform::Quaternion TurnAboutY(float turns)
{
    // A quaternion holds half the angle, turns * 2 pi / 2: a quarter turn gives 0.785, so y and w
    // are both about 0.707.
    const float half = turns * 3.14159265358979f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

} // namespace

std::vector<Writers::SkeletonBone> ThreeBoneSkeleton()
{
    // A bone holds its children by value, so the chain is built from the leaf up.
    Writers::SkeletonBone head{"Head", "", {0.0f, 1.0f, 0.0f}, TurnAboutY(0.25f), Platform::MatrixIdentity(), {}};
    Writers::SkeletonBone spine{"Spine", "", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, Platform::MatrixIdentity(), {head}};
    return {Writers::SkeletonBone{"Root", "", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, Platform::MatrixIdentity(), {spine}}};
}

std::string ThreeBoneAnimation()
{
    Writers::AnimationBoneTrack root{"Root", {{0.0f, {0.0f, 1.0f, 0.0f}}, {1.0f, {0.0f, 1.0f, 2.0f}}}, {}, {}};
    Writers::AnimationBoneTrack spine{"Spine", {}, {{0.0f, TurnAboutY(0.0f)}, {1.0f, TurnAboutY(0.25f)}}, {}};
    Writers::AnimationMotion motion{{{0.0f, {0.0f, 0.0f}}, {1.0f, {0.0f, 3.0f}}}, {}};
    return Writers::AnimationOf({root, spine}, motion);
}

} // namespace TestFiles
