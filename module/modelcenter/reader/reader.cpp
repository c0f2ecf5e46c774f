/*
 * Serves whole files from memory as seekable streams. Each constructor fetches its file once,
 * through the resource manager or the data loader, and CopyBytes moves the content into m_Bytes;
 * Seek and Read then work on that buffer and the shared position alone.
 */
#include "module/modelcenter/reader/reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/resmanager/resmanager.h"

namespace Framework::Model::Center {

namespace {

// Null data, or data of another type, leaves bytes untouched, which is how a failed load ends as
// an empty stream.
void CopyBytes(const std::unique_ptr<Framework::DriverKernel::IData>& data, std::vector<std::uint8_t>& bytes)
{
    using Framework::DriverKernel::Data::Binary;
    const auto* binary = dynamic_cast<const Binary*>(data.get());
    if (binary != nullptr && binary->GetData() != nullptr)
        bytes.assign(binary->GetData(), binary->GetData() + binary->GetSize());
}

} // namespace

std::int32_t WholeReader::Seek(std::uint32_t origin, std::int32_t offset)
{
    std::int64_t base = 0;
    if (origin == 1)
        base = m_dwPosition;
    else if (origin == 2)
        base = GetSize();
    else if (origin != 0)
        offset = 0;
    // Summed in 64 bits so that it cannot wrap. With 100 bytes, origin 2 and offset -4 give 96,
    // while offset 0 gives 100 and is refused.
    const std::int64_t position = base + offset;
    if (position < 0 || position >= static_cast<std::int64_t>(GetSize()))
        return -1;
    m_dwPosition = static_cast<std::uint32_t>(position);
    return static_cast<std::int32_t>(position);
}

std::uint32_t WholeReader::Read(std::uint32_t count, void* destination)
{
    // With 10 bytes, position 8 and count 4 this gives 2; the next call gives 0.
    const std::uint32_t n = std::min(count, GetSize() - std::min(m_dwPosition, GetSize()));
    if (n != 0)
        std::memcpy(destination, m_Bytes.data() + m_dwPosition, n);
    m_dwPosition += n;
    return n;
}

ShareReader::ShareReader(const std::string& name)
{
    using Framework::ResManager::ResourceType;
    CopyBytes(Framework::ResManager::OpenResource({name, ResourceType::Binary}), m_Bytes);
}

BinReader::BinReader(const std::string& name)
{
    using Framework::DriverKernel::Data::ILoader;
    if (ILoader::ms_pInstance != nullptr)
        CopyBytes(ILoader::ms_pInstance->Load(Framework::DriverKernel::Data::Loader::ExecutableFolder() + name,
                                              Framework::DriverKernel::DataTypeId::Binary),
                  m_Bytes);
}

} // namespace Framework::Model::Center
