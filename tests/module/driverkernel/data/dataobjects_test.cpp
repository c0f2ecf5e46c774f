/*
 * Loads byte strings into the driver kernel's data objects and checks what they hold, what size
 * they report and what they write back. The fixture owns the factory that makes the objects.
 * Loaded creates one and lets it read a Buffer over the bytes, and Saved turns its output back
 * into a string, with "(refused)" standing for a Save that returned false. The tests send bytes in
 * through Loaded and compare the object's accessors or Saved with literal expectations.
 */
#include <string>
#include <vector>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/data/wholefile.h"
#include "platform_fixture.h"

namespace {

using namespace Framework::DriverKernel;
using Data::Buffer;

class DataObjectTest : public PlatformTest {
protected:
    // Takes a raw number, so the ids for which the factory makes nothing can be asked for in the
    // same loop as the others.
    std::unique_ptr<IData> Create(std::uint32_t id) { return factory.Create(static_cast<DataTypeId>(id)); }

    // The object of the type loaded from the bytes.
    std::unique_ptr<IData> Loaded(DataTypeId type, const std::string& bytes)
    {
        std::unique_ptr<IData> data = factory.Create(type);
        Buffer buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        // The Buffer ends with this function while the object lives on, so whatever the object
        // needs later must be copied out during Load.
        data->Load(buffer);
        EXPECT_FALSE(buffer.IsFailed());
        return data;
    }

    // What the object saves; "(refused)" when it has no writer.
    static std::string Saved(const IData& data)
    {
        Buffer buffer(100000);
        if (!data.Save(buffer)) {
            // A refusal has to come before the first byte is written, so the write position must
            // still be 0.
            EXPECT_EQ(buffer.GetCurrent(), 0u);
            return "(refused)";
        }
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }

    Data::Factory::FactoryImpl factory;
};

TEST_F(DataObjectTest, FactoryMakesOneEmptyObjectPerTypeId)
{
    EXPECT_EQ(IData::IFactory::ms_pInstance, &factory);
    for (std::uint32_t id = 0; id <= 17; ++id) {
        SCOPED_TRACE(id);
        std::unique_ptr<IData> data = Create(id);
        // Ids 0, 13 and 17 have no object; the other fifteen each give one that reports its own id
        // and size 0 before a load.
        if (id == 0 || id == 13 || id == 17) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(static_cast<std::uint32_t>(data->GetType()), id);
        EXPECT_EQ(data->GetSize(), 0u);
    }
    EXPECT_EQ(Create(0xFFFFFFFFu), nullptr);
}

TEST_F(DataObjectTest, SizeIsTheSizeOfTheBufferLoadedFrom)
{
    const std::string bytes(1234, '\0');
    for (std::uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 15u, 16u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Loaded(static_cast<DataTypeId>(id), bytes)->GetSize(), 1234u);
    }
    const auto empty = Loaded(DataTypeId::Binary, "");
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_EQ(static_cast<const Data::Binary&>(*empty).GetData(), nullptr);
}

TEST_F(DataObjectTest, Text2ReadsLinesAndWritesThemWithCrLf)
{
    struct Case {
        std::string file;
        std::vector<std::string> lines;
        std::string saved;
    };
    // "\r\n", a lone "\r" and a lone "\n" each end a line, so "\r\r\n\n" is read as "\r", "\r\n",
    // "\n" and gives three empty lines. An unended last line still counts and gains its ending
    // when saved: "last line" goes from 9 bytes to 11. The NUL case needs explicit lengths,
    // because the string would otherwise stop at the NUL.
    const Case cases[] = {
        {"a\r\nb\rc\n", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"\n", {""}, "\r\n"},
        {"", {}, ""},
        {"last line", {"last line"}, "last line\r\n"},
        {"\r\r\n\n", {"", "", ""}, "\r\n\r\n\r\n"},
        {std::string("nul\0inside\n", 11), {std::string("nul\0inside", 10)}, std::string("nul\0inside\r\n", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto data = Loaded(DataTypeId::Text2, c.file);
        const auto& text = static_cast<const Data::Text2&>(*data);
        EXPECT_EQ(text.GetLines(), c.lines);
        EXPECT_EQ(text.GetSize(), c.file.size());
        EXPECT_EQ(Saved(text), c.saved);
    }
    Data::Text2 built;
    built.AddLine("one");
    built.AddLine("two\tvalues");
    EXPECT_EQ(Saved(built), "one\r\ntwo\tvalues\r\n");
}

TEST_F(DataObjectTest, ByteHoldersCopyTheFile)
{
    std::string bytes = "0123456789";
    for (DataTypeId type : {DataTypeId::Texture, DataTypeId::Binary, DataTypeId::Sound, DataTypeId::Shader}) {
        SCOPED_TRACE(static_cast<int>(type));
        const auto data = Loaded(type, bytes);
        bytes[0] = 'X';  // the loader releases its bytes after the load
        const std::uint8_t* held = nullptr;
        switch (type) {
        case DataTypeId::Texture: held = static_cast<const Data::Texture&>(*data).GetData(); break;
        case DataTypeId::Binary: held = static_cast<const Data::Binary&>(*data).GetData(); break;
        case DataTypeId::Sound: held = static_cast<const Data::Sound&>(*data).GetData(); break;
        default: held = static_cast<const Data::Shader&>(*data).GetData(); break;
        }
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(held), 10), "0123456789");
        EXPECT_EQ(data->GetSize(), 10u);
        // Puts the first byte back, since the next type is loaded from the same string.
        bytes[0] = '0';
    }
}

TEST_F(DataObjectTest, KindsWithoutAWriterRefuseToSave)
{
    const std::string bytes = "content";
    EXPECT_EQ(Saved(*Loaded(DataTypeId::Binary, bytes)), bytes);
    EXPECT_EQ(Saved(*Loaded(DataTypeId::Binary, "")), "");
    // Both binary saves must leave the diagnostics empty, the one of no bytes included: saving
    // nothing is not a refusal.
    EXPECT_TRUE(diagnostics.empty());

    for (DataTypeId type : {DataTypeId::Texture, DataTypeId::Sound, DataTypeId::Shader}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Cleared for each type, so the single message counted below belongs to this type's save.
        diagnostics.clear();
        EXPECT_EQ(Saved(*Loaded(type, bytes)), "(refused)");
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find("Can't Save this Data"), std::string::npos);
    }
}

} // namespace
