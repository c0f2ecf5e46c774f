#pragma once
// Creatures: every thing in the world the game rules know of (player characters, monsters, NPCs,
// servants, remote attacks, money and items on the ground, the trade partner). A creature is the
// articles in its 29 slots, one per article kind, which its kind's constructor attaches, and the
// world object id it stands for; each kind adds its own data and operations.

#include <cstdint>
#include <initializer_list>

#include "share/logicobject/iarticle.h"

namespace Framework {

// The kinds of creature; the words the action files use for them are their names.
enum class CreatureKind : std::uint8_t { PC, MONSTER, NPC, ITEM, MONEY, MINIPC, TRADEPC, REMOTE, SERVANT };

class IMediator;

class ICreature {
public:
    static constexpr std::uint32_t kSlots = static_cast<std::uint32_t>(ArticleKind::MAX);

    // Closes and deletes every article, slot 0 first.
    virtual ~ICreature();
    ICreature(const ICreature&) = delete;
    ICreature& operator=(const ICreature&) = delete;

    // Returns the creature to its state before Open (each kind says what it closes and clears).
    virtual void Reset() = 0;
    // The map index given to Open.
    virtual std::uint16_t GetMapIndex() const = 0;
    // The mediator the components tell of their changes while mediation is switched on; none in
    // the client.
    virtual IMediator* GetMediator() const { return nullptr; }

    CreatureKind GetCreatureKind() const { return m_eKind; }
    // The article in the slot of the kind, or null (also for a kind outside the slots).
    IArticle::IManager* GetArticle(ArticleKind kind) const
    {
        const auto slot = static_cast<std::uint32_t>(kind);
        return slot < kSlots ? m_pArticle[slot] : nullptr;
    }
    // The article of the interface's kind (Manager::kKind) as that interface; null when the slot is
    // empty or holds an article of another class.
    template <typename Manager>
    Manager* GetArticleOf() const
    {
        return dynamic_cast<Manager*>(GetArticle(Manager::kKind));
    }
    // The world object id the creature stands for; 0 while none is set.
    std::uint32_t GetObjectId() const { return m_dwObjectId; }
    void SetObjectId(std::uint32_t id) { m_dwObjectId = id; }

    // The pool hooks: a creature handed out afresh has no object id; one given back keeps its
    // state until its next user opens it.
    void OnPoolCreate() { m_dwObjectId = 0; }
    void OnPoolRelease() {}

protected:
    // Empty slots.
    explicit ICreature(CreatureKind kind) : m_eKind(kind) {}

    // For each kind in order: asks the article factory for the article of the kind for this
    // creature's kind and stores it in the slot the article names, as its owner. Nothing is stored
    // without a factory or an article; an article whose slot is taken is deleted and the first one
    // stays.
    void Attach(std::initializer_list<ArticleKind> kinds);
    // Closes every article in its slot, slot 0 first.
    void CloseArticles();
    // Closes and deletes every article, slot 0 first, and empties the slots.
    void DeleteArticles();

private:
    IArticle::IManager* m_pArticle[kSlots] = {};
    std::uint32_t m_dwObjectId = 0;
    const CreatureKind m_eKind;
};

} // namespace Framework
