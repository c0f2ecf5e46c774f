#pragma once
// The request queue: requests in arrival order, each key at most once.

#include <cstdint>
#include <list>
#include <map>

#include "module/resmanager/queue.h"

namespace Framework::ResManager::Queue {

class QueueImpl final : public IQueue {
public:
    // At most this many files are read per tick.
    static constexpr int kLoadsPerTick = 3;

    // Registers the instance.
    QueueImpl();
    // Clears the instance and forgets the requests; the units stay with the pool.
    ~QueueImpl() override;

    void Push(const Request& request) override;
    void Process() override;
    bool LoadIfQueued(const ResourceKey& key) override;

    // The number of requests waiting.
    std::size_t GetCount() const { return m_Requests.size(); }

private:
    using Position = std::list<Request>::iterator;

    // Takes the request out of the list and the key map.
    void Drop(std::map<ResourceKey, Position>::iterator entry);

    std::list<Request> m_Requests;
    std::map<ResourceKey, Position> m_Keys;  // the position of each queued key in the list
};

} // namespace Framework::ResManager::Queue
