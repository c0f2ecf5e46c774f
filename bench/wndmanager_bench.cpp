// Speed of the window manager: a message that has no show or hide row, offered with 20 open
// windows that take nothing, against a plain loop calling the same 20 handlers.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/system/message/message.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handlers.h"

namespace {

// An open window that counts what it is offered and takes nothing.
class Idle final : public Framework::UI::IUIHandler {
public:
    Idle(std::int32_t id, std::uint32_t& seen) : m_nId(id), m_Seen(seen) {}
    std::int32_t GetID() const override { return m_nId; }
    bool OnMessage(Framework::System::IMessage*) override
    {
        ++m_Seen;
        return false;
    }

private:
    std::int32_t m_nId;
    std::uint32_t& m_Seen;
};

void BM_WndManagerUnknownMessageAgainstAPlainLoop(benchmark::State& state)
{
    Framework::UIHandler::CreateHandlers();
    std::uint32_t seen = 0;
    std::vector<Framework::UI::IUIHandler*> open;
    for (std::int32_t id : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 24}) {
        Framework::UI::IUIHandler::IFactory::ms_pInstance->SetMaker(id, [id, &seen] { return new Idle(id, seen); });
        open.push_back(Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(id));
    }
    Framework::UIHandler::IWndManager* windows = Framework::UIHandler::IWndManager::ms_pInstance;

    Framework::System::Message::Heap<0x70080002> update;
    CompareSides(
        state, 1000, "wndmanager", [&] { benchmark::DoNotOptimize(windows->OnMessage(&update)); }, "loop",
        [&] {
            bool taken = false;
            for (Framework::UI::IUIHandler* handler : open) {
                if (handler->OnMessage(&update)) {
                    taken = true;
                    break;
                }
            }
            benchmark::DoNotOptimize(taken);
        });
    benchmark::DoNotOptimize(seen);
    Framework::UIHandler::DestroyHandlers();
}

BENCHMARK(BM_WndManagerUnknownMessageAgainstAPlainLoop);

} // namespace
