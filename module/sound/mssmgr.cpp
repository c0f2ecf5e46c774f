#include "module/sound/mssmgr.h"

CMssMgr::CMssMgr() = default;

CMssMgr::~CMssMgr() = default;

void CMssMgr::Init() {}

bool CMssMgr::OnMessage(Framework::System::IMessage*) { return false; }
