#pragma once
// Status instances: the statuses (timed buffs and debuffs) a creature carries. The server decides
// when one starts and ends; the client keeps them in the creature's status buffer (keyed by status
// code), sums their option values into its derived values and shows their icons in its status
// list. Instances come from the status pool and go back to it; nobody creates or deletes one.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicobject/iarticle.h"
#include "share/packet/bytes.h"

namespace Framework::Article {

namespace Status {

// What the status packets say of one status: three little-endian 32-bit words, the status code
// (its low 16 bits are the key), a word kept unread and the end time.
class IMemento {
public:
    static constexpr std::uint32_t kSize = 12;

    virtual ~IMemento() = default;
    // The three words.
    virtual const std::uint32_t* Get() const = 0;
    // Copies the three words from the kSize bytes at block.
    virtual void Init(const std::uint8_t* block) = 0;

    std::uint16_t GetCode() const { return static_cast<std::uint16_t>(Get()[0]); }
    // Milliseconds of the game clock.
    std::uint32_t GetEndTime() const { return Get()[2]; }
};

namespace Memento {

class Provider final : public IMemento {
public:
    const std::uint32_t* Get() const override { return m_dwWord; }
    void Init(const std::uint8_t* block) override
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            m_dwWord[i] = Packet::GetU32(block + 4 * i);
    }

private:
    std::uint32_t m_dwWord[3] = {};
};

} // namespace Memento

} // namespace Status

// One status.
class IStatus : public Framework::IArticle {
public:
    class IBuffer;
    class IList;

    virtual const Status::IMemento* GetMemento() const = 0;
    virtual Status::IMemento* GetMemento() = 0;
    // The status row; null until set.
    virtual const Status::IFlyweight* GetFlyweight() const = 0;
    virtual void SetFlyweight(const Status::IFlyweight* row) = 0;
};

// The status buffer: the statuses a creature carries, at most one per status code, walked in code
// order. A status is held from Add until Remove, Clear or Close give it back to the status pool.
class IStatus::IBuffer : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STATUS_BUFFER;

    // The status of the code, or null.
    virtual IStatus* Find(std::uint16_t code) = 0;
    // The status of the smallest code, or null; starts a walk.
    virtual IStatus* First() = 0;
    // The status after the last one the walk returned, or null.
    virtual IStatus* Next() = 0;
    // Holds the status under its memento's code; false, and nothing changes, when a status of that
    // code is held (the caller keeps the new one). A status added is told to the creature's mediator
    // (Framework::Mediator::Tell).
    virtual bool Add(IStatus* status) = 0;
    // Gives the status of the code back to the status pool and tells the creature's mediator; nothing
    // for a code not held.
    virtual void Remove(std::uint16_t code) = 0;
    // Gives every status back to the status pool.
    virtual void Clear() = 0;
    // The first status in code order whose end time is not after now, or null.
    virtual IStatus* FindExpired(std::uint32_t now) = 0;
    // Zeroes the totals, then adds the option values of every status held (the first option-count
    // values of its row, at most three; codes 0 and beyond the totals add nothing).
    virtual void SumOptions(OptionTotals& totals) = 0;
    // The status of the earliest end time, the smallest code among equal ones; null when empty.
    virtual IStatus* FindEarliest() = 0;
};

// The status list: up to eight status icons shown for a creature, in the order they came. Icon 0
// is no icon.
class IStatus::IList : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STATUS_LIST;
    static constexpr std::uint8_t kIcons = 8;

    virtual std::uint8_t Count() const = 0;
    // The first icon, or 0 when the list is empty; starts a walk.
    virtual std::uint8_t First() = 0;
    // The icon after the last one the walk returned, or 0.
    virtual std::uint8_t Next() = 0;
    // Appends the icon unless it is held. Icon 0 writes "Status IconIndex is 0 !!!!\n" and a full
    // list "Status Overflow.\n" (also for an icon it holds); neither changes the list.
    virtual void Add(std::uint8_t icon) = 0;
    // Removes the icon, the later ones moving down in order; icon 0 writes
    // "Status IconIndex is 0 !!!!\n". An icon not held changes nothing.
    virtual void Remove(std::uint8_t icon) = 0;
    // False for icon 0; else whether the icon is held.
    virtual bool Contains(std::uint8_t icon) const = 0;
    // Empties the list; false.
    virtual bool Clear() = 0;
};

namespace Status {

// The status pool: every instance is built with the pool. A status is taken with Create (1, null),
// as its last user left it, and given back with Release (1, status).
class IFactory : public Framework::Basis::IFactory<IStatus>, public Framework::Common::Single<IFactory> {};

} // namespace Status

} // namespace Framework::Article
