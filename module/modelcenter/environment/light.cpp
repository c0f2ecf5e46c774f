/*
 * Holds the values of the sun, the ambient light and the shade light and turns changes into
 * messages for the kernel. A posting setter stores its value first and then sends the complete
 * state of its light, not just the changed field. Each post also rebuilds a system-information
 * text, which is set only when it differs from the last one. The shade light's place is worked out
 * anew at each post, so a moving owner is followed only as often as PostShade is called.
 */
#include "module/modelcenter/environment/light.h"

#include "module/dollstage/message/lightmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/infotext.h"
#include "module/modelcenter/model2/actor/iactor.h"

namespace Environment3D {

namespace {

namespace LightMsg = Framework::DollStage::Message::Environment::Light;

// Shorter directions than this keep the light's direction.
constexpr float kShortestDirection = 0.000001f;

} // namespace

// Runs through the setters so that the defaults are posted too: three sun messages, two ambient
// ones and one for the shade light.
Light::Light()
{
    SetDirection(0.0f, 1.0f, 0.0f);
    SetDirectionColor(0.0f, 0.0f, 0.0f);
    SetDirectionIntensity(1.0f);
    SetAmbientColor(0.0f, 0.0f, 0.0f);
    SetAmbientIntensity(1.0f);
    m_ShadePos = {0.0f, 1.0f, 0.0f};
    m_fShadeDistance = 0.0f;
    PostShade();
}

Light::~Light() { PostMessageToKernel(new LightMsg::Ambient({0.0f, 0.0f, 0.0f}, 0.0f)); }

void Light::SetAmbientColor(float red, float green, float blue)
{
    m_AmbientColor = {red, green, blue};
    PostAmbient();
}

void Light::SetAmbientIntensity(float intensity)
{
    m_fAmbientIntensity = intensity;
    PostAmbient();
}

void Light::SetDirection(float x, float y, float z)
{
    const Platform::Vector3 direction{x, y, z};
    const float length = Platform::Vec3Length(direction);
    // Guards the division, since a zero vector has length 0. A direction of (0, 3, 4) has length 5
    // and is kept as (0, 0.6, 0.8).
    if (length > kShortestDirection)
        m_Direction = direction / length;
    PostDirection();
}

void Light::SetDirectionColor(float red, float green, float blue)
{
    m_DirectionColor = {red, green, blue};
    PostDirection();
}

void Light::SetDirectionIntensity(float intensity)
{
    m_fDirectionIntensity = intensity;
    PostDirection();
}

// Takes effect at the next PostShade, such as the one from SetShadeDistance.
void Light::SetShadePos(float x, float y, float z) { m_ShadePos = {x, y, z}; }

void Light::SetShadeDistance(float distance)
{
    m_fShadeDistance = distance;
    PostShade();
}

void Light::SetOwner(std::uint32_t actorId)
{
    // The id is not looked up here but at each post, so an actor that is registered later is still
    // picked up.
    m_dwOwner = actorId;
    PostShade();
}

void Light::ReleaseOwner()
{
    m_dwOwner = kNoOwner;
    PostShade();
}

void Light::PostShade()
{
    // A copy, so that the owner's position does not add up in the stored offset from post to post.
    Platform::Vector3 position = m_ShadePos;
    if (HasOwner()) {
        using Framework::ModelCenter::Model2::IActor;
        if (IActor* actor = IActor::IRepository::FindRegistered(m_dwOwner)) {
            const Platform::Vector2 ground = actor->GetPosition();
            // The ground position is two-dimensional and its y runs along the world's z. With
            // offset (0, 1, 0), ground (50, 80) and height 3 the light is posted at (50, 4, 80).
            position.x += ground.x;
            position.z += ground.y;
            position.y += actor->GetHeight();
        }
    }
    PostMessageToKernel(new LightMsg::Shade(position, m_fShadeDistance));
    // The ambient entry also shows the shade distance, so a shade post has to refresh it.
    PublishAmbientInfo();
}

void Light::PostAmbient()
{
    PostMessageToKernel(new LightMsg::Ambient(m_AmbientColor, m_fAmbientIntensity));
    PublishAmbientInfo();
}

void Light::PostDirection()
{
    PostMessageToKernel(new LightMsg::Direction(m_Direction, m_DirectionColor, m_fDirectionIntensity));
    PublishDirectionInfo();
}

void Light::PublishAmbientInfo()
{
    using EnvironmentInfo::AppendFixed;
    std::string ambient = "Dist(";
    AppendFixed(ambient, m_fShadeDistance, 2);
    ambient += ")  color(";
    AppendFixed(ambient, m_AmbientColor.x, 3);
    ambient += ' ';
    AppendFixed(ambient, m_AmbientColor.y, 3);
    ambient += ' ';
    AppendFixed(ambient, m_AmbientColor.z, 3);
    ambient += ')';
    EnvironmentInfo::Publish("( Ambient Color )", std::move(ambient), m_strAmbientInfo);
}

// The intensity is not part of the text, so changing it alone posts the sun but leaves the entry
// as it is.
void Light::PublishDirectionInfo()
{
    using EnvironmentInfo::AppendFixed;
    std::string sun = " Dir (";
    AppendFixed(sun, m_Direction.x, 3);
    sun += ' ';
    AppendFixed(sun, m_Direction.y, 3);
    sun += ' ';
    AppendFixed(sun, m_Direction.z, 3);
    sun += ") Color (";
    AppendFixed(sun, m_DirectionColor.x, 3);
    sun += ' ';
    AppendFixed(sun, m_DirectionColor.y, 3);
    sun += ' ';
    AppendFixed(sun, m_DirectionColor.z, 3);
    sun += ')';
    EnvironmentInfo::Publish("(Direction Light )", std::move(sun), m_strDirectionInfo);
}

} // namespace Environment3D
