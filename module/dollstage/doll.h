#pragma once
// The dolls: the visible things of the stage, made by the doll factory, driven through the doll
// handler and kept by id in the doll registry; with the singletons of their linked bodies and
// panels.

#include <cstdint>
#include <set>
#include <string>

#include "framework/common/singleton.h"
#include "module/dollstage/effect/keyvariable.h"
#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/action/iflyweight.h"

class ICreateDollMsg;
struct SPanelInstance;
namespace Framework::ResManager::Resource::Units {
class LuaScript;
struct EffectControl;
struct EffectUnitDesc;
}

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage {

namespace Doll {
struct BodyLines;
}

// The class of a doll, fixed per kind of doll; it picks the registry list the doll is walked in.
enum class DollClass : std::uint32_t {
    Human = 0,    // humans
    Editor = 1,   // editors
    Field = 2,    // field dolls
    Item = 3,     // field dolls
    Effect = 4,   // effect dolls (reached only by addressed messages)
    Position = 5, // field dolls
    Panel = 6,    // panels
    Paper = 7,    // panels
};

// Any object of the stage that has an id and takes messages.
class IDoll {
public:
    class IFactory;
    class IHandler;
    class IReference;

    // A doll's destructor detaches it first.
    virtual ~IDoll() = default;
    virtual std::uint32_t GetId() const = 0;
    // The doll this one hangs under; 0 for a doll of its own.
    virtual std::uint32_t GetParentId() const { return 0; }
    // Registers the doll's render unit and collision face; Detach undoes it.
    virtual void Attach() {}
    virtual void Detach() {}
    // True when the doll took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // A value of the doll (for humans the one of the create message; the mouse's cursor shape).
    virtual std::uint32_t GetUserValue() const { return 0; }
    // Adds the weapon line of the linked body of the name (its points and the bone it hangs on);
    // false when the doll has none.
    virtual bool GetWeaponLine(Doll::BodyLines& /*line*/, const std::string& /*linkedBody*/) { return false; }
    virtual void GetWorldMatrix(Platform::Matrix& world) const { world = Platform::MatrixIdentity(); }
    virtual float GetSize() const { return 0.0f; }
    // The bone's world matrix; false when the doll has no such bone.
    virtual bool GetBoneMatrix(std::uint32_t /*bone*/, Platform::Matrix& /*matrix*/) const { return false; }
    // The facing on the ground plane.
    virtual void GetDirection(float& x, float& z) const
    {
        x = 0.0f;
        z = 1.0f;
    }
    virtual DollClass GetClass() const = 0;
    virtual bool IsVisible() const { return true; }

    // The effect instances the doll owns, by instance id; the instances enter and leave the set
    // themselves. Add answers false when the id is there already, Remove when it is not.
    bool AddEffect(std::uint32_t id) { return m_EffectIds.insert(id).second; }
    bool RemoveEffect(std::uint32_t id) { return m_EffectIds.erase(id) != 0; }
    const std::set<std::uint32_t>& GetEffects() const { return m_EffectIds; }

protected:
    // Ends every effect instance of the set through the effect handler (nothing while there is
    // none) and empties the set. The ids are copied out first, so an ending instance may leave the
    // set as it goes.
    void EndEffects();

private:
    std::set<std::uint32_t> m_EffectIds;
};

// The look of the damage numbers over human dolls: their run times and four tracks over the key
// times 0 to 1000.
struct DamageEffect {
    std::uint32_t duration = 0;     // ms
    std::uint32_t longDuration = 0; // ms
    float secondScale = 0.0f;
    Effect::KeyVariable<float> alpha;
    Effect::KeyVariable<float> height;
    Effect::KeyVariable<float> move;
    Effect::KeyVariable<float> scale;
};

namespace Doll {

// How the dolls of one create kind are made.
class IStrategy {
public:
    virtual ~IStrategy() = default;
    // A new doll (owned by the caller) from the message; null for a message of another kind or
    // when the doll cannot be made.
    virtual IDoll* Create(const ICreateDollMsg* message) = 0;
};

} // namespace Doll

// Makes dolls by create kind.
class IDoll::IFactory : public Framework::Common::Singleton<IDoll::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new doll (owned by the caller) from the create message; null when the message's kind has
    // no strategy or the strategy makes none.
    virtual IDoll* Create(const ICreateDollMsg* message) = 0;
    // The strategy of the create kind (kept by the factory), or null.
    virtual Doll::IStrategy* GetStrategy(std::uint32_t kind) const = 0;
    // The split-mesh script (kept by the factory), or null when it did not load.
    virtual Framework::ResManager::Resource::Units::LuaScript* GetSplitScript() const = 0;
    // Reads the split-mesh script again from the disk; true when it loaded.
    virtual bool ReloadSplit() = 0;
    // The damage numbers' look.
    virtual const DamageEffect& GetDamageTable() const = 0;
    // Reads the damage numbers' file again from the disk.
    virtual void RefreshDamage() = 0;
};

// The dolls' message entry.
class IDoll::IHandler : public Framework::Common::Singleton<IDoll::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when a doll, the handler or its console words took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The dolls by id and by class; deletes every remaining doll when destroyed.
class IDoll::IReference : public Framework::Common::Singleton<IDoll::IReference> {
public:
    virtual ~IReference() = default;
    // Takes the doll (owned from now on) under the id and appends it to its class's list; false,
    // and the doll stays the caller's, when the id is registered already.
    virtual bool Register(std::uint32_t id, IDoll* doll) = 0;
    // Unlists and deletes the doll of the id; nothing for an unknown id.
    virtual void Destroy(std::uint32_t id) = 0;
    // The doll of the id, or null.
    virtual IDoll* Find(std::uint32_t id) const = 0;
    // Has the doll factory make a doll from the message, attaches and registers it. Always true:
    // a message that makes no doll, or names an id already registered, is still taken.
    virtual bool CreateDoll(const ICreateDollMsg* message) = 0;
    // Offers the message to its addressed doll, or along the class lists; true when a doll took it.
    virtual bool Route(Framework::System::IMessage* message) = 0;
};

namespace Doll::Linked {

// What an animation key means for one category of creature: the animation file and the two 32-bit
// values (13 and 14) of its action entry.
struct AnimRecord {
    std::string file;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
};

// The animations of one category of creature (a doll's category), read from its row of the action
// table. An animation key names the action entry {first word as a byte, second word, third word}.
class IAnimDesc {
public:
    class IFactory;
    using Entry = Framework::Article::Action::IFlyweight::Action;

    virtual ~IAnimDesc() = default;
    // The name of the category's row; empty without a row.
    virtual const std::string& GetName() const = 0;
    // The action entry of the key, or null (also without a row).
    virtual const Entry* FindEntry(const TDoll::AnimationKey& key) const = 0;
    // The animation record of the key, or null (also without a row). The record is the
    // description's own and holds the last key found until the next Find.
    virtual const AnimRecord* Find(const TDoll::AnimationKey& key) = 0;
    // The category's row of the action table, or null when the table has none (or did not exist
    // when the description was made).
    virtual const Framework::Article::Action::IFlyweight* GetCategory() const = 0;
    // The skeleton the category's bodies are posed on: the bound skeleton, else the row's name;
    // empty without either.
    virtual const std::string& GetSkeleton() const = 0;
    // Whether the description answers animation keys: it has a row or a binding.
    virtual bool IsKnown() const = 0;
};

// The action-table key of an animation key: the first word cut to a byte, then the other two.
Framework::Article::Action::IFlyweight::Action::Key ActionKeyOf(const TDoll::AnimationKey& key);

// The category's entry that moves a doll for the animation key: the key's own entry; when the
// category has none for the key's style, the same action's bare-handed entry, then its entry in no
// style. A weapon style the action files leave without a motion still walks, strikes and falls.
// Null when none of them is there.
const Framework::Article::Action::IFlyweight::Action* FindMotionEntry(const Framework::Article::Action::IFlyweight& category,
                                                                       const TDoll::AnimationKey& key);

// The animation descriptions by doll category. A description is made on its first request and
// lives until the factory goes.
class IAnimDesc::IFactory : public Framework::Common::Singleton<IAnimDesc::IFactory> {
public:
    // Deletes every description.
    virtual ~IFactory() = default;
    // The description of the category (kept by the factory); the same object on every request.
    virtual IAnimDesc* Get(const DollCategory& category) = 0;
    // Gives a description back; it stays with the factory.
    virtual void GiveBack(IAnimDesc* description) = 0;
    // Binds the category's description to a skeleton and an action resource (by name; the
    // description holds one reference to it): its skeleton is then that one, and every animation
    // key is answered with the action script's record under group key 0 (no action-table entry).
    // Empty names unbind it, and the row (if any) answers again.
    virtual void Bind(const DollCategory& category, const std::string& skeleton, const std::string& action) = 0;
};

} // namespace Doll::Linked

namespace Doll::Panel {

class Effect;

// One piece of an effect played on a panel (a sprite, a particle emitter, a mesh status): the
// two-dimensional counterpart of an effect unit, timed by the same scene controls, drawn into the
// panel's record.
class IUnit {
public:
    class IFactory;

    virtual ~IUnit() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetType(std::uint32_t type) = 0;
    virtual void SetOffset(float x, float y, float z) = 0;
    virtual std::uint32_t GetType() const = 0;
    // Advances the unit by dt ms; true while it is still running.
    virtual bool Update(std::uint32_t dt) = 0;
    // Puts the unit into the panel's record: positions through the transform, kept inside the
    // viewport (x0, x1, y0, y1).
    virtual void Collect(SPanelInstance& record, const Platform::Matrix& transform, std::int32_t x0, std::int32_t x1,
                         std::int32_t y0, std::int32_t y1) = 0;
    // Takes the description's parameters; the owner panel effect is not owned.
    virtual void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) = 0;
    // Starts the unit for a scene: the control (kept, not owned) times and places it inside a
    // pass of lifetime seconds; start is the effect's start time in ms.
    virtual void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                       std::uint32_t start) = 0;
    // Prepares the unit for the next pass.
    virtual void Rewind() = 0;
    virtual void Stop() = 0;
    virtual const Platform::Vector3& GetPosition() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void UpdateTransform() = 0;
};

// Makes the units that panels play.
class IUnit::IFactory : public Framework::Common::Singleton<IUnit::IFactory> {
public:
    virtual ~IFactory() = default;
    // Deletes the unit; nothing for null.
    virtual void Release(IUnit* unit) = 0;
    // A unit (owned by the caller until Release) of the description's type, typed and bound to
    // the owner; null for a type without a panel unit class.
    virtual IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect* owner) = 0;
};

} // namespace Doll::Panel

} // namespace Framework::DollStage
