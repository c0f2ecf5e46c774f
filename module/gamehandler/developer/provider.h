#pragma once
// The developer provider as the game scene makes it: the four developer requests, the level-up
// answer's net handler and the "/dev" chat command, which it registers with the chat while it
// lives.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "module/gamehandler/chat/command.h"
#include "module/gamehandler/developer.h"

namespace Framework::GameHandler::Developer {

// The level-up answer 0x08000006: posts the game model's level-up with the level at 16, then the
// system line "Debug LevelUp %u OK"; one too short for its level is dropped (reported) and taken.
class NetHandler {
public:
    bool OnMessage(Framework::System::IMessage* message);
};

// Creates the net handler and the chat command and registers the command with the chat; the
// destructor removes and deletes the command, then the net handler.
class Provider final : public IDeveloper {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Chain position 50: what the net handler takes.
    bool OnMessage(Framework::System::IMessage* message) override;
    void DropItem(float x, float y, const std::array<std::uint8_t, 40>& block) override;
    void DropMoney(float x, float y, std::uint32_t value) override;
    void PlaceValue(float x, float y, std::uint16_t value) override;
    void LevelUp(std::uint32_t value) override;

private:
    std::unique_ptr<NetHandler> m_pNetHandler;
    Chat::Command::Registration m_Command;
};

} // namespace Framework::GameHandler::Developer

namespace Framework::GameHandler::Chat::Command {

// "/dev": dummymon, dummynpc and dummysrv make a dummy monster, NPC or servant of a table row at
// the local player's place by posting made-up received packets; openconsole opens the developer
// console. One dummy lives at a time: the next removes it and appears where the first appeared.
class Developer final : public Prefixed {
public:
    Developer();
    // Posts the removal of a dummy that lives; its id is not given back, since the game model may
    // still hold the actor.
    ~Developer() override;
    Developer(const Developer&) = delete;
    Developer& operator=(const Developer&) = delete;

protected:
    bool Run(const std::string& word, const Arguments& arguments) override;

private:
    enum class Kind { Monster, NPC, Servant };
    // False when the argument is missing or names no row of the kind's table.
    bool Spawn(Kind kind, const Arguments& arguments);
    void RemoveDummy();

    std::int32_t m_nDummyId = -1; // the live dummy's actor id, or -1
    float m_fDummyX = 0.0f;
    float m_fDummyY = 0.0f;
};

} // namespace Framework::GameHandler::Chat::Command
