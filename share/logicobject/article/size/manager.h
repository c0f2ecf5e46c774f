/*
 * Keeps a one-byte size for an article. The manager holds the value object itself, so what
 * GetValue returns lives exactly as long as the manager.
 */
#pragma once
// The size value and the size article.

#include <cstdint>

#include "share/logicobject/article/isize.h"

namespace Framework::Article::Size {

class Provider final : public ISize {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SIZE; }
    // Each size counts as valid, even the 0 held before the first SetSize.
    bool IsValid() const override { return true; }
    std::uint8_t GetSize() const override { return m_bySize; }
    void SetSize(std::uint8_t size) override { m_bySize = size; }

private:
    std::uint8_t m_bySize = 0;
};

class Manager final : public ISize::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SIZE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    // Nothing is reset here; the size outlasts a Close.
    void Close() override {}
    const ISize* GetValue() const override { return &m_Value; }
    ISize* GetValue() override { return &m_Value; }

private:
    Provider m_Value;
};

} // namespace Framework::Article::Size
