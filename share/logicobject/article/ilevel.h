#pragma once
// The level article of a player character: its level with the level table's row of it, and its
// experience.

#include <cstdint>

#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class ILevel : public Framework::IArticle {
public:
    class IManager;

    // The level; 0 after construction.
    virtual std::uint16_t GetLevel() const = 0;
    // The level row stored last; null after construction.
    virtual const Level::IFlyweight* GetRow() const = 0;
    virtual void SetRow(const Level::IFlyweight* row) = 0;
    // Sets the level; the row stays.
    virtual void SetLevel(std::uint16_t level) = 0;
    // Raises the level by the amount, to the game constants' wMaxLevel at most, and answers the
    // levels gained: 0 for an amount of 0, at wMaxLevel, or when the sum would reach 65535. The
    // row stays. Then tells the creature's mediator that the level changed (Framework::Mediator::Tell).
    virtual std::uint16_t RaiseLevel(std::uint16_t amount) = 0;
    // Lowers the level by the amount, to 1 at least, and answers the levels lost. The row stays.
    // Then tells the creature's mediator that the level changed.
    virtual std::uint16_t LowerLevel(std::uint16_t amount) = 0;
};

// The article: the level value and the experience (0 after construction). Close changes nothing.
class ILevel::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::LEVEL;

    virtual std::uint32_t GetExp() const = 0;
    // Sets the experience, then stores the level table's row of the current level.
    virtual void SetExp(std::uint32_t exp) = 0;
    // Adds the experience; then, while the level is below the game constants' wMaxLevel and the
    // experience reaches what the current level's row asks, passes the level (the row's experience
    // is spent). A level below wMaxLevel without a row ends the rise with a report. Answers the
    // levels gained.
    virtual std::uint16_t AddExp(std::uint32_t exp) = 0;
    // Subtracts the experience, to 0 at least; answers the experience left.
    virtual std::uint32_t SubExp(std::uint32_t exp) = 0;
    virtual const ILevel* GetValue() const = 0;
    virtual ILevel* GetValue() = 0;
};

} // namespace Framework::Article
