#pragma once
// The effect objects and the per-doll registry of them (see ieffect.h).

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "module/modelcenter/effect/ieffect.h"

namespace Framework::ModelCenter::Effect {

// One registered effect. The registration id is taken by the reference from the ID factory.
class Provider final : public IEffect {
public:
    // Posts Register {effect, doll, registration id}.
    Provider(std::uint32_t doll, std::uint32_t registration, std::uint32_t effect, std::uint32_t parameter);
    // Posts RegisterLine {effect, doll, registration id, line}.
    Provider(std::uint32_t doll, std::uint32_t registration, std::uint32_t effect, const std::string& line);
    // Posts Unregister {registration id}.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Play(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) override;
    void PlayActor(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) override;
    void PlayStand(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) override;
    void PlayPosToDoll(std::uint32_t doll, const Platform::Vector3& position, std::uint32_t q1, std::uint32_t q2,
                       std::uint32_t q3, std::uint32_t q4) override;
    void PlayPosToPos(std::uint32_t r0, const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t q1,
                      std::uint32_t q2, std::uint32_t q3) override;
    void Stop() override;
    std::uint32_t GetDollId() const { return m_dwDoll; }
    std::uint32_t GetRegistrationId() const override { return m_dwRegistration; }
    std::uint32_t GetEffectId() const override { return m_dwEffect; }
    void StopIfLooping() override;

private:
    std::uint32_t m_dwDoll;
    std::uint32_t m_dwRegistration;
    std::uint32_t m_dwEffect;
    std::uint32_t m_dwParameter;
};

// The per-doll registry; its destructor clears it, so every effect is unregistered.
class Reference final : public IEffect::IReference {
public:
    Reference() = default;
    ~Reference() override;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void Clear() override;
    std::uint32_t Register(std::uint32_t effect, std::uint32_t doll, std::uint32_t parameter) override;
    std::uint32_t RegisterAt(std::uint32_t instance, std::uint32_t effect, std::uint32_t doll,
                             std::uint32_t parameter) override;
    IEffect* RegisterLine(std::uint32_t effect, std::uint32_t doll, const std::string& line) override;
    void RemoveEffect(std::uint32_t doll, std::uint32_t effect) override;
    void RemoveDoll(std::uint32_t doll) override;
    void RemoveLines(std::uint32_t doll) override;
    void StopAll(std::uint32_t doll) override;
    IEffect* GetEffect(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance) override;
    EffectPack* GetEffectPack(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance) override;
    EffectPack* GetEffectPackByID(std::uint32_t doll, std::uint32_t registration) override;

    // The number of dolls with an entry.
    std::size_t GetDollCount() const { return m_mapDolls.size(); }

private:
    using Packs = std::list<EffectPack>;

    // A new effect object with a fresh registration id appended to the doll's list (made when
    // missing); null when the ID factory gives no id.
    EffectPack* Append(std::uint32_t effect, std::uint32_t doll, std::uint32_t parameter, const std::string* line);
    // Releases the pack's id and deletes its object.
    static void Destroy(EffectPack& pack);
    // Destroys the doll's packs that the test picks.
    template <typename Pick>
    void DestroyWhere(std::uint32_t doll, Pick pick);

    std::map<std::uint32_t, Packs> m_mapDolls;
};

} // namespace Framework::ModelCenter::Effect
