#pragma once
// The shapes of the items: how each item looks worn, in the inventory and on the ground, the
// shapes of money on the ground by amount, and the bare body parts of each class. The shapes are
// read from the property files "Item\%04d.txt", "Item\noitem.txt", "Item\Money.txt" and
// "Item\default.txt".

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {
class Property;
}

namespace ItemShapeTable {

// The Property resource of the name, loaded at once; null when there is none. The caller gives it
// back with Framework::DriverKernel::Table::ReleaseUnit.
Framework::ResManager::Resource::Units::Property* LoadPropertyResource(const std::string& name);

// One shape.
struct ShapeEntry {
    std::string inv_mesh;
    std::string inv_tpack;
    std::uint8_t inv_twoside = 0;
    std::string inv_skel;
    std::string inv_anim;
    float inv_anim_time = 0.0f;
    std::string game_mesh;
    std::string game_tpack;
    std::string field_mesh;
    std::string field_tpack;
    std::uint8_t field_twoside = 0;
    Platform::Vector3 field_pos{0.0f, 1.0f, 0.0f};
    Platform::Quaternion field_rot{0.0f, 0.0f, 0.0f, 1.0f};
    float field_scale = 0.005f;
    std::int32_t field_effectid = 0x52711;
    std::int32_t field_effectflag = 1;
};

class IItemShapeTable {
public:
    virtual ~IItemShapeTable() = default;
    // Builds the shape of every row of the item table (which must be loaded), the money shapes
    // and the bare part shapes.
    virtual void Load() = 0;
    // Index not 0: the item's shape (a blank one is added for an index not loaded). Index 0: the
    // bare part shape of the class (0 to 3) and part (0 to 4); others give a blank shape. Only
    // the low 8 bits of class and part and the low 16 bits of the index count.
    virtual ShapeEntry& GetShape(std::uint32_t charClass, std::uint32_t part, std::uint32_t index) = 0;
    // The money shape of the amount by its decimal digits (below 10, 100, 1000, 10000, more),
    // limited to the shapes there are; a blank shape (and a check report) when there are none.
    virtual ShapeEntry& GetMoneyShape(std::uint32_t amount) = 0;
};

class CItemShapeTable : public IItemShapeTable {
public:
    static constexpr std::size_t kClasses = 4;
    static constexpr std::size_t kParts = 5;

    // Empty: no item or money shapes, blank bare part shapes.
    CItemShapeTable() = default;
    ~CItemShapeTable() override = default;

    void Load() override;
    ShapeEntry& GetShape(std::uint32_t charClass, std::uint32_t part, std::uint32_t index) override;
    ShapeEntry& GetMoneyShape(std::uint32_t amount) override;

private:
    void LoadMoneyShapes();
    void LoadBareShapes();

    std::map<std::uint16_t, ShapeEntry> m_mapShape;
    std::vector<ShapeEntry> _vecMoneyShape;
    std::array<std::array<ShapeEntry, kParts>, kClasses> m_BareShape{};
    ShapeEntry m_Blank;
};

} // namespace ItemShapeTable
