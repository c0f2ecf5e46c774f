#pragma once
// The per-frame records of the skinned-mesh renderer, each kind kept in a small pool that the
// renderer front makes before the render core and deletes after it, and the keys its draw queues
// batch them by. A record lives from the renderer's collect until its end-frame; it points into
// the frame description and the resources of that frame and owns nothing.

#include <cstdint>
#include <map>

#include "platform/math/math3d.h"

namespace Framework::ResManager {
class IResource;
}
namespace Framework::ResManager::Resource::Units {
class Mesh;
}

namespace Renderer::RenderCore::RenderContext::Bone {

// One posed body of a mesh instance: where it stands and the values it is lit and fogged with.
struct SBoneAnimParameter {
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    float scale = 0.0f;
    std::uint8_t isStatic = 0;
    // The body's pose by bone id; null (or empty) draws every bone as the identity.
    const std::map<std::uint32_t, Platform::Matrix>* bonePose = nullptr;
    Platform::Matrix bodyMatrix;
    // body x scaling x rotation x translation.
    Platform::Matrix world;
    Platform::Vector2 uvOffset;
    Platform::Matrix worldViewProjection;
    Platform::Matrix worldView;
    // world x the light's view and projection x the texture bias; set while specular maps are on.
    Platform::Matrix lightTexture;
    // The directional light's direction, the shade position and distance and the fog centre, in
    // the body's own space; the fog scale turns its distances back into world units.
    Platform::Vector3 lightDirection;
    Platform::Vector3 shadePosition;
    float shadeDistance = 0.0f;
    Platform::Vector3 fogCenter;
    float fogScale = 0.0f;
};

// One drawn sub-mesh of a body.
struct SBoneMeshData {
    std::uint32_t color = 0;  // ARGB
    Platform::Vector4 specularColor;
    float scale = 0.0f;
    std::uint8_t fadeAlpha = 0;
    std::uint32_t fogExempt = 0;
    std::uint8_t twoSided = 0;
    std::uint8_t lightingDirection = 0;
    std::uint8_t late = 0;
    // The largest bone-influence count of the sub-mesh; 0 draws it unskinned.
    std::uint32_t skinned = 0;
    std::uint8_t hasPartMatrix = 0;
    Platform::Matrix partMatrix;
    // The body's matrices, pre-multiplied by the part matrix when there is one, and the eye in the
    // sub-mesh's own space.
    Platform::Matrix worldViewProjection;
    Platform::Matrix worldView;
    Platform::Matrix lightTexture;
    Platform::Vector3 eyePosition;
    const SBoneAnimParameter* body = nullptr;
};

// One edge overlay drawn over a sub-mesh.
struct StatusMeshData {
    const SBoneMeshData* mesh = nullptr;
    std::uint8_t outline = 0;   // set: back faces only
    std::uint32_t blend = 0;    // 1 alpha blending, else additive
    std::uint32_t color = 0;    // ARGB
    float scale = 0.0f;
    Platform::Vector2 uvOffset;
    Framework::ResManager::IResource* texture = nullptr;
};

// What a sub-mesh is batched by. The queues order keys by diffuse texture, mesh and subset; the
// specular map and the shadowed flag ride along.
struct BatchKey {
    Framework::ResManager::IResource* diffuse = nullptr;
    Framework::ResManager::IResource* specular = nullptr;
    const Framework::ResManager::Resource::Units::Mesh* mesh = nullptr;
    std::uint32_t subset = 0;
    std::uint8_t shadowed = 0;
};

// The technique kinds of the main table (0 to 14) and the number of them.
constexpr std::uint32_t kTechniqueKinds = 15;

// The technique kind of a sub-mesh: with a specular map 0 or 2; else shadowed 9 or 11 (lighting
// direction) or 3 or 5; else 12 or 14 (lighting direction) or 6 or 8; the second of each pair
// when skinned.
std::uint32_t TechniqueKind(bool specularMap, bool shadowed, bool lightingDirection, bool skinned);

} // namespace Renderer::RenderCore::RenderContext::Bone
