#include "module/resmanager/resmanager.h"

#include "module/resmanager/resource/handler.h"

namespace Framework::ResManager {

void Initialize()
{
    if (IResource::IHandler::ms_pInstance == nullptr)
        new Resource::Handler();
}

void Finalize() { delete IResource::IHandler::ms_pInstance; }

} // namespace Framework::ResManager
