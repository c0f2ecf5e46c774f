// talmire-demo: the client over a local login server and game server. It listens on two ports of
// 127.0.0.1, points its root's server lists at them, starts bin/talmire beside itself and answers
// the client until it ends, then ends with the client's status. SIGINT or SIGTERM is passed on to
// the client as SIGTERM while the servers answer its way back; a second one ends both at once.
// Standard error holds the ports, the faults of the connections and the demo's own errors; the
// servers' line of each request joins them when TALMIRE_TRACE asks for the trace.

#include <cstdio>
#include <string>

#include "framework/section/section.h"
#include "module/driverkernel/data/loader.h"
#include "platform/debug.h"
#include "platform/process.h"
#include "platform/socket_backend.h"
#include "share/logicprocess/parser/provider.h"
#include "tools/demo/root.h"
#include "tools/demo/servers.h"

namespace {

// How long one step of a server waits for its sockets.
constexpr int kStepWait = 10;
// The status of a demo that ends without the client's own.
constexpr int kFailed = 1;

void Say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

int Run()
{
    const std::string root = Framework::DriverKernel::Data::Loader::RootFolder();
    // The record parser writes the characters' Info parts over the section service.
    Framework::Section::Provider sections;
    Framework::Parser::Provider parser;

    Demo::LoginServer login;
    Demo::GameServer game{login};
    // Each request's line is the trace's; the connections' faults are always told.
    const auto trace = [](const std::string& line) {
        if (Platform::TraceWanted())
            Say(line);
    };
    login.log = trace;
    game.log = trace;
    const auto fault = [](const std::string& line) {
        if (!Platform::TraceWanted())
            Say(line);  // the trace has it already
    };
    login.error = fault;
    game.error = fault;
    if (!login.Listen() || !game.Listen()) {
        Say("talmire-demo: the servers cannot listen on 127.0.0.1");
        return kFailed;
    }
    const std::array<std::uint8_t, 2> key = Demo::SessionKeyOf(root);
    login.Peer().SetInitialKey(key);
    game.Peer().SetInitialKey(key);
    std::string error;
    if (!Demo::PointServerLists(root, login.Peer().Port(), game.Peer().Port(), error)) {
        Say("talmire-demo: " + error);
        return kFailed;
    }
    Say("talmire-demo: login server on 127.0.0.1:" + std::to_string(login.Peer().Port()) +
        ", game server on 127.0.0.1:" + std::to_string(game.Peer().Port()));

    const std::string client = root + "bin/talmire";
    const char* const argv[] = {client.c_str(), nullptr};
    int spawnError = 0;
    const Platform::ChildProcess child = Platform::StartChild(client.c_str(), argv, &spawnError);
    if (child == 0) {
        Say("talmire-demo: " + client + " cannot be started (error " + std::to_string(spawnError) + ")");
        return kFailed;
    }

    int passed = 0;  // stop signals passed on to the client
    for (;;) {
        login.Step(kStepWait);
        game.Step(kStepWait);
        const int signals = Platform::StopSignalCount();
        if (signals > passed) {
            if (signals >= 2) {
                Say("talmire-demo: a second stop signal ends the client and the servers");
                Platform::SignalChild(child, true);
                Platform::PollChild(child);
                return kFailed;
            }
            Say("talmire-demo: stop signal passed on to the client");
            Platform::SignalChild(child);
            passed = signals;
        }
        const Platform::ChildStatus status = Platform::PollChild(child);
        switch (status.state) {
        case Platform::ChildState::Running: break;
        case Platform::ChildState::Exited:
            Say("talmire-demo: the client ended with status " + std::to_string(status.code));
            return status.code;
        case Platform::ChildState::Signalled:
            Say("talmire-demo: the client was ended by signal " + std::to_string(status.code));
            return 128 + status.code;
        case Platform::ChildState::Unknown: return kFailed;
        }
    }
}

} // namespace

int main()
{
    Platform::CountStopSignals();
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    const int status = Run();
    Platform::InstallSocketBackend(nullptr);
    return status;
}
