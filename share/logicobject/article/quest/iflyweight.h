#pragma once
// The quest table: one row per quest. The quest window lists a quest under the group title whose
// quest index is its group index; a row whose group index is its own quest index is a group title.

#include <cstdint>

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
    class IReference;
};

// The quests by quest index.
class IFlyweight::IReference : public Framework::Common::Single<IFlyweight::IReference> {
public:
    virtual ~IReference() = default;
    // Files a row of the record under its quest index. An index already filed writes "Quest Table
    // 에 중복된 ID 존재 - index %d\n" and keeps the first row.
    virtual void Insert(const Stock& stock) = 0;
    // The row of the quest index, or null.
    virtual const IFlyweight* Find(std::uint16_t quest) = 0;
    // The row of the smallest quest index, or null; starts a walk.
    virtual const IFlyweight* First() = 0;
    // The row after the last one the walk returned, or null.
    virtual const IFlyweight* Next() = 0;
};

} // namespace Framework::Article::Quest
