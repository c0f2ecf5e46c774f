#pragma once
// The client's road driven whole: the installation of road_data.h, a started kernel over the
// in-memory window back end and its recording drawing device, the program's main loop with its
// model center and view center, and the scripted login and game servers on 127.0.0.1, stepped
// between passes while the in-memory clock steps. The driver acts as the player through the
// windows' control events: it types into edits and clicks buttons by their names.
//
// It needs the in-memory window back end installed (platform_fixture.h); it puts the native
// sockets in place of the in-memory ones for its life.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/ui/control.h"
#include "road_data.h"
#include "tools/demo/servers.h"

class CDriverKernel;
class RecordingParts;
namespace Platform {
class MemoryBackend;
}
namespace Framework::Controller::Process {
class Provider;
}
namespace Framework::UI {
class IUIHandler;
}
namespace Framework::UIHandler::Handler::Login {
class LoginWnd;
}
namespace Model::Connect {
class Memento;
}

namespace Road {

class Driver {
public:
    // Lays out the installation under the parent folder (a fresh folder of its own) for the
    // servers' ports and points the back end's program path into it. Nothing runs yet.
    Driver(Platform::MemoryBackend& backend, const std::string& parent);
    // Stops the program when it still runs, gives the in-memory sockets back and removes the
    // installation's folder.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the kernel and makes the main loop's parts; false when the kernel did not start.
    bool Start();
    // Takes the main loop down (the model center first, in its order); the kernel stays.
    void StopLoop();
    // Takes the main loop down, then the kernel; Start runs the program again from its start.
    void Stop();

    // One pass: the clock steps by the milliseconds, the loop runs once and both servers step.
    // The scene after the pass is written down when it changed.
    void Pass(std::uint32_t elapsed = 100);
    // Runs passes until the condition holds, at most the number of passes; whether it held.
    bool RunUntil(const std::function<bool()>& done, int passes = 1000);
    // Whether the loop has read the quit message.
    bool HasQuit() const;
    // The milliseconds the clock has stepped since the start.
    std::uint32_t Now() const { return m_dwNow; }

    // The connection model's memento (the model center must exist); the current scene's name (""
    // for none); every scene the passes found current, in order, each change once ("" for none).
    static Model::Connect::Memento& Connection();
    static std::string SceneName();
    const std::vector<std::string>& Scenes() const { return m_Scenes; }

    // The player's hands. The login window of the login scene (null while the scene is not
    // entered); the open window handler of the id (null when none).
    static Framework::UIHandler::Handler::Login::LoginWnd* LoginWindow();
    static Framework::UI::IUIHandler* OpenWindow(std::int32_t windowId);
    // A click of the named button of the handler's window: its control event, as the button
    // raises it; whether the handler took it. False without a handler.
    static bool Click(Framework::UI::IUIHandler* handler, const std::string& button);
    // Puts the text into the named edit of the handler's window; false when there is no such edit.
    static bool Type(Framework::UI::IUIHandler* handler, const std::string& edit, const std::string& text);
    // A press and release of the key, as the window key handler gets them.
    static void PressKey(std::uint32_t key);
    // What the stage's panel of the composite hands the frame to draw; none when it draws nothing.
    static std::optional<SPanelInstance> DrawnPanel(const Framework::UI::IControl::IComposite& composite);

    Demo::LoginServer login;
    Demo::GameServer game{login};
    // The kernel's record of its services' making and taking down.
    std::vector<std::string> kernelLog;
    // The background sound's requests as the loop dispatched them: "play FILE" and "stop FILE".
    std::vector<std::string> sounds;

    const Installation& Data() const { return *m_pData; }

private:
    class LoopParts;

    Platform::MemoryBackend& m_Backend;
    std::unique_ptr<Installation> m_pData;
    std::unique_ptr<RecordingParts> m_pKernelParts;
    std::unique_ptr<LoopParts> m_pLoopParts;
    std::unique_ptr<CDriverKernel> m_pKernel;
    std::unique_ptr<Framework::Controller::Process::Provider> m_pProcess;
    std::vector<std::string> m_Scenes;
    std::uint32_t m_dwNow = 0;
};

} // namespace Road
