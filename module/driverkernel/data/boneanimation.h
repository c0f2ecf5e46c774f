#pragma once
// A bone animation file: per bone a track of timed keys, and a tail of two key lists for the whole
// animation.
//
// Files of the old version 0x20030820 (a 100-byte header and one value per vector key) are
// converted while they load and are then held, and saved, as the current version 0x20031113. A
// file of any other version is read in the current layout and keeps its version word.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {

// A value at a time of the animation.
template <typename Value>
struct AnimationKey {
    float time = 0.0f;
    Value value{};
};

using PositionKey = AnimationKey<Platform::Vector3>;
using RotationKey = AnimationKey<Platform::Quaternion>;
using MatrixKey = AnimationKey<Platform::Matrix>;
using VectorKey = AnimationKey<Platform::Vector2>;
using ScalarKey = AnimationKey<float>;

// The keys of one bone; the values A to C are kept as read.
struct AnimationTrack {
    std::string boneName;
    std::uint32_t valueA = 0;
    std::vector<PositionKey> positionKeys;
    std::uint32_t valueB = 0;
    std::vector<RotationKey> rotationKeys;
    std::uint32_t valueC = 0;
    std::vector<MatrixKey> matrixKeys;
};

// The key lists of the whole animation; the values D and E are kept as read.
struct AnimationTail {
    std::uint32_t valueD = 0;
    std::vector<VectorKey> vectorKeys;
    std::uint32_t valueE = 0;
    std::vector<ScalarKey> scalarKeys;
};

class BoneAnimation final : public SizedData {
public:
    static constexpr std::uint32_t kVersion = 0x20031113;
    static constexpr std::uint32_t kOldVersion = 0x20030820;
    static constexpr std::uint32_t kHeaderSize = 104;
    static constexpr std::uint32_t kOldHeaderSize = 100;

    DataTypeId GetType() const override { return DataTypeId::BoneAnimation; }
    // Reads the header, the tracks and the tail; an old file is converted to the current layout.
    // A list that runs past the data fails the buffer.
    void Load(Buffer& buffer) override;
    // Writes the held header, the tracks and the tail in the current layout; true.
    bool Save(Buffer& buffer) const override;

    // The 104-byte file header as held: the version word, then bytes kept as read.
    const std::array<std::uint8_t, kHeaderSize>& GetHeader() const { return m_header; }
    std::uint32_t GetVersion() const;
    const std::vector<AnimationTrack>& GetTracks() const { return m_tracks; }
    const AnimationTail& GetTail() const { return m_tail; }

private:
    std::array<std::uint8_t, kHeaderSize> m_header{};
    std::vector<AnimationTrack> m_tracks;
    AnimationTail m_tail;
};

} // namespace Framework::DriverKernel::Data
