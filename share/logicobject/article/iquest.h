#pragma once
// Quest progress: the quests a player character has in progress (its quest book, each quest with
// four progress counters and a state) and the quests it has finished (its quest diary). The
// character record loads both; the server's quest notices change them.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// One quest in progress. Instances come from the quest pool and go back to it; one taken from
// the pool is as its last user left it, so Start runs before use.
class IQuest : public Framework::IArticle {
public:
    class IMemento;
    class IBook;
    class IDiary;
    class IManager;
    class IFactory;

    // The quests are numbered below this.
    static constexpr std::uint16_t kQuests = 16000;

    // Time 0, then the memento's Start; answers the memento's answer.
    virtual bool Start(std::uint16_t quest) = 0;
    virtual IMemento* GetMemento() = 0;
    virtual const IMemento* GetMemento() const = 0;
    virtual void SetTime(std::uint32_t time) = 0;
    virtual std::uint32_t GetTime() const = 0;
};

// The progress of one quest.
class IQuest::IMemento {
public:
    static constexpr std::uint8_t kCounters = 4;

    struct QuestMementoRecord {
        std::uint16_t wQuest = 0;
        Framework::Basis::Array<kCounters, std::uint8_t> byCounter;
        std::uint8_t byState = 0; // 0 or 1, as the server's quest rules give them meaning
    };

    virtual ~IMemento() = default;
    virtual const QuestMementoRecord* GetRecord() const = 0;
    // False, and nothing changes, for a quest index of kQuests or more; else the index is stored,
    // the counters and the state become 0, and true.
    virtual bool Start(std::uint16_t quest) = 0;
    // Sets counter 0 to 3; another number is ignored.
    virtual void SetCounter(std::uint8_t counter, std::uint8_t value) = 0;
    // Stores 0 or 1; a larger value writes "INVALID QUEST STATE ..... %d" and keeps the state.
    virtual void SetState(std::uint8_t state) = 0;
};

// The quests in progress by quest index; the book holds its quests until Remove or Clear gives
// them back to the quest pool.
class IQuest::IBook {
public:
    virtual ~IBook() = default;
    // Time 0, then holds the quest under its index; false when a quest of the index is held (the
    // book keeps that one and the caller the new one).
    virtual bool Add(IQuest* quest) = 0;
    // Takes the quest of the quest's index out and gives it back to the quest pool, its time 0;
    // answers the pool's answer (0), or 0 when the index is not held.
    virtual std::uint32_t Remove(IQuest* quest) = 0;
    virtual IQuest* Find(std::uint16_t quest) = 0;
    // Gives every quest back to the quest pool.
    virtual void Clear() = 0;
    // The quest of the smallest index, or null; starts a walk.
    virtual IQuest* First() = 0;
    // The quest after the last one the walk returned, or null (also without a walk).
    virtual IQuest* Next() = 0;
    virtual std::uint32_t Count() const = 0;
};

// The finished quests by quest index.
class IQuest::IDiary {
public:
    virtual ~IDiary() = default;
    // False for index 0 and for an index held; else true.
    virtual bool Add(std::uint16_t quest) = 0;
    virtual void Remove(std::uint16_t quest) = 0;
    virtual bool Contains(std::uint16_t quest) const = 0;
    virtual void Clear() = 0;
    // The smallest index, or 0 when empty; starts a walk.
    virtual std::uint16_t First() = 0;
    // The index after the last one the walk returned, or 0 at the end and without a walk.
    virtual std::uint16_t Next() = 0;
    virtual std::uint32_t Count() const = 0;

    // Writes the indexes in rising order into out, at most room of them; the number written.
    virtual std::uint32_t CopyTo(std::uint16_t* out, std::uint32_t room) const = 0;
};

// The quest article: one book and one diary. Close empties the book, then the diary.
class IQuest::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::QUEST;

    virtual IBook* GetBook() = 0;
    virtual IDiary* GetDiary() = 0;
};

// The quest pool. A quest is taken with Create (1, null) and given back with Release (1, quest).
class IQuest::IFactory : public Framework::Basis::IFactory<IQuest>, public Framework::Common::Single<IQuest::IFactory> {};

namespace Quest {

// Gives the quest back to the quest pool; nothing for none (and without a pool).
void GiveBack(IQuest* quest);

// A quest from the quest pool started on the index; null when there is no pool or Start refuses
// the index (the quest going back to the pool).
IQuest* Take(std::uint16_t quest);

} // namespace Quest

} // namespace Framework::Article
