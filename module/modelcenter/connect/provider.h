#pragma once
// The connection model of the program.

#include <memory>

#include "module/modelcenter/connect/iconnect.h"

namespace Model::Connect {

class Memento;

class Provider final : public IConnect {
public:
    // Registers the instance and builds the memento: no state yet, the start scene shown.
    Provider();
    ~Provider() override;

    bool OnMessage(Framework::System::IMessage* message) override;
    const ServerSelection& GetServerSelection() const override;
    std::uint32_t GetSerialKey() const override;
    std::uint16_t GetMapId() const override;
    Framework::Creature::IPC* GetCharacter() const override;
    std::uint8_t GetLoginFlag() const override;
    bool IsGameMaster() const override;
    std::uint32_t GetPrivilege() const override;

    Memento& GetMemento() { return *m_pMemento; }

private:
    std::unique_ptr<Memento> m_pMemento;
};

} // namespace Model::Connect
