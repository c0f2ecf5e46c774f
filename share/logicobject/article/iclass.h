#pragma once
// The class article of a player character: its class number and the class table's row of it.

#include <cstdint>

#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IClass : public Framework::IArticle {
public:
    class IManager;

    // The class number; 0 after construction.
    virtual std::uint8_t GetClass() const = 0;
    // Stores the class number and looks its row up in the class table; the row is null when the
    // table (or the table's row) is missing.
    virtual void SetClass(std::uint8_t classNumber) = 0;
    // The row found by the last SetClass; null after construction.
    virtual const Class::IFlyweight* GetRow() const = 0;
};

// The article: one class value. Close changes nothing.
class IClass::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::CLASS;

    virtual const IClass* GetValue() const = 0;
    virtual IClass* GetValue() = 0;
};

} // namespace Framework::Article
