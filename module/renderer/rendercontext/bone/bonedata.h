#pragma once
// The per-frame records of the skinned-mesh renderer, each kind kept in a small pool that the
// renderer front makes before the render core and deletes after it.

namespace Renderer::RenderCore::RenderContext::Bone {

// A mesh instance as the draw queues hold it.
struct SBoneMeshData {};
// The bone pose of a mesh instance.
struct SBoneAnimParameter {};
// The state of one drawn sub-mesh.
struct StatusMeshData {};

} // namespace Renderer::RenderCore::RenderContext::Bone
