/*
 * Loads, holds and drops the one item a panel can show. An item message replaces the current item
 * with one built from a property description, which names the mesh, the textures and an optional
 * animation. The item owns its two resources and the panel borrows the weapon line from the mesh,
 * so both are dropped together. Drawing code gets the item through ShownItem, which holds it back
 * until its resources are loaded.
 */
#include <cmath>
#include <string>

#include "module/dollstage/doll/animate.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/panel/face.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/property.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll {

namespace {

using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Mesh;
using Framework::ResManager::Resource::Units::Property;
using Framework::ResManager::Resource::Units::TexturePack;

constexpr const char* kWeaponLine = "weaponline";
// This lower bound also keeps the panel's tick from dividing by zero when it turns the item's time
// into a phase.
constexpr float kShortestLoop = 0.000001f; // seconds
constexpr float kRandomSpan = 32768.0f;    // Math::Random gives 0 to 32767

// The first value of the description's entry, or "" when it has none.
std::string ValueOf(const Property& description, const char* key)
{
    const Property::Item* item = description.FindItem(key);
    return item != nullptr && !item->values.empty() ? item->values.front() : std::string();
}

// The loop length of the entry's value: 1 second when absent, too short or not a number.
float LoopOf(const std::string& value)
{
    const float seconds = value.empty() ? 0.0f : Util::ToFloat(value);
    return std::isfinite(seconds) && seconds >= kShortestLoop ? seconds : 1.0f;
}

bool IsLoaded(const Framework::ResManager::IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

} // namespace

PanelItem::~PanelItem()
{
    // Either pointer can be null here, when an item is abandoned after one of its loads failed.
    Framework::DriverKernel::Table::ReleaseUnit(instance.mesh);
    Framework::DriverKernel::Table::ReleaseUnit(instance.textures);
}

void CPanel::OnItem(const Framework::DollStage::Message::Panel::Item& message)
{
    m_bItemReady = false;
    m_bItemAnimating = message.m_byAnimate != 0;
    // The old item goes before the new description is looked up, so a message that fails to load
    // leaves the panel without an item.
    DropItem();
    using Framework::DriverKernel::Table::LoadUnit;
    Property* description = ItemShapeTable::LoadPropertyResource(message.m_strName);
    if (description == nullptr)
        return;
    auto item = std::make_unique<PanelItem>();
    SPanelItemInstance& instance = item->instance;
    instance.color = 0xFFFFFFFF;
    instance.left = message.m_nX;
    instance.right = PanelFace::EdgeOf(message.m_nX, message.m_nWidth);
    instance.top = message.m_nY;
    instance.bottom = PanelFace::EdgeOf(message.m_nY, message.m_nHeight);
    // The item gives back whichever of the two loaded when the other did not.
    instance.mesh = LoadUnit<Mesh>(ValueOf(*description, "inv_mesh"), ResourceType::Mesh);
    instance.textures = LoadUnit<TexturePack>(ValueOf(*description, "inv_tpack"), ResourceType::TexturePack);
    if (instance.mesh == nullptr || instance.textures == nullptr) {
        Framework::DriverKernel::Table::ReleaseUnit(description);
        return;
    }
    instance.twoSided = ValueOf(*description, "inv_twoside") == "1" ? 1 : 0;
    const std::string skeleton = ValueOf(*description, "inv_skel");
    const std::string animation = ValueOf(*description, "inv_anim");
    item->duration = LoopOf(ValueOf(*description, "inv_anim_time"));
    // Starts at a random point of the loop, so that equal items do not move in step. The divisor
    // is one above the largest random value, which keeps the time below the duration: 16384 with a
    // 2 second loop gives 1.0.
    item->time = static_cast<float>(Math::Random()) / kRandomSpan * item->duration;
    instance.transform = Platform::MatrixIdentity();
    if (!skeleton.empty() && !animation.empty()) {
        item->animate = std::make_unique<CAnimateSystem>();
        item->animate->SetSkeleton(skeleton);
        item->animate->SetAnimation(animation);
    }
    if (message.m_byWeapon != 0) {
        // Only a weapon narrows the viewport to its own rectangle; for other items the one set by
        // the last panel update stays. The order is left, right, top, bottom.
        m_ItemViewport = {instance.left, instance.right, instance.top, instance.bottom};
        m_pWeaponLine = instance.mesh->FindDummyPart(kWeaponLine);
    }
    // ValueOf returns copies, so no string taken from the description depends on it after this.
    Framework::DriverKernel::Table::ReleaseUnit(description);
    m_pItem = std::move(item);
}

void CPanel::DropItem()
{
    // The weapon line is a part of the item's mesh and goes with it.
    m_pWeaponLine = nullptr;
    m_pItem.reset();
}

const SPanelItemInstance* CPanel::ShownItem()
{
    if (m_pItem == nullptr)
        return nullptr;
    // Loading may finish after the item message, so this is asked anew until both resources are
    // in. The answer is then kept until the next item message clears the flag.
    if (!m_bItemReady) {
        if (!IsLoaded(m_pItem->instance.mesh) || !IsLoaded(m_pItem->instance.textures))
            return nullptr;
        m_bItemReady = true;
    }
    return &m_pItem->instance;
}

} // namespace Framework::DollStage::Doll
