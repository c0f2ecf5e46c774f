#pragma once
// The local player's movement commands: chase, follow, walk to a point, move along a direction,
// stand still, and the command that does nothing. Each holds the user director (not owned) and is
// made on the heap by its Create, which answers the command.

#include <cstdint>

#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "platform/math/math3d.h"

namespace Framework::ModelCenter::Model2::GameUser {

class IUserDirector;

namespace Command {

// Runs after the target while it lives; never ends on its own.
class CChaseTarget final : public ICommand {
public:
    static CChaseTarget* Create(IUserDirector* director, std::uint32_t target) { return new CChaseTarget(director, target); }
    // Ready when the target lives and a move toward it may start.
    bool IsReady() override;
    void Start() override;
    // False once the target is gone or dead; else moves toward it again.
    bool Update(std::uint32_t now) override;
    int GetKind() const override { return kOrdinary; }

private:
    CChaseTarget(IUserDirector* director, std::uint32_t target) : m_pDirector(director), m_dwTarget(target) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwTarget;
};

// Keeps within 1.0 of the target while it exists.
class FollowTarget final : public ICommand {
public:
    static FollowTarget* Create(IUserDirector* director, std::uint32_t target) { return new FollowTarget(director, target); }
    // Ready when the target is farther than 1.0.
    bool IsReady() override;
    void Start() override;
    // False once the target is gone; moves toward it while it is farther than 1.0.
    bool Update(std::uint32_t now) override;
    int GetKind() const override { return kOrdinary; }
    bool IsStarted() const { return m_byStarted != 0; }

private:
    FollowTarget(IUserDirector* director, std::uint32_t target) : m_pDirector(director), m_dwTarget(target) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwTarget;
    std::uint8_t m_byStarted = 0;
};

// Walks to the point; a refused walk is queued again only with the retry flag (then without
// passing on).
class CMovePosition final : public ICommand {
public:
    static CMovePosition* Create(IUserDirector* director, const Platform::Vector2& point, std::uint8_t retry, std::uint8_t passOn)
    {
        return new CMovePosition(director, point, retry, passOn);
    }
    bool IsReady() override { return true; }
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    CMovePosition(IUserDirector* director, const Platform::Vector2& point, std::uint8_t retry, std::uint8_t passOn)
        : m_pDirector(director), m_Point(point), m_byRetry(retry), m_byPassOn(passOn)
    {
    }
    IUserDirector* m_pDirector;
    Platform::Vector2 m_Point;
    std::uint8_t m_byRetry;
    std::uint8_t m_byPassOn;
};

// Moves along the direction (a unit vector on the ground plane); a refused move is queued again.
class MoveDir final : public ICommand {
public:
    static MoveDir* Create(IUserDirector* director, const Platform::Vector2& direction) { return new MoveDir(director, direction); }
    bool IsReady() override { return true; }
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    MoveDir(IUserDirector* director, const Platform::Vector2& direction) : m_pDirector(director), m_Direction(direction) {}
    IUserDirector* m_pDirector;
    Platform::Vector2 m_Direction;
};

// Stands still where the player is; while he already stands it queues itself again.
class Stand final : public ICommand {
public:
    static Stand* Create(IUserDirector* director) { return new Stand(director); }
    bool IsReady() override { return true; }
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    explicit Stand(IUserDirector* director) : m_pDirector(director) {}
    IUserDirector* m_pDirector;
};

// Does nothing: selecting it ends whatever ran before.
class NullCommand final : public ICommand {
public:
    static NullCommand* Create() { return new NullCommand(); }
    bool IsReady() override { return true; }
    void Start() override {}
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    NullCommand() = default;
};

} // namespace Command

} // namespace Framework::ModelCenter::Model2::GameUser
