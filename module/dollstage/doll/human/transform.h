#pragma once
// The transform of a human doll: its place on the path grid and the ground, its facing, size and
// velocity, moved on every advance of its animation by the root motion, shaped by the current
// movement state and the slide.

#include <array>
#include <cstdint>
#include <memory>

#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/movement.h"
#include "module/dollstage/doll/human/state.h"
#include "module/system/math/math_util.h"
#include "share/collision/records.h"

namespace Framework::DollStage::Doll::Linked {
class IAnimDesc;
}

namespace Framework::DollStage::Doll::Human::Transfrom {

class CAnimTransform final : public ITransform {
public:
    // The description names the animation of each key (given back to its factory at the end; null:
    // no root motion).
    explicit CAnimTransform(Linked::IAnimDesc* description);
    ~CAnimTransform() override;
    CAnimTransform(const CAnimTransform&) = delete;
    CAnimTransform& operator=(const CAnimTransform&) = delete;

    // Places a new doll: position and direction, the cell under the position, height offset and
    // scale, the height from the ground; no root motion until the first animation.
    void Place(const Math::Vector2& position, const Math::Vector2& direction, float heightOffset, float scale);

    void FillInstance(SMeshInstance& instance) const override;
    void GetWorldMatrix(Platform::Matrix& world) const override;
    void GetMoveExtents(MoveExtents& extents, const TDoll::AnimationKey& key) override;
    void GetPosition(float& x, float& z) const override;
    void GetDirection(float& x, float& z) const override;
    void GetVelocity(float& x, float& z) const override;
    float GetHeightOffset() const override { return m_fHeightOffset; }
    float GetHeight() const override { return m_fHeight; }
    float GetScale() const override { return m_fScale; }
    bool Execute(const TDoll::ICommand& command) override;
    void SetObserver(ITransformObserver* observer) override { m_pObserver = observer; }
    void SetAnimation(const TDoll::AnimationKey& key) override;
    void SetMoveAnimation(const TDoll::AnimationKey& key, float value) override;
    void Advance(float from, float to, float seconds) override;

    // The cell the doll stands in.
    const Framework::Collision::Cell& GetCell() const { return m_Place.cell; }
    bool IsMoving() const { return m_bMoving != 0; }
    // The root-motion player.
    const CMovement& GetMovement() const { return m_Movement; }
    // Tells the observer of a movement event (0 reached, 1 blocked).
    void RaiseMovementEvent(std::uint32_t kind);

private:
    // The movement states, made by the first move command.
    struct States {
        std::uint32_t current = 0;  // 0 direction move, 1 path find
        State::CDirectionMove direction;
        State::CPathFind path;
    };

    void SetPosition(const TDoll::CSetPositionCmd& command);
    States& GetStates();
    // The rotation that turns the doll to face its direction.
    const Math::Quaternion& Facing() const;
    // The file name of the key's animation, or empty.
    std::string AnimationFileOf(const TDoll::AnimationKey& key);

    Framework::Collision::WalkState m_Place;  // cell and position
    Math::Vector2 m_Direction{0.0f, 1.0f};
    // The facing rotation of m_FacingOf, made again only when the direction changes.
    mutable Math::Vector2 m_FacingOf{0.0f, 1.0f};
    mutable Math::Quaternion m_Facing = Math::RotationFromDirection2D({0.0f, 1.0f});
    Math::Vector2 m_Velocity;
    float m_fHeightOffset = 0.0f;
    float m_fHeight = 0.0f;
    float m_fScale = 1.0f;
    CMovement m_Movement;
    std::unique_ptr<States> m_pStates;
    std::unique_ptr<State::CSlide> m_pSlide;
    Linked::IAnimDesc* m_pDescription;
    ITransformObserver* m_pObserver = nullptr;
    std::uint8_t m_bMoving = 0;
};

} // namespace Framework::DollStage::Doll::Human::Transfrom
