/*
 * Lays out skeletons and bone animations by hand in a Sample, then passes the bytes through the
 * format's own Load and Save. What callers get is therefore the output of Save, not the hand-made
 * layout. A layout the reader refuses comes back as an empty string, so callers can test for that.
 */
#include "skeleton_file.h"

#include <cstdint>
#include <memory>

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/buffer.h"
#include "sample_file.h"

namespace Writers {

namespace {

namespace Data = Framework::DriverKernel::Data;

// The type of a key's value picks the overload in WriteKeys. They must stay above that template,
// which finds them by ordinary lookup where it is defined.
void Floats(Sample& sample, const Platform::Vector3& v) { sample.Floats({v.x, v.y, v.z}); }
void Floats(Sample& sample, const Platform::Quaternion& q) { sample.Floats({q.x, q.y, q.z, q.w}); }
void Floats(Sample& sample, const Platform::Vector2& v) { sample.Floats({v.x, v.y}); }
void Floats(Sample& sample, float value) { sample.F32(value); }
void Floats(Sample& sample, const Platform::Matrix& m)
{
    for (const auto& row : m.m)
        sample.Floats({row[0], row[1], row[2], row[3]});
}

void WriteBone(Sample& sample, const SkeletonBone& bone)
{
    sample.Text(bone.name).Text(bone.secondName.empty() ? bone.name : bone.secondName);
    Floats(sample, bone.translation);
    Floats(sample, bone.rotation);
    Floats(sample, bone.transform);
    // The child count goes before the children, and each child is written with its whole subtree.
    // A root with children A and B, where A has a child A1, comes out as root, A, A1, B.
    sample.U32(static_cast<std::uint32_t>(bone.children.size()));
    for (const SkeletonBone& child : bone.children)
        WriteBone(sample, child);
}

template <typename Key>
void WriteKeys(Sample& sample, const std::vector<Key>& keys)
{
    // An empty track still writes both words, so whatever follows keeps its place.
    sample.U32(0).U32(static_cast<std::uint32_t>(keys.size()));
    for (const Key& key : keys) {
        sample.F32(key.time);
        Floats(sample, key.value);
    }
}

// The bytes as the format's writer writes them once its reader has read them; empty when the
// reader refuses them.
template <typename Format>
std::string Resaved(const std::string& bytes)
{
    Data::Buffer in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Format data;
    data.Load(in);
    if (in.IsFailed())
        return {};
    Data::Buffer out(static_cast<std::uint32_t>(bytes.size()) + 1024);
    data.Save(out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetCurrent());
}

} // namespace

std::string SkeletonOf(const std::vector<SkeletonBone>& roots)
{
    Sample sample;
    sample.U32(Data::Bone::kVersion).U32(static_cast<std::uint32_t>(roots.size()));
    // The version and the root count fill the first 8 bytes of the header, so the zeros cover only
    // the rest.
    sample.Raw(std::string(Data::Bone::kHeaderSize - 8, '\0'));
    for (const SkeletonBone& root : roots)
        WriteBone(sample, root);
    return Resaved<Data::Bone>(sample.Bytes());
}

std::string AnimationOf(const std::vector<AnimationBoneTrack>& tracks, const AnimationMotion& motion)
{
    Sample sample;
    // Here only the 4-byte version is taken off the fill: the track count comes after the header,
    // not inside it.
    sample.U32(Data::BoneAnimation::kVersion).Raw(std::string(Data::BoneAnimation::kHeaderSize - 4, '\0'));
    sample.U32(static_cast<std::uint32_t>(tracks.size()));
    for (const AnimationBoneTrack& track : tracks) {
        sample.Text(track.bone);
        WriteKeys(sample, track.translations);
        WriteKeys(sample, track.rotations);
        WriteKeys(sample, track.transforms);
    }
    WriteKeys(sample, motion.moves);
    WriteKeys(sample, motion.heights);
    return Resaved<Data::BoneAnimation>(sample.Bytes());
}

} // namespace Writers
