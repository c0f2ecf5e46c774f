#pragma once
// The size article of player characters, monsters and servants: one size byte.

#include <cstdint>

#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class ISize : public Framework::IArticle {
public:
    class IManager;

    // True.
    virtual bool IsValid() const = 0;
    // The size; 0 after construction.
    virtual std::uint8_t GetSize() const = 0;
    virtual void SetSize(std::uint8_t size) = 0;
};

// The article: one size value. Close changes nothing.
class ISize::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SIZE;

    virtual const ISize* GetValue() const = 0;
    virtual ISize* GetValue() = 0;
};

} // namespace Framework::Article
