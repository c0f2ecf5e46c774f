/*
 * Drives the map editor's test character through a remote doll and console words. Spawn builds and
 * dresses the doll, Place sets it standing, and WalkTo only gives the order to move. The stored
 * position follows from the doll's own notices in OnMessage, and it belongs to this class rather
 * than the doll, so it survives Remove and lets a new doll appear where the old one was. Positions
 * are two-dimensional: the vector's y holds the map's z.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/toolplayer.h"

#include <cstdio>

#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace {

using Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll;

struct PlayerWord {
    const char* word;
    int count;
    const char* usage;
};

// OnMessage picks the words by their index here, so a reordered or inserted row changes which
// action a word runs.
constexpr PlayerWord kPlayerWords[] = {
    {"add_toolplayer", 4, "add_toolplayer [mesh_name] [texturepack_name] [skel_name] [ani_name]"},
    {"show_toolplayerlist", 1, "show_toolplayerlist all"},
    {"change_toolplayer", 1, "change_toolplayer [index]"},
    {"move_toolplayer", 3, "move_toolplayer [x] [y] [z]"},
    {"setposition_toolplayer", 3, "setposition_toolplayer [x] [y] [z]"},
};

// Each row pairs a mesh with its texture pack, in the order AddMesh takes them.
constexpr const char* kArmour[][2] = {
    {"Item\\Armor\\Boots\\SWD_EQU_BOT_00.mesh", "Item\\Armor\\Boots\\SWD_EQU_BOT_00.tpack"},
    {"Item\\Armor\\Coat\\SWD_EQU_COT_00.mesh", "Item\\Armor\\Coat\\SWD_EQU_COT_00.tpack"},
    {"Item\\Armor\\Glove\\SWD_EQU_GLV_00.mesh", "Item\\Armor\\Glove\\SWD_EQU_GLV_00.tpack"},
    {"Item\\Armor\\Helmet\\SWD_EQU_HEL_00.mesh", "Item\\Armor\\Helmet\\SWD_EQU_HEL_00.tpack"},
    {"Item\\Armor\\Pants\\SWD_EQU_PAT_00.mesh", "Item\\Armor\\Pants\\SWD_EQU_PAT_00.tpack"},
};

ICommandFilter* PlayerWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

CToolPlayer::CToolPlayer() = default;

CToolPlayer::~CToolPlayer()
{
    Remove();
    m_Descriptions.clear();
    // Only a player that registered the words removes them; the filter is looked up again because
    // the kernel may be gone by now.
    if (ICommandFilter* words = PlayerWords(); words != nullptr && m_bRegistered) {
        for (const PlayerWord& word : kPlayerWords)
            words->Unregister(word.word);
    }
}

void CToolPlayer::RegisterCommands()
{
    if (ICommandFilter* words = PlayerWords()) {
        for (const PlayerWord& word : kPlayerWords)
            words->Register(word.word, word.count, word.usage);
        m_bRegistered = true;
    }
}

void CToolPlayer::Spawn(float x, float, float z)
{
    // An existing doll is kept where it is, so a caller that wants a fresh one has to call Remove
    // first.
    if (m_pDoll != nullptr)
        return;
    m_Position = {x, z};
    m_Direction = {0.0f, -1.0f};
    m_pDoll = std::make_unique<CRemoteDoll>();
    m_pDoll->CreateHuman(kDollId, m_Position, m_Direction, 0.0f, 1.0f, DollCategory{DollCategory::PC, 0},
                         CRemoteDoll::kClassCharacter, true, 1, 1);
    // Without a main body the doll goes undressed but is still placed.
    if (auto* bodies = m_pDoll->GetBodyMgr(); bodies != nullptr) {
        if (auto* body = bodies->FindMainBody(); body != nullptr) {
            for (const auto& piece : kArmour)
                body->AddMesh(piece[0], piece[1], 0);
        }
    }
    Place();
}

void CToolPlayer::Place()
{
    if (m_pDoll == nullptr || m_pDoll->GetController() == nullptr)
        return;
    // The doll is put at the stored position first, then given its animation facing the stored
    // direction.
    m_pDoll->GetController()->SetPosition(m_Position, m_Direction, 0.0f);
    m_pDoll->GetController()->MoveDirection(TDoll::AnimationKey{1, 1, 0}, m_Direction, 1.0f, 0, 0.0f);
}

void CToolPlayer::WalkTo(float x, float, float z)
{
    if (m_pDoll == nullptr || m_pDoll->GetController() == nullptr)
        return;
    const auto* player = Framework::GameHandler::IOperation::IPCFunc::ms_pInstance;
    // Without a player to ask, the speed falls back to 4.0.
    const float speed = player != nullptr ? player->GetRunSpeed() : 4.0f;
    // The stored position is left alone here; it changes as the doll reports its progress.
    m_pDoll->GetController()->MoveTo(TDoll::AnimationKey{1, 2, 1}, speed, Platform::Vector2{x, z}, 1, 1, 0);
}

void CToolPlayer::Remove() { m_pDoll.reset(); }

bool CToolPlayer::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CConsoleCommandMsg::kType: {
        const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
        if (command.word == kPlayerWords[0].word) {
            // Stores the four arguments without building a doll. This is the one word that is
            // taken; the others end in the false below.
            m_Descriptions.push_back({command.GetArg(0), command.GetArg(1), command.GetArg(2), command.GetArg(3)});
            return true;
        }
        if (command.word == kPlayerWords[1].word) {
            if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
                for (std::size_t i = 0; i < m_Descriptions.size(); ++i) {
                    const Description& description = m_Descriptions[i];
                    // Lists the index, mesh, texture pack and skeleton; the animation is not
                    // printed.
                    kernel->PrintConsole(Util::Format("player %2d : %s %s %s", static_cast<int>(i),
                                                      description.mesh.c_str(), description.texturePack.c_str(),
                                                      description.skeleton.c_str()));
                }
            }
        } else if (command.word == kPlayerWords[2].word) {
            // The old doll must go first, or Spawn would return without doing anything. The stored
            // position is still valid after that.
            Remove();
            Spawn(m_Position.x, 0.0f, m_Position.y);
            WalkTo(m_Position.x, 0.0f, m_Position.y);
        } else if (command.word == kPlayerWords[3].word) {
            // The second argument is read as a height, which WalkTo ignores: "10 5 20" walks to x
            // 10, z 20.
            WalkTo(Util::ToFloat(command.GetArg(0)), Util::ToFloat(command.GetArg(1)), Util::ToFloat(command.GetArg(2)));
        } else if (command.word == kPlayerWords[4].word) {
            const float x = Util::ToFloat(command.GetArg(0));
            const float z = Util::ToFloat(command.GetArg(2));
            Remove();
            Spawn(x, 0.0f, z);
        }
        return false;
    }
    case CNotifyDollInfoMsg::kType: {
        const auto& info = *static_cast<const CNotifyDollInfoMsg*>(message);
        // Notices about other dolls are left for other receivers.
        if (info.m_dwID != kDollId)
            return false;
        // Keeps the getters and a later respawn in step with the moving doll.
        m_Position = info.m_Position;
        m_Direction = info.m_Direction;
        return true;
    }
    case CNotifyDollEventMsg::kType:
        if (m_pDoll == nullptr || static_cast<const CNotifyDollEventMsg*>(message)->m_dwID != kDollId)
            return false;
        // An event of the character's own doll puts it back to standing at the last reported
        // position.
        Place();
        return true;
    default:
        return false;
    }
}
