#pragma once
// Connection models for tests: ConnectAnswers answers the current character (none when null) and
// the map id, privilege and login flag the test sets, and leaves the messages to the stand-in
// built on it; CharacterConnect takes no message. Each registers as the connection model's
// instance.

#include <cstdint>

#include "module/modelcenter/connect/iconnect.h"

class ConnectAnswers : public Model::IConnect {
public:
    const ServerSelection& GetServerSelection() const override { return m_Selection; }
    std::uint32_t GetSerialKey() const override { return 0; }
    std::uint16_t GetMapId() const override { return mapId; }
    Framework::Creature::IPC* GetCharacter() const override { return character; }
    std::uint8_t GetLoginFlag() const override { return loginFlag; }
    bool IsGameMaster() const override { return false; }
    std::uint32_t GetPrivilege() const override { return privilege; }

    Framework::Creature::IPC* character = nullptr;
    std::uint16_t mapId = 0;  // the map id it answers
    std::uint32_t privilege = kOrdinary;
    std::uint8_t loginFlag = 0;

private:
    ServerSelection m_Selection;
};

class CharacterConnect final : public ConnectAnswers {
public:
    explicit CharacterConnect(Framework::Creature::IPC* pc) { character = pc; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};
