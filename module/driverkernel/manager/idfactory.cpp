/*
 * Hands out object identifiers per kind and recycles them with a delay. CIDFactory picks the
 * CIDStorage of the kind, and the storage moves an identifier from never used to outstanding, then
 * to released, then to free, from where it becomes outstanding again. Release only queues it;
 * EndFrame makes it available, so an identifier is not reused within the pass that gave it back.
 * Init must run before identifiers are requested.
 */
#include "module/driverkernel/manager/idfactory.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

CIDStorage::CIDStorage(std::uint32_t begin, std::uint32_t end)
    : m_dwGenerateBeginID(begin), m_dwGenerateEndID(end), m_dwMaxGeneratedID(begin)
{
}

CIDStorage::~CIDStorage()
{
    if (!m_mapGenerated.empty()) {
        Util::NullLog("반납되지 않은 ID들");
        Util::NullLog("---------------------");
        for (const auto& [id, generated] : m_mapGenerated)
            Util::NullLog(Util::Format("%s(%d)\n", generated.file.c_str(), generated.line));
    }
    m_dequeReleased.clear();
    m_mapGenerated.clear();
    m_dequeFree.clear();
}

std::uint32_t CIDStorage::Generate(const char* file, int line)
{
    std::uint32_t id = 0;
    // Free identifiers go first, oldest first, so the unused part of the range is touched only
    // when none is free.
    if (!m_dequeFree.empty()) {
        id = m_dequeFree.front();
        m_dequeFree.pop_front();
    } else if (m_dwMaxGeneratedID < m_dwGenerateEndID) {
        id = m_dwMaxGeneratedID++;
    } else {
        // Every identifier of the range is in use or waits for the end of the pass.
        System::DebugOutput("m_dwMaxGeneratedID < m_dwGenerateEndID\n");
        // 0 can serve as the failure value because the ranges set up in Init start at 42 or
        // higher.
        return 0;
    }
    m_mapGenerated.emplace(id, Generated{id, file != nullptr ? file : "", line});
    return id;
}

bool CIDStorage::Release(std::uint32_t id)
{
    // Only an outstanding identifier may come back: a second release, or one never handed out,
    // would otherwise give one identifier to two objects.
    auto it = m_mapGenerated.find(id);
    if (it == m_mapGenerated.end())
        return false;
    m_mapGenerated.erase(it);
    m_dequeReleased.push_back(id);
    return true;
}

void CIDStorage::EndFrame()
{
    // After releasing 42 and then 43, this appends them in that order behind the identifiers
    // already free.
    while (!m_dequeReleased.empty()) {
        m_dequeFree.push_back(m_dequeReleased.front());
        m_dequeReleased.pop_front();
    }
}

CIDFactory::~CIDFactory()
{
    for (auto& [kind, storage] : m_mapIDStorage)
        storage.reset();
}

void CIDFactory::Init()
{
    // The end is exclusive: kind 0 hands out 42 to 0x1ffffe. Calling Init again replaces the
    // storages and forgets their outstanding identifiers.
    m_mapIDStorage[0] = std::make_unique<CIDStorage>(42u, 0x1fffffu);
    m_mapIDStorage[1] = std::make_unique<CIDStorage>(0x200000u, 0x3fffffu);
    m_mapIDStorage[2] = std::make_unique<CIDStorage>(0x400000u, 0x5fffffu);
}

// Unlike Find, a kind without a storage is an ordinary answer here and does not trap.
const CIDStorage* CIDFactory::Storage(std::uint32_t kind) const
{
    auto it = m_mapIDStorage.find(kind);
    return it == m_mapIDStorage.end() ? nullptr : it->second.get();
}

CIDStorage* CIDFactory::Find(std::uint32_t kind)
{
    auto find_it = m_mapIDStorage.find(kind);
    if (find_it == m_mapIDStorage.end()) {
        Platform::DebugTrap("find_it != m_mapIDStorage.end()");
        return nullptr;
    }
    return find_it->second.get();
}

std::uint32_t CIDFactory::Generate(std::uint32_t kind, const char* file, int line)
{
    CIDStorage* storage = Find(kind);
    return storage != nullptr ? storage->Generate(file, line) : 0;
}

void CIDFactory::Release(const char*, int, std::uint32_t kind, std::uint32_t id) { Release(kind, id); }

void CIDFactory::Release(std::uint32_t kind, std::uint32_t id)
{
    CIDStorage* storage = Find(kind);
    // A missing kind has already been trapped by Find, so only a refused identifier goes on to the
    // log.
    if (storage == nullptr || storage->Release(id))
        return;
    // The log manager is reached through the kernel, so without an instance the refusal goes
    // unlogged.
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(1, Util::Format("Invalid ID( %d )", static_cast<int>(id)));
}

void CIDFactory::EndFrame()
{
    for (auto& [kind, storage] : m_mapIDStorage)
        storage->EndFrame();
}
