// The effect unit, effect scene and effect model tables.

#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Table {

namespace {

using Framework::ResManager::ResourceType;
namespace Units = Framework::ResManager::Resource::Units;

// The entry of the key in the map, or null.
template <typename Map, typename Key>
const typename Map::mapped_type* FindIn(const Map& map, const Key& key)
{
    // The answer points into the map itself, so it must not be kept beyond the life of the entry.
    const auto entry = map.find(key);
    return entry != map.end() ? &entry->second : nullptr;
}

} // namespace

namespace EffectUnit {

// Gives the place of the prefix in the list plus one, which leaves 0 for names without a known
// prefix. "dc01" matches the second entry and gives 2; "DC01" and "d" give 0.
std::uint16_t CategoryOf(const std::string& name)
{
    // The order is the numbering: moving or inserting an entry changes the category under which
    // Find searches the loaded data.
    static constexpr const char* kPrefixes[] = {"sp", "dc", "mh", "lt", "qa", "sn", "pt", "wt", "sw", "sd", "ms"};
    if (name.size() < 2)
        return 0;
    for (std::uint16_t i = 0; i < std::size(kPrefixes); ++i) {
        if (name.compare(0, 2, kPrefixes[i]) == 0)
            return static_cast<std::uint16_t>(i + 1);
    }
    return 0;
}

// Defined here so that the header needs neither HeldUnit nor the resource classes. The file name
// and the resource type are fixed for the table's life.
struct EffectUnitImpl::Held {
    HeldUnit<Units::EffectData> data{"effectdata.txt", ResourceType::EffectData};
};

EffectUnitImpl::EffectUnitImpl() : m_pHeld(std::make_unique<Held>())
{
    // The table is registered even when the load yields nothing; Find then answers null until a
    // Reload succeeds.
    Register(this);
    m_pHeld->data.Load();
}

EffectUnitImpl::~EffectUnitImpl()
{
    // Reset by hand so that the unit goes back to the repository while the table is still
    // registered; the member's own destructor would run only after Unregister.
    m_pHeld.reset();
    Unregister();
}

const Units::EffectUnitDesc* EffectUnitImpl::Find(const std::string& name)
{
    const Units::EffectData* data = m_pHeld->data.Get();
    if (data == nullptr)
        return nullptr;
    // Category 0 of an unknown prefix is looked up like the others, so such a name is traced as a
    // category error only if the data has no category 0; otherwise it is traced as a missing name.
    const Units::EffectData::Descs* descs = FindIn(data->GetDescs(), CategoryOf(name));
    if (descs == nullptr) {
        Util::NullLog(Util::Format("Effect Data Category Error ( %s )", name.c_str()));
        return nullptr;
    }
    const Units::EffectUnitDesc* desc = FindIn(*descs, name);
    if (desc == nullptr)
        Util::NullLog(Util::Format("%s(EffectData) missing!!", name.c_str()));
    return desc;
}

void EffectUnitImpl::Reload() { m_pHeld->data.Reload(); }

} // namespace EffectUnit

namespace EffectScene {

struct EffectSceneImpl::Held {
    HeldUnit<Units::EffectScene> scene{"effectscene.txt", ResourceType::EffectScene};
};

EffectSceneImpl::EffectSceneImpl() : m_pHeld(std::make_unique<Held>())
{
    Register(this);
    m_pHeld->scene.Load();
}

EffectSceneImpl::~EffectSceneImpl()
{
    m_pHeld.reset();
    Unregister();
}

const Units::EffectDesc* EffectSceneImpl::Find(EffectKey key)
{
    // Tested apart from the category: without a unit FindCategory also answers null, and each
    // lookup would be traced as a missing category.
    if (m_pHeld->scene.Get() == nullptr)
        return nullptr;
    // The key 0x00020005 splits into category 2 and effect 5.
    const auto code = static_cast<std::uint16_t>(key >> 16);
    const auto id = static_cast<std::uint16_t>(key & 0xFFFFu);
    const Units::EffectCategory* category = FindCategory(code);
    if (category == nullptr) {
        Util::NullLog(Util::Format("Category %d (EffectScene) missing!!", int{code}));
        return nullptr;
    }
    const Units::EffectDesc* effect = FindIn(category->i_mapEffect, id);
    if (effect == nullptr)
        Util::NullLog(Util::Format("Category %d EffectID %d  (EffectScene) missing!!", int{code}, int{id}));
    return effect;
}

void EffectSceneImpl::Reload() { m_pHeld->scene.Reload(); }

const IEffectScene::Categories& EffectSceneImpl::GetCategories()
{
    // Static because the method returns a reference, which must stay valid when there is no unit
    // to refer to.
    static const Categories kNone;
    const Units::EffectScene* scene = m_pHeld->scene.Get();
    return scene != nullptr ? scene->GetCategories() : kNone;
}

// Needs no test for a missing unit, since GetCategories then gives the empty map. A miss is not
// traced here; Find does that.
const Units::EffectCategory* EffectSceneImpl::FindCategory(std::uint16_t code) { return FindIn(GetCategories(), code); }

} // namespace EffectScene

namespace EffectModel {

struct EffectModelImpl::Held {
    HeldUnit<Units::EffectModel> models{"effectmodel.txt", ResourceType::EffectModel};
};

EffectModelImpl::EffectModelImpl() : m_pHeld(std::make_unique<Held>())
{
    // Same order as in the other two tables: register, then load, so a failed load leaves an empty
    // but usable instance.
    Register(this);
    m_pHeld->models.Load();
}

EffectModelImpl::~EffectModelImpl()
{
    m_pHeld.reset();
    Unregister();
}

const Units::EffectModelRecord* EffectModelImpl::Find(std::uint32_t id)
{
    const Units::EffectModel* models = m_pHeld->models.Get();
    if (models == nullptr)
        return nullptr;
    // The map holds smart pointers instead of the records themselves, so the result is unwrapped
    // twice: null for an absent id, else the pointer kept in the entry. An absent id is not
    // traced, unlike in the other tables.
    const auto* model = FindIn(models->GetModels(), id);
    return model != nullptr ? model->get() : nullptr;
}

void EffectModelImpl::Reload() { m_pHeld->models.Reload(); }

} // namespace EffectModel

} // namespace Framework::DriverKernel::Table

namespace DriverKernelTable {

namespace Table = Framework::DriverKernel::Table;

// Calling a create function again keeps the existing table and its loaded unit; to read the file
// again, use Reload.
void CreateEffectUnit() { Table::CreateIfAbsent<Table::IEffectUnit, Table::EffectUnit::EffectUnitImpl>(); }
void DestroyEffectUnit() { Table::DestroyIfPresent<Table::IEffectUnit>(); }
void CreateEffectScene() { Table::CreateIfAbsent<Table::IEffectScene, Table::EffectScene::EffectSceneImpl>(); }
void DestroyEffectScene() { Table::DestroyIfPresent<Table::IEffectScene>(); }
void CreateEffectModel() { Table::CreateIfAbsent<Table::IEffectModel, Table::EffectModel::EffectModelImpl>(); }
void DestroyEffectModel() { Table::DestroyIfPresent<Table::IEffectModel>(); }

} // namespace DriverKernelTable
