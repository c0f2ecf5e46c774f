#include "module/driverkernel/manager/idfactory.h"

CIDStorage::CIDStorage(std::uint32_t begin, std::uint32_t end)
    : m_dwGenerateBeginID(begin), m_dwGenerateEndID(end), m_dwMaxGeneratedID(begin)
{
}

void CIDFactory::Init()
{
    m_mapIDStorage[0] = std::make_unique<CIDStorage>(42u, 0x1fffffu);
    m_mapIDStorage[1] = std::make_unique<CIDStorage>(0x200000u, 0x3fffffu);
    m_mapIDStorage[2] = std::make_unique<CIDStorage>(0x400000u, 0x5fffffu);
}

const CIDStorage* CIDFactory::Storage(std::uint32_t kind) const
{
    auto it = m_mapIDStorage.find(kind);
    return it == m_mapIDStorage.end() ? nullptr : it->second.get();
}
