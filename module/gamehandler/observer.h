#pragma once
// The observer face of a UI handler that shows its feature reference's data, and the set of
// observers a reference keeps. A UI handler registers the face with its reference in its
// constructor and removes it in its destructor; the reference tells every registered observer when
// its data change.

#include <set>

namespace Framework::GameHandler::Common {

class IObserver {
public:
    virtual ~IObserver() = default;
    // The observed data changed.
    virtual void Notify() = 0;
};

// The observers of one reference, told in set order. Not owned.
class Observers {
public:
    void Add(IObserver* observer) { m_Observers.insert(observer); }
    void Remove(IObserver* observer) { m_Observers.erase(observer); }
    // Notifies every observer; an observer may not add or remove observers while it is told.
    void NotifyAll() const
    {
        for (IObserver* observer : m_Observers)
            observer->Notify();
    }
    bool IsEmpty() const { return m_Observers.empty(); }

private:
    std::set<IObserver*> m_Observers;
};

} // namespace Framework::GameHandler::Common
