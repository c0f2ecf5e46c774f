/*
 * Passes the text on to the platform's diagnostic sink; the level is ignored.
 */
#include "module/driverkernel/manager/logmanager.h"

#include "platform/debug.h"

void CLogManager::Log(int, const std::string& text) { Platform::Diagnostic(text.c_str()); }
