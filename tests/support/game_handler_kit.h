#pragma once
// The fixture of the game-handler tests: the in-memory platform with its captured diagnostics and
// debug traps, a recording kernel (the messages posted, the log lines, the console lines), a server
// clock the test sets, and the program's sender selector with a capturing sender selected. Packets
// come from PacketBuilder and reach a handler through Offer, the whole chain through OfferToChain.

#include <cstdint>

#include "capturing_sender.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/sender/packetsender.h"
#include "packet_builder.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "set_clock.h"

class GameHandlerTest : public PlatformTest {
protected:
    // The server time every test starts with.
    static constexpr std::uint32_t kServerTime = 1000000;

    GameHandlerTest() { clock.SetServer(kServerTime); }

    // Offers the packet, received, to the message entry (the chain or one handler): true when it
    // was taken.
    template <typename Entry>
    bool Offer(Entry& entry, const PacketBuilder& packet)
    {
        return Inject(entry, packet);
    }
    // Offers the packet, received, to the game-handler chain made by the registry's create-all:
    // true when a position took it.
    bool OfferToChain(const PacketBuilder& packet) { return Inject(*Framework::GameHandler::IProcess::ms_pInstance, packet); }
    // Leaves no sender selected: a request then logs "Empty PacketSender" and is dropped.
    void SelectNoSender() { selector.Select(-1); }

    RecordingKernel kernel;  // kernel.posted, kernel.PostedOf<Message>(), kernel.logs
    SetClock clock;          // clock.SetServer(time): the server time of the requests
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
};

// The same with every game-handler family the registry makes, made before each test and deleted
// after it.
class AllGameHandlersTest : public GameHandlerTest {
protected:
    void SetUp() override
    {
        GameHandlerTest::SetUp();
        Framework::GameHandler::CreateAll();
    }
    void TearDown() override
    {
        Framework::GameHandler::DestroyAll();
        GameHandlerTest::TearDown();
    }
};
