#pragma once
// An article factory for tests: the registered one, except that the article of one kind comes
// from a function of the test (none when it gives null). It stands in from construction to
// destruction, then the factory before it is registered again.

#include <functional>
#include <utility>

#include "share/logicobject/iarticle.h"

class ArticleFactoryExcept final : public Framework::IArticle::IFactory {
public:
    using Make = std::function<Framework::IArticle::IManager*()>;

    explicit ArticleFactoryExcept(Framework::ArticleKind kind, Make make = nullptr)
        : m_pReal(ms_pInstance), m_eKind(kind), m_Make(std::move(make))
    {
        Register(this);
    }
    ~ArticleFactoryExcept() override { Register(m_pReal); }

    Framework::IArticle::IManager* Create(Framework::ArticleKind kind, Framework::CreatureKind creature) override
    {
        if (kind != m_eKind)
            return m_pReal->Create(kind, creature);
        return m_Make ? m_Make() : nullptr;
    }

private:
    Framework::IArticle::IFactory* m_pReal;
    Framework::ArticleKind m_eKind;
    Make m_Make;
};
