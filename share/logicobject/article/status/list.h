/*
 * Declares a fixed-room list of status icons with a single cursor inside it, so two walks over the
 * same list at once would disturb each other.
 */
#pragma once
// The status list article.

#include <cstdint>

#include "share/logicobject/article/istatus.h"

namespace Framework::Article::Status {

class List final : public IStatus::IList {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATUS; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    // As Clear.
    void Close() override { Clear(); }
    std::uint8_t Count() const override { return m_byCount; }
    std::uint8_t First() override;
    std::uint8_t Next() override;
    void Add(std::uint8_t icon) override;
    void Remove(std::uint8_t icon) override;
    bool Contains(std::uint8_t icon) const override;
    bool Clear() override;

private:
    // The first m_byCount entries are in use, nonzero and without duplicates; entries behind them
    // may be left over from removed icons.
    std::uint8_t m_byIcon[kIcons] = {};
    std::uint8_t m_byCount = 0;
    std::uint8_t m_byCursor = 0;
};

} // namespace Framework::Article::Status
