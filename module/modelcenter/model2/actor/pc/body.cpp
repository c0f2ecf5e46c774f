/*
 * Reads the test skill console line and hands messages over to the kernel.
 */
#include "module/modelcenter/model2/actor/pc/body.h"

#include <cstdlib>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

namespace {

// Text that is not a number gives 0, and 65537 wraps to 1. An action of 0 turns the test skill
// off.
std::uint16_t Argument16(const std::string& text) { return static_cast<std::uint16_t>(std::strtoul(text.c_str(), nullptr, 10)); }

} // namespace

bool ReadTestSkill(const CConsoleCommandMsg& command, TestSkill& skill)
{
    if (command.word != "testskill" || command.GetArgCount() != 3)
        return false;
    skill.style = static_cast<std::uint8_t>(Argument16(command.GetArg(0)));
    skill.action = Argument16(command.GetArg(1));
    skill.effect = Argument16(command.GetArg(2));
    return true;
}

// The caller must not touch the message afterwards, since it may already be deleted.
void Post(Framework::System::IMessage* message)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(message);
    else
        delete message;
}

} // namespace Framework::ModelCenter::Model2::Actor::PC
