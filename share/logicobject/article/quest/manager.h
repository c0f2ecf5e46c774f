/*
 * Joins a quest's time and its memento record in one pooled object and gives the article two
 * collections, a book of quest objects and a diary of bare quest indexes. Start prepares a pooled
 * quest for an index; the book then files it under the index in its memento, and Remove, Close or
 * the book's destructor returns it to the pool. Each collection is walked with First, then Next,
 * over a single cursor, so two walks of the same collection cannot overlap.
 */
#pragma once
// The quest instance with its memento, the quest pool, the book, the diary and the quest article.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/common/factory/segment.h"
#include "share/logicobject/article/iquest.h"

namespace Framework::Article::Quest {

namespace Memento {

// The record is changed only through Start and the two setters, which check their ranges;
// GetRecord lends a read-only pointer into this object.
class Provider final : public IQuest::IMemento {
public:
    const QuestMementoRecord* GetRecord() const override { return &m_Record; }
    bool Start(std::uint16_t quest) override;
    void SetCounter(std::uint8_t counter, std::uint8_t value) override;
    void SetState(std::uint8_t state) override;

private:
    QuestMementoRecord m_Record;
};

} // namespace Memento

class Provider final : public IQuest {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::QUEST; }
    bool Start(std::uint16_t quest) override
    {
        // The time is cleared even when the memento then refuses the index.
        m_dwTime = 0;
        return m_Memento.Start(quest);
    }
    IMemento* GetMemento() override { return &m_Memento; }
    const IMemento* GetMemento() const override { return &m_Memento; }
    void SetTime(std::uint32_t time) override { m_dwTime = time; }
    std::uint32_t GetTime() const override { return m_dwTime; }

private:
    // Also set to 0 when a quest is added to a book or removed from it.
    std::uint32_t m_dwTime = 0;
    Memento::Provider m_Memento;
};

// The pool: a block of 256 quests built with it; further quests take a node of their own.
class Factory final : public IQuest::IFactory {
public:
    // Builds the block; registers the instance.
    Factory() { Register(this); }
    // Clears the instance, then destroys every quest.
    ~Factory() override { Unregister(); }

    std::uint32_t Capacity() const override { return m_Pool.Capacity(); }
    std::uint32_t Count() const override { return m_Pool.Count(); }
    IQuest* Create(std::uint32_t count, IQuest* existing) override
    {
        // The cast holds only for quests that came from this pool, whose nodes are Providers.
        return m_Pool.Create(count, static_cast<Provider*>(existing));
    }
    std::uint32_t Release(std::uint32_t count, IQuest* quest) override
    {
        return m_Pool.Release(count, static_cast<Provider*>(quest));
    }

private:
    Framework::Common::Factory::Segment<256, Provider> m_Pool;
};

namespace Book {

class Provider final : public IQuest::IBook {
public:
    Provider() : m_Tree(&m_Pairs) {}
    // Gives every quest back.
    ~Provider() override { Clear(); }
    // A copy would hold the same quest pointers, and both books would give them back.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(IQuest* quest) override;
    std::uint32_t Remove(IQuest* quest) override;
    IQuest* Find(std::uint16_t quest) override { return At(FindNode(quest)); }
    void Clear() override;
    IQuest* First() override { return At(m_pCursor = m_Tree.First()); }
    // Null before First, after the end, and once Remove or Clear has dropped the cursor.
    IQuest* Next() override { return m_pCursor == nullptr ? nullptr : At(m_pCursor = m_Tree.Next(m_pCursor)); }
    std::uint32_t Count() const override { return m_Tree.Count(); }

private:
    using Table = Framework::Common::Catalogue::SplayTable<std::uint16_t, IQuest*, 20>;
    using Node = Table::Tree::node;

    static IQuest* At(const Node* node) { return node != nullptr ? node->m_pData->m_Value : nullptr; }
    Node* FindNode(std::uint16_t quest);

    // Declared before the tree, which is built on its address and is destroyed first.
    Table::Pool m_Pairs;
    Table::Tree m_Tree;
    // Null or a node of m_Tree; whatever erases that node has to clear this as well.
    Node* m_pCursor = nullptr;
};

} // namespace Book

namespace Diary {

class Provider final : public IQuest::IDiary {
public:
    Provider() : m_Tree(&m_Pairs) {}
    ~Provider() override { Clear(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(std::uint16_t quest) override;
    void Remove(std::uint16_t quest) override;
    bool Contains(std::uint16_t quest) const override { return FindNode(quest) != nullptr; }
    void Clear() override;
    std::uint16_t First() override { return At(m_pCursor = m_Tree.First()); }
    std::uint16_t Next() override { return m_pCursor == nullptr ? 0 : At(m_pCursor = m_Tree.Next(m_pCursor)); }
    std::uint32_t Count() const override { return m_Tree.Count(); }
    std::uint32_t CopyTo(std::uint16_t* out, std::uint32_t room) const override;

private:
    using Table = Framework::Common::Catalogue::QuestDiary;
    using Node = Table::Tree::node;

    // 0 stands for no node; Add refuses 0, so no entry can be mistaken for the end of a walk.
    static std::uint16_t At(const Node* node) { return node != nullptr ? node->m_pData->m_Key : 0; }
    Node* FindNode(std::uint16_t quest) const;

    Table::Pool m_Pairs;
    Table::Tree m_Tree;
    Node* m_pCursor = nullptr;
};

} // namespace Diary

class Manager final : public IQuest::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::QUEST; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override
    {
        // The book's quests go back to the pool here, so pointers obtained from the book must not
        // be used afterwards.
        m_Book.Clear();
        m_Diary.Clear();
    }
    IQuest::IBook* GetBook() override { return &m_Book; }
    IQuest::IDiary* GetDiary() override { return &m_Diary; }

private:
    Book::Provider m_Book;
    Diary::Provider m_Diary;
};

} // namespace Framework::Article::Quest
