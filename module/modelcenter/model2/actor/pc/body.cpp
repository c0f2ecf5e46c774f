#include "module/modelcenter/model2/actor/pc/body.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/system/message/message.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

void Post(Framework::System::IMessage* message)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(message);
    else
        delete message;
}

} // namespace Framework::ModelCenter::Model2::Actor::PC
