/*
 * Routes two kinds of message, the tick and the console words, to a camera and a light that are
 * made once and kept. Create makes both objects and registers the words; until it has run,
 * OnMessage returns false for everything. A tick reposts an owned shade light and then advances
 * the camera, while a console word runs down one chain of comparisons to the setter it names, its
 * text arguments turned into numbers on the way. The destructor takes the words back before the
 * two objects go.
 */
#include "module/modelcenter/environment/environment3d.h"

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace Environment3D {

namespace {

// Radians per degree, as the limit words give their angles.
constexpr float kRadiansPerDegree = 0.017453292f;

// Null while there is no kernel instance, so Create and the destructor both test the result before
// using it.
ICommandFilter* EnvironmentWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The argument as a number, read the same whatever the process locale.
float Arg(const CConsoleCommandMsg& command, std::uint32_t index) { return Util::ToFloat(command.GetArg(index)); }

} // namespace

// Drives registration and removal alike, so a word added here is also unregistered, but the size
// 21 is repeated in the header and must change with it. Answering is separate: a word without a
// branch in HandleConsole is registered yet returned as not taken.
const Provider::Word Provider::kWords[21] = {
    {"ambientlightintensity", 1, nullptr},
    {"ambientlightcolor", 3, nullptr},
    {"directionallight_dir", 3, nullptr},
    {"directionallight_color", 3, nullptr},
    {"directionallight_intensity", 1, nullptr},
    {"dirbacklight_dir", 3, nullptr},
    {"dirbacklight_color", 3, nullptr},
    {"dirbacklight_intensity", 1, nullptr},
    {"shadelightpos", 3, nullptr},
    {"shadelightdistance", 1, nullptr},
    {"3dcamerainfo_near", 3, "[distance] [min_vert] [max_vert]"},
    {"3dcamerainfo_far", 3, "[distance] [min_vert] [max_vert]"},
    {"3dcamerainfo_height", 2, "[min] [max]"},
    {"3dcameralock", 0, nullptr},
    {"3dcamerarelease", 0, nullptr},
    {"3dcamerafog", 2, "[start] [end]"},
    {"3dcamerafog_color", 3, nullptr},
    {"camera_accel", 1, "[accel]"},
    {"camera_decel", 1, "[decel]"},
    {"camera_maxspeed", 1, "[maxspeed]"},
    {"camera_movespeed", 2, "[vertical] [horizontal]"},
};

Provider::~Provider()
{
    if (ICommandFilter* commands = EnvironmentWords(); commands != nullptr && m_bRegistered) {
        for (const Word& word : kWords)
            commands->Unregister(word.word);
    }
    // The light goes before the camera, and its destructor posts one last ambient message at this
    // point.
    m_pLight.reset();
    m_pCamera.reset();
}

// Can be called again without making anything twice. Without a command filter the camera and the
// light still exist, but m_bRegistered stays false, so a later call can still register the words.
void Provider::Create()
{
    if (m_pCamera == nullptr)
        m_pCamera = std::make_unique<Camera>();
    if (m_pLight == nullptr)
        m_pLight = std::make_unique<Light>();
    ICommandFilter* commands = EnvironmentWords();
    if (commands == nullptr || m_bRegistered)
        return;
    for (const Word& word : kWords) {
        if (word.usage != nullptr)
            commands->Register(word.word, word.count, word.usage);
        else
            commands->Register(word.word, word.count);
    }
    m_bRegistered = true;
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    // The camera's test stands for the light as well: Create makes both, so the code below uses
    // m_pLight without a test of its own.
    if (message == nullptr || m_pCamera == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        // PostShade reads the owner's position afresh, so this repost is what keeps the shade
        // light on a moving actor. Without an owner there is nobody to follow and the tick sends
        // nothing.
        if (m_pLight->HasOwner())
            m_pLight->PostShade();
        m_pCamera->Tick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        return false;
    }
    if (message->GetType() == CConsoleCommandMsg::kType)
        return HandleConsole(*static_cast<const CConsoleCommandMsg*>(message));
    return false;
}

bool Provider::HandleConsole(const CConsoleCommandMsg& command)
{
    // The words are compared exactly, in lower case. The argument count is not checked here: each
    // branch reads as many arguments as kWords states for its word, so the branch and the table
    // must change together.
    const std::string& word = command.word;
    Light& light = *m_pLight;
    Camera& camera = *m_pCamera;
    // Only the limit words convert units. For example, 3dcamerainfo_near 10 30 60 calls
    // SetNearLimit with distance 10 and angles of about 0.524 and 1.047 radians.
    if (word == "ambientlightintensity")
        light.SetAmbientIntensity(Arg(command, 0));
    else if (word == "ambientlightcolor")
        light.SetAmbientColor(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else if (word == "directionallight_dir")
        light.SetDirection(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else if (word == "directionallight_color")
        light.SetDirectionColor(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else if (word == "directionallight_intensity")
        light.SetDirectionIntensity(Arg(command, 0));
    else if (word == "shadelightpos")
        light.SetShadePos(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else if (word == "shadelightdistance")
        light.SetShadeDistance(Arg(command, 0));
    else if (word == "3dcamerainfo_near")
        camera.SetNearLimit(Arg(command, 0), Arg(command, 1) * kRadiansPerDegree, Arg(command, 2) * kRadiansPerDegree);
    else if (word == "3dcamerainfo_far")
        camera.SetFarLimit(Arg(command, 0), Arg(command, 1) * kRadiansPerDegree, Arg(command, 2) * kRadiansPerDegree);
    else if (word == "3dcamerainfo_height") {
        // The usage text's min is the height at the near end and its max the height at the far
        // end.
        camera.SetNearHeight(Arg(command, 0));
        camera.SetFarHeight(Arg(command, 1));
    } else if (word == "3dcameralock") {
        using Framework::ModelCenter::Model2::IGameUser;
        // Without a game user the camera keeps the owner it had, yet the word still counts as
        // answered.
        if (IGameUser::ms_pInstance != nullptr)
            camera.SetOwner(IGameUser::ms_pInstance->GetId());
    } else if (word == "3dcamerarelease")
        camera.ReleaseOwner();
    else if (word == "3dcamerafog")
        camera.SetFog(Arg(command, 0), Arg(command, 1));
    else if (word == "3dcamerafog_color")
        camera.SetFogColor(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else if (word == "camera_accel")
        camera.SetAccel(Arg(command, 0));
    else if (word == "camera_decel")
        camera.SetDecel(Arg(command, 0));
    else if (word == "camera_maxspeed")
        camera.SetMaxSpeed(Arg(command, 0));
    else if (word == "camera_movespeed")
        camera.SetMoveSpeed(Arg(command, 0), Arg(command, 1));
    else
        return false;  // the back-light words go on to the light producer
    return true;
}

} // namespace Environment3D
