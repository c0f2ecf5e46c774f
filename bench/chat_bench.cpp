// Speed of the chat windows, each against the plainest form of its work, in the same run:
// - one tick of the chat bubbles with 200 shown name plates (a guild line and a name line each)
//   against a plain loop that projects the same 200 head points to the screen and joins the same
//   plate texts (bubbles / loop, at most 3);
// - a refresh of the chat window whose 101 lines are all formatted already against appending the
//   same formatted texts to a reserved string (refresh / append, at most 2).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actor_stubs.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/renderer/renderer.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/common/chatbubblewnd.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "recording_kernel.h"
#include "renderer_double.h"
#include "texture_shelf.h"
#include "ui_text.h"

namespace {

namespace GM = Framework::GameHandler::Message;

// A renderer whose camera looks at the 200 actors: the view-projection scales the ground into the
// screen and keeps every depth inside 0 to 1.
class BenchView final : public RendererDouble {
public:
    BenchView()
    {
        matrix = Platform::MatrixIdentity();
        matrix(0, 0) = 0.05f;
        matrix(1, 1) = 0.05f;
        matrix(2, 2) = 0.001f;
        matrix(3, 2) = 0.5f;
    }
    bool GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height) override
    {
        viewProjection = matrix;
        width = 800;
        height = 600;
        return true;
    }
    Platform::Matrix matrix;
};

// The interface's parts both windows need: messages, the kernel with a measurer of 7 px a byte,
// the controls with their draw provider, and the layouts.
struct Interface {
    Interface()
    {
        kernel.SetTextMeasurer(&measurer);
        shelf.PutScript(Framework::UIHandler::Handler::Common::ChatBubbleWnd::kLayout,
                        {"<window> name bubble rect 0 0 100 40 </window>", "<panel> id pan_middle rect 0 0 100 40 </panel>",
                         "<textbox> id textbox rect 4 4 96 36 </textbox>"});
        shelf.PutScript("UI/Game2/ui_chatwnd.txt",
                        {"<window> name chat rect 0 300 320 240 </window>", "<button> id btn_normal rect 0 0 40 16 </button>",
                         "<button> id btn_party rect 40 0 40 16 </button>", "<button> id btn_guild rect 80 0 40 16 </button>",
                         "<button> id btn_guildmember rect 120 0 40 16 </button>",
                         "<button> id btn_pcstore rect 160 0 40 16 </button>", "<button> id btn_resize rect 200 0 40 16 </button>",
                         "<textbox> id textview rect 0 20 300 160 chattype 1", "<vscroll> id textview_scroll rect 280 0 20 160",
                         "<button> id textview_scroll_endbtn rect 0 140 20 20 </button>", "</vscroll> </textbox>",
                         "<panel> id pan_text rect 0 200 300 20 visible false",
                         "<edit> id edit_text rect 0 0 300 20 maxlength 255 </edit> </panel>"});
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
};

// Every actor in one of four guilds without a mark, as most players are.
class BenchGuilds final : public Framework::GameHandler::IOperation::IPCFunc {
public:
    BenchGuilds()
    {
        for (std::uint32_t i = 0; i < 4; ++i)
            m_Names.push_back(Util::Format("Riders of Vale %u", i));
        Register(this);
    }
    ~BenchGuilds() override { Unregister(); }
    float GetWalkSpeed() const override { return 2.0f; }
    Framework::GameHandler::GuildMarkRecord GetGuildMark(std::uint32_t actor) const override
    {
        Framework::GameHandler::GuildMarkRecord record;
        const std::string& name = Guild(actor);
        name.copy(record.name, name.size());
        return record;
    }
    const std::string& Guild(std::uint32_t actor) const { return m_Names[actor % 4]; }

private:
    std::vector<std::string> m_Names;
};

void BM_ChatBubblesTickAgainstAPlainLoop(benchmark::State& state)
{
    Interface ui;
    BenchView view;
    BenchGuilds guilds;
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    Framework::UIHandler::Handler::Common::ChatBubbleWnd bubbles;
    constexpr std::uint32_t kActors = 200;
    std::vector<Platform::Vector3> heads;
    std::vector<std::string> plates;
    for (std::uint32_t id = 1; id <= kActors; ++id) {
        auto* actor = new StubActor(Framework::ModelCenter::Model2::AT_PC, id);
        actor->state.position = {static_cast<float>(id % 20) - 10.0f, static_cast<float>(id / 20) - 5.0f};
        actor->state.height = 1.0f;
        actor->state.labelHeight = 2.0f;
        actors.Add(id, actor);
        heads.push_back({actor->state.position.x, 3.5f, actor->state.position.y});
        const std::string name = Util::Format("Wanderer%03u", id);
        plates.push_back("<color=C8FFC8>" + guilds.Guild(id) + "</color>");
        plates.push_back(name);
        GM::Chat::CreateBubble create(0, id, 0xFFFFFF, name);
        bubbles.OnMessage(&create);
    }
    CTimeMsg tick(16, 0, 1000);
    bubbles.OnMessage(&tick);
    if (bubbles.GetPlate(1) == nullptr || !bubbles.GetPlate(1)->GetState().visible) {
        state.SkipWithError("the plates were not shown");
        return;
    }
    ui.kernel.posted.clear();

    std::vector<std::string> joined(kActors);
    CompareSides(
        state, 20, "bubbles",
        [&] {
            bubbles.OnMessage(&tick);
            benchmark::DoNotOptimize(ui.kernel.posted.size());
        },
        "loop",
        [&] {
            for (std::uint32_t i = 0; i < kActors; ++i) {
                const Platform::Vector2 screen = Math::ProjectToScreen(heads[i], view.matrix, 800, 600);
                joined[i].clear();
                joined[i].append(plates[2 * i]).push_back('\\');
                joined[i].append(plates[2 * i + 1]).push_back('\\');
                benchmark::DoNotOptimize(screen);
                benchmark::DoNotOptimize(joined[i].data());
            }
        });
}
BENCHMARK(BM_ChatBubblesTickAgainstAPlainLoop)->Unit(benchmark::kMicrosecond);

// The chat game handler's lines, in the real line store.
class BenchChat final : public Framework::GameHandler::IChat::IUIHandler {
public:
    BenchChat() { Register(this); }
    ~BenchChat() override { Unregister(); }
    void AddLine(std::uint32_t kind, const std::string& text) override { lines.AddLine({kind, 0, text}); }
    Framework::GameHandler::IChat* GetChat() override { return lines.GetChat(); }

    Framework::GameHandler::Chat::Reference lines;
};

void BM_ChatRefreshAgainstAppending(benchmark::State& state)
{
    Interface ui;
    BenchChat chat;
    std::vector<std::string> formatted;
    for (int i = 0; i < 101; ++i) {
        const std::uint32_t kind = static_cast<std::uint32_t>(i % 11);
        const std::string text = Util::Format("Wanderer%03d : the caravan leaves the north gate at dusk, bring rope %d", i, i);
        chat.AddLine(kind, text);
        formatted.push_back(Framework::UIHandler::Handler::Common::FormatChatLine(kind, text));
    }
    Framework::UIHandler::Handler::Common::ChatWnd window;
    GM::Chat::Refresh refresh;
    window.OnMessage(&refresh);
    if (window.GetText().empty()) {
        state.SkipWithError("the chat view is empty");
        return;
    }
    ui.kernel.posted.clear();
    std::string appended;
    appended.reserve(100000);
    CompareSides(
        state, 100, "refresh",
        [&] {
            window.OnMessage(&refresh);
            benchmark::DoNotOptimize(window.GetText().data());
        },
        "append",
        [&] {
            appended.clear();
            for (const std::string& line : formatted)
                appended += line;
            benchmark::DoNotOptimize(appended.data());
        });
}
BENCHMARK(BM_ChatRefreshAgainstAppending)->Unit(benchmark::kMicrosecond);

} // namespace
