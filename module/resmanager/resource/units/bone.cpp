/*
 * Converts loaded data objects into bone trees and time-ordered key maps. Each Load checks type
 * and version, copies what it needs out of the data object, marks the unit loaded and only then
 * frees the object, because the records being read live inside it. A failed check returns before
 * any node or track is built. Track keys and body-motion keys share FillKeys, which is handed a
 * small function that lays out the wanted key type.
 */
#include "module/resmanager/resource/units/bone.h"

#include <algorithm>
#include <cmath>

#include "module/dollstage/animcache.h"
#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"

namespace Framework::ResManager::Resource::Units {

namespace {

namespace Data = Framework::DriverKernel::Data;
using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;

// Copies the record and, by recursion, its whole subtree, so the tree no longer depends on the
// data object. The parent's id comes from the record's own second name, not from the nesting.
Bone::Node NodeOf(const Data::BoneRecord& record)
{
    Bone::Node node;
    node.nId = IResource::IBoneID::IdOf(record.name);
    node.nParentId = IResource::IBoneID::IdOf(record.secondName);
    node.vTranslation = record.vector;
    node.qRotation = record.quaternion;
    node.mTransform = record.matrix;
    node.children.reserve(record.children.size());
    for (const Data::BoneRecord& child : record.children)
        node.children.push_back(NodeOf(child));
    return node;
}

// Enters each key of a list under its time, with the time of the key after it in the list as its
// next (kEndTime after the last). A time that is not a number cannot be ordered and is left out; of
// two keys with one time the first stays.
template <typename Keys, typename Key, typename Make>
void FillKeys(const std::vector<Key>& list, Keys& keys, Make make)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float time = list[i].time;
        if (std::isnan(time))
            continue;
        // Times 0, 0.5 and 1 get 0.5, 1 and 10 as their next. The value is taken from the list
        // neighbour, so it matches the next key in the map only if the list is in ascending order.
        const float next = i + 1 < list.size() ? list[i + 1].time : BoneAnimation::kEndTime;
        keys.emplace(time, make(next, list[i]));
    }
}

template <typename Value>
BoneAnimation::TrackKey<Value> TrackKeyOf(float next, const Data::AnimationKey<Value>& key)
{
    return {next, key.value, key.time};
}

template <typename Value>
BoneAnimation::MotionKey<Value> MotionKeyOf(float next, const Data::AnimationKey<Value>& key)
{
    // Time comes before value here, unlike in TrackKey. With float values both are floats, so
    // swapping them would still compile.
    return {next, key.time, key.value};
}

void FillMotion(const Data::AnimationTail& tail, BoneAnimation::Motion& motion)
{
    FillKeys(tail.vectorKeys, motion.moves, MotionKeyOf<Platform::Vector2>);
    FillKeys(tail.scalarKeys, motion.heights, MotionKeyOf<float>);

    // Without keys the bounds keep their zeros, and begin() and rbegin() must not be read on an
    // empty map. First and last mean earliest and latest time, since the map is ordered by time
    // and not by file position.
    if (!motion.moves.empty()) {
        const Platform::Vector2& first = motion.moves.begin()->second.value;
        const Platform::Vector2& last = motion.moves.rbegin()->second.value;
        // Starting from a real key and not from zero keeps the bounds right when all values are
        // negative or all are positive.
        Platform::Vector2 least = first;
        Platform::Vector2 greatest = first;
        for (const auto& [time, key] : motion.moves) {
            least.x = std::min(least.x, key.value.x);
            least.y = std::min(least.y, key.value.y);
            greatest.x = std::max(greatest.x, key.value.x);
            greatest.y = std::max(greatest.y, key.value.y);
        }
        // Moves (0, 0), (2, -1) and (1, 3), in time order, give {0, -1, 2, 3, 0, 0, 1, 3}.
        motion.moveBounds = {least.x, least.y, greatest.x, greatest.y, first.x, first.y, last.x, last.y};
    }
    if (!motion.heights.empty()) {
        const float first = motion.heights.begin()->second.value;
        const float last = motion.heights.rbegin()->second.value;
        float least = first;
        float greatest = first;
        for (const auto& [time, key] : motion.heights) {
            least = std::min(least, key.value);
            greatest = std::max(greatest, key.value);
        }
        // Heights 1, 3 and 2, in time order, give {1, 3, 1, 2}.
        motion.heightBounds = {least, greatest, first, last};
    }
}

} // namespace

bool Bone::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Bone))
        return false;
    const auto& file = static_cast<const Data::Bone&>(*data);
    if (file.GetVersion() != Data::Bone::kVersion)
        return false;
    m_Roots.reserve(file.GetRoots().size());
    for (const Data::BoneRecord& record : file.GetRoots())
        m_Roots.push_back(NodeOf(record));
    MarkLoaded(*data);
    data.reset();
    return true;
}

BoneAnimation::~BoneAnimation()
{
    // Runs before the members are destroyed, so the tracks still exist during the call. Without a
    // cache instance there is nothing to tell.
    if (Framework::DollStage::IAnimCache* cache = Framework::DollStage::IAnimCache::ms_pInstance)
        cache->RemoveAnimation(this);
}

bool BoneAnimation::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::BoneAnimation))
        return false;
    const auto& file = static_cast<const Data::BoneAnimation&>(*data);
    if (file.GetVersion() != Data::BoneAnimation::kVersion || file.GetTracks().empty())
        return false;
    for (const Data::AnimationTrack& record : file.GetTracks()) {
        Track track;
        track.nBoneId = IResource::IBoneID::IdOf(record.boneName);
        FillKeys(record.positionKeys, track.translations, TrackKeyOf<Platform::Vector3>);
        FillKeys(record.rotationKeys, track.rotations, TrackKeyOf<Platform::Quaternion>);
        FillKeys(record.matrixKeys, track.transforms, TrackKeyOf<Platform::Matrix>);
        // Moving the track empties its maps but leaves the integer id intact, so the id can serve
        // as the key in the same call.
        m_Tracks.emplace(track.nBoneId, std::move(track));  // a bone named twice keeps its first track
    }
    FillMotion(file.GetTail(), m_Motion);
    MarkLoaded(*data);
    data.reset();
    return true;
}

} // namespace Framework::ResManager::Resource::Units
