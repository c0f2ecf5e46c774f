#pragma once
// The peerage article of a player character: its peerage and its advancement points. Both
// saturate instead of wrapping, with a warning line on the debug output.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IPeerage : public Framework::IArticle {
public:
    class IManager;
    class IRule;

    // The peerage; 0 after construction.
    virtual std::uint8_t GetPeerage() const = 0;
    virtual void SetPeerage(std::uint8_t peerage) = 0;
    // Adds the amount and answers true while the sum stays below 255; else the peerage becomes
    // 255, "[[[ WARNING ]]] Peerage Overflow\n" is written and the answer is false.
    virtual bool RaisePeerage(std::uint8_t amount) = 0;
    // Subtracts the amount; below 0 the peerage becomes 0, "[[[ WARNING ]]] Peerage Underflow\n"
    // is written and the answer is false.
    virtual bool LowerPeerage(std::uint8_t amount) = 0;
};

// The article: the peerage value and the advancement points (0 after construction). Close
// changes nothing.
class IPeerage::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::PEERAGE;

    virtual std::uint32_t GetAdvPoint() const = 0;
    virtual void SetAdvPoint(std::uint32_t points) = 0;
    // Adds and answers true while the sum stays below 4294967295; else the points become
    // 4294967295, "[[[ WARNING ]]] AdvPoint Overflow.\n" is written and the answer is false.
    virtual bool AddAdvPoint(std::uint32_t amount) = 0;
    // Subtracts; below 0 the points become 0, "[[[ WARNING ]]] AdvPoint Underflow.\n" is written
    // and the answer is false.
    virtual bool SubAdvPoint(std::uint32_t amount) = 0;
    // Whether the promotion rules let the owner reach a peerage above its own; false without rules
    // and for an owner that is not a player character.
    virtual bool CanPromote() const = 0;
    // How many steps of peerage the promotion rules let the owner rise; 0 without rules.
    virtual std::uint8_t GetPromotion() const = 0;
    virtual const IPeerage* GetValue() const = 0;
    virtual IPeerage* GetValue() = 0;
};

// The promotion rules. The client creates none: without them nobody is promoted.
class IPeerage::IRule : public Framework::Common::Single<IPeerage::IRule> {
public:
    virtual ~IRule() = default;
    // The peerage that a character of the class and level with the advancement points may reach;
    // 0 when no rule gives one.
    virtual std::uint8_t GetReachable(std::uint8_t classNumber, std::uint16_t level, std::uint32_t advPoint) const = 0;
};

} // namespace Framework::Article
