/*
 * Turns property files into the ShapeEntry records that describe how items, money and bare body
 * parts look. Load walks the item table and stores one shape per 16-bit index, then fills the
 * money list and the class-by-part grid. GetShape and GetMoneyShape hand out references into those
 * stores, so a caller's change to a stored shape stays. Files are read through PropertyFile, which
 * holds the unit while values are copied out as strings and numbers. Missing files or keys do not
 * stop the load; fields keep defaults or fallbacks. Requests that cannot be met share m_Blank,
 * which is reset before it is returned.
 */
#include "module/driverkernel/itemshapetable/itemshapetable.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource/units/property.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/iflyweight.h"

namespace ItemShapeTable {

namespace {

using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Property;
using Item = Property::Item;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFieldScale = 0.005f;
// Combined by bitwise OR, so kNoItemEffect is 0x50000 | 0x2711 = 0x52711, the same value as
// ShapeEntry's default field_effectid.
constexpr std::int32_t kEffectBase = 0x50000;
constexpr std::int32_t kNoItemEffect = kEffectBase | 10001;
constexpr std::int32_t kMoneyEffect = kEffectBase | 10004;
// The order here is the row and column order of m_BareShape: "SWD_HEL" fills [0][0] and "SUM_BOT"
// fills [3][4]. The lengths must match kClasses and kParts, which bound the loops that index these
// arrays.
constexpr const char* kClassNames[] = {"SWD", "ARC", "SOR", "SUM"};
constexpr const char* kPartNames[] = {"HEL", "COT", "PAT", "GLV", "BOT"};

// A property file held while it is read.
class PropertyFile {
public:
    explicit PropertyFile(Property* unit) : m_pUnit(unit) {}
    explicit PropertyFile(const std::string& name) : m_pUnit(LoadPropertyResource(name)) {}
    ~PropertyFile() { Framework::DriverKernel::Table::ReleaseUnit(m_pUnit); }
    // Not copyable, because each copy would release the same unit in its destructor.
    PropertyFile(const PropertyFile&) = delete;
    PropertyFile& operator=(const PropertyFile&) = delete;

    const Property* operator->() const { return m_pUnit; }
    explicit operator bool() const { return m_pUnit != nullptr; }

private:
    Property* m_pUnit;
};

// The first value of the item, or null when the item or its value is missing.
const std::string* FirstValue(const Item* item)
{
    return item != nullptr && !item->values.empty() ? &item->values.front() : nullptr;
}

// Leaves the field alone when the key has no value; ItemShape relies on this to keep defaults and
// copied fallbacks.
template <typename Items>
void SetText(const Items& items, const char* key, std::string& field)
{
    if (const std::string* value = FirstValue(items.FindItem(key)))
        field = *value;
}

// Exactly 1 counts as set; a value such as 2 gives 0.
std::uint8_t FlagOf(const std::string& value) { return Util::ToInt(value) == 1 ? 1 : 0; }

// x y z from the first three values; the field stays when there are fewer.
void SetPosition(const Item* item, Platform::Vector3& field)
{
    if (item == nullptr || item->values.size() < 3)
        return;
    field = {Util::ToFloat(item->values[0]), Util::ToFloat(item->values[1]), Util::ToFloat(item->values[2])};
}

// The turns of the (axis, degrees) pairs, applied in order from the identity.
Platform::Quaternion RotationOf(const Item* item)
{
    Platform::Quaternion rotation = Platform::QuaternionIdentity();
    if (item == nullptr)
        return rotation;
    // The bound i + 1 drops a trailing axis that has no angle. For the values X 90 Y 45 the loop
    // runs twice, with about 1.571 and 0.785 radians.
    for (std::size_t i = 0; i + 1 < item->values.size(); i += 2) {
        const std::string axis = Util::ToUpper(item->values[i]);
        const float angle = Util::ToFloat(item->values[i + 1]) * kDegreesToRadians;
        // An axis other than X, Y or Z keeps this identity turn, so its pair has no effect.
        Platform::Quaternion turn = Platform::QuaternionIdentity();
        if (axis == "X")
            turn = Platform::QuaternionRotationAxis({1.0f, 0.0f, 0.0f}, angle);
        else if (axis == "Y")
            turn = Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, angle);
        else if (axis == "Z")
            turn = Platform::QuaternionRotationAxis({0.0f, 0.0f, 1.0f}, angle);
        rotation = Platform::QuaternionMultiply(rotation, turn);
    }
    return rotation;
}

std::int32_t EffectOf(const Item* item, std::int32_t absent)
{
    const std::string* value = FirstValue(item);
    return value != nullptr ? (Util::ToInt(*value) | kEffectBase) : absent;
}

// The item's own shape file, else (traced) the fallback file; null when neither loads.
Property* OpenItemFile(std::uint16_t index)
{
    // The number is padded to four digits: index 7 opens "Item\0007.txt", while 12345 keeps its
    // five digits.
    if (Property* unit = LoadPropertyResource(Util::Format("Item\\%04d.txt", int{index})))
        return unit;
    Util::NullLog(Util::Format("No Item shape!!!  index: %d", int{index}));
    return LoadPropertyResource("Item\\noitem.txt");
}

// The shape of an item file (or of the fallback file).
ShapeEntry ItemShape(std::uint16_t index)
{
    PropertyFile file(OpenItemFile(index));
    ShapeEntry shape;
    if (!file)
        return shape;
    const Property& p = *file.operator->();
    SetText(p, "inv_mesh", shape.inv_mesh);
    SetText(p, "inv_tpack", shape.inv_tpack);
    SetText(p, "inv_skel", shape.inv_skel);
    SetText(p, "inv_anim", shape.inv_anim);
    SetText(p, "game_mesh", shape.game_mesh);
    SetText(p, "game_tpack", shape.game_tpack);
    if (const std::string* value = FirstValue(p.FindItem("inv_twoside")))
        shape.inv_twoside = FlagOf(*value);
    if (const std::string* value = FirstValue(p.FindItem("inv_anim_time")))
        shape.inv_anim_time = Util::ToFloat(*value);
    SetPosition(p.FindItem("field_pos"), shape.field_pos);
    shape.field_rot = RotationOf(p.FindItem("field_rot"));
    // A file value of 2 becomes 0.01. Without the key the entry keeps 0.005, the same as a file
    // value of 1.
    if (const std::string* value = FirstValue(p.FindItem("field_scale")))
        shape.field_scale = Util::ToFloat(*value) * kFieldScale;
    shape.field_effectid = EffectOf(p.FindItem("field_effectid"), kNoItemEffect);
    // The ground look starts as a copy of the inventory look, and the field_ keys below override
    // it one by one. This has to come after the inv_ keys are read and before the field_ keys, or
    // the fallback would be blank or would overwrite the item's own ground values.
    shape.field_mesh = shape.inv_mesh;
    shape.field_tpack = shape.inv_tpack;
    shape.field_twoside = shape.inv_twoside;
    SetText(p, "field_mesh", shape.field_mesh);
    SetText(p, "field_tpack", shape.field_tpack);
    if (const std::string* value = FirstValue(p.FindItem("field_twoside")))
        shape.field_twoside = FlagOf(*value);
    shape.field_effectflag = 1;
    return shape;
}

// The value of the key in the named section of "Item\default.txt", "" when missing.
std::string BareValue(const std::string& section, const char* key)
{
    PropertyFile file("Item\\default.txt");
    const Property::Section* found = file ? file->FindSection(section) : nullptr;
    const std::string* value = found != nullptr ? FirstValue(found->FindItem(key)) : nullptr;
    // Returned as a copy because the found string belongs to the unit, which is released when file
    // goes out of scope.
    return value != nullptr ? *value : std::string();
}

} // namespace

void CItemShapeTable::Load()
{
    using Framework::Article::Item::IFlyweight;
    // Without an item container the item shapes are skipped, but money and bare shapes are still
    // loaded.
    if (IFlyweight::IContainer* items = IFlyweight::IContainer::ms_pInstance) {
        for (const IFlyweight* row = items->First(); row != nullptr; row = items->Next()) {
            const std::uint16_t index = row->Get()->wIndex;
            // Tested before ItemShape runs, so a repeated index reads no file again and the first
            // shape stays.
            if (m_mapShape.count(index) == 0)
                m_mapShape.emplace(index, ItemShape(index));
        }
    }
    LoadMoneyShapes();
    LoadBareShapes();
}

void CItemShapeTable::LoadMoneyShapes()
{
    PropertyFile file("Item\\Money.txt");
    if (!file)
        return;
    const std::int32_t effect = EffectOf(file->FindItem("effectid"), kMoneyEffect);
    for (int i = 0; i < 5; ++i) {
        const Property::Section* section = file->FindSection(Util::Format("%d", i));
        // A section that is missing, or lacks mesh or tpack, takes no place in the list. If
        // section 1 is left out, the shape of section 2 lands at position 1, and GetMoneyShape
        // looks up by position.
        if (section == nullptr)
            continue;
        const std::string* mesh = FirstValue(section->FindItem("mesh"));
        const std::string* tpack = FirstValue(section->FindItem("tpack"));
        if (mesh == nullptr || tpack == nullptr)
            continue;
        ShapeEntry shape;
        shape.field_mesh = *mesh;
        shape.field_tpack = *tpack;
        shape.field_twoside = 1;
        shape.field_effectid = effect;
        shape.field_effectflag = 1;
        SetPosition(section->FindItem("pos"), shape.field_pos);
        shape.field_rot = RotationOf(section->FindItem("rot"));
        const std::string* scale = FirstValue(section->FindItem("scale"));
        // Used as written, without the kFieldScale factor that item shapes get; the fallback is 1.
        shape.field_scale = scale != nullptr ? Util::ToFloat(*scale) : 1.0f;
        _vecMoneyShape.push_back(std::move(shape));
    }
}

void CItemShapeTable::LoadBareShapes()
{
    // Each BareValue call opens the file for one key, which makes 4 x 5 x 2 = 40 lookups here.
    for (std::size_t c = 0; c < kClasses; ++c) {
        for (std::size_t p = 0; p < kParts; ++p) {
            const std::string section = Util::Format("%s_%s", kClassNames[c], kPartNames[p]);
            m_BareShape[c][p].game_mesh = BareValue(section, "game_mesh");
            m_BareShape[c][p].game_tpack = BareValue(section, "game_tpack");
        }
    }
}

ShapeEntry& CItemShapeTable::GetShape(std::uint32_t charClass, std::uint32_t part, std::uint32_t index)
{
    // Narrowed before the test for 0, so 0x10000 counts as index 0 and selects a bare part.
    const auto item = static_cast<std::uint16_t>(index);
    // An index not yet in the map is inserted with a default entry. Map entries do not move on
    // insertion, so references handed out earlier stay valid.
    if (item != 0)
        return m_mapShape[item];
    const std::size_t c = charClass & 0xFFu;
    const std::size_t p = part & 0xFFu;
    // Checked after masking: class 0x102 passes as 2, while 4 is rejected.
    if (c >= kClasses || p >= kParts) {
        REPORT_CHECK();
        // Reset each time so that a caller's edits to the shared blank do not show up in the next
        // request.
        m_Blank = ShapeEntry();
        return m_Blank;
    }
    return m_BareShape[c][p];
}

ShapeEntry& CItemShapeTable::GetMoneyShape(std::uint32_t amount)
{
    // This test must come first, since size() - 1 below would wrap around on an empty list.
    if (_vecMoneyShape.empty()) {
        Util::NullLog("_vecMoneyShape.empty() == GFALSE");
        REPORT_CHECK();
        m_Blank = ShapeEntry();
        return m_Blank;
    }
    // An amount of 250 gives 2 and 10000 gives 4; with just three shapes loaded, 10000 is limited
    // to position 2.
    const std::size_t digits = amount < 10 ? 0 : amount < 100 ? 1 : amount < 1000 ? 2 : amount < 10000 ? 3 : 4;
    return _vecMoneyShape[std::min(digits, _vecMoneyShape.size() - 1)];
}

Property* LoadPropertyResource(const std::string& name)
{
    return Framework::DriverKernel::Table::LoadUnit<Property>(name, ResourceType::Property);
}

} // namespace ItemShapeTable
