#pragma once
// The level value and the level article.

#include <cstdint>

#include "share/logicobject/article/ilevel.h"

namespace Framework::Article::Level {

class Provider final : public ILevel {
public:
    // The value of the article; its creature is the article's owner.
    explicit Provider(const Framework::IArticle::IManager& article) : m_pArticle(&article) {}

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::LEVEL; }
    std::uint16_t GetLevel() const override { return m_wLevel; }
    const IFlyweight* GetRow() const override { return m_pRow; }
    void SetRow(const IFlyweight* row) override { m_pRow = row; }
    void SetLevel(std::uint16_t level) override { m_wLevel = level; }
    std::uint16_t RaiseLevel(std::uint16_t amount) override;
    std::uint16_t LowerLevel(std::uint16_t amount) override;

private:
    // The level after raising it by the amount; the levels gained.
    std::uint16_t Raise(std::uint16_t amount);
    // The level after lowering it by the amount; the levels lost.
    std::uint16_t Lower(std::uint16_t amount);
    // Tells the creature's mediator that the level changed.
    void Changed() const;

    const Framework::IArticle::IManager* m_pArticle;
    std::uint16_t m_wLevel = 0;
    const IFlyweight* m_pRow = nullptr;
};

class Manager final : public ILevel::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::LEVEL; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    std::uint32_t GetExp() const override { return m_dwExp; }
    void SetExp(std::uint32_t exp) override;
    std::uint16_t AddExp(std::uint32_t exp) override;
    std::uint32_t SubExp(std::uint32_t exp) override;
    const ILevel* GetValue() const override { return &m_Value; }
    ILevel* GetValue() override { return &m_Value; }

private:
    // Stores the level table's row of the current level (null without one).
    void RefreshRow();

    std::uint32_t m_dwExp = 0;
    Provider m_Value{*this};
};

} // namespace Framework::Article::Level
