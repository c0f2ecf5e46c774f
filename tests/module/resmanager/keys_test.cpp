// Type codes, keys, folders, the unit factory and the module's start and stop.

#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/linereader.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "resmanager_fixture.h"

namespace {

using namespace Framework::ResManager;
using Framework::DriverKernel::DataTypeId;

// Checks the naming and bookkeeping that loading rests on: how names are normalised, how keys are
// ordered, which data type and folder belong to a type code, and which units the factory makes.
// The tests of pure functions and of the factory run without a fixture; those for folders and for
// start and stop use ResManagerTest, which supplies the kernel, the data folder and the running
// module. Two small helpers, the primitive counts and the line reader, are covered as well. The
// last tests take the module down themselves and look at what is left.
TEST(ResourceNameTest, BackslashesBecomeSlashesAndCapitalsLowerCase)
{
    EXPECT_EQ(NormalizeName("Texture\\Stone.DDS"), "texture/stone.dds");
    EXPECT_EQ(NormalizeName("/A\\B"), "/a/b");  // the leading slash stays
    EXPECT_EQ(NormalizeName(" Sky\xED\x95\x9C.JPG "), " sky\xED\x95\x9C.jpg ");  // nothing trimmed, UTF-8 kept
}

TEST(ResourceKeyTest, KeysOrderByTypeThenByNameByteByByte)
{
    const ResourceKey b1{"b", ResourceType::Texture};
    const ResourceKey a2{"a", ResourceType::Map};
    const ResourceKey a1{"a", ResourceType::Texture};
    const ResourceKey ab1{"ab", ResourceType::Texture};
    // The type is compared first, so a texture comes before a map although its name is the greater
    // one.
    EXPECT_LT(b1, a2);
    EXPECT_LT(a1, ab1);
    // The first differing byte decides, not the length: "ab" is longer than "b" but comes before
    // it.
    EXPECT_LT(ab1, b1);
    // Bytes compare as unsigned values. As a signed char, 0x80 would be negative and come before
    // "z".
    EXPECT_LT((ResourceKey{"z", ResourceType::Texture}), (ResourceKey{"\x80", ResourceType::Texture}));
    // Type codes compare as signed numbers, so -1 comes before 0.
    EXPECT_LT((ResourceKey{"a", ResourceType{-1}}), (ResourceKey{"a", ResourceType{0}}));
    // The comparison does not fold case: "B" is 0x42 and "a" is 0x61. Names that differ in
    // capitals are different keys unless they were normalised first.
    EXPECT_LT((ResourceKey{"B", ResourceType::Texture}), (ResourceKey{"a", ResourceType::Texture}));
}

TEST(ResourceTypeTest, DataTypesFollowTheTable)
{
    // Several codes share a data type: 7, 16, 20 and 30 are all Text2, and 13 and 22 are both
    // Binary. Code 23 and codes outside the table give 0.
    const std::vector<std::pair<int, DataTypeId>> cases = {
        {1, DataTypeId::Texture},     {2, DataTypeId::Map},         {4, DataTypeId::MapKeepout},
        {5, DataTypeId::MapEffect},   {7, DataTypeId::Text2},       {8, DataTypeId::ActionScript},
        {9, DataTypeId::Bone},        {10, DataTypeId::Mesh},       {11, DataTypeId::BoneAnimation},
        {12, DataTypeId::Shader},     {13, DataTypeId::Binary},     {16, DataTypeId::Text2},
        {20, DataTypeId::Text2},      {22, DataTypeId::Binary},     {23, DataTypeId{0}},
        {29, DataTypeId::Sound},      {30, DataTypeId::Text2},      {0, DataTypeId{0}},
        {31, DataTypeId{0}},          {-1, DataTypeId{0}},
    };
    for (const auto& [code, data] : cases)
        EXPECT_EQ(GetDataType(ResourceType{code}), data) << code;
}

TEST(PrimitiveTest, KindsAndCounts)
{
    EXPECT_EQ(ToPrimitiveType(0), 4);
    EXPECT_EQ(ToPrimitiveType(1), 5);
    EXPECT_EQ(ToPrimitiveType(2), 6);
    // An unknown kind falls back to the result of kind 0.
    EXPECT_EQ(ToPrimitiveType(9), 4);
    // Type 4 uses three vertices for each primitive and drops the remainder: 7 / 3 is 2. Division
    // truncates towards zero, so -7 gives -2 and not -3.
    EXPECT_EQ(CountPrimitives(4, 7), 2);
    EXPECT_EQ(CountPrimitives(4, -7), -2);
    // Types 5 and 6 give two fewer primitives than vertices: 2 gives 0 and 10 gives 8.
    EXPECT_EQ(CountPrimitives(5, 2), 0);
    EXPECT_EQ(CountPrimitives(6, 10), 8);
    // A type the function does not count gives 0.
    EXPECT_EQ(CountPrimitives(3, 10), 0);
}

TEST(LineReaderTest, WalksTheLinesAndNeverLeavesThem)
{
    using Framework::ResManager::Resource::Units::Helper::LineReader;
    Framework::DriverKernel::Data::Text2 empty;
    LineReader none(&empty);
    EXPECT_TRUE(none.IsEnd());
    EXPECT_EQ(none.GetLine(), "");
    // Stepping back at the very start must not move in front of the first line.
    none.Back();
    EXPECT_TRUE(none.IsEnd());

    Framework::DriverKernel::Data::Text2 text;
    text.AddLine("one");
    text.AddLine("two");
    LineReader reader(&text);
    EXPECT_EQ(reader.GetLine(), "one");
    EXPECT_EQ(reader.GetLine(), "two");
    EXPECT_TRUE(reader.IsEnd());
    // Reading at the end gives an empty line and does not move on. A single Back therefore returns
    // to "two"; if the read had advanced, Back would only reach the end again.
    EXPECT_EQ(reader.GetLine(), "");
    reader.Back();
    EXPECT_EQ(reader.GetLine(), "two");
}

using FolderTest = ResManagerTest;

TEST_F(FolderTest, EachTypeHasTheFolderOfItsKey)
{
    const std::vector<std::pair<ResourceType, std::string>> cases = {
        {ResourceType::Texture, "Texture\\"},
        {ResourceType::MapKeepout, "MapEffect\\"},  // the keep-outs lie below the map-effect folder
        {ResourceType::MapEffect, "Keepout\\"},     // and the map effects below the keep-out folder
        {ResourceType::MapLight, "Map\\"},
        {ResourceType::Binary, "share\\"},
        {ResourceType::EffectText, "Effect\\"},
        {ResourceType::String, "Script\\"},
        {ResourceType::Reserved, ""},
        {ResourceType::Water, ""},  // its key is not in the property file
        {ResourceType{0}, ""},
        {ResourceType{31}, ""},
    };
    // Types without a folder key and codes outside the table give an empty folder, which is no
    // error: such files are looked for directly below the data path.
    for (const auto& [type, folder] : cases)
        EXPECT_EQ(GetTypeFolder(type), folder) << static_cast<int>(type);
}

TEST_F(FolderTest, FilesOpenBelowTheDataPathAndTheirFolder)
{
    // The three contents have different lengths, 14, 5 and 9 bytes, so the size alone tells which
    // file was opened.
    WriteData("Map", "x.txt", "the map folder");
    WriteData("share", "x.bin", "share");
    WriteData("", "x.txt", "no folder");
    // Changing this property must not move the binaries; x.bin is still opened from share below.
    kernel->GetPropertyManager()->SetValue("path_share", "Elsewhere\\");

    const auto text = [](const std::unique_ptr<Framework::DriverKernel::IData>& data) {
        // A file that did not open counts as size 0, so it fails the comparison instead of
        // crashing the test.
        return data == nullptr ? 0u : data->GetSize();
    };
    EXPECT_EQ(text(OpenResource({"X.TXT", ResourceType::MapLight})), 14u);
    // There is no such file in the Script folder. The x.txt directly below the data path is not
    // used in its place.
    EXPECT_EQ(OpenResource({"x.txt", ResourceType::Script}), nullptr);
    EXPECT_EQ(text(OpenResource({"x.bin", ResourceType::Binary})), 5u);
    EXPECT_EQ(text(OpenResource({"x.txt", ResourceType::Water})), 9u);  // a missing folder key: the data path
}

TEST_F(FolderTest, AnAbsoluteNameIsReadAsItIs)
{
    // This file lies outside the Data folder, so it can only be found if neither the data path nor
    // the type's folder is put in front.
    WriteFile("Loose/x.txt", "absolute");
    const auto data = OpenResource({root + "Loose/x.txt", ResourceType::Script});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetSize(), 8u);
    // Still only within the installation.
    EXPECT_EQ(OpenResource({"/etc/passwd", ResourceType::Script}), nullptr);
}

TEST_F(FolderTest, SavedDataIsFoundWhereItIsOpened)
{
    Framework::DriverKernel::Data::Text2 text;
    text.AddLine("saved");
    ASSERT_TRUE(SaveResource({"new\\x.txt", ResourceType::Script}, text));
    // The backslash in the name became a folder, and the line was written with a carriage return
    // and a line feed.
    EXPECT_EQ(ReadFile("Data/Script/new/x.txt"), "saved\r\n");
}

TEST(ResourceFactoryTest, TypesWithoutAUnitClassMakeNothing)
{
    // Codes 16 and 20 do have a data type in the table above, so having one does not mean that a
    // unit class exists.
    for (int code : {0, 16, 20, 23, 31, -5})
        EXPECT_EQ(CreateResource({"x", ResourceType{code}}), nullptr) << code;
}

TEST(ResourceFactoryTest, NewUnitsAreEmpty)
{
    for (int code : {1, 8, 9, 11, 12, 13, 18, 21, 22, 28, 29}) {
        const std::unique_ptr<IResource> unit = CreateResource({"name", ResourceType{code}});
        ASSERT_NE(unit, nullptr) << code;
        EXPECT_EQ(unit->GetType(), ResourceType{code});
        const IResource::Stock& stock = unit->GetStock();
        EXPECT_EQ(stock.strName, "name");
        EXPECT_EQ(stock.pData, nullptr);
        // A new unit starts with the greatest touch time, not with 0.
        EXPECT_EQ(stock.dwTouchTime, 0xFFFFFFFFu);
        EXPECT_EQ(stock.dwSize, 0u);
        EXPECT_EQ(stock.nRefCount, 0);
        EXPECT_EQ(stock.bLoaded, 0);
        // This flag starts set, unlike the loaded and released flags around it.
        EXPECT_EQ(stock.bSync, 1);
        EXPECT_EQ(stock.bReleased, 0);
    }
}

TEST(ResourceFactoryTest, EveryUnitRefusesDataOfAnotherTypeAndLeavesItToTheCaller)
{
    for (int code : {1, 8, 9, 11, 12, 13, 18, 21, 22, 28, 29}) {
        const std::unique_ptr<IResource> unit = CreateResource({"name", ResourceType{code}});
        // Shader data is foreign to each code in the list but 12, whose own data it is; that one
        // gets sound data.
        const DataTypeId other = code == 12 ? DataTypeId::Sound : DataTypeId::Shader;
        std::unique_ptr<Framework::DriverKernel::IData> data =
            Framework::DriverKernel::Data::Factory::FactoryImpl().Create(other);
        EXPECT_FALSE(unit->Load(data)) << code;
        EXPECT_NE(data, nullptr) << code;
        EXPECT_EQ(unit->GetStock().bLoaded, 0);
        // An empty pointer is refused in the same way, without being dereferenced.
        std::unique_ptr<Framework::DriverKernel::IData> none;
        EXPECT_FALSE(unit->Load(none)) << code;
    }
}

// A unit that holds a second unit and gives it back when unloaded.
class Holder final : public IResource {
public:
    explicit Holder(IResource* held) : IResource("holder"), m_pHeld(held) {}
    ResourceType GetType() const override { return ResourceType::Script; }
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>&) override { return false; }
    void Unload() override
    {
        // The reference is given back once: the pointer is cleared afterwards, so a second Unload
        // skips the call.
        if (m_pHeld != nullptr)
            released = IRepository::ms_pInstance->Release(m_pHeld);
        m_pHeld = nullptr;
    }
    // The result is static because the unit is destroyed before the test reads it. -2 means that
    // Release has not run yet.
    static inline int released = -2;

private:
    IResource* m_pHeld;
};

using ModuleTest = ResManagerTest;

TEST_F(ModuleTest, StartingTwiceMakesNothingNew)
{
    // The addresses are kept so that a second start which replaced the objects would show.
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    IQueue* queue = IQueue::ms_pInstance;
    Initialize();
    EXPECT_EQ(IResource::IRepository::ms_pInstance, repository);
    EXPECT_EQ(IQueue::ms_pInstance, queue);
    Finalize();
    EXPECT_EQ(IResource::IBoneID::ms_pInstance, nullptr);
    EXPECT_EQ(IResource::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(IResource::IResourcePool::ms_pInstance, nullptr);
    EXPECT_EQ(IResource::IRepository::ms_pInstance, nullptr);
    EXPECT_EQ(IResource::IPreLoader::ms_pInstance, nullptr);
    EXPECT_EQ(IQueue::ms_pInstance, nullptr);
    // Stopping again finds the instance pointers already null and has to cope with that.
    Finalize();
}

TEST_F(ModuleTest, UnitsGiveBackWhatTheyHoldBeforeAnyUnitGoes)
{
    WriteData("Texture", "a.dds", "bytes");
    IResource* texture = Framework::ResManager::LoadTexture("a.dds");
    ASSERT_NE(texture, nullptr);
    // The holder takes over the one reference that LoadTexture obtained.
    std::unique_ptr<IResource> holder = std::make_unique<Holder>(texture);
    ASSERT_TRUE(Pool().Add({"holder", ResourceType::Script}, holder));
    Holder::released = -2;
    // Units have to be unloaded while the repository and the other units still exist. If the
    // texture were destroyed first, the holder would hand a dangling pointer to Release.
    Finalize();
    // 0 shows that Release ran and that the holder's reference was the last one.
    EXPECT_EQ(Holder::released, 0);
    EXPECT_TRUE(debugOutput.empty());
}

} // namespace
