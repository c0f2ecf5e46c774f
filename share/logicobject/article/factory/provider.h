#pragma once
// The article factory: makes the article of a kind for a creature of a kind.

#include "share/logicobject/iarticle.h"

namespace Framework::Article::Factory {

class Provider final : public Framework::IArticle::IFactory {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    // The money and job articles, whatever the creature kind; null for every other kind (22, 24,
    // 25 and the kinds from 29 on have no class) and when memory runs out.
    Framework::IArticle::IManager* Create(Framework::ArticleKind kind, Framework::CreatureKind creature) override;
};

} // namespace Framework::Article::Factory
