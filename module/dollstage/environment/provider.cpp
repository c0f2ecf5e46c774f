/*
 * Owns the environment's render unit, map element and light element and routes stage messages to
 * them. A message goes to the map, then to the light, and only what both decline is handled here.
 * The console word takes two steps: the command is turned into a posted visibility message, and
 * handling that message writes the flag into the unit's settings. Until Init has run the elements
 * are null, so the handlers skip them and the fog query falls back to fixed values.
 */
#include "module/dollstage/environment/provider.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/environment/light.h"
#include "module/dollstage/environment/map.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/sketch/unit/environment.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/support/map/list/iflyweight.h"

namespace Framework::DollStage::Environment {

namespace {

// The object-id kind of the stage's own objects.
constexpr std::uint32_t kEnvironmentIdKind = 2;
constexpr const char* kObjectGridWord = "objectgridvisible";

} // namespace

Provider::Provider() { Register(this); }

Provider::~Provider()
{
    Unregister();
    // The unit goes before its object id is released, so the id cannot be handed out again while
    // the unit still carries it.
    m_pUnit.reset();
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        // 0xFFFFFFFF means no id was generated, because Init did not run or found no kernel.
        if (m_dwObjectId != 0xFFFFFFFF)
            kernel->GetIDFactory()->Release(__FILE__, __LINE__, kEnvironmentIdKind, m_dwObjectId);
        kernel->GetCommandFilter()->Unregister(kObjectGridWord);
    }
    m_pMap.reset();
    m_pLight.reset();
}

void Provider::Init()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel != nullptr)
        m_dwObjectId = kernel->GetIDFactory()->Generate(kEnvironmentIdKind, __FILE__, __LINE__);
    m_pUnit = std::make_unique<Sketch::Unit::CEnvironment>(m_dwObjectId);
    m_pMap = std::make_unique<Element::Map>();
    // The light takes a reference to the unit, so the unit must be created first.
    m_pLight = std::make_unique<Element::Light>(*m_pUnit);
    if (kernel != nullptr)
        kernel->GetCommandFilter()->Register(kObjectGridWord, 1);
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (m_pMap != nullptr && m_pMap->OnMessage(message))
        return true;
    if (m_pLight != nullptr && m_pLight->OnMessage(message))
        return true;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        if (m_pLight != nullptr)
            m_pLight->Step(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        // Time is reported as not consumed, so the caller can still offer it to others.
        return false;
    case CConsoleCommandMsg::kType:
        return OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message));
    case CObjectGridVisibilityMsg::kType:
        if (m_pUnit != nullptr)
            m_pUnit->Settings().objectGridVisible = static_cast<const CObjectGridVisibilityMsg*>(message)->m_byVisible;
        return true;
    default:
        return false;
    }
}

bool Provider::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    if (command.word != kObjectGridWord)
        return false;
    // Only the exact text "0" hides the grid; "00" or "off" shows it.
    PostMessageToKernel(new CObjectGridVisibilityMsg(command.GetArg(0) != "0" ? 1 : 0));
    return true;
}

void Provider::GetFogRange(float& start, float& end) const
{
    start = m_pLight != nullptr ? m_pLight->GetFogStart() : 990.0f;
    end = m_pLight != nullptr ? m_pLight->GetFogEnd() : 1000.0f;
}

float Provider::GetMapListValue(int kind) const
{
    using Framework::Support::Map::List::IFlyweight;
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    IFlyweight::IContainer* maps = IFlyweight::IContainer::ms_pInstance;
    // Kinds outside 1 to 6 are refused before the unsigned cast, which would turn -1 into
    // 4294967295. The result 0 therefore also stands for a missing table or row.
    if (connect == nullptr || maps == nullptr || kind < 1 || kind > 6)
        return 0.0f;
    const IFlyweight* row = maps->Find(connect->GetMapId());
    return row != nullptr ? row->Get()->Environment(static_cast<std::uint32_t>(kind)) : 0.0f;
}

} // namespace Framework::DollStage::Environment
