#pragma once
// The local player's commands and their controller: the input modes and the player make commands,
// the controller queues them, picks once per tick the newest one that is ready and drives it.

#include <cstdint>

namespace Framework::ModelCenter::Model2::GameUser {

namespace Command {
class CNormalAttack;
}

class ICommand {
public:
    // The kinds of command, as GetKind answers them.
    enum Kind : int { kOrdinary = 0, kSkillCast = 1, kNormalAttack = 2 };

    virtual ~ICommand() = default;
    // Runs once when the controller selects the command, or at once when it is executed while
    // not ready.
    virtual void Start() = 0;
    // Whether the command can start now.
    virtual bool IsReady() = 0;
    // Called every tick while the command is current; false ends it.
    virtual bool Update(std::uint32_t now) = 0;
    virtual int GetKind() const = 0;
};

class IActionController {
public:
    virtual ~IActionController() = default;
    // Queues a command that does nothing, which ends whatever runs once it is selected.
    virtual void Stop() = 0;
    // Queues the command (owned from now on); null is ignored.
    virtual void Push(ICommand* command) = 0;
    // The selection of the tick at server time now, then the current command's update.
    virtual void Update(std::uint32_t now) = 0;
    // Takes the command (owned from now on; null is ignored): a ready one is queued, any other is
    // started at once and deleted. A normal attack is remembered (a copy of it); an ordinary
    // command forgets the remembered attack; a skill cast keeps it.
    virtual void Execute(ICommand* command) = 0;
    // The remembered attack, forgotten here (the caller owns it), or null.
    virtual Command::CNormalAttack* TakeRememberedAttack() = 0;
};

} // namespace Framework::ModelCenter::Model2::GameUser
