#pragma once
// The peerage value and the peerage article.

#include <cstdint>

#include "share/logicobject/article/ipeerage.h"

namespace Framework::Article::Peerage {

class Provider final : public IPeerage {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::PEERAGE; }
    std::uint8_t GetPeerage() const override { return m_byPeerage; }
    void SetPeerage(std::uint8_t peerage) override { m_byPeerage = peerage; }
    bool RaisePeerage(std::uint8_t amount) override;
    bool LowerPeerage(std::uint8_t amount) override;

private:
    std::uint8_t m_byPeerage = 0;
};

class Manager final : public IPeerage::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::PEERAGE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    std::uint32_t GetAdvPoint() const override { return m_dwAdvPoint; }
    void SetAdvPoint(std::uint32_t points) override { m_dwAdvPoint = points; }
    bool AddAdvPoint(std::uint32_t amount) override;
    bool SubAdvPoint(std::uint32_t amount) override;
    bool CanPromote() const override;
    std::uint8_t GetPromotion() const override;
    const IPeerage* GetValue() const override { return &m_Value; }
    IPeerage* GetValue() override { return &m_Value; }

private:
    // The peerage the rules let the owner reach; 0 without rules or for an owner that is not a
    // player character.
    std::uint8_t Reachable() const;

    std::uint32_t m_dwAdvPoint = 0;
    Provider m_Value;
};

} // namespace Framework::Article::Peerage
