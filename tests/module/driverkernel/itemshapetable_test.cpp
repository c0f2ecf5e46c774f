// The item shape table over the item table and the item shape files.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using ItemShapeTable::CItemShapeTable;
using ItemShapeTable::ShapeEntry;

// The item table holding rows of the given indexes.
class Items {
public:
    // Rows go in exactly in the order listed, so a test can hand over indexes out of order, as {3,
    // 1, 2} does. Load() takes no rows as argument, so the object is made before it and kept alive
    // for the rest of the test.
    explicit Items(std::initializer_list<std::uint16_t> indices)
    {
        for (std::uint16_t index : indices) {
            Framework::Article::Item::Stock stock;
            stock.wIndex = index;
            m_Rows.Insert(stock);
        }
    }

private:
    Framework::Article::Item::Flyweight::Container m_Rows;
};

// There is no field_ key here, so whatever the tests find in the field_ members was derived or
// defaulted. The text ends in a newline so that further lines can be appended to it.
constexpr const char* kInventory = "inv_mesh im.msh\ninv_tpack it.tpk\ninv_twoside 1\ninv_skel s.skl\n"
                                   "inv_anim a.ani\ninv_anim_time 1.5\ngame_mesh gm.msh\ngame_tpack gt.tpk\n";

class ItemShapeTableTest : public ResManagerTest {
protected:
    // Must come before table.Load(), which is what reads the files.
    void WriteItem(const std::string& name, const std::string& contents) const
    {
        WriteData("Property", "Item/" + name, contents);
    }

    CItemShapeTable table;
};

// Compares component by component within 1e-6, which absorbs float rounding. The negated
// quaternion, though the same rotation, would not pass.
void ExpectQuaternion(const Platform::Quaternion& actual, const Platform::Quaternion& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

TEST_F(ItemShapeTableTest, ItemFilesGiveTheirShapesWithTheGroundDefaults)
{
    WriteItem("0001.txt", kInventory);
    // The appended inv_twoside is the second such line of the file. On its own the word true gives
    // 0, so the 1 expected below can only come from the first line.
    WriteItem("0002.txt", std::string(kInventory) + "inv_twoside true\n" +
                              "field_mesh fm.msh\nfield_rot x 90 Y 90 Z\nfield_scale 2\nfield_effectid 7\n"
                              "field_pos 1 2 3\n");
    // This game_mesh stands ahead of the one in kInventory, so a shape with none.msh can only have
    // come from this file.
    WriteItem("noitem.txt", "game_mesh none.msh\n" + std::string(kInventory));
    // Index 3 has no file of its own, which makes it the row that falls back to noitem.txt and
    // gets logged.
    Items items({3, 1, 2});
    table.Load();

    const ShapeEntry& plain = table.GetShape(0, 0, 1);
    EXPECT_EQ(plain.game_mesh, "gm.msh");
    EXPECT_EQ(plain.inv_twoside, 1);
    EXPECT_FLOAT_EQ(plain.inv_anim_time, 1.5f);
    // Without field_ lines the ground shape borrows the inventory's mesh, tpack and twoside; the
    // values below have fixed defaults instead.
    EXPECT_EQ(plain.field_mesh, "im.msh");
    EXPECT_EQ(plain.field_tpack, "it.tpk");
    EXPECT_EQ(plain.field_twoside, 1);
    EXPECT_EQ(plain.field_pos, (Platform::Vector3{0, 1, 0}));
    ExpectQuaternion(plain.field_rot, Platform::QuaternionIdentity());
    // The ground scale is a factor on 0.005: no line gives 0.005, and field_scale 2 gives 2 *
    // 0.005 = 0.01 further down.
    EXPECT_FLOAT_EQ(plain.field_scale, 0.005f);
    EXPECT_EQ(plain.field_effectid, 0x52711);
    EXPECT_EQ(plain.field_effectflag, 1);

    const ShapeEntry& turned = table.GetShape(0, 0, 2);
    EXPECT_EQ(turned.inv_twoside, 1);  // the first inv_twoside line counts
    EXPECT_EQ(turned.field_mesh, "fm.msh");
    // Degrees to radians: 90 * 0.017453292 is about 1.5708. The axis letters count in either case,
    // the turns are multiplied in the order written, and the trailing Z without an angle adds no
    // turn.
    const float quarter = 90 * 0.017453292f;
    ExpectQuaternion(turned.field_rot, Platform::QuaternionMultiply(Platform::QuaternionRotationAxis({1, 0, 0}, quarter),
                                                                    Platform::QuaternionRotationAxis({0, 1, 0}, quarter)));
    EXPECT_FLOAT_EQ(turned.field_scale, 0.01f);
    // The number in the file lands on top of 0x50000, so 7 becomes 0x50007.
    EXPECT_EQ(turned.field_effectid, 0x50007);
    EXPECT_EQ(turned.field_pos, (Platform::Vector3{1, 2, 3}));

    EXPECT_EQ(table.GetShape(0, 0, 3).game_mesh, "none.msh");
    EXPECT_TRUE(Logged("No Item shape!!!  index: 3"));
    EXPECT_EQ(table.GetShape(0, 0, 9).game_mesh, "");  // not loaded: a blank shape
}

TEST_F(ItemShapeTableTest, TwoSidedFlagsAreTheNumberOne)
{
    // The two flags of a file are read independently, and the word true counts as 0 here.
    WriteItem("0001.txt", "inv_twoside true\nfield_twoside 1\n");
    WriteItem("0002.txt", "inv_twoside 1\nfield_twoside 0\n");
    Items items({1, 2});
    table.Load();
    EXPECT_EQ(table.GetShape(0, 0, 1).inv_twoside, 0);
    EXPECT_EQ(table.GetShape(0, 0, 1).field_twoside, 1);
    EXPECT_EQ(table.GetShape(0, 0, 2).inv_twoside, 1);
    EXPECT_EQ(table.GetShape(0, 0, 2).field_twoside, 0);
}

TEST_F(ItemShapeTableTest, MoneyAmountsMapToShapesByDecimalDigits)
{
    // The effectid stands ahead of the first section and still reaches its shape, as 0x50009. Only
    // section 0 sets a scale, so section 1 shows the default of 1.
    WriteItem("Money.txt", "effectid 9\n[0]\nmesh m0\ntpack t0\nscale 2\n[1]\nmesh m1\ntpack t1\n"
                           "[2]\nmesh m2\ntpack t2\n[3]\nmesh m3\ntpack t3\n[4]\nmesh m4\ntpack t4\n");
    table.Load();
    // Both ends of each range are tried: one digit picks shape 0, two digits shape 1, and five or
    // more shape 4. The largest value has ten digits and also shows that the amount is not taken
    // as negative.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "m0"}, {9, "m0"}, {10, "m1"}, {99, "m1"}, {100, "m2"}, {999, "m2"},
        {1000, "m3"}, {9999, "m3"}, {10000, "m4"}, {0xFFFFFFFFu, "m4"},
    };
    for (const auto& [amount, mesh] : cases)
        EXPECT_EQ(table.GetMoneyShape(amount).field_mesh, mesh) << amount;
    const ShapeEntry& first = table.GetMoneyShape(0);
    EXPECT_FLOAT_EQ(first.field_scale, 2.0f);
    EXPECT_FLOAT_EQ(table.GetMoneyShape(10).field_scale, 1.0f);
    EXPECT_EQ(first.field_effectid, 0x50009);
    EXPECT_EQ(first.field_twoside, 1);
    EXPECT_EQ(first.inv_mesh, "");
}

TEST_F(ItemShapeTableTest, MissingMoneySectionsMoveTheRestUp)
{
    // Shapes are numbered by their place among the complete sections, not by the section's own
    // number. Here m0 is shape 0 and m2 shape 1, so 10 with its two digits finds m2, and 50000,
    // past the end, takes the last shape.
    WriteItem("Money.txt", "[0]\nmesh m0\ntpack t0\n[1]\nmesh m1\n[2]\nmesh m2\ntpack t2\n");
    table.Load();
    EXPECT_EQ(table.GetMoneyShape(5).field_mesh, "m0");
    EXPECT_EQ(table.GetMoneyShape(10).field_mesh, "m2");  // the section without tpack adds no shape
    EXPECT_EQ(table.GetMoneyShape(50000).field_mesh, "m2");
    EXPECT_EQ(table.GetMoneyShape(5).field_effectid, 0x52714);
}

TEST_F(ItemShapeTableTest, BarePartsComeFromTheDefaultFile)
{
    // Index 0 asks for a bare part: the first two arguments choose the section, 0 and 0 for
    // SWD_HEL, 3 and 4 for SUM_BOT.
    WriteItem("default.txt", "[SWD_HEL]\ngame_mesh hel.msh\ngame_tpack hel.tpk\n[/SWD_HEL]\n"
                             "[SUM_BOT]\ngame_mesh bot.msh\n[/SUM_BOT]\n");
    table.Load();
    EXPECT_EQ(table.GetShape(0, 0, 0).game_mesh, "hel.msh");
    EXPECT_EQ(table.GetShape(0, 0, 0).game_tpack, "hel.tpk");
    EXPECT_EQ(table.GetShape(3, 4, 0).game_mesh, "bot.msh");
    EXPECT_EQ(table.GetShape(3, 4, 0).game_tpack, "");
    // 0x103 is cut to 3, 0x204 to 4 and 0x10000 to 0, which makes this the same request as the
    // bare part (3, 4, 0).
    EXPECT_EQ(table.GetShape(0x103, 0x204, 0x10000).game_mesh, "bot.msh");  // only the low bits count
    EXPECT_EQ(table.GetShape(4, 0, 0).game_mesh, "");                        // outside the classes
    EXPECT_EQ(table.GetMoneyShape(1).field_mesh, "");                        // no money shapes at all
    EXPECT_TRUE(Logged("_vecMoneyShape.empty() == GFALSE"));
}

} // namespace
