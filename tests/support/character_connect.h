#pragma once
// A connection model that only answers the current character (none when null) and the privilege
// and login flag the test sets. It registers as the connection model's instance.

#include <cstdint>

#include "module/modelcenter/connect/iconnect.h"

class CharacterConnect final : public Model::IConnect {
public:
    explicit CharacterConnect(Framework::Creature::IPC* character) : m_pCharacter(character) {}
    std::uint16_t mapId = 0;  // the map id it answers
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    const ServerSelection& GetServerSelection() const override { return m_Selection; }
    std::uint32_t GetSerialKey() const override { return 0; }
    std::uint16_t GetMapId() const override { return mapId; }
    Framework::Creature::IPC* GetCharacter() const override { return m_pCharacter; }
    std::uint8_t GetLoginFlag() const override { return loginFlag; }
    bool IsGameMaster() const override { return false; }
    std::uint32_t GetPrivilege() const override { return privilege; }

    std::uint32_t privilege = kOrdinary;
    std::uint8_t loginFlag = 0;

private:
    Framework::Creature::IPC* m_pCharacter;
    ServerSelection m_Selection;
};
