#pragma once
// Articles: the components of a creature. A creature holds one article per article kind in its
// slots; an article may hold value objects (one item, one money amount, one job value), which
// answer the article family as the article does.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework {

class ICreature;
enum class CreatureKind : std::uint8_t;

// The slot of an article in a creature. No class stands at 22, 24 and 25.
enum class ArticleKind : std::uint8_t {
    CLASS,
    SIZE,
    STAT,
    STATUS_BUFFER,
    STATUS_LIST,
    SHAPE,
    CURSOR,
    BAG,
    SUIT,
    TRADE,
    STORAGE,
    SHOP,
    STORE,
    REPAIR,
    PEERAGE,
    SKILL,
    POINT,
    LEVEL,
    ACTION,
    STATE,
    MONEY,
    JOB,
    NONE_22,
    QUEST,
    NONE_24,
    NONE_25,
    STYLE,
    COOLTIME,
    CHAOTIC,
    MAX
};

// The family of an article and of its value objects: all item articles share ITEM, both status
// articles STATUS, the four state articles STATE. 14, 16 and 17 are not used.
enum class ArticleFamily : std::uint8_t {
    CLASS = 0,
    SIZE = 1,
    STAT = 2,
    STATUS = 3,
    SHAPE = 4,
    ITEM = 5,
    PEERAGE = 6,
    SKILL = 7,
    POINT = 8,
    LEVEL = 9,
    ACTION = 10,
    STATE = 11,
    MONEY = 12,
    JOB = 13,
    QUEST = 15,
    STYLE = 18,
    COOLTIME = 19,
    CHAOTIC = 20,
};

// A value object held by an article.
class IArticle {
public:
    class IManager;
    class IFactory;

    virtual ~IArticle() = default;
    virtual ArticleFamily GetFamily() const = 0;
};

// An article: a component in one slot of one creature, which owns it. Kind and family are
// constants of the class.
class IArticle::IManager {
public:
    virtual ~IManager() = default;
    virtual ArticleFamily GetFamily() const = 0;
    virtual ArticleKind GetKind() const = 0;
    // Returns the article to its state before its creature was opened.
    virtual void Close() = 0;

    // The creature whose slot holds the article; null until it is stored in one.
    ICreature* GetOwner() const { return m_pOwner; }
    void SetOwner(ICreature* owner) { m_pOwner = owner; }

private:
    ICreature* m_pOwner = nullptr;
};

// Makes the article of a kind for a creature of a kind.
class IArticle::IFactory : public Framework::Common::Single<IArticle::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new article that the caller owns, or null: for the kinds without a class, the kinds whose
    // class exists only for some creature kinds (SUIT, STATE), and when memory runs out.
    virtual IManager* Create(ArticleKind kind, CreatureKind creature) = 0;
};

} // namespace Framework
