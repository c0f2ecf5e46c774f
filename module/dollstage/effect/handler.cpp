/*
 * Routes effect requests by message type: making and removing instances goes to the factory,
 * playing and stopping them by id goes to the reference. Console words, apart from the refresh,
 * are parsed into the same request messages and posted to the kernel, so a typed command is
 * carried out by the same switch as a request from code. Factory and reference are read from their
 * global pointers for each message, and a request whose target is missing is dropped without an
 * error.
 */
#include "module/dollstage/effect/handler.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Effect {

namespace {

namespace EffectMsg = Framework::DollStage::Message::Effect;

// One console word as the kernel's command filter gets it. The handler's constructor and
// destructor both walk the table of these, so a word added there is also removed again.
struct EffectWord {
    const char* word;
    // Counts single arguments, so a position counts as three: effectplayp2p has 5 numbers + 3 + 3
    // = 11, effectplayp2d has 5 + 3 + 1 doll = 9.
    int count;
    const char* usage;
};

// Each word here needs its branch in OnConsoleCommand, which compares the same spelling; a word
// without one is registered but not taken.
constexpr EffectWord kEffectWords[] = {
    {"effectreg", 3, "[id] [doll] [effectid]"},
    {"effectplay", 5, "[id] [scene] [loop] [start] [lifetime]"},
    {"effectregplay", 6, "[id] [doll] [effectid] [scene] [lifetime] [loop]"},
    {"effectplayp2p", 11, "[id] [scene] [start] [lifetime] [flytime] [startpos] [endpos]"},
    {"effectplayp2d", 9, "[id] [scene] [start] [lifetime] [flytime] [startpos] [enddoll]"},
    {"refresh_effect", 0, ""},
};

// OnMessage tests for a plain range, so Register must keep the lowest request type and PlayActor
// the highest. A new request outside these bounds would not reach the switch.
constexpr std::uint32_t kFirstEffectRequest = EffectMsg::Register::kType;
constexpr std::uint32_t kLastEffectRequest = EffectMsg::PlayActor::kType;

// The arguments of a console line, read by kind.
class EffectArgs {
public:
    explicit EffectArgs(const CConsoleCommandMsg& command) : m_command(command) {}
    // Used for effect instance and doll ids, while effect ids, scenes, loops and times go through
    // Decimal: "10" is 16 as an id but 10 as a scene.
    std::uint32_t Hex(std::uint32_t index) const { return Util::HexToInt(m_command.GetArg(index)); }
    std::uint32_t Decimal(std::uint32_t index) const { return static_cast<std::uint32_t>(Util::ToInt(m_command.GetArg(index))); }
    // Takes three arguments in a row, so Position(5) reads 5, 6 and 7 and the next free index is
    // 8.
    Platform::Vector3 Position(std::uint32_t first) const
    {
        return {Util::ToFloat(m_command.GetArg(first)), Util::ToFloat(m_command.GetArg(first + 1)),
                Util::ToFloat(m_command.GetArg(first + 2))};
    }

private:
    // Held by reference, so the reader must not outlive the command it was built from.
    const CConsoleCommandMsg& m_command;
};

// A flight request of the arguments "id scene start lifetime flytime x y z ...", its target
// left to the caller.
template <typename Request>
Request* Flight(const EffectArgs& args)
{
    // Request can be any message type with these members. The caller must fill in the target and
    // then post the message.
    auto* m = new Request();
    m->m_dwId = args.Hex(0);
    m->m_dwScene = args.Decimal(1);
    m->m_dwStart = args.Decimal(2);
    m->m_dwLifetime = args.Decimal(3);
    m->m_dwFlyTime = args.Decimal(4);
    m->m_StartPos = args.Position(5);
    return m;
}

} // namespace

Handler::Handler()
{
    // The words are registered only if the driver kernel already exists at this point, so it has
    // to be created before the handler.
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        for (const EffectWord& word : kEffectWords)
            kernel->GetCommandFilter()->Register(word.word, word.count, word.usage);
    }
    Register(this);
}

Handler::~Handler()
{
    // Construction is undone in reverse: the handler stops being the instance before its words are
    // taken away.
    Unregister();
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        for (const EffectWord& word : kEffectWords)
            kernel->GetCommandFilter()->Unregister(word.word);
    }
}

bool Handler::OnMessage(Framework::System::IMessage* message)
{
    const std::uint32_t id = message->GetType();
    if (id >= kFirstEffectRequest && id <= kLastEffectRequest) {
        OnEffectMessage(id, message);
        return true;
    }
    // The type test comes first because the cast is valid only for a console message. A word that
    // is not the handler's falls through to the reference like other messages.
    if (id == CConsoleCommandMsg::kType && OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message)))
        return true;
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance)
        reference->OnMessage(message);
    return false;
}

void Handler::Destroy(std::uint32_t id)
{
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance)
        reference->Destroy(id);
}

void Handler::OnEffectMessage(std::uint32_t id, Framework::System::IMessage* message)
{
    IEffect::IFactory* factory = IEffect::IFactory::ms_pInstance;
    IEffect::IReference* reference = IEffect::IReference::ms_pInstance;
    // The type alone decides which class the message is cast to, so each kType must belong to
    // exactly one message class.
    switch (id) {
    case EffectMsg::Register::kType:
        if (const auto* m = static_cast<const EffectMsg::Register*>(message); factory != nullptr)
            factory->Register(m->m_dwDoll, m->m_dwId, m->m_dwEffectId);
        break;
    case EffectMsg::Unregister::kType:
        if (factory != nullptr)
            factory->Unregister(static_cast<const EffectMsg::Unregister*>(message)->m_dwId);
        break;
    case EffectMsg::RegisterPlay::kType: {
        const auto* m = static_cast<const EffectMsg::RegisterPlay*>(message);
        // Registering comes first because Play finds the instance by its id. A live instance with
        // the same effect id is kept by the factory and simply played again, from start 0.
        if (factory != nullptr)
            factory->Register(m->m_dwDoll, m->m_dwId, m->m_dwEffectId);
        if (reference != nullptr)
            reference->Play(m->m_dwId, m->m_dwScene, m->m_dwLoop, 0, m->m_dwLifetime);
        break;
    }
    case EffectMsg::Play::kType:
        if (const auto* m = static_cast<const EffectMsg::Play*>(message); reference != nullptr)
            reference->Play(m->m_dwId, m->m_dwScene, m->m_dwLoop, m->m_dwStart, m->m_dwLifetime);
        break;
    case EffectMsg::PlayPosToPos::kType:
        if (const auto* m = static_cast<const EffectMsg::PlayPosToPos*>(message); reference != nullptr)
            reference->PlayPosToPos(m->m_dwId, m->m_dwScene, m->m_StartPos, m->m_EndPos, m->m_dwStart, m->m_dwLifetime,
                                    m->m_dwFlyTime);
        break;
    case EffectMsg::PlayPosToDoll::kType:
        if (const auto* m = static_cast<const EffectMsg::PlayPosToDoll*>(message); reference != nullptr)
            reference->PlayPosToDoll(m->m_dwId, m->m_dwScene, m->m_StartPos, m->m_dwEndDoll, m->m_dwStart, m->m_dwLifetime,
                                     m->m_dwFlyTime);
        break;
    case EffectMsg::Stop::kType:
        if (reference != nullptr)
            reference->Stop(static_cast<const EffectMsg::Stop*>(message)->m_dwId);
        break;
    case EffectMsg::RegisterLine::kType:
        if (const auto* m = static_cast<const EffectMsg::RegisterLine*>(message); factory != nullptr)
            factory->RegisterLine(m->m_dwDoll, m->m_dwId, m->m_dwEffectId, m->m_strLine);
        break;
    case EffectMsg::PlayStand::kType:
        if (const auto* m = static_cast<const EffectMsg::PlayStand*>(message); reference != nullptr)
            reference->PlayStand(m->m_dwId, m->m_dwScene, m->m_dwLoop, m->m_dwStart, m->m_dwLifetime);
        break;
    case EffectMsg::PlayPos::kType:
        if (const auto* m = static_cast<const EffectMsg::PlayPos*>(message); reference != nullptr)
            reference->PlayPos(m->m_dwId, m->m_dwScene, m->m_Pos, m->m_Dir, m->m_dwLoop, m->m_dwStart, m->m_dwLifetime);
        break;
    case EffectMsg::PlayActor::kType:
        if (const auto* m = static_cast<const EffectMsg::PlayActor*>(message); reference != nullptr)
            reference->PlayActor(m->m_dwId, m->m_dwScene, m->m_dwLoop, m->m_dwStart, m->m_dwLifetime);
        break;
    default: break;
    }
}

bool Handler::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    // Arguments are read by index, so the highest index used in a branch must stay below the
    // word's count in kEffectWords.
    const EffectArgs args(command);
    const std::string& word = command.word;
    if (word == "effectreg") {
        auto* m = new EffectMsg::Register();
        m->m_dwId = args.Hex(0);
        m->m_dwDoll = args.Hex(1);
        m->m_dwEffectId = args.Decimal(2);
        PostMessageToKernel(m);
    } else if (word == "effectplay") {
        auto* m = new EffectMsg::Play();
        m->m_dwId = args.Hex(0);
        m->m_dwScene = args.Decimal(1);
        m->m_dwLoop = args.Decimal(2);
        m->m_dwStart = args.Decimal(3);
        m->m_dwLifetime = args.Decimal(4);
        PostMessageToKernel(m);
    } else if (word == "effectregplay") {
        auto* m = new EffectMsg::RegisterPlay();
        m->m_dwId = args.Hex(0);
        m->m_dwDoll = args.Hex(1);
        m->m_dwEffectId = args.Decimal(2);
        m->m_dwScene = args.Decimal(3);
        // The lifetime comes before the loop count here, the other way round from "effectplay".
        m->m_dwLifetime = args.Decimal(4);
        m->m_dwLoop = args.Decimal(5);
        PostMessageToKernel(m);
    } else if (word == "effectplayp2p") {
        auto* m = Flight<EffectMsg::PlayPosToPos>(args);
        // The flight arguments end at index 7, so the end position is read from 8, 9 and 10.
        m->m_EndPos = args.Position(8);
        PostMessageToKernel(m);
    } else if (word == "effectplayp2d") {
        auto* m = Flight<EffectMsg::PlayPosToDoll>(args);
        m->m_dwEndDoll = args.Hex(8);
        PostMessageToKernel(m);
    } else if (word == "refresh_effect") {
        RefreshEffects();
    } else {
        return false;
    }
    return true;
}

void Handler::RefreshEffects()
{
    // Live effects keep a pointer to their scene description, so they are cleared before the
    // tables behind it are reloaded.
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance)
        reference->Clear();
    using namespace Framework::DriverKernel::Table;
    if (IEffectModel* models = IEffectModel::ms_pInstance)
        models->Reload();
    if (IEffectUnit* units = IEffectUnit::ms_pInstance)
        units->Reload();
    if (IEffectScene* scenes = IEffectScene::ms_pInstance)
        scenes->Reload();
    // Posted last, so that a receiver making its effects anew finds the reloaded tables.
    PostMessageToKernel(new EffectMsg::Reset());
}

} // namespace Framework::DollStage::Effect
