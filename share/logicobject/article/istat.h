#pragma once
// The stat article of a player character: its base stats and its free stat points.

#include <cstdint>

#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IStat : public Framework::IArticle {
public:
    class IManager;

    // The base stats; all 0 after construction.
    struct Stats {
        std::uint16_t wSTR = 0;
        std::uint16_t wDEX = 0;
        std::uint16_t wCON = 0;
        std::uint16_t wSPR = 0;
    };

    // Sets all four; true.
    virtual bool SetAll(std::uint16_t str, std::uint16_t dex, std::uint16_t con, std::uint16_t spr) = 0;
    virtual const Stats* GetStats() const = 0;
    // Each sets one stat, then tells the creature's mediator that the stats changed and answers its
    // answer; false while mediation is off (Framework::Mediator::Tell).
    virtual bool SetSTR(std::uint16_t value) = 0;
    virtual bool SetDEX(std::uint16_t value) = 0;
    virtual bool SetCON(std::uint16_t value) = 0;
    virtual bool SetSPR(std::uint16_t value) = 0;
};

// The article: the stat value and the free stat points (0 after construction). Close changes
// nothing.
class IStat::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STAT;

    virtual std::uint16_t GetStatPoints() const = 0;
    virtual void SetStatPoints(std::uint16_t points) = 0;
    // Adds or subtracts modulo 65536, unchecked; answers the amount.
    virtual std::uint16_t AddStatPoints(std::uint16_t amount) = 0;
    virtual std::uint16_t SubStatPoints(std::uint16_t amount) = 0;
    virtual const IStat* GetValue() const = 0;
    virtual IStat* GetValue() = 0;
};

} // namespace Framework::Article
