#pragma once
// The storage feature as the dispatch chain reaches it: each member is a process-wide singleton
// made with the other game handlers; until the feature is built its members are absent and the
// chain passes them by.

#include <cstdint>

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IStorage {
public:
    class INetHandler;
    class IUIHandler;
};

// The storage packets.
class IStorage::INetHandler : public Common::MessageEntry<IStorage::INetHandler> {};
// The storage's console words and requests.
class IStorage::IUIHandler : public Common::MessageEntry<IStorage::IUIHandler> {
public:
    // Deposits the amount of the bag's money. Default: nothing.
    virtual void CQ_SaveMoney(std::uint32_t amount) { (void)amount; }
};

} // namespace Framework::GameHandler
