#pragma once
// The remote doll: the game model's side of one actor's doll on the doll stage. It never draws
// anything; it creates, flags and destroys the doll by message and batches the doll commands that
// its controller and bodies build.
//
// A new remote doll holds every command it is sent (its batch is open) until CreateHuman, which
// posts the create message and then the held commands in one doll-command message right behind
// it, the "MainBody" link first.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/modelcenter/model2/remotedoll/idollcommandsender.h"
#include "platform/math/math3d.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

class CRemoteBodyMgr;
class CRemoteController;

class CRemoteDoll final : public IDollCommandSender {
public:
    // The class words of the create message.
    enum ClassWord : std::uint32_t {
        kClassCharacter = 0, // player characters and NPCs
        kClassCreature = 1,  // monsters and servants
    };

    CRemoteDoll();
    // Release, then deletes the commands never posted.
    ~CRemoteDoll() override;
    CRemoteDoll(const CRemoteDoll&) = delete;
    CRemoteDoll& operator=(const CRemoteDoll&) = delete;

    std::uint32_t GetDollId() const override { return m_dwOwnerID; }
    void SendCommand(std::unique_ptr<TDoll::ICommand> command) override;
    void BeginBatch() override;
    void EndBatch() override;

    // Creates the human doll of the actor `owner`: stores the owner id, category, class word, pick
    // flag and display flags; makes a new body manager (with its "MainBody") and a new controller
    // with the factor; posts the create message and closes the batch the doll was made with, which
    // posts the held commands. Calling it again rebuilds bodies and controller and posts a new
    // create message; the batch depth then stays below 0 and every command is posted on its own.
    // An owner of IDNONE is refused: nothing is posted.
    void CreateHuman(std::uint32_t owner, const Platform::Vector2& position, const Platform::Vector2& direction,
                     float value, float factor, const DollCategory& category, std::uint32_t classWord,
                     bool intersectable, std::uint8_t displayA, std::uint8_t displayB);
    // Each posts its flag message for the doll and stores the flag, only when the flag changes.
    void SetIntersectable(bool intersectable);
    void SetActiveCollision(bool active);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    bool IsIntersectable() const { return m_bIntersectable; }
    bool IsActiveCollision() const { return m_bActiveCollision; }
    const DollCategory& GetCategory() const { return m_Category; }
    std::uint32_t GetClassWord() const { return m_dwClassWord; }
    // The bodies and the controller; null before CreateHuman and after Release.
    CRemoteBodyMgr* GetBodyMgr() { return m_pRemoteBodyMgr.get(); }
    CRemoteController* GetController() { return m_pController.get(); }
    // Deletes bodies (without detaching them) and controller; a created doll is destroyed by
    // message and the doll id becomes IDNONE.
    void Release();

private:
    std::uint32_t m_dwOwnerID = IDNONE;
    std::uint32_t m_dwClassWord = kClassCharacter;
    bool m_bVisible = true;
    bool m_bIntersectable = false;
    bool m_bActiveCollision = true;
    std::uint8_t m_byDisplayA = 0;
    std::uint8_t m_byDisplayB = 0;
    DollCategory m_Category;
    std::unique_ptr<CRemoteBodyMgr> m_pRemoteBodyMgr;
    std::unique_ptr<CRemoteController> m_pController;
    std::int32_t m_nBatchDepth = 1;
    std::vector<std::unique_ptr<TDoll::ICommand>> m_HeldCommands;
};

} // namespace Framework::ModelCenter::Model2::RemoteDoll
