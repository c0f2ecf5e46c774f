#pragma once
// The player-killing feature's singletons as the registry makes them: the queries, the data view
// with its two units (the local player and another player), the colour and the net handler.

#include <cstdint>
#include <map>
#include <memory>

#include "module/gamehandler/pk.h"

namespace Framework::GameHandler::PK {

class Reference final : public IPK::IReference {
public:
    // Reads and writes one kind of player's values.
    class IUnit {
    public:
        virtual ~IUnit() = default;
        virtual bool Apply(const IPK::Record& record) = 0;
        virtual bool Fill(IPK::Record& record) = 0;
        virtual std::uint32_t GetKind() const = 0;
    };
    // Unit kinds; 0 is an actor without unit.
    static constexpr std::uint32_t kUserPC = 1;
    static constexpr std::uint32_t kOtherPC = 2;

    // Makes both units and marks the view active.
    Reference();
    ~Reference() override;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    const IPK::Record* GetRecord(std::uint32_t actor) override;
    bool Apply(const IPK::Record& record) override;

private:
    // The unit kind of the actor: a servant stands for its owner, one step at most.
    std::uint32_t Classify(std::uint32_t& actor) const;
    IUnit* Unit(std::uint32_t kind) const;

    bool m_bActive = true;
    IPK::Record m_Record;
    std::map<std::uint32_t, std::unique_ptr<IUnit>> m_Units;
};

class Handler final : public IPK::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    bool HasPKValue(std::uint32_t actor) override;
    std::uint8_t GetPKFlag(std::uint32_t actor) override;
    std::uint16_t GetPKValue(std::uint32_t actor) override;
    std::uint16_t GetPKCount(std::uint32_t actor) override;
    std::uint16_t GetSpare(std::uint32_t actor) override;
    const IPK::Record* GetRecord(std::uint32_t actor) override;
};

class UIHandler final : public IPK::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    std::uint32_t GetPKColour(std::uint32_t actor) override;
};

class NetHandler final : public IPK::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;
};

} // namespace Framework::GameHandler::PK
