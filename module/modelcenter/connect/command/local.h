#pragma once
// The steps of the connection flow that send no request: state and scene changes, the message
// window, waiting, quitting, connecting and disconnecting, the received-packet queue's switch, the
// map preload, the start-up logo, the age-rating notice and the wait in front of the game server.
// Every time limit compares 32-bit differences of game milliseconds, so it holds across the wrap.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "module/modelcenter/connect/iconnect.h"

class CFadeProducer;
namespace Framework::UIHandler::Handler::Credit {
class CreditWnd;
}
namespace Framework::UIHandler::Handler::Common {
class TestManageWnd;
}

namespace Model::Connect::State::Command {

// What every command keeps: its result and its error.
class Base : public IState::ICommand {
public:
    bool OnMessage(Framework::System::IMessage*, Memento&) override { return false; }
    std::uint32_t GetResult(Memento&) override { return m_dwResult; }
    Error GetError() const override { return m_Error; }

protected:
    std::uint32_t m_dwResult = kRunning;
    Error m_Error;
};

// Makes the state current (its Enter runs now).
class ChangeState final : public Base {
public:
    explicit ChangeState(IState* state) : m_pState(state) {}
    bool Start(Memento& memento) override;

private:
    IState* m_pState;
};

// Shows the scene of the name; the empty name shows none.
class SelectScene final : public Base {
public:
    explicit SelectScene(std::string name) : m_strName(std::move(name)) {}
    bool Start(Memento& memento) override;

private:
    std::string m_strName;
};

// Shows the error's text for the time in milliseconds (0: until hidden).
class OpenMessage final : public Base {
public:
    OpenMessage(Error error, std::uint32_t time) : m_Message(error), m_dwTime(time) {}
    bool Start(Memento& memento) override;

private:
    Error m_Message;
    std::uint32_t m_dwTime;
};

class CloseMessage final : public Base {
public:
    bool Start(Memento& memento) override;
};

// Waits the time in milliseconds, counted down by the ticks' elapsed times.
class Wait final : public Base {
public:
    explicit Wait(std::uint32_t time) : m_dwTime(time) {}
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

private:
    std::uint32_t m_dwTime;
    std::uint32_t m_dwRemaining = 0;
};

// Ends the main loop.
class QuitProgram final : public Base {
public:
    bool Start(Memento& memento) override;
};

class StartPacketQueuing final : public Base {
public:
    bool Start(Memento& memento) override;
};

class EndPacketQueuing final : public Base {
public:
    bool Start(Memento& memento) override;
};

// Releases what the pre-loader preloaded for the previous map.
class UnloadMapRes final : public Base {
public:
    bool Start(Memento& memento) override;
};

// Preloads the current character's map with the loading window's progress, at most kSteps
// pre-loader steps a tick. A map without a map-list row is reported and ends on the first tick.
// When the row's map file could not be loaded (missing or damaged) the world cannot be entered:
// a box names the file and the command fails (error {0, 0}).
class PreloadMapRes final : public Base {
public:
    static constexpr std::uint32_t kSteps = 5;
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

private:
    bool m_bNothing = false;  // no map-list row or no pre-loader: nothing was added
    std::string m_strMap;     // the row's map file
};

// Opens a connection of the kind to the server; done at once when that connection is open
// already, failed with {200, 2} when another one is; times out with {300, 1} after kTimeLimit.
class Connect final : public Base {
public:
    static constexpr std::uint32_t kTimeLimit = 20000;
    Connect(ConnectKind kind, std::uint32_t address, std::uint16_t port)
        : m_eKind(kind), m_dwAddress(address), m_wPort(port)
    {
    }
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

private:
    ConnectKind m_eKind;
    std::uint32_t m_dwAddress;
    std::uint16_t m_wPort;
    std::uint32_t m_dwStartTime = 0;
};

// Closes the connection and waits for the network to report it closed; done at once when none is
// open.
class Disconnect final : public Base {
public:
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
};

// For accounts with the login flag: opens the age-rating notice and waits the display time.
// Without the flag it finishes at once.
class AdultDisplay final : public Base {
public:
    explicit AdultDisplay(std::uint32_t time) : m_dwTime(time) {}
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

private:
    std::uint32_t m_dwTime;
    std::uint32_t m_dwStartTime = 0;
};

// The queue in front of the game server: shows the queue position until the server reports the
// entry (done) or the user cancels (failed).
class WaitEnter final : public Base {
public:
    // The queue window's position.
    static constexpr std::int32_t kX = 333;
    static constexpr std::int32_t kY = 524;

    WaitEnter();
    ~WaitEnter() override;
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

    Framework::UIHandler::Handler::Common::TestManageWnd* GetWindow() const { return m_pWindow.get(); }

    // The queue-position text: the format used as such when it holds exactly one integer
    // conversion and no other, else the format followed by a blank and the position.
    static std::string FormatPosition(const std::string& format, std::uint16_t position);

private:
    std::unique_ptr<Framework::UIHandler::Handler::Common::TestManageWnd> m_pWindow;
};

// The start-up credit: fades in, shows for kShowTime (or until Escape), fades out. A fade whose
// script is missing or sets no fade counts as ended at once.
class Logo final : public Base {
public:
    static constexpr std::uint32_t kShowTime = 5000;

    Logo();
    ~Logo() override;
    bool Start(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;

    std::uint32_t GetPhase() const { return m_dwPhase; }

private:
    // Starts the fade-out at the time.
    void FadeOut(std::uint32_t time);

    std::uint32_t m_dwPhase = 0;  // 0 showing, 1 fading out, 2 finished
    std::uint32_t m_dwPhaseStart = 0;
    std::unique_ptr<Framework::UIHandler::Handler::Credit::CreditWnd> m_pCredit;
    std::unique_ptr<CFadeProducer> m_pProducer;
};

} // namespace Model::Connect::State::Command
