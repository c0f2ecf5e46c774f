#pragma once
// The dolls placed in the world that live without doll commands: the position doll (an invisible
// box that flies to a point and reports where it is), the field doll (a placed map object), the
// editor doll (the map editor's form of a placed object) and the item doll (an item lying on the
// ground). Each shows a render unit of group 2 and a collision face of the object registry while
// it is attached.

#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/system/math/math_util.h"
#include "share/collision/creature.h"
#include "share/collision/object.h"

class CCreateEditorDollMsg;
class CCreateFlyObjectDollMsg;
namespace Framework::DollStage::Message::Effect {
class Create;
}

namespace Framework::ResManager {
class IResource;
}
namespace Framework::ResManager::Resource::Units {
class Mesh;
class SimpleObject;
class TexturePack;
}

namespace Framework::DollStage::Doll {

class CAnimateSystem;

namespace Placed {

// The oriented-box colour of a placed object by its "shadow" value (1, 2, any other).
std::uint32_t BoxColorOf(std::int32_t shadow);
// The colour of the oriented box of the dolls that have no "shadow" value.
inline constexpr std::uint32_t kPlainBoxColor = 0x90E0E0E0;

// What every placed doll shares: its id, the registered and culled marks, its world box and the
// oriented box drawn for it. The collision face answers nothing until a doll says otherwise.
class CPlacedDoll : public IDoll, public Sketch::IRenderUnit, public Framework::Collision::IObject {
public:
    // Detaches the doll.
    ~CPlacedDoll() override;
    CPlacedDoll(const CPlacedDoll&) = delete;
    CPlacedDoll& operator=(const CPlacedDoll&) = delete;

    std::uint32_t GetId() const override { return m_dwId; }
    // Registers the render unit in group 2 under the id and the collision face with the object
    // registry (each where its registry exists).
    void Attach() override;
    // Undoes what Attach registered; runs again harmlessly.
    void Detach() override;
    float GetSize() const override { return 0.5f; }
    void GetDirection(float& x, float& z) const override
    {
        x = 1.0f;
        z = 1.0f;
    }

    // The zones of the map under the box's x-z extent.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    void SetCulled(bool culled) override { m_bCulled = culled; }
    bool IsCulled() const override { return m_bCulled; }

    std::uint32_t GetOwnerId() override { return m_dwId; }
    bool IsSolid() override { return false; }
    // The cells of the box: truncated minimum x and z, truncated maximum x and z plus 1.
    void GetCellRect(Bounds& bounds) override;
    void Refresh() override {}
    void SetSeeThrough(std::uint8_t) override {}
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    bool GetGroundHeight(const Framework::Collision::GroundPosition&, float&) override { return false; }
    bool GetGroundMaterial(const Framework::Collision::GroundPosition&, float&, std::uint32_t&) override
    {
        return false;
    }

    // The world box and the oriented box last computed.
    const Math::Box& GetBox() const { return m_Box; }
    const SBoxInstance& GetOrientedBox() const { return m_OrientedBox; }
    bool IsAttached() const { return m_bUnitRegistered || m_bObjectRegistered; }

protected:
    explicit CPlacedDoll(std::uint32_t id) : m_dwId(id) {}
    // The strategy's hit of the ray carried into the doll's own space by the inverse; on a hit the
    // point carried back by the world matrix and the doll's id; false, hit untouched, otherwise.
    bool PickInOwnSpace(Linked::IIntersect& strategy, const Platform::Matrix& world, const Platform::Matrix& inverse,
                        const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) const;
    // The box := the local box through the world matrix; the oriented box around it in the colour.
    void PlaceBox(const Math::Box& local, const Platform::Matrix& world, std::uint32_t color);

private:
    std::uint32_t m_dwId;
    bool m_bCulled = false;
    bool m_bUnitRegistered = false;
    bool m_bObjectRegistered = false;
    Math::Box m_Box{};
    SBoxInstance m_OrientedBox;
};

// A placed map object as its create message gives it.
struct ObjectDesc {
    std::uint32_t id = 0;
    std::string name; // the SimpleObject resource
    float x = 0.0f;
    float z = 0.0f;
    Platform::Quaternion rotation;
    float height = 0.0f; // above the ground
    float scale = 1.0f;
};

// What the field and editor dolls share: the object of a SimpleObject resource standing on the
// map, its values, its mesh with an optional looping animation, and its ground.
class CObjectDoll : public CPlacedDoll {
public:
    // Gives the SimpleObject back.
    ~CObjectDoll() override;

    void GetWorldMatrix(Platform::Matrix& world) const override { world = m_World; }

    // Outside when the camera's cull ring puts the position beyond the cull radius; else outside
    // only when the box lies wholly outside the frustum.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;

    // Has ground when a mesh has a ground part.
    bool IsSolid() override;
    // Stands on the map's ground again (world y, matrices, boxes).
    void Refresh() override;
    // The hit of a ground test from one above the box straight down at the position.
    bool GetGroundHeight(const Framework::Collision::GroundPosition& position, float& height) override;
    // The ground height, and the object's material.
    bool GetGroundMaterial(const Framework::Collision::GroundPosition& position, float& height,
                           std::uint32_t& material) override;

    // True once the SimpleObject had loaded and its values were taken.
    bool HasValues() const { return m_bValues; }
    float GetWorldY() const { return m_fWorldY; }
    float GetCullRadius() const { return m_fCullRadius; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    const CAnimateSystem* GetAnimateSystem() const { return m_pAnimate.get(); }

protected:
    // The object of the description, standing on the map's ground (0 without a map), with the
    // intersection strategy (owned); the SimpleObject is the caller's reference (null: none).
    CObjectDoll(const CCreateEditorDollMsg& message, std::unique_ptr<Linked::IIntersect> intersect,
                Framework::ResManager::Resource::Units::SimpleObject* object);

    // Takes the SimpleObject's values once it has loaded (at most once): the strategy gets the
    // mesh, the cull radius follows the mesh type, the box joins the mesh's subsets and an object
    // with a skeleton and an animation gets an animate system starting at StartTime. True once
    // taken.
    bool TakeValues();
    // Runs the animation on by the milliseconds: past two lengths it starts again at StartTime,
    // past one it wraps; then poses the skeleton at time / length (time 0 for a length below
    // 0.000001).
    void StepAnimation(std::uint32_t elapsed);
    // Where a looping animation starts (from its length).
    virtual float StartTime(float length) const = 0;
    // Appends the object's mesh instance with one body of its mesh (posed by the animate system)
    // to the frame and answers it.
    SMeshInstance& AppendInstance(SFrameDescription& frame, bool isStatic) const;
    // The strategy's hit of the ray carried into the object's space; the point back in the world
    // and the doll's id on a hit.
    bool PickMesh(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit);
    // Whether the position lies beyond the camera's cull ring at the radius (false without one).
    bool IsBeyond(float radius) const;

    // The SimpleObject's mesh and texture pack once its values are taken (null before, or when it
    // names none).
    Framework::ResManager::Resource::Units::Mesh* GetMesh() const { return m_pMesh; }
    Framework::ResManager::Resource::Units::TexturePack* GetTexturePack() const { return m_pTexturePack; }
    std::int32_t GetTransparent() const;

private:
    void PlaceOnGround();
    void PlaceBoxes();

    ObjectDesc m_Desc;
    float m_fWorldY = 0.0f;
    float m_fCullRadius = 0.0f;
    Framework::ResManager::Resource::Units::SimpleObject* m_pObject = nullptr;
    bool m_bValues = false;
    Framework::ResManager::Resource::Units::Mesh* m_pMesh = nullptr;
    Framework::ResManager::Resource::Units::TexturePack* m_pTexturePack = nullptr;
    std::unique_ptr<Linked::IIntersect> m_pIntersect;
    std::unique_ptr<CAnimateSystem> m_pAnimate;
    float m_fAnimationTime = 0.0f;
    Platform::Matrix m_World = Platform::MatrixIdentity();
    Platform::Matrix m_Inverse = Platform::MatrixIdentity();
};

} // namespace Placed

// A flying object's position: an invisible box that flies in a straight line from its start
// toward its end at its speed and reports its position to the game model on every tick until it
// arrives. Its collision face answers nothing.
class Position final : public Placed::CPlacedDoll {
public:
    // The flight of the message (start, direction, speed, the distance from start to end), from
    // the game time now; standing at the start, nothing reported yet.
    explicit Position(const CCreateFlyObjectDollMsg& message);

    // The tick flies on while not arrived and reports the position; never taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The rotation of the direction at the position, scale 1.
    void GetWorldMatrix(Platform::Matrix& world) const override;
    DollClass GetClass() const override { return DollClass::Position; }

    // Inside unless the box lies wholly outside the frustum.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    // Only the oriented box.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;

    const Platform::Vector3& GetPosition() const { return m_Position; }
    bool HasArrived() const { return m_bArrived; }

private:
    void Fly(std::uint32_t gameTime);
    void PlaceBoxes();

    Platform::Vector3 m_Start;
    Platform::Vector3 m_Direction;
    float m_fSpeed = 0.0f;
    float m_fDistance = 0.0f;
    std::uint32_t m_dwStartTime = 0;
    bool m_bArrived = false;
    Platform::Vector3 m_Position;
    Platform::Quaternion m_Rotation;
};

// A placed map object of the game world, faded by distance and see-through when it stands
// between the camera and what it looks at; picked by ground rays only.
class Field final : public Placed::CObjectDoll {
public:
    // Null when the message names no SimpleObject that can be requested.
    static std::unique_ptr<Field> Create(const CCreateEditorDollMsg& message);

    // The tick takes the SimpleObject's values once it has loaded and, while not culled, runs the
    // animation; never taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    DollClass GetClass() const override { return DollClass::Field; }

    // Nothing while culled or until the mesh and the texture pack have loaded; then the mesh
    // instance faded by distance and see-through, and the oriented box.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;

    // See-through follows the flag for an object whose transparent value is 1.
    void SetSeeThrough(std::uint8_t occluding) override;
    // The ray must hit the box first.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;

    std::int16_t GetAlpha() const { return m_nAlpha; }
    bool IsSeeThrough() const { return m_bSeeThrough; }
    bool IsReady() const { return m_bReady; }

private:
    Field(const CCreateEditorDollMsg& message, Framework::ResManager::Resource::Units::SimpleObject* object);
    float StartTime(float length) const override;
    // Moves the alpha toward its aim by at most 255 a second and sets the instance's alpha.
    void Fade(SMeshInstance& instance);

    bool m_bSeeThrough = false;
    std::int16_t m_nAlpha = 255;
    std::uint32_t m_dwLastFade = 0;
    bool m_bReady = false;
};

// The map editor's placed object: picked on every triangle while shown, hidden and shown with
// the rest of the editor dolls, its animation started and stopped by commands.
class Editor final : public Placed::CObjectDoll {
public:
    // Null when the message's SimpleObject cannot be loaded.
    static std::unique_ptr<Editor> Create(const CCreateEditorDollMsg& message);

    // The tick runs the animation while animating; the group display message sets the shown
    // state (neither is taken); a command batch for the doll starts (animation commands) and
    // stops (stop commands) the animation and is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    DollClass GetClass() const override { return DollClass::Editor; }

    // While not culled and shown, once the mesh and the texture pack exist: the mesh instance,
    // unfaded, and the oriented box.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    // Only while shown.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;

    bool IsShown() const { return m_bShown; }
    bool IsAnimating() const { return m_bAnimating; }

private:
    Editor(const CCreateEditorDollMsg& message, Framework::ResManager::Resource::Units::SimpleObject* object);
    float StartTime(float) const override { return 0.0f; }

    bool m_bShown = true;
    bool m_bAnimating = true;
};

// An item lying on the ground as the field-item strategy describes it.
struct FieldItemDesc {
    std::uint32_t id = 0;
    std::string mesh;
    std::string texturePack;
    std::uint8_t twoSided = 0;
    float x = 0.0f;
    float z = 0.0f;
    Platform::Quaternion rotation; // at rest
    float scale = 1.0f;
};

// An item on the ground: it pops up and falls back in a short arc while it turns into its rest
// rotation, then rests. Picked on its mesh's boxes; it has no ground.
class Item final : public Placed::CPlacedDoll {
public:
    // The time of the drop, in seconds.
    static constexpr float kDropTime = 0.35f;

    explicit Item(const FieldItemDesc& desc);
    // Detaches the doll and gives the mesh and the texture pack back.
    ~Item() override;

    // Requests the mesh and the texture pack (false when either cannot be had), gives the mesh to
    // the box strategy and settles on the ground.
    bool Init();

    // The tick, while not culled, counts the time on and takes the mesh's boxes once it has
    // loaded; never taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Scale, the rotation of the moment, the position at the height of the moment.
    void GetWorldMatrix(Platform::Matrix& world) const override;
    DollClass GetClass() const override { return DollClass::Item; }

    // Outside from the fog end on (the ground distance from the camera's look-at point); else
    // outside only when the box lies wholly outside the frustum.
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    // While not culled: the mesh instance (its mesh only once the mesh and the texture pack have
    // loaded) and the oriented box.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;

    // Rests on the ground the collision facade answers (0 without one); boxes anew.
    void Refresh() override;
    // The ray carried into the item's space against its mesh's boxes, whatever the query flags.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;

    // The height and rotation of the moment, and the seconds counted.
    float GetCurrentHeight() const;
    Platform::Quaternion GetCurrentRotation() const;
    float GetTime() const { return m_fTime; }
    float GetRestHeight() const { return m_fRestHeight; }

private:
    void PlaceBoxes();

    FieldItemDesc m_Desc;
    float m_fRestHeight = 0.0f;
    float m_fTime = 0.0f;
    bool m_bMeshLoaded = false;
    Framework::ResManager::IResource* m_pMesh = nullptr;
    Framework::ResManager::IResource* m_pTexturePack = nullptr;
    std::unique_ptr<Linked::IIntersect> m_pIntersect;
    bool m_bReady = false;
};

// An effect placed on the map: its own effect instance (under its doll id) bound to it, played
// while the camera is near and stopped when it moves away. As the effect display mode asks, it
// shows a marker sprite with a tag above it and can be picked.
class Effect final : public IDoll, public Sketch::IRenderUnit, public Framework::Collision::ICreature {
public:
    // The marker texture; the placement of the message; the label from the effect scene table;
    // the cull margin of the environment. Posts the registration of its effect instance.
    explicit Effect(const Framework::DollStage::Message::Effect::Create& message);
    // Ends its effect instance, detaches and gives the marker texture back.
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    std::uint32_t GetId() const override { return m_dwId; }
    // Registers the render unit (group 4) and the creature face.
    void Attach() override;
    // Posts the unregistration of its effect instance and leaves both registries.
    void Detach() override;
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // The rotation, then the position.
    void GetWorldMatrix(Platform::Matrix& world) const override;
    // The x and z of +z turned by the rotation.
    void GetDirection(float& x, float& z) const override;
    DollClass GetClass() const override { return DollClass::Effect; }

    // Plays the effect while the camera's cull ring holds the ground point and stops it when it
    // leaves (display mode 2: plays within 970 and is inside within the cull margin).
    bool IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& corners) override;
    // The zones under the square of side 2 around the ground point.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // The tag on an empty mesh instance and the marker sprite, as the display mode shows them.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool culled) override { m_bCulled = culled; }
    bool IsCulled() const override { return m_bCulled; }

    // Unless the display mode is 1: the ray against the sphere of radius 1 around the position.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;
    float GetRadius() override { return 0.0f; }
    std::uint32_t GetOwnerId() override { return m_dwId; }
    Platform::Vector2 GetPosition() override { return {m_Position.x, m_Position.z}; }
    float GetHeight() override { return m_Position.y; }
    Platform::Vector3 GetPosition3D() override { return m_Position; }

    bool IsPlaying() const { return m_bPlaying; }
    const std::string& GetLabel() const { return m_Tag.name; }
    // The cull ring's margin: the environment's value for category 9 effects, else 0.
    float GetCullMargin() const;

private:
    void StartEffect();
    void StopEffect();

    std::uint32_t m_dwId;
    bool m_bCulled = false;
    Platform::Vector3 m_Position;
    Platform::Quaternion m_Rotation;
    std::uint32_t m_dwEffect = 0;
    std::uint32_t m_dwScene = 0;
    std::uint32_t m_dwLifetime = 0;
    std::uint32_t m_dwFlyTime = 0;
    Platform::Vector3 m_Offset;
    float m_fMarginBase = 0.0f;
    bool m_bPlaying = false;
    SNameLabel m_Tag;
    bool m_bCategory3 = false;
    bool m_bCategory9 = false;
    Framework::ResManager::IResource* m_pMarker = nullptr;
    bool m_bUnitRegistered = false;
    bool m_bCreatureRegistered = false;
};

} // namespace Framework::DollStage::Doll
