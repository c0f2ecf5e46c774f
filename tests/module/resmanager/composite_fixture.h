#pragma once
// The resource manager's installation with the folders of meshes, texture packs, simple objects
// and preload lists, a message pool and a sink that keeps what is posted.

#include <memory>
#include <string>
#include <vector>

#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "resmanager_fixture.h"

class CompositeTest : public ResManagerTest {
protected:
    class Sink final : public IEventListener {
    public:
        void Post(Framework::System::IMessage* message) override { posted.emplace_back(message); }
        std::vector<std::unique_ptr<Framework::System::IMessage>> posted;
    };

    void SetUp() override
    {
        ResManagerTest::SetUp();
        if (Framework::System::IMessage::IAllocator::ms_pInstance == nullptr)
            new Framework::System::Message::Allocator();  // the kernel deletes it
        kernel->SetMsgSink(&sink);
        IPropertyManager& properties = *kernel->GetPropertyManager();
        properties.SetValue("path_bonemesh", "Mesh\\");
        properties.SetValue("path_texturepack", "TPack\\");
        properties.SetValue("path_simpleobject", "Object\\");
        properties.SetValue("path_preload", "Preload\\");
        properties.SetValue("path_mapobject", "MapObject\\");
        properties.SetValue("path_water", "Water\\");
    }

    void TearDown() override
    {
        Framework::ResManager::Finalize();  // units post their notices before the pool goes
        sink.posted.clear();
        kernel->SetMsgSink(nullptr);
        ResManagerTest::TearDown();
    }

    // A text file of the lines, each ended with CR LF.
    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    Sink sink;
};
