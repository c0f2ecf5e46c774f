// The program end to end: the installed root of the test build (TALMIRE_ROOT, laid out by the
// install fixture), the program's own main loop (RunApplication) on the SDL back end with SDL's
// offscreen video and dummy audio drivers, OpenGL on Mesa, and the scripted servers in this
// process. The test plays as a person does: it reads the captions the program draws on the screen,
// clicks in the middle of the one it means (a field a little below its label), types, and presses
// keys, one step after another as the screen gets there.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "fight_walk.h"
#include "module/dollstage/doll.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/common/mapwnd.h"
#include "platform/input.h"
#include "platform/socket_backend.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "screen_text.h"
#include "share/packet/catalogue.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/root.h"
#include "tools/demo/servers.h"

namespace {

namespace fs = std::filesystem;
using Road::Driver;
using Match = EndToEnd::ScreenText::Match;

constexpr const char* kAccount = "walker";
constexpr const char* kPassword = "e2e-s3cret";
constexpr const char* kName = "Pathfinder";
constexpr const char* kChatLine = "Fair winds over Greenfold";
// The captions the player reads on the road, window by window.
constexpr const char* kMapEditor = "Map Editor";
constexpr const char* kGroupName = "Homestead";
constexpr const char* kAccountLabel = "Account";
constexpr const char* kPasswordLabel = "Password";
constexpr const char* kLogIn = "Log In";
constexpr const char* kNewCharacter = "New Character";
constexpr const char* kNameLabel = "Name";
constexpr const char* kCreate = "Create";
// The second player's name, which no new character may take, and the server's refusal of it.
constexpr const char* kTakenName = Demo::SecondPlayer::kName;
constexpr const char* kNameTaken = "That name is taken already.";
constexpr const char* kRefusalOk = "OK";
constexpr const char* kWhereToStart = "Where to start";
constexpr const char* kStartPlace = "Greenfold Gate";
constexpr const char* kChannelTitle = "Channel";
constexpr const char* kBag = "Bag";             // the game bar's button
constexpr const char* kBagTitle = "Inventory";  // the bag window's title
constexpr const char* kArrowsCount = "50";      // the count on the bag's arrows
constexpr const char* kArrowsName = "Reed Arrows";
constexpr const char* kCategoryError = "Category Error";
constexpr const char* kMapName = "Greenfold";   // the minimap's title
// The minimap's button to the big map, and the big map's buttons on its title line.
constexpr const char* kBigMapButton = "Map";
constexpr const char* kFainter = "-";
constexpr const char* kBolder = "+";
constexpr const char* kCloseMap = "X";
// The big map's see-through level: the fainter presses step it down, the bolder up.
constexpr int kFainterPresses = 8;
constexpr int kBolderPresses = 4;
constexpr int kAlphaStep = 20;
constexpr int kLeastAlpha = 60;
constexpr double kMapChanged = 2.0;  // mean colour difference of a changed map
// The NPC's marker in a picture: how far a texel of its gold may lie from it in each colour (the
// pictures are JPEG), how many of the 16 in the middle of its disc at least show it, and how many
// at most of those round its disc.
constexpr std::uint8_t kMarkerTolerance = 56;
constexpr std::size_t kMarkerMiddle = 4;
constexpr std::size_t kGoldAround = 4;
// The character window's stats, and its health and mana.
constexpr const char* kStats[] = {"Strength", "Dexterity", "Vitality", "Spirit"};
constexpr const char* kWindowHealth = "HP";
constexpr const char* kWindowMana = "MP";
constexpr const char* kOptionsLines[] = {"Display", "Brightness", "Shadows"};
constexpr const char* kOptionsCancel = "Cancel";
constexpr const char* kQuit = "Quit";
// The class the walk makes, and its button on the creation window.
constexpr int kClass = 2;
constexpr const char* kClassName = "Mystic";
// How long, in the program's game time, the character screens and the game scene take to fade in.
constexpr std::chrono::milliseconds kFadeIn{1000};
constexpr std::chrono::milliseconds kGameFadeIn{1500};
// A point of open ground to the right of the character and a little nearer the camera, clear of
// the game scene's windows, of the second player and of where the monster ahead strolls (a click
// on the monster's body while it is targeted would attack it).
constexpr int kGround[2] = {780, 520};
// The inventory and character window keys.
constexpr int kInventoryKey = 'I';
constexpr int kCharacterKey = 'C';
// The action packet (a move, among others) and the chat line.
constexpr std::uint32_t kAction = ACTIONPACKETS::Action;
constexpr std::uint32_t kChat = ACTIONPACKETS::NearChat;

class WalkTest : public EndToEnd::FightWalk {
protected:
    // The big map's button of the caption: the nearest right of the map's name on the title line
    // that holds the bolder button (the minimap's title has a "-" beside it too); none when none
    // shows.
    std::optional<EndToEnd::ShownText> BigMapButton(const std::string& caption) const
    {
        const auto nearestRight = [this](const EndToEnd::ShownText& title, const std::string& text) {
            std::optional<EndToEnd::ShownText> nearest;
            for (const EndToEnd::ShownText& line : Screen().Find(text)) {
                if (line.rect.left > title.rect.right && std::abs(line.MiddleY() - title.MiddleY()) <= title.height &&
                    (!nearest || line.rect.left < nearest->rect.left))
                    nearest = line;
            }
            return nearest;
        };
        for (const EndToEnd::ShownText& title : Screen().Find(kMapName))
            if (nearestRight(title, kBolder))
                return nearestRight(title, caption);
        return std::nullopt;
    }
    // The see-through level the options hold for the big map; -1 without the options.
    static int MapAlpha()
    {
        const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
        return options != nullptr ? options->GetCurrent().mapalpha : -1;
    }
    // Queues the steps that press the big map's button of the caption the number of times, each
    // once the level shows the press before, starting from the level at.
    void ThenPress(const char* caption, int presses, const int& at, int step)
    {
        for (int press = 0; press < presses; ++press) {
            Then(std::string("the big map's \"") + caption + "\", press " + std::to_string(press + 1),
                 [this, caption, press, &at, step] {
                     return MapAlpha() == std::clamp(at + step * press, kLeastAlpha, 255) && BigMapButton(caption).has_value();
                 },
                 [this, caption] {
                     const EndToEnd::ShownText button = *BigMapButton(caption);
                     ClickOn(&button);
                 });
        }
    }

    int m_nOpenAlpha = 0;
    int m_nFaintAlpha = 0;
    EndToEnd::Area m_MapArea{0, 0, 0, 0};
    // Where the NPC stands on the big map's picture, on the screen.
    std::int32_t m_NpcOnMap[2] = {0, 0};

    // A living character's amount: some of it, at most its maximum.
    static void ExpectLiving(const Amount& amount)
    {
        EXPECT_GT(amount.current, 0) << amount.text;
        EXPECT_GE(amount.maximum, amount.current) << amount.text;
    }

    // Queues the steps from the system menu's "Quit" on, once the menu shows, and runs the play:
    // nothing is left to do once the exit's yes ends the program.
    void ThenQuitAndPlay()
    {
        ThenQuit();
        PlayToTheEnd(serverLines);
    }
    // In the game the NPC asks for its quest icon once it has stood for a while, and the skill the
    // character learns at the entrance reports its first state as a cast; with moves, the click on
    // the ground sends the walk's moves (and the sector it walks into), and the chat line goes out.
    // The last request is the leave at the exit. Returns the requests after the first two.
    std::vector<std::uint32_t> ExpectGameRequests(bool moved) const
    {
        const std::vector<std::uint32_t>& gameRequests = game.Requests();
        EXPECT_GE(gameRequests.size(), 2u);
        if (gameRequests.size() < 2)
            return {};
        EXPECT_THAT(std::vector<std::uint32_t>(gameRequests.begin(), gameRequests.begin() + 2),
                    testing::ElementsAre(0x04000000u, 0x09020000u));
        const std::vector<std::uint32_t> played(gameRequests.begin() + 2, gameRequests.end());
        if (moved) {
            EXPECT_THAT(played, testing::Contains(kAction));
            EXPECT_THAT(played, testing::Contains(kChat));
        }
        EXPECT_FALSE(played.empty());
        if (played.empty())
            return played;
        EXPECT_EQ(played.back(), 0x04000006u);
        EXPECT_THAT(std::vector<std::uint32_t>(played.begin(), played.end() - 1),
                    testing::Each(testing::AnyOf(NPCPACKETS::CQ_QuestIcon, kAction, ACTIONPACKETS::CN_Sector, kChat,
                                                 SKILLPACKETS::CQ_Cast)));
        return played;
    }
};

TEST_F(WalkTest, FromTheLogoIntoTheGameAndOutThroughTheSystemMenu)
{
    // The program starts on the start menu with the logo above it; a picture once they have faded
    // in, then "Play", which ends the logo as Escape does. On a busy machine the logo may have led
    // on to the login window by itself before the player looks (see ThenPlay): no picture then.
    Then("the start menu under the logo, or the login after it",
         [this] { return (UnderTheLogo() && Screen().Shows(kMapEditor)) || ServerGroupsShown(); }, [this] { Mark(); });
    ThenCaptureWhileShown("menu", [this] { return MarkedFor(kFadeIn); }, [this] { return UnderTheLogo(); });
    ThenPlay();
    // The login window opens on the server groups; the player picks the group. The account field
    // has the focus: the account, Tab, the password; a picture, then "Log In".
    ThenClick(kGroupName, Match::kLine, [this] { return ServerGroupsShown(); });
    Then("the account panel",
         [this] { return Screen().Shows(kAccountLabel) && Screen().Shows(kPasswordLabel) && Screen().Where(kLogIn) != nullptr; },
         [this] {
             m_pPlayer->Type(kAccount);
             m_pPlayer->Key(Platform::VK_TAB);
             m_pPlayer->Type(kPassword);
         });
    ThenCapture("login", [this] {
        if (!Screen().Shows(kAccount) || !Screen().Shows(std::string(std::strlen(kPassword), '*')))
            return false;
        for (const EndToEnd::ShownText& line : Screen().Lines())
            EXPECT_EQ(line.text.find(kPassword), std::string::npos) << "the password shows in clear";
        return true;
    });
    ThenClick(kLogIn);
    // The selection lists the account's ready-made character; the player makes one of the class.
    // The name of the second player in the world is taken: the server refuses it once the player
    // has picked where it starts, and the refusal shows in a box until its "OK". The player names
    // it anew in the field under "Name"
    // (a picture once the class's figure has faded in), creates it and picks where it starts.
    ThenClick(kNewCharacter, Match::kLine, [] { return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 1; });
    ThenClick(kClassName, Match::kLine, [] { return InScene("SceneCharCreate"); });
    Then("the class shown",
         [this] {
             const auto* creation = dynamic_cast<const CCharCreateScene2*>(Driver::Connection().FindScene("SceneCharCreate"));
             return creation != nullptr && creation->GetShownClass() == kClass && Screen().Where(kNameLabel) != nullptr;
         },
         [this] {
             Mark();  // the class's figure fades in
             ClickBelow(Screen().Where(kNameLabel));
             m_pPlayer->Type(kTakenName);
         });
    ThenClick(kCreate, Match::kLine, [this] { return Screen().Shows(kTakenName); });
    ThenClick(kStartPlace, Match::kLine, [this] { return Screen().Shows(kWhereToStart); });
    ThenClick(kRefusalOk, Match::kLine, [this] { return Screen().Shows(kNameTaken); });
    Then("the refusal closed", [this] { return !Screen().Shows(kNameTaken) && Screen().Where(kNameLabel) != nullptr; },
         [this] {
             ClickBelow(Screen().Where(kNameLabel));
             m_pPlayer->Key(Platform::VK_END);
             for (std::size_t letter = 0; letter < std::strlen(kTakenName); ++letter)
                 m_pPlayer->Key(Platform::VK_BACK);
             m_pPlayer->Type(kName);
         });
    ThenCapture("create", [this] { return Screen().Shows(kName) && !Screen().Shows(kTakenName) && MarkedFor(kFadeIn); });
    ThenClick(kCreate);
    ThenClick(kStartPlace, Match::kLine, [this] { return Screen().Shows(kWhereToStart); });
    // Back at the selection, the new character is listed second: the player picks it by its name,
    // then the channel in the window beside (a picture first), and enters the world.
    Then("the new character listed",
         [this] { return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 2 && Screen().Where(kName) != nullptr; },
         [this] {
             Mark();
             ClickOn(Screen().Where(kName));
         });
    ThenCapture("select", [this] {
        return Selection()->GetSelectedSlot() == 1 && Screen().Shows(kChannelTitle) && Screen().Shows(kChannelName) && MarkedFor(kFadeIn);
    });
    ThenClick(kChannelName);
    ThenClick(kEnterWorld, Match::kLine, [] { return Selection()->GetChannel() == SampleData::kChannel; });
    // The game, with its bar; the NPC and the monster the server lets in with the character stand
    // on the stage. A picture once the scene has faded in.
    Then("the game scene",
         [this] {
             const auto* scene = dynamic_cast<const CGameScene2*>(Driver::Connection().FindScene("SceneGame2"));
             return InScene("SceneGame2") && scene != nullptr && scene->IsEntered() && Screen().Shows(kBag);
         },
         [this] { Mark(); });
    Then("the NPC's and the monster's dolls", [this] {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(game.npcId) != nullptr && dolls->Find(game.monsterId) != nullptr;
    });
    ThenCapture("game", [this] { return MarkedFor(kGameFadeIn); });
    // Escape opens the system menu, whose exit leaves the game.
    ThenTheSystemMenu();
    ThenQuitAndPlay();

    // Logged in, listed, asked for the taken name and was refused, made a character, listed
    // again, checked it out; locked it and joined. At the exit, the character is let go and the
    // account logs out.
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03020000u, 0x03020000u, 0x02060000u, 0x03010000u,
                                                       0x03010002u, 0x03000002u));
    const std::string refused = "refused (" + std::to_string(Demo::LoginServer::kNameTaken) + ")";
    EXPECT_EQ(std::count_if(serverLines.begin(), serverLines.end(),
                            [&refused](const std::string& line) {
                                return line.find("creation of \"" + std::string(kTakenName) + "\"") != std::string::npos &&
                                       line.find(refused) != std::string::npos;
                            }),
              1)
        << testing::PrintToString(serverLines);
    ExpectGameRequests(false);

    // No captured line (debug output, diagnostics, boxes, failed checks, the console, the
    // servers' log, the saved account) tells of a broken file or a failed check, or holds the
    // password or a key, and no file is missing.
    std::vector<std::string> lines = CapturedLines({serverLines, {EndToEnd::FileText(m_Root + CLoginScene::kAccountFile)}});
    ExpectNoReports(lines);
    std::vector<std::string> secrets = {kPassword};
    for (const std::uint32_t key : {login.LastSerialKey(), login.LastSessionServerId()}) {
        ASSERT_NE(key, 0u) << "no login";
        for (const char* form : {"%08X", "%x", "%u"})
            secrets.push_back(Util::Format(form, key));
    }
    for (const std::string& line : lines) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // One JPEG per capture, as the program's own decoder reads it, kept beside the test.
    ExpectPicturesKept(m_Root);
}

// The game with the account's ready-made character, apart from the road into it (each walk enters
// the game anew, and together they take long on a busy machine). The world's walk: the monster
// targeted, a move and a chat line, the bar, the minimap and the big map.
class GameWalk : public WalkTest {};
class GameWorldWalk : public GameWalk {};

TEST_F(GameWorldWalk, TheMonsterTargetedAMoveAChatLineTheBarAndTheMapsRead)
{
    ThenEnterTheWorld();
    // A click on the monster's body, below its name plate (not on the top of its box), targets
    // it: the target window shows its name beside the plate. A click that missed it as it
    // strolled walks the character to the ground there, and the player clicks again.
    Then("the monster targeted", [this] { return TargetTheMonster(); }, [this] { m_pPlayer->Click(kGround[0], kGround[1]); });
    // A click on the ground ahead walks the character there: the client sends the move. Enter
    // opens the chat's input line, the line typed and Enter send it; the server sends it back and
    // the chat window shows it under the character's name.
    Then("the move", [this] { return Sent(kAction); },
         [this] {
             m_pPlayer->Key(Platform::VK_RETURN);
             m_pPlayer->Type(kChatLine);
             m_pPlayer->Key(Platform::VK_RETURN);
         });
    // The bar reads the character's health and mana as amounts a living character has; the
    // minimap shows the map's name; the player's own doll stands on the stage.
    Then("the chat line", [this] { return Screen().Shows(std::string(kCharacter) + " : " + kChatLine); });
    Then("the bar's health and mana", [this] { return Amounts().size() >= 2; },
         [this] {
             for (const Amount& amount : Amounts())
                 ExpectLiving(amount);
         });
    Then("the minimap's map name", [this] {
        const EndToEnd::ShownText* title = Screen().Where(kMapName);
        return title != nullptr && title->rect.left > 512 && title->rect.top < 100 && Screen().Where(kBigMapButton) != nullptr;
    }, [this] { ClickOn(Screen().Where(kBigMapButton)); });
    // The minimap's "Map" opens the big map: a picture of it, then its "-" makes it fainter a
    // few times and its "+" bolder again, a picture after each; its "X" closes it.
    using BigMap = Framework::UIHandler::Handler::Common::MapWnd;
    Then("the big map",
         [this] {
             return Shown(BigMap::kId, "pan_map") != nullptr && BigMapButton(kFainter) && BigMapButton(kBolder) &&
                    BigMapButton(kCloseMap) && MapAlpha() >= 0;
         },
         [this] {
             const auto& clip = Shown(BigMap::kId, "pan_map")->GetState().clip;
             m_MapArea = {clip.left, clip.top, clip.right - 1, clip.bottom - 1};
             const auto& map = Shown(BigMap::kId, "pan_map")->GetState().rect;
             m_NpcOnMap[0] = map.left + SampleData::kNpcRow;
             m_NpcOnMap[1] = map.top + SampleData::kNpcColumn;
             m_nOpenAlpha = MapAlpha();
             m_nFaintAlpha = std::max(kLeastAlpha, m_nOpenAlpha - kFainterPresses * kAlphaStep);
         });
    ThenCapture("bigmap", [] { return true; });
    ThenPress(kFainter, kFainterPresses, m_nOpenAlpha, -kAlphaStep);
    Then("the big map fainter", [this] { return MapAlpha() == m_nFaintAlpha; });
    ThenCapture("bigmap-fainter", [] { return true; });
    ThenPress(kBolder, kBolderPresses, m_nFaintAlpha, kAlphaStep);
    Then("the big map bolder", [this] { return MapAlpha() == std::min(255, m_nFaintAlpha + kBolderPresses * kAlphaStep); });
    ThenCapture("bigmap-bolder", [] { return true; });
    Then("the big map's close box", [this] { return BigMapButton(kCloseMap).has_value(); },
         [this] {
             const EndToEnd::ShownText box = *BigMapButton(kCloseMap);
             ClickOn(&box);
         });
    Then("the big map closed", [this] {
        return Shown(BigMap::kId, "pan_map") == nullptr && !Screen().Shows(kBolder) && Screen().Where(kBigMapButton) != nullptr;
    });
    ThenTheSystemMenu();
    ThenQuitAndPlay();

    ExpectGameRequests(true);
    ExpectNoReports(CapturedLines({serverLines}));

    // The big map fades as it is made fainter, and comes back part of the way as it is made bolder
    // (the world behind it moves a little between the pictures).
    EXPECT_LT(m_nFaintAlpha, m_nOpenAlpha) << "the map's level at its opening";
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    const double faded = EndToEnd::Difference(shots["bigmap"], shots["bigmap-fainter"], m_MapArea);
    EXPECT_GT(faded, kMapChanged) << "the big map fainter";
    EXPECT_GT(EndToEnd::Difference(shots["bigmap-fainter"], shots["bigmap-bolder"], m_MapArea), kMapChanged) << "and bolder";
    EXPECT_LT(EndToEnd::Difference(shots["bigmap"], shots["bigmap-bolder"], m_MapArea), faded) << "bolder is nearer the opening";
    // The NPC's marker reads on the big map where he stands: its gold in the middle of its disc,
    // and no gold round it (the player's arrow, which the NPC stands by, is of another colour).
    const auto [npcX, npcY] = m_NpcOnMap;
    const std::uint32_t gold = SampleData::kNpcMarkerColor & 0xFFFFFFu;
    const std::size_t middle = EndToEnd::ColourCount(shots["bigmap"], {npcX - 2, npcY - 2, npcX + 1, npcY + 1}, gold, kMarkerTolerance);
    EXPECT_GE(middle, kMarkerMiddle) << "the NPC's marker at " << npcX << "," << npcY;
    const std::size_t around = EndToEnd::ColourCount(shots["bigmap"], {npcX - 12, npcY - 12, npcX + 11, npcY + 11}, gold, kMarkerTolerance) -
                               EndToEnd::ColourCount(shots["bigmap"], {npcX - 7, npcY - 7, npcX + 6, npcY + 6}, gold, kMarkerTolerance);
    EXPECT_LE(around, kGoldAround) << "the NPC's marker reads apart from what lies round it";

    // One JPEG per capture, as the program's own decoder reads it, kept beside the test.
    ExpectPicturesKept(m_Root);
}

// The windows' walk: the player's doll on the stage, the bag each way, the character window and
// the options.
class GameWindowsWalk : public GameWalk {};

TEST_F(GameWindowsWalk, TheBagEachWayTheCharacterWindowAndTheOptionsRead)
{
    ThenEnterTheWorld();
    Then("the player's doll", [this] {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(game.objectId) != nullptr;
    }, [this] { m_pPlayer->Key(kInventoryKey); });
    // The bag opens and closes each way: its close box, the bar's button, its key and Escape. With
    // it open, the mouse over the arrows' count shows their tool-tip, which reads their name.
    Then("the bag by its key", [this] { return CloseBoxOf(kBagTitle).has_value(); },
         [this] {
             const EndToEnd::ShownText box = *CloseBoxOf(kBagTitle);
             ClickOn(&box);
         });
    Then("the bag closed by its box", [this] { return !Screen().Shows(kBagTitle) && Screen().Where(kBag) != nullptr; },
         [this] { ClickOn(Screen().Where(kBag)); });
    Then("the bag by the bar's button", [this] { return Screen().Shows(kBagTitle) && Screen().Where(kBag) != nullptr; },
         [this] { ClickOn(Screen().Where(kBag)); });
    Then("the bag closed by the bar's button", [this] { return !Screen().Shows(kBagTitle); },
         [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag again", [this] { return Screen().Shows(kBagTitle) && Screen().Where(kArrowsCount) != nullptr; },
         [this] {
             const EndToEnd::ShownText* count = Screen().Where(kArrowsCount);
             m_pPlayer->Hover(count->MiddleX(), count->MiddleY());
         });
    Then("the arrows' tool-tip", [this] { return Screen().Shows(kArrowsName, Match::kLineStart); },
         [this] { EXPECT_FALSE(Screen().Shows(kCategoryError, Match::kLineStart)); });
    ThenCapture("inventory", [] { return true; }, [this] { return Screen().Shows(kArrowsName, Match::kLineStart); });
    Then("the bag shown", [this] { return Screen().Shows(kBagTitle); }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag closed by its key", [this] { return !Screen().Shows(kBagTitle); }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag once more", [this] { return Screen().Shows(kBagTitle); }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    Then("the bag closed by Escape", [this] { return !Screen().Shows(kBagTitle); }, [this] { m_pPlayer->Key(kCharacterKey); });
    // The character window's key shows the character's stats and its health and mana as amounts.
    Then("the character window",
         [this] {
             return std::all_of(std::begin(kStats), std::end(kStats), [this](const char* stat) { return ValueBeside(stat) >= 0; }) &&
                    Beside(kWindowHealth) != nullptr && Beside(kWindowMana) != nullptr;
         },
         [this] {
             for (const char* stat : kStats)
                 EXPECT_GT(ValueBeside(stat), 0) << stat;
             for (const char* label : {kWindowHealth, kWindowMana}) {
                 Amount amount;
                 EXPECT_TRUE(ReadAmount(Beside(label)->text, amount)) << label << ": " << Beside(label)->text;
                 ExpectLiving(amount);
             }
         });
    ThenCapture("character", [] { return true; });
    Then("the character window shown", [] { return true; }, [this] { m_pPlayer->Key(kCharacterKey); });
    // Escape opens the system menu; its options window shows the screen's page, whose cancel
    // closes it; Escape opens the menu again, whose exit leaves the game.
    Then("the character window closed", [this] { return !Screen().Shows(kStats[0]); }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    ThenClick(kSystemMenu, Match::kLine, [this] { return Screen().Shows(kQuit); });
    Then("the options window", [this] {
        return std::all_of(std::begin(kOptionsLines), std::end(kOptionsLines), [this](const char* line) { return Screen().Shows(line); });
    });
    ThenCapture("options", [] { return true; });
    ThenClick(kOptionsCancel);
    Then("the options closed", [this] { return !Screen().Shows(kOptionsLines[1]) && !Screen().Shows(kQuit); });
    ThenTheSystemMenu();
    ThenQuitAndPlay();

    ExpectGameRequests(false);
    ExpectNoReports(CapturedLines({serverLines}));
    ExpectPicturesKept(m_Root);
}

} // namespace
