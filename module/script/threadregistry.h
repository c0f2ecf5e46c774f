#pragma once
// The registry of client-script threads: numbered lists of threads in order (list 1 running,
// list 2 waiting), each thread with a property set of its id that lives and dies with it. Thread
// ids are unique across the lists; the registry owns the threads.

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "module/script/thread.h"

class IScriptProperty {
public:
    using ThreadList = std::list<std::unique_ptr<IScriptThread>>;

    // Deletes every thread with its property set.
    virtual ~IScriptProperty() = default;
    // True when no list exists.
    virtual bool IsEmpty() const = 0;
    // Deletes every thread of the list with its property set; the list stays.
    virtual void ClearList(std::int32_t key) = 0;
    // Adds an empty list under the key; nothing when it exists.
    virtual void AddList(std::int32_t key) = 0;
    // Creates the thread of the id at the back of the list, with its property set; nothing when a
    // thread of that id exists in any list or the list does not exist.
    virtual void CreateThread(std::int32_t id, std::int32_t key) = 0;
    // Deletes the thread of the id from the first list that holds it, with its property set;
    // nothing when there is none.
    virtual void DestroyThread(std::int32_t id) = 0;
    // Puts the thread at the back of the list (made when missing).
    virtual void Append(std::int32_t key, std::unique_ptr<IScriptThread> thread) = 0;
    // Takes the thread of the id out of the list and hands it over; null when the list lacks it.
    virtual std::unique_ptr<IScriptThread> RemoveFromList(std::int32_t id, std::int32_t key) = 0;
    virtual bool ListContains(std::int32_t id, std::int32_t key) const = 0;
    // Sends the thread of the id to the back of its list; nothing for a list of fewer than two.
    virtual void MoveToBack(std::int32_t key, std::int32_t id) = 0;
    // Moves the thread of the id from one list to the back of the other.
    virtual void MoveToList(std::int32_t to, std::int32_t from, std::int32_t id) = 0;
    // The list of the key; null when it does not exist.
    virtual const ThreadList* GetList(std::int32_t key) const = 0;
    // The first thread of the list; null when it is empty or missing.
    virtual IScriptThread* GetFirst(std::int32_t key) const = 0;
    // The thread of the id in whichever list holds it; null when none does.
    virtual IScriptThread* FindThread(std::int32_t id) const = 0;
    // The thread of the id in the list; null when the list lacks it.
    virtual IScriptThread* FindInList(std::int32_t id, std::int32_t key) const = 0;
};

class CScriptProperty final : public IScriptProperty {
public:
    ~CScriptProperty() override;

    bool IsEmpty() const override { return m_Lists.empty(); }
    void ClearList(std::int32_t key) override;
    void AddList(std::int32_t key) override;
    void CreateThread(std::int32_t id, std::int32_t key) override;
    void DestroyThread(std::int32_t id) override;
    void Append(std::int32_t key, std::unique_ptr<IScriptThread> thread) override;
    std::unique_ptr<IScriptThread> RemoveFromList(std::int32_t id, std::int32_t key) override;
    bool ListContains(std::int32_t id, std::int32_t key) const override { return FindInList(id, key) != nullptr; }
    void MoveToBack(std::int32_t key, std::int32_t id) override;
    void MoveToList(std::int32_t to, std::int32_t from, std::int32_t id) override;
    const ThreadList* GetList(std::int32_t key) const override;
    IScriptThread* GetFirst(std::int32_t key) const override;
    IScriptThread* FindThread(std::int32_t id) const override;
    IScriptThread* FindInList(std::int32_t id, std::int32_t key) const override;

private:
    // The position of the thread of the id in the list; the list's end when it lacks it.
    static ThreadList::iterator Find(ThreadList& list, std::int32_t id);

    std::map<std::int32_t, ThreadList> m_Lists;
};
