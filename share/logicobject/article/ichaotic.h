#pragma once
// The player-kill bookkeeping of the local player character: its chaotic value with the chaotic
// timer, and the three range tables of the player-kill rules (level difference, kill count and
// chaotic value to a row). The player-kill count itself lives in the character's Info record.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// All zero when constructed.
class IChaotic : public Framework::IArticle {
public:
    class IManager;

    // Milliseconds of server time.
    virtual const std::uint32_t* GetStartTime() const = 0;
    // Whether the chaotic value is not 0.
    virtual bool HasChaotic() const = 0;
    virtual bool IsTimerRunning() const = 0;
    // The start time := now and the timer runs.
    virtual void StartTimer(std::uint32_t now) = 0;
    virtual void SetStartTime(std::uint32_t time) = 0;
    virtual void StopTimer() = 0;
    virtual std::uint16_t GetChaoticValue() const = 0;
    virtual void SetChaoticValue(std::uint16_t value) = 0;
    // Adds n, wrapping in 16 bits; answers n.
    virtual std::uint16_t AddChaoticValue(std::uint16_t n) = 0;
    // Subtracts n, to 0 at least.
    virtual void SubtractChaoticValue(std::uint16_t n) = 0;
};

// The article: one chaotic value. Close changes nothing.
class IChaotic::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::CHAOTIC;

    virtual IChaotic* GetChaotic() = 0;
};

namespace Chaotic {

// What the three range tables' rows share: the key and the band [minimum, maximum).
struct Band {
    std::uint16_t wIndex = 0;
    std::int32_t nMin = 0;
    std::int32_t nMax = 0;
};

// A range table of rows IFlyweight, a row interface over a record derived from Band. Rows are
// filed by index; an index already filed keeps its first row, silently.
template <typename IFlyweight>
class IRanges {
public:
    using Stock = typename IFlyweight::Stock;

    virtual ~IRanges() = default;
    virtual void Insert(const Stock& stock) = 0;
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The first row in index order whose band holds the value (signed comparisons), or null.
    virtual const IFlyweight* FindInBand(std::int32_t value) = 0;
};

namespace PKLevelCap {

struct Stock : Band {
    std::uint8_t byValue = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public IRanges<IFlyweight>, public Framework::Common::Single<IFlyweight::IContainer> {
public:
    // The row whose band holds b - a (the levels taken as unsigned 16-bit values), or null.
    const IFlyweight* FindByLevelDiff(std::uint16_t a, std::uint16_t b)
    {
        return FindInBand(Framework::Flyweight::LevelDifference(a, b));
    }
};

} // namespace PKLevelCap

namespace PKCount {

struct Stock : Band {
    std::uint16_t wValueA = 0;
    std::uint16_t wValueB = 0;
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public IRanges<IFlyweight>, public Framework::Common::Single<IFlyweight::IContainer> {
public:
    // The row whose band holds the kill count, or null.
    const IFlyweight* FindByRange(std::uint16_t value) { return FindInBand(value); }
};

} // namespace PKCount

struct Stock : Band {
    std::uint8_t byValue = 0;
};

// The chaotic table.
class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public IRanges<IFlyweight>, public Framework::Common::Single<IFlyweight::IContainer> {
public:
    // The row whose band holds the chaotic value, or null.
    const IFlyweight* FindByRange(std::uint16_t value) { return FindInBand(value); }
};

} // namespace Chaotic

} // namespace Framework::Article
