#pragma once
// The request queue: units handed out empty by the repository's Request wait here until a few of
// them are read on each tick.

#include "framework/common/singleton.h"
#include "module/resmanager/resource.h"

namespace Framework::ResManager {

class IQueue : public Framework::Common::Singleton<IQueue> {
public:
    // A queued load: the normalised key and its unit, which belongs to the pool.
    struct Request {
        ResourceKey key;
        IResource* pResource = nullptr;
    };

    virtual ~IQueue() = default;
    // Appends the request unless its key is queued already.
    virtual void Push(const Request& request) = 0;
    // Reads the files of up to three requests from the front: a unit that loaded leaves the queue,
    // one whose file is missing or refused leaves it for good, and one that took its file but
    // waits for its own sub-resources goes to the back.
    virtual void Process() = 0;
    // When the key is queued: takes it out, reads its file into the unit now and returns whether
    // the unit took it. False when the key is not queued.
    virtual bool LoadIfQueued(const ResourceKey& key) = 0;
};

} // namespace Framework::ResManager
