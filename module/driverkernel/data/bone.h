#pragma once
// A skeleton file: a tree of named bones, each with its rest values and its children.
//
// Files of the versions 0x20040303 and 0x20030820 (whose bones have no second name, and of which
// the oldest holds one root) are upgraded while they load and are then held, and saved, as the
// current version 0x20040729. A file of any other version loads no bones and keeps its word.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {

struct BoneRecord {
    std::string name;
    std::string secondName;  // the name of the bone's parent; the name itself in upgraded files
    Platform::Vector3 vector;
    Platform::Quaternion quaternion;
    Platform::Matrix matrix;
    std::vector<BoneRecord> children;
};

class Bone final : public SizedData {
public:
    static constexpr std::uint32_t kVersion = 0x20040729;
    static constexpr std::uint32_t kNamelessVersion = 0x20040303;
    static constexpr std::uint32_t kOldestVersion = 0x20030820;
    static constexpr std::uint32_t kHeaderSize = 96;
    // Trees deeper than this are taken for damaged files.
    static constexpr std::uint32_t kMaxDepth = 1024;

    DataTypeId GetType() const override { return DataTypeId::Bone; }
    // Reads the header and, for the known versions, the root records depth first (the oldest
    // version: one root, whatever its header says); known versions are held as 0x20040729. A
    // record that runs past the data, or a tree deeper than kMaxDepth, fails the buffer.
    void Load(Buffer& buffer) override;
    // Writes the held header and every root record in the current form, depth first; true.
    bool Save(Buffer& buffer) const override;

    // The 96-byte file header as held: the version word, the root count, then bytes kept as read.
    const std::array<std::uint8_t, kHeaderSize>& GetHeader() const { return m_header; }
    std::uint32_t GetVersion() const;
    std::uint32_t GetRootCount() const;
    const std::vector<BoneRecord>& GetRoots() const { return m_roots; }

private:
    std::array<std::uint8_t, kHeaderSize> m_header{};
    std::vector<BoneRecord> m_roots;
};

} // namespace Framework::DriverKernel::Data
