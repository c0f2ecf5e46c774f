#pragma once
// The interface panels the collision facade picks first: the face a panel doll shows, and the
// registry of those faces by id.

#include <cstdint>

#include "share/collision/records.h"
#include "share/collision/reference.h"

namespace Framework::Collision {

// The collision face of a panel doll; the doll registers it for its own lifetime.
class IPanel {
public:
    virtual ~IPanel() = default;
    // Fills hit and answers true when the ray's screen point lies on the panel.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The id the panel is registered under.
    virtual std::uint32_t GetOwnerId() = 0;
    // The panel's drawing depth: a larger layer lies in front.
    virtual std::int32_t GetLayer() = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Panel {

using IReference = Framework::Collision::IReference<IPanel>;

} // namespace Framework::Collision::Panel

namespace Framework::Collision::Panel::Reference {

// The registry the collision facade owns: picks the hit of the topmost panel (the lower id among
// equal layers).
class Provider final : public ElementReference<IPanel> {
public:
    bool Pick(const Ray& ray, Hit& hit) override;
};

} // namespace Framework::Collision::Panel::Reference
