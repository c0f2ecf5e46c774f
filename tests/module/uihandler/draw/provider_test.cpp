// The controls' drawing back end: its life, the panel messages it posts and when it posts none,
// its plain text lines, and a control that draws through it.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/message/panelmsg.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/uihandler/draw/provider.h"
#include "recording_kernel.h"
#include "ui_controls.h"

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
        kernel.posted.clear();
        return ids;
    }

    // The lines of the one text message posted.
    std::vector<Line> PostedLines() const
    {
        std::vector<Line> lines;
        const auto texts = kernel.PostedOf<Panel::Text>();
        EXPECT_EQ(texts.size(), 1u);
        for (const PanelTextLine& line : texts.at(0)->m_Lines)
            lines.push_back({line.text, line.x, line.y, line.font, line.color});
        return lines;
    }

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

TEST_F(DrawProviderTest, ThePanelIsMadeOnceAndDestroyedOnce)
{
    {
        Provider draw;
        ASSERT_TRUE(draw.Init({}));
        EXPECT_TRUE(draw.CreatePanel(kPanelId));
        EXPECT_FALSE(draw.CreatePanel(kPanelId + 1));
        ASSERT_THAT(TakePosted(), ElementsAre(Panel::Create::kType));

        EXPECT_TRUE(draw.Close());
        EXPECT_FALSE(draw.DestroyPanel());
        const auto destroyed = kernel.PostedOf<Panel::Destroy>();
        ASSERT_EQ(destroyed.size(), 1u);
        EXPECT_EQ(destroyed[0]->GetPanelId(), kPanelId);
        TakePosted();
    }
    EXPECT_THAT(kernel.posted, IsEmpty()) << "the destructor after Close";

    {
        Provider draw;
        ASSERT_TRUE(draw.CreatePanel(kPanelId));
        const auto created = kernel.PostedOf<Panel::Create>();
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0]->GetPanelId(), kPanelId);
        EXPECT_EQ(created[0]->GetCreateKind(), ICreateDollMsg::kPanel);
        TakePosted();
    }
    EXPECT_THAT(TakePosted(), ElementsAre(Panel::Destroy::kType)) << "the destructor alone";
}

TEST_F(DrawProviderTest, AStateIsSentOnlyWhenItChanges)
{
    Provider draw;
    const DrawState state{1, 0x10010003, {10, 20, 110, 40}, {12, 22, 100, 38}, 0x80FFFFFF, 77, 3};
    EXPECT_FALSE(draw.Update(state)) << "not initialised";
    ASSERT_TRUE(draw.Init({}));
    EXPECT_TRUE(draw.Update(DrawState{})) << "equal to the state at the start";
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
    const Case cases[] = {
        {"a\\b[:BS:]c", true, {{"a", 5, 10, 2, 0xFFFFFFFF}, {"b\\c", 5, 26, 2, 0xFFFFFFFF}}, true},
        {"a\\\\c\\", true, {{"a", 5, 10, 2, 0xFFFFFFFF}, {"c", 5, 42, 2, 0xFFFFFFFF}}, true},
        {"[:BS:][:BS:]", true, {{"\\\\", 5, 10, 2, 0xFFFFFFFF}}, true},
        {"\\", true, {}, true},
        {"a\\b[:BS:]c", false, {{"a\\b[:BS:]c", 5, 10, 2, 0xFFFFFFFF}}, false},
        {"", true, {{"", 5, 10, 2, 0xFFFFFFFF}}, false},
    };
    for (const Case& c : cases) {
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

TEST_F(DrawProviderTest, AControlDrawsThroughTheFactorysBackEnd)
{
    Framework::UIHandler::Draw::Factory draws;
    EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, &draws);
    EXPECT_TRUE(draws.Destroy(nullptr));
    Framework::UI::Construct::Provider construct;
    std::unique_ptr<Framework::UI::IControl::IComposite> composite(
        Framework::UI::IControl::IFactory::ms_pInstance->CreateComposite());
    ASSERT_TRUE(composite->Create({}));
    {
        UIDoubles::TestControl control(Framework::UI::IControl::kButton);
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
