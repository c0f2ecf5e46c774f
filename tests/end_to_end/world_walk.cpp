/*
 * Plays a scripted player from the start menu through login and character selection into the game
 * scene and out again, against a login and a game server stepped in the same process. SetUp must
 * come first: it makes the root and the servers the program is pointed at. The Then methods only
 * queue steps, each a condition to wait for and often an action, and LeaveAndCheck finally plays
 * the queue. Conditions read the text on the screen or the program's own scenes and dolls. Both
 * servers log into serverLines, which the closing checks read.
 */
#include "world_walk.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>

#include "module/dollstage/doll.h"
#include "module/gamehandler/inven.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "platform/input.h"
#include "platform/socket_backend.h"
#include "player_backend.h"
#include "road_driver.h"
#include "share/packet/actionrecord.h"
#include "sampledata.h"
#include "tools/demo/root.h"

namespace EndToEnd {

namespace {

namespace fs = std::filesystem;
using Road::Driver;
using Match = ScreenText::Match;

constexpr const char* kAccount = "wanderer";
constexpr const char* kPassword = "w0rld-walk";
constexpr const char* kSkipLogo = "Press Esc to skip";
constexpr const char* kPlay = "Play";
constexpr const char* kGroupName = "Homestead";
constexpr const char* kChooseServer = "Choose a server";
constexpr const char* kAccountLabel = "Account";
constexpr const char* kPasswordLabel = "Password";
constexpr const char* kLogIn = "Log In";
constexpr const char* kChannelTitle = "Channel";
constexpr const char* kBag = "Bag";  // the game bar's button
constexpr const char* kQuit = "Quit";
constexpr const char* kExitQuestion = "Leaving when the bar is full.";
// How long, in the program's game time, the game scene takes to fade in.
constexpr std::chrono::milliseconds kGameFadeIn{1500};

constexpr const char* kCloseBox = "X";  // a window's close button
// How far below its name plate a figure's body stands on the screen, in the plate's heights.
constexpr int kBodyBelowPlate = 5;
// A click on a body waits while another's plate stands this near its plate or the body, in pixels.
constexpr int kOthersApart = 90;
// The frames a mark's time spans at least.
constexpr std::uint64_t kMarkFrames = 3;
// How many frames a key is given to show what it did before the next press.
constexpr std::uint64_t kFramesAKey = 10;

} // namespace

// Null also when the inventory handler does not exist, so null alone does not prove that the
// cursor is empty.
const Framework::Article::IItem* WorldWalk::Held()
{
    auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
    return inventory != nullptr ? inventory->GetCursorItem() : nullptr;
}

// Cells count from zero. With the bag's corner at (100, 50), cell (2, 1) is clicked at 100 + 64 +
// 16 = 180 and 50 + 32 + 16 = 98. When the bag is not shown the assertion leaves this method
// without a click, but the caller runs on.
void WorldWalk::ClickBagCell(int x, int y)
{
    constexpr int kCellSize = 32;
    const Framework::UI::IControl::IComposite* bag = Shown(Framework::UIHandler::Handler::Common::InvenWnd::kId, "slotbag");
    ASSERT_NE(bag, nullptr);
    const auto& rect = bag->GetState().rect;
    m_pPlayer->Click(rect.left + x * kCellSize + kCellSize / 2, rect.top + y * kCellSize + kCellSize / 2);
}

// Looked up anew at each call. Null when the scene is not found or is of another type, so a caller
// that dereferences it relies on the selection standing.
const CCharSelectScene2* WorldWalk::Selection()
{
    return dynamic_cast<const CCharSelectScene2*>(Driver::Connection().FindScene("SceneCharSelect"));
}

std::optional<ShownText> WorldWalk::CloseBoxOf(const std::string& title) const
{
    const ShownText* caption = Screen().Where(title);
    if (caption == nullptr)
        return std::nullopt;
    // The nearest: windows side by side have their boxes on one line.
    std::optional<ShownText> nearest;
    // With a caption ending at 200, boxes starting at 380 and 700 on its line both qualify and the
    // one at 380 wins. Middles may differ by one caption height, since the box need not be drawn
    // at the caption's size.
    for (const ShownText& box : Screen().Find(kCloseBox)) {
        if (box.rect.left > caption->rect.right && std::abs(box.MiddleY() - caption->MiddleY()) <= caption->height &&
            (!nearest || box.rect.left < nearest->rect.left))
            nearest = box;
    }
    return nearest;
}

// Points at the screen's own line, where CloseBoxOf hands out a copy. The tolerance is half the
// caption's height, so a caption 12 high accepts a middle up to 6 pixels off and leaves out the
// rows above and below.
const ShownText* WorldWalk::Beside(const std::string& label) const
{
    const ShownText* caption = Screen().Where(label);
    const ShownText* nearest = nullptr;
    for (const ShownText& line : Screen().Lines()) {
        if (caption != nullptr && line.rect.left > caption->rect.right &&
            std::abs(line.MiddleY() - caption->MiddleY()) <= caption->height / 2 &&
            (nearest == nullptr || line.rect.left < nearest->rect.left))
            nearest = &line;
    }
    return nearest;
}

// A plate 12 high with its bottom at 300 puts the click at 300 + 5 * 12 = 360.
int WorldWalk::BodyY(const ShownText& plate) { return plate.rect.bottom + kBodyBelowPlate * plate.height; }

// For a plate with its top at 288, its middle at x 400 and its body at 360, another plate is in
// the way when its middle lies from 311 to 489 and its top from 199 to 449. Names must match the
// whole line. The plate's own name must not be among the others, or it would block itself.
bool WorldWalk::ClearOf(const ShownText& plate, std::initializer_list<const char*> others) const
{
    for (const ShownText& line : Screen().Lines()) {
        const bool other = std::any_of(others.begin(), others.end(), [&line](const char* name) { return line.text == name; });
        if (other && line.rect.top > kBelowTheTargetWindow && std::abs(line.MiddleX() - plate.MiddleX()) < kOthersApart &&
            line.rect.top > plate.rect.top - kOthersApart && line.rect.top < BodyY(plate) + kOthersApart)
            return false;
    }
    return true;
}

// False also while the repository or the player's actor is absent, so false does not mean that the
// figure is moving.
bool WorldWalk::PlayerStands() const
{
    using Framework::ModelCenter::Model2::IActor;
    IActor* self = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(game.objectId) : nullptr;
    return self != nullptr && self->GetActionType() == static_cast<int>(Packet::ActionType::STAND);
}

// Only plain digits are read: "150" gives 150, while "1,200" and "-5" give -1. As signs are
// refused, -1 can't be a value read from the screen.
long WorldWalk::ValueBeside(const std::string& label) const
{
    const ShownText* value = Beside(label);
    if (value == nullptr || value->text.empty() || value->text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(value->text);
}

void WorldWalk::SetUp()
{
    PlayerTest::SetUp();
    const std::string installed = InstalledRoot("bin/talmire");
    if (installed.empty())
        GTEST_FAIL() << EndToEnd::NoRootMessage("bin/talmire");
    // A root of its own: the walk points its server lists at its own servers and keeps its
    // screenshots there, while other walks run beside it.
    m_Root = CopyOfRoot(installed, "walk");
    ASSERT_FALSE(m_Root.empty());
    // LeaveAndCheck compares the number of pictures here with the captures of this walk, so
    // pictures copied along with the root would upset the count.
    fs::remove_all(m_Root + "Data/screenshot");
    fs::remove(m_Root + CLoginScene::kAccountFile);

    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    // The capture takes the old clock before the assignment replaces it, so the new clock calls
    // the old one and not itself. It reads m_Stalled at each call, so later stalls count too.
    game.clock = [this, clock = game.clock] { return clock() + static_cast<std::uint32_t>(m_Stalled.count()); };
    login.log = [this](const std::string& line) { serverLines.push_back(line); };
    game.log = [this](const std::string& line) { serverLines.push_back(line); };
    ASSERT_TRUE(login.Listen());
    ASSERT_TRUE(game.Listen());
    // Both keys come from the copied root, the same one the program runs on.
    login.Peer().SetInitialKey(Demo::SessionKeyOf(m_Root));
    game.Peer().SetInitialKey(Demo::SessionKeyOf(m_Root));
    std::string error;
    // Comes after Listen, as the lists need the ports the servers listen on, and before the player
    // is installed on the root.
    ASSERT_TRUE(Demo::PointServerLists(m_Root, login.Peer().Port(), game.Peer().Port(), error)) << error;
    InstallPlayer(m_Root);
}

// The copy goes last, once the base class has finished with the program that ran on it.
void WorldWalk::TearDown()
{
    PlayerTest::TearDown();
    RemoveRootCopy(m_Root);
}

void WorldWalk::Serve()
{
    login.Step(0);
    game.Step(0);
}

// Looks through all the requests held, so one from an earlier step answers for a later one of the
// same opcode.
bool WorldWalk::Sent(std::uint32_t opcode) const
{
    return std::find(game.Requests().begin(), game.Requests().end(), opcode) != game.Requests().end();
}

// Both clocks must move together, or the server's time would fall behind the program's. Stalls add
// up: 300 ms and then 200 ms leave the server's clock 500 ms ahead.
void WorldWalk::Stall(std::chrono::milliseconds time)
{
    m_pPlayer->Stall(time);
    m_Stalled += time;
}

void WorldWalk::Mark()
{
    m_dwMark = Clock::GameTime();
    m_nMarkFrame = Screen().Frames();
}

// After a mark at time 10000 in frame 400, a wait of 1500 ms is over once the time reaches 11500
// and the frame 403, whichever comes later. There is one mark, so a new Mark restarts the wait.
bool WorldWalk::MarkedFor(std::chrono::milliseconds time) const
{
    return Clock::GameTime() - m_dwMark >= time.count() && Screen().Frames() - m_nMarkFrame >= kMarkFrames;
}

// The whole line must fit, with at most one space on each side of the slash: "120 / 300" and
// "120/300" do, "HP 120 / 300" does not. On false the amount is left as it was.
bool WorldWalk::ReadAmount(const std::string& text, Amount& amount)
{
    static const std::regex form(R"((\d+) ?/ ?(\d+))");
    std::smatch match;
    if (!std::regex_match(text, match, form))
        return false;
    amount = {std::stol(match[1]), std::stol(match[2]), text};
    return true;
}

std::vector<WorldWalk::Amount> WorldWalk::Amounts() const
{
    std::vector<Amount> amounts;
    Amount amount;
    for (const ShownText& line : Screen().Lines()) {
        if (ReadAmount(line.text, amount))
            amounts.push_back(amount);
    }
    return amounts;
}

bool WorldWalk::UnderTheLogo() const { return Screen().Shows(kSkipLogo) && Screen().Where(kPlay) != nullptr; }

bool WorldWalk::ServerGroupsShown() const { return Screen().Shows(kChooseServer); }

void WorldWalk::ThenPlay()
{
    Then("\"Play\" under the logo, or the login after it", [this] { return UnderTheLogo() || ServerGroupsShown(); },
         [this] {
             // Asked again because the wait may have ended on the login window, where there is no
             // "Play" to click.
             if (UnderTheLogo())
                 ClickOn(Screen().Where(kPlay));
         });
}

void WorldWalk::ThenLogIn()
{
    ThenPlay();
    ThenClick(kGroupName, Match::kLine, [this] { return ServerGroupsShown(); });
    Then("the account panel",
         [this] { return Screen().Shows(kAccountLabel) && Screen().Shows(kPasswordLabel) && Screen().Where(kLogIn) != nullptr; },
         [this] {
             m_pPlayer->Type(kAccount);
             m_pPlayer->Key(Platform::VK_TAB);
             m_pPlayer->Type(kPassword);
         });
    // The typed account showing on the screen tells that the keys have arrived before the button
    // is clicked.
    ThenClick(kLogIn, Match::kLine, [this] { return Screen().Shows(kAccount); });
    Then("the character selection", [this] {
        // InScene stands first so that Selection() is not dereferenced before its scene is up.
        return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 1 && Screen().Where(kCharacter) != nullptr;
    });
}

void WorldWalk::ThenEnterWorld()
{
    ThenClick(kCharacter, Match::kLine, [] { return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 1; });
    // Slot 0 being selected shows that the click on the character took effect.
    ThenClick(kChannelName, Match::kLine, [this] {
        return Selection()->GetSelectedSlot() == 0 && Screen().Shows(kChannelTitle) && Screen().Where(kChannelName) != nullptr;
    });
    // Waits until the scene holds the chosen channel, so that the entry does not overtake the
    // click on it.
    ThenClick(kEnterWorld, Match::kLine, [] { return Selection()->GetChannel() == SampleData::kChannel; });
}

void WorldWalk::ThenEnterTheWorld()
{
    ThenLogIn();
    ThenEnterWorld();
    // The mark is set by the step's action, when the scene is seen to be entered, and not while
    // the steps are queued. The next step measures the fade from it.
    Then("the game scene",
         [this] {
             const auto* scene = dynamic_cast<const CGameScene2*>(Driver::Connection().FindScene("SceneGame2"));
             return InScene("SceneGame2") && scene != nullptr && scene->IsEntered() && Screen().Shows(kBag);
         },
         [this] { Mark(); });
    Then("the NPC's and the monster's dolls, faded in", [this] {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(game.npcId) != nullptr && dolls->Find(game.monsterId) != nullptr &&
               MarkedFor(kGameFadeIn);
    });
}

void WorldWalk::ThenTheSystemMenu()
{
    // Shared because the queued condition outlives this method and must remember the press from
    // one look to the next.
    auto pressed = std::make_shared<std::optional<std::uint64_t>>();  // the frame of the last press
    Then("the system menu", [this, pressed] {
        if (Screen().Shows(kSystemMenu))
            return true;
        // After a press in frame 200 the next comes in frame 210 at the earliest, and not while
        // the player still has input under way. A hastier second press could close the menu the
        // first one opened.
        if (!m_pPlayer->Busy() && (!pressed->has_value() || Screen().Frames() >= **pressed + kFramesAKey)) {
            *pressed = Screen().Frames();
            m_pPlayer->Key(Platform::VK_ESCAPE);
        }
        return false;
    });
}

void WorldWalk::ThenQuit()
{
    ThenClick(kQuit, Match::kLine, [this] { return Screen().Shows(kSystemMenu); });
    Then("the exit box", [this] { return Screen().Shows(kExitQuestion) && Screen().Where(kLeaveNow) != nullptr; },
         [this] {
             // Must come before the click, since that answer ends the program.
             KeepConsoleLines();
             ClickOn(Screen().Where(kLeaveNow));
         });
}

void WorldWalk::LeaveAndCheck() { LeaveAndCheck([] { return std::vector<std::string>(); }, {}); }

void WorldWalk::LeaveAndCheck(const std::function<std::vector<std::string>()>& more, const std::vector<std::string>& expected)
{
    ThenTheSystemMenu();
    ThenQuit();
    // The queued steps run here, so the log and the captures are complete only below this line.
    PlayToTheEnd(serverLines);

    ExpectNoReports(CapturedLines({serverLines, more()}), expected);
    const std::vector<std::string> shots = Screenshots(m_Root + "Data/screenshot");
    // Stops the method on a mismatch, because the loop pairs each picture with the capture of the
    // same index.
    ASSERT_EQ(shots.size(), captures.size()) << "one JPEG per rc_capture";
    const char* keep = std::getenv("TALMIRE_SCREENSHOTS");
    for (std::size_t shot = 0; shot < shots.size(); ++shot) {
        EXPECT_TRUE(IsPicture(CountColours(shots[shot]))) << captures[shot];
        if (keep != nullptr) {
            fs::create_directories(keep);
            fs::copy_file(shots[shot], fs::path(keep) / (captures[shot] + ".jpg"), fs::copy_options::overwrite_existing);
        }
    }
}

// Counts lines of both servers, not occurrences: a line holding the text twice counts once.
long WorldWalk::CountLogged(const std::string& part) const
{
    return static_cast<long>(std::count_if(serverLines.begin(), serverLines.end(),
                                           [&part](const std::string& line) { return line.find(part) != std::string::npos; }));
}

} // namespace EndToEnd
