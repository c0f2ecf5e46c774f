// Speed of the animate system posing a 40-bone skeleton during a cross-fade (weight 0.25, so every
// bone blends its new pose into its last one), with the stage's animation cache as the program
// makes it (switched off, asked by every bone). The measuring stick is a hand-written loop over
// flat arrays of the same keys doing the same key searches, slerps, interpolations and matrix
// products, and writing the skinning matrices into an array. Both sides run in the same process
// in alternating batches; the benchmark reports both and their ratio (animate / flat).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "module/dollstage/animcache/animcacheimpl.h"
#include "module/dollstage/doll/animate.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/bone.h"
#include "skeleton_file.h"

namespace {

using Framework::ResManager::Resource::Units::BoneAnimation;
using Platform::Matrix;
using Platform::Quaternion;
using Platform::Vector3;

constexpr int kBones = 40;
constexpr int kKeys = 31;

// A skeleton of 40 bones: a root with a spine of 5, whose top carries a neck and head and four
// limbs of 8 bones each.
std::vector<Writers::SkeletonBone> FortyBones()
{
    int next = 0;
    const auto bone = [&next] {
        Writers::SkeletonBone made;
        made.name = std::string("B").append(std::to_string(next++));
        made.translation = {0.0f, 0.5f, 0.0f};
        return made;
    };
    const auto chain = [&bone](int length) {
        std::vector<Writers::SkeletonBone> bones;
        for (int i = 0; i < length; ++i)
            bones.push_back(bone());
        for (int i = length - 1; i > 0; --i)
            bones[static_cast<std::size_t>(i - 1)].children.push_back(bones[static_cast<std::size_t>(i)]);
        return bones.front();
    };
    Writers::SkeletonBone root = bone();
    Writers::SkeletonBone spine = chain(5);
    Writers::SkeletonBone* top = &spine;
    while (!top->children.empty())
        top = &top->children.front();
    top->children.push_back(chain(2));
    for (int limb = 0; limb < 4; ++limb)
        top->children.push_back(chain(8));
    root.children.push_back(spine);
    return {root};
}

// Translation and rotation keys for every bone, at 31 times over the phases 0 to 1.
std::string FortyBoneAnimation(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> small(-0.2f, 0.2f);
    std::vector<Writers::AnimationBoneTrack> tracks;
    for (int b = 0; b < kBones; ++b) {
        Writers::AnimationBoneTrack track;
        track.bone = std::string("B").append(std::to_string(b));
        for (int k = 0; k < kKeys; ++k) {
            const float time = static_cast<float>(k) / (kKeys - 1);
            track.translations.push_back({time, {small(random), 0.5f + small(random), small(random)}});
            track.rotations.push_back({time, Platform::QuaternionNormalize({small(random), small(random), small(random), 1.0f})});
        }
        tracks.push_back(track);
    }
    return Writers::AnimationOf(tracks);
}

// The same keys as flat arrays per bone, in the order of the animate system's bones.
struct FlatBone {
    int parent = -1;
    std::vector<float> translationReach, translationTimes;
    std::vector<Vector3> translations;
    std::vector<float> rotationReach, rotationTimes;
    std::vector<Quaternion> rotations;
    Matrix inverseBind;
    Matrix newWorld;
    Matrix currentWorld;
};

std::size_t FirstReaching(const std::vector<float>& reach, float t)
{
    std::size_t low = 0, high = reach.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (reach[middle] >= t)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

Vector3 SampleTranslation(const FlatBone& bone, float t)
{
    const std::size_t i = FirstReaching(bone.translationReach, t);
    if (i == bone.translations.size())
        return {};
    if (i + 1 == bone.translations.size())
        return bone.translations[i];
    const float u = (t - bone.translationTimes[i]) / (bone.translationTimes[i + 1] - bone.translationTimes[i]);
    return Platform::Vec3Lerp(bone.translations[i], bone.translations[i + 1], u);
}

Quaternion SampleRotation(const FlatBone& bone, float t)
{
    const std::size_t i = FirstReaching(bone.rotationReach, t);
    if (i == bone.rotations.size())
        return Platform::QuaternionIdentity();
    if (i + 1 == bone.rotations.size())
        return bone.rotations[i];
    const float u = (t - bone.rotationTimes[i]) / (bone.rotationTimes[i + 1] - bone.rotationTimes[i]);
    return Platform::QuaternionSlerp(bone.rotations[i], bone.rotations[i + 1], u);
}

template <typename Value, typename Keys>
void Flatten(const Keys& keys, std::vector<float>& reach, std::vector<float>& times, std::vector<Value>& values)
{
    for (const auto& [start, key] : keys) {
        reach.push_back(key.fNext > start ? key.fNext : start);
        times.push_back(key.fTime);
        values.push_back(key.value);
    }
}

void BM_AnimateSystemCrossFadeVsFlatLoop(benchmark::State& state)
{
    CDriverKernel kernel;
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    data.Write("Bone/forty.bon", Writers::SkeletonOf(FortyBones()));
    data.Write("Anim/first.ani", FortyBoneAnimation(1));
    data.Write("Anim/second.ani", FortyBoneAnimation(2));
    Framework::DollStage::AnimCache::AnimCacheImpl cache;

    Framework::DollStage::Doll::CAnimateSystem animate;
    animate.LoadSkeleton("forty.bon");
    animate.SetAnimation("first.ani");
    animate.Update(0.3f, 1.0f);
    animate.SetAnimation("second.ani");
    animate.Update(0.3f, 0.25f);  // the cross-fade holds at 0.25 with steps of 0
    const BoneAnimation* animation = animate.GetAnimation();
    if (animate.GetSkeleton() == nullptr || animation == nullptr || animate.GetBoneMatrices().size() != kBones) {
        state.SkipWithError("the skeleton or its animation could not be loaded");
        return;
    }

    // The flat side: the skeleton's bones depth first with the second animation's keys.
    std::vector<FlatBone> flat;
    {
        struct Pending {
            const BoneAnimation* animation;
            const Framework::ResManager::Resource::Units::Bone::Node* node;
            int parent;
        };
        std::vector<Pending> pending{{animation, &animate.GetSkeleton()->GetRoots()[0], -1}};
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            FlatBone bone;
            bone.parent = next.parent;
            const BoneAnimation::Track& track = next.animation->GetTracks().at(next.node->nId);
            Flatten<Vector3>(track.translations, bone.translationReach, bone.translationTimes, bone.translations);
            Flatten<Quaternion>(track.rotations, bone.rotationReach, bone.rotationTimes, bone.rotations);
            animate.GetBoneMatrix(static_cast<std::uint32_t>(next.node->nParentId), bone.currentWorld);
            Platform::MatrixInverse(bone.currentWorld, bone.inverseBind);
            flat.push_back(bone);
            for (auto child = next.node->children.rbegin(); child != next.node->children.rend(); ++child)
                pending.push_back({next.animation, &*child, static_cast<int>(flat.size() - 1)});
        }
    }
    std::vector<Matrix> skinning(flat.size());
    const float weight = animate.GetWeight();

    float animatePhase = 0.0f;
    const auto animateSide = [&] {
        animatePhase = animatePhase + 0.013f < 1.0f ? animatePhase + 0.013f : 0.0f;
        animate.Update(animatePhase, 0.0f);
        benchmark::DoNotOptimize(&animate.GetBoneMatrices());
    };
    float flatPhase = 0.0f;
    const Matrix identity = Platform::MatrixIdentity();
    const auto flatSide = [&] {
        flatPhase = flatPhase + 0.013f < 1.0f ? flatPhase + 0.013f : 0.0f;
        for (std::size_t i = 0; i < flat.size(); ++i) {
            FlatBone& bone = flat[i];
            Matrix local = Platform::MatrixRotationQuaternion(SampleRotation(bone, flatPhase));
            const Vector3 translation = SampleTranslation(bone, flatPhase);
            local.m[3][0] = translation.x;
            local.m[3][1] = translation.y;
            local.m[3][2] = translation.z;
            bone.newWorld = local * (bone.parent < 0 ? identity : flat[static_cast<std::size_t>(bone.parent)].newWorld);
            bone.currentWorld = bone.currentWorld * (1.0f - weight) + bone.newWorld * weight;
            skinning[i] = bone.inverseBind * bone.currentWorld;
        }
        benchmark::DoNotOptimize(skinning.data());
    };
    CompareSides(state, 100, "animate", animateSide, "flat", flatSide);
    state.counters["bones"] = static_cast<double>(flat.size());
}
BENCHMARK(BM_AnimateSystemCrossFadeVsFlatLoop)->Unit(benchmark::kMicrosecond);

} // namespace
