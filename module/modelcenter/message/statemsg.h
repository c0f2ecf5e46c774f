#pragma once
// The messages of the connection flow, all taken by the connection model: what the login,
// character and game windows ask of it, and the scene changes between character selection and
// creation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace Model::Message::State {

// Log in to a login server of the server group. The password is a secret: the message keeps it
// only until the connection model takes it (WipePassword) and wipes it with itself.
class Login final : public Framework::System::Message::Pooled<Login, 0x50000000> {
public:
    // Room of the user id and password texts, the terminator included.
    static constexpr std::size_t kTextSize = 64;

    // Copies the texts, each cut to kTextSize - 1 bytes.
    Login(std::uint8_t serverGroup, std::uint8_t listGroup, const char* userId, const char* password)
        : m_bySelectedGroup(serverGroup), m_byListGroup(listGroup)
    {
        Copy(m_szUserId, userId);
        Copy(m_szPassword, password);
    }
    ~Login() override { WipePassword(); }
    Login(const Login&) = delete;
    Login& operator=(const Login&) = delete;

    // Zeroes the password's bytes.
    void WipePassword() { Util::Wipe(m_szPassword, sizeof(m_szPassword)); }

    std::uint8_t m_bySelectedGroup;
    std::uint8_t m_byListGroup;
    char m_szUserId[kTextSize] = {};
    char m_szPassword[kTextSize] = {};

private:
    static void Copy(char (&destination)[kTextSize], const char* text)
    {
        std::size_t length = 0;
        for (; text != nullptr && text[length] != '\0' && length + 1 < kTextSize; ++length)
            destination[length] = text[length];
        destination[length] = '\0';
    }
};

// Check the named character out of the login server for play on the channel's game server.
class Checkout final : public Framework::System::Message::Pooled<Checkout, 0x50000001> {
public:
    Checkout(std::uint8_t channel, std::string name) : m_byChannel(channel), m_strName(std::move(name)) {}

    std::uint8_t m_byChannel;
    std::string m_strName;
};

class ExitProgram final : public Framework::System::Message::Pooled<ExitProgram, 0x50000003> {};
class Logout final : public Framework::System::Message::Pooled<Logout, 0x50000004> {};
class CharSelect final : public Framework::System::Message::Pooled<CharSelect, 0x50000005> {};

// The character moves to another map (whole coordinates).
class ChangeMap final : public Framework::System::Message::Pooled<ChangeMap, 0x50000006> {
public:
    ChangeMap(std::uint16_t map, std::uint16_t x, std::uint16_t y) : m_wMapIndex(map), m_wX(x), m_wY(y) {}

    std::uint16_t m_wMapIndex;
    std::uint16_t m_wX;
    std::uint16_t m_wY;
};

// Leave the developer tool for the start scene.
class LeaveTool final : public Framework::System::Message::Pooled<LeaveTool, 0x50000100> {};

// Enter a developer tool: the scene of the name ("SceneMapTool", "SceneCharView", ...).
class Tool final : public Framework::System::Message::Pooled<Tool, 0x50000101> {
public:
    explicit Tool(std::string scene) : m_strScene(std::move(scene)) {}

    std::string m_strScene;
};

} // namespace Model::Message::State

namespace Model::Message::Scene {

class CharCreate final : public Framework::System::Message::Pooled<CharCreate, 0x50010000> {};
class CharSelect final : public Framework::System::Message::Pooled<CharSelect, 0x50010001> {};
// Posted once by the model center when it has built everything: the flow starts.
class Game final : public Framework::System::Message::Pooled<Game, 0x50010002> {};

} // namespace Model::Message::Scene
