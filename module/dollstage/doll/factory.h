#pragma once
// The doll factory: one strategy per create kind, the split-mesh script and the look of the
// damage numbers; and the reader of the damage numbers' file.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/message/dollmsg.h"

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

// The strategy of the create messages of one class: a message of another kind or class makes no
// doll; Make builds the doll of the others.
template <typename Message>
class KindStrategy : public IStrategy {
public:
    IDoll* Create(const ICreateDollMsg* message) final
    {
        if (message == nullptr || message->GetCreateKind() != Message::kCreateKind)
            return nullptr;
        const auto* typed = dynamic_cast<const Message*>(message);
        return typed != nullptr ? Make(*typed) : nullptr;
    }

protected:
    // A new doll (owned by the caller) from the message, or null when it cannot be made.
    virtual IDoll* Make(const Message& message) = 0;
};

namespace Strategy {

// Humans (create kind 1): the main body of the message's creature on a human doll.
class CHuman final : public KindStrategy<CCreateHumanDollMsg> {
protected:
    IDoll* Make(const CCreateHumanDollMsg& message) override;
};

// Placed objects (create kind 2): a field doll for doll type 0, an editor doll for 1, none for any
// other or when the object's SimpleObject cannot be had.
class CEditor final : public KindStrategy<CCreateEditorDollMsg> {
protected:
    IDoll* Make(const CCreateEditorDollMsg& message) override;
};

// Items and money on the ground (create kind 6): an item doll of the item's shape (the money shape
// for money) at the message's position moved by the shape's x and z; once it is made, its drop
// effect is registered on it under its own id and played for 2 s. None without the kernel's shape
// table or when the doll cannot load its mesh or texture pack.
class CFieldItem final : public KindStrategy<CCreateFieldItemDollMsg> {
protected:
    IDoll* Make(const CCreateFieldItemDollMsg& message) override;
};

// Flying objects (create kind 7): a position doll of the flight.
class CFlyObject final : public KindStrategy<CCreateFlyObjectDollMsg> {
protected:
    IDoll* Make(const CCreateFlyObjectDollMsg& message) override;
};

} // namespace Strategy

// How the strategy of one create kind is made; a kind whose doll the program does not have yet has
// no maker.
struct StrategySlot {
    std::uint32_t kind;
    std::unique_ptr<IStrategy> (*make)();
};

// The maker of a slot whose strategy is default-constructed.
template <typename Strategy>
std::unique_ptr<IStrategy> MakeStrategy()
{
    return std::make_unique<Strategy>();
}

// The program's strategies in the order the factory makes them: editor and field dolls, effect
// dolls, item dolls, flying objects, humans, papers, panels.
std::span<const StrategySlot> ProgramStrategies();

class Provider final : public IDoll::IFactory {
public:
    // Loads the split-mesh script, makes the strategies of the slots in order (each only where its
    // kind has none yet; kinds from 10 on are ignored) and reads the damage numbers' file, then
    // becomes the factory instance.
    explicit Provider(std::span<const StrategySlot> strategies = ProgramStrategies());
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
