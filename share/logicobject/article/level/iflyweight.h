#pragma once
// The level table: the experience that passes each level.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Level {

struct LevelRecord {
    // How many further values a row keeps.
    static constexpr std::uint32_t kValues = 5;

    std::uint8_t byLevel = 0;    // the key
    std::uint32_t dwExp = 0;     // the experience that passes from this level to the next
    // Kept for the table's readers; the rules read none of them.
    Framework::Basis::Array<kValues, unsigned int> dwValue;
};

class IFlyweight : public Framework::Flyweight::IRow<LevelRecord> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its level: null when it went in, else the row already filed there (the
    // new one is dropped).
    virtual const IFlyweight* Insert(const LevelRecord& record) = 0;
    // The row of the level, or null.
    virtual const IFlyweight* Find(std::uint16_t level) = 0;
};

} // namespace Framework::Article::Level
