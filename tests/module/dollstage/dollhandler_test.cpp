// The doll factory and the doll handler: the damage numbers' file and its refresh, creation by
// kind, the handler's order of work and its console words.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "damage_file.h"
#include "data_installation.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/handler.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace DollHandlerTesting {

using Framework::DollStage::DamageEffect;
using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;
using Framework::DollStage::Doll::Factory::ReadDamageEffect;
namespace Doll = Framework::DollStage::Doll;

// Splits on newlines and keeps the empty lines between them: "a\n\nb" gives "a", "" and "b". A
// newline at the very end adds no empty last element, because the loop stops once start reaches
// the text's size, and empty text gives an empty list.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On a last line without a newline, end is npos and the count end - start is far too
        // large; substr cuts it to what is left of the text.
        lines.emplace_back(text.substr(start, end - start));
        // The npos case needs its own branch: npos + 1 wraps to 0, which would start the loop over
        // from the first line without end.
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(DamageEffectFile, LinesFillTracksThenValues)
{
    const DamageEffect damage = ReadDamageEffect(Lines(DamageFile::kEightLines));
    EXPECT_EQ(damage.alpha.GetSpans().size(), 2u); // 6 cells: 2 pairs, the sixth ignored
    EXPECT_FLOAT_EQ(damage.alpha.Get(250, 0), 0.75f);
    EXPECT_FLOAT_EQ(damage.scale.Get(500, 0), 3.0f); // the second line is the scale
    EXPECT_FLOAT_EQ(damage.height.Get(500, 0), 15.0f);
    EXPECT_EQ(damage.move.GetSpans().size(), 3u); // the fourth line is the move
    EXPECT_FLOAT_EQ(damage.move.Get(250, 0), 10.0f);
    EXPECT_EQ(damage.duration, 1500u);
    EXPECT_EQ(damage.longDuration, 3000u);
    EXPECT_FLOAT_EQ(damage.secondScale, 1.5f);
    EXPECT_EQ(damage.alpha.GetLength(), 1000);
    EXPECT_FALSE(damage.alpha.IsElapsedBase());
}

TEST(DamageEffectFile, ShortLinesLeaveZeros)
{
    // Lines are told apart by position: after the header come alpha, scale, height, move,
    // duration, long duration and second scale. "scale,5" holds half a pair and so makes no span,
    // while "move,x,y" is a full pair whose cells both read 0 and still makes one.
    const DamageEffect damage = ReadDamageEffect({"header", "alpha", "scale,5", "", "move,x,y", "duration", "long", "s"});
    EXPECT_TRUE(damage.alpha.GetSpans().empty());
    EXPECT_FLOAT_EQ(damage.alpha.Get(500, 0), 0.0f);
    EXPECT_TRUE(damage.scale.GetSpans().empty());
    EXPECT_EQ(damage.move.GetSpans().size(), 1u); // cells without digits read 0
    EXPECT_EQ(damage.duration, 0u);
    EXPECT_EQ(damage.longDuration, 0u);
    EXPECT_FLOAT_EQ(damage.secondScale, 0.0f);
    // With no lines at all, not even the header, the reader still returns a usable table with
    // empty tracks.
    EXPECT_TRUE(ReadDamageEffect({}).move.GetSpans().empty());
}

// A create message of any kind.
class KindCreate final : public ICreateDollMsg {
public:
    // The kind is whatever the test passes, independent of the message's class, so a message can
    // name the human kind without being a CCreateHumanDollMsg.
    KindCreate(std::uint32_t doll, std::uint32_t kind) : ICreateDollMsg(doll), m_kind(kind) {}
    std::uint32_t GetType() const override { return 0x20020001; }
    std::uint32_t GetCreateKind() const override { return m_kind; }

private:
    std::uint32_t m_kind;
};

// A doll that counts what it is offered and takes everything.
class CountingDoll final : public IDoll {
public:
    // The vector is held by reference and must outlive every message the doll is offered. The
    // destructor does not touch it, so the registry may delete the doll in TearDown, after a
    // test's local vector has gone.
    CountingDoll(std::uint32_t id, std::vector<std::uint32_t>& seen) : m_id(id), m_seen(seen) {}
    std::uint32_t GetId() const override { return m_id; }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        m_seen.push_back(message->GetType());
        return true;
    }
    // The human class puts the doll on a list that both ticks and console words walk, so either
    // kind of message can reach it.
    DollClass GetClass() const override { return DollClass::Human; }

private:
    std::uint32_t m_id;
    std::vector<std::uint32_t>& m_seen;
};

// Builds the stage from the kernel up to the handler and takes it down in reverse. The tests reach
// the parts through the handler's messages or call the factory and registry directly.
class DollHandlerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        console = std::make_unique<Framework::System::Support::Console::Provider>();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire");
        // The file has to be on the disk before the factory is made, so that it is there whenever
        // the factory first reads its table.
        data->Write("Effect/damageeffect.csv", std::string(DamageFile::kEightLines));
        factory = std::make_unique<Doll::Factory::Provider>();
        registry = std::make_unique<Doll::Reference::Provider>();
        handler = std::make_unique<Doll::Handler::Provider>();
    }

    void TearDown() override
    {
        // The handler goes first because its console words live in the kernel's command filter and
        // are withdrawn when it is destroyed. A test may have reset it already; a second reset of
        // an empty pointer does nothing.
        handler.reset();
        registry.reset();
        factory.reset();
        data.reset();
        console.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    // Hands the command straight to the handler, without typing it through the console, and
    // returns the handler's answer. That answer says whether the word was taken, not whether its
    // work succeeded.
    bool Say(const std::string& word, std::vector<std::string> args)
    {
        CConsoleCommandMsg command(word, std::move(args), word);
        return handler->OnMessage(&command);
    }

    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<Framework::System::Support::Console::Provider> console;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<Doll::Factory::Provider> factory;
    std::unique_ptr<Doll::Reference::Provider> registry;
    std::unique_ptr<Doll::Handler::Provider> handler;
};

TEST_F(DollHandlerTest, FactoryReadsTheFileAndRefreshesFromTheDisk)
{
    EXPECT_EQ(factory->GetDamageTable().duration, 1500u);
    // The second version differs in values that can be worked out: scale runs from 1 at 0 to 9 at
    // 1000, so at 500 it is 1 + 8 * 0.5 = 5. Alpha has a single key at 0, and its 0.25 still holds
    // at 600.
    data->Write("Effect/damageeffect.csv", "header\nalpha,0,0.25\nscale,0,1,1000,9\nheight\nmove\nduration,700\n");
    // Writing the file alone changes nothing: the table keeps the old 1500 until the console word
    // asks for a refresh.
    EXPECT_EQ(factory->GetDamageTable().duration, 1500u);
    EXPECT_TRUE(Say("refresh_damage", {}));
    const DamageEffect& damage = factory->GetDamageTable();
    EXPECT_EQ(damage.duration, 700u);
    EXPECT_FLOAT_EQ(damage.alpha.Get(600, 0), 0.25f);
    EXPECT_FLOAT_EQ(damage.scale.Get(500, 0), 5.0f);
}

TEST_F(DollHandlerTest, MissingSplitScriptReloadsToNothing)
{
    EXPECT_EQ(factory->GetSplitScript(), nullptr);
    // The word counts as taken even though there is no script to load; the failure shows only in
    // the result of ReloadSplit itself.
    EXPECT_TRUE(Say("reload_split", {}));
    EXPECT_FALSE(factory->ReloadSplit());
}

TEST_F(DollHandlerTest, CreateWithoutStrategyMakesNothingAndIsTaken)
{
    // A create message of none of the program's classes makes no doll, whatever its kind.
    for (const std::uint32_t kind : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 12u}) {
        KindCreate create(50, kind);
        EXPECT_TRUE(handler->OnMessage(&create)) << kind;
        // OnMessage answers true whether or not a doll was made, so the empty registry and the
        // factory's null are what prove that nothing was created.
        EXPECT_EQ(registry->Find(50), nullptr) << kind;
        EXPECT_EQ(factory->Create(&create), nullptr) << kind;
    }
}

// Strategies of the human create message; each makes a counting doll of the message's id.
class HumanStrategy final : public Doll::Factory::KindStrategy<CCreateHumanDollMsg> {
protected:
    // The doll is allocated with new and handed over raw; on the handler's path it ends up in the
    // registry, which deletes it.
    IDoll* Make(const CCreateHumanDollMsg& message) override { return new CountingDoll(message.GetDollId(), seen); }

public:
    // Shared by all dolls this strategy makes. They refer to it directly, so the strategy has to
    // stay alive as long as they are offered messages.
    std::vector<std::uint32_t> seen;
};

class LateHumanStrategy final : public Doll::Factory::KindStrategy<CCreateHumanDollMsg> {
protected:
    // Returns null so that a mix-up shows: had this strategy replaced the first one, the human
    // create message below would leave no doll 60.
    IDoll* Make(const CCreateHumanDollMsg&) override { return nullptr; }
};

TEST_F(DollHandlerTest, StrategiesFillTheSlotsOfTheirKindsAndMakeOnlyTheirMessages)
{
    using Doll::Factory::MakeStrategy;
    // Each entry pairs a kind with the function that makes its strategy. A null function leaves
    // the kind without one, the first strategy for a kind keeps the slot, and a kind outside the
    // table is passed over.
    const Doll::Factory::StrategySlot slots[] = {
        {ICreateDollMsg::kEditor, nullptr},
        {ICreateDollMsg::kHuman, &MakeStrategy<HumanStrategy>},
        {ICreateDollMsg::kHuman, &MakeStrategy<LateHumanStrategy>}, // the slot is taken
        {12, &MakeStrategy<HumanStrategy>},                          // beyond the table
    };
    // Assignment alone would build the new factory while the old one is alive and run the old
    // destructor last. Resetting first keeps the two from overlapping.
    factory.reset();
    factory = std::make_unique<Doll::Factory::Provider>(slots);
    EXPECT_NE(dynamic_cast<HumanStrategy*>(factory->GetStrategy(ICreateDollMsg::kHuman)), nullptr);
    EXPECT_EQ(factory->GetStrategy(ICreateDollMsg::kEditor), nullptr);
    EXPECT_EQ(factory->GetStrategy(12), nullptr);

    CCreateHumanDollMsg human(60);
    EXPECT_TRUE(handler->OnMessage(&human));
    ASSERT_NE(registry->Find(60), nullptr);

    // The kind leads to the human strategy, but KindStrategy also checks the message's class and
    // never calls Make for this one.
    KindCreate notAHuman(61, ICreateDollMsg::kHuman); // the kind without the human message
    EXPECT_TRUE(handler->OnMessage(&notAHuman));
    EXPECT_EQ(registry->Find(61), nullptr);
    CCreateFieldItemDollMsg item(62);
    // Calling the strategy directly skips the lookup by kind, so here its own check of the
    // message's class does the refusing.
    EXPECT_EQ(factory->GetStrategy(ICreateDollMsg::kHuman)->Create(&item), nullptr);
    EXPECT_EQ(factory->Create(&item), nullptr);
}

TEST_F(DollHandlerTest, TraceAloneDropsOnlySwitchedOnTracesWhileOff)
{
    std::vector<std::uint32_t> seen;
    // The registry owns the doll from here on.
    registry->Register(7, new CountingDoll(7, seen));
    struct Case {
        const char* argument;
        std::uint8_t on;
        bool reaches;
    };
    // Only one of the four pairs is dropped: the setting "0" with a trace that switches on. A
    // trace that switches off passes under either setting.
    const Case cases[] = {{"0", 1, false}, {"0", 0, true}, {"1", 1, true}, {"1", 0, true}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Say("settracealone", {c.argument}));
        // Cleared after the console word, so that the count below covers the trace alone.
        seen.clear();
        CBloodTraceEffectMsg trace(7);
        trace.m_byOn = c.on;
        // A dropped trace is answered true as well; only the doll's log tells the cases apart.
        EXPECT_TRUE(handler->OnMessage(&trace));
        EXPECT_EQ(seen.size(), c.reaches ? 1u : 0u) << c.argument << " " << int(c.on);
    }
}

TEST_F(DollHandlerTest, ShowEffectNameSetsTheDisplayFlag)
{
    // A reference to the kernel's live flags, so each check below sees what the last word wrote.
    auto& flags = kernel->GetPropertyManager()->GetDisplayFlags();
    EXPECT_TRUE(Say("show_effectname", {"1"}));
    EXPECT_EQ(flags.effectName, 1);
    // Anything but "1" switches the names off, be it another number or a word without digits.
    EXPECT_TRUE(Say("show_effectname", {"2"}));
    EXPECT_EQ(flags.effectName, 0);
    // Switched on again first; otherwise the 0 after "yes" could be left over from the "2".
    EXPECT_TRUE(Say("show_effectname", {"1"}));
    EXPECT_TRUE(Say("show_effectname", {"yes"}));
    EXPECT_EQ(flags.effectName, 0);
}

TEST_F(DollHandlerTest, DestroyAndRouteGoThroughTheRegistry)
{
    std::vector<std::uint32_t> seen;
    registry->Register(7, new CountingDoll(7, seen));
    CTimeMsg tick(0, 0, 0);
    EXPECT_TRUE(handler->OnMessage(&tick));
    EXPECT_TRUE(Say("unknown_word", {})) << "the human takes it";
    EXPECT_EQ(seen.size(), 2u) << "the human saw the tick and the console word";

    CDestroyDollMsg destroy(7);
    EXPECT_TRUE(handler->OnMessage(&destroy));
    EXPECT_EQ(registry->Find(7), nullptr);
    // The second destroy finds no doll 7 any more, yet the message is still answered true.
    EXPECT_TRUE(handler->OnMessage(&destroy)) << "an unknown id is still taken";
}

TEST_F(DollHandlerTest, ADescriptionBindingReachesTheDescriptionFactory)
{
    // The factory is not passed to the handler, so it has to exist before the binding is sent.
    Doll::Linked::AnimDesc::Factory descriptions;
    constexpr DollCategory kTool{DollCategory::NONE, 0};
    CBindAnimDescMsg bind(kTool, "viewer/body.skel", "");
    EXPECT_TRUE(handler->OnMessage(&bind));
    EXPECT_EQ(descriptions.Get(kTool)->GetSkeleton(), "viewer/body.skel");
    EXPECT_TRUE(descriptions.Get(kTool)->IsKnown());
    CBindAnimDescMsg unbind(kTool, "", "");
    EXPECT_TRUE(handler->OnMessage(&unbind));
    EXPECT_FALSE(descriptions.Get(kTool)->IsKnown());
}

TEST_F(DollHandlerTest, WordsAreRegisteredForTheHandlersLifetime)
{
    // Asks the kernel's command filter for all words that begin with the prefix, which shows what
    // is registered at that moment.
    const auto words = [this](const std::string& prefix) {
        std::vector<std::string> found;
        kernel->GetCommandFilter()->Complete(prefix, found);
        return found;
    };
    EXPECT_THAT(words("show_effect"), ::testing::ElementsAre("show_effectname"));
    EXPECT_THAT(words("re"), ::testing::IsSupersetOf({"refresh_damage", "reload_split"}));
    // Destroying the handler has to withdraw its words and clear the static instance, while the
    // kernel and its filter live on.
    handler.reset();
    EXPECT_THAT(words("show_effect"), ::testing::IsEmpty());
    EXPECT_THAT(words("re"), ::testing::IsEmpty());
    EXPECT_EQ(IDoll::IHandler::ms_pInstance, nullptr);
}

} // namespace DollHandlerTesting
