#pragma once
// The bodies of a doll: the visible, animated parts that form a tree under the doll's main body.
// A human's main body owns a gate body, which carries the linked bodies (weapons, shields and other
// attachments) that hang at a bone of their parent and can carry further linked bodies. Each
// linked body owns a mesh list, whose intersection strategy decides how rays hit its meshes, and a
// kinematic that animates the body's own skeleton. Linked bodies are made by the linked-body
// construct from create commands; bodies change through doll commands.
//
// All geometry a body reports (rays, hit points, boxes) is in the space of the gate body at the
// root of the tree; the main body moves it to and from the world.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/dollstage/doll/animate.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"
#include "share/collision/records.h"

namespace Framework::ResManager::Resource::Units {
class Mesh;
class TexturePack;
struct SkinPart;
struct ExtraPart;
}

namespace Framework::DollStage::Doll::Linked {

// A ray query: its kind carries the test flags below; its origin and direction (not necessarily
// of unit length) give the ray. Box tests take the points origin + t x direction for t >= 0.
using IntersectQuery = Framework::Collision::Ray;
// A hit: its kind (kHitPicked or kHitGround) and point; the owner fills in its id.
using PickResult = Framework::Collision::Hit;

// The query with its ray carried by the matrix: the origin as a point, the direction as the
// difference of the carried origin and origin + direction.
inline IntersectQuery TransformQuery(const IntersectQuery& query, const Platform::Matrix& matrix)
{
    IntersectQuery moved = query;
    const Math::Ray ray = Math::TransformRay({query.origin, query.direction}, matrix);
    moved.origin = ray.origin;
    moved.direction = ray.direction;
    return moved;
}

// The test flags of an IntersectQuery.
inline constexpr std::uint32_t kTestPicking = 1;      // the picking test
inline constexpr std::uint32_t kTestGround = 2;       // the ground test
inline constexpr std::uint32_t kTestForcePicking = 4; // the picking test even where it is off

// The kinds of a PickResult made by the strategies.
inline constexpr std::uint32_t kHitPicked = 1;
inline constexpr std::uint32_t kHitGround = 2;

// The skin parts the strategies look for in a mesh.
inline constexpr const char* kPickingPart = "picking";
inline constexpr const char* kGroundPart = "ground";

// How rays hit the meshes of one mesh list. The list clears it and adds each of its meshes again
// whenever its entries change.
class IIntersect {
public:
    using Mesh = Framework::ResManager::Resource::Units::Mesh;

    virtual ~IIntersect() = default;
    // Takes the mesh into account (loaded or still loading); the strategy holds what it needs of it.
    virtual void AddMesh(Mesh* mesh) = 0;
    // Forgets every mesh.
    virtual void Clear() = 0;
    // Fills the kind and point of hit and answers true when the query's ray hits; false, hit
    // untouched, otherwise.
    virtual bool Intersect(const IntersectQuery& query, PickResult& hit) = 0;
    // Whether the meshes have ground for the ground test.
    virtual bool HasGround() = 0;
};

// The skinning matrix of every bone by bone key, for the renderer.
using BoneMatrixMap = std::map<std::uint32_t, Platform::Matrix>;

// The skeleton animation of a linked body.
class IKinematic {
public:
    virtual ~IKinematic() = default;
    // Plays the key's animation from the time (a phase, 0 to 1) at once.
    virtual void PlayAnimation(const TDoll::AnimationKey& key, float time) = 0;
    // PlayAnimation, then the given blend speed.
    virtual void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) = 0;
    // Samples the animation at the time, blending in by min(1, speed x weight).
    virtual void UpdateAnimation(float time, float weight) = 0;
    // The bone's current world matrix; false, out untouched, when the skeleton has no such bone.
    virtual bool GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& out) = 0;
    // The bone's skinning matrix without a presence check (the identity for a bone the map lacks);
    // true.
    virtual bool GetBoneMatrixDirect(std::uint32_t boneId, Platform::Matrix& out) = 0;
    // The skinning matrices, or null for a body without a skeleton.
    virtual const BoneMatrixMap* GetBoneMap() const = 0;
    // True for a body whose skeleton never moves.
    virtual bool IsFixed() const = 0;
};

// A mesh status: the coloured, textured overlay that an effect lays on a doll's meshes for its run.
// The effect owns the record and changes its colour and size as it runs; the gate body's status
// table and the mesh entries that took it share it, so the record lives as long as one of them
// holds it.
struct MeshStatus {
    std::uint8_t id = 0;
    std::uint32_t blend = 0;    // blend type
    std::uint8_t backprint = 0; // drawn on the back faces too
    std::uint32_t color = 0;    // ARGB
    float size = 0.0f;
    float directionX = 0.0f, directionZ = 0.0f;
    float value = 0.0f;
    TextureKey texture = nullptr;
    // The dummy part a mesh must have to take the status as the doll's active one; empty: any mesh.
    std::string part;
};
using MeshStatusRef = std::shared_ptr<const MeshStatus>;

// One mesh of a mesh list, as the list holds it and hands it to the weapon trails.
struct LinkedMeshEntry {
    using Mesh = Framework::ResManager::Resource::Units::Mesh;
    using TexturePack = Framework::ResManager::Resource::Units::TexturePack;

    Mesh* mesh = nullptr;               // held by the list
    TexturePack* texturePack = nullptr; // held by the list
    std::uint8_t twoSided = 0;          // the descriptor's first flag
    std::int32_t part = -1;
    float scale = 1.0f;
    std::uint8_t lightingDirection = 0; // the descriptor's second flag
    std::uint8_t hasStatus = 0;
    MeshStatusRef status;               // the status laid on the mesh; null: none
};

// The part lists FindEntry searches.
inline constexpr std::int32_t kSkinParts = 0;
inline constexpr std::int32_t kDummyParts = 1; // any other value: the extra parts

// The dummy parts of a weapon's mesh.
inline constexpr const char* kWeaponLinePart = "weaponline";
inline constexpr const char* kTraceLinePart = "traceline";
inline constexpr const char* kTraceLine2Part = "traceline2";

} // namespace Framework::DollStage::Doll::Linked

namespace Framework::DollStage::Doll {

// Lines that the meshes of a body tree mark with dummy parts: each line a list of points (in the
// space of the body that holds the mesh), and the bone ids of the bodies they hang on.
struct BodyLines {
    std::vector<std::uint32_t> bones;
    std::vector<std::vector<Math::Vector3>> lines;
};

// What the traced weapons of a body tree give the weapon trails: the kind ("right" for one traced
// weapon, "double" for two; empty or "none" before the first), each weapon's link bone, two lines
// per weapon (the weapon line, then the second line).
struct TraceDesc : BodyLines {
    std::string kind;
};

// The kinds of body (GetKind).
inline constexpr std::int32_t kBodyWhole = 0;  // a whole human body
inline constexpr std::int32_t kBodySplit = 2;  // a split human body or one of its pieces
inline constexpr std::int32_t kBodyGate = 3;   // the holder of a doll's linked bodies
inline constexpr std::int32_t kBodyLinked = 4; // a linked body

// One visible, animated part of a doll, or a whole doll's main body.
class IBody {
public:
    // Deletes what the body owns (the bodies below it included).
    virtual ~IBody() = default;
    // Runs the doll command when it is for this body or a body below it; true when taken. The base
    // takes nothing.
    virtual bool Execute(const TDoll::ICommand& /*command*/) { return false; }
    // The nearest hit of the ray on the body and the bodies below it: its kind, id and point.
    // False, hit untouched, when nothing is hit.
    virtual bool Intersect(const Linked::IntersectQuery& ray, Linked::PickResult& hit) = 0;
    // Adds what the body and the bodies below it draw to the doll's mesh instance in the frame.
    virtual void FillInstance(SFrameDescription& frame, SMeshInstance& instance) = 0;
    // The box around the body and the bodies below it.
    virtual void GetBounds(Math::Box& box) = 0;
    // Adds the lines, bones and mesh entries of the traced weapons of the tree to the trace.
    virtual void CollectTrace(TraceDesc& trace, std::vector<Linked::LinkedMeshEntry>& entries) = 0;
    // The bone's matrix in the space of the root; false, out untouched, when no body of the tree
    // has the bone. The base finds none.
    virtual bool GetBoneMatrix(std::uint32_t /*bone*/, Platform::Matrix& /*out*/) { return false; }
    // The bone's skinning matrix without a presence check; the base finds none.
    virtual bool GetBoneMatrixDirect(std::uint32_t /*bone*/, Platform::Matrix& /*out*/) { return false; }
    // The id of the doll the body belongs to; -1 for a body not under a doll.
    virtual std::int32_t GetDollId() const = 0;
    // Recomputes the doll's bounds (main bodies); the base does nothing.
    virtual void UpdateBounds() {}
    // The main body of the tree (the body itself at the top).
    virtual IBody* GetMainBody() = 0;
    // The body's world matrix; the base answers the identity.
    virtual void GetWorldMatrix(Platform::Matrix& out) const { out = Platform::MatrixIdentity(); }
    // The bone's matrix in the space of the body's parent (the body's own local transform
    // applied); false, out untouched, when the body's skeleton has no such bone.
    virtual bool GetLocalBoneMatrix(std::uint32_t bone, Platform::Matrix& out) = 0;
    // The facing on the ground plane (x, z).
    virtual void GetDirection(float& x, float& z) const = 0;
    // The position on the ground plane (x, z).
    virtual void GetPosition(float& x, float& z) const = 0;
    // The world height the body stands at; 0 for a body that does not stand on the ground.
    virtual float GetHeight() const = 0;
    // Half the height of the body above its ground position.
    virtual float GetHalfHeight() const = 0;
    // The body's kind (kBodyWhole, kBodySplit, kBodyGate, kBodyLinked).
    virtual std::int32_t GetKind() const = 0;
};

} // namespace Framework::DollStage::Doll

namespace Framework::DollStage::Doll::Linked {

// A mesh list: the meshes of one linked body with their texture packs, the mesh statuses laid on
// them and the intersection strategy over them (owned). Rays and boxes are in the body's own space.
class IMesh {
public:
    using SkinPart = Framework::ResManager::Resource::Units::SkinPart;
    using ExtraPart = Framework::ResManager::Resource::Units::ExtraPart;

    // Gives every mesh and texture pack back and deletes the strategy.
    virtual ~IMesh() = default;
    // The strategy's hit of the ray; false, hit untouched, when nothing is hit.
    virtual bool Intersect(const IntersectQuery& ray, PickResult& hit) = 0;
    // Applies the mesh statuses, then appends every entry's part to the record.
    virtual void Collect(SMeshBody& record) = 0;
    // The union of the entries' boxes, each scaled by its entry's scale.
    virtual void GetBounds(Math::Box& box) = 0;
    // The points of the dummy part of that name, of the first entry whose mesh has one; false, out
    // untouched, when none has.
    virtual bool FindLine(std::vector<Math::Vector3>& points, const std::string& part) = 0;
    // A copy of the skin (or extra) part of that name of the first entry whose mesh has one; false,
    // out untouched, when none has.
    virtual bool CopySkinPart(SkinPart& out, const std::string& part) = 0;
    virtual bool CopyExtraPart(ExtraPart& out, const std::string& part) = 0;
    // A copy of the first entry whose mesh has a part of that name in the list (kSkinParts,
    // kDummyParts, else the extra parts); false, out untouched, when none has.
    virtual bool FindEntry(LinkedMeshEntry& out, const std::string& part, std::int32_t list) = 0;
    // Whether the strategy has ground.
    virtual bool HasGround() = 0;
    // Loads and appends the described meshes (a descriptor whose mesh or texture pack cannot be
    // loaded is skipped), then gives the strategy every mesh again.
    virtual void AddMeshes(const std::vector<MeshPartDesc>& parts) = 0;
    // Removes, for each descriptor, the first entry of its mesh name, then gives the strategy every
    // mesh again.
    virtual void RemoveMeshes(const std::vector<MeshPartDesc>& parts) = 0;
    // Gives every mesh back and empties the list and the strategy.
    virtual void Clear() = 0;
    // The body whose mesh statuses the list shows (a gate body), or null.
    virtual void SetOwner(IBody* owner) = 0;
};

// A linked body: a body of meshes that hangs at a bone of its parent and carries further linked
// bodies (owned) of its own.
class ILinkedBody : public IBody {
public:
    class IConstruct;

    // Adds the points of the named dummy part of the named body of the tree as a line, with the
    // body's link bone. A body that carries others adds nothing itself.
    virtual void FindLine(BodyLines& line, const std::string& body, const std::string& part) = 0;
    // The bone of the parent the body hangs on.
    virtual void SetLinkBone(std::int32_t bone) = 0;
    // The parent (not owned; null: none); the mesh list then shows the statuses of the nearest
    // gate body above.
    virtual void SetParent(IBody* parent) = 0;
    // How the renderer decides the body's shadow (3: as the doll's instance says).
    virtual void SetRenderValue(std::int32_t value) = 0;
    // Plays the key's animation on the body's own skeleton from the time (a phase).
    virtual void PlayAnimation(const TDoll::AnimationKey& key, float time) = 0;
    // PlayAnimation with the blend speed.
    virtual void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) = 0;
    // Samples the skeleton's animation at the time, blending in by the weight.
    virtual void UpdateAnimation(float time, float weight) = 0;
    // Whether the meshes have ground.
    virtual bool HasGround() = 0;
    // The name that commands use to find the body.
    virtual const std::string& GetName() const = 0;
    // The bone of the parent the body hangs on.
    virtual std::int32_t GetLinkBone() const = 0;
};

// The gate body of a human doll: the holder of its linked bodies, the player of their animation
// and the table of the mesh statuses laid on the doll. Ids 0 to 100 each have their own entry;
// ids above 100 share the top entry, the doll's active status.
class IGateBody : public IBody {
public:
    // Asks every linked body for the line.
    virtual void FindLine(BodyLines& line, const std::string& body, const std::string& part) = 0;
    // The main body (not owned).
    virtual void SetParent(IBody* parent) = 0;
    // Remembers the animation and, while active, plays it on every linked body.
    virtual void PlayAnimation(const TDoll::AnimationKey& key, float phase) = 0;
    // PlayAnimation with the blend speed.
    virtual void PlayAnimationScaled(const TDoll::AnimationKey& key, float phase, float speed) = 0;
    // Remembers the phase reached and, while active, samples every linked body there.
    virtual void UpdateAnimation(float from, float to, float seconds) = 0;
    // Active while the doll is in view; becoming active replays the animation remembered.
    virtual void SetActive(bool active) = 0;
    // Whether any linked body has ground.
    virtual bool HasGround() = 0;
    // The status of the id (0 to 100), or null.
    virtual MeshStatusRef FindStatus(std::uint8_t id) const = 0;
    // The active status (null: none), and its id.
    virtual MeshStatusRef GetTopStatus(std::uint8_t& id) const = 0;
    // Lays the status: an id up to 100 keeps a status it has; an id above 100 becomes the active
    // status only when it is greater than the active one's.
    virtual void AddStatus(std::uint8_t id, MeshStatusRef status) = 0;
    // Lifts the status: an id above 100 only when it is the active one's.
    virtual void RemoveStatus(std::uint8_t id) = 0;
    // Whether an id above 100 is the active status.
    virtual bool HasTopStatus() const = 0;
    // Whether no id up to 100 has a status (the active status aside).
    virtual bool IsStatusTableEmpty() const = 0;
    // Whether the doll has split into pieces; its meshes then show no statuses. False until a doll
    // can split.
    virtual bool IsSplit() const { return false; }
};

// The singleton that makes linked bodies: it asks its factories in turn.
class ILinkedBody::IConstruct : public Framework::Common::Singleton<ILinkedBody::IConstruct> {
public:
    virtual ~IConstruct() = default;
    // The first linked body a factory makes from the command (owned by the caller), or null.
    virtual std::unique_ptr<ILinkedBody> Create(const TDoll::CCreateLinkedBodyCmd& command) = 0;
};

} // namespace Framework::DollStage::Doll::Linked
