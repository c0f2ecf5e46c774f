// The controls' drawing back end: its life, the panel messages it posts and when it posts none,
// its plain text lines, the markup of multi-line titles, the construct that makes its factory, and
// a control that draws through it.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/uihandler/construct.h"
#include "module/uihandler/draw/provider.h"
#include "recording_kernel.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace {

namespace Panel = Framework::DollStage::Message::Panel;
using Framework::UI::DrawState;
using Framework::UI::TitleInfo;
using Framework::UIHandler::Draw::Provider;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kPanelId = 0x600004;

// A text line as the test compares it.
struct Line {
    std::string text;
    // x and y count from the panel's own corner: the markup tests put the panel at (200, 300) and
    // still expect the first run at (5, 10).
    std::int32_t x, y, font;
    std::uint32_t color;
    bool operator==(const Line&) const = default;
};

class DrawProviderTest : public testing::Test {
protected:
    // The posted messages' ids, in order; forgets them.
    std::vector<std::uint32_t> TakePosted()
    {
        std::vector<std::uint32_t> ids;
        for (const auto& message : kernel.posted)
            ids.push_back(message->GetType());
        // The messages leave the kernel here, so a test reads what it wants from their contents
        // through PostedOf before it calls TakePosted.
        kernel.posted.clear();
        return ids;
    }

    // The lines of the one text message posted.
    std::vector<Line> PostedLines() const
    {
        std::vector<Line> lines;
        const auto texts = kernel.PostedOf<Panel::Text>();
        // This check is non-fatal because a function that returns a value cannot use the ASSERT
        // macros. With no text message posted, at(0) then throws and ends the test instead of
        // reading outside the vector.
        EXPECT_EQ(texts.size(), 1u);
        for (const PanelTextLine& line : texts.at(0)->m_Lines)
            lines.push_back({line.text, line.x, line.y, line.font, line.color});
        return lines;
    }

    // Members are built in this order and destroyed in reverse, so the pool outlasts the messages
    // the kernel still holds when a test ends.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
};

TEST_F(DrawProviderTest, InitIsRefusedOnceInitialisedAndCloseEndsIt)
{
    Provider draw;
    EXPECT_FALSE(draw.Close()) << "not initialised";
    EXPECT_TRUE(draw.Init({4, 5, 6}));
    EXPECT_FALSE(draw.Init({7, 8, 9}));
    EXPECT_EQ(draw.GetInit(), (Framework::UI::DrawOptions{4, 5, 6}));
    EXPECT_FALSE(draw.OnMessage(nullptr));
    EXPECT_TRUE(draw.Close());
    EXPECT_TRUE(draw.Init({7, 8, 9}));
    EXPECT_EQ(draw.GetInit(), (Framework::UI::DrawOptions{7, 8, 9}));
    EXPECT_THAT(kernel.posted, IsEmpty()) << "no panel, nothing to destroy";
}

// Two lives of a back end, each in its own scope so that the destructor has run before the check
// behind the scope. Close ends the first panel and the destructor the second; either way one
// Destroy message goes out.
TEST_F(DrawProviderTest, ThePanelIsMadeOnceAndDestroyedOnce)
{
    {
        Provider draw;
        ASSERT_TRUE(draw.Init({}));
        EXPECT_TRUE(draw.CreatePanel(kPanelId));
        EXPECT_FALSE(draw.CreatePanel(kPanelId + 1));
        ASSERT_THAT(TakePosted(), ElementsAre(Panel::Create::kType));

        EXPECT_TRUE(draw.Close());
        // Close has already destroyed the panel, so DestroyPanel finds nothing and answers false.
        // The Destroy message carries kPanelId, which shows that the refused second CreatePanel
        // did not replace the id.
        EXPECT_FALSE(draw.DestroyPanel());
        const auto destroyed = kernel.PostedOf<Panel::Destroy>();
        ASSERT_EQ(destroyed.size(), 1u);
        EXPECT_EQ(destroyed[0]->GetPanelId(), kPanelId);
        TakePosted();
    }
    EXPECT_THAT(kernel.posted, IsEmpty()) << "the destructor after Close";

    {
        Provider draw;
        // No Init comes first here: making a panel does not depend on it, and neither does the
        // destructor's Destroy message.
        ASSERT_TRUE(draw.CreatePanel(kPanelId));
        const auto created = kernel.PostedOf<Panel::Create>();
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0]->GetPanelId(), kPanelId);
        EXPECT_EQ(created[0]->GetCreateKind(), ICreateDollMsg::kPanel);
        TakePosted();
    }
    EXPECT_THAT(TakePosted(), ElementsAre(Panel::Destroy::kType)) << "the destructor alone";
}

// Update's answer does not tell whether a message was posted: true comes back for an equal state
// as well as for a sent one, false without Init or without a panel. What went out is read from the
// kernel.
TEST_F(DrawProviderTest, AStateIsSentOnlyWhenItChanges)
{
    Provider draw;
    const DrawState state{1, 0x10010003, {10, 20, 110, 40}, {12, 22, 100, 38}, 0x80FFFFFF, 77, 3};
    EXPECT_FALSE(draw.Update(state)) << "not initialised";
    ASSERT_TRUE(draw.Init({}));
    EXPECT_TRUE(draw.Update(DrawState{})) << "equal to the state at the start";
    // The state is remembered although it could not be sent. Once the panel is made, passing the
    // same state counts as unchanged and posts nothing, so some field has to change before an
    // Update goes out.
    EXPECT_FALSE(draw.Update(state)) << "no panel yet: kept, not sent";
    EXPECT_THAT(kernel.posted, IsEmpty());

    ASSERT_TRUE(draw.CreatePanel(kPanelId));
    TakePosted();
    EXPECT_TRUE(draw.Update(state));
    EXPECT_THAT(kernel.posted, IsEmpty()) << "equal to the kept state";

    DrawState moved = state;
    moved.rect.left = 11;
    EXPECT_TRUE(draw.Update(moved));
    const auto updates = kernel.PostedOf<Panel::Update>();
    ASSERT_EQ(updates.size(), 1u);
    PanelDesc expected;
    expected.id = kPanelId;
    expected.visible = 1;
    expected.second = 1;
    expected.left = 11;
    expected.top = 20;
    expected.right = 110;
    expected.bottom = 40;
    expected.clipLeft = 12;
    expected.clipTop = 22;
    expected.clipRight = 100;
    expected.clipBottom = 38;
    expected.layer = 0x10010003;
    expected.imageIndex = 3;
    expected.color = 0x80FFFFFF;
    expected.imageId = 77;
    EXPECT_EQ(updates[0]->m_Desc, expected);
    TakePosted();

    // Every field counts.
    const auto change = [](DrawState& s, int field) {
        switch (field) {
        case 0: s.visible = 0; break;
        case 1: ++s.layer; break;
        case 2: ++s.rect.bottom; break;
        case 3: ++s.clip.top; break;
        case 4: ++s.color; break;
        case 5: ++s.imageId; break;
        default: ++s.imageIndex; break;
        }
    };
    // The changes pile up in moved, so each round differs from the last state sent by a single
    // field and the Update must come from that field. A new field of DrawState needs a case in
    // change and a higher bound here.
    for (int field = 0; field < 7; ++field) {
        change(moved, field);
        EXPECT_TRUE(draw.Update(moved));
        EXPECT_THAT(TakePosted(), ElementsAre(Panel::Update::kType)) << field;
    }
}

TEST_F(DrawProviderTest, ATextIsSentOnlyWhenFontColourPlaceOrTextChange)
{
    Provider draw;
    ASSERT_TRUE(draw.Init({}));
    ASSERT_TRUE(draw.CreatePanel(kPanelId));
    TakePosted();

    TitleInfo title{.x = 3, .y = 4, .text = "Hello", .font = 2, .color = 0xFF00FF00};
    draw.SetText(title);
    EXPECT_THAT(PostedLines(), ElementsAre(Line{"Hello", 3, 4, 2, 0xFF00FF00}));
    EXPECT_EQ(kernel.PostedOf<Panel::Text>()[0]->GetPanelId(), kPanelId);
    EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType));

    draw.SetText(title);
    // A caller that changes nothing but the line spacing gets no new message.
    title.lineHeight = 30;
    draw.SetText(title);
    EXPECT_THAT(kernel.posted, IsEmpty()) << "the line height is not compared";

    for (int field = 0; field < 5; ++field) {
        switch (field) {
        case 0: ++title.x; break;
        case 1: ++title.y; break;
        case 2: title.text += "!"; break;
        case 3: ++title.font; break;
        default: ++title.color; break;
        }
        draw.SetText(title);
        EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType)) << field;
    }
}

TEST_F(DrawProviderTest, AMultilineTextIsSplitAtEachBackslash)
{
    struct Case {
        const char* text;
        bool multiline;
        std::vector<Line> lines;
        bool images; // the image list follows
    };
    // Lines are 16 apart from y 10, so the second line of the first case is at 26. In the second
    // case the empty line at 26 has no entry but takes its height, and "c" lands at 42. "[:BS:]"
    // becomes a backslash after the split, or the third case would break into empty lines. A lone
    // backslash posts a text message without lines, whereas an empty title posts one empty line
    // and no image list.
    const Case cases[] = {
        {"a\\b[:BS:]c", true, {{"a", 5, 10, 2, 0xFFFFFFFF}, {"b\\c", 5, 26, 2, 0xFFFFFFFF}}, true},
        {"a\\\\c\\", true, {{"a", 5, 10, 2, 0xFFFFFFFF}, {"c", 5, 42, 2, 0xFFFFFFFF}}, true},
        {"[:BS:][:BS:]", true, {{"\\\\", 5, 10, 2, 0xFFFFFFFF}}, true},
        {"\\", true, {}, true},
        {"a\\b[:BS:]c", false, {{"a\\b[:BS:]c", 5, 10, 2, 0xFFFFFFFF}}, false},
        {"", true, {{"", 5, 10, 2, 0xFFFFFFFF}}, false},
    };
    for (const Case& c : cases) {
        // A new back end per case, since SetText compares with the title before. The last round's
        // back end posts its Destroy message as it goes out of scope, and the TakePosted below
        // drops that together with the new Create.
        Provider draw;
        ASSERT_TRUE(draw.Init({}));
        ASSERT_TRUE(draw.CreatePanel(kPanelId));
        TakePosted();
        draw.SetText({5, 10, c.text, 2, 0xFFFFFFFF, 16, c.multiline});
        EXPECT_EQ(PostedLines(), c.lines) << c.text;
        if (c.images) {
            const auto images = kernel.PostedOf<Panel::AddImg>();
            ASSERT_EQ(images.size(), 1u) << c.text;
            EXPECT_EQ(images[0]->GetPanelId(), kPanelId);
            EXPECT_THAT(images[0]->m_Images, IsEmpty());
            EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType, Panel::AddImg::kType)) << c.text;
        } else {
            EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType)) << c.text;
        }
    }
}

// The markup of multi-line titles, drawn from (5, 10) with font 2, a half-transparent white and
// lines 16 pixels apart, in a control 100 pixels wide; text is 7 pixels a byte wide and the image
// table knows the image "icon".
class DrawMarkupTest : public DrawProviderTest {
protected:
    // With an alpha of 0x80, a colour tag that overwrote the title's alpha would show as a wrong
    // colour: "FF0000" has to give 0x80FF0000, which is kRed.
    static constexpr std::uint32_t kWhite = 0x80FFFFFF;
    static constexpr std::uint32_t kRed = 0x80FF0000;

    DrawMarkupTest()
    {
        kernel.SetTextMeasurer(&measurer);
        icon = static_cast<std::int32_t>(names.GetOrAddId("icon"));
    }
    // measurer belongs to this class and is destroyed before the kernel of the base class, so the
    // kernel has to let go of the pointer here.
    ~DrawMarkupTest() override { kernel.ClearTextMeasurer(); }

    // Draws the text and answers the runs and images posted.
    void Draw(const std::string& text, std::vector<Line>& runs, std::vector<PanelImageEntry>& images)
    {
        Provider draw;
        EXPECT_TRUE(draw.Init({}));
        EXPECT_TRUE(draw.CreatePanel(kPanelId));
        // The right edge 300 less the left edge 200 gives the width of 100 that centring works
        // with, so the state is set before the text. Its Update message is dropped together with
        // the Create.
        EXPECT_TRUE(draw.Update({1, 0, {200, 300, 300, 320}, {200, 300, 300, 320}, 0, 0, 0}));
        TakePosted();
        draw.SetText({5, 10, text, 2, kWhite, 16, true});
        runs = PostedLines();
        const auto posted = kernel.PostedOf<Panel::AddImg>();
        EXPECT_EQ(posted.size(), 1u) << text;
        images = posted.empty() ? std::vector<PanelImageEntry>{} : posted[0]->m_Images;
        EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType, Panel::AddImg::kType)) << text;
    }

    UIDoubles::ByteMeasurer measurer;
    Framework::DollStage::ImageTable::ImageString names;
    std::int32_t icon = 0;
};

TEST_F(DrawMarkupTest, TagsColourPlaceAndSplitTheRuns)
{
    struct Case {
        std::string text;
        std::vector<Line> runs;
    };
    // "Hot" is 3 bytes of 7 pixels, so "Cold" starts at 5 + 21 = 26. Centring puts "bc" at (100 -
    // 14) / 2 = 43 and "d" at 46, rounded down; 15 bytes are 105 wide and stay at 5. <space>
    // without a number adds nothing, <set> without one goes to 0. The two-digit colour changes
    // nothing, while the unreadable pair in GG0000 counts as 00. "<font=12>" uses its first digit
    // and "<font=x>" gives font 0.
    const Case cases[] = {
        // Colours keep the title's alpha; each run starts where the one before ends.
        {"<color=FF0000>Hot<color=00FF00>Cold", {{"Hot", 5, 10, 2, kRed}, {"Cold", 26, 10, 2, 0x8000FF00}}},
        {"<color=ff8000>a</color>b", {{"a", 5, 10, 2, 0x80FF8000}, {"b", 12, 10, 2, kWhite}}},
        {"<color=12>a", {{"a", 5, 10, 2, kWhite}}},
        {"<color=GG0000>a", {{"a", 5, 10, 2, 0x80000000}}},
        // One digit chooses the font.
        {"<font=3>a</font>b", {{"a", 5, 10, 3, kWhite}, {"b", 12, 10, 2, kWhite}}},
        {"<font=12>a", {{"a", 5, 10, 1, kWhite}}},
        {"<font>a<font=x>b", {{"a", 5, 10, 2, kWhite}, {"b", 12, 10, 0, kWhite}}},
        // The pen.
        {"<space=10>a<set=100>b<space>c<set>d", {{"a", 15, 10, 2, kWhite}, {"b", 100, 10, 2, kWhite},
                                                 {"c", 107, 10, 2, kWhite}, {"d", 0, 10, 2, kWhite}}},
        // Centring: each run by itself within the 100 pixels; a wider run stays at the pen.
        {"a<center>bc<color=FF0000>d", {{"a", 5, 10, 2, kWhite}, {"bc", 43, 10, 2, kWhite}, {"d", 46, 10, 2, kRed}}},
        {"<center>" + std::string(15, 'w'), {{std::string(15, 'w'), 5, 10, 2, kWhite}}},
        // Lines: two backslashes give an empty line without a run; "[:BS:]" shows one backslash.
        {"a\\\\<color=FF0000>b\\", {{"a", 5, 10, 2, kWhite}, {"b", 5, 42, 2, kRed}}},
        {"<font=1>x[:BS:]y", {{"x\\y", 5, 10, 1, kWhite}}},
        // Only the text between brackets that starts with a tag name is a tag.
        {"reset <color=FF0000>colorful", {{"reset ", 5, 10, 2, kWhite}, {"colorful", 47, 10, 2, kRed}}},
        {"<b>x<color=FF0000>y", {{"<b>x", 5, 10, 2, kWhite}, {"y", 33, 10, 2, kRed}}},
        {"a<<color=FF0000>b>", {{"a<", 5, 10, 2, kWhite}, {"b>", 19, 10, 2, kRed}}},
        {"<resetcolor=FF0000>a", {{"<resetcolor=FF0000>a", 5, 10, 2, kWhite}}},
        {"<color=FF0000<b>x", {{"<color=FF0000<b>x", 5, 10, 2, kWhite}}},
        {"a<b", {{"a<b", 5, 10, 2, kWhite}}},
        {"a>b<>", {{"a>b<>", 5, 10, 2, kWhite}}},
        // The bracket escapes are undone in marked-up lines only.
        {"a[:GT:]b[:LT:]c", {{"a[:GT:]b[:LT:]c", 5, 10, 2, kWhite}}},
        {"<color=FF0000>a[:GT:]b[:LT:]c[:XX:]", {{"a<b>c[:XX:]", 5, 10, 2, kRed}}},
        {"<color=FF0000>", {}},
    };
    for (const Case& c : cases) {
        std::vector<Line> runs;
        std::vector<PanelImageEntry> images;
        Draw(c.text, runs, images);
        EXPECT_EQ(runs, c.runs) << c.text;
        EXPECT_THAT(images, IsEmpty()) << c.text;
    }
}

TEST_F(DrawMarkupTest, ImageTagsPlaceImagesAndMoveThePen)
{
    struct Case {
        std::string text;
        std::vector<Line> runs;
        std::vector<PanelImageEntry> images;
    };
    // An image moves the pen by its width plus 2: from 5, a 16-pixel image puts "b" at 23, and in
    // the second case "a" takes the pen to 12 and the image takes it to 30. A bare <img> has width
    // 0 and still moves the pen by 2, so "a" stands at 7; a width of -2 cancels the gap and leaves
    // "b" at 14. Keys left out or written without a value count as 0.
    const Case cases[] = {
        {"<img screen=icon index=2 width=16 height=16>b",
         {{"b", 23, 10, 2, kWhite}},
         {{5, 10, 16, 16, icon, 2}}},
        // Words without "=", unknown keys and names pass; an unknown name is image 0.
        {"a<img screen=icon bogus x=3 width=16 =>b\\<img screen=nothing width=4 height>",
         {{"a", 5, 10, 2, kWhite}, {"b", 30, 10, 2, kWhite}},
         {{12, 10, 16, 0, icon, 0}, {5, 26, 4, 0, 0, 0}}},
        {"<img>a<img  width=-2>b", {{"a", 7, 10, 2, kWhite}, {"b", 14, 10, 2, kWhite}}, {{5, 10, 0, 0, 0, 0}, {14, 10, -2, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Line> runs;
        std::vector<PanelImageEntry> images;
        Draw(c.text, runs, images);
        EXPECT_EQ(runs, c.runs) << c.text;
        EXPECT_EQ(images, c.images) << c.text;
    }
}

TEST_F(DrawMarkupTest, EscapedNamesShowAsWrittenInMarkedUpText)
{
    namespace Info = Framework::ModelCenter::Model2::Actor::Info;
    for (const std::string name : {"a\\b<c>d", "<color=00FF00>", "x>y"}) {
        std::vector<Line> runs;
        std::vector<PanelImageEntry> images;
        // The colour tag in front matters: bracket escapes are turned back in marked-up lines, so
        // without it an escaped "x>y" would show its escape.
        Draw("<color=FF0000>" + Info::EscapeName(name) + "</color>!", runs, images);
        // Two runs, the name and the "!" behind it, mean that nothing in the name split the line
        // or acted as a tag. The check also guards the indexing below.
        ASSERT_EQ(runs.size(), 2u) << name;
        EXPECT_EQ(runs[0].text, name);
        EXPECT_EQ(runs[0].color, kRed);
    }
}

TEST_F(DrawMarkupTest, TheChatColourTagsAreColourTags)
{
    const std::uint32_t colours[] = {0xFFFFFF, 0x6495ED, 0x29EFE8, 0x06D964, 0xEDB972, 0xFAB600,
                                     0xFCE750, 0xFF6060, 0x00FF00, 0xDE6A0C, 0x1CDB9D};
    ASSERT_EQ(std::size(colours), Framework::UIHandler::Draw::ChatColorTags.size());
    for (std::size_t kind = 0; kind < std::size(colours); ++kind) {
        std::vector<Line> runs;
        std::vector<PanelImageEntry> images;
        Draw(std::string(Framework::UIHandler::Draw::ChatColorTags[kind]) + "x", runs, images);
        EXPECT_THAT(runs, ElementsAre(Line{"x", 5, 10, 2, 0x80000000 | colours[kind]})) << kind;
    }
}

TEST_F(DrawMarkupTest, WithoutTheMultilineFlagTheTextIsOneRunAsWritten)
{
    Provider draw;
    ASSERT_TRUE(draw.Init({}));
    ASSERT_TRUE(draw.CreatePanel(kPanelId));
    TakePosted();
    draw.SetText({5, 10, "<font=3>a\\b[:GT:]", 2, kWhite, 16, false});
    EXPECT_THAT(PostedLines(), ElementsAre(Line{"<font=3>a\\b[:GT:]", 5, 10, 2, kWhite}));
    EXPECT_THAT(TakePosted(), ElementsAre(Panel::Text::kType)) << "the image list is left as it was";
    // A single run at the title's own place needs no width, so nothing is measured.
    EXPECT_EQ(measurer.calls, 0);
}

TEST_F(DrawProviderTest, TheConstructMakesTheDrawFactoryWhenNoneExists)
{
    {
        Framework::UIHandler::Construct::Provider construct;
        EXPECT_EQ(Framework::UIHandler::IConstruct::ms_pInstance, &construct);
        ASSERT_NE(Framework::UI::IDraw::IFactory::ms_pInstance, nullptr);
        // The back end comes as a plain pointer and is handed back to the same factory inside the
        // scope, because the factory goes with the construct.
        Framework::UI::IDraw* draw = Framework::UI::IDraw::IFactory::ms_pInstance->Create();
        EXPECT_NE(dynamic_cast<Provider*>(draw), nullptr);
        EXPECT_TRUE(Framework::UI::IDraw::IFactory::ms_pInstance->Destroy(draw));
    }
    EXPECT_EQ(Framework::UIHandler::IConstruct::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, nullptr);

    // From here a factory exists before the construct does. It registers itself, as the check
    // inside the scope shows, and has to be still registered after the construct has gone.
    Framework::UIHandler::Draw::Factory existing;
    {
        Framework::UIHandler::Construct::Provider construct;
        EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, &existing);
    }
    EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, &existing) << "the construct keeps a factory it did not make";
}

TEST_F(DrawProviderTest, AControlDrawsThroughTheFactorysBackEnd)
{
    // The factory and the control construct are declared first, so they outlive the composite and
    // the control that are made through them.
    Framework::UIHandler::Draw::Factory draws;
    EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, &draws);
    EXPECT_TRUE(draws.Destroy(nullptr));
    Framework::UI::Construct::Provider construct;
    std::unique_ptr<Framework::UI::IControl::IComposite> composite(
        Framework::UI::IControl::IFactory::ms_pInstance->CreateComposite());
    ASSERT_TRUE(composite->Create({}));
    {
        UIDoubles::TestControl control(Framework::UI::IControl::kButton);
        // The composite is set before Create because the panel made there carries the composite's
        // id. The three numbers given to Create reach the back end as its options.
        control.SetComposite(composite.get());
        ASSERT_TRUE(control.Create("ok_btn", {1, 2, 3}));
        EXPECT_EQ(control.GetDraw()->GetInit(), (Framework::UI::DrawOptions{1, 2, 3}));
        const auto created = kernel.PostedOf<Panel::Create>();
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0]->GetPanelId(), static_cast<std::uint32_t>(composite->GetId()));
        TakePosted();
    }
    EXPECT_THAT(TakePosted(), ElementsAre(Panel::Destroy::kType)) << "the panel goes with the control";
}

} // namespace
