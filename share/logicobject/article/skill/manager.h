/*
 * Keeps a creature's learned skills indexed by number, with the points to spend on them and the
 * places they are bound to. The article embeds one tree, one point pool and one slot table by
 * value, so the pointers it hands out stay valid as long as the article itself. The tree forwards
 * its lookups and walks to an inner list; the list just indexes pointers, while the tree releases
 * the skills. Quick slots hold plain skill pointers too, so a skill has to be forgotten there
 * before it goes back to its pool.
 */
#pragma once
// The skill article and its parts: the skill list and tree, the point pool and the quick slots.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/iskill.h"

namespace Framework::Article::Skill {

namespace List {

class Provider final : public ISkill::IList {
public:
    Provider() : m_Tree(&m_Pairs) {}
    // Gives the entries back; the skills are not released.
    ~Provider() override;
    // The tree member holds the address of this object's own pool, so a copied tree would go on
    // using the pool of its source.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(ISkill* skill) override;
    bool Remove(std::uint16_t index) override;
    ISkill* Find(std::uint16_t index) const override;
    void Clear() override;
    ISkill* First() override;
    ISkill* Next() override;
    std::uint32_t CopyTo(ISkill** out, std::uint32_t room) const override;

private:
    using Table = Framework::Common::Catalogue::SplayTable<std::uint16_t, ISkill*, 128>;

    // Declared before the tree, so the pool is constructed first and destroyed last, while the
    // tree still refers to it.
    Table::Pool m_Pairs;
    Table::Tree m_Tree;
    // First and Next take no position, so a list has one walk at a time. CopyTo is const and
    // cannot move this cursor, which makes it the way to take a snapshot during a walk.
    Table::Tree::node* m_pCursor = nullptr;
};

} // namespace List

namespace Tree {

class Provider final : public ISkill::ITree {
public:
    // No skills; the owner is the article's owner until one is set.
    explicit Provider(const Framework::IArticle::IManager* article = nullptr) : m_pArticle(article) {}
    // Releases every skill.
    ~Provider() override;
    // A copy would hold the same skill pointers, and both trees would release them.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Clear() override;
    void SetOwner(Framework::ICreature* owner) override { m_pOwner = owner; }
    Framework::ICreature* GetOwner() const override;
    bool Add(ISkill* skill) override;
    bool Remove(std::uint16_t index) override;
    ISkill* Find(std::uint16_t index) const override { return m_List.Find(index); }
    bool Lacks(std::uint16_t index) const override { return m_List.Find(index) == nullptr; }
    ISkill* First() override { return m_List.First(); }
    ISkill* Next() override { return m_List.Next(); }
    std::uint32_t CopyTo(ISkill** out, std::uint32_t room) const override { return m_List.CopyTo(out, room); }
    bool UpdateAll(std::uint32_t time) override;
    bool CancelAll(std::uint32_t time) override;

private:
    // The destructor's body runs before this member is destroyed, so the skills can still be
    // reached for release.
    List::Provider m_List;
    const Framework::IArticle::IManager* m_pArticle;
    // Null means no owner was set, and the article's owner counts.
    Framework::ICreature* m_pOwner = nullptr;
};

} // namespace Tree

namespace PointPool {

class Provider final : public ISkill::IPointPool {
public:
    void SetSkillPoints(std::uint16_t points) override { m_wPoints = points; }
    std::uint16_t GetSkillPoints() const override { return m_wPoints; }
    bool AddSkillPoints(std::uint16_t points) override;
    bool SpendSkillPoints(std::uint16_t points) override;
    // A count above kMostResets is stored as kMostResets, so this setter cannot push the value
    // past the limit.
    void SetResetCount(std::uint8_t count) override { m_byResets = count > kMostResets ? kMostResets : count; }
    std::uint8_t GetResetCount() const override { return m_byResets; }
    std::uint8_t CountReset() override;

private:
    std::uint16_t m_wPoints = 0;
    std::uint8_t m_byResets = 0;
};

} // namespace PointPool

namespace QuickSlot {

class Provider final : public ISkill::IQuickSlot {
public:
    Provider() : m_Tree(&m_Pairs) {}
    // Clear runs while the pool and the tree are both alive, since members are destroyed after
    // this body.
    ~Provider() override { Clear(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Clear() override { m_Tree.ClearAndRelease(); }
    ISkill* Find(const Place& place) const override;
    bool Set(const Place& place, ISkill* skill) override;
    // The current place is just a key, so the result follows both setters and changes nothing
    // stored.
    ISkill* FindCurrent() const override { return Find({m_byBar, m_bySlot}); }
    bool SetCurrentBar(std::uint8_t bar) override;
    bool SetCurrentSlot(std::uint8_t slot) override;
    std::uint8_t GetCurrentBar() const override { return m_byBar; }
    std::uint8_t GetCurrentSlot() const override { return m_bySlot; }
    void Forget(const ISkill* skill) override;
    std::uint32_t CopyTo(Filled* out, std::uint32_t room) const override;

private:
    using Table = Framework::Common::Catalogue::SplayTable<Place, ISkill*, 32>;

    std::uint8_t m_byBar = 0;
    std::uint8_t m_bySlot = 0;
    Table::Pool m_Pairs;
    Table::Tree m_Tree;
};

} // namespace QuickSlot

// The skill article.
class Manager final : public ISkill::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SKILL; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override;
    bool BindOwner() override;
    void GetPassiveOptions(OptionTotals& totals) override;
    ISkill::IQuickSlot* GetQuickSlot() override { return &m_QuickSlot; }
    ISkill::ITree* GetTree() override { return &m_Tree; }
    ISkill::IPointPool* GetPointPool() override { return &m_Points; }

private:
    QuickSlot::Provider m_QuickSlot;
    // The article is still under construction here, so the tree may store this pointer but not
    // call through it; its constructor does no more than that. On destruction the tree goes before
    // the quick slots, which are declared first.
    Tree::Provider m_Tree{this};
    PointPool::Provider m_Points;
};

} // namespace Framework::Article::Skill
