#pragma once
// The pool behind a factory singleton of pooled objects (logic objects, AI actors, patterns and
// events, quest rows and texts): one pool of the block size, so the first objects live in the
// block and every further live object in an overflow node that the pool keeps for reuse; there is
// no limit. Objects are built once, with their node, and destroyed with the pool. A Context pool
// runs the object's OnPoolCreate on a fresh Create; a Segment pool hands an object out as its last
// user left it.

#include <cstdint>

#include "framework/common/factory/context.h"
#include "framework/common/factory/segment.h"

namespace Framework {

// Interface: the type the factory hands out. Implementation: the class the pool builds. Block: the
// objects the block holds. Factory: the factory singleton (an IFactory<Interface> with a Single
// base), by default the interface's nested IFactory. Kind: the pool template, Context by default.
template <typename Interface, typename Implementation, std::uint32_t Block = 1,
          typename Factory = typename Interface::IFactory,
          template <std::uint32_t, typename> class Kind = Framework::Common::Factory::Context>
class Pool : public Factory {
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
    Kind<Block, Implementation> m_Pool;
};

} // namespace Framework
