// The client's entry point.

#include <cstdio>

#include "module/driverkernel/quorinapp.h"
#include "platform/audio_backend.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/socket_backend.h"

int main()
{
    auto backend = Platform::CreateSdlBackend();
    if (!backend) {
        std::fputs("Talmire needs a display to run.\n", stderr);
        return 1;
    }
    Platform::InstallBackend(std::move(backend));
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    Platform::InstallAudioBackend(Platform::CreateSdlAudioBackend());
    Platform::InstallCloseSignals();
    InstallCrashGuard();
    const int code = RunApplication(0);
    Platform::InstallAudioBackend(nullptr);
    Platform::InstallSocketBackend(nullptr);
    Platform::InstallBackend(nullptr);
    return code;
}
