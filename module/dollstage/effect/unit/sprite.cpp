/*
 * Adds a billboard look and a tail to the textured run. Each step of the base calls ApplyLook with
 * the keys' values, Update then calls AfterStep to feed the tail, and Collect turns both into
 * sprite records.
 */
#include "module/dollstage/effect/unit/sprite.h"

#include "module/resmanager/resource/units/effectdata.h"

namespace Framework::DollStage::Effect::Unit {

void Sprite::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    Textured::Init(desc, owner);
    m_Look.Take(desc.record);
}

void Sprite::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    m_Tail.Clear();
    Textured::Start(control, lifetime, start);
}

void Sprite::ApplyLook(const KeyedLook& look)
{
    // The rotation lives in the base and in m_Look, so it is copied in before Apply and back out
    // after it to keep the two equal.
    m_Look.rotation = m_fRotation;
    m_Look.Apply(look, m_fSize);
    m_fRotation = m_Look.rotation;
}

void Sprite::AfterStep(std::uint32_t dt)
{
    // The position already includes the keys' offset here, because the base adds it before
    // AfterStep runs.
    if (m_Look.tail.count > 0)
        m_Tail.Step(m_Look.tail, dt, m_Look.Copy(m_WorldPos));
}

void Sprite::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    VisitSquare(map, m_WorldPos, 1.0f, nodes);
}

void Sprite::Collect(SFrameDescription& frame)
{
    if (!IsShowing())
        return;
    SSpriteInstance record;
    m_Look.Fill(record, m_WorldPos, CurrentTexture());
    frame.sprites.push_back(record);
    if (m_Look.tail.count != 0)
        m_Tail.Draw(m_Look.tail, m_WorldPos, record, frame.sprites);
}

} // namespace Framework::DollStage::Effect::Unit
