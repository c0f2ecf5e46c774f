/*
 * Keeps four base stats in a value object and a separate count of stat points in the article that
 * contains it. Each single-stat setter stores its number first and then tells the mediator of the
 * article's owner, so a listener already sees the new number. The owner is looked up at each
 * notification and not kept, and changes to the point count notify nobody.
 */
#pragma once
// The stat value and the stat article.

#include <cstdint>

#include "share/logicobject/article/istat.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Article::Stat {

class Provider final : public IStat {
public:
    // The value of the article; its creature is the article's owner.
    explicit Provider(const Framework::IArticle::IManager& article) : m_pArticle(&article) {}

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STAT; }
    bool SetAll(std::uint16_t str, std::uint16_t dex, std::uint16_t con, std::uint16_t spr) override
    {
        // Replaces the four stats together without calling Changed, so the mediator does not hear
        // of it from here.
        m_Stats = Stats{str, dex, con, spr};
        return true;
    }
    const Stats* GetStats() const override { return &m_Stats; }
    bool SetSTR(std::uint16_t value) override
    {
        m_Stats.wSTR = value;
        // The stat stays written even when this answers false; the result is the mediator's
        // answer.
        return Changed();
    }
    bool SetDEX(std::uint16_t value) override
    {
        m_Stats.wDEX = value;
        return Changed();
    }
    bool SetCON(std::uint16_t value) override
    {
        m_Stats.wCON = value;
        return Changed();
    }
    bool SetSPR(std::uint16_t value) override
    {
        m_Stats.wSPR = value;
        return Changed();
    }

private:
    // Tells the creature's mediator that the stats changed; its answer, false without one.
    bool Changed() const
    {
        return Framework::Mediator::Tell(m_pArticle->GetOwner(), &Framework::IMediator::OnStatsChanged);
    }

    const Framework::IArticle::IManager* m_pArticle;
    Stats m_Stats;
};

class Manager final : public IStat::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STAT; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    std::uint16_t GetStatPoints() const override { return m_wPoints; }
    void SetStatPoints(std::uint16_t points) override { m_wPoints = points; }
    std::uint16_t AddStatPoints(std::uint16_t amount) override
    {
        // Returns the amount passed in, not the new count.
        m_wPoints = static_cast<std::uint16_t>(m_wPoints + amount);
        return amount;
    }
    std::uint16_t SubStatPoints(std::uint16_t amount) override
    {
        m_wPoints = static_cast<std::uint16_t>(m_wPoints - amount);
        return amount;
    }
    const IStat* GetValue() const override { return &m_Value; }
    IStat* GetValue() override { return &m_Value; }

private:
    std::uint16_t m_wPoints = 0;
    // The article is still under construction here, which is fine because Provider's constructor
    // just stores the address.
    Provider m_Value{*this};
};

} // namespace Framework::Article::Stat
