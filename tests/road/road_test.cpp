// The client's road from the start menu into the game, headless: the program's main loop over the
// in-memory window back end and recording drawing device, an installation written by the test and
// scripted login and game servers on 127.0.0.1; the test acts as the player through the windows.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/environment/map.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/system/console/console.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/preload.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/network/packet.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "road_driver.h"
#include "road_fixture.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/creature/ipc.h"
#include "share/navigator/pathfinder.h"
#include "share/packet/catalogue.h"

namespace {

namespace State = Model::Connect::State;
namespace Cmd = Model::Connect::State::Command;
using Road::Driver;
using Road::Installation;

constexpr std::int32_t kModeMenu = 0;
constexpr std::int32_t kSelectWindow = Framework::UIHandler::Handler::Common::CharSelectWnd::kId;
constexpr std::int32_t kCreateWindow = Framework::UIHandler::Handler::Common::CharCreateWnd::kId;
constexpr std::int32_t kStartWindow = Framework::UIHandler::Handler::Common::CharStartWnd::kId;
constexpr std::int32_t kChannelWindow = Framework::UIHandler::Handler::Common::ChannelSelectWnd::kId;
constexpr const char* kPassword = "s3cret-road";
constexpr const char* kLostServer = "The server closed the connection.";
// The game server's notice that creatures leave the view (their ids from byte 16 on), and the
// client's action packet, which carries a move.
constexpr std::uint32_t kLeave = ACTIONPACKETS::SN_Leave;
constexpr std::uint32_t kAction = ACTIONPACKETS::Action;

class RoadTest : public RoadDriverTest {
protected:
    void SetUp() override
    {
        RoadDriverTest::SetUp();  // the record parser lives from here
        if (HasFatalFailure())
            return;
        // Two characters: the last one listed is the one selected.
        road->login.startCharacters = {{"Scout", Demo::InfoPart(2, 3, Installation::kMap)},
                                       {"Keeper", Demo::InfoPart(1, 5, Installation::kMap)}};
    }

    static bool Visible(const Framework::UI::IUIHandler* handler, const std::string& name)
    {
        const Framework::UI::IControl::IComposite* composite =
            handler != nullptr ? Framework::UIHandler::Handler::FindComposite(*handler, name) : nullptr;
        return composite != nullptr && composite->GetDesc().visible;
    }
    bool OnTheAccountPanel() const
    {
        const auto* window = road->LoginWindow();
        return road->SceneName() == "SceneLogin" && window != nullptr && window->IsShown() && Visible(window, "pan_login") &&
               !Visible(window, "pan_selectgroup");
    }
    const CCharSelectScene2* Selection() const
    {
        return dynamic_cast<const CCharSelectScene2*>(road->Connection().FindScene("SceneCharSelect"));
    }
    std::vector<std::string> ConsoleLines() const
    {
        std::vector<std::string> lines;
        auto* console = Framework::System::Support::IConsole::ms_pInstance;
        if (console == nullptr)
            return lines;
        for (std::uint32_t line = 0; line < console->GetDisplay()->GetLineCount(); ++line)
            lines.push_back(console->GetDisplay()->GetLine(line));
        return lines;
    }

    // The inventory's bag items in place order, each as "page x y: index xstack".
    static std::vector<std::string> BagItems()
    {
        std::vector<std::string> items;
        auto* inventory = Framework::GameHandler::IInven::IReference::ms_pInstance;
        if (inventory == nullptr)
            return items;
        for (auto entry = inventory->FirstBagItem(); entry.pItem != nullptr; entry = inventory->NextBagItem()) {
            const Framework::Article::ItemRecord& record = *entry.pItem->GetRecord();
            items.push_back(std::to_string(entry.stPlace.byPage) + " " + std::to_string(entry.stPlace.byX) + " " +
                            std::to_string(entry.stPlace.byY) + ": " + std::to_string(record.wIndex) + " x" +
                            std::to_string(record.byStackCount));
        }
        return items;
    }

    // No captured line, console line or file of the installation holds the password.
    void ExpectNoPassword() const
    {
        std::vector<std::string> lines = Captured();
        lines.insert(lines.end(), boxes.begin(), boxes.end());
        const std::vector<std::string> console = ConsoleLines();
        lines.insert(lines.end(), console.begin(), console.end());
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        std::ifstream account(road->Data().Root() + CLoginScene::kAccountFile);
        const std::string saved((std::istreambuf_iterator<char>(account)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved.find(kPassword), std::string::npos);
    }

    // From the start to the character selection with its list: the start menu and the logo pass,
    // the player picks the group, types the account and password and logs in.
    void LogInAndList()
    {
        ASSERT_TRUE(road->RunUntil([this] { return road->LoginWindow() != nullptr; })) << road->SceneName();
        auto* window = road->LoginWindow();
        EXPECT_TRUE(Visible(window, "pan_selectgroup")) << "a first start opens on the groups";
        EXPECT_FALSE(Visible(window, "pan_login"));
        ASSERT_TRUE(Driver::Click(window, "groupbtn_" + std::to_string(Installation::kGroup)));
        EXPECT_TRUE(Visible(window, "pan_login"));
        ASSERT_TRUE(Driver::Type(window, "edt_account", "walker"));
        ASSERT_TRUE(Driver::Type(window, "edt_password", kPassword));
        ASSERT_TRUE(Driver::Click(window, "btn_login"));
        ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneCharSelect"; })) << road->SceneName();
        ASSERT_TRUE(road->RunUntil([this] { return Selection()->GetCharacterCount() == 2; }));
    }

    // From the start into the game scene with the world: the last character and the channel are
    // chosen, and the game server lets the character in with the NPC and the monster.
    void EnterTheWorld()
    {
        LogInAndList();
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kChannelWindow), "btn_channel_" + std::to_string(Installation::kChannel)));
        ASSERT_TRUE(road->RunUntil([this] { return Selection()->GetChannel() == Installation::kChannel; }));
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSelectWindow), "btn_connect"));
        ASSERT_TRUE(road->RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(road->Connection().GetCommand()) != nullptr; }))
            << road->SceneName();
        road->game.Enter();
        ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneGame2"; })) << road->SceneName();
    }

    // The doll of the id stands with a body in the middle of the stage camera's view, facing the
    // camera, and fills a sensible share of the view's height.
    static void ExpectStandingInView(std::uint32_t dollId)
    {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        const auto* camera = Framework::DollStage::IStageSetting::ICamera::ms_pInstance;
        ASSERT_NE(dolls, nullptr);
        ASSERT_NE(camera, nullptr);
        Framework::DollStage::IDoll* doll = dolls->Find(dollId);
        ASSERT_NE(doll, nullptr);
        const float height = 2.0f * doll->GetSize();
        EXPECT_GT(height, 1.0f) << "the body of its class is drawn (a doll without a mesh has no height)";
        Platform::Matrix world;
        doll->GetWorldMatrix(world);
        const Platform::Vector3 feet{world.m[3][0], world.m[3][1], world.m[3][2]};
        const Platform::Vector3 eye = camera->GetEye(), lookAt = camera->GetLookAt();
        // In the middle: the camera looks at the doll, at a point of its body.
        EXPECT_NEAR(lookAt.x, feet.x, 0.25f);
        EXPECT_NEAR(lookAt.z, feet.z, 0.25f);
        EXPECT_GT(lookAt.y, feet.y);
        EXPECT_LT(lookAt.y, feet.y + height);
        // Facing the camera: its facing points at the eye.
        float x = 0.0f, z = 0.0f;
        doll->GetDirection(x, z);
        const Platform::Vector2 toEye = Platform::Vec2Normalize({eye.x - feet.x, eye.z - feet.z});
        EXPECT_GT(x * toEye.x + z * toEye.y, 0.95f) << "facing " << x << ", " << z;
        // Its height takes a third to four fifths of the view's.
        const Math::Ray top = camera->GetRay(0.0f, 1.0f), bottom = camera->GetRay(0.0f, -1.0f);
        const float view = std::acos(Platform::Vec3Dot(top.direction, bottom.direction));
        const float distance = Platform::Vec3Length(lookAt - eye);
        const float share = 2.0f * std::atan(height / 2.0f / distance) / view;
        EXPECT_GT(share, 0.33f);
        EXPECT_LT(share, 0.8f);
    }
};

TEST_F(RoadTest, FromTheStartMenuIntoTheGameUntilTheGameServerCloses)
{
    EXPECT_EQ(road->Scenes(), std::vector<std::string>{"SceneInit"});
    EXPECT_NE(Driver::OpenWindow(kModeMenu), nullptr) << "the start menu shows its mode menu";
    LogInAndList();
    EXPECT_GE(road->Now(), Cmd::Logo::kShowTime) << "the logo stood for its time";

    // The last character is selected standing on its stage, and the channel window shows.
    const CCharSelectScene2* selection = Selection();
    EXPECT_EQ(selection->GetSelectedSlot(), 1);
    ASSERT_NE(selection->GetCharacter(1), nullptr);
    EXPECT_STREQ(selection->GetCharacter(1)->GetInfo()->szName, "Keeper");
    EXPECT_NE(selection->GetStage().GetDoll(), nullptr);
    for (int pass = 0; pass < 10; ++pass)
        road->Pass();
    ExpectStandingInView(selection->GetStage().GetDollId());
    Framework::UI::IUIHandler* select = Driver::OpenWindow(kSelectWindow);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(Visible(select, "character_list_btn_0"));
    EXPECT_TRUE(Visible(select, "character_list_btn_1"));
    EXPECT_FALSE(Visible(select, "character_list_btn_2"));
    const auto* button =
        Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Button>(*select, "character_list_btn_1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTitle().text, std::string("Keeper\\LV 5  Ranger  ") + Installation::kMapName)
        << "name, level, class text and map name from the installation's tables and texts";
    // The stage map, written by the map format's writer, was pre-loaded through the resource manager.
    using Framework::ResManager::IResource;
    IResource* stageMap =
        IResource::IResourcePool::ms_pInstance->Find({Installation::kStageMapFile, Framework::ResManager::ResourceType::Map});
    ASSERT_NE(stageMap, nullptr);
    EXPECT_EQ(stageMap->GetStock().bLoaded, 1);
    Framework::UI::IUIHandler* channels = Driver::OpenWindow(kChannelWindow);
    ASSERT_NE(channels, nullptr);

    // Start needs a channel: the click without one does nothing.
    EXPECT_TRUE(Driver::Click(select, "btn_connect"));
    for (int pass = 0; pass < 30; ++pass)
        road->Pass();
    EXPECT_EQ(road->SceneName(), "SceneCharSelect");
    ASSERT_TRUE(Driver::Click(channels, "btn_channel_" + std::to_string(Installation::kChannel)));
    ASSERT_TRUE(road->RunUntil([selection] { return selection->GetChannel() == Installation::kChannel; }));
    ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSelectWindow), "btn_connect"));

    // The fade-out ends in the check-out; the game server locks the character and lets it in.
    ASSERT_TRUE(road->RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(road->Connection().GetCommand()) != nullptr; }))
        << road->SceneName();
    road->game.Enter();
    ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneGame2"; })) << road->SceneName();
    EXPECT_THAT(road->Scenes(), testing::ElementsAre("SceneInit", "SceneLogin", "SceneCharSelect", "", "SceneGame2"));
    const auto* gameScene = dynamic_cast<const CGameScene2*>(road->Connection().FindScene("SceneGame2"));
    ASSERT_NE(gameScene, nullptr);
    EXPECT_TRUE(gameScene->IsEntered());
    EXPECT_EQ(road->Connection().GetState(), State::Playing::ms_pInstance);
    EXPECT_THAT(road->login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03010000u));
    EXPECT_THAT(road->game.Requests(), testing::ElementsAre(0x04000000u, 0x09020000u));
    // The bag the lock brought shows in the inventory, page by page; the NPC and the monster that
    // entered with the character have their dolls on the stage.
    EXPECT_THAT(BagItems(), testing::ElementsAre("0 0 0: " + std::to_string(SampleData::kItemSword) + " x0",
                                                 "0 1 0: " + std::to_string(SampleData::kItemArrows) + " x50",
                                                 "0 9 0: " + std::to_string(SampleData::kItemPotion) + " x3",
                                                 "0 7 3: " + std::to_string(SampleData::kItemCoat) + " x0",
                                                 "1 0 0: " + std::to_string(SampleData::kItemPotion) + " x5",
                                                 "1 1 0: " + std::to_string(SampleData::kItemTemperStone) + " x1"));
    const auto hasDoll = [](std::uint32_t id) {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(id) != nullptr;
    };
    ASSERT_TRUE(road->RunUntil([&] { return hasDoll(road->game.npcId) && hasDoll(road->game.monsterId); }))
        << hasDoll(road->game.npcId) << hasDoll(road->game.monsterId);
    // "bgsound.csv" names the login screen's sound and the maps': the selection's stage map, then
    // the character's map in the game.
    EXPECT_THAT(road->sounds, testing::ElementsAre("play " + std::string(SampleData::kLoginSound), "stop " + std::string(SampleData::kLoginSound),
                                                   "play " + std::string(SampleData::kStageSound),
                                                   "stop " + std::string(SampleData::kStageSound),
                                                   "play " + std::string(SampleData::kStartSound)));
    {
        std::ifstream account(road->Data().Root() + CLoginScene::kAccountFile);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(account, line))
            lines.push_back(line.substr(0, line.find('\r')));  // the text format ends its lines with CR LF
        EXPECT_THAT(lines, testing::ElementsAre("walker")) << "the last account, never the password";
    }

    // The game server closes: the lost-server message shows and the program quits 3000 ms later.
    road->game.Peer().CloseClient();
    ASSERT_TRUE(road->RunUntil([this] { return road->Connection().GetMessageWnd().IsShown(); }));
    const std::uint32_t shown = road->Now();
    EXPECT_EQ(road->Connection().GetMessageWnd().GetMessage(), kLostServer);
    ASSERT_TRUE(road->RunUntil([this] { return road->HasQuit(); }));
    // The wait is counted by the ticks: when the close is handled ahead of the tick of the pass
    // that shows the message (other messages came first in that pass), that tick counts as well.
    EXPECT_GE(road->Now() - shown, 2900u);
    EXPECT_LE(road->Now() - shown, 3100u);
    EXPECT_EQ(road->SceneName(), "SceneGame2") << "the game scene stays current until the end";

    // The teardown leaves the game scene: its first step runs, and nothing is left over.
    const std::size_t before = ConsoleLines().size();
    road->StopLoop();
    const std::vector<std::string> lines = ConsoleLines();
    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())), lines.end());
    EXPECT_THAT(after, testing::Contains("] rc_skybox 0"));
    EXPECT_THAT(traps, testing::IsEmpty());
    ExpectNoPassword();
}

TEST_F(RoadTest, LosingTheLoginServerAtTheSelectionLeadsBackToTheAccountPanel)
{
    LogInAndList();
    road->login.Peer().CloseClient();
    ASSERT_TRUE(road->RunUntil([this] { return road->Connection().GetMessageWnd().IsShown(); }));
    EXPECT_EQ(road->Connection().GetMessageWnd().GetMessage(), kLostServer);
    ASSERT_TRUE(road->RunUntil([this] { return OnTheAccountPanel(); })) << road->SceneName();
    EXPECT_EQ(road->Connection().GetState(), State::NotConnected::ms_pInstance);
    EXPECT_EQ(Driver::OpenWindow(kSelectWindow), nullptr) << "the selection's window closed with its scene";
    EXPECT_FALSE(road->HasQuit());

    // The group kept, the player logs in again from the account panel.
    auto* window = road->LoginWindow();
    ASSERT_TRUE(Driver::Type(window, "edt_account", "walker"));
    ASSERT_TRUE(Driver::Type(window, "edt_password", kPassword));
    ASSERT_TRUE(Driver::Click(window, "btn_login"));
    ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneCharSelect"; })) << road->SceneName();
    ASSERT_TRUE(road->RunUntil([this] { return Selection()->GetCharacterCount() == 2; }));
    EXPECT_THAT(road->login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03000000u, 0x02060000u));
    EXPECT_THAT(road->Scenes(), testing::ElementsAre("SceneInit", "SceneLogin", "SceneCharSelect", "SceneLogin", "SceneCharSelect"));
    EXPECT_THAT(traps, testing::IsEmpty());
    ExpectNoPassword();

}

// Logging out of the selection leaves nothing of its stage behind the login window: no map, no
// doll, no day of the stage map running, and the screen cleared black rather than in the stage's fog.
TEST_F(RoadTest, LoggingOutOfTheSelectionLeavesNothingOfItsStageBehindTheLoginWindow)
{
    LogInAndList();
    const std::uint32_t doll = Selection()->GetStage().GetDollId();
    const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
    ASSERT_NE(dolls, nullptr);
    ASSERT_NE(dolls->Find(doll), nullptr);
    const auto* stage = Framework::DollStage::IEnvironment::ms_pInstance;
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetMap()->GetMapResource(), nullptr) << "the stage map stands behind the selection";

    ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSelectWindow), "btn_logout"));
    ASSERT_TRUE(road->RunUntil([this] { return OnTheAccountPanel(); })) << road->SceneName();
    backend->Render().calls.clear();
    for (int pass = 0; pass < 10; ++pass)
        road->Pass();

    EXPECT_EQ(dolls->Find(doll), nullptr);
    EXPECT_EQ(stage->GetMap()->GetMapResource(), nullptr);
    ASSERT_NE(SystemModel::IEnvironment::ms_pInstance, nullptr);
    EXPECT_FALSE(SystemModel::IEnvironment::ms_pInstance->IsEnabled()) << "the stage map's day has stopped";
    float start = 0.0f, end = 0.0f;
    stage->GetFogRange(start, end);
    EXPECT_GE(end, 100.0f) << "no fog is left to clear the screen with";
    // Every frame since clears the screen black (the shadow target alone is cleared white).
    std::vector<std::string> clears;
    for (const std::string& call : backend->Render().CallsStartingWith("Clear "))
        if (call.rfind("Clear 1 ffffffff", 0) != 0)
            clears.push_back(call);
    ASSERT_FALSE(clears.empty());
    for (const std::string& clear : clears)
        EXPECT_NE(clear.find(" ff000000 "), std::string::npos) << clear;
    EXPECT_THAT(road->Scenes(), testing::ElementsAre("SceneInit", "SceneLogin", "SceneCharSelect", "SceneLogin"));
    EXPECT_THAT(traps, testing::IsEmpty());
}

TEST_F(RoadTest, ACharacterMadeOnTheWayIsListedLastAndSelected)
{
    LogInAndList();
    ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSelectWindow), "btn_create_char"));
    ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneCharCreate"; })) << road->SceneName();
    Framework::UI::IUIHandler* create = Driver::OpenWindow(kCreateWindow);
    ASSERT_NE(create, nullptr);
    const auto* creation = dynamic_cast<const CCharCreateScene2*>(road->Connection().FindScene("SceneCharCreate"));
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->GetShownClass(), 0);
    ASSERT_TRUE(Driver::Click(create, "btn_list_4"));
    ASSERT_TRUE(road->RunUntil([creation] { return creation->GetShownClass() == 3; }));
    EXPECT_NE(creation->GetStage().GetDoll(), nullptr);
    for (int pass = 0; pass < 10; ++pass)
        road->Pass();
    ExpectStandingInView(creation->GetStage().GetDollId());

    // The name, then the start place: the request goes out with both.
    ASSERT_TRUE(Driver::Type(create, "edit_text", "Maker1"));
    ASSERT_TRUE(Driver::Click(create, "btn_ok"));
    Framework::UI::IUIHandler* start = Driver::OpenWindow(kStartWindow);
    ASSERT_NE(start, nullptr) << "the start place is asked for";
    ASSERT_TRUE(Driver::Click(start, "btn_loa"));
    const auto requested = [this] {
        const auto& received = road->login.Peer().Received();
        return std::find_if(received.begin(), received.end(), [](const Network::PacketBuffer& packet) {
            return Network::PacketHeader::GetOpcode(packet) == 0x03020000u;
        });
    };
    ASSERT_TRUE(road->RunUntil([&] { return requested() != road->login.Peer().Received().end(); }));
    const Network::PacketBuffer request = *requested();
    EXPECT_STREQ(reinterpret_cast<const char*>(request.bytes + 16), "Maker1");
    EXPECT_EQ(request.bytes[41], 7) << "the second start place";
    EXPECT_EQ(request.bytes[42], 3) << "the shown class";

    // Made: the fade-out leads back to the selection, which lists it last and selects it.
    ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneCharSelect"; })) << road->SceneName();
    ASSERT_TRUE(road->RunUntil([this] { return Selection()->GetCharacterCount() == 3; }));
    EXPECT_EQ(Selection()->GetSelectedSlot(), 2);
    EXPECT_STREQ(Selection()->GetCharacter(2)->GetInfo()->szName, "Maker1");
    EXPECT_THAT(road->Scenes(),
                testing::ElementsAre("SceneInit", "SceneLogin", "SceneCharSelect", "SceneCharCreate", "SceneCharSelect"));
    EXPECT_THAT(road->login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03020000u, 0x02060000u));
    EXPECT_THAT(traps, testing::IsEmpty());
}

// Entering the start map reads its side files, its pre-load list and its light file without a
// report, and its keep-out becomes the path grid: the ground around the start is open, the map's
// rim closed.
TEST_F(RoadTest, EnteringTheStartMapReadsItsSideFilesAndOpensTheGroundAroundTheStart)
{
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    backend->Render().calls.clear();
    for (int pass = 0; pass < 10; ++pass)
        road->Pass();

    // The day's sky stands above the ground: its dome (1,728 vertices, 864 triangles) draws.
    const auto isDome = [](const std::string& call) {
        std::istringstream fields(call);
        std::string name;
        std::uint32_t type = 0, minIndex = 0, vertices = 0, start = 0, triangles = 0;
        std::int32_t base = 0;
        fields >> name >> type >> base >> minIndex >> vertices >> start >> triangles;
        return vertices == 1728 && triangles == 864;
    };
    const std::vector<std::string> draws = backend->Render().CallsStartingWith("DrawIndexedPrimitive ");
    EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), isDome)) << "no sky is drawn";

    // The map extras' files and the files their pre-load lists name, by their last part.
    SampleData::Files extras;
    SampleData::AddMapExtras(extras);
    std::vector<std::string> names;
    const auto lastPart = [](const std::string& name) { return Util::ToLower(name.substr(name.find_last_of("/\\") + 1)); };
    for (const auto& [name, bytes] : extras) {
        names.push_back(lastPart(name));
        if (!name.ends_with(SampleData::kPreloadEnding))
            continue;
        Framework::DriverKernel::Data::Text2 list;
        Framework::DriverKernel::Data::Buffer buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        list.Load(buffer);
        for (const auto& entry : Framework::ResManager::Resource::Units::PreLoad::ReadList(list))
            names.push_back(lastPart(entry.name));
    }
    for (const char* map : {SampleData::kStartMapFile, SampleData::kStageMapFile})
        for (const char* ending : {SampleData::kObjectsEnding, SampleData::kEffectsEnding, SampleData::kKeepoutEnding,
                                   SampleData::kLightEnding, SampleData::kPreloadEnding})
            names.push_back(SampleData::MapSideFile(map, ending));
    for (const std::string& line : Captured()) {
        if (!TellsOfAnUnreadFile(line))
            continue;
        for (const std::string& name : names)
            EXPECT_FALSE(line.ends_with("/" + name) || line.ends_with(" " + name)) << line;
    }
    using Framework::ResManager::IResource;
    using Framework::ResManager::ResourceType;
    const std::string keepout = SampleData::MapSideFile(SampleData::kStartMapFile, SampleData::kKeepoutEnding);
    const IResource* grid = IResource::IResourcePool::ms_pInstance->Find({keepout, ResourceType::MapKeepout});
    ASSERT_NE(grid, nullptr) << keepout;
    EXPECT_EQ(grid->GetStock().bLoaded, 1);

    // The light file's key frames drive the day.
    ASSERT_NE(SystemModel::IEnvironment::ms_pInstance, nullptr);
    EXPECT_NE(SystemModel::IEnvironment::ms_pInstance->GetFirstKeyFrame(), nullptr);

    Framework::Navigator::IPathFinder* paths = Framework::Navigator::IPathFinder::ms_pInstance;
    ASSERT_NE(paths, nullptr);
    const float x = SampleData::kStartColumn + 0.5f, z = SampleData::kStartRow + 0.5f;
    Framework::Navigator::Path path;
    EXPECT_TRUE(paths->FindPath({x, z}, {x + 5.0f, z + 2.0f}, path));
    EXPECT_FALSE(paths->FindPath({x, z}, {x, 0.5f}, path)) << "the rim is closed";
    EXPECT_THAT(traps, testing::IsEmpty());
}

// A leave list of the game server that names the player among the creatures leaving takes the
// others and leaves the player in play: its actor and doll stay, and a click on the ground still
// walks it (the game server gets the move).
TEST_F(RoadTest, ALeaveListThatNamesThePlayerTakesOnlyTheOthers)
{
    using Framework::ModelCenter::Model2::IActor;
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    const std::uint32_t player = road->game.objectId, monster = road->game.monsterId;
    const auto registered = [](std::uint32_t id) { return IActor::IRepository::FindRegistered(id) != nullptr; };
    const auto hasDoll = [](std::uint32_t id) {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(id) != nullptr;
    };
    ASSERT_TRUE(road->RunUntil([&] { return registered(player) && hasDoll(player) && registered(monster) && hasDoll(monster); }));
    const Platform::Vector2 at = IActor::IRepository::FindRegistered(player)->GetPosition();

    std::vector<std::uint8_t> leaving;
    for (const std::uint32_t id : {player, monster}) {
        for (int shift = 0; shift < 32; shift += 8)
            leaving.push_back(static_cast<std::uint8_t>(id >> shift));
    }
    road->game.Send(kLeave, leaving);
    ASSERT_TRUE(road->RunUntil([&] { return !registered(monster) && !hasDoll(monster); })) << "the monster stays";
    EXPECT_TRUE(registered(player)) << "the player's actor is gone";
    EXPECT_TRUE(hasDoll(player)) << "the player's doll is gone";

    const std::size_t before = road->game.Requests().size();
    MouseRecord ground;
    ground.SetPick(MouseRecord::kGround, 0, at.x + 3.0f, 0.0f, at.y + 1.0f);
    PostMessageToKernel(new CMouseEventMsg(0, CMouseEventMsgInDS::kLeftDown, ground));
    PostMessageToKernel(new CMouseEventMsg(0, CMouseEventMsgInDS::kLeftUp, ground));
    EXPECT_TRUE(road->RunUntil([&] {
        const std::vector<std::uint32_t>& requests = road->game.Requests();
        return std::find(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(), kAction) != requests.end();
    })) << "the click on the ground sent no move";
    EXPECT_THAT(traps, testing::IsEmpty());
}

} // namespace
