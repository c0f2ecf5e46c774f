#pragma once
// What the creature and panel registries share: the interface of a registry of elements by id and
// the id-ordered storage behind it. Each registry is its own interface's instance.

#include <cstdint>
#include <map>

#include "framework/common/singleton.h"
#include "share/collision/records.h"

namespace Framework::Collision {

template <typename Element>
class IReference : public Framework::Common::Single<IReference<Element>> {
public:
    virtual ~IReference() = default;
    // Registers the element (not owned) under its GetOwnerId; false, storing nothing, when the id is
    // taken.
    virtual bool Add(Element* element) = 0;
    // Forgets the element with the id; false when none is registered.
    virtual bool Remove(std::uint32_t id) = 0;
    // The element with the id, or null.
    virtual Element* Find(std::uint32_t id) = 0;
    // The hit the registry's rule picks among the elements the ray hits; false, hit untouched,
    // when none is hit.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
};

// The elements by id, ascending; the registry is the instance while it lives.
template <typename Element>
class ElementReference : public IReference<Element> {
public:
    ElementReference() { this->Register(this); }
    ~ElementReference() override { this->Unregister(); }
    ElementReference(const ElementReference&) = delete;
    ElementReference& operator=(const ElementReference&) = delete;

    bool Add(Element* element) override { return element != nullptr && m_Elements.emplace(element->GetOwnerId(), element).second; }
    bool Remove(std::uint32_t id) override { return m_Elements.erase(id) != 0; }
    Element* Find(std::uint32_t id) override
    {
        const auto found = m_Elements.find(id);
        return found != m_Elements.end() ? found->second : nullptr;
    }

protected:
    std::map<std::uint32_t, Element*> m_Elements;
};

} // namespace Framework::Collision
