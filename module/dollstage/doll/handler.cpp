/*
 * Sorts each incoming message by its numeric type in a fixed order of tests, where the first match
 * decides. True means the message was taken; what no test takes ends at the registry's Route.
 * Console words arrive as messages too, and the trace switch set by one of them decides how
 * OnMessage treats later trace messages. The kernel, registry and factories are looked up at each
 * use, and when one is null its work is skipped.
 */
#include "module/dollstage/doll/handler.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll::Handler {

namespace {

constexpr const char* kEffectNameWord = "show_effectname";
constexpr const char* kReloadSplitWord = "reload_split";
constexpr const char* kRefreshDamageWord = "refresh_damage";
constexpr const char* kTraceAloneWord = "settracealone";

constexpr std::uint32_t kCreateDollId = 0x20020001;
constexpr std::uint32_t kDestroyDollId = 0x2001ffff;
constexpr std::uint32_t kDestroyPanelId = 0x60000001;

} // namespace

Provider::Provider()
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        kernel->GetCommandFilter()->Register(kEffectNameWord, 1);
        kernel->GetCommandFilter()->Register(kReloadSplitWord, 0);
        kernel->GetCommandFilter()->Register(kRefreshDamageWord, 0);
    }
    Register(this);
}

Provider::~Provider()
{
    // Gives up the instance before the words, the reverse of the constructor's order.
    Unregister();
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        kernel->GetCommandFilter()->Unregister(kEffectNameWord);
        kernel->GetCommandFilter()->Unregister(kReloadSplitWord);
        kernel->GetCommandFilter()->Unregister(kRefreshDamageWord);
    }
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    IDoll::IReference* dolls = IDoll::IReference::ms_pInstance;
    const std::uint32_t id = message->GetType();
    // Only a switch byte of 1 is dropped. A byte of 0 still travels on to the doll, so a trail
    // already running can be ended while the switch is off.
    if (id == CBloodTraceEffectMsg::kType && !m_bTraceAlone && static_cast<const CBloodTraceEffectMsg*>(message)->m_byOn == 1)
        return true;
    if (id == kCreateDollId) {
        if (dolls != nullptr)
            dolls->CreateDoll(static_cast<const ICreateDollMsg*>(message));
        return true;
    }
    if (id == CBindAnimDescMsg::kType) {
        const auto* bind = static_cast<const CBindAnimDescMsg*>(message);
        if (Linked::IAnimDesc::IFactory* descriptions = Linked::IAnimDesc::IFactory::ms_pInstance)
            descriptions->Bind(bind->m_Category, bind->m_strSkeleton, bind->m_strAction);
        return true;
    }
    // A false answer does not end the message: an unknown word or "settracealone" falls through to
    // the registry's route.
    if (id == CConsoleCommandMsg::kType && OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message)))
        return true;
    // IsDelivery must hold before the cast to IDelivery below; a destroy id without a target goes
    // on to the route.
    if ((id == kDestroyDollId || id == kDestroyPanelId) && message->IsDelivery()) {
        if (dolls != nullptr)
            dolls->Destroy(static_cast<const Framework::System::Message::IDelivery*>(message)->GetTarget());
        return true;
    }
    return dolls != nullptr && dolls->Route(message);
}

bool Provider::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    if (command.word == kTraceAloneWord) {
        // The game model owns this word and keeps its own trace mode from it: the word goes on.
        m_bTraceAlone = Util::ToInt(command.GetArg(0)) != 0;
        return false;
    }
    if (command.word == kEffectNameWord) {
        // Only the number 1 turns the flag on, so an argument of 2 gives 0, whereas the trace
        // switch above accepts any nonzero number.
        if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
            kernel->GetPropertyManager()->GetDisplayFlags().effectName = Util::ToInt(command.GetArg(0)) == 1 ? 1 : 0;
    } else if (command.word == kReloadSplitWord) {
        if (IDoll::IFactory* factory = IDoll::IFactory::ms_pInstance)
            factory->ReloadSplit();
    } else if (command.word == kRefreshDamageWord) {
        if (IDoll::IFactory* factory = IDoll::IFactory::ms_pInstance)
            factory->RefreshDamage();
    } else {
        return false;
    }
    return true;
}

} // namespace Framework::DollStage::Doll::Handler
