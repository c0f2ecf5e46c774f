#pragma once
// The effect factory: makes effect instances from its pool, binds them and files them with the
// effect reference; takes them back when their last pool reference goes.

#include <cstdint>
#include <string>

#include "framework/common/factory/element.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/effect/provider.h"

namespace Framework::DollStage::Effect {

class Factory final : public IEffect::IFactory {
public:
    // The number of instances the pool holds in its own block; more come from the heap.
    static constexpr std::uint32_t kPoolSize = 512;

    // Becomes the factory instance.
    Factory();
    // Clears the instance. Instances still handed out are reported by the pool.
    ~Factory() override;

    void Release(IEffect* instance) override;
    void Register(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId) override;
    void RegisterLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line) override;
    void Unregister(std::uint32_t id) override;

    // The instances handed out and not yet released.
    std::uint32_t GetLiveCount() const { return m_Pool.Count(); }

private:
    // A fresh instance, bound by the step, filed under the id; released again when the
    // reference refuses it.
    template <typename Bind>
    void Make(std::uint32_t id, Bind bind);

    Framework::Common::Factory::Element<kPoolSize, Provider> m_Pool;
};

} // namespace Framework::DollStage::Effect
