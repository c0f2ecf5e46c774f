#pragma once
// The loaders of the arrangement tables, by index.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Loader::Arrange {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    enum class Index : std::uint32_t { Warp, MAX };

    virtual ~IFacade() = default;
    // Hands the reader to the loader of the index; an index without a loader is reported and
    // loads nothing.
    virtual void Load(Index index, Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Loader::Arrange
