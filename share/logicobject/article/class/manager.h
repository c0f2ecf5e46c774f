/*
 * Keeps a creature's class number beside a pointer to that class's table row, so readers get the
 * row without a search. Both change together in SetClass.
 */
#pragma once
// The class value and the class article.

#include <cstdint>

#include "share/logicobject/article/iclass.h"

namespace Framework::Article::Class {

class Provider final : public IClass {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::CLASS; }
    std::uint8_t GetClass() const override { return m_byClass; }
    void SetClass(std::uint8_t classNumber) override;
    const IFlyweight* GetRow() const override { return m_pRow; }

private:
    std::uint8_t m_byClass = 0;
    // Borrowed from the class container, which deletes its rows when destroyed. It is not
    // refreshed when rows are inserted later; only another SetClass repeats the search.
    const IFlyweight* m_pRow = nullptr;
};

class Manager final : public IClass::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::CLASS; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    const IClass* GetValue() const override { return &m_Value; }
    IClass* GetValue() override { return &m_Value; }

private:
    Provider m_Value;
};

} // namespace Framework::Article::Class
