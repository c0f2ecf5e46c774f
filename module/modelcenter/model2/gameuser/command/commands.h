#pragma once
// The local player's commands: chase, follow, walk to a point, move along a direction, stand
// still, cast the selected skill on an actor or at a point, attack an actor or toward a point,
// pick up, talk to an NPC, visit a personal store, play an emotion, and the command that does
// nothing. Each holds the user director (not owned) and is made on the heap by its Create, which
// answers the command.

#include <cstdint>

#include "module/gamehandler/skill/iskill.h"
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

// Casts the skill on the actor: in range and usable now it hands the skill handler the use
// request; out of range it chases the target first; a skill not usable yet waits in the queue.
class CCastSkillToTarget final : public ICommand {
public:
    using Skill = Framework::GameHandler::ISkill::IHandler::Selected;
    static CCastSkillToTarget* Create(IUserDirector* director, std::uint8_t argument, const Skill& skill, std::uint32_t target)
    {
        return new CCastSkillToTarget(director, argument, skill, target);
    }
    // Ready when the skill is usable now and the living target lies within its range.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kSkillCast; }

private:
    CCastSkillToTarget(IUserDirector* director, std::uint8_t argument, const Skill& skill, std::uint32_t target)
        : m_pDirector(director), m_byArgument(argument), m_Skill(skill), m_dwTarget(target)
    {
    }
    IUserDirector* m_pDirector;
    std::uint8_t m_byArgument;
    Skill m_Skill;
    std::uint32_t m_dwTarget;
};

// The same at a ground point; out of range it walks toward the point first.
class CCastSkillToPosition final : public ICommand {
public:
    using Skill = Framework::GameHandler::ISkill::IHandler::Selected;
    static CCastSkillToPosition* Create(IUserDirector* director, std::uint8_t argument, const Platform::Vector2& point,
                                        const Skill& skill)
    {
        return new CCastSkillToPosition(director, argument, point, skill);
    }
    // Ready when the skill is usable now and the point lies within its range.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kSkillCast; }

private:
    CCastSkillToPosition(IUserDirector* director, std::uint8_t argument, const Platform::Vector2& point, const Skill& skill)
        : m_pDirector(director), m_byArgument(argument), m_Point(point), m_Skill(skill)
    {
    }
    IUserDirector* m_pDirector;
    std::uint8_t m_byArgument;
    Platform::Vector2 m_Point;
    Skill m_Skill;
};

// Attacks the actor with the next blow of the combo and repeats for as long as it lives; out of
// reach it chases the target first. Argument 1 attacks player characters and servants, 0 monsters.
class CNormalAttack final : public ICommand {
public:
    // The target radius is the target's table value now (0 without the target).
    static CNormalAttack* Create(IUserDirector* director, std::uint8_t argument, std::uint32_t target);
    // Ready when the living target is within reach, the player holds a weapon style and his action
    // may become the attack.
    bool IsReady() override;
    // A straight line to the target through a blocked cell shows text 0x280005 and does nothing.
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kNormalAttack; }
    // A new attack on the same target with the same argument.
    CNormalAttack* Clone() const { return Create(m_pDirector, m_byArgument, m_dwTarget); }
    std::uint32_t GetTarget() const { return m_dwTarget; }
    float GetRadius() const { return m_fRadius; }

private:
    CNormalAttack(IUserDirector* director, std::uint8_t argument, std::uint32_t target, float radius)
        : m_pDirector(director), m_byArgument(argument), m_dwTarget(target), m_fRadius(radius)
    {
    }
    IUserDirector* m_pDirector;
    std::uint8_t m_byArgument;
    std::uint32_t m_dwTarget;
    float m_fRadius;
};

// One attack toward the ground point (x, z); not repeated. A bow or crossbow without ammunition
// shows that it has none.
class DirectionAttack final : public ICommand {
public:
    // The target radius is the target's table value now (0 without the target).
    static DirectionAttack* Create(IUserDirector* director, const Platform::Vector2& point, std::uint32_t target,
                                   std::uint8_t argument);
    // Ready when the player holds a weapon style and his action may become the attack.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    DirectionAttack(IUserDirector* director, const Platform::Vector2& point, std::uint32_t target, float radius,
                    std::uint8_t argument)
        : m_pDirector(director), m_Point(point), m_dwTarget(target), m_fRadius(radius), m_byArgument(argument)
    {
    }
    IUserDirector* m_pDirector;
    Platform::Vector2 m_Point;
    std::uint32_t m_dwTarget;
    float m_fRadius;
    std::uint8_t m_byArgument;
};

// Picks up the item or money that is the actor, going there first when it lies farther than 2.0.
class CPickItem final : public ICommand {
public:
    static CPickItem* Create(IUserDirector* director, std::uint32_t target) { return new CPickItem(director, target); }
    // Ready when the item or money lies within 2.0.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    CPickItem(IUserDirector* director, std::uint32_t target) : m_pDirector(director), m_dwTarget(target) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwTarget;
};

// Talks to the NPC, going there first when it stands farther than 3.0.
class TalkNPC final : public ICommand {
public:
    static TalkNPC* Create(IUserDirector* director, std::uint32_t target) { return new TalkNPC(director, target); }
    // Ready when the NPC stands within 3.0.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    TalkNPC(IUserDirector* director, std::uint32_t target) : m_pDirector(director), m_dwTarget(target) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwTarget;
};

// Opens the personal store of the player character, going there first when he stands farther
// than 3.0.
class OpenMarket final : public ICommand {
public:
    static OpenMarket* Create(IUserDirector* director, std::uint32_t target) { return new OpenMarket(director, target); }
    // Ready when the player character stands within 3.0.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    OpenMarket(IUserDirector* director, std::uint32_t target) : m_pDirector(director), m_dwTarget(target) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwTarget;
};

// Plays the emotion's motion and reports it to the server.
class CEmotimotion final : public ICommand {
public:
    static CEmotimotion* Create(IUserDirector* director, std::uint32_t number) { return new CEmotimotion(director, number); }
    // Ready when the player's action may become the motion.
    bool IsReady() override;
    void Start() override;
    bool Update(std::uint32_t) override { return true; }
    int GetKind() const override { return kOrdinary; }

private:
    CEmotimotion(IUserDirector* director, std::uint32_t number) : m_pDirector(director), m_dwNumber(number) {}
    IUserDirector* m_pDirector;
    std::uint32_t m_dwNumber;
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
