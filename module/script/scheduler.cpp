#include "module/script/scheduler.h"

void CScriptScheduler::Start() { m_bStarted = true; }

void CScriptScheduler::FlushDestroyed() {}

bool CScriptScheduler::OnMessage(Framework::System::IMessage*) { return false; }

Framework::System::IMessage* CScriptScheduler::Step() { return nullptr; }
