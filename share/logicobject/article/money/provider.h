#pragma once
// The money value, its pool and the money article.

#include <cstdint>

#include "share/logicobject/article/imoney.h"
#include "share/logicobject/pool.h"

namespace Framework::Article::Money {

class Provider final : public IMoney {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::MONEY; }
    const std::uint32_t* Get() const override { return &m_dwAmount; }
    void Set(std::uint32_t amount) override { m_dwAmount = amount; }

    // The pool hooks change nothing: a value handed out again holds what its last user left.
    void OnPoolCreate() {}
    void OnPoolRelease() {}

private:
    std::uint32_t m_dwAmount = 0;
};

// The pool of money values.
using Factory = Framework::Pool<IMoney, Provider>;

class Manager final : public IMoney::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::MONEY; }
    Framework::ArticleKind GetKind() const override { return Framework::ArticleKind::MONEY; }
    // Changes nothing: the amount stays.
    void Close() override {}
    IMoney* GetMoney() override { return &m_Money; }

private:
    Provider m_Money;
};

} // namespace Framework::Article::Money
