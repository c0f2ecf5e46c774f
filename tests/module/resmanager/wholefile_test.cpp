// Units that keep a whole file: textures, sounds, shaders, line and Lua scripts, binaries and
// actions.

#include <memory>
#include <string>
#include <vector>

#include "framework/common/check.h"
#include "module/driverkernel/data/actionscript.h"
#include "module/resmanager/resource/units/binary.h"
#include "module/resmanager/resource/units/script.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "resmanager_fixture.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;

// Writes files into a data folder, loads them through the resource repository and checks what each
// kind of unit then holds. LoadAs fetches a unit by name and type, and BytesOf turns its buffer
// back into a string for comparison with what was written. The file has to be on disk before the
// load, because the unit is filled from it. BinaryTest builds on this with one ten-byte unit that
// its tests read and refill through Reader and Writer.
class WholeFileTest : public ResManagerTest {
protected:
    template <typename Unit>
    Unit* LoadAs(const std::string& name, ResourceType type)
    {
        // The cast is unchecked, so Unit must be the class that belongs to type. A null from the
        // repository stays null, which the callers test for.
        return static_cast<Unit*>(Repository().Load({name, type}));
    }

    template <typename Unit>
    static std::string BytesOf(const Unit* unit, std::uint32_t size)
    {
        return std::string(reinterpret_cast<const char*>(unit->GetData()), size);
    }
};

// Records what the texture listener is told.
class Listener final : public IRenderResController {
public:
    void OnTextureCreated(IResource* texture) override
    {
        // Reading the size during the call shows that the texture is already filled when the
        // listener hears of it.
        log.push_back("loaded " + static_cast<Texture*>(texture)->GetStock().strName + " " +
                      std::to_string(static_cast<Texture*>(texture)->GetSize()));
    }
    void OnTextureReleased(IResource* texture) override
    {
        log.push_back("destroyed " + texture->GetStock().strName);
    }
    std::vector<std::string> log;
};

TEST_F(WholeFileTest, TexturesKeepTheBytesAndTellTheListener)
{
    Listener listener;
    kernel->SetTextureListener(&listener);
    WriteData("Texture", "a.dds", "0123456789");
    Texture* texture = LoadAs<Texture>("a.dds", ResourceType::Texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(BytesOf(texture, texture->GetSize()), "0123456789");
    EXPECT_EQ(texture->GetStock().dwSize, 10u);
    EXPECT_EQ(texture->GetStock().pData, nullptr);
    // Gives back the reference from the load before the unit is removed; after both calls the log
    // holds the "destroyed" entry.
    Repository().Release(texture);
    Repository().Remove(texture);
    EXPECT_THAT(listener.log, testing::ElementsAre("loaded a.dds 10", "destroyed a.dds"));
    // The listener is a local of this test, while the kernel lives until TearDown, so the pointer
    // must be withdrawn here.
    kernel->SetTextureListener(nullptr);
}

TEST_F(WholeFileTest, SoundsShadersAndLuaScriptsKeepTheFile)
{
    WriteData("Sound", "s.wav", "RIFF");
    WriteData("Shader", "s.fx", "technique");
    // The count of 7 takes in "x = 1", a zero byte and "y"; without it the string would stop at
    // the zero.
    WriteData("Lua", "s.lua", std::string("x = 1\0y", 7));
    const Sound* sound = LoadAs<Sound>("s.wav", ResourceType::Sound);
    const Shader* shader = LoadAs<Shader>("s.fx", ResourceType::Shader);
    const LuaScript* lua = LoadAs<LuaScript>("s.lua", ResourceType::LuaScript);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(BytesOf(sound, sound->GetSize()), "RIFF");
    EXPECT_EQ(BytesOf(shader, shader->GetStock().dwSize), "technique");
    EXPECT_EQ(lua->GetText(), std::string("x = 1\0y", 7));
    EXPECT_EQ(lua->GetStock().dwSize, 7u);
    for (const IResource* unit : {static_cast<const IResource*>(sound), static_cast<const IResource*>(shader),
                                  static_cast<const IResource*>(lua)}) {
        EXPECT_EQ(unit->GetStock().pData, nullptr);
        EXPECT_EQ(unit->GetStock().bLoaded, 1);
    }
}

TEST_F(WholeFileTest, AnEmptyShaderFileLoadsEmpty)
{
    WriteData("Shader", "empty.fx", "");
    const Shader* shader = LoadAs<Shader>("empty.fx", ResourceType::Shader);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetStock().dwSize, 0u);
}

TEST_F(WholeFileTest, LuaScriptsReadTheirFileAgainOnReload)
{
    WriteData("Lua", "conf.lua", "old");
    // The name differs from the file's in case, so the load and the later reloads must find the
    // file regardless of it.
    LuaScript* lua = LoadAs<LuaScript>("Conf.lua", ResourceType::LuaScript);
    ASSERT_NE(lua, nullptr);
    WriteData("Lua", "conf.lua", "newer text");
    EXPECT_TRUE(lua->Reload());
    EXPECT_EQ(lua->GetText(), "newer text");
    EXPECT_EQ(lua->GetStock().dwSize, 10u);
    // With the file gone Reload fails, and the text of the last good read stays.
    std::filesystem::remove(root + "Data/Lua/conf.lua");
    EXPECT_FALSE(lua->Reload());
    EXPECT_EQ(lua->GetText(), "newer text");
}

TEST_F(WholeFileTest, ScriptsKeepTheNonEmptyLinesBehindOneCursor)
{
    WriteData("Script", "s.txt", "a\r\n\r\nb\r\n");
    Script* script = LoadAs<Script>("s.txt", ResourceType::Script);
    ASSERT_NE(script, nullptr);
    EXPECT_THAT(script->GetLines(), testing::ElementsAre("a", "b"));
    Script::Cursor& cursor = script->GetCursor();
    // A second load yields the same unit, so everyone who loads this script moves one shared
    // cursor.
    EXPECT_EQ(&cursor, &static_cast<Script*>(Repository().Load({"s.txt", ResourceType::Script}))->GetCursor());
    cursor.Back();
    EXPECT_EQ(cursor.GetLine(), "a");
    cursor.Next();
    EXPECT_EQ(cursor.GetLine(), "b");
    cursor.Next();
    EXPECT_TRUE(cursor.IsEnd());
    EXPECT_EQ(cursor.GetLine(), "");
    // Next at the end must not move further: a single Back then returns to "b", the last line.
    cursor.Next();
    cursor.Back();
    EXPECT_EQ(cursor.GetLine(), "b");
    cursor.Rewind();
    EXPECT_EQ(cursor.GetLine(), "a");
}

TEST_F(WholeFileTest, ActionsKeepTheirScriptDataObject)
{
    Framework::DriverKernel::Data::ActionScript script;
    script.SetName("knight");
    ASSERT_TRUE(SaveResource({"k.act", ResourceType::Action}, script));
    Action* action = LoadAs<Action>("k.act", ResourceType::Action);
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->GetScript(), nullptr);
    EXPECT_EQ(action->GetScript()->GetName(), "knight");
    // Unlike the texture, sound, shader and Lua units, an action exposes its object through the
    // stock's data pointer.
    EXPECT_EQ(action->GetStock().pData.get(), action->GetScript());
    EXPECT_EQ(action->GetStock().dwSize, action->GetScript()->GetSize());
    // Saved back under another name in the action folder.
    EXPECT_TRUE(action->Save("copy.act"));
    EXPECT_EQ(ReadFile("Data/Action/copy.act"), ReadFile("Data/Action/k.act"));
}

class BinaryTest : public WholeFileTest {
protected:
    void SetUp() override
    {
        WholeFileTest::SetUp();
        WriteData("share", "ten.bin", "0123456789");
        binary = LoadAs<Binary>("ten.bin", ResourceType::Binary);
        ASSERT_NE(binary, nullptr);
    }

    Binary* binary = nullptr;
};

TEST_F(BinaryTest, TheReaderSeeksFromTheStartOnly)
{
    Binary::Reader reader(binary);
    char bytes[8] = {};
    EXPECT_EQ(reader.Seek(0, 10), 10);
    EXPECT_EQ(reader.Read(4, bytes), 0u);
    // Position 10, the size, is allowed, but 11 is refused with 0 and no message, and the position
    // stays.
    EXPECT_EQ(reader.Seek(0, 11), 0);
    EXPECT_EQ(reader.Read(4, bytes), 0u);  // still at the end
    EXPECT_EQ(reader.Seek(0, 8), 8);
    EXPECT_EQ(reader.Read(4, bytes), 2u);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_TRUE(debugOutput.empty());

    // Other origins also return 0 but leave one debug message each.
    EXPECT_EQ(reader.Seek(1, -2), 0);
    EXPECT_EQ(reader.Seek(2, -2), 0);
    EXPECT_EQ(debugOutput.size(), 2u);
    EXPECT_EQ(reader.Read(4, bytes), 0u);  // the refused seeks left the position at the end

    Binary::Reader none(nullptr);
    EXPECT_EQ(none.Read(4, bytes), 0u);
}

TEST_F(BinaryTest, ReadValueReportsAShortRead)
{
    Binary::Reader reader(binary);
    std::uint32_t value = 0;
    Framework::ReadValue(&reader, value);
    // The bytes "0123" are 0x30 to 0x33, with the first one lowest in the little-endian value.
    EXPECT_EQ(value, 0x33323130u);
    EXPECT_TRUE(debugOutput.empty());
    // Only three bytes remain from 7, one short of the four the value needs.
    reader.Seek(0, 7);
    Framework::ReadValue(&reader, value);
    EXPECT_EQ(debugOutput.size(), 1u);
}

TEST_F(BinaryTest, TheWriterRefillsTheUnit)
{
    // Constructing the writer already empties the unit, before anything is written.
    Binary::Writer writer(binary);
    EXPECT_EQ(binary->GetSize(), 0u);
    EXPECT_EQ(binary->GetData(), nullptr);
    EXPECT_EQ(writer.Write(3, "abc"), 3u);
    // Write returns the unit's total size, not the bytes just added: 3, then 3 + 4 = 7.
    EXPECT_EQ(writer.Write(4, "defg"), 7u);
    EXPECT_EQ(BytesOf(binary, binary->GetSize()), "abcdefg");
    EXPECT_EQ(writer.Seek(0, 0), 0);
    EXPECT_EQ(debugOutput.size(), 1u);
    EXPECT_EQ(writer.Write(1, "h"), 8u);

    Binary::Writer none(nullptr);
    EXPECT_EQ(none.Write(3, "abc"), 0u);
}

} // namespace
