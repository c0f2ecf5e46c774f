#pragma once
// What the renderers of the scene share while they draw: the render core and its parts, the fog
// values of their effects, the run of an effect's passes, and the giving back of the textures
// they hold by name.

#include <cstdint>
#include <functional>

#include "module/dollstage/framedescription.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "platform/math/math3d.h"
#include "platform/render_effect.h"

namespace SceneDraw {

// The render core; its renderers only draw while it exists.
CRenderCore& Core();
// The fog values of the effects: (end / (end - start), -1 / (end - start)), so that value.x +
// value.y x distance is 1 at the start and 0 at the end; with a scale other than 0 and 1 (a body's
// own distances), value.y is -scale / (end - start). An empty range gives (1, 0): no fog.
Platform::Vector2 FogValue(float start, float end, float scale = 1.0f);
// The same for the frame's fog.
Platform::Vector2 FogValue(const CRenderCore::FogBlock& fog);
// The effect of the number made ready to draw with the shared buffers: its vertex declaration set
// and its technique of the name chosen. Null, with nothing set, without the effect or the buffers.
EffectWrapper* UseEffect(std::uint32_t effect, const char* technique);
// Begins the effect's current technique and calls draw inside every pass (only pass 0 when
// firstPassOnly), then ends it; nothing without effect.
void EachPass(Platform::IRenderEffect* effect, const std::function<void()>& draw, bool firstPassOnly = false);
// Gives back a texture held since Framework::ResManager::LoadTexture; nothing for null.
void ReleaseTexture(TextureKey texture);

} // namespace SceneDraw
