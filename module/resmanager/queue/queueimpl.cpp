#include "module/resmanager/queue/queueimpl.h"

#include <memory>

#include "module/driverkernel/data/factory/factory.h"
#include "module/resmanager/resmanager.h"

namespace Framework::ResManager::Queue {

QueueImpl::QueueImpl() { Register(this); }

QueueImpl::~QueueImpl() { Unregister(); }

void QueueImpl::Push(const Request& request)
{
    if (request.pResource == nullptr || m_Keys.count(request.key) != 0)
        return;
    m_Requests.push_back(request);
    m_Keys.emplace(request.key, std::prev(m_Requests.end()));
}

void QueueImpl::Drop(std::map<ResourceKey, Position>::iterator entry)
{
    m_Requests.erase(entry->second);
    m_Keys.erase(entry);
}

void QueueImpl::Process()
{
    for (int round = 0; round < kLoadsPerTick && !m_Requests.empty(); ++round) {
        const Request front = m_Requests.front();
        std::unique_ptr<Framework::DriverKernel::IData> data = OpenResource(front.key);
        // A unit that refuses its file would refuse it again on every later try.
        const bool waits = data != nullptr && front.pResource->Load(data) && front.pResource->GetStock().bLoaded == 0;
        // The load may have queued the unit's own sub-resources, so the request is looked up anew.
        const auto entry = m_Keys.find(front.key);
        if (entry == m_Keys.end())
            continue;
        if (waits)
            m_Requests.splice(m_Requests.end(), m_Requests, entry->second);  // the others get their turn
        else
            Drop(entry);
    }
}

bool QueueImpl::LoadIfQueued(const ResourceKey& key)
{
    const auto entry = m_Keys.find(key);
    if (entry == m_Keys.end())
        return false;
    IResource* unit = entry->second->pResource;
    Drop(entry);
    std::unique_ptr<Framework::DriverKernel::IData> data = OpenResource(key);
    return data != nullptr && unit->Load(data);
}

} // namespace Framework::ResManager::Queue
