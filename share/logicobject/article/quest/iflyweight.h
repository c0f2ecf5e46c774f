#pragma once
// The quest table: one row per quest. The quest window lists a quest under the group title whose
// quest index is its group index; a row whose group index is its own quest index is a group title.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Quest {

// The 12-byte row record: columns 0 to 4 of the table.
struct Stock {
    std::uint16_t wQuest = 0; // the key
    std::uint16_t wGroup = 0;
    std::uint16_t wValue[2] = {};
    std::uint32_t dwValue = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IFactory;
    class IReference;
};

// The pool of quest rows. A row is taken with Create (1, null), which hands it out with an empty
// record, and given back with Release (1, row).
class IFlyweight::IFactory : public Framework::Basis::IFactory<IFlyweight>,
                             public Framework::Common::Single<IFlyweight::IFactory> {};

// The quests by quest index.
class IFlyweight::IReference : public Framework::Common::Single<IFlyweight::IReference> {
public:
    virtual ~IReference() = default;
    // Files a row taken from the quest row pool under its record's quest index and holds it until
    // the reference goes, which gives it back to the pool. An index already filed writes "Quest
    // Table 에 중복된 ID 존재 - index %d\n", keeps the first row and gives the new one back.
    virtual void Insert(IFlyweight* row) = 0;
    // The row of the quest index, or null.
    virtual const IFlyweight* Find(std::uint16_t quest) = 0;
    // The row of the smallest quest index, or null; starts a walk.
    virtual const IFlyweight* First() = 0;
    // The row after the last one the walk returned, or null.
    virtual const IFlyweight* Next() = 0;
};

} // namespace Framework::Article::Quest
