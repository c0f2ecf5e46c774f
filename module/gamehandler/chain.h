#pragma once
// The game-handler chain as a whole. The feature handlers are not built yet; the chain keeps only
// its existence, so that a fresh chain shows as a new generation.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IChain : public Framework::Common::Singleton<IChain> {
public:
    virtual ~IChain() = default;
    // The number of chains made in this run, this one included.
    virtual std::uint32_t GetGeneration() const = 0;
};

// Makes the chain when there is none.
void ConstructAll();
// Destroys every game handler of the chain, then constructs them all again in their fixed order,
// so that every feature's state starts afresh.
void RecreateAll();

} // namespace Framework::GameHandler
