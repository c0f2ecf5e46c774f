#include "module/modelcenter/modelcenter.h"

#include "module/controller/message/timemsg.h"
#include "module/resmanager/resource.h"

namespace Model::Center {

namespace {

Provider::Tables g_programTables;

} // namespace

void Provider::Tables::CreateEffectModelTable() {}
void Provider::Tables::CreateEffectSceneTable() {}
void Provider::Tables::CreateEffectUnitTable() {}
void Provider::Tables::CreateTextTable() {}
void Provider::Tables::CreateSkyTable() {}
void Provider::Tables::DestroyEffectModelTable() {}
void Provider::Tables::DestroyEffectSceneTable() {}
void Provider::Tables::DestroyEffectUnitTable() {}
void Provider::Tables::DestroyTextTable() {}
void Provider::Tables::DestroySkyTable() {}

Provider::Provider(Tables* tables) : m_pTables(tables != nullptr ? tables : &g_programTables) {}

Provider::~Provider()
{
    m_pTables->DestroyEffectModelTable();
    m_pTables->DestroyEffectSceneTable();
    m_pTables->DestroyEffectUnitTable();
    m_pTables->DestroyTextTable();
    m_pTables->DestroySkyTable();
}

void Provider::Construct()
{
    m_pTables->CreateEffectModelTable();
    m_pTables->CreateEffectSceneTable();
    m_pTables->CreateEffectUnitTable();
    m_pTables->CreateTextTable();
    m_pTables->CreateSkyTable();
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        const auto* tick = static_cast<const CTimeMsg*>(message);
        if (tick->m_dwGameTime - m_dwLastPurgeTime > m_dwPurgeInterval) {
            using Framework::ResManager::IResource;
            if (IResource::IRepository::ms_pInstance != nullptr)
                IResource::IRepository::ms_pInstance->Purge(m_dwPurgeInterval);
            m_dwLastPurgeTime = tick->m_dwGameTime;
        }
    }
    return false;
}

} // namespace Model::Center
