#pragma once
// The pool behind a factory singleton of pooled logic objects (creatures, items, money and job
// values): one Context of block 1, so the first object lives in the block and every further live
// object in an overflow node that the pool keeps for reuse; there is no limit. Objects are built
// once, with their node, and destroyed with the pool; a fresh Create runs the object's
// OnPoolCreate.

#include <cstdint>

#include "framework/common/factory/context.h"

namespace Framework {

// Interface: the pooled interface, whose nested IFactory is its factory singleton (an
// IFactory<Interface> with a Single base). Implementation: the class the pool builds.
template <typename Interface, typename Implementation>
class Pool : public Interface::IFactory {
public:
    // Registers the instance.
    Pool() { this->Register(this); }
    // Clears the instance, then destroys every object the pool built.
    ~Pool() override { this->Unregister(); }

    std::uint32_t Capacity() const override { return m_Pool.Capacity(); }
    std::uint32_t Count() const override { return m_Pool.Count(); }
    Interface* Create(std::uint32_t count, Interface* existing) override
    {
        return m_Pool.Create(count, static_cast<Implementation*>(existing));
    }
    std::uint32_t Release(std::uint32_t count, Interface* object) override
    {
        return m_Pool.Release(count, static_cast<Implementation*>(object));
    }

private:
    Framework::Common::Factory::Context<1, Implementation> m_Pool;
};

} // namespace Framework
