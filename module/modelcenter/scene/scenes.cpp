#include "module/modelcenter/scene/scenes.h"

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/sender/packetsender.h"

void CInitScene::Enter()
{
    CSceneBase::Enter();
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Select(0);
}

bool CGameScene2::OnMessage(Framework::System::IMessage* message)
{
    if (IsShown() && message != nullptr && message->GetType() == CReceivePacketMsg::kType)
        m_Offered.push_back(static_cast<const CReceivePacketMsg*>(message)->m_dwOpcode);
    return false;
}
