// The item facts, the description entries, the colour table and the local player's operations,
// over the item articles' world with the operations' own item, option, socket, class and skill
// rows. Texts answer "<type>:<category>:<code>" followed by their replaced values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "chat_lines.h"
#include "inven_ui_stub.h"
#include "item_articles.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/operation/provider.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/creature/minipc/provider.h"

namespace OperationTests {

namespace GH = Framework::GameHandler;
using Framework::Article::IItem;
using Framework::Article::Item::STOCK;
using SkillRow = Framework::Article::ISkill::IFlyweight;

// SetUp gives this id to the player stub. The actors in the mini character test take the ids just
// above it, and kOwnId + 9 is left without an actor.
constexpr std::uint32_t kOwnId = 0x00010001;

namespace Rows {
constexpr std::uint16_t kGreatSword = 901; // two-handed, 1 x 4, equipment, class 1 only
constexpr std::uint16_t kArmour = 902;     // 2 x 2, socketed, every class, options
constexpr std::uint16_t kRedStone = 903;   // a stone of colour 2, kind 11
constexpr std::uint16_t kBlueStone = 904;  // a stone of colour 3, kind 12
constexpr std::uint16_t kSkillBook = 905;  // teaches skill 40
constexpr std::uint16_t kPotion = 906;     // kind 3, category 1
constexpr std::uint16_t kRing = 907;       // type 0x0101
// The tests that add rows of their own use 910 to 920 and 950 to 952, so this number has to stay
// clear of those ranges as well as of the rows above.
constexpr std::uint16_t kNoRowStone = 999; // no row
} // namespace Rows

// The book row carries this number in its wValue; that is the link from the item to the skill's
// costs, cool-down and requirements.
constexpr std::uint16_t kBookSkill = 40;
constexpr std::uint16_t kFirstNeed = 41;
constexpr std::uint16_t kSecondNeed = 42;

// Texts "<type>:<category>:<code>", replaced ones followed by "{tag=value;...}".
class Texts final : public Framework::DriverKernel::Table::IStringRep {
public:
    // The object stands in for the text table from construction to destruction. The stubs below
    // work the same way, so a test switches one on or off by opening or closing a block around it.
    Texts() { Register(this); }
    ~Texts() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    // Appends the pairs in the order given, each closed by a semicolon. Code 102 of type 2 with a
    // minimum of 10 and a maximum of 20 gives "2:0:102{<MIN>=10;<MAX>=20;}", so a test sees both
    // which text was asked for and what was put into it.
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id,
                                const Replacements& pairs) override
    {
        std::string text = Name(type, id) + "{";
        for (const auto& [tag, value] : pairs)
            text += tag + "=" + value + ";";
        return text + "}";
    }
    // The answer refers to m_text, which the next call overwrites. A caller that needs two texts
    // has to copy the first before asking for the second.
    const std::string& GetText(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id) override
    {
        // The doubled percent sign shows whether the caller passes this text through printf-style
        // formatting: the sword test expects a single one in the finished line.
        m_text = type == 0 && id == (110u << 16 | 52u) ? std::string("Wear 100%%") : Name(type, id);
        return m_text;
    }
    void Reload() override {}

private:
    // An id holds the category in its upper 16 bits and the code in the lower 16, so 110 << 16 |
    // 49 of type 0 reads "0:110:49".
    static std::string Name(int type, std::uint32_t id) { return Util::Format("%d:%u:%u", type, id >> 16, id & 0xffff); }
    std::string m_text;
};

// Skill rules whose learn and level-up answers the test sets.
class LearnRules final : public Framework::Article::ISkill::IUseFacade {
public:
    LearnRules() { Register(this); }
    ~LearnRules() override { Unregister(); }
    std::uint32_t CheckUse(Framework::ICreature*, const Framework::Article::ISkill*, std::uint32_t) override { return 0; }
    std::uint32_t CheckLearn(Framework::ICreature*, std::uint16_t) override { return learn; }
    std::uint32_t CheckLevelUp(Framework::ICreature*, std::uint16_t) override { return levelUp; }
    bool IsLearnable(Framework::ICreature*, std::uint16_t) override { return false; }
    bool Learn(Framework::ICreature*, std::uint16_t) override { return false; }
    bool LevelUp(Framework::ICreature*, std::uint16_t) override { return false; }
    bool IsFree(const Framework::Article::ISkill*) const override { return true; }
    bool IsStageBusy(const ::Packet::ActionRecord&) override { return false; }
    const Framework::Article::ISkill::IState::Timing* GetStageTiming(const ::Packet::ActionRecord&) override
    {
        return nullptr;
    }
    bool IsStageActing(const ::Packet::ActionRecord&) override { return false; }
    const Framework::Article::ISkill::IState::Combo* GetStageStep(const ::Packet::ActionRecord&) override
    {
        return nullptr;
    }
    std::uint32_t GetStageDuration(const Framework::Article::ISkill*) const override { return 0; }
    float GetProgress(const Framework::Article::ISkill*) const override { return 0.0f; }
    bool PayCosts(Framework::Article::ISkill*, std::uint32_t) override { return false; }

    // A 0 here lets the book be learned; a test sets one of the LEARN_ codes to have it refused.
    std::uint32_t learn = 0;
    // Starts as a refusal, so the book's skill requirements are first checked one by one. Setting
    // it to 0 makes the check pass.
    std::uint32_t levelUp = 1;
};

// The skill handler's learned levels.
class LearnedSkills final : public GH::ISkill::IHandler {
public:
    LearnedSkills() { Register(this); }
    ~LearnedSkills() override { Unregister(); }
    const SkillRow* FindSkill(std::uint16_t) override { return nullptr; }
    bool IsCasting() const override { return false; }
    // Parry's number falls to the 0 branch, so with this handler present one requirement of the
    // book is met and the other is not.
    std::uint8_t GetLearnedLevel(std::uint16_t number) const override { return number == kFirstNeed ? 0x33 : 0; }
};

class ShopMode final : public InvenUIStub {
public:
    ShopMode() { Register(this); }
    ~ShopMode() override { Unregister(); }
    std::uint32_t GetState() const override { return mode; }
    // Starts in shop mode, because the price lines depend on it; a test changes it to see them
    // disappear.
    std::uint32_t mode = IInven::kShop;
};

class Shop final : public GH::IShopPrices {
public:
    Shop() { Register(this); }
    ~Shop() override { Unregister(); }
    // Seven digits, so that the shown price needs two thousands separators.
    std::uint32_t GetSellPrice(const IItem*) override { return 1234567; }
    // When the item is not listed, price stays untouched and the answer is false; the buy line is
    // then expected to show the row's own price of 1000.
    bool FindBuyPrice(const IItem*, std::uint32_t& price) override
    {
        if (!listed)
            return false;
        price = 5000;
        return true;
    }
    bool listed = true;
};

class Store final : public GH::IStorePrices {
public:
    Store() { Register(this); }
    ~Store() override { Unregister(); }
    std::uint32_t GetState() const override { return state; }
    // Matches by address, not by item index. While held is null no real item is found, so a test
    // has to set it before a store price can appear.
    bool FindStoreItem(const IItem* item) override { return item == held; }
    std::uint32_t GetStorePrice(const IItem*) override { return 98765; }
    std::uint32_t state = 1;
    const IItem* held = nullptr;
};

// Each usable line is a name, a comma and a value. The repeated "red1", the line without a comma
// and the empty line are there to try the table's handling of irregular input.
const std::vector<std::string> kColorLines = {
    "red1,R1", "green1,G1", "white1,W1", "blue1,B1", "purpul1,P1", "yellow1,Y1", "red1,second", "lonely", "",
};

// Puts the operations under test on top of the item world. The stubs are declared before colors,
// itemFunc and pcFunc, so they are built first and destroyed last, and the operations do not
// outlive what they ask.
class OperationTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        // Comes first because the steps below fill tables and use the character that belong to the
        // base fixture.
        ItemArticleTest::SetUp();
        AddRows();
        AddClasses();
        AddSkills();
        player.pc = pc;
        player.id = kOwnId;
        // Drops whatever the setup reported. One test counts the reports exactly, and would count
        // those of the setup too without this.
        debugOutput.clear();
    }

    // The wear flag lies in the row, outside the stock. A test that copies stStock from an
    // existing row must therefore pass the flag again.
    void AddRow(std::uint16_t index, const STOCK& stock, bool wear)
    {
        Framework::Article::Item::Stock row;
        row.wIndex = index;
        row.stStock = stock;
        row.bWear = wear ? 1 : 0;
        items.Insert(row);
    }

    void AddRows()
    {
        STOCK sword;
        sword.dwNameColour = 2;
        sword.dwKind = 4;
        sword.dwType = STOCK::E_CODE::GREAT_SWORD;
        // Bit 1 stands for class 1, which AddClasses names "Archer"; the class line of the sword
        // is expected to show that name.
        sword.dwClassMask = SkillRow::ClassBit(1);
        sword.wValue = 3;
        sword.wRequiredLevel = 10;
        sword.byWidth = 1;
        sword.byHeight = 4;
        sword.strName = "Edge";
        sword.stWear.wPhysicalMin = 10;
        sword.stWear.wPhysicalMax = 20;
        sword.stWear.chSpeed = 5;
        sword.stWear.wRequiredStr = 101;
        sword.stWear.wRequiredDex = 100;
        sword.stWear.byUpgrade = 5;
        AddRow(Rows::kGreatSword, sword, true);

        STOCK armour;
        armour.dwNameColour = 0;
        armour.dwKind = 5;
        armour.dwType = STOCK::E_CODE::COAT;
        // With every bit set no class is excluded, and the class line is expected to stay empty.
        armour.dwClassMask = 0xffffffffu;
        armour.wRequiredLevel = 1;
        armour.byWidth = 2;
        armour.byHeight = 2;
        armour.strName = "Mail";
        // The buy price shown in shop mode when the shop does not list the item.
        armour.dwPrice = 1000;
        armour.stWear.wDefenceMin = 4;
        armour.stWear.wDefenceMax = 8;
        // A fixed option of the row: the first number picks the text, the second is its value.
        // {300, 5} becomes "2:200:300{<VALUE>=5;}" in the option lines.
        armour.stWear.stStatic[0] = {300, 5};
        // The list keeps its own count, so writing slot 0 goes together with setting the size to
        // 1.
        armour.stWear.stStatic.SetSize(1);
        armour.stWear.byUpgrade = 8;
        AddRow(Rows::kArmour, armour, true);

        STOCK stone;
        stone.dwKind = 1;
        stone.dwType = 0x0100;
        // For a stone this value comes back as the icon kind of the socket holding it; for the
        // sword above it is the number in the <VALUE> line, and for the book below a skill number.
        stone.wValue = 11;
        // The colour that the socket glow compares between stones: equal ones keep it, while 2
        // mixed with 3 is expected to give 6.
        stone.dwStoneEffect = 2;
        stone.strName = "Ruby";
        stone.stWear.stStatic[0] = {301, 3};
        stone.stWear.stStatic.SetSize(1);
        AddRow(Rows::kRedStone, stone, false);
        // The same stock is reused, so kind, type and the size of the fixed option list carry over
        // from the red stone; just the fields set here differ.
        stone.wValue = 12;
        stone.dwStoneEffect = 3;
        stone.strName = "Sapphire";
        stone.stWear.stStatic[0] = {302, 4};
        AddRow(Rows::kBlueStone, stone, false);

        STOCK book;
        book.dwKind = 3;
        book.dwType = 0x0302;
        book.wValue = kBookSkill;
        book.strName = "Tome";
        AddRow(Rows::kSkillBook, book, false);

        STOCK potion;
        potion.dwNameColour = 3;
        potion.dwKind = 1;
        potion.dwType = 1;
        potion.strName = "Tonic";
        AddRow(Rows::kPotion, potion, false);

        STOCK ring;
        ring.dwKind = 1;
        ring.dwType = 0x0101;
        ring.strName = "Band";
        AddRow(Rows::kRing, ring, false);

        Framework::Article::Item::Option::Stock option;
        option.wIndex = 70;
        option.dwCode = 400;
        // The range from 10 to 21 has an odd width on purpose for the rounding: half of it lands
        // on 15.5, which must show as 15.
        option.nMin = 10;
        option.nMax = 21;
        options.Insert(option);
        option.wIndex = 71;
        option.dwCode = 401;
        // A wholly negative range, to check that the percentage counts up from the lower end: -20
        // plus half of 10 is -15.
        option.nMin = -20;
        option.nMax = -10;
        options.Insert(option);

        // Unlike the other tables, the socket table hands out the object first; it is initialised
        // and then inserted under the stone's index. The blue stone gets no entry, so its socket
        // description stays empty.
        auto* socket = sockets.Create();
        Framework::Article::Item::Socket::Stock socketStock;
        socketStock.wIndex = Rows::kRedStone;
        socketStock.strDescription = "Burns";
        socket->Init(socketStock);
        sockets.Insert(Rows::kRedStone, socket);
    }

    // The class number doubles as the index into the names, so 0 is Knight, 1 Archer and 2 Mage.
    // The sword's class line depends on this order.
    void AddClasses()
    {
        const char* names[] = {"Knight", "Archer", "Mage"};
        for (std::uint8_t i = 0; i < 3; ++i) {
            Framework::Article::Class::ClassRecord record;
            record.byClass = i;
            record.strNameKor = names[i];
            classes.Insert(record);
        }
    }

    void AddSkills()
    {
        SkillRow::Stock skill;
        skill.wIndex = kBookSkill;
        skill.strName = "Cleave";
        skill.strDescription = "Cuts";
        SkillRow::Element::Level level;
        level.wHP = 5;
        level.wMP = 12;
        // In milliseconds: 1500 is shown as 1.5.
        level.dwCoolTick = 1500;
        level.vRequires[0] = {kFirstNeed, 3};
        level.vRequires[1] = {77, 1}; // no row: left out
        level.vRequires[2] = {kSecondNeed, 2};
        // Counts the entry without a skill row too, so the code has to pass over a gap in the
        // middle of the list and still reach Parry.
        level.vRequires.SetSize(3);
        skill.vLevels[0] = level;
        skill.vLevels.SetSize(1);
        skills.Insert(skill);
        SkillRow::Stock need;
        need.wIndex = kFirstNeed;
        need.strName = "Slash";
        skills.Insert(need);
        need.wIndex = kSecondNeed;
        need.strName = "Parry";
        skills.Insert(need);
    }

    // The value of the description entry of the tag; "" for an entry not filled.
    std::string Entry(const IItem* item, const std::string& tag)
    {
        // Builds the description anew on each call, so a test may change the item, the character
        // or a stub between two calls and see the effect. An entry that is not filled reads the
        // same as one filled with an empty text.
        for (const GH::DescriptionEntry& entry : itemFunc.GetDescriptionFields(item)) {
            if (entry.tag == tag)
                return entry.filled != 0 ? entry.value : std::string();
        }
        // A misspelt tag fails the test here; otherwise an expectation of "" would pass without
        // having checked anything.
        ADD_FAILURE() << "no entry " << tag;
        return {};
    }

    // Makes an item with as many sockets as the list has numbers and fills them in order. A 0
    // counts as a socket but leaves it empty: {red, 0, blue} gives three sockets with the middle
    // one free.
    IItem* Socketed(std::uint16_t index, std::initializer_list<std::uint16_t> stones)
    {
        IItem* item = Make(index, 0, static_cast<std::uint8_t>(stones.size()));
        std::uint32_t i = 0;
        for (std::uint16_t stone : stones)
            item->GetRecord()->wSocket[i++] = stone;
        return item;
    }

    Framework::Article::Class::Flyweight::Container classes;
    Framework::Article::Skill::Flyweight::Container skills;
    Texts texts;
    StubPlayer player;
    LearnRules learnRules;
    ChatLines chat;
    // Takes its lines directly instead of from a file, which lets the expected colours be the
    // short values such as R1 and B1.
    GH::Operation::ScriptFunc colors{kColorLines};
    GH::Operation::ItemFunc itemFunc;
    GH::Operation::PCFunc pcFunc;
};

// The second "red1" line must not replace the first. A line without a comma and a name that is
// absent both end at the default colour, so a caller gets a usable tag in either case.
TEST_F(OperationTest, ColourTableKeepsFirstLineOfNameAndSkipsShortLines)
{
    EXPECT_EQ(colors.GetColor("red1"), "R1");
    EXPECT_EQ(colors.GetColorTag("blue1"), "<color=B1>");
    EXPECT_EQ(colors.GetColor("lonely"), "0xffffff");
    EXPECT_EQ(colors.GetColorTag("nothing"), "<color=0xffffff>");
}

TEST_F(OperationTest, TitlesFollowKindThenCategoryThenOptionCount)
{
    EXPECT_EQ(itemFunc.BuildTitle(Make(Rows::kGreatSword)), "<center><font=4><color=R1>Edge</font></color>");
    EXPECT_EQ(itemFunc.BuildTitle(Make(Rows::kPotion)), "<center><font=3><color=G1>Tonic</font></color>");
    EXPECT_EQ(itemFunc.BuildTitle(Make(Rows::kRing)), "<center><font=3><color=008000>Band</font></color>");
    // The steps of the option count: none is white, one and two share a colour and a prefix, three
    // and four have their own, and five changes to a fixed prefix with a literal colour. The
    // prefix is joined to the name without a space.
    const struct {
        std::uint8_t options;
        const char* style;
    } cases[] = {
        {0, "<color=W1>"},
        {1, "<color=B1>0:110:49"},
        {2, "<color=B1>0:110:49"},
        {3, "<color=P1>0:110:50"},
        {4, "<color=Y1>0:110:51"},
        {5, "<color=ff0000>-Exceed-"},
    };
    for (const auto& c : cases) {
        IItem* armour = Make(Rows::kArmour);
        // Just the count is changed and no option is written, so the title is shown to depend on
        // the count alone.
        armour->GetRecord()->byOptionCount = c.options;
        EXPECT_EQ(itemFunc.BuildTitle(armour), std::string("<center><font=3>") + c.style + "Mail</font></color>")
            << int(c.options);
    }
}

TEST_F(OperationTest, EquipmentLinesAndRequirementsOfTwoHandedSword)
{
    IItem* sword = Make(Rows::kGreatSword);
    const auto& entries = itemFunc.GetDescriptionFields(sword);
    // Pins the position of two entries besides their tags, because code that reads the list by
    // index relies on the order staying the same.
    EXPECT_EQ(entries[0].tag, "<NAME>");
    EXPECT_EQ(entries[22].tag, "<VALUE>");
    EXPECT_EQ(Entry(sword, "<ENDUARANCE>"), "Wear 100%\\");
    EXPECT_EQ(Entry(sword, "<DOUBLEHAND>"), "2:0:121\\");
    EXPECT_EQ(Entry(sword, "<MINMAXDAM>"), "2:0:102{<MIN>=10;<MAX>=20;}\\");
    // The sword's row sets no defence, and the line is left empty instead of showing a range of
    // zeros.
    EXPECT_EQ(Entry(sword, "<MINMAXDEFENCE>"), "");
    EXPECT_EQ(Entry(sword, "<ATTACKSPEED>"), "2:0:104{<VALUE>=5;}\\");
    // STR 100 is below 101; DEX 100 equals its requirement and is not red.
    EXPECT_EQ(Entry(sword, "<REQSTR>"), "2:0:106{<VALUE>=<color=R1>101</color>;}\\");
    EXPECT_EQ(Entry(sword, "<REQDEX>"), "2:0:107{<VALUE>=100;}\\");
    EXPECT_EQ(Entry(sword, "<REQLV>"), "2:0:109{<VALUE>=Lv 10;}\\");
    // The class line carries two backslashes, one closing the name and one the entry. In the red
    // form below the first stays inside the colour tag and the second follows it.
    EXPECT_EQ(Entry(sword, "<PCCLASS>"), "2:0:100 <set=65>Archer\\\\");
    EXPECT_EQ(Entry(sword, "<VALUE>"), "2:0:119{<VALUE>=3;}\\");
    EXPECT_EQ(Entry(sword, "<BUYVALUE>"), "");

    // The second argument is the level: 9 is one short of the required 10, and the line turns red
    // while the class still fits.
    SetCharacter(1, 9, 100, 100, 100);
    EXPECT_EQ(Entry(sword, "<REQLV>"), "2:0:109{<VALUE>=<color=R1>Lv 10</color>;}\\");
    // Now the level is enough and the class is wrong, so the class line alone is checked for red.
    SetCharacter(2, 10, 100, 100, 100);
    EXPECT_EQ(Entry(sword, "<PCCLASS>"), "<color=R1>2:0:100 <set=65>Archer\\</color>\\");
}

TEST_F(OperationTest, RequiredLevelOfOneAndEveryClassLeaveTheirEntriesEmpty)
{
    IItem* armour = Make(Rows::kArmour);
    EXPECT_EQ(Entry(armour, "<REQLV>"), "");
    EXPECT_EQ(Entry(armour, "<PCCLASS>"), "");
    EXPECT_EQ(Entry(armour, "<DOUBLEHAND>"), "");
    EXPECT_EQ(Entry(armour, "<MINMAXDEFENCE>"), "2:0:101{<MIN>=4;<MAX>=8;}\\");
    // Not equipment: none of the equipment lines.
    EXPECT_EQ(Entry(Make(Rows::kPotion), "<ENDUARANCE>"), "");
}

// The expected order is the stone's option, then the row's fixed one, then the random ones. The
// red stone adds 301 with value 3, the empty socket adds nothing, and the stone without a row adds
// nothing but is reported.
TEST_F(OperationTest, OptionLinesListStonesThenRowThenAtMostFourRandomOptions)
{
    IItem* armour = Socketed(Rows::kArmour, {Rows::kRedStone, 0, Rows::kNoRowStone});
    auto& record = *armour->GetRecord();
    // The second number is a percentage of the range: 10 + 11 * 0.5 = 15.5, cut down to 15.
    record.stOption[0] = {70, 50}; // [10, 21] at 50 % is 15
    record.stOption[1] = {71, 50}; // [-20, -10] at 50 % is -15
    record.stOption[2] = {99, 10}; // no option row: no line
    // At 100 percent the value is the upper end, 21, and the line gets a colour of its own, unlike
    // the two at 50 percent.
    record.stOption[3] = {70, 100};
    record.byOptionCount = 5; // only four are read
    EXPECT_EQ(Entry(armour, "<OPTION>"), "<color=ff3300>2:200:301{<VALUE>=3;}</color>\\"
                                         "<color=R1>2:200:300{<VALUE>=5;}</color>\\"
                                         "<color=74aee4>2:200:400{<VALUE>=15;}</color>\\"
                                         "<color=74aee4>2:200:401{<VALUE>=-15;}</color>\\"
                                         "<color=fcfc00>2:200:400{<VALUE>=21;}</color>\\");
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "Invalid Socket Index\n"), debugOutput.end());

    // The other end of the range: 0 percent gives the minimum, 10, in a third colour. The count of
    // 3 leaves out the option still stored in slot 3.
    record.stOption[2] = {70, 0};
    record.byOptionCount = 3;
    const std::string third = Entry(armour, "<OPTION>");
    EXPECT_NE(third.find("<color=c1c1ff>2:200:400{<VALUE>=10;}</color>\\"), std::string::npos) << third;
}

// Shop mode and the personal store are two sources for the same buy line. The blocks make sure
// that each part of the test sees the stubs of just one source.
TEST_F(OperationTest, PricesInShopModeOrFromPersonalStore)
{
    IItem* armour = Make(Rows::kArmour);
    {
        ShopMode inventory;
        Shop shop;
        EXPECT_EQ(Entry(armour, "<SELLVALUE>"), "2:0:110{<VALUE>=1,234,567;}\\");
        EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "2:0:111{<VALUE>=5,000;}\\");
        // An item the shop does not list still gets a buy line, now from the row's dwPrice.
        shop.listed = false;
        EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "2:0:111{<VALUE>=1,000;}\\");
        // The shop's prices are still registered here, so the empty lines come from the inventory
        // mode alone.
        inventory.mode = GH::IInven::kNormal;
        EXPECT_EQ(Entry(armour, "<SELLVALUE>"), "");
        EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "");
    }
    {
        ShopMode inventory; // the shop's prices are absent: no price line
        EXPECT_EQ(Entry(armour, "<SELLVALUE>"), "");
    }
    Store store;
    EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "");
    // With state 1 and the item held, the store's price fills the buy line; the sell line stays
    // empty, since a store has no sell price to offer.
    store.held = armour;
    EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "2:0:111{<VALUE>=98,765;}\\");
    EXPECT_EQ(Entry(armour, "<SELLVALUE>"), "");
    // The item is still held, but state 0 is enough to hide its price.
    store.state = 0;
    EXPECT_EQ(Entry(armour, "<BUYVALUE>"), "");
}

TEST_F(OperationTest, SkillBookLines)
{
    IItem* book = Make(Rows::kSkillBook);
    // For these lines the backslash is part of the replaced value, so it stands before the
    // semicolon that the text stub adds, not after the closing brace.
    EXPECT_EQ(Entry(book, "<USEHP>"), "2:0:112{<VALUE>=5\\;}");
    EXPECT_EQ(Entry(book, "<USEMP>"), "2:0:113{<VALUE>=12\\;}");
    // The seconds are padded to four characters with one decimal, which is where the space before
    // 1.5 comes from.
    EXPECT_EQ(Entry(book, "<COOLTIME>"), "2:0:114{<VALUE>= 1.5\\;}");
    EXPECT_EQ(Entry(book, "<DESCRIPTION>"), "<color=FDDE5C>Cuts</color>\\\\");
    // The level-up check failed and no skill handler knows a skill: both requirements are red; the
    // entry without a row is left out, its place still indents the next.
    EXPECT_EQ(Entry(book, "<REQSKILL>"), "2:0:116<color=R1>Slash Lv3\\</color>              <color=R1>Parry Lv2\\</color>");
    {
        LearnedSkills learned; // Slash at level 3 (low four bits of 0x33)
        EXPECT_EQ(Entry(book, "<REQSKILL>"), "2:0:116Slash Lv3\\              <color=R1>Parry Lv2\\</color>");
    }
    // With the level-up check passing, both requirements lose their red although no handler
    // reports a learned level any more: the check overrides the single comparisons.
    learnRules.levelUp = 0;
    EXPECT_EQ(Entry(book, "<REQSKILL>"), "2:0:116Slash Lv3\\              Parry Lv2\\");

    // The cool-down is divided in floating point; only 0 leaves it and the description empty.
    const struct {
        std::uint16_t skill;
        std::uint32_t cool;
        const char* shown;
    } cools[] = {{50, 999, "2:0:114{<VALUE>= 1.0\\;}"}, {51, 12345, "2:0:114{<VALUE>=12.3\\;}"}, {52, 0, ""}};
    for (const auto& c : cools) {
        SkillRow::Stock skill;
        skill.wIndex = c.skill;
        skill.vLevels[0].dwCoolTick = c.cool;
        skill.vLevels.SetSize(1);
        skills.Insert(skill);
        // Starts from the book's row, so the new item is still a skill book and differs in the
        // skill it names.
        STOCK row = Row(Rows::kSkillBook).stStock;
        row.wValue = c.skill;
        const auto index = static_cast<std::uint16_t>(900 + c.skill);
        AddRow(index, row, false);
        IItem* other = Make(index);
        EXPECT_EQ(Entry(other, "<COOLTIME>"), c.shown) << c.cool;
        // These skills have no description text, yet the entry is expected to be non-empty
        // whenever there is a cool-down, so emptiness here follows the cool-down and not the text.
        EXPECT_EQ(Entry(other, "<DESCRIPTION>").empty(), c.cool == 0) << c.cool;
        // The level leaves its HP cost unset, and a cost of zero shows no line.
        EXPECT_EQ(Entry(other, "<USEHP>"), "");
    }

    EXPECT_EQ(Entry(Make(Rows::kRedStone), "<SOCKETDESC>"), "Burns");
    EXPECT_EQ(Entry(Make(Rows::kBlueStone), "<SOCKETDESC>"), "");
}

// The second argument silences the chat line: 1 refuses without a word, 0 also tells the player.
// An item that is not a skill book is not refused at all.
TEST_F(OperationTest, CanLearnSkillBookAsksTheRulesAndReportsAKnownSkill)
{
    IItem* book = Make(Rows::kSkillBook);
    EXPECT_TRUE(itemFunc.CanLearnSkillBook(book, 0));
    EXPECT_TRUE(itemFunc.CanLearnSkillBook(Make(Rows::kPotion), 0));
    learnRules.learn = Framework::Article::ISkill::IUseFacade::LEARN_KNOWN;
    EXPECT_FALSE(itemFunc.CanLearnSkillBook(book, 1));
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_FALSE(itemFunc.CanLearnSkillBook(book, 0));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0], std::make_pair(std::uint32_t{6}, std::string("0:0:20")));
    // Another reason for refusal still answers false but adds no line, so the count stays at one;
    // just the known skill is reported.
    learnRules.learn = Framework::Article::ISkill::IUseFacade::LEARN_LEVEL;
    EXPECT_FALSE(itemFunc.CanLearnSkillBook(book, 0));
    EXPECT_EQ(chat.lines.size(), 1u);
    // For a book, being usable follows the learn check, which is still refusing here.
    EXPECT_FALSE(itemFunc.IsUsable(book));
    // Equipment asks the equip check: class 1 at level 10 wears the armour.
    EXPECT_TRUE(itemFunc.IsUsable(Make(Rows::kArmour)));
    // Without a character there is nothing to check the requirements against: the answer is false
    // and the failed condition is reported.
    player.pc = nullptr;
    EXPECT_FALSE(itemFunc.CanEquip(Make(Rows::kArmour)));
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "pPC != NULL\n"), debugOutput.end());
}

TEST_F(OperationTest, SocketIconsFollowTheItemSize)
{
    IItem* armour = Socketed(Rows::kArmour, {Rows::kRedStone, 0, Rows::kBlueStone});
    // Each row is x, y and icon kind. Three sockets on a 2 x 2 item form a triangle: two on top,
    // the third centred below. The empty middle socket keeps its position and answers kind 0.
    const std::uint8_t expected[3][3] = {{0, 0, 11}, {32, 0, 0}, {16, 32, 12}};
    for (std::uint8_t i = 0; i < 3; ++i) {
        const GH::SocketIcon icon = itemFunc.GetSocketPlacement(armour, i);
        EXPECT_EQ(icon.x, expected[i][0]) << int(i);
        EXPECT_EQ(icon.y, expected[i][1]) << int(i);
        EXPECT_EQ(icon.kind, expected[i][2]) << int(i);
    }
    // The sword is one cell wide, so its two sockets stand below each other at x 0.
    IItem* sword = Socketed(Rows::kGreatSword, {Rows::kRedStone, Rows::kRedStone});
    const GH::SocketIcon second = itemFunc.GetSocketPlacement(sword, 1);
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.y, 80);
    // Five sockets are beyond the layout: reported, the positions stay.
    debugOutput.clear();
    IItem* odd = Socketed(Rows::kArmour, {});
    // Sets the count directly, past what the helper was asked for, to reach the branch for an
    // unknown layout.
    odd->GetRecord()->SockCount = 5;
    EXPECT_EQ(itemFunc.GetSocketPlacement(odd, 1).x, 0);
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "잘못된 소켓 정보!!!\n"), debugOutput.end());
}

// The value 7 stands for no glow colour. On the sword it takes four filled sockets to leave it:
// three stones, or four sockets with one empty, still give 7. Four red stones give their colour 2,
// and one blue among them gives 6. The armour stays at 7 even with four equal stones.
TEST_F(OperationTest, SocketColourAndGlowCode)
{
    EXPECT_EQ(itemFunc.GetSocketGlow(Socketed(Rows::kArmour, {Rows::kRedStone, Rows::kRedStone, Rows::kRedStone, Rows::kRedStone})), 7u);
    EXPECT_EQ(itemFunc.GetSocketGlow(Socketed(Rows::kGreatSword, {Rows::kRedStone, Rows::kRedStone, Rows::kRedStone})), 7u);
    EXPECT_EQ(itemFunc.GetSocketGlow(Socketed(Rows::kGreatSword, {Rows::kRedStone, Rows::kRedStone, Rows::kRedStone, 0})), 7u);
    EXPECT_EQ(itemFunc.GetSocketGlow(Socketed(Rows::kGreatSword, {Rows::kRedStone, Rows::kRedStone, Rows::kRedStone, Rows::kRedStone})), 2u);
    EXPECT_EQ(itemFunc.GetSocketGlow(Socketed(Rows::kGreatSword, {Rows::kRedStone, Rows::kBlueStone, Rows::kRedStone, Rows::kRedStone})), 6u);

    // The bounds of each step: 1 to 3 give 21, 4 to 6 give 22, 7 to 9 give 23. Zero has no glow,
    // and 10 falls back to 21 instead of continuing the series.
    const struct {
        std::uint8_t glow;
        std::uint32_t code;
    } glows[] = {{0, 0}, {1, 21}, {3, 21}, {4, 22}, {6, 22}, {7, 23}, {9, 23}, {10, 21}};
    for (const auto& g : glows) {
        STOCK row = Row(Rows::kGreatSword).stStock;
        row.stWear.byUpgrade = g.glow;
        // A row of its own for each value, 910 to 920, so that one case does not change the row of
        // another.
        const auto index = static_cast<std::uint16_t>(910 + g.glow);
        AddRow(index, row, true);
        EXPECT_EQ(itemFunc.GetUpgradeGlow(Make(index)), g.code) << int(g.glow);
    }
    EXPECT_EQ(itemFunc.GetUpgradeGlow(Make(Rows::kPotion)), 0u);
}

TEST_F(OperationTest, ItemFactsAndEquipmentIndex)
{
    IItem* sword = Make(Rows::kGreatSword);
    EXPECT_EQ(itemFunc.GetTextCode(sword), STOCK::E_CODE::GREAT_SWORD);
    EXPECT_EQ(itemFunc.GetCategory(sword), 4u);
    EXPECT_EQ(itemFunc.GetName(sword), "Edge");
    // The second argument is the stack count, read back below.
    IItem* tonic = Make(Rows::kPotion, 7);
    EXPECT_TRUE(itemFunc.IsStackable(tonic));
    EXPECT_EQ(itemFunc.GetStackCount(tonic), 7);
    EXPECT_EQ(itemFunc.GetSocketCount(Socketed(Rows::kArmour, {0, 0})), 2);
    // Takes a row index, not an item. Despite its name it also answers true for armour and for the
    // ring, whose row has no wear flag; the potion and an index without a row answer false.
    EXPECT_TRUE(itemFunc.GetWeaponFlag(Rows::kGreatSword));
    EXPECT_TRUE(itemFunc.GetWeaponFlag(Rows::kArmour));
    EXPECT_TRUE(itemFunc.GetWeaponFlag(Rows::kRing));
    EXPECT_FALSE(itemFunc.GetWeaponFlag(Rows::kPotion));
    EXPECT_FALSE(itemFunc.GetWeaponFlag(Rows::kNoRowStone));
}

// An item made without a row must give neutral answers instead of being read through a null
// pointer. Seven calls are made but five reports expected, so two of them answer without
// reporting.
TEST_F(OperationTest, ItemWithoutRowIsReportedAndAnswersEmpty)
{
    IItem* closed = itemPool.Create(1, nullptr);
    EXPECT_EQ(itemFunc.GetTextCode(closed), 0u);
    EXPECT_EQ(itemFunc.GetName(closed), "");
    EXPECT_EQ(itemFunc.BuildTitle(closed), "");
    for (const GH::DescriptionEntry& entry : itemFunc.GetDescriptionFields(closed))
        EXPECT_EQ(entry.filled, 0) << entry.tag;
    EXPECT_EQ(itemFunc.GetSocketPlacement(closed, 0).kind, 0);
    EXPECT_EQ(itemFunc.GetSocketGlow(closed), 7u);
    EXPECT_EQ(itemFunc.GetUpgradeGlow(closed), 0u);
    EXPECT_EQ(std::count(debugOutput.begin(), debugOutput.end(), "pFlyWeight != NULL\n"), 5);
    // The item was created directly from the pool, so the test returns it itself, with the same
    // first argument.
    itemPool.Release(1, closed);
}

TEST_F(OperationTest, PlayerSpeedsDelaysAndOwnGuildName)
{
    auto& states = Of<Framework::Article::IState::IManager>();
    states.GetState(0)->SetMoveSpeed(100, 3.5f);
    states.GetState(0)->SetAttackSpeed(100, 0.75f);
    // Running is expected at twice the walking speed, 3.5 and 7.0; the same ratio holds for the
    // fallback values of 2.0 and 4.0 used when there is no character.
    EXPECT_FLOAT_EQ(pcFunc.GetWalkSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(pcFunc.GetRunSpeed(), 7.0f);
    // The state holds seconds and the delays are milliseconds: 0.75 becomes 750. The three getters
    // agree here.
    EXPECT_FLOAT_EQ(pcFunc.GetAttackDelay(), 750.0f);
    EXPECT_FLOAT_EQ(pcFunc.GetDirectionAttackDelay(), 750.0f);
    EXPECT_FLOAT_EQ(pcFunc.GetSpareAttackDelay(), 750.0f);
    player.pc = nullptr;
    EXPECT_FLOAT_EQ(pcFunc.GetWalkSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(pcFunc.GetRunSpeed(), 4.0f);

    EXPECT_STREQ(pcFunc.GetGuildMark(kOwnId).name, ""); // no guild feature yet
    GH::Guild::Reference guild;
    GH::IGuild::GuildRecord record;
    record.strName = "Knights";
    record.wMark = 7;
    record.wMarkBackground = 9;
    guild.SetRecord(record);
    GH::GuildMarkRecord own = pcFunc.GetGuildMark(kOwnId);
    EXPECT_STREQ(own.name, "Knights");
    EXPECT_EQ(own.mark1, 7) << "the mark icon first";
    EXPECT_EQ(own.mark2, 9) << "then the mark background";
    // The longest name that is kept: 31 characters and the terminating zero. One more character
    // empties the name, but the marks are still taken over.
    record.strName = std::string(31, 'g');
    guild.SetRecord(record);
    EXPECT_EQ(std::string(pcFunc.GetGuildMark(kOwnId).name), record.strName);
    record.strName = std::string(32, 'g');
    guild.SetRecord(record);
    own = pcFunc.GetGuildMark(kOwnId);
    EXPECT_STREQ(own.name, "");
    EXPECT_EQ(own.mark1, 7);
    EXPECT_STREQ(pcFunc.GetGuildMark(kOwnId + 1).name, "") << "no such actor";
}

// Other players show the guild their mini characters were given; the local player's actor, when
// it stands on a mini character, takes the player's shape and weapon style and redraws.
TEST_F(OperationTest, MiniCharactersKeepTheirGuildMarkAndTakeThePlayersAppearance)
{
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    Framework::Creature::MiniPC::Provider other;
    Framework::Creature::MiniPC::Provider own;
    auto* otherActor = new StubActor(Framework::ModelCenter::Model2::AT_PC, kOwnId + 1);
    otherActor->info.creature = &other;
    auto* ownActor = new StubActor(Framework::ModelCenter::Model2::AT_PC, kOwnId);
    ownActor->info.creature = &own;
    // Its actor type is the same as that of the other two, so what sets it apart is the creature
    // behind it.
    auto* monster = new StubActor(Framework::ModelCenter::Model2::AT_PC, kOwnId + 2);
    monster->info.creature = pc; // a creature that is not a mini character
    ASSERT_TRUE(actors.Add(kOwnId + 1, otherActor));
    ASSERT_TRUE(actors.Add(kOwnId, ownActor));
    ASSERT_TRUE(actors.Add(kOwnId + 2, monster));

    GH::GuildMarkRecord mark;
    // std::string::copy writes no terminating zero. The limit leaves the last place free, and the
    // zero after "Wolves" has to be in the record already.
    std::string("Wolves").copy(mark.name, sizeof mark.name - 1);
    mark.mark1 = 3;
    mark.mark2 = 4;
    pcFunc.SetGuildMark(kOwnId + 1, mark);
    pcFunc.SetGuildMark(kOwnId + 2, mark); // not a mini character: nothing
    pcFunc.SetGuildMark(kOwnId + 9, mark); // no such actor: nothing
    GH::GuildMarkRecord shown = pcFunc.GetGuildMark(kOwnId + 1);
    EXPECT_STREQ(shown.name, "Wolves");
    EXPECT_EQ(shown.mark1, 3);
    EXPECT_EQ(shown.mark2, 4);
    EXPECT_STREQ(pcFunc.GetGuildMark(kOwnId + 2).name, "");
    std::fill(std::begin(mark.name), std::end(mark.name), 'x'); // no terminating zero
    pcFunc.SetGuildMark(kOwnId + 1, mark);
    EXPECT_STREQ(pcFunc.GetGuildMark(kOwnId + 1).name, "") << "an unterminated name is kept empty";

    Framework::Article::ShapeRecord shape;
    // A number above 255, so that it needs two bytes: 321 is 1 * 256 + 65, expected as 65 in slot
    // 4 and 1 in slot 5, low byte first.
    shape.wHelmet = 321;
    shape.byClass = 2;
    Of<Framework::Article::IShape::IManager>().GetValue()->SetShape(shape);
    Framework::Article::IStyle::Style style;
    style.dwEnabled = 1;
    style.dwCode = Framework::Article::IStyle::SWORD;
    Of<Framework::Article::IStyle::IManager>().GetValue()->SetStyle(style);
    pcFunc.RefreshAppearance();
    const Framework::Creature::IMiniPC::MiniPCRecord* look = own.GetRecord(0);
    EXPECT_EQ(look->stLook.byShape[4], 321 & 0xFF) << "the helmet's item index";
    EXPECT_EQ(look->stLook.byShape[5], 321 >> 8);
    EXPECT_EQ(look->stLook.byClass, 2);
    EXPECT_EQ(look->byStyle, Framework::Article::IStyle::SWORD);
    EXPECT_EQ(look->dwValueB, 1u);
    // One redraw for the player's own actor and none for the other, so the refresh is tied to the
    // player's id.
    EXPECT_EQ(ownActor->refreshed, 1);
    EXPECT_EQ(otherActor->refreshed, 0);

    // The id now leads to an actor whose creature is of another kind; the refresh must leave it
    // alone.
    player.id = kOwnId + 2; // the player's actor is no mini character
    pcFunc.RefreshAppearance();
    EXPECT_EQ(monster->refreshed, 0);
}

// Runs without the fixture, because the stubs and operations there would already fill the
// instances that CreateAll is meant to provide. The kernel is declared first and so outlives
// DestroyAll.
TEST(OperationRegistryTest, TheFamilyIsMadeWithTheGameHandlersAndDeletedWithThem)
{
    RecordingKernel kernel;
    GH::CreateAll();
    EXPECT_NE(GH::IOperation::IItemFunc::ms_pInstance, nullptr);
    EXPECT_NE(GH::IOperation::IPCFunc::ms_pInstance, nullptr);
    ASSERT_NE(GH::IOperation::IScriptFunc::ms_pInstance, nullptr);
    // No colour file here: every name has the default colour.
    EXPECT_EQ(GH::IOperation::IScriptFunc::ms_pInstance->GetColorTag("red1"), "<color=0xffffff>");
    // There is no local player in this test, so the fallback walking speed is the answer.
    EXPECT_FLOAT_EQ(GH::LocalWalkSpeed(), 2.0f);
    GH::DestroyAll();
    // The pointers must be null again after the deletion, since callers reach the operations
    // through them and would otherwise hold deleted objects.
    EXPECT_EQ(GH::IOperation::IItemFunc::ms_pInstance, nullptr);
    EXPECT_EQ(GH::IOperation::IPCFunc::ms_pInstance, nullptr);
    EXPECT_EQ(GH::IOperation::IScriptFunc::ms_pInstance, nullptr);
}

} // namespace OperationTests
