#pragma once
// The loaders of the creature tables, by index.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Loader::Creature {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    enum class Index : std::uint32_t { Monster, NPC, Remote, Servant, MAX };

    virtual ~IFacade() = default;
    // Hands the reader to the loader of the index; an index without a loader is reported and
    // loads nothing.
    virtual void Load(Index index, Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Loader::Creature
