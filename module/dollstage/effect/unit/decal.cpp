/*
 * Works out the angle and size of a ground square ahead of drawing it. AfterPlace keeps the
 * owner's facing as the base angle, ApplyLook joins it with the keys or overrides it along a
 * flight, and GetNodes and Collect use the size and angle left by the last ApplyLook.
 */
#include "module/dollstage/effect/unit/decal.h"

#include <numbers>

#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

void Decal::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    Textured::Init(desc, owner);
    m_fCurrentSize = desc.record.size;
    m_fBaseRotation = 0.0f;
    m_nAnimTime = desc.record.texAnimTime;
}

void Decal::AfterPlace()
{
    if (m_pOwner != nullptr)
        m_fBaseRotation = Math::YawFromDirection(m_pOwner->GetDirection2D());
}

void Decal::ApplyLook(const KeyedLook& look)
{
    // The base angle dates from the last UpdateTransform, so a turn of the owner shows only once
    // the unit has been placed again.
    m_fRotation = look.hasRotation ? look.rotation + m_fBaseRotation : m_fBaseRotation;
    // Only the x scale counts, as the sides are equal. It multiplies the base size, not the
    // current one, so scales do not build up: size 2 with scale 1.5 gives 3, a side of 6.
    m_fCurrentSize = look.hasScale ? m_fSize * look.scale.x : m_fSize;
    // Along a flight the decal points where it flies, whatever its keys say.
    if (m_pOwner != nullptr) {
        // The stand mode also reports a direction, taken from the facing, so there too the keyed
        // rotation is overridden.
        const Platform::Vector3& flight = m_pOwner->GetFlightDirection();
        if (flight.x != 0.0f || flight.y != 0.0f || flight.z != 0.0f)
            m_fRotation = Math::YawFromDirection({flight.x, flight.z}) + std::numbers::pi_v<float>;
    }
}

// An animation time of zero keeps the texture frames from running.
bool Decal::RunsFrames() const { return Textured::RunsFrames() && m_nAnimTime != 0; }

void Decal::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    VisitSquare(map, m_WorldPos, m_fCurrentSize, nodes);
}

void Decal::Collect(SFrameDescription& frame)
{
    if (!IsShowing())
        return;
    SDecalInstance record;
    record.x = m_WorldPos.x;
    record.z = m_WorldPos.z;
    record.radius = m_fCurrentSize;
    record.texture = CurrentTexture();
    record.angle = m_fRotation;
    record.color = m_dwColour;
    record.blend = m_dwBlend;
    frame.decals.push_back(record);
}

} // namespace Framework::DollStage::Effect::Unit
