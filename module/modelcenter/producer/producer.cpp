/*
 * Turns console commands into map, camera and light actions. CProducer::Create makes three
 * producers, whose common base registers the words of a static table with the kernel's command
 * filter. A command message given to CProducer::OnMessage goes down the list until a producer
 * finds its word, copies the arguments into m_Args and calls its Run. The map producer answers by
 * posting messages to the kernel, while the other two call the environment's camera or light
 * directly. A table and the Run that serves it must be kept in step.
 */
#include "module/modelcenter/producer/producer.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/math/math3d.h"

namespace {

// Null while there is no kernel, so producers can be made or destroyed without one; their words
// are then simply not registered or unregistered.
ICommandFilter* ProducerCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// A console word of a producer: its argument count and usage text.
struct ProducerWord {
    const char* word;
    // Also the size m_Args is given before Run, so it must cover the highest index that Run reads
    // for the word.
    int args;
    // An empty text selects the form of Register that takes no usage.
    const char* usage;
};

// The base of the three producers: registers its words when made, unregisters them when
// destroyed, and hands its own console commands to Run with a copy of their arguments.
class CWordProducer : public IProducer {
public:
    // Keeps the pointer and not a copy, so the table must outlive the producer; the constexpr
    // tables below last for the whole program.
    CWordProducer(const ProducerWord* words, std::size_t count) : m_pWords(words), m_nCount(count)
    {
        if (ICommandFilter* commands = ProducerCommands()) {
            for (std::size_t i = 0; i < m_nCount; ++i) {
                if (*m_pWords[i].usage != '\0')
                    commands->Register(m_pWords[i].word, m_pWords[i].args, m_pWords[i].usage);
                else
                    commands->Register(m_pWords[i].word, m_pWords[i].args);
            }
        }
    }
    ~CWordProducer() override
    {
        // The filter is looked up again instead of being kept from the constructor, since the
        // kernel may be gone by now.
        if (ICommandFilter* commands = ProducerCommands()) {
            for (std::size_t i = 0; i < m_nCount; ++i)
                commands->Unregister(m_pWords[i].word);
        }
    }
    CWordProducer(const CWordProducer&) = delete;
    CWordProducer& operator=(const CWordProducer&) = delete;

    bool OnMessage(Framework::System::IMessage* message) override
    {
        // The type is tested before the static_cast below, which checks nothing itself. A null
        // message is refused here too, so CProducer may pass one on.
        if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
            return false;
        const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
        for (std::size_t i = 0; i < m_nCount; ++i) {
            if (command.word != m_pWords[i].word)
                continue;
            m_Args = command.args;
            // Makes the unchecked indexing in Run and Float stay in range: a missing argument
            // becomes an empty string and a surplus one is dropped. For "camera_target 1 2 3" the
            // table says 3, so Float(2) reads "3".
            m_Args.resize(static_cast<std::size_t>(m_pWords[i].args));  // the console counted them
            Run(command.word);
            // The word counts as taken even if Run finds nothing to act on, for instance when
            // there is no camera.
            return true;
        }
        return false;
    }

protected:
    // Acts on one of the producer's words; the arguments are in m_Args.
    virtual void Run(const std::string& word) = 0;

    // The index must be below the word's argument count in the table, as it is not checked here.
    float Float(std::size_t at) const { return Util::ToFloat(m_Args[at]); }

    std::vector<std::string> m_Args;

private:
    // Borrowed from the derived class's static table and never freed.
    const ProducerWord* m_pWords;
    std::size_t m_nCount;
};

// A word listed here without a branch in CMapProducer::Run is still registered and taken, but has
// no effect.
constexpr ProducerWord kMapWords[] = {
    {"show_loading", 0, "show_loading"},
    {"create_map", 3, "create_map [name] [width] [height]"},
    {"load_map", 1, "load_map [name]"},
    {"load_object", 1, "load_object [name]"},
    {"load_effect", 1, "load_effect [name]"},
    {"load_attribute", 1, "load_attribute [name]"},
    {"load_objectpack", 1, "load_objectpack [name]"},
    {"save_map", 1, "save_map [name]"},
    {"save_object", 1, "save_object [name]"},
    {"save_effect", 1, "save_effect [name]"},
    {"save_attribute", 1, "save_attribute [name]"},
    {"save_objectpack", 1, "save_objectpack [name]"},
    {"random_attribute", 4, "random_attribute [name] [with] [height] [node count]"},
};

class CMapProducer final : public CWordProducer {
public:
    CMapProducer() : CWordProducer(kMapWords, std::size(kMapWords)) {}

private:
    // Serves the words whose only argument is a name. Each of them has an argument count of 1 in
    // kMapWords, which guarantees that m_Args[0] exists.
    template <typename Message>
    void PostNamed()
    {
        PostMessageToKernel(new Message(m_Args[0]));
    }

    void Run(const std::string& word) override
    {
        if (word == "create_map")
            PostMessageToKernel(new CPDCreateMapMsg(m_Args[0], Util::ToInt(m_Args[1]), Util::ToInt(m_Args[2])));
        else if (word == "load_map")
            PostNamed<CPDLoadMapMsg>();
        else if (word == "load_object")
            PostNamed<CPDLoadObjectMsg>();
        else if (word == "load_effect")
            PostNamed<CPDLoadEffectMsg>();
        else if (word == "load_attribute")
            PostNamed<CPDLoadAttributeMsg>();
        else if (word == "load_objectpack")
            PostNamed<CPDLoadObjectPackMsg>();
        else if (word == "save_map")
            PostNamed<CPDSaveMapMsg>();
        else if (word == "save_object")
            PostNamed<CPDSaveObjectMsg>();
        else if (word == "save_effect")
            PostNamed<CPDSaveEffectMsg>();
        else if (word == "save_attribute")
            PostNamed<CPDSaveAttributeMsg>();
        else if (word == "save_objectpack")
            PostNamed<CPDSaveObjectPackMsg>();
        // "show_loading" and "random_attribute" are taken and do nothing else.
    }
};

constexpr ProducerWord kCameraWords[] = {
    {"camera_zoom", 1, "camera_zoom [distance]"},
    {"camera_horizontal", 1, "camera_horizontal [value]"},
    {"camera_vertical", 1, "camera_vertical [value]"},
    {"camera_target", 3, "camera_target [x] [y] [z]"},
};

class CCameraProducer final : public CWordProducer {
public:
    CCameraProducer() : CWordProducer(kCameraWords, std::size(kCameraWords)) {}

private:
    void Run(const std::string& word) override
    {
        // Asked for on each command and not stored, so a camera that is absent or replaced between
        // two commands leaves no stale pointer.
        C3DCamera* camera = EnvironmentCamera();
        if (camera == nullptr)
            return;
        if (word == "camera_zoom")
            camera->SetDistance(Float(0));  // a distance, not zoom steps
        else if (word == "camera_horizontal")
            camera->SetHorizontalAngle(Float(0));
        else if (word == "camera_vertical")
            camera->SetVerticalAngle(Float(0));
        else if (word == "camera_target")
            camera->SetTargetPos(Float(0), Float(1), Float(2));
    }
};

// The usage texts are empty, so these words are registered with their argument counts alone.
constexpr ProducerWord kLightWords[] = {
    {"ambientlightintensity", 1, ""},     {"ambientlight_color", 3, ""},     {"directionallight_dir", 3, ""},
    {"directionallight_color", 3, ""},    {"directionallight_intensity", 1, ""},
    {"dirbacklight_dir", 3, ""},          {"dirbacklight_color", 3, ""},     {"dirbacklight_intensity", 1, ""},
    {"shadelight_pos", 3, ""},            {"shadelight_distance", 1, ""},
};

class CLightProducer final : public CWordProducer {
public:
    CLightProducer() : CWordProducer(kLightWords, std::size(kLightWords)) {}

private:
    void Run(const std::string& word) override
    {
        // Fetched anew for each command, like the camera; without a light the command is taken and
        // changes nothing.
        C3DLight* light = EnvironmentLight();
        if (light == nullptr)
            return;
        if (word == "ambientlightintensity")
            light->SetAmbientIntensity(Float(0));
        else if (word == "ambientlight_color")
            light->SetAmbientColor(Float(0), Float(1), Float(2));
        else if (word == "directionallight_dir")
            light->SetDirection(Float(0), Float(1), Float(2));
        else if (word == "directionallight_color")
            light->SetDirectionColor(Float(0), Float(1), Float(2));
        else if (word == "directionallight_intensity")
            light->SetDirectionIntensity(Float(0));
        else if (word == "shadelight_pos")
            light->SetShadePos(Float(0), Float(1), Float(2));
        else if (word == "shadelight_distance")
            light->SetShadeDistance(Float(0));
        // The back light words are taken and do nothing else.
    }
};

} // namespace

CProducer::~CProducer()
{
    // Destroys the producers one by one in the order they were made, so their words are
    // unregistered in that order as well, before the vector is emptied.
    for (auto& producer : m_Producers)
        producer.reset();
    m_Producers.clear();
}

void CProducer::Create()
{
    // A second set of producers would register the same words again.
    if (!m_Producers.empty())
        return;
    m_Producers.push_back(std::make_unique<CMapProducer>());
    m_Producers.push_back(std::make_unique<CCameraProducer>());
    m_Producers.push_back(std::make_unique<CLightProducer>());
}

bool CProducer::OnMessage(Framework::System::IMessage* message)
{
    // The three tables share no word, so the order decides only how soon a command is found.
    // Before Create the list is empty and every message is declined.
    for (auto& producer : m_Producers) {
        if (producer->OnMessage(message))
            return true;
    }
    return false;
}
