#pragma once
// The map editor's test character: a walking human put into the edited map to try it at scale. It
// is driven through a remote doll (doll 40), walks to clicked points and takes five console words.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::ModelCenter::Model2::RemoteDoll {
class CRemoteDoll;
}

class CToolPlayer {
public:
    static constexpr std::uint32_t kDollId = 40;

    // One "add_toolplayer" description.
    struct Description {
        std::string mesh;
        std::string texturePack;
        std::string skeleton;
        std::string animation;
    };

    CToolPlayer();
    // Deletes the character, empties the descriptions and unregisters the words.
    virtual ~CToolPlayer();
    CToolPlayer(const CToolPlayer&) = delete;
    CToolPlayer& operator=(const CToolPlayer&) = delete;

    // Registers "add_toolplayer", "show_toolplayerlist", "change_toolplayer", "move_toolplayer"
    // and "setposition_toolplayer" with the console's command filter.
    void RegisterCommands();
    // Creates the character at (x, z) facing (0, -1), in its five armour meshes, when there is none.
    void Spawn(float x, float y, float z);
    // The character walks to (x, z) at the player's running speed, when it exists.
    void WalkTo(float x, float y, float z);
    // Deletes the character.
    void Remove();
    // Takes "add_toolplayer" and the character's own state notices; acts on the other four words
    // without taking them.
    virtual bool OnMessage(Framework::System::IMessage* message);

    bool Exists() const { return m_pDoll != nullptr; }
    float GetX() const { return m_Position.x; }
    // The character stands on the ground: the stored position has no height.
    float GetY() const { return 0.0f; }
    float GetZ() const { return m_Position.y; }
    const Platform::Vector2& GetDirection() const { return m_Direction; }
    const std::vector<Description>& GetDescriptions() const { return m_Descriptions; }

private:
    // Places the doll at the position and direction and starts it standing.
    void Place();

    std::vector<Description> m_Descriptions;
    Platform::Vector2 m_Position{256.0f, 256.0f};
    Platform::Vector2 m_Direction{0.0f, -1.0f};
    std::unique_ptr<Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll> m_pDoll;
    bool m_bRegistered = false;
};
