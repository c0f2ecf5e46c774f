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

    // The article of the kind: the state article of the creature kind (the player character's,
    // monster's, servant's or remote attack's; none for the other kinds), the suit for a player
    // character only, every other article whatever the creature kind. Null for the kinds it has no
    // class for (22, 24, 25, from 29 on) and when memory runs out.
    Framework::IArticle::IManager* Create(Framework::ArticleKind kind, Framework::CreatureKind creature) override;
};

} // namespace Framework::Article::Factory
