#pragma once
// The level value and the level article.

#include <cstdint>

#include "share/logicobject/article/ilevel.h"

namespace Framework::Article::Level {

class Provider final : public ILevel {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::LEVEL; }
    std::uint16_t GetLevel() const override { return m_wLevel; }
    const IFlyweight* GetRow() const override { return m_pRow; }
    void SetRow(const IFlyweight* row) override { m_pRow = row; }
    void SetLevel(std::uint16_t level) override { m_wLevel = level; }
    std::uint16_t RaiseLevel(std::uint16_t amount) override;
    std::uint16_t LowerLevel(std::uint16_t amount) override;

private:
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
    Provider m_Value;
};

} // namespace Framework::Article::Level
