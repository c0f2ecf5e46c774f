#pragma once
// An owning handle that gives its object back to the pool it came from.

#include "framework/common/factory/ifactory.h"

namespace Framework::Common {

template <typename T>
class Pointer {
public:
    // Empty; objects assigned later go back to the given pool, or are deleted when there is none.
    explicit Pointer(Framework::Basis::IFactory<T>* factory = nullptr) : m_pFactory(factory) {}
    // Gives the object held back.
    virtual ~Pointer() { GiveBack(); }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // Gives back the object held (unless it is this one) and holds the new one.
    Pointer& operator=(T* object)
    {
        if (object != m_pObject) {
            GiveBack();
            m_pObject = object;
        }
        return *this;
    }
    // Returns the object held and leaves the handle empty; the caller takes over the reference.
    T* Detach()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        return object;
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }

private:
    void GiveBack()
    {
        if (m_pObject == nullptr)
            return;
        if (m_pFactory != nullptr)
            m_pFactory->Release(1, m_pObject);
        else
            delete m_pObject;
        m_pObject = nullptr;
    }

    T* m_pObject = nullptr;
    Framework::Basis::IFactory<T>* m_pFactory;
};

} // namespace Framework::Common
