// The image table and the image names: ids by first appearance, rectangles and divisions from the
// file, repeated keys, textures shared by acquirers, and a missing file.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "dds_file.h"
#include "image_table_file.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/resmanager/resource.h"
#include "stage_data_fixture.h"

namespace ImageTableTesting {

using Framework::DollStage::IImageTable;
using Framework::DollStage::ImageTable::ImageString;
using Framework::DollStage::ImageTable::Provider;
using Rect = IImageTable::Rect;

// The fixture writes one texture, and each test writes the table file, or leaves it out, before it
// calls Make. Names and table read their data as they are constructed, so a file written after
// Make would come too late. Tests then look entries up through Key, which turns a name into its
// id.
class ImageTableTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        // Sixteen pixels for a 4 by 4 image. This is the only texture the fixture writes, so an
        // entry naming another one finds no file.
        data->Write("Texture/t.dds", Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, 0xff00ff00u)));
    }

    void TearDown() override
    {
        // Released in the reverse of Make's order, and before the base fixture cleans up.
        table.reset();
        names.reset();
        StageDataTest::TearDown();
    }

    void Make()
    {
        names = std::make_unique<ImageString>();
        table = std::make_unique<Provider>();
    }

    // FindId adds nothing, so an unknown name gives a key with id 0, the same id as the empty
    // name.
    IImageTable::Key Key(const std::string& name, std::uint32_t index) { return {names->FindId(name), index}; }

    std::unique_ptr<ImageString> names;
    std::unique_ptr<Provider> table;
};

TEST_F(ImageTableTest, NamesGetIdsInOrderOfFirstAppearance)
{
    data->Write("UI/Com/ImageTable.txt", std::string(ImageTableFile::kTable));
    Make();
    EXPECT_EQ(names->FindId(""), 0u);
    EXPECT_EQ(names->FindId("a"), 1u);
    EXPECT_EQ(names->FindId("frame"), 2u);
    EXPECT_EQ(names->FindId(" a"), 4u) << "spaces belong to the name";
    // Asking for an unknown name does not enter it; otherwise "later" below would get 6 instead of
    // 5.
    EXPECT_EQ(names->FindId("never"), 0u);
    EXPECT_EQ(names->GetOrAddId("later"), 5u) << "the skipped line enters no name";
    EXPECT_EQ(names->GetOrAddId("a"), 1u);
}

TEST_F(ImageTableTest, RectanglesDivisionsAndRepeatedKeys)
{
    data->Write("UI/Com/ImageTable.txt", std::string(ImageTableFile::kTable));
    Make();
    EXPECT_EQ(table->GetRect(Key("a", 0)), (Rect{5, 6, 15, 26}));
    EXPECT_EQ(table->GetRect(Key(" a", 0)), (Rect{7, 7, 8, 8}));
    EXPECT_EQ(table->GetRect(Key("rep", 0)), (Rect{2, 3, 6, 8})) << "the later line wins";
    EXPECT_EQ(table->GetRect(Key("short", 0)), Rect{}) << "a line short of fields is skipped";
    // A known name with an index the table lacks gives an empty rectangle, not a failure.
    EXPECT_EQ(table->GetRect(Key("a", 7)), Rect{});

    const IImageTable::Entry* plain = table->Acquire(Key("a", 0));
    const IImageTable::Entry* frame = table->Acquire(Key("frame", 0));
    const IImageTable::Entry* rep = table->Acquire(Key("rep", 0));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(rep, nullptr);
    EXPECT_FALSE(plain->divided);
    EXPECT_TRUE(frame->divided);
    EXPECT_EQ(frame->division, (Rect{4, 4, 0, 0}));
    EXPECT_TRUE(rep->divided);
    // The entry is still handed out when its texture cannot be loaded, so callers must check the
    // texture for null.
    EXPECT_EQ(rep->textureName, "u.dds");
    EXPECT_EQ(rep->texture, nullptr) << "no such texture file";
    table->Release(Key("rep", 0));
    // The failed load still counted as an acquire, and the release leaves that count at 1.
    EXPECT_EQ(rep->acquired, 1u) << "a texture not held: nothing changes";
}

TEST_F(ImageTableTest, AcquirersShareOneTextureLoad)
{
    data->Write("UI/Com/ImageTable.txt", std::string(ImageTableFile::kTable));
    Make();
    const IImageTable::Entry* first = table->Acquire(Key("a", 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->texture, nullptr);
    // Kept apart because the entry's own pointer becomes null on the last release.
    Framework::ResManager::IResource* texture = first->texture;
    const IImageTable::Entry* second = table->Acquire(Key("a", 0));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->texture, texture);
    // The entry holds one reference on behalf of all its acquirers: the resource counts 1 while
    // the entry counts 2.
    EXPECT_EQ(texture->GetStock().nRefCount, 1) << "loaded once";
    EXPECT_EQ(first->acquired, 2u);
    table->Release(Key("a", 0));
    EXPECT_EQ(first->texture, texture);
    table->Release(Key("a", 0));
    // The count went 2, 1, 0, and only the step to 0 lets the texture go. The entry itself stays
    // in the table and can still be read.
    EXPECT_EQ(first->texture, nullptr);
    EXPECT_EQ(first->acquired, 0u);
    // One release too many: the unsigned count stays at 0 and does not wrap.
    table->Release(Key("a", 0));
    EXPECT_EQ(first->acquired, 0u);
}

TEST_F(ImageTableTest, MissingFileLeavesTheTableEmpty)
{
    Make();
    EXPECT_EQ(table->Acquire(Key("a", 0)), nullptr);
    // Id 1 is given directly, since without a file Key finds no name and could only ask for id 0.
    EXPECT_EQ(table->GetRect({1, 0}), Rect{});
    EXPECT_EQ(IImageTable::ms_pInstance, table.get());
    table.reset();
    // The table registers itself as the instance when constructed and clears that pointer when
    // destroyed.
    EXPECT_EQ(IImageTable::ms_pInstance, nullptr);
}

} // namespace ImageTableTesting
