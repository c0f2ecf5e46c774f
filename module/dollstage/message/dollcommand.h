#pragma once
// Doll commands: the records a doll runs, in list order, when a doll-command message reaches it.
// The game model fills them through its remote dolls; each record names its type by number.

#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/message/dollcategory.h"

// One mesh of a body: the mesh, its texture pack, the part it fills, how it is drawn and the mesh
// status it shows.
struct MeshPartDesc {
    std::string mesh;
    std::string texturePack;
    std::int32_t part = -1;            // -1: unset
    std::uint8_t twoSided = 0;         // first flag
    std::uint8_t lightingDirection = 0; // second flag
    std::uint8_t status = 0;           // the gate body's mesh status to show; 0: none
    float scale = 1.0f;

    bool operator==(const MeshPartDesc&) const = default;
};

namespace TDoll {

// The type numbers of the doll commands.
enum DollCommandType : std::uint32_t {
    kMesh = 1,
    kSetPosition = 2,
    kStopAnimation = 4,
    kPathFindMove = 16,
    kDirectionMove = 17,
    kSlide = 19,
    kAnimation = 32,
    kMoveAnimation = 33,
    kCreateLinkedBody = 48,
    kDestroyLinkedBody = 49,
    kCreateLinkedEffect = 64,
    kEffect = 65,
    kSplit = 96,
    kDeathEffect = 97,
    kOnMouse = 112,
};

// The animation a command plays: three words that the doll's animation set knows (by default the
// set's standing animation).
struct AnimationKey {
    std::uint32_t style = 0;
    std::uint32_t kind = 19;
    std::uint32_t value = 0;

    bool operator==(const AnimationKey&) const = default;
};

class ICommand {
public:
    virtual ~ICommand() = default;
    // The command's type number (DollCommandType).
    virtual std::uint32_t GetType() const = 0;
};

// A command of a fixed type number.
template <std::uint32_t Type>
class Typed : public ICommand {
public:
    static constexpr std::uint32_t kType = Type;
    std::uint32_t GetType() const override { return Type; }
};

// Sets the meshes of a body: mode 0 adds the listed meshes, 1 removes them, 2 replaces all of the
// body's.
class CMeshCommand final : public Typed<kMesh> {
public:
    enum Mode : std::uint32_t { kAdd = 0, kRemove = 1, kReplace = 2 };

    std::string body;
    std::uint32_t mode = kAdd;
    std::vector<MeshPartDesc> parts;
};

// Places the doll.
class CSetPositionCmd final : public Typed<kSetPosition> {
public:
    float positionX = 0.0f, positionZ = 0.0f;
    float directionX = 0.0f, directionZ = 0.0f;
    float value = 0.0f;
    float factor = 1.0f; // the sender's factor
};

// Stops the animation: it holds its pose.
class CStopAnimationCmd final : public Typed<kStopAnimation> {};

// Walks to a destination along a found path.
class CPathFindMoveCmd final : public Typed<kPathFindMove> {
public:
    float destinationX = 0.0f, destinationZ = 0.0f;
    std::uint8_t flags[4] = {0, 0, 0, 0};
};

// Moves along a direction.
class CDirectionMoveCmd final : public Typed<kDirectionMove> {
public:
    float directionX = 0.0f, directionZ = 1.0f;
    std::uint8_t mode = 0;
    std::uint8_t flag = 0;
    std::int32_t count = 0;
    float value = 1.0f;
};

// Slides the doll along a vector.
class CSlideCmd final : public Typed<kSlide> {
public:
    float directionX = 0.0f, directionZ = 0.0f;
    float a = 0.0f, b = 0.0f;
};

// Plays an animation for a time; the doll reports its end under the serial.
class CAnimationCmd final : public Typed<kAnimation> {
public:
    std::uint32_t serial = 0;
    AnimationKey key;
    float seconds = 0.0f; // the duration of the action played
};

// Plays the animation of a move at a speed; the doll reports under the serial.
class CMoveAnimationCmd final : public Typed<kMoveAnimation> {
public:
    std::uint32_t serial = 0;
    AnimationKey key;
    float speed = 0.0f; // world units per second
    std::uint8_t flag = 0;
};

// Links a named body to a bone of its parent body.
class CCreateLinkedBodyCmd final : public Typed<kCreateLinkedBody> {
public:
    std::string body;
    std::string bone;            // the parent body's name; empty: the doll's gate body
    std::int32_t boneIndex = 0;  // the parent's bone id the body hangs on
    std::uint32_t word = 0;      // the intersection kind, 0 to 4
    DollCategory category;       // the body's animation set
};

// Removes a linked body.
class CDestroyLinkedBodyCmd final : public Typed<kDestroyLinkedBody> {
public:
    std::string body;
};

// Links a named effect to the body.
class CCreateLinkedEffectCmd final : public Typed<kCreateLinkedEffect> {
public:
    std::uint32_t a = 0, b = 0, c = 0;
    std::string name;
};

// Plays an effect on the doll: a the effect id, b the scene, c the lifetime of its one pass (ms).
class CEffectCmd final : public Typed<kEffect> {
public:
    std::uint32_t a = 0, b = 0, c = 0;
};

// Splits the doll's body into pieces.
class CSplitCmd final : public Typed<kSplit> {
public:
    std::string name1;
    std::string name2;
    std::uint32_t pair[2] = {0, 0};
    std::uint32_t words[5] = {0, 0, 0, 0, 0};
    std::uint32_t last = 0;
};

// The doll fades to its death look and stays so.
class CDeathEffectCmd final : public Typed<kDeathEffect> {};

// The cursor entered the doll (1) or left it (0); only the stage's mouse sends it.
class COnMouseCmd final : public Typed<kOnMouse> {
public:
    explicit COnMouseCmd(std::uint8_t entered) : state(entered) {}

    std::uint8_t state;
};

} // namespace TDoll
