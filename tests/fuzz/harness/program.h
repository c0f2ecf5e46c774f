#pragma once
// The whole program for the harnesses that drive it: a started kernel over the installation's
// in-memory window back end (the recording drawing device), the program's main loop with its
// model center, view center and windows on the sample data set, and the scripted login and game
// servers on the in-memory sockets, joined to the program's connections by a bridge that carries
// the bytes both ways and the ends of connections.
//
// Starting it takes some time, so a target keeps it from input to input (Keep); it is taken down
// before an input of another target runs, which then finds the installation as it was.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "module/controller/process.h"
#include "platform/socket.h"
#include "tools/demo/servers.h"

class CDriverKernel;
class IDriverKernel;
namespace Model::Connect {
class Memento;
}
namespace Platform {
class MemorySocketBackend;
}

namespace Fuzz {

class Program {
public:
    // The program that the current target keeps, started for it when there is none: the loop at
    // the start menu.
    static Program& Keep();
    // Takes down the kept program, when there is one, and gives the installation back.
    static void Release();

    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // One pass: the clock steps by the milliseconds, the loop runs once and both servers step, the
    // bridge carrying the bytes between them.
    void Pass(std::uint32_t elapsed = 50);
    // The passes between two drawn frames that the targets use: the view center draws often
    // enough to show every change.
    static constexpr std::uint32_t kFrameSpacing = 8;
    // From this pass on, a frame is drawn on the first pass and then on every spacing-th one (1, as
    // the program starts: on every pass); a target sets it at the start of each input, so that the
    // input draws on the same passes whatever ran before it.
    void SpaceFrames(std::uint32_t spacing);
    // Runs passes of the time until the condition holds, at most the number of passes; whether it
    // held.
    bool RunUntil(const std::function<bool()>& done, int passes, std::uint32_t elapsed = 50);
    // Whether the loop has read the quit message (or runs no more).
    bool HasQuit() const;
    // Whether the loop has just started: no pass has run since.
    bool IsFresh() const { return m_bFresh; }
    // The passes run since the program was made; a target bounds the passes of one input by it.
    std::uint64_t PassCount() const { return m_passes; }
    // Ends every connection, takes the main loop down and starts it again: the program at its
    // start menu. The servers stay as they are.
    void Restart();
    // Ends every connection and lets the connection flow come back to the login window with
    // nothing running; when it does not, restarts the loop and waits for the login window (a
    // fresh loop only waits). Whether the login window came.
    bool Rewind();
    // Waits for the login window at most the window passes, then picks the server group, types an
    // account and logs in, and waits for the character selection to list a character at most the
    // passes; whether it did. The waits' passes are of the waiting time.
    bool LogIn(int windowPasses, int passes);
    // Whether the login scene shows its login window.
    static bool ShowsLoginWindow();
    // From the start menu through the login, the selection and the channel into the game scene;
    // whether the game scene was entered.
    bool EnterTheGame();

    // The connection model's memento; the current scene's name ("" for none).
    static Model::Connect::Memento& Connection();
    static std::string SceneName();

    // The client of the newest connection to the login (or game) server loses it: the connection
    // ends under the program's socket. False when there is none open.
    bool LoseConnection(bool game);

    Demo::LoginServer& Login() { return *m_pLogin; }
    Demo::GameServer& Game() { return *m_pGame; }

private:
    Program();
    void StartServers();
    // Ends every joined connection at both sides, and lets a few passes run for the ends.
    void EndConnections();
    void StartLoop();
    void StopLoop();
    // Joins new connects to the servers and carries the bytes and ends of every joined pair.
    void Bridge();

    Platform::MemorySocketBackend* m_pSockets = nullptr;
    std::unique_ptr<Demo::LoginServer> m_pLogin;
    std::unique_ptr<Demo::GameServer> m_pGame;
    std::unique_ptr<Framework::Controller::Process::Provider::Parts> m_pLoopParts;
    IDriverKernel* m_pSavedKernel = nullptr;  // the installation's, back when the program goes
    std::unique_ptr<CDriverKernel> m_pKernel;
    std::unique_ptr<Framework::Controller::Process::Provider> m_pProcess;
    // The program's sockets and the servers' sides they are joined to.
    std::map<Platform::SocketHandle, Platform::SocketHandle> m_Links;
    std::set<Platform::SocketHandle> m_ServerSides;
    std::size_t m_dwExamined = 0;
    bool m_bFresh = false;  // the sockets made before this one need no joining
    std::uint64_t m_passes = 0;
    std::uint32_t m_frameSpacing = 1;
    std::uint64_t m_frameStart = 0;  // the pass the spacing counts from
    bool m_bDrawing = true;          // whether the view center draws this pass's frame
};

} // namespace Fuzz
