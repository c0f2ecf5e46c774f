#pragma once
// The AI actors, their action pair, their pool and the two trees of the registry.

#include <cstdint>
#include <memory>

#include "framework/common/catalogue.h"
#include "share/logicobject/pool.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/memento/provider.h"
#include "share/sequence/iactor.h"

namespace Framework::Sequence::Actor {

class IAction {
public:
    virtual ~IAction() = default;
    virtual const AIActionPair* Get() const = 0;
    virtual void Set(const AIActionPair& action) = 0;
    virtual void SetWake(std::uint8_t wake) = 0;
    virtual std::uint8_t GetWake() const = 0;
};

namespace Action {

// A new action holds {no activity, 0}.
class Provider final : public IAction {
public:
    const AIActionPair* Get() const override { return &m_Pair; }
    void Set(const AIActionPair& action) override { m_Pair = action; }
    void SetWake(std::uint8_t wake) override { m_Wake = wake; }
    std::uint8_t GetWake() const override { return m_Wake; }

private:
    AIActionPair m_Pair;
    std::uint8_t m_Wake = 0;
};

} // namespace Action

class Provider final : public IActor {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void OnEvent(const Event& event) override;
    void SetMemento(IMemento* memento) override { m_pMemento.reset(memento); }
    IMemento* GetMemento() override { return m_pMemento.get(); }
    const AIIds* GetIds() const override { return m_pMemento->GetIds(); }
    const AIStatus* GetStatus() const override { return m_pMemento->GetStatus(); }
    const AICombat* GetCombat() const override { return m_pMemento->GetCombat(); }
    void SetMode(IMode* mode, std::uint32_t time, std::uint32_t argument) override;
    IMode* GetMode() override { return m_pMode; }
    void SetPattern(IPattern* pattern) override;
    IPattern* GetPattern() override { return m_pPattern; }
    void SetAction(const AIActionPair* action) override { m_pAction->Set(*action); }
    const AIActionPair* GetAction() const override { return m_pAction->Get(); }
    void SetWake(std::uint8_t wake) override { m_pAction->SetWake(wake); }
    std::uint8_t GetWake() const override { return m_pAction->GetWake(); }
    void SetMood(const std::int32_t* mood) override { m_Mood = *mood; }
    const std::int32_t* GetMood() const override { return &m_Mood; }
    void SetInfo(const AIInfoRecord& info) override { m_pInfo->Set(info); }
    const AIInfoRecord* GetInfo() const override { return m_pInfo->Get(); }

    // Pool hooks: a fresh actor is reset (all values 0, action {idle, 0} and awake, mood REST,
    // Explore, a pattern instance of the empty table); a released one gives its pattern back.
    void OnPoolCreate();
    void OnPoolRelease();

private:
    // Whether the event is taken: its source is known and, for an actor forced onto a target, is
    // that target for the events that would turn it.
    bool Accepts(const Event& event) const;

    std::unique_ptr<IMemento> m_pMemento;
    IPattern* m_pPattern = nullptr;
    IMode* m_pMode = nullptr;
    std::unique_ptr<IAction> m_pAction;
    std::unique_ptr<Flyweight::Provider> m_pInfo;
    std::int32_t m_Mood = REST;
};

// The actors, from a pool of block 128.
class Factory final : public Framework::Pool<IActor, Provider, 128> {};

namespace Tree {

// A splay tree of {id, actor} pairs from a pool of block 100; it does not own the actors.
class Provider final : public IActor::ITree {
public:
    Provider() : m_Tree(&m_Pairs) {}
    ~Provider() override { m_Tree.ClearAndRelease(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const node* First() const override { return m_Tree.First(); }
    node* First() override { return m_Tree.First(); }
    const node* Last() const override { return m_Tree.Last(); }
    node* Last() override { return m_Tree.Last(); }
    std::uint32_t Count() const override { return m_Tree.Count(); }
    std::uint32_t Capacity() const override { return m_Tree.Capacity(); }
    void Clear() override { m_Tree.Clear(); }
    void ClearAndRelease() override { m_Tree.ClearAndRelease(); }
    node* Insert(ActorEntry* value) override { return m_Tree.Insert(value); }
    node* Append(ActorEntry* value) override { return m_Tree.Append(value); }
    const node* Find(const ActorEntry* probe) const override { return m_Tree.Find(probe); }
    node* Find(const ActorEntry* probe) override { return m_Tree.Find(probe); }
    const node* FindLast(const ActorEntry* probe) const override { return m_Tree.FindLast(probe); }
    node* FindLast(const ActorEntry* probe) override { return m_Tree.FindLast(probe); }
    node* Erase(node* position) override { return m_Tree.Erase(position); }
    node* EraseAndRelease(node* position) override { return m_Tree.EraseAndRelease(position); }
    const node* Next(const node* position) const override { return m_Tree.Next(position); }
    node* Next(node* position) override { return m_Tree.Next(position); }
    const node* Prev(const node* position) const override { return m_Tree.Prev(position); }
    node* Prev(node* position) override { return m_Tree.Prev(position); }

    void Insert(std::uint32_t id, IActor* actor) override;
    void Remove(std::uint32_t id) override;

private:
    using Table = Framework::Common::Catalogue::SplayTable<std::uint32_t, IActor*, 100>;

    Table::Pool m_Pairs;
    Table::Tree m_Tree;
};

class Container final : public IActor::ITree::IContainer {
public:
    Container() { Register(this); }
    ~Container() override { Unregister(); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    IActor::ITree* GetKnown() override { return &m_Known; }
    IActor::ITree* GetControlled() override { return &m_Controlled; }

private:
    Provider m_Known;
    Provider m_Controlled;
};

} // namespace Tree

} // namespace Framework::Sequence::Actor
