#pragma once
// The singleton bases. Each keeps one static instance pointer `ms_pInstance` per instantiation.
// None of them creates an object: the composition roots decide what exists and when.

#include <memory>
#include <utility>

#include "platform/debug.h"

// Checked base of the older components. Registers in its constructor (before the derived class's
// members are built) and clears in its destructor; a second registration or a clear without an
// instance reports the check text and raises the debug trap, then goes on when resumed.
template <typename T>
class ISingleton {
public:
    static T* GetInstance() { return ms_pInstance; }
    static inline T* ms_pInstance = nullptr;

protected:
    ISingleton()
    {
        if (ms_pInstance != nullptr)
            Platform::DebugTrap("ms_pInstance == NULL");
        ms_pInstance = WholeObject(this);
    }
    virtual ~ISingleton()
    {
        if (ms_pInstance == nullptr)
            Platform::DebugTrap("ms_pInstance");
        ms_pInstance = nullptr;
    }
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;

private:
    // The address of the whole object as a T, also when this base is not the first one. The T
    // part is not built yet, so the run-time type check must not look at it: the adjustment is a
    // fixed offset for a non-virtual base.
    __attribute__((no_sanitize("vptr"))) static T* WholeObject(ISingleton* self)
    {
        return static_cast<T*>(self);
    }
};

namespace Framework::Common {

// Unchecked base of the module components. The implementing class calls Register() as the last
// statement of its constructor and Unregister() as the first of its destructor; a second object
// silently replaces the pointer.
template <typename T>
class Singleton {
public:
    static T* GetInstance() { return ms_pInstance; }
    static inline T* ms_pInstance = nullptr;

protected:
    Singleton() = default;
    ~Singleton() = default;
    void Register(T* self) { ms_pInstance = self; }
    void Unregister() { ms_pInstance = nullptr; }
};

// Makes an Implementation when the Interface has no instance; the new object registers itself. The
// composition roots that create their services only when absent use it.
template <typename Interface, typename Implementation, typename... Args>
void CreateIfAbsent(Args&&... args)
{
    if (Interface::ms_pInstance == nullptr)
        new Implementation(std::forward<Args>(args)...);
}

// The same for a root that owns what it made: the new object, or null when the Interface had an
// instance.
template <typename Interface, typename Implementation, typename... Args>
std::unique_ptr<Interface> MakeIfAbsent(Args&&... args)
{
    if (Interface::ms_pInstance != nullptr)
        return nullptr;
    return std::make_unique<Implementation>(std::forward<Args>(args)...);
}

// Deletes the Interface's instance when there is one; its destructor clears the pointer.
template <typename Interface>
void DestroyIfPresent()
{
    delete Interface::ms_pInstance;
}

// The same unchecked base for the logic code shared with the server.
template <typename T>
using Single = Singleton<T>;

} // namespace Framework::Common
