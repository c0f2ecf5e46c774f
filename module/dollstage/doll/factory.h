#pragma once
// The doll factory: one strategy per create kind, the split-mesh script and the look of the
// damage numbers; and the reader of the damage numbers' file.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll.h"

namespace Framework::DollStage::Doll::Factory {

// The damage numbers' file.
inline constexpr const char* kDamageFile = "Effect\\damageeffect.csv";
// The split-mesh script.
inline constexpr const char* kSplitScript = "split_mesh.lua";

// The look of the damage numbers from the lines of their file. The first line is a header; then,
// each line split at every comma: the alpha, scale, height and move tracks (from the second cell
// on, pairs of key time and value), the duration, the long duration and the second scale (each in
// the second cell). Later lines are ignored; a value whose cell is missing stays 0.
DamageEffect ReadDamageEffect(const std::vector<std::string>& lines);

class Provider final : public IDoll::IFactory {
public:
    // Loads the split-mesh script and reads the damage numbers' file, then becomes the factory
    // instance. A kind whose doll the program does not have yet has no strategy.
    Provider();
    // Clears the instance and releases the split-mesh script.
    ~Provider() override;

    IDoll* Create(const ICreateDollMsg* message) override;
    IStrategy* GetStrategy(std::uint32_t kind) const override;
    Framework::ResManager::Resource::Units::LuaScript* GetSplitScript() const override { return m_pSplit; }
    bool ReloadSplit() override;
    const DamageEffect& GetDamageTable() const override { return m_Damage; }
    void RefreshDamage() override;

private:
    void LoadDamage();
    void ReleaseSplit();

    std::array<std::unique_ptr<IStrategy>, 10> m_Strategies;
    Framework::ResManager::Resource::Units::LuaScript* m_pSplit = nullptr;
    DamageEffect m_Damage;
};

} // namespace Framework::DollStage::Doll::Factory
