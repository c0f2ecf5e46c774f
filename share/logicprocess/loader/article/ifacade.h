#pragma once
// The loaders of the article tables (items, levels, classes, skills, shops, quests, statuses,
// actions, player kill), by index.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Loader::Article {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    // Unused holds no loader.
    enum class Index : std::uint32_t {
        Effect,
        Item,
        ItemOption,
        ItemSet,
        ItemSocket,
        Level,
        PCClass,
        Peerage,
        Skill,
        Shop,
        Quest,
        QuestText,
        Status,
        StatusEffect,
        Unused,
        Action,
        ShopSet,
        Chaotic,
        PKCount,
        PKLevelCap,
        MAX
    };

    virtual ~IFacade() = default;
    // Hands the reader to the loader of the index; an index without a loader is reported and
    // loads nothing.
    virtual void Load(Index index, Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Loader::Article
