#pragma once
// The effect reference: the live effect instances by instance id, in registration order, which
// is the order of their ticks. It holds one pool reference of each instance it files.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "module/dollstage/effect.h"

namespace Framework::DollStage::Effect {

class Reference final : public IEffect::IReference {
public:
    // Becomes the reference instance.
    Reference();
    // Clears the instance, then releases every instance (Clear).
    ~Reference() override;

    bool OnMessage(Framework::System::IMessage* message) override;
    void Play(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) override;
    void PlayActor(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) override;
    void PlayStand(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) override;
    void Stop(std::uint32_t id) override;
    void PlayPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& position, const Platform::Vector3& direction,
                 std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) override;
    void PlayPosToPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, const Platform::Vector3& to,
                      std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime) override;
    void PlayPosToDoll(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, std::uint32_t targetDoll,
                       std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime) override;
    IEffect* Find(std::uint32_t id) const override;
    void Clear() override;
    bool Register(std::uint32_t id, IEffect* instance) override;
    IEffect* Unregister(std::uint32_t id) override;
    void Destroy(std::uint32_t id) override;

    // The instances in registration order.
    const std::vector<IEffect*>& GetInstances() const { return m_List; }

private:
    std::unordered_map<std::uint32_t, IEffect*> m_Table;
    std::vector<IEffect*> m_List;
};

} // namespace Framework::DollStage::Effect
