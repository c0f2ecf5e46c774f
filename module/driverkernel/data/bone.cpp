#include "module/driverkernel/data/bone.h"

#include "module/driverkernel/data/fields.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data {

namespace {

// The least number of bytes of a bone record (empty names, no children), with and without the
// second name.
constexpr std::uint32_t kMinRecord = 4 + 4 + 12 + 16 + 64 + 4;
constexpr std::uint32_t kMinNamelessRecord = kMinRecord - 4;

// Reads one record and its children, depth first. Records of files without second names take the
// name as their second name.
void ReadRecord(Buffer& buffer, BoneRecord& record, bool withSecondName, std::uint32_t depth)
{
    if (depth > Bone::kMaxDepth) {
        Util::FormatDebug("bone: the tree is deeper than %u levels\n", Bone::kMaxDepth);
        buffer.Fail();
        return;
    }
    buffer.ReadString(record.name);
    if (withSecondName)
        buffer.ReadString(record.secondName);
    else
        record.secondName = record.name;
    Fields::ReadValue(buffer, record.vector);
    Fields::ReadValue(buffer, record.quaternion);
    Fields::ReadValue(buffer, record.matrix);
    Fields::ReadList(buffer, withSecondName ? kMinRecord : kMinNamelessRecord, record.children,
                     [&](Buffer& in, BoneRecord& child) { ReadRecord(in, child, withSecondName, depth + 1); });
}

void WriteRecord(Buffer& buffer, const BoneRecord& record)
{
    buffer.WriteString(record.name);
    buffer.WriteString(record.secondName);
    Fields::Encode(buffer, record.vector);
    Fields::Encode(buffer, record.quaternion);
    Fields::Encode(buffer, record.matrix);
    Fields::WriteList(buffer, record.children, WriteRecord);
}

} // namespace

std::uint32_t Bone::GetVersion() const { return Fields::WordAt<0>(m_header); }

std::uint32_t Bone::GetRootCount() const { return Fields::WordAt<4>(m_header); }

void Bone::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    m_roots.clear();
    if (!Fields::ReadValue(buffer, m_header))
        return;
    if (GetVersion() == kOldestVersion) {
        Fields::SetWordAt<0>(m_header, kNamelessVersion);
        Fields::SetWordAt<4>(m_header, 1);
    }
    const std::uint32_t version = GetVersion();
    if (version != kVersion && version != kNamelessVersion)
        return;
    // The root count is not checked against the data beforehand: the roots grow one record at a
    // time, and data that ends early stops them.
    const std::uint32_t rootCount = GetRootCount();
    for (std::uint32_t i = 0; i < rootCount && !buffer.IsFailed(); ++i)
        ReadRecord(buffer, m_roots.emplace_back(), version == kVersion, 1);
    Fields::SetWordAt<0>(m_header, kVersion);
}

bool Bone::Save(Buffer& buffer) const
{
    buffer.Write(m_header.data(), kHeaderSize);
    for (const BoneRecord& root : m_roots)
        WriteRecord(buffer, root);
    return true;
}

} // namespace Framework::DriverKernel::Data
