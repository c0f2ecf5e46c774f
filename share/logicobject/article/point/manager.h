#pragma once
// The point value and the point article.

#include <cstdint>

#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Article::Point {

class Provider final : public IPoint {
public:
    // The value of the article; its creature is the article's owner.
    explicit Provider(const Framework::IArticle::IManager& article) : m_pArticle(&article) {}

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::POINT; }
    bool SetAll(const PointRecord& points) override
    {
        m_Points = points;
        return true;
    }
    const PointRecord* GetPoints() const override { return &m_Points; }
    void Clear() override { m_Points = PointRecord(); }
    bool SetHP(float value) override { return Set(m_Points.fHP, value); }
    bool SetHPRate(float value) override { return Set(m_Points.fHPRate, value); }
    bool SetMaxHP(float value) override { return Set(m_Points.fMaxHP, value); }
    bool SetMP(float value) override { return Set(m_Points.fMP, value); }
    bool SetMPRate(float value) override { return Set(m_Points.fMPRate, value); }
    bool SetMaxMP(float value) override { return Set(m_Points.fMaxMP, value); }
    bool SetShield(float value) override { return Set(m_Points.fShield, value); }
    bool SetShieldRate(float value) override { return Set(m_Points.fShieldRate, value); }
    bool SetMaxShield(float value) override { return Set(m_Points.fMaxShield, value); }
    void SetHPSnapshot(float hp, std::uint32_t time) override
    {
        m_Points.fHPSnapshot = hp;
        m_Points.dwSnapshotTime = time;
    }
    void SetShieldSnapshot(float shield, std::uint32_t time) override
    {
        m_Points.fShieldSnapshot = shield;
        m_Points.dwSnapshotTime = time;
    }

private:
    // The setters' common step: the entry takes the value, then the creature's mediator is told to
    // regenerate; its answer, false without one.
    bool Set(float& entry, float value) const
    {
        entry = value;
        return Framework::Mediator::Tell(m_pArticle->GetOwner(), &Framework::IMediator::OnRegenerate);
    }

    const Framework::IArticle::IManager* m_pArticle;
    PointRecord m_Points;
};

class Manager final : public IPoint::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::POINT; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    const IPoint* GetValue() const override { return &m_Value; }
    IPoint* GetValue() override { return &m_Value; }
    void SetLastRegen(std::uint32_t time) override { m_dwLastRegen = time; }
    void Regenerate(std::uint32_t now) override;
    std::uint32_t GetLastRegen() const override { return m_dwLastRegen; }

    // The shortest time between two regeneration steps (ms); a step comes only after more.
    static constexpr std::int32_t kStep = 500;

private:
    std::uint32_t m_dwLastRegen = 0;
    Provider m_Value{*this};
};

} // namespace Framework::Article::Point
