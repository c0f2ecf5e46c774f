#pragma once
// The loaders of the map grids, by index.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::IndexLoader::Map {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    enum class Index : std::uint32_t { Attribute, MAX };

    virtual ~IFacade() = default;
    // Hands the map index and the reader to the loader of the index and answers what it answers;
    // an index without a loader is reported, loads nothing and answers false.
    virtual bool Load(Index index, std::uint16_t mapIndex, Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::IndexLoader::Map
