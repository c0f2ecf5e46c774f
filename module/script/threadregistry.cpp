/*
 * Owns the script threads in keyed lists whose order is the order of their turns. CreateThread
 * makes a thread together with its property set, the move methods pass it between lists with the
 * set untouched, and DestroyThread or the destructor ends both. An id is looked up across the
 * lists before a thread is created, so that later searches by id have one match.
 */
#include "module/script/threadregistry.h"

#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"

namespace {

IPropertyManager* ThreadProperties()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetPropertyManager() : nullptr;
}

// Deletes the property set of a thread that goes.
void DeleteThreadSet(const IScriptThread& thread)
{
    // The cast has to match the one in CreateThread: id -1 becomes 4294967295 in both, so the set
    // that was created is the one deleted.
    if (IPropertyManager* properties = ThreadProperties())
        properties->DeleteSet(static_cast<std::uint32_t>(thread.GetId()));
}

} // namespace

CScriptProperty::~CScriptProperty()
{
    // Freeing the map alone would delete the threads but leave their property sets behind.
    // ClearList empties a list without removing its key, so the iteration stays valid.
    for (auto& [key, list] : m_Lists)
        ClearList(key);
}

CScriptProperty::ThreadList::iterator CScriptProperty::Find(ThreadList& list, std::int32_t id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->GetId() == id)
            return it;
    }
    return list.end();
}

void CScriptProperty::ClearList(std::int32_t key)
{
    auto list = m_Lists.find(key);
    if (list == m_Lists.end())
        return;
    for (const auto& thread : list->second)
        DeleteThreadSet(*thread);
    list->second.clear();
}

void CScriptProperty::AddList(std::int32_t key) { m_Lists.try_emplace(key); }

void CScriptProperty::CreateThread(std::int32_t id, std::int32_t key)
{
    auto list = m_Lists.find(key);
    if (list == m_Lists.end() || FindThread(id) != nullptr)
        return;
    IPropertyManager* properties = ThreadProperties();
    auto thread = std::make_unique<CScriptThread>(properties);
    thread->Init(id);
    list->second.push_back(std::move(thread));
    if (properties != nullptr)
        properties->CreateSet(static_cast<std::uint32_t>(id));
}

void CScriptProperty::DestroyThread(std::int32_t id)
{
    for (auto& [key, list] : m_Lists) {
        auto it = Find(list, id);
        if (it != list.end()) {
            // Before the erase, which frees the thread whose id is needed here.
            DeleteThreadSet(**it);
            list.erase(it);
            return;
        }
    }
}

void CScriptProperty::Append(std::int32_t key, std::unique_ptr<IScriptThread> thread)
{
    // A null thread is dropped, which makes MoveToList do nothing when the id is not in the source
    // list. Unlike CreateThread, this creates a list for an unknown key.
    if (thread != nullptr)
        m_Lists[key].push_back(std::move(thread));
}

std::unique_ptr<IScriptThread> CScriptProperty::RemoveFromList(std::int32_t id, std::int32_t key)
{
    auto list = m_Lists.find(key);
    if (list == m_Lists.end())
        return nullptr;
    auto it = Find(list->second, id);
    if (it == list->second.end())
        return nullptr;
    // Ownership is taken out first; erasing the entry while it still held the thread would delete
    // it.
    std::unique_ptr<IScriptThread> thread = std::move(*it);
    list->second.erase(it);
    return thread;
}

void CScriptProperty::MoveToBack(std::int32_t key, std::int32_t id)
{
    auto list = m_Lists.find(key);
    if (list == m_Lists.end() || list->second.size() < 2)
        return;
    auto it = Find(list->second, id);
    // Relinks the node in place: A, B, C with id A becomes B, C, A, and pointers to the threads
    // stay valid.
    if (it != list->second.end())
        list->second.splice(list->second.end(), list->second, it);
}

void CScriptProperty::MoveToList(std::int32_t to, std::int32_t from, std::int32_t id)
{
    // With the same key for both lists, the thread goes to the back of its list.
    Append(to, RemoveFromList(id, from));
}

const IScriptProperty::ThreadList* CScriptProperty::GetList(std::int32_t key) const
{
    auto list = m_Lists.find(key);
    // Null means there is no such list; an empty list still gives a pointer, a difference that the
    // scheduler's Prepare relies on.
    return list != m_Lists.end() ? &list->second : nullptr;
}

IScriptThread* CScriptProperty::GetFirst(std::int32_t key) const
{
    const ThreadList* list = GetList(key);
    return list != nullptr && !list->empty() ? list->front().get() : nullptr;
}

IScriptThread* CScriptProperty::FindThread(std::int32_t id) const
{
    for (const auto& [key, list] : m_Lists) {
        if (IScriptThread* thread = FindInList(id, key))
            return thread;
    }
    return nullptr;
}

IScriptThread* CScriptProperty::FindInList(std::int32_t id, std::int32_t key) const
{
    if (const ThreadList* list = GetList(key)) {
        for (const auto& thread : *list) {
            if (thread->GetId() == id)
                return thread.get();
        }
    }
    return nullptr;
}
