#pragma once
// The rule tables of the pattern files, their table by pattern id, the pattern instances of the
// AI actors with their pool, and the loader of the pattern files.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/pool.h"
#include "share/sequence/actor/ipattern.h"
#include "share/sequence/entries.h"

namespace Framework::Sequence::Actor::Pattern {

namespace Flyweight {

// A red-black tree of {key, task} pairs from a pool of block 600.
class Provider final : public IFlyweight {
public:
    Provider() : m_Tree(&m_Pairs) {}
    ~Provider() override { m_Tree.ClearAndRelease(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Insert(const IPattern::Key& key, const IPattern::Task& task) override;
    const IPattern::Task* Find(const IPattern::Key& key) const override;

private:
    using Table = Framework::Common::Catalogue::ColorTable<IPattern::Key, IPattern::Task, 600>;

    Table::Pool m_Pairs;
    Table::Tree m_Tree;
};

// Rule tables by pattern id; created with the empty table under id 0.
class Container final : public Framework::Common::Single<Container> {
public:
    Container() : m_Entries(new Provider()) { Register(this); }
    ~Container() { Unregister(); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Files and owns the table; an id already present keeps its table and this one is deleted.
    void Insert(std::uint32_t id, IFlyweight* table) { m_Entries.Insert(id, table); }
    // The table of the id, or the empty default table.
    IFlyweight* Find(std::uint32_t id) { return m_Entries.Find(id); }

private:
    Entries<IFlyweight> m_Entries;
};

} // namespace Flyweight

// An AI actor's pattern: the shared rule table it uses.
class Provider final : public IPattern {
public:
    void SetTable(IFlyweight* table) override { m_pTable = table; }
    const Task* Find(const Key& key) const override { return m_pTable != nullptr ? m_pTable->Find(key) : nullptr; }

    // Pool hooks: an instance comes out of the pool without a table.
    void OnPoolCreate() { m_pTable = nullptr; }
    void OnPoolRelease() { m_pTable = nullptr; }

private:
    IFlyweight* m_pTable = nullptr;
};

// The pattern instances, from a pool of block 128.
class Factory final : public Framework::Pool<Provider, Provider, 128, IPattern::IFactory> {};

class Facade final : public IPattern::IFacade {
public:
    Facade() { Register(this); }
    ~Facade() override { Unregister(); }
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Needs the table builder and the pattern container.
    void Load(std::uint32_t patternId, Framework::IStorage::IReader* reader) override;
};

} // namespace Framework::Sequence::Actor::Pattern
