#include "module/driverkernel/data/boneanimation.h"

#include <cmath>

#include "module/driverkernel/data/fields.h"

namespace Framework::DriverKernel::Data {

namespace {

// The least number of bytes of a track: an empty name, the three values and three zero counts.
constexpr std::uint32_t kMinTrack = 4 + 6 * 4;

// An old vector key holds one value s, the length of a vector that the old files point at this
// angle; the current key holds the vector itself.
constexpr float kOldVectorAngle = 0.0f;
constexpr std::uint32_t kOldVectorKeySize = 4 + 4;

template <typename Value>
constexpr std::uint32_t kKeySize = 4 + Fields::kSize<Value>;

template <typename Value>
void ReadKeys(Buffer& buffer, std::vector<AnimationKey<Value>>& keys)
{
    Fields::ReadRun(buffer, kKeySize<Value>, keys, [](const std::uint8_t*& p, AnimationKey<Value>& key) {
        Fields::Decode(p, key.time);
        Fields::Decode(p, key.value);
    });
}

template <typename Value>
void WriteKeys(Buffer& buffer, const std::vector<AnimationKey<Value>>& keys)
{
    Fields::WriteList(buffer, keys, [](Buffer& out, const AnimationKey<Value>& key) {
        Fields::Encode(out, key.time);
        Fields::Encode(out, key.value);
    });
}

void DecodeOldVectorKey(const std::uint8_t*& p, VectorKey& key)
{
    float length = 0.0f;
    Fields::Decode(p, key.time);
    Fields::Decode(p, length);
    key.value = {-std::sin(kOldVectorAngle) * length, -std::cos(kOldVectorAngle) * length};
}

void ReadTrack(Buffer& buffer, AnimationTrack& track)
{
    buffer.ReadString(track.boneName);
    buffer.Read(track.valueA);
    ReadKeys(buffer, track.positionKeys);
    buffer.Read(track.valueB);
    ReadKeys(buffer, track.rotationKeys);
    buffer.Read(track.valueC);
    ReadKeys(buffer, track.matrixKeys);
}

void WriteTrack(Buffer& buffer, const AnimationTrack& track)
{
    buffer.WriteString(track.boneName);
    buffer.Write(track.valueA);
    WriteKeys(buffer, track.positionKeys);
    buffer.Write(track.valueB);
    WriteKeys(buffer, track.rotationKeys);
    buffer.Write(track.valueC);
    WriteKeys(buffer, track.matrixKeys);
}

} // namespace

std::uint32_t BoneAnimation::GetVersion() const { return Fields::WordAt<0>(m_header); }

void BoneAnimation::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    m_tracks.clear();
    m_tail = {};
    if (!Fields::ReadValue(buffer, m_header))
        return;
    const bool old = GetVersion() == kOldVersion;
    if (old) {
        // The old header is shorter: the held one keeps its bytes 4 to 35, clears 36 to 39 and
        // keeps the 104 bytes read for the rest; the track count follows the old header.
        Fields::SetWordAt<0>(m_header, kVersion);
        Fields::SetWordAt<36>(m_header, 0);
        buffer.Rewind(kHeaderSize - kOldHeaderSize);
    }
    if (!Fields::ReadList(buffer, kMinTrack, m_tracks, ReadTrack))
        return;
    buffer.Read(m_tail.valueD);
    if (old)
        Fields::ReadRun(buffer, kOldVectorKeySize, m_tail.vectorKeys, DecodeOldVectorKey);
    else
        ReadKeys(buffer, m_tail.vectorKeys);
    buffer.Read(m_tail.valueE);
    ReadKeys(buffer, m_tail.scalarKeys);
}

bool BoneAnimation::Save(Buffer& buffer) const
{
    buffer.Write(m_header.data(), kHeaderSize);
    Fields::WriteList(buffer, m_tracks, WriteTrack);
    buffer.Write(m_tail.valueD);
    WriteKeys(buffer, m_tail.vectorKeys);
    buffer.Write(m_tail.valueE);
    WriteKeys(buffer, m_tail.scalarKeys);
    return true;
}

} // namespace Framework::DriverKernel::Data
