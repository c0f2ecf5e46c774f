// Speed of the game-handler chain: a tick offered to the 51 positions, each with a trivial member
// that looks at it and passes it on, against a plain loop making the same 51 virtual calls on the
// same members.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "chain_members.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/system/message/message.h"

namespace {

namespace GameHandler = Framework::GameHandler;

// The same members reached through one plain interface: the loop's side.
class IPlain {
public:
    virtual ~IPlain() = default;
    virtual bool OnPlainMessage(Framework::System::IMessage* message) = 0;
};

// A chain member that counts what it sees and takes nothing, on both faces.
template <typename Interface>
class Passing final : public ChainMembers::Registered<Interface>, public IPlain {
public:
    Passing(int, std::uint32_t& seen) : m_Seen(seen) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        ++m_Seen;
        return false;
    }
    bool OnPlainMessage(Framework::System::IMessage*) override
    {
        ++m_Seen;
        return false;
    }

private:
    std::uint32_t& m_Seen;
};

void BM_TickThroughTheChainAgainstAPlainLoop(benchmark::State& state)
{
    GameHandler::Registry::Table chainOnly;
    chainOnly.create = {GameHandler::Registry::Program().create.front()};
    chainOnly.destroy = {GameHandler::Registry::Program().destroy.front()};
    GameHandler::Registry::CreateAll(chainOnly);
    std::uint32_t seen = 0;
    const auto members = ChainMembers::InstallChain<Passing>(seen);
    GameHandler::IProcess* chain = GameHandler::IProcess::ms_pInstance;

    // The same 51 objects, called one after the other through their plain face.
    std::vector<IPlain*> plain;
    for (const auto& member : members)
        plain.push_back(dynamic_cast<IPlain*>(member.get()));

    CTimeMsg tick(16, 1000, 2000);
    CompareSides(
        state, 1000, "chain", [&] { benchmark::DoNotOptimize(chain->OnMessage(&tick)); }, "loop",
        [&] {
            bool taken = false;
            for (IPlain* member : plain) {
                if (member->OnPlainMessage(&tick)) {
                    taken = true;
                    break;
                }
            }
            benchmark::DoNotOptimize(taken);
        });
    benchmark::DoNotOptimize(seen);
    GameHandler::Registry::DestroyAll(chainOnly);
}

BENCHMARK(BM_TickThroughTheChainAgainstAPlainLoop);

} // namespace
