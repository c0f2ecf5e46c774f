#pragma once
// What the character scenes' tests share: the character world (class table, creature pool, record
// parser) under the real window handlers and a recording kernel, the character screens' layouts,
// fade scripts and stage settings on the script shelf, a capturing packet sender, a connection
// model with a serial key, a stepping fake pre-loader and packet builders for the list.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capturing_sender.h"
#include "character_connect.h"
#include "character_world.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/resmanager/resource.h"
#include "numbered_text.h"
#include "set_clock.h"
#include "tests/module/uihandler/handler/window_handlers_fixture.h"

namespace SceneTesting {

// A connection model with a serial key and a server selection of the test's.
class SerialConnect final : public ConnectAnswers {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    std::uint32_t GetSerialKey() const override { return serialKey; }

    std::uint32_t serialKey = 0xA1B2C3D4;
};

// A pre-loader whose queue completes after `steps` steps; each step moves the clock's raw time on
// by `stepTime` milliseconds.
class SteppingPreLoader final : public Framework::ResManager::IResource::IPreLoader {
public:
    explicit SteppingPreLoader(SetClock& clock) : m_Clock(clock) { Register(this); }
    ~SteppingPreLoader() override { Unregister(); }

    void Add(const Framework::ResManager::ResourceKey& key) override { added.push_back(key.name); }
    std::uint32_t GetTotal() const override { return 1; }
    bool Step(std::uint32_t&) override
    {
        ++stepped;
        m_Clock.SetRaw(m_Clock.GetRawTime() + stepTime);
        if (left == 0)
            return true;
        --left;
        return false;
    }
    void Clear() override { ++cleared; }
    bool IsIdle() const override { return left == 0; }

    std::uint32_t left = 0;
    std::uint32_t stepTime = 0;
    std::uint32_t stepped = 0;
    std::uint32_t cleared = 0;
    std::vector<std::string> added;

private:
    SetClock& m_Clock;
};

// The windows of the scenes' tests, over the real handlers.
class SceneWindows final : public WindowHandlers::WindowHandlersTest {
public:
    void TestBody() override {}
    using WindowHandlersTest::Factory;
    using WindowHandlersTest::kernel;
    using WindowHandlersTest::modals;
    using WindowHandlersTest::Registry;
    using WindowHandlersTest::shelf;
    using WindowHandlersTest::traps;
};

class SceneTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        // Classes 0, 2 and 3 beside the world's class 1.
        for (std::uint8_t classId : {0, 2, 3}) {
            Framework::Article::Class::ClassRecord row;
            row.byClass = classId;
            classes.Insert(row);
        }
        windows = std::make_unique<SceneWindows>();
        Platform::SetDebugTrapHook([this](const char* trap) { windows->traps.emplace_back(trap); });
        sender = &CapturingSender::InstallIn(selector);
        std::vector<std::string> buttons;
        buttons.push_back("<window> name w rect 0 0 800 600 </window>");
        for (int i = 0; i < 6; ++i)
            buttons.push_back("<button> id character_list_btn_" + std::to_string(i) + " rect 0 " + std::to_string(i * 30) +
                              " 100 30 <title> color ffe0d0c0 fontIndex 2 </title> </button>");
        for (const char* name : {"btn_create_char", "btn_connect", "btn_delete_char", "btn_logout"})
            buttons.push_back(std::string("<button> id ") + name + " rect 200 0 50 20 </button>");
        windows->shelf.PutScript("UI/Game2/ui_charselectwnd.txt", buttons);
        std::vector<std::string> create = {"<window> name w rect 0 0 800 600 </window>",
                                           "<edit> id edit_text rect 0 0 100 20 </edit>",
                                           "<panel> id pan_class_desc rect 0 30 100 100 </panel>"};
        for (int i = 1; i <= 6; ++i)
            create.push_back("<button> id btn_list_" + std::to_string(i) + " rect 200 " + std::to_string(i * 30) +
                             " 50 20 </button>");
        windows->shelf.PutScript("UI/Game2/ui_classselectwnd.txt", create);
        windows->shelf.PutScript("Producer\\SceneFadeIn.txt", {"fade_in 255 0 2550 0"});
        windows->shelf.PutScript("Producer\\SceneFadeOut.txt", {"fade_out 0 255 2550 0"});
    }
    void TearDown() override
    {
        Platform::SetDebugTrapHook(nullptr);
        windows.reset();
        CharacterWorldTest::TearDown();
    }

    // A received packet whose bytes from 24 are the part.
    static std::unique_ptr<CReceivePacketMsg> Part(std::uint32_t opcode, const std::vector<std::uint8_t>& part)
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, static_cast<std::uint16_t>(24 + part.size()));
        if (!part.empty())
            std::memcpy(packet->bytes + 24, part.data(), part.size());
        return std::make_unique<CReceivePacketMsg>(opcode, packet);
    }
    // A packet of the length with a 32-bit value at 16.
    static std::unique_ptr<CReceivePacketMsg> Result(std::uint32_t opcode, std::int32_t value)
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, 20);
        std::memcpy(packet->bytes + 16, &value, sizeof value);
        return std::make_unique<CReceivePacketMsg>(opcode, packet);
    }
    // The Info part of a record of the class, level and map, as the parser writes it.
    std::vector<std::uint8_t> InfoPart(std::uint8_t classId, std::uint16_t level, std::uint16_t map)
    {
        Framework::Creature::InfoRecord record = Record().stRecord;
        record.PCCLASS = classId;
        record.LEVEL = level;
        record.MAPINDEX = map;
        record.EXP = 0;
        std::vector<std::uint8_t> bytes(64);
        const Framework::SectionBlock block{64, bytes.data()};
        parser.SaveInfo(&block, record);
        return bytes;
    }
    // The 25-byte name field of a name packet.
    static std::vector<std::uint8_t> NamePart(const std::string& name)
    {
        std::vector<std::uint8_t> bytes(25, 0);
        std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 25));
        return bytes;
    }
    static CTimeMsg Tick(std::uint32_t elapsed) { return CTimeMsg(elapsed, 0, 0); }

    SetClock clock;
    NumberedText text;
    SerialConnect connect;
    CSenderSelector selector;
    CapturingSender* sender = nullptr;
    std::unique_ptr<SceneWindows> windows;
};

} // namespace SceneTesting
