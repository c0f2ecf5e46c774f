#pragma once
// The steps of the connection flow that talk to the servers: log in and out of the login server,
// check the character out of it and back in, lock the game server (receiving the character's
// record on the way in) and unlock it. Each sends one request when it starts, then stays current
// and takes its answers by opcode until it has its result or kTimeLimit has passed.
//
// Answers are checked against their Length: one shorter than the last field the command reads is
// reported and ignored. Texts go out cut to their field less one byte and always terminated.

#include <cstdint>
#include <string>

#include "module/modelcenter/connect/command/local.h"
#include "share/packet/catalogue.h"

namespace Network {
struct PacketBuffer;
}

namespace Model::Connect::State::Command {

// Request and answer opcodes.
namespace Opcode {
constexpr std::uint32_t kLogin = 0x03000000;
constexpr std::uint32_t kLoginAnswer = 0x03000001;
constexpr std::uint32_t kLogout = 0x03000002;
constexpr std::uint32_t kLogoutAnswer = 0x03000003;
constexpr std::uint32_t kCheckout = 0x03010000;
constexpr std::uint32_t kCheckoutAnswer = 0x03010001;
constexpr std::uint32_t kCheckin = 0x03010002;
constexpr std::uint32_t kCheckinAnswer = 0x03010003;
constexpr std::uint32_t kLock = 0x04000000;
constexpr std::uint32_t kLockStart = 0x04000002;
constexpr std::uint32_t kLockEnd = 0x04000003;
constexpr std::uint32_t kUnlock = 0x04000006;
constexpr std::uint32_t kUnlockAnswer = 0x04000007;
constexpr std::uint32_t kQueuePosition = 0x04000008;
constexpr std::uint32_t kEntered = ACTIONPACKETS::SN_Entered;
constexpr std::uint32_t kCharacterInfo = 0x02040000;
constexpr std::uint32_t kCharacterName = 0x02060002;
// The guild feature's first request for the character, sent after the lock.
constexpr std::uint32_t kGuildFirst = GUILDPACKETS::CN_Enter;
} // namespace Opcode

// What the six requests share: the start check, the time-out and the minimum duration.
class Request : public Base {
public:
    static constexpr std::uint32_t kTimeLimit = 20000;
    // The least time between the request and a reported result.
    static constexpr std::uint32_t kMinimum = 1000;

    // Checks the connection kind and the state; sends the request or fails with the start error.
    bool Start(Memento& memento) final;
    // Counts the time-out on the tick; takes the answers of the command.
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) final;
    // With a minimum duration: kRunning until kMinimum has passed since the request.
    std::uint32_t GetResult(Memento& memento) override;

protected:
    Request(const char* word, ConnectKind kind, IState* state, std::uint32_t opcode, std::uint16_t length,
            Error startError = {200, 1}, const char* startFail = "Start Fail")
        : m_pWord(word), m_pStartFail(startFail), m_eKind(kind), m_pState(state), m_dwOpcode(opcode),
          m_wLength(length), m_StartError(startError)
    {
    }

    // Writes the payload into the request (header written already).
    virtual void Build(Network::PacketBuffer&, Memento&) {}
    // True for an answer opcode of the command.
    virtual bool IsAnswer(std::uint32_t opcode) const = 0;
    // Handles an answer; the packet's Length is at least 16.
    virtual void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) = 0;
    // Called once the request was sent (or dropped).
    virtual void OnSent(Memento&) {}

    // The 32-bit result field at the offset; false (reported) when the answer is shorter.
    bool ReadResult(const Network::PacketBuffer& packet, std::int32_t& result, std::uint32_t at = 16) const;
    // True (reported otherwise) when the answer holds the bytes up to end.
    bool Holds(const Network::PacketBuffer& packet, std::uint32_t end) const;
    // The server's refusal: failed with the code and the negated result as detail.
    void Refuse(std::uint16_t code, std::int32_t result);

    const char* m_pWord;
    const char* m_pStartFail;  // the trace word after m_pWord when the start check fails
    std::uint32_t m_dwStartTime = 0;

private:
    ConnectKind m_eKind;
    IState* m_pState;
    std::uint32_t m_dwOpcode;
    std::uint16_t m_wLength;
    Error m_StartError;
};

// Writes the text into the field of the size at the offset: at most size - 1 bytes and the
// terminator.
void PutText(Network::PacketBuffer& packet, std::uint32_t at, std::uint32_t size, const char* text);

// Logs in with the user id and password. The password is wiped right after the request is built,
// and in any case when the command goes.
class Login final : public Request {
public:
    static constexpr std::uint32_t kFieldSize = 17;
    static constexpr std::uint32_t kPasswordSize = 64;

    Login(std::string userId, const char* password);
    ~Login() override;

private:
    void Build(Network::PacketBuffer& packet, Memento& memento) override;
    bool IsAnswer(std::uint32_t opcode) const override { return opcode == Opcode::kLoginAnswer; }
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;
    void OnSent(Memento&) override { WipePassword(); }
    void WipePassword();

    std::string m_strUserId;
    char m_szPassword[kPasswordSize] = {};
};

class Logout final : public Request {
public:
    Logout();

private:
    bool IsAnswer(std::uint32_t opcode) const override { return opcode == Opcode::kLogoutAnswer; }
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;
};

// Checks the named character out; the privilege hint comes from the name.
class Checkout final : public Request {
public:
    explicit Checkout(std::string name);

    // 1 for a name beginning "[GM]", 2 for one beginning "[DEV]", else 0. A display hint only.
    static std::uint32_t PrivilegeOf(const std::string& name);

private:
    void Build(Network::PacketBuffer& packet, Memento& memento) override;
    bool IsAnswer(std::uint32_t opcode) const override { return opcode == Opcode::kCheckoutAnswer; }
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;

    std::string m_strName;
};

class Checkin final : public Request {
public:
    Checkin();

private:
    void Build(Network::PacketBuffer& packet, Memento& memento) override;
    bool IsAnswer(std::uint32_t opcode) const override { return opcode == Opcode::kCheckinAnswer; }
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;
};

// Locks the game server; the character's record parts and name arrive before the lock's end.
class Lock final : public Request {
public:
    Lock();
    // The result at once, without the minimum duration.
    std::uint32_t GetResult(Memento&) override { return m_dwResult; }

    // The detail of a failed record part; 0 for an opcode that is no record part.
    static std::uint16_t PartDetail(std::uint32_t opcode);

private:
    void Build(Network::PacketBuffer& packet, Memento& memento) override;
    bool IsAnswer(std::uint32_t opcode) const override;
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;
    // A new character from the PC factory that reads the Info part; a second one in one lock gives
    // the first back first.
    void OnCharacterInfo(const Network::PacketBuffer& packet, Memento& memento);
    // Hands a further record part to the character's loader; a failure gives the character back.
    void OnRecordPart(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento);
    void SetCharacterName(const Network::PacketBuffer& packet, Memento& memento);
    void Fail(Error error)
    {
        m_dwResult = kFailed;
        m_Error = error;
    }
};

class Unlock final : public Request {
public:
    Unlock();

private:
    bool IsAnswer(std::uint32_t opcode) const override { return opcode == Opcode::kUnlockAnswer; }
    void OnAnswer(std::uint32_t opcode, const Network::PacketBuffer& packet, Memento& memento) override;
};

} // namespace Model::Connect::State::Command
