// The producers: the console words of the map, camera and light producers and what each does, and
// the light words that the 3-D environment registers too.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "camera_fake.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/producer/producer.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/util/util.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The console line as the console hands it on: the word and its arguments.
CConsoleCommandMsg ConsoleLine(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    // The added space closes the last token, which would otherwise be lost; several spaces in a
    // row give no empty tokens because an empty token is not pushed.
    for (const char c : line + " ") {
        if (c != ' ') {
            token += c;
        } else if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    }
    // The line must hold at least one word, since front() on an empty vector is undefined. The
    // word is copied out before the erase, which leaves only the arguments.
    const std::string word = tokens.front();
    tokens.erase(tokens.begin());
    return CConsoleCommandMsg(word, tokens, line);
}

// Feeds console lines straight to a CProducer and reads the results from the fakes around it:
// camera and light words end in the logs of the fake environment, map words in the messages kept
// by the kernel. Run skips the command filter, so the number of arguments is not checked on this
// path, and it answers whether the producer took the line. The filter is used directly by the test
// of the registered words.
class ProducerTest : public ::testing::Test {
protected:
    // Without Create the producer takes no command, so this has to come before any Run.
    void SetUp() override { producer.Create(); }
    bool Run(const std::string& line)
    {
        CConsoleCommandMsg command = ConsoleLine(line);
        return producer.OnMessage(&command);
    }
    // The name a one-name map message of one of the kinds carries; empty for any other message.
    template <typename... Kinds>
    static std::string NameOf(const Framework::System::IMessage& message)
    {
        // The fold compares the message's type with each kind in turn and casts only on a match,
        // so a type outside the list leaves the name empty.
        std::string name;
        ((message.GetType() == Kinds::kType ? void(name = static_cast<const Kinds&>(message).m_strName) : void()), ...);
        return name;
    }
    // The names and numbers the map messages carried, as "id name" (and the size).
    std::vector<std::string> MapMessages() const
    {
        std::vector<std::string> out;
        // A message of an unexpected type is not dropped: it is listed with its id and an empty
        // name, so that a stray post makes the comparison fail.
        for (const auto& message : kernel.posted) {
            const std::uint32_t type = message->GetType();
            if (type == CPDCreateMapMsg::kType) {
                const auto& m = static_cast<const CPDCreateMapMsg&>(*message);
                // The line "create_map field 64 -2" becomes "30050001 field 64 -2".
                out.push_back(Util::Format("%08x %s %d %d", type, m.m_strName.c_str(), m.m_nWidth, m.m_nHeight));
            } else {
                // Every other map message carries one name.
                out.push_back(Util::Format("%08x %s", type, NameOf<CPDLoadMapMsg, CPDLoadObjectMsg, CPDLoadEffectMsg,
                                                            CPDLoadAttributeMsg, CPDLoadObjectPackMsg, CPDSaveMapMsg,
                                                            CPDSaveObjectMsg, CPDSaveEffectMsg, CPDSaveAttributeMsg,
                                                            CPDSaveObjectPackMsg>(*message).c_str()));
            }
        }
        return out;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    FakeEnvironment environment;
    // Declared last and so destroyed first, while the kernel's command filter is still there for
    // the destructor to unregister the words.
    CProducer producer;
};

TEST_F(ProducerTest, TheCameraWordsSetTheCameraDirectly)
{
    EXPECT_EQ(producer.GetId(), 9);
    EXPECT_TRUE(Run("camera_zoom 30"));
    EXPECT_TRUE(Run("camera_horizontal 1.5"));
    EXPECT_TRUE(Run("camera_vertical -0.25"));
    // The third coordinate is not a number and is read as 0; the line is still taken.
    EXPECT_TRUE(Run("camera_target 1 2.5 x"));
    EXPECT_THAT(environment.camera.log,
                ElementsAre("SetDistance 30", "SetHorizontalAngle 1.5", "SetVerticalAngle -0.25", "SetTargetPos 1 2.5 0"));
    EXPECT_EQ(environment.camera.zoom, 0.0f) << "a distance, not zoom steps";
}

TEST_F(ProducerTest, TheMapWordsPostTheirMessagesForTheMapTool)
{
    // The lines stand in the order of their message ids, which are printed in hexadecimal, so the
    // tenth ends in 3005000a. The negative height goes through unchanged.
    const char* lines[] = {"create_map field 64 -2", "load_map a", "load_object b", "load_effect c",
                           "load_attribute d", "load_objectpack e", "save_map f", "save_object g",
                           "save_effect h", "save_attribute i", "save_objectpack j"};
    for (const char* line : lines)
        EXPECT_TRUE(Run(line)) << line;
    EXPECT_THAT(MapMessages(), ElementsAre("30050001 field 64 -2", "30050002 a", "30050003 b", "30050004 c", "30050005 d",
                                           "30050006 e", "30050007 f", "30050008 g", "30050009 h", "3005000a i",
                                           "3005000b j"));
    kernel.posted.clear();
    // These two words are taken, yet they post no message.
    EXPECT_TRUE(Run("show_loading"));
    EXPECT_TRUE(Run("random_attribute a 1 2 3"));
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(ProducerTest, TheLightWordsSetTheLightAndTheBackLightWordsAreOnlyTaken)
{
    // Ten lines are taken but seven calls are expected, because the three dirbacklight words do
    // nothing to the light. The words must be spelled exactly so: the ambient intensity has no
    // underscore, while the ambient colour has one.
    const char* lines[] = {"ambientlightintensity 0.5", "ambientlight_color 1 0.5 0", "directionallight_dir 0 -1 0",
                           "directionallight_color 0.25 0.25 0.25", "directionallight_intensity 2",
                           "dirbacklight_dir 1 1 1", "dirbacklight_color 1 1 1", "dirbacklight_intensity 1",
                           "shadelight_pos 10 20 30", "shadelight_distance 40"};
    for (const char* line : lines)
        EXPECT_TRUE(Run(line)) << line;
    EXPECT_THAT(environment.light.log,
                ElementsAre("light SetAmbientIntensity 0.5", "light SetAmbientColor 1 0.5 0", "light SetDirection 0 -1 0",
                            "light SetDirectionColor 0.25 0.25 0.25", "light SetDirectionIntensity 2",
                            "light SetShadePos 10 20 30", "light SetShadeDistance 40"));
}

TEST_F(ProducerTest, OtherMessagesAndWordsPassAndNothingActsWithoutAnEnvironment)
{
    EXPECT_FALSE(Run("camera_other 1"));
    EXPECT_FALSE(producer.OnMessage(nullptr));
    // The fixture's environment is present here, so the refusal comes from the missing Create and
    // not from a lack of something to act on.
    CProducer unmade;
    CConsoleCommandMsg zoom = ConsoleLine("camera_zoom 3");
    EXPECT_FALSE(unmade.OnMessage(&zoom)) << "no producers before Create";
}

// The words are registered while the producers live, with their usage texts.
TEST_F(ProducerTest, TheWordsAreRegisteredForTheProducersLife)
{
    std::vector<std::string> found;
    // Complete gathers the registered words that begin with the prefix; the test does not rely on
    // their order.
    kernel.GetCommandFilter()->Complete("camera_", found);
    EXPECT_THAT(found, ::testing::UnorderedElementsAre("camera_zoom", "camera_horizontal", "camera_vertical", "camera_target"));
    // The word takes three arguments and gets two, so Parse gives no message at all.
    CConsoleCommandMsg* wrong = kernel.GetCommandFilter()->Parse("camera_target 1 2");
    EXPECT_EQ(wrong, nullptr) << "a word with the wrong number of arguments never reaches the producers";
    // Does nothing for the expected null, but frees the message if Parse did return one, since a
    // failed EXPECT does not stop the test.
    delete wrong;
    {
        // A second producer registers the same words and takes them away again when the block
        // ends. The fixture's own producer is still alive then, yet its words are gone too,
        // because they are removed by name.
        CProducer other;
        other.Create();
    }
    // Still holds the four camera words from the first call, which would make the check for an
    // empty list fail.
    found.clear();
    kernel.GetCommandFilter()->Complete("shadelight", found);
    EXPECT_TRUE(found.empty()) << "a producer's destructor unregisters its words";
}

// An environment that registers the seven light words it shares with the light producer and takes
// them first, as the 3-D environment does ahead of the producer among the system models.
class SharedWordsEnvironment final : public ISystemModel {
public:
    // The producer's other light words, ambientlight_color and the two shadelight words, are left
    // out, so that they can still pass through to it.
    static constexpr const char* kWords[] = {"ambientlightintensity", "directionallight_dir", "directionallight_color",
                                             "directionallight_intensity", "dirbacklight_dir", "dirbacklight_color",
                                             "dirbacklight_intensity"};
    explicit SharedWordsEnvironment(RecordingKernel& kernel)
    {
        for (const char* word : kWords)
            kernel.GetCommandFilter()->Register(word, 1);
    }
    std::int32_t GetId() const override { return 7; }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // The cast is unchecked, so this model may only be handed console commands, as the walk
        // below does.
        const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
        for (const char* word : kWords) {
            // The whole word has to match; answering true is what ends the walk before the
            // producer is asked.
            if (command.word == word) {
                taken.push_back(command.word);
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> taken;
};

// A console that keeps the lines printed on it.
class PrintedConsole final : public Framework::System::Support::IConsole {
public:
    // Registering makes this the console that printed lines go to, so it must exist before the
    // words whose reports are wanted are registered.
    PrintedConsole() { Register(this); }
    ~PrintedConsole() override { Unregister(); }
    void Execute(const std::string&) override {}
    void Print(const std::string& line) override { printed.push_back(line); }
    Framework::System::Support::Console::IDisplay* GetDisplay() override { return nullptr; }
    std::vector<std::string> printed;
};

TEST(ProducerSharedWordsTest, TheSharedLightWordsAreReportedOnceAndReachTheEnvironmentFirst)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    PrintedConsole console;
    FakeEnvironment light;
    // Built before the producer's Create, so the environment owns the shared words first and the
    // producer's registrations are the ones reported.
    SharedWordsEnvironment environment(kernel);
    CProducer producer;
    producer.Create();
    // Other lines may be printed as well, so only the reports of a repeated word are kept; they
    // stay in the order the producer registers its words.
    std::vector<std::string> already;
    for (const std::string& line : console.printed) {
        if (line.find("Already Registered") != std::string::npos)
            already.push_back(line);
    }
    EXPECT_THAT(already, ElementsAreArray({"ambientlightintensity Already Registered",
                                           "directionallight_dir Already Registered",
                                           "directionallight_color Already Registered",
                                           "directionallight_intensity Already Registered",
                                           "dirbacklight_dir Already Registered", "dirbacklight_color Already Registered",
                                           "dirbacklight_intensity Already Registered"}));
    // The walk offers the environment first; the word ends there.
    CConsoleCommandMsg shared = ConsoleLine("directionallight_dir 0 -1 0");
    // The order of the array is the order of asking. With the producer first, the shared word
    // would reach the light and never the environment.
    ISystemModel* walk[] = {&environment, &producer};
    for (ISystemModel* model : walk) {
        if (model->OnMessage(&shared))
            break;
    }
    EXPECT_THAT(environment.taken, ElementsAre("directionallight_dir"));
    EXPECT_TRUE(light.light.log.empty());
    // A light word of the producer's own still reaches it.
    CConsoleCommandMsg own = ConsoleLine("shadelight_distance 5");
    // The environment answers false for this word, so the loop goes on to the producer, which sets
    // the light.
    for (ISystemModel* model : walk) {
        if (model->OnMessage(&own))
            break;
    }
    EXPECT_THAT(light.light.log, ElementsAre("light SetShadeDistance 5"));
}

} // namespace
