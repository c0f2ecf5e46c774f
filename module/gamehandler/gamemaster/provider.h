#pragma once
// The game-master provider as the game scene makes it: the requests of the "/gm" words and of the
// game-master tool window, the answers' net handler and the chat command, which it registers with
// the chat while it lives.

#include <cstdint>
#include <memory>
#include <string>

#include "module/gamehandler/chat/command.h"
#include "module/gamehandler/gamemaster.h"

namespace Framework::GameHandler::GameMaster {

// The answers: each adds one system chat line and is taken.
class NetHandler {
public:
    // True when the message is one of the answers 0x07000004, 0x07000006, 0x07000010, 0x07000012,
    // 0x07000014, 0x07000016 and 0x0700001c; an answer too short for what it reads is dropped
    // (reported) and still taken.
    bool OnMessage(Framework::System::IMessage* message);
};

// Creates the net handler and the chat command and registers the command with the chat; the
// destructor removes and deletes the command, then the net handler.
class Provider final : public IGameMaster {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Chain position 49: what the net handler takes.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Finish(std::uint8_t a, bool hasB, std::uint8_t b) override;
    void Distribute() override;
    void SetMaxPC(std::uint32_t count) override;
    void SetMaxPlayer(std::uint32_t count) override;
    void Regen(std::uint32_t cycle) override;
    void PlayerCount() override;
    void Notice(const std::string& text) override;
    void Summon(const std::string& name) override;
    void Return(const std::string& name) override;
    void SetExpRatio(float ratio) override;

private:
    std::unique_ptr<NetHandler> m_pNetHandler;
    Chat::Command::Registration m_Command;
};

} // namespace Framework::GameHandler::GameMaster

namespace Framework::GameHandler::Chat::Command {

// "/gm": finish a [b], distribute, maxpc n, maxplayer n, regen n, playercount, notice text,
// summon name, return name, expratio ratio, each running the provider's request of its name.
class GameMaster final : public Prefixed {
public:
    // The usage texts of the table words come from the text table (type 0, category 0x64).
    GameMaster();

protected:
    bool Run(const std::string& word, const Arguments& arguments) override;
};

} // namespace Framework::GameHandler::Chat::Command
