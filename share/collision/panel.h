#pragma once
// The interface panels the collision facade picks first: the face a panel doll shows, and the
// registry of those faces by id.

#include <cstdint>
#include <map>

#include "framework/common/singleton.h"
#include "share/collision/records.h"

namespace Framework::Collision {

// The collision face of a panel doll; the doll registers it for its own lifetime.
class IPanel {
public:
    virtual ~IPanel() = default;
    // Fills hit and answers true when the ray's screen point lies on the panel.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The id the panel is registered under.
    virtual std::uint32_t GetId() = 0;
    // The panel's drawing depth: a larger layer lies in front.
    virtual std::int32_t GetLayer() = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Panel {

class IReference : public Framework::Common::Single<IReference> {
public:
    virtual ~IReference() = default;
    // Registers the panel (not owned) under its GetId; false, storing nothing, when the id is taken.
    virtual bool Add(IPanel* panel) = 0;
    // Forgets the panel with the id; false when none is registered.
    virtual bool Remove(std::uint32_t id) = 0;
    // The panel with the id, or null.
    virtual IPanel* Find(std::uint32_t id) = 0;
    // The hit of the topmost panel the ray hits (the lower id among equal layers); false, hit
    // untouched, when none is hit.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
};

} // namespace Framework::Collision::Panel

namespace Framework::Collision::Panel::Reference {

// The registry the collision facade owns; the instance while it lives.
class Provider final : public IReference {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(IPanel* panel) override;
    bool Remove(std::uint32_t id) override;
    IPanel* Find(std::uint32_t id) override;
    bool Pick(const Ray& ray, Hit& hit) override;

private:
    std::map<std::uint32_t, IPanel*> m_Panels;
};

} // namespace Framework::Collision::Panel::Reference
