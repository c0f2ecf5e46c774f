/*
 * Tests the chat bubble handler through its messages and the windows it leaves behind: name plates
 * and speech bubbles over actors, the line wrapping of speech, visibility, text markup and window
 * layers. Tests in the fixture set up stubs (actors, guild records, camera, clock), pass messages
 * to the handler, and then read the rectangle, text or visibility of the plate and speech window
 * for an actor id. The handler places windows from the camera's matrix and the actor's position,
 * so changes to those show after a time message, while text and switch messages are checked
 * without one. The measurer used here gives 7 px per byte and the plates use 16 px per line, and
 * the expected sizes are built from these.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/chatbubblewnd.h"
#include "player_stub.h"
#include "renderer_double.h"
#include "set_clock.h"
#include "share/logicobject/creature/pc/provider.h"
#include "numbered_text.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UIHandler::Handler::Common::ChatBubbleWnd;
using Framework::UIHandler::Handler::Common::WrapSpeech;
using testing::ElementsAre;

// The camera the bubbles read: a settable view-projection over an 800 x 600 screen.
class FixedView final : public RendererDouble {
public:
    // Reports success each time, so a hidden plate in these tests comes from the matrix, the actor
    // or the handler's own rules and not from a missing camera.
    bool GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height) override
    {
        viewProjection = matrix;
        width = 800;
        height = 600;
        return true;
    }
    // Public so that a test can change it between ticks. With the identity, a ground x of 0 lands
    // on pixel 400 and 0.5 on pixel 600, as the pixel is 400 + 400 * x / w.
    Platform::Matrix matrix = Platform::MatrixIdentity();
};

// The guild records the plates show, by actor.
class GuildMarks final : public Framework::GameHandler::IOperation::IPCFunc {
public:
    // Registers itself as the operation interface for as long as it lives, so it must exist before
    // a plate asks for its guild record.
    GuildMarks() { Register(this); }
    ~GuildMarks() override { Unregister(); }
    float GetWalkSpeed() const override { return 2.0f; }
    Framework::GameHandler::GuildMarkRecord GetGuildMark(std::uint32_t actor) const override
    {
        // A lookup with find keeps the map unchanged. An actor without a record gets a default
        // one, which makes a plate with no guild line.
        const auto found = marks.find(actor);
        return found != marks.end() ? found->second : Framework::GameHandler::GuildMarkRecord{};
    }
    // Filled by the tests. A change here reaches a plate's text when the plate is next composed,
    // for example after a BubbleDesc message.
    std::map<std::uint32_t, Framework::GameHandler::GuildMarkRecord> marks;
};

// Holds the stubs the handler reads and makes the handler itself on first use. The handler is the
// last member, so it is destroyed first, while clock, camera, guild records and actors still
// exist. A test that gives it shorter-lived locals resets it by hand before those go.
class ChatBubblesTest : public WindowHandlersTest {
protected:
    ChatBubblesTest()
    {
        // Plates and speech bubbles are both built from this one layout, so it has to be on the
        // shelf before the first CreateBubble. The tests look up the children by the names
        // pan_middle and textbox; the 100 x 40 size is replaced by one fitted to the text.
        shelf.PutScript(ChatBubbleWnd::kLayout, {"<window> name bubble rect 0 0 100 40 </window>",
                                                 "<panel> id pan_middle rect 0 0 100 40 </panel>",
                                                 "<textbox> id textbox rect 4 4 96 36 </textbox>"});
        // A known start time: speech sent before a test moves the clock is stamped 1000, so a tick
        // at 1500 finds it half a second old.
        clock.SetServer(1000);
    }

    // An actor at the ground point with zero heights, registered.
    StubActor& Actor(std::uint32_t id, float x = 0.0f, float z = 0.0f)
    {
        auto* actor = new StubActor(Framework::ModelCenter::Model2::AT_PC, id);
        actor->state.position = {x, z};
        // The actor is handed to the repository under its id and the fixture never deletes it. The
        // returned reference is for use only while the actor stays registered.
        actors.Add(id, actor);
        return *actor;
    }
    ChatBubbleWnd& Bubbles()
    {
        // Made late so that a test can prepare players, windows or texts before the handler is
        // constructed. After a reset, the next call would make a fresh handler with no entries of
        // the old one.
        if (m_pBubbles == nullptr)
            m_pBubbles = std::make_unique<ChatBubbleWnd>();
        return *m_pBubbles;
    }
    bool Send(Framework::System::IMessage* message)
    {
        // Takes ownership, so callers can pass a new message directly; it is deleted once the
        // handler has returned. The result tells whether the handler claimed the message.
        std::unique_ptr<Framework::System::IMessage> owned(message);
        return Bubbles().OnMessage(message);
    }
    void Tick(std::uint32_t server)
    {
        clock.SetServer(server);
        // The clock and the message carry the same time, so it doesn't matter which of them the
        // handler reads. It must answer false, because a time message is meant for other receivers
        // as well.
        EXPECT_FALSE(Send(new CTimeMsg(16, 0, server)));
    }
    static Framework::UI::Rect RectOf(Framework::UI::IWindow* window) { return window->GetState().rect; }
    // A missing window counts as hidden, so tests that need the window to exist check the pointer
    // separately.
    static bool Shown(Framework::UI::IWindow* window) { return window != nullptr && window->GetState().visible; }
    static std::string TextOf(Framework::UI::IWindow* window)
    {
        // The text lives in the control behind the child window named textbox. Without a window or
        // a text box control the result is a marker that matches no expected text, so a comparison
        // fails with a readable message.
        auto* box = window != nullptr ? dynamic_cast<Framework::UI::Control::TextBox*>(window->FindByName("textbox")->GetControl())
                                      : nullptr;
        return box != nullptr ? box->GetText() : "<none>";
    }

    SetClock clock;
    FixedView view;
    GuildMarks guilds;
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    std::unique_ptr<ChatBubbleWnd> m_pBubbles;
};

TEST(WrapSpeechTest, LinesAreTheShortestRunsReachingAHundredPixels)
{
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    // WrapSpeech takes its widths from the kernel's measurer, so one has to be installed before
    // the first call.
    kernel.SetTextMeasurer(&measurer);
    std::int32_t widest = 0;
    // A one-syllable Hangul text (three bytes, 21 px) stays whole on one line; one byte is a line.
    EXPECT_THAT(WrapSpeech("\xED\x95\x9C", widest), ElementsAre("\xED\x95\x9C"));
    EXPECT_EQ(widest, 21);
    EXPECT_THAT(WrapSpeech("a", widest), ElementsAre("a"));
    // 15 letters make 105 px, 14 only 98.
    EXPECT_THAT(WrapSpeech(std::string(32, 'x'), widest),
                ElementsAre(std::string(15, 'x'), std::string(15, 'x'), std::string(2, 'x')));
    EXPECT_EQ(widest, 105);
    // A sender's markup is escaped, and an escape is measured as the one character it shows.
    EXPECT_THAT(WrapSpeech("<color=F00>", widest), ElementsAre("[:GT:]color=F00[:LT:]"));
    EXPECT_EQ(widest, 77);
    // Empty speech gives no lines at all, not one empty line.
    EXPECT_THAT(WrapSpeech("", widest), testing::IsEmpty());
}

TEST(WrapSpeechTest, WordsStayWholeAndOnlyAWordLongerThanALineIsCut)
{
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    kernel.SetTextMeasurer(&measurer);
    std::int32_t widest = 0;
    // Fifteen characters would fit by width, but that cuts into the second line's word, so the
    // break falls back to the space before it. The space itself is dropped, and the widest line is
    // "Welcome to" with 10 * 7 = 70 px.
    EXPECT_THAT(WrapSpeech("Welcome to Greenfold, wayfarer.", widest), ElementsAre("Welcome to", "Greenfold,", "wayfarer."));
    EXPECT_EQ(widest, 70);
    // The word after a short one moves to the next line, and is cut there when it is too long.
    EXPECT_THAT(WrapSpeech("ab " + std::string(20, 'x'), widest), ElementsAre("ab", std::string(15, 'x'), std::string(5, 'x')));
    EXPECT_EQ(widest, 105);
}

TEST_F(ChatBubblesTest, APlateAndASpeechBubbleStandOverTheActorsHead)
{
    Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    EXPECT_TRUE(Send(new GM::Chat::BubbleChat(7, "hi")));
    Framework::UI::IWindow* plate = Bubbles().GetPlate(7);
    Framework::UI::IWindow* speech = Bubbles().GetSpeech(7);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(Shown(plate));
    EXPECT_TRUE(Shown(speech));
    // "Bob" is 21 px wide and one line is 16 px high; 4 px of padding on each side make 29 x 24.
    // The head projects to x 400, and half the width, rounded down to 14, puts the left edge at
    // 386.
    EXPECT_EQ(RectOf(plate), (Framework::UI::Rect{386, 146, 386 + 29, 146 + 24}));
    // "hi" gives 14 + 8 = 22 px, centred on 400 again. The bubble ends at y 144, two pixels above
    // the plate's top at 146.
    EXPECT_EQ(RectOf(speech), (Framework::UI::Rect{389, 120, 389 + 22, 120 + 24}));
    EXPECT_EQ(TextOf(plate), "Bob\\") << "a white name carries no markup";
    EXPECT_EQ(TextOf(speech), "hi\\");
    // The text box inside the padding is as high as the line, and as wide as the text.
    EXPECT_EQ(plate->FindByName("textbox")->GetDesc().rect, (Framework::UI::Rect{4, 4, 25, 20}));
    EXPECT_EQ(plate->FindByName("pan_middle")->GetDesc().rect, (Framework::UI::Rect{0, 0, 29, 24}));
}

TEST_F(ChatBubblesTest, ThePlateFollowsWhicheverActorHoldsItsIdNow)
{
    Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    Tick(1016);
    const Framework::UI::Rect first = RectOf(Bubbles().GetPlate(7));
    // The actor moves: the plate follows on the next tick.
    StubActor* moved = static_cast<StubActor*>(actors.Find(7));
    // Half a unit of ground x moves the head 200 px to the right under the identity matrix.
    moved->state.position = {0.5f, 0.0f};
    Tick(1032);
    const Framework::UI::Rect second = RectOf(Bubbles().GetPlate(7));
    EXPECT_NE(second, first);
    // Gone, the plate stays where it was; another actor under the id takes it along.
    actors.Remove(7);
    // The handler finds the actor by id on each tick and keeps no pointer to it. With nothing
    // under the id it leaves the last position alone. The pointer taken above must not be used
    // from here on.
    Tick(1048);
    EXPECT_EQ(RectOf(Bubbles().GetPlate(7)), second);
    Actor(7);
    Tick(1064);
    EXPECT_EQ(RectOf(Bubbles().GetPlate(7)), first);
}

TEST_F(ChatBubblesTest, SpeechHidesOnTheFirstTickAfterTenSecondsAcrossTheClocksWrap)
{
    Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    // The stamp lies 4096 ms before the 32-bit clock wraps. The two ticks below therefore carry
    // the small values 904 and 5905, and only an unsigned difference gives their true ages of 5000
    // and 10001 ms.
    clock.SetServer(0xFFFFF000u);
    Send(new GM::Chat::BubbleChat(7, "hi"));
    Tick(0xFFFFF000u + 5000);
    EXPECT_TRUE(Shown(Bubbles().GetSpeech(7)));
    Tick(0xFFFFF000u + 10001);
    EXPECT_FALSE(Shown(Bubbles().GetSpeech(7)));
    // Expiry clears the spoken lines as well as hiding the window, but the entry stays, which is
    // why GetLines still returns a list to look into.
    EXPECT_TRUE(Bubbles().GetLines(7)->empty());
    EXPECT_TRUE(Shown(Bubbles().GetPlate(7))) << "the creatures' plates stay on";
}

TEST_F(ChatBubblesTest, AGroundPlateShowsOnlyWithItsSwitchOrTheCursorOnIt)
{
    Actor(9);
    Send(new GM::Chat::CreateBubble(GM::Chat::BUBBLE_GROUND, 9, 0xFFFFFF, "Gold"));
    // The tick shows that the regular update keeps a ground plate hidden too, even though its
    // actor is in view.
    Tick(2000);
    EXPECT_FALSE(Shown(Bubbles().GetPlate(9)));
    // The second argument turns the switch on or off. The plate follows at once, with no tick
    // between the message and the check.
    EXPECT_TRUE(Send(new GM::Chat::BubbleVisible(1, 1)));
    EXPECT_TRUE(Shown(Bubbles().GetPlate(9)));
    Send(new GM::Chat::BubbleVisible(1, 0));
    EXPECT_FALSE(Shown(Bubbles().GetPlate(9)));
    MouseRecord mouse{};
    // The mouse message carries the actor's id here, not a window's. The switch is off again by
    // now, so only the hover can show the plate.
    EXPECT_TRUE(Send(new CMouseEventMsg(9, CMouseEventMsg::kEnter, mouse)));
    EXPECT_TRUE(Shown(Bubbles().GetPlate(9)));
    EXPECT_TRUE(Send(new CMouseEventMsg(9, CMouseEventMsg::kLeave, mouse)));
    EXPECT_FALSE(Shown(Bubbles().GetPlate(9)));
    EXPECT_FALSE(Send(new CMouseEventMsg(9, 1, mouse))) << "a press is not the bubbles'";
    EXPECT_FALSE(Send(new CMouseEventMsg(10, CMouseEventMsg::kEnter, mouse))) << "no entry";
}

TEST_F(ChatBubblesTest, OnlyTheDepthRangeOrAnUnusableWHidesBothWhereverTheHeadStandsAcross)
{
    StubActor& actor = Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    Send(new GM::Chat::BubbleChat(7, "hi"));
    struct Case {
        float x, z, w;
        bool shown;
    };
    // The actor's ground x (the head's clip x), and the head's clip z and w, set through the
    // matrix's last row. A head beside the screen keeps its plate: the part of it that reaches
    // into the screen is drawn.
    const Case cases[] = {{0.0f, -1.0f, 1.0f, false}, {0.0f, 0.5f, 1.0f, true},  {0.0f, 2.0f, 1.0f, false},
                          {0.0f, 0.5f, 0.0f, false},  {0.0f, 0.5f, NAN, false},  {0.0f, 0.5f, 1.0f, true},
                          {-4.0f, 0.5f, 1.0f, true},  {1.5f, 0.5f, 1.0f, true},  {0.9f, 0.5f, 1.0f, true},
                          {3.0f, 0.5f, 4.0f, true},   {1.02f, 0.5f, 1.0f, true}, {-4.0f, 2.0f, 1.0f, false},
                          // A head nearly in the camera's plane stands millions of screens aside.
                          {1.0f, 5e-31f, 1e-30f, true}, {-1.0f, 5e-31f, 1e-30f, true}};
    // The cases run on one entry and alternate between hidden and shown, so they also prove that a
    // plate comes back once its head is valid again.
    for (const Case& c : cases) {
        actor.state.position = {c.x, 0.0f};
        view.matrix = Platform::MatrixIdentity();
        // The head's own z is 0, so the last row alone sets clip z and w. Depth is judged relative
        // to w: 5e-31 over 1e-30 is 0.5 and in range, while 2 over 1 is not.
        view.matrix(3, 2) = c.z;
        view.matrix(3, 3) = c.w;
        // The time stays at 1500 for each case, so the speech never gets old enough to expire and
        // its visibility depends on the projection alone.
        Tick(1500);
        EXPECT_EQ(Shown(Bubbles().GetPlate(7)), c.shown) << c.x << " " << c.z << " " << c.w;
        EXPECT_EQ(Shown(Bubbles().GetSpeech(7)), c.shown) << c.x << " " << c.z << " " << c.w;
        const Framework::UI::Rect plate = RectOf(Bubbles().GetPlate(7));
        // Checked for hidden plates too. With w at 1e-30 the quotient x / w is 1e30, far beyond a
        // 32-bit integer, so the position has to be bounded before the width is added or the edges
        // could swap.
        EXPECT_LT(plate.left, plate.right) << "no rectangle wraps: " << c.x << " " << c.z << " " << c.w;
    }
    // A head just past the right edge: its plate stands half on the 800 pixels wide screen.
    actor.state.position = {1.02f, 0.0f};
    view.matrix(3, 2) = 0.5f;
    view.matrix(3, 3) = 1.0f;
    Tick(1500);
    const Framework::UI::Rect plate = RectOf(Bubbles().GetPlate(7));
    EXPECT_TRUE(Shown(Bubbles().GetPlate(7)));
    // The head is at about 400 + 400 * 1.02 = 808, so the 29 px plate runs from about 794 to 823
    // and crosses the edge.
    EXPECT_LT(plate.left, 800);
    EXPECT_GT(plate.right, 800);
}

TEST_F(ChatBubblesTest, AHiddenDollHidesItsBubbles)
{
    StubActor& actor = Actor(7);
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll doll;
    actor.doll = &doll;
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    Tick(1100);
    EXPECT_TRUE(Shown(Bubbles().GetPlate(7)));
    doll.SetVisible(false);
    Tick(1200);
    EXPECT_FALSE(Shown(Bubbles().GetPlate(7)));
    // The doll is a local and dies before the fixture's actors and handler do, so the actor must
    // let go of it first.
    actor.doll = nullptr;
}

TEST_F(ChatBubblesTest, ANameColourIsWrittenWithSixPaddedHexDigits)
{
    Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0x0000FF, "Bob"));
    Tick(1100);
    // The padding is made of spaces, not zeros: 0x0000FF becomes four spaces and FF.
    EXPECT_EQ(TextOf(Bubbles().GetPlate(7)), "<color=    FF>Bob</color>\\");
    EXPECT_EQ(Util::HexToInt("    FF"), 0xFFu) << "the markup reads the padded value as blue";
    Send(new GM::Chat::UpdateBubble(0, 7, 0xFFFFFF, "Bobby"));
    // An update replaces name and colour at once; back at white, the colour markup disappears.
    EXPECT_EQ(TextOf(Bubbles().GetPlate(7)), "Bobby\\");
    // A second CreateBubble leaves the entry as it is.
    Send(new GM::Chat::CreateBubble(0, 7, 0xFF0000, "Other"));
    Tick(1200);
    EXPECT_EQ(TextOf(Bubbles().GetPlate(7)), "Bobby\\");
}

TEST_F(ChatBubblesTest, ThePlateStacksDescriptionGuildAndName)
{
    NumberedText texts;
    Actor(7);
    Framework::GameHandler::GuildMarkRecord guild;
    std::strcpy(guild.name, "Knights");
    guilds.marks[7] = guild;
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    Send(new GM::Chat::BubbleDesc(7, "a<b"));
    // What the numbered text stub supplies for the label in front of the description. The plate
    // puts it directly before the text, inside the same colour.
    const std::string title = "0:110:85";
    EXPECT_EQ(TextOf(Bubbles().GetPlate(7)),
              "<center><color=BBBBFF>" + title + "a[:GT:]b</color>\\<color=C8FFC8>Knights</color>\\Bob\\");
    // The escaped bracket counts as the one character it shows, so the description adds 3 to the
    // title's 8: 11 * 7 = 77 px, wider than the 49 px of "Knights". The plate is 85 px wide and 8
    // + 48 = 56 px high.
    const std::int32_t widest = static_cast<std::int32_t>(title.size() + 3) * 7;
    EXPECT_EQ(RectOf(Bubbles().GetPlate(7)).right - RectOf(Bubbles().GetPlate(7)).left, std::max(widest, 49) + 8);
    EXPECT_EQ(RectOf(Bubbles().GetPlate(7)).bottom - RectOf(Bubbles().GetPlate(7)).top, 8 + 3 * 16);

    // With a mark: both pictures go on the plate's text box, 27 pixels more room.
    guild.mark1 = 5;
    guild.mark2 = 2;
    guilds.marks[7] = guild;
    // An empty description removes its line, and the message also makes the plate read the changed
    // guild record. Both remaining lines are now indented by 27 px and the centring is gone.
    Send(new GM::Chat::BubbleDesc(7, ""));
    EXPECT_EQ(TextOf(Bubbles().GetPlate(7)), "<set=27><color=C8FFC8>Knights</color>\\<set=27>Bob\\");
    EXPECT_EQ(RectOf(Bubbles().GetPlate(7)).right - RectOf(Bubbles().GetPlate(7)).left, 49 + 27 + 8);
    const auto images = kernel.PostedOf<Framework::DollStage::Message::Panel::AddImg>();
    ASSERT_FALSE(images.empty());
    // The pictures are addressed to the text box's panel, not to the plate's window. The last
    // message posted is the one that belongs to the current text.
    EXPECT_EQ(images.back()->GetPanelId(), static_cast<std::uint32_t>(Bubbles().GetPlate(7)->FindByName("textbox")->GetId()));
    ASSERT_EQ(images.back()->m_Images.size(), 2u);
    // The order matters: mark2 comes first and mark1 second.
    EXPECT_EQ(images.back()->m_Images[0].index, 2);
    EXPECT_EQ(images.back()->m_Images[1].index, 5);
    EXPECT_EQ(images.back()->m_Images[1].width, 24);
}

TEST_F(ChatBubblesTest, SpokenMarkupIsEscapedAndShownAsText)
{
    Actor(7);
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    Send(new GM::Chat::BubbleChat(7, "<color=FF0000>GM"));
    // "<color=FF0000>G" shows 15 characters, 105 px.
    EXPECT_THAT(*Bubbles().GetLines(7), ElementsAre("[:GT:]color=FF0000[:LT:]G", "M"));
    EXPECT_EQ(TextOf(Bubbles().GetSpeech(7)), "<space=0>[:GT:]color=FF0000[:LT:]G\\M\\")
        << "a tag that moves nothing lets the text layer show the escaped brackets";
}

TEST_F(ChatBubblesTest, ThePlayersOwnEntryLivesFromCreateToTheEnd)
{
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* pc = pcs.Create(1, nullptr);
    pc->SetName("Aria");
    StubPlayer player;
    player.pc = pc;
    player.id = 3;
    Actor(3);
    // Create makes the entry for the player's own actor, id 3, and takes the name from the
    // player's character.
    Bubbles().Create();
    ASSERT_NE(Bubbles().GetPlate(3), nullptr);
    EXPECT_EQ(TextOf(Bubbles().GetPlate(3)), "Aria\\");
    Send(new GM::Chat::CreateBubble(0, 3, 0xFF0000, "Other"));
    Send(new GM::Chat::DestroyBubble(3));
    EXPECT_EQ(TextOf(Bubbles().GetPlate(3)), "Aria\\") << "the own actor's entry is the handler's";
    Bubbles().Create();
    // Calling Create again must not add a second entry for the same actor.
    EXPECT_EQ(Bubbles().GetEntryCount(), 1u);
    // The handler goes before the character is released and before the local player stub ends,
    // since its own entry was made from them.
    m_pBubbles.reset();
    pcs.Release(1, pc);
}

TEST_F(ChatBubblesTest, TheWindowManagerMakesTheBubblesAndCallsCreate)
{
    StubPlayer player;
    player.id = 3;
    // Offered to the window manager instead of the fixture's handler, which this test never makes.
    // The single entry below can only come from Create, and it is made although no actor 3 is
    // registered.
    EXPECT_TRUE(Offer(new GM::Chat::ShowBubbleUI()));
    auto* bubbles = dynamic_cast<ChatBubbleWnd*>(Registry().Find(ChatBubbleWnd::kId));
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->GetEntryCount(), 1u);
    EXPECT_TRUE(Offer(new GM::Chat::HideBubbleUI()));
    EXPECT_EQ(Registry().Find(ChatBubbleWnd::kId), nullptr);
}

// Plates and bubbles stay behind every window, of every layer type, however the windows are
// layered: made after the windows, pressed (which brings a window to the front), and laid anew by
// the registry once its counter has run out (which gives the windows layers in the order they
// were made). Their layers stay positive: the panels draw in the unsigned order of their layers.
TEST_F(ChatBubblesTest, PlatesAndBubblesStayUnderEveryWindowHoweverTheWindowsAreLayered)
{
    Framework::UI::Window::Reference windows;
    std::vector<Framework::UI::IWindow*> made;
    for (const char* type : {"bottom", "normal", "top", "system"}) {
        const std::string layout = std::string("UI/") + type + ".txt";
        shelf.PutScript(layout, {std::string("<window> name ") + type + " layertype " + type + " rect 0 500 800 600 </window>"});
        made.push_back(Framework::UI::Window::Factory::Build(layout));
        ASSERT_NE(made.back(), nullptr) << type;
    }
    Actor(7);
    // One CreateBubble makes both windows: the speech window already exists here, without a word
    // spoken.
    Send(new GM::Chat::CreateBubble(0, 7, 0xFFFFFF, "Bob"));
    // Compares the composite layers of both bubble windows with those of the four ordinary
    // windows. A failed ASSERT leaves only this lambda, not the test.
    const auto expectUnder = [&](const std::string& when) {
        for (Framework::UI::IWindow* window : {Bubbles().GetPlate(7), Bubbles().GetSpeech(7)}) {
            ASSERT_NE(window, nullptr);
            const std::int32_t layer = window->GetComposite()->GetDesc().layer;
            EXPECT_GT(layer, 0) << when;
            for (Framework::UI::IWindow* other : made)
                EXPECT_LT(layer, other->GetComposite()->GetDesc().layer)
                    << when << ": a plate in front of the window " << other->GetDesc().name << " would hide what it shows";
        }
    };
    expectUnder("made after the windows");

    // A press on the plate's backdrop brings its window to the front, as it does any window's.
    Framework::UI::IWindow* plate = Bubbles().GetPlate(7);
    MouseRecord mouse{};
    for (Framework::UI::IWindow* window : {plate, Bubbles().GetSpeech(7)}) {
        const auto* pressed = window->FindByName("pan_middle");
        ASSERT_NE(pressed, nullptr);
        std::unique_ptr<CMouseEventMsg> press(new CMouseEventMsg(static_cast<std::uint32_t>(pressed->GetId()), 1, mouse));
        window->OnMessage(press.get());
        // Shows that the press really raised the window; otherwise the layer check that follows
        // would prove nothing.
        EXPECT_EQ(windows.GetFrontId(), window->GetId()) << "the press raised it";
    }
    expectUnder("pressed");

    // The counter runs out: the next raise lays every window anew, in the order they were made.
    while (windows.GetLayer() <= Framework::UI::Window::Reference::kMaxLayer)
        windows.BringToFront(made.front()->GetId());
    windows.BringToFront(plate->GetId());
    // A low counter is the proof that the layers were dealt out again. Sixteen steps leave room
    // beyond the four windows, the plate and the speech bubble.
    EXPECT_LT(windows.GetLayer(), Framework::UI::Window::Reference::kBaseLayer + 16 * Framework::UI::Window::Reference::kLayerStep)
        << "laid anew";
    expectUnder("laid anew, the plate raised last");

    // The bubble windows go first, while the local window reference still exists; the four windows
    // built by hand must be destroyed by hand.
    m_pBubbles.reset();
    for (Framework::UI::IWindow* window : made)
        Framework::UI::Window::Factory::Destroy(window);
}

TEST_F(ChatBubblesTest, MessagesForAnActorWithoutAnEntryDoNothing)
{
    // These messages are claimed even without an entry, unlike the mouse messages, which are
    // passed on in that case. None of them may create an entry as a side effect.
    EXPECT_TRUE(Send(new GM::Chat::BubbleChat(5, "hi")));
    EXPECT_TRUE(Send(new GM::Chat::BubbleDesc(5, "d")));
    EXPECT_TRUE(Send(new GM::Chat::UpdateBubble(0, 5, 1, "x")));
    EXPECT_TRUE(Send(new GM::Chat::DestroyBubble(5)));
    EXPECT_EQ(Bubbles().GetEntryCount(), 0u);
}

} // namespace
} // namespace WindowHandlers
