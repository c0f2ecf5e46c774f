/*
 * Shows a map in two stages: Open applies everything the row gives at once and stores the camera's
 * placement, and the first OnMessage after it moves the camera there. m_bPending links the two,
 * and m_bRegistered tells the destructor whether there is a command word to take back.
 */
#include "module/modelcenter/model2/gamefield/testmap.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/system/console/commandfilter.h"

namespace Framework::ModelCenter::Model2 {

namespace {

constexpr const char* kGridWord = "grid_visible";

ICommandFilter* TestMapCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

CTestMap::~CTestMap()
{
    GameField::CloseMap();
    if (m_bRegistered) {
        if (ICommandFilter* commands = TestMapCommands())
            commands->Unregister(kGridWord);
    }
}

void CTestMap::Open(std::uint16_t mapId)
{
    const Framework::Support::Map::List::Stock* row = GameField::FindMapRow(mapId);
    // An unknown id leaves the stored placement and both flags as they were.
    if (row == nullptr)
        return;
    GameField::ApplyEnvironment(*row);
    GameField::ExecuteMapLines(*row);
    GameField::PostEnvironmentMap(*row);
    GameField::PostMapPlacements(*row);
    if (C3DCamera* camera = EnvironmentCamera()) {
        GameField::ApplyCameraLimits(*camera, *row);
        camera->SetOption(GameField::CameraOption(*row));
    }
    m_fDistance = GameField::CameraDistance(*row);
    m_fHorizontal = GameField::CameraHorizontal(*row);
    m_fVertical = GameField::CameraVertical(*row);
    m_fOption = GameField::CameraOption(*row);
    m_bPending = true;
    // Without a kernel the flag stays false, so the destructor leaves the word alone.
    if (ICommandFilter* commands = TestMapCommands()) {
        commands->Register(kGridWord, 1);
        m_bRegistered = true;
    }
}

bool CTestMap::OnMessage(Framework::System::IMessage*)
{
    if (!m_bPending)
        return false;
    // Cleared before the camera is looked up: without a camera the placement is dropped and not
    // tried again.
    m_bPending = false;
    if (C3DCamera* camera = EnvironmentCamera()) {
        camera->SetDistance(m_fDistance);
        camera->SetHorizontalAngle(m_fHorizontal);
        camera->SetVerticalAngle(m_fVertical);
        camera->SetOption(m_fOption);
    }
    return false;
}

} // namespace Framework::ModelCenter::Model2
