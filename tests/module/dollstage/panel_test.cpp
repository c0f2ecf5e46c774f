// The paper and panel dolls: their messages through the doll handler, the records they collect
// into the frame (colours, clips, texts, carets, added images, 3D items), their mouse hits and the
// image entries and resources they hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dds_file.h"
#include "fixed_options.h"
#include "mesh_file.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/animate.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/handler.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "share/collision/panel.h"
#include "doll_skeleton.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"

namespace PanelTesting {

namespace PanelMsg = Framework::DollStage::Message::Panel;
namespace Doll = Framework::DollStage::Doll;
using Doll::CPanel;
using Doll::CPaper;
using Framework::Collision::Hit;
using Framework::DollStage::IImageTable;
using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

// Neighbouring panels use kPanel + 1 and kPanel + 2; kPanel + 7 serves as an id that belongs to no
// panel.
constexpr std::uint32_t kPanel = 0x600010;
constexpr std::uint32_t kPaperId = 0x21;

// A property file as the property writer writes it.
std::string PropertyFile(const std::vector<std::string>& lines)
{
    // Writes the lines through Text2, so the test files get the writer's own format instead of one
    // spelled out by hand. The whole file has to fit the 4096 bytes of the buffer.
    Framework::DriverKernel::Data::Text2 text;
    for (const std::string& line : lines)
        text.AddLine(line);
    Framework::DriverKernel::Data::Buffer buffer(4096);
    // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(text.Save(buffer));
    // The length comes from the buffer's write position, so the bytes are copied by count and no
    // terminating zero is needed.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
}

Writers::MeshPart Triangle()
{
    return {{{{0.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f}}, {{0.0f, 1.0f, 0.0f}}}, {0, 1, 2}, 0};
}

// An installation with an image table ("box" 0 and 1, the divided "frame" 0), item descriptions
// "Item\0012.txt" (an animated sword with a weapon line), "Item\0013.txt" (a still shield) and
// descriptions whose mesh or texture pack is missing; and the stage parts the dolls use.
class PanelTest : public StageDataTest {
protected:
    // The base goes first because the writes need its data. The files are written before the stage
    // objects are made, and the handler comes last.
    void SetUp() override
    {
        StageDataTest::SetUp();
        data->Write("Texture/t.dds", Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, 0xff00ff00u)));
        // The last four numbers of a row come back as the left, top, right and bottom border. They
        // are 0 for "box" and 1, 2, 1, 2 for "frame", which is what makes only "frame" a
        // nine-slice image.
        data->Write("UI/Com/ImageTable.txt", "box,0,t.dds,0,0,4,4,0,0,0,0\n"
                                             "box,1,t.dds,1,1,2,2,0,0,0,0\n"
                                             "frame,0,t.dds,0,0,4,4,1,2,1,2\n");
        data->Write("TexturePack/sword.tpack", "0 t.dds\n");
        // The third argument gives the sword the "weaponline" part that GetWeaponLinePart is
        // tested with; the shield below has none.
        data->Write("Mesh/sword.msh", Writers::MeshOf({Triangle()}, {}, {{"weaponline", {}}}));
        data->Write("Mesh/shield.msh", Writers::MeshOf({Triangle()}));
        data->Write("Bone/man.bon", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
        data->Write("Anim/walk.ani", TestFiles::ThreeBoneAnimation());
        // Stored as "item/0012.txt" but asked for as "Item\0012.txt", so the lookup has to bridge
        // both the case and the separator.
        data->Write("item/0012.txt", PropertyFile({"inv_mesh sword.msh", "inv_tpack sword.tpack", "inv_twoside 1",
                                                   "inv_skel man.bon", "inv_anim walk.ani", "inv_anim_time 0"}));
        // "11" starts with a 1 but is not "1": a test that looked only at the first character
        // would wrongly make the shield two-sided.
        data->Write("item/0013.txt", PropertyFile({"inv_mesh shield.msh", "inv_tpack sword.tpack", "inv_twoside 11"}));
        // This and the next description each name one resource that exists and one that does not,
        // so a failed load has something to give back.
        data->Write("item/0014.txt", PropertyFile({"inv_mesh missing.msh", "inv_tpack sword.tpack"}));
        data->Write("item/0015.txt", PropertyFile({"inv_mesh sword.msh", "inv_tpack missing.tpack"}));

        names = std::make_unique<Framework::DollStage::ImageTable::ImageString>();
        table = std::make_unique<Framework::DollStage::ImageTable::Provider>();
        book = std::make_unique<Framework::DollStage::Sketch::CSketchBook>();
        faces = std::make_unique<Framework::Collision::Panel::Reference::Provider>();
        factory = std::make_unique<Doll::Factory::Provider>();
        registry = std::make_unique<Doll::Reference::Provider>();
        handler = std::make_unique<Doll::Handler::Provider>();
    }

    void TearDown() override
    {
        // Exactly the reverse of SetUp, so each object goes while those made before it still
        // exist. The resets are explicit because the fixture's own destructor runs only after the
        // base's TearDown.
        handler.reset();
        registry.reset();
        factory.reset();
        faces.reset();
        book.reset();
        table.reset();
        names.reset();
        StageDataTest::TearDown();
    }

    // Returns whether the handler reports the message as taken. The message stays the caller's and
    // may come back changed: a text message loses its lines to the panel.
    bool Send(Framework::System::IMessage& message) { return handler->OnMessage(&message); }

    // A panel made through the handler.
    CPanel* MakePanel(std::uint32_t id = kPanel)
    {
        PanelMsg::Create create(id);
        EXPECT_TRUE(Send(create));
        // Null if no doll is registered under the id or if the doll is not a CPanel.
        return dynamic_cast<CPanel*>(registry->Find(id));
    }

    // A visible panel at (10, 20)-(110, 70), clipped to (0, 0)-(800, 600), on layer 5, white, showing
    // "box" 0.
    PanelDesc Desc(std::uint32_t id = kPanel)
    {
        // clipLeft, clipTop, imageIndex and visible are left to the defaults of PanelDesc. The
        // tests count on these being 0, 0, 0 and visible.
        PanelDesc desc;
        desc.id = id;
        desc.left = 10;
        desc.top = 20;
        desc.right = 110;
        desc.bottom = 70;
        desc.clipRight = 800;
        desc.clipBottom = 600;
        desc.layer = 5;
        desc.color = 0xFFFFFFFF;
        // Looked up on each call, since the number of a name is up to the name table. SetUp must
        // have run before.
        desc.imageId = static_cast<std::int32_t>(names->FindId("box"));
        return desc;
    }

    bool Update(const PanelDesc& desc)
    {
        PanelMsg::Update update(desc);
        return Send(update);
    }

    // Moves time on by elapsed milliseconds: a tick of 250 advances an item by 0.25 seconds. The
    // dolls act on a tick without taking it, so the handler reports false even when a panel has
    // used it.
    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(Send(tick)) << "nobody takes the tick";
    }

    bool Text(std::uint32_t id, const std::vector<std::string>& lines)
    {
        // Sends the lines as one message that replaces the earlier ones; an empty list therefore
        // clears the text. Position, font and colour are fixed, as the callers compare only the
        // strings.
        PanelMsg::Text text(id);
        for (const std::string& line : lines)
            text.Add({line, 1, 2, 3, 0xFF00FF00});
        return Send(text);
    }

    SFrameDescription Frame()
    {
        // Collects into a fresh description each time, so records of an earlier call cannot leak
        // into the next check.
        SFrameDescription frame;
        book->Collect(frame);
        return frame;
    }

    static std::vector<std::string> TextsOf(const SPanelInstance& record)
    {
        // Copies the strings out, because the record holds only pointers to its lines. The order
        // is kept, which the caret test depends on.
        std::vector<std::string> texts;
        for (const PanelTextLine* line : record.texts)
            texts.push_back(line->text);
        return texts;
    }

    bool Pick(std::int32_t x, std::int32_t y, Hit& hit)
    {
        // Only the screen position is filled in; that is all the panel faces are asked with here.
        Framework::Collision::Ray ray;
        ray.screenX = x;
        ray.screenY = y;
        return faces->Pick(ray, hit);
    }

    const IImageTable::Entry& Entry(const std::string& name, std::uint32_t index)
    {
        // The entry is acquired and given back at once, so the call leaves the counts as they
        // were. Ask only for rows written in SetUp, as the result is dereferenced unchecked.
        const IImageTable::Entry* entry = table->Acquire({names->FindId(name), index});
        table->Release({names->FindId(name), index});
        return *entry;
    }

    IResource* Unit(const std::string& name, ResourceType type)
    {
        // Looks a unit up without taking a hold: the tests read a count of 0 straight after it. A
        // unit nobody holds can still be found, so "given back" is checked by the count and not by
        // a null result.
        return IResource::IResourcePool::ms_pInstance->Find({name, type});
    }

    // Declared in the order SetUp makes them.
    std::unique_ptr<Framework::DollStage::ImageTable::ImageString> names;
    std::unique_ptr<Framework::DollStage::ImageTable::Provider> table;
    std::unique_ptr<Framework::DollStage::Sketch::CSketchBook> book;
    std::unique_ptr<Framework::Collision::Panel::Reference::Provider> faces;
    std::unique_ptr<Doll::Factory::Provider> factory;
    std::unique_ptr<Doll::Reference::Provider> registry;
    std::unique_ptr<Doll::Handler::Provider> handler;
};

TEST_F(PanelTest, APanelDrawsAndIsHitOnlyOnceDescribedAndGoesWithItsDestroy)
{
    CPanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    Hit hit;
    // A panel that exists but has had no update leaves no record and cannot be hit.
    EXPECT_TRUE(Frame().panels.empty());
    EXPECT_FALSE(Pick(50, 40, hit));

    // The update is not addressed: the panel of the record's id takes it, the others do not.
    MakePanel(kPanel + 1);
    // Two panels exist by now and neither has this id, so both refuse and the handler reports
    // false.
    EXPECT_FALSE(Update(Desc(kPanel + 7)));
    EXPECT_TRUE(Update(Desc()));
    const SFrameDescription frame = Frame();
    // One record for two panels: the neighbour kPanel + 1 was made but not described.
    ASSERT_EQ(frame.panels.size(), 1u);
    const SPanelInstance& record = frame.panels[0];
    EXPECT_EQ((std::vector<std::int32_t>{record.left, record.top, record.right, record.bottom}), (std::vector<std::int32_t>{10, 20, 110, 70}));
    EXPECT_EQ(record.clipRight, 800);
    EXPECT_EQ(record.order, 5u);
    EXPECT_EQ(record.texture, Entry("box", 0).texture);
    EXPECT_EQ(record.sourceRight, Entry("box", 0).rect.right);
    // The order is left, right, top, bottom, relative to the panel. Without a weapon it is the
    // whole panel: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    EXPECT_EQ(panel->GetItemViewport(), (CPanel::Viewport{0, 100, 0, 50}));

    ASSERT_TRUE(Pick(50, 40, hit));
    EXPECT_EQ(hit.kind, 3u);
    EXPECT_EQ(hit.id, kPanel);
    // The point is the screen position itself with a z of 0, not a place relative to the panel.
    EXPECT_EQ(hit.point, (Platform::Vector3{50.0f, 40.0f, 0.0f}));

    PanelMsg::Destroy destroy(kPanel);
    EXPECT_TRUE(Send(destroy));
    // A destroyed panel has to leave three places: the registry, the faces and the sketch book.
    // Each is checked on its own.
    EXPECT_EQ(registry->Find(kPanel), nullptr);
    EXPECT_EQ(faces->Find(kPanel), nullptr);
    EXPECT_TRUE(Frame().panels.empty());
}

TEST_F(PanelTest, UpdatesHoldOneImageEntryAtATime)
{
    MakePanel();
    const IImageTable::Key box0{names->FindId("box"), 0};
    const IImageTable::Key box1{names->FindId("box"), 1};
    Update(Desc());
    // The count includes the Acquire made for the check: 2 is the panel's hold plus this one, and
    // 1 further down means that the panel holds nothing. Each check releases again, or the later
    // counts would be off by one.
    EXPECT_EQ(table->Acquire(box0)->acquired, 2u);
    table->Release(box0);

    PanelDesc moved = Desc();
    moved.imageIndex = 1;
    Update(moved);
    const IImageTable::Entry* second = table->Acquire(box1);
    EXPECT_EQ(second->acquired, 2u);
    table->Release(box1);
    EXPECT_EQ(table->Acquire(box0)->acquired, 1u) << "the old entry is given back";
    table->Release(box0);

    // An image the table does not have: no texture, and the old entry given back.
    PanelDesc unknown = Desc();
    unknown.imageId = 99;
    Update(unknown);
    EXPECT_EQ(table->Acquire(box1)->acquired, 1u);
    table->Release(box1);
    const SFrameDescription frame = Frame();
    // The panel is still drawn without its image, because its white colour alone is enough to fill
    // it.
    ASSERT_EQ(frame.panels.size(), 1u);
    EXPECT_EQ(frame.panels[0].texture, nullptr);
    EXPECT_EQ(frame.panels[0].nineSlice, 0);

    PanelDesc divided = Desc();
    divided.imageId = static_cast<std::int32_t>(names->FindId("frame"));
    Update(divided);
    // The record is copied, since the frame returned by Frame() is gone at the end of the
    // statement and a reference into it would dangle.
    const SPanelInstance record = Frame().panels.at(0);
    EXPECT_EQ(record.nineSlice, 1);
    EXPECT_EQ((std::vector<std::int32_t>{record.borderLeft, record.borderTop, record.borderRight, record.borderBottom}),
              (std::vector<std::int32_t>{1, 2, 1, 2}));

    PanelMsg::Destroy destroy(kPanel);
    Send(destroy);
    EXPECT_EQ(table->Acquire({names->FindId("frame"), 0})->acquired, 1u) << "the destroyed panel gave its entry back";
}

TEST_F(PanelTest, TheColourRule)
{
    MakePanel();
    // The text is sent once, before the panel is described. It has to survive that and each of the
    // six updates below.
    Text(kPanel, {"label"});
    // Two rules cover the cases. A panel is filled if it has an image or a colour part other than
    // 0. A colour without red, green and blue becomes white and keeps its alpha, as 0x80000000
    // gives 0x80FFFFFF; but 0x00000000 with an image becomes opaque white. Other colours stay as
    // they are, so 0x00FF0000 keeps its alpha of 0.
    const struct {
        std::uint32_t color;
        bool image;
        std::uint8_t filled;
        std::uint32_t drawn;
    } cases[] = {
        {0x00000000, true, 1, 0xFFFFFFFF},  {0x00000000, false, 0, 0x00FFFFFF}, {0x80000000, true, 1, 0x80FFFFFF},
        {0x00FF0000, true, 1, 0x00FF0000},  {0x40102030, false, 1, 0x40102030}, {0xFF000000, false, 0, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        PanelDesc desc = Desc();
        desc.color = c.color;
        // An image id of 0 stands for no image.
        desc.imageId = c.image ? desc.imageId : 0;
        Update(desc);
        const SFrameDescription frame = Frame();
        ASSERT_EQ(frame.panels.size(), 1u);
        EXPECT_EQ(frame.panels[0].visible, c.filled) << std::hex << c.color << " image " << c.image;
        EXPECT_EQ(frame.panels[0].color, c.drawn) << std::hex << c.color << " image " << c.image;
        EXPECT_EQ(TextsOf(frame.panels[0]), std::vector<std::string>{"label"}) << "texts are drawn either way";
    }
}

TEST_F(PanelTest, TextsAddedImagesAndTheirClip)
{
    CPanel* panel = MakePanel();
    Update(Desc());
    PanelMsg::Text text(kPanel);
    text.Add({"first", 4, 5, 2, 0xFF0000FF});
    // A line with an empty string is accepted in the message but not drawn, so "third" becomes the
    // second text of the record.
    text.Add({"", 0, 0, -1, 0});
    text.Add({"third", 0, 16, -1, 0xFFFFFF});
    EXPECT_TRUE(Send(text));
    EXPECT_TRUE(text.m_Lines.empty()) << "the panel takes the lines";

    PanelMsg::AddImg images(kPanel);
    const std::int32_t box = static_cast<std::int32_t>(names->FindId("box"));
    // Each image is x, y, width, height, image id and index, placed relative to the panel at (10,
    // 20). The second lands at x = -11 + 10 = -1 and the fourth at y = -21 + 20 = -1, so both are
    // left out. The third has an unknown id. The last lands exactly on (0, 0) and is kept.
    images.m_Images = {{5, 6, 8, 9, box, 1}, {-11, 0, 4, 4, box, 0}, {0, 0, 4, 4, 99, 0}, {0, -21, 4, 4, box, 0}, {-10, -20, 2, 2, box, 0}};
    EXPECT_TRUE(Send(images));
    PanelMsg::Rotate rotate(kPanel, 0.5f);
    EXPECT_TRUE(Send(rotate));

    SFrameDescription frame = Frame();
    // The panel's own record comes first, then its added images in the order they were sent.
    ASSERT_EQ(frame.panels.size(), 3u) << "one image has no entry, two start off the screen";
    EXPECT_EQ(TextsOf(frame.panels[0]), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(frame.panels[0].texts[0]->x, 4);
    EXPECT_EQ(frame.panels[0].rotated, 1);
    const SPanelInstance& added = frame.panels[1];
    // (5, 6) moved by the panel's (10, 20) is (15, 26); with a size of 8 by 9 the image ends at
    // (23, 35).
    EXPECT_EQ((std::vector<std::int32_t>{added.left, added.top, added.right, added.bottom}), (std::vector<std::int32_t>{15, 26, 23, 35}));
    EXPECT_EQ(added.clipRight, 800);
    EXPECT_EQ(added.order, 5u);
    EXPECT_EQ(added.visible, 1);
    EXPECT_EQ(added.color, 0xFFFFFFFFu);
    // Turning the panel does not turn its added images. They share only its clip and layer, and
    // are drawn white.
    EXPECT_EQ(added.rotated, 0);
    EXPECT_EQ(added.sourceLeft, Entry("box", 1).rect.left);
    EXPECT_TRUE(added.texts.empty());
    EXPECT_EQ(frame.panels[2].left, 0) << "the origin itself is on the screen";

    // A clip without width or height hides everything of the panel.
    for (const auto& [right, bottom] : {std::pair{10, 600}, std::pair{800, -5}}) {
        PanelDesc clipped = Desc();
        clipped.clipLeft = 10;
        clipped.clipRight = right;
        clipped.clipBottom = bottom;
        Update(clipped);
        EXPECT_TRUE(Frame().panels.empty());
    }
    // Undoes the empty clip first, as without a record there would be no texts to look at.
    Update(Desc());
    EXPECT_TRUE(Text(kPanel, {}));
    EXPECT_TRUE(Frame().panels.at(0).texts.empty()) << "an empty text clears all lines";

    // New added images give the old entries back.
    PanelMsg::AddImg none(kPanel);
    Send(none);
    // Only the first added image held "box" 1, as the panel itself shows "box" 0. The remaining 1
    // is the hold of this check.
    EXPECT_EQ(table->Acquire({names->FindId("box"), 1})->acquired, 1u);
    table->Release({names->FindId("box"), 1});
    EXPECT_EQ(Frame().panels.size(), 1u);
    EXPECT_FALSE(panel->IsEffectOn());
}

TEST_F(PanelTest, TheCaretBlinksAfterMoreThanHalfASecond)
{
    MakePanel();
    Update(Desc());
    Text(kPanel, {"abc"});
    PanelMsg::Caret caret(kPanel);
    caret.m_byEnabled = 1;
    caret.m_nX = 12;
    caret.m_nY = 3;
    caret.m_nFont = 2;
    caret.m_dwColor = 0xFF112233;
    EXPECT_TRUE(Send(caret));

    // The caret is drawn as a text of its own ahead of the panel's lines. Shown, the record has
    // "|" and "abc"; hidden, only "abc".
    const auto caretShown = [&] {
        const SFrameDescription frame = Frame();
        const std::vector<std::string> texts = TextsOf(frame.panels.at(0));
        return texts.size() == 2 && texts[0] == "|";
    };
    const SFrameDescription frame = Frame();
    const PanelTextLine& line = *frame.panels.at(0).texts.at(0);
    EXPECT_EQ(line.text, "|");
    // Compared as 64-bit numbers, so the signed positions and the unsigned colour fit into one
    // list without narrowing.
    EXPECT_EQ((std::vector<std::int64_t>{line.x, line.y, line.font, line.color}), (std::vector<std::int64_t>{12, 3, 2, 0xFF112233}));

    // The ticks add up until more than 500 ms have passed. 500 is not enough, 1 more makes 501 and
    // hides the caret; 300 changes nothing, and 300 + 201 = 501 shows it again. A single tick of
    // 501 is enough as well.
    const struct {
        std::uint32_t elapsed;
        bool shown;
    } ticks[] = {{500, true}, {1, false}, {300, false}, {201, true}, {501, false}};
    for (const auto& tick : ticks) {
        Tick(tick.elapsed);
        EXPECT_EQ(caretShown(), tick.shown) << "after " << tick.elapsed;
    }
    caret.m_byEnabled = 1;
    Send(caret);
    EXPECT_TRUE(caretShown()) << "a caret message restarts the caret shown";
    // Counted from the restart, exactly 500 ms is not yet more than half a second.
    Tick(500);
    EXPECT_TRUE(caretShown());

    caret.m_byEnabled = 0;
    Send(caret);
    EXPECT_EQ(TextsOf(Frame().panels.at(0)), std::vector<std::string>{"abc"});
}

TEST_F(PanelTest, AnItemWhoseResourcesAreMissingIsNotKept)
{
    CPanel* panel = MakePanel();
    Update(Desc());
    // In turn: no description at all, a description whose mesh is missing, and one whose texture
    // pack is missing.
    for (const char* name : {"Item\\0099.txt", "Item\\0014.txt", "Item\\0015.txt"}) {
        PanelMsg::Item item(kPanel);
        item.m_strName = name;
        // The message counts as taken even though nothing could be loaded; the failure shows only
        // in the missing item.
        EXPECT_TRUE(Send(item)) << name;
        EXPECT_EQ(panel->GetItem(), nullptr) << name;
        EXPECT_TRUE(Frame().panels.at(0).items.empty());
    }
    // What did load went back to the pool unheld.
    for (const auto& [name, type] : {std::pair{"sword.tpack", ResourceType::TexturePack}, std::pair{"sword.msh", ResourceType::Mesh}}) {
        // The pack was loaded for item 0014 and the mesh for 0015. Both are still known to the
        // pool, but the failed items must not have kept a hold on them.
        IResource* unit = Unit(name, type);
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_EQ(unit->GetStock().nRefCount, 0) << name;
    }
}

TEST_F(PanelTest, AStillItemIsScaledToThePanelAndDrawnUnturned)
{
    CPanel* panel = MakePanel();
    Update(Desc());
    PanelMsg::Item message(kPanel);
    message.m_nX = 4;
    message.m_nY = 6;
    message.m_nWidth = 32;
    message.m_nHeight = 40;
    message.m_strName = "Item\\0013.txt";
    EXPECT_TRUE(Send(message));
    const Doll::PanelItem* item = panel->GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->animate, nullptr);
    EXPECT_EQ(item->instance.twoSided, 0) << "only exactly \"1\" is two-sided";
    // The shield's description gives no loop time, and one second is what it gets.
    EXPECT_FLOAT_EQ(item->duration, 1.0f);
    EXPECT_EQ(panel->GetWeaponLinePart(), nullptr);
    EXPECT_EQ(panel->GetItemViewport(), (CPanel::Viewport{0, 100, 0, 50})) << "only a weapon takes the item area";

    Tick(16);
    // x and y are scaled alike although the panel is 100 by 50, and z is flattened to 0. The
    // weapon test expects the same factors with an item area of 20 by 30.
    EXPECT_EQ(panel->GetItemTransform(), Platform::MatrixScaling(0.01f, 0.01f, 0.0f));
    PanelMsg::ItemColor tint(kPanel, 0x80FF0000);
    EXPECT_TRUE(Send(tint));
    const SFrameDescription frame = Frame();
    ASSERT_EQ(frame.panels.at(0).items.size(), 1u);
    const SPanelItemInstance& drawn = frame.panels[0].items[0];
    // Given as left, right, top, bottom and relative to the panel: 4 + 32 = 36 and 6 + 40 = 46,
    // without the panel's own (10, 20).
    EXPECT_EQ((std::vector<std::int32_t>{drawn.left, drawn.right, drawn.top, drawn.bottom}), (std::vector<std::int32_t>{4, 36, 6, 46}));
    EXPECT_EQ(drawn.color, 0x80FF0000u);
    // The record carries only the item's turning, which a still item does not have. The scaling is
    // not in it and is read through GetItemTransform.
    EXPECT_EQ(drawn.transform, Platform::MatrixIdentity());
    EXPECT_EQ(drawn.mesh, Unit("shield.msh", ResourceType::Mesh));
    EXPECT_EQ(drawn.edge, 0);

    PanelMsg::ItemDel drop(kPanel);
    EXPECT_TRUE(Send(drop));
    EXPECT_EQ(panel->GetItem(), nullptr);
    EXPECT_TRUE(Frame().panels.at(0).items.empty());
    EXPECT_EQ(Unit("shield.msh", ResourceType::Mesh)->GetStock().nRefCount, 0);
}

TEST_F(PanelTest, AnAnimatedWeaponTakesTheRootBoneAndItsArea)
{
    CPanel* panel = MakePanel();
    Update(Desc());
    PanelMsg::Item message(kPanel);
    message.m_nX = 2;
    message.m_nY = 3;
    message.m_nWidth = 20;
    message.m_nHeight = 30;
    message.m_strName = "Item\\0012.txt";
    message.m_byAnimate = 1;
    message.m_byWeapon = 1;
    EXPECT_TRUE(Send(message));
    const Doll::PanelItem* item = panel->GetItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->animate, nullptr);
    EXPECT_NE(item->animate->GetAnimation(), nullptr);
    EXPECT_EQ(item->instance.twoSided, 1);
    EXPECT_FLOAT_EQ(item->duration, 1.0f) << "a loop time of 0 is one second";
    // Where in its loop a new item starts is not fixed, so only the range is checked. The restart
    // below sets the time to 0, which the exact values after it need.
    EXPECT_GE(item->time, 0.0f);
    EXPECT_LT(item->time, 1.0f);
    EXPECT_NE(panel->GetWeaponLinePart(), nullptr);
    // A weapon narrows the viewport to its own area: 2 to 2 + 20 and 3 to 3 + 30.
    EXPECT_EQ(panel->GetItemViewport(), (CPanel::Viewport{2, 22, 3, 33}));

    PanelMsg::ItemAni restart(kPanel, true);
    EXPECT_TRUE(Send(restart));
    EXPECT_EQ(item->time, 0.0f);
    Tick(250);
    EXPECT_FLOAT_EQ(item->time, 0.25f);
    const Platform::Matrix root = item->animate->GetBoneMatrices().begin()->second;
    EXPECT_NE(root, Platform::MatrixIdentity()) << "the root bone has moved a quarter of the way";
    EXPECT_EQ(item->instance.transform, root);
    // The root bone is applied first and the scaling after it. The fourth row, which holds the
    // shift, is cleared, so the bone turns the item but does not move it. The record's transform
    // keeps the shift.
    Platform::Matrix expected = root * Platform::MatrixScaling(0.01f, 0.01f, 0.0f);
    expected.m[3][0] = expected.m[3][1] = expected.m[3][2] = 0.0f;
    EXPECT_EQ(panel->GetItemTransform(), expected);
    const SFrameDescription frame = Frame();
    ASSERT_EQ(frame.panels.at(0).items.size(), 1u);
    EXPECT_EQ(frame.panels[0].items[0].transform, root) << "an animating item is drawn turned";

    // 250 + 800 = 1050 ms is past the one-second loop. The time goes back to 0 and does not carry
    // the 50 ms over.
    Tick(800);
    EXPECT_EQ(item->time, 0.0f) << "past the loop's end it starts over";

    PanelMsg::ItemAni stop(kPanel, false);
    Send(stop);
    Tick(16);
    // Stopping leaves the item in place but drops the bone's part, so the result equals that of a
    // still item.
    EXPECT_EQ(panel->GetItemTransform(), Platform::MatrixScaling(0.01f, 0.01f, 0.0f));
    EXPECT_EQ(Frame().panels.at(0).items.at(0).transform, Platform::MatrixIdentity());

    // A new item drops the old one with its weapon line.
    message.m_strName = "Item\\0013.txt";
    // The animate flag is still 1 from before, though the shield's description names neither
    // skeleton nor animation. The item pointer from above belongs to the old item and is not used
    // after this.
    message.m_byWeapon = 0;
    Send(message);
    EXPECT_EQ(panel->GetWeaponLinePart(), nullptr);
    EXPECT_EQ(Unit("sword.msh", ResourceType::Mesh)->GetStock().nRefCount, 0);
}

TEST_F(PanelTest, TheEffectMessageSetsTheOnFlagAndOtherMessagesAreNotTaken)
{
    CPanel* panel = MakePanel();
    // The panel has had no update yet; the effect flag does not depend on one.
    PanelMsg::Effect effect(kPanel);
    effect.m_byOn = 1;
    EXPECT_TRUE(Send(effect));
    EXPECT_TRUE(panel->IsEffectOn());
    effect.m_byOn = 0;
    EXPECT_TRUE(Send(effect));
    EXPECT_FALSE(panel->IsEffectOn());

    PanelMsg::Intersect other(kPanel + 1, false);
    EXPECT_FALSE(Send(other)) << "no doll has that id";
    // Carries the panel's own id and goes straight to the panel, so a refusal can only be due to
    // the kind of message.
    CPaperVisibleMsg paperMessage(kPanel, true);
    EXPECT_FALSE(panel->OnMessage(&paperMessage));
}

TEST_F(PanelTest, PanelsAreHitInsideTheirClipAndTheTopLayerWins)
{
    MakePanel();
    // The panel now reaches from y = -100 to 70, but its clip runs from 20 to 60 and that decides.
    PanelDesc scrolled = Desc();
    scrolled.top = -100; // scrolled partly out of its clip
    scrolled.clipTop = 20;
    scrolled.clipBottom = 60;
    Update(scrolled);
    MakePanel(kPanel + 1);
    PanelDesc front = Desc(kPanel + 1);
    front.clipLeft = 50;
    front.clipTop = 30;
    front.clipRight = 60;
    front.clipBottom = 40;
    front.layer = 9;
    Update(front);

    const struct {
        std::int32_t x, y;
        std::uint32_t id; // 0: no hit
    } picks[] = {{10, 20, kPanel}, {10, 19, 0}, {10, 60, 0}, {799, 59, kPanel}, {800, 30, 0}, {50, 30, kPanel + 1}, {59, 39, kPanel + 1}, {60, 39, kPanel}};
    for (const auto& pick : picks) {
        Hit hit;
        EXPECT_EQ(Pick(pick.x, pick.y, hit), pick.id != 0) << pick.x << ", " << pick.y;
        if (pick.id != 0) {
            EXPECT_EQ(hit.id, pick.id) << pick.x << ", " << pick.y;
        }
    }

    PanelMsg::Intersect off(kPanel + 1, false);
    EXPECT_TRUE(Send(off));
    Hit hit;
    ASSERT_TRUE(Pick(55, 35, hit));
    EXPECT_EQ(hit.id, kPanel);
    front.visible = 0;
    Update(front);
    // Intersection is switched on again before the pick, so being hidden is the only thing left
    // that can keep the front panel from being hit.
    PanelMsg::Intersect on(kPanel + 1, true);
    Send(on);
    ASSERT_TRUE(Pick(55, 35, hit));
    EXPECT_EQ(hit.id, kPanel) << "a hidden panel is not hit";
}

TEST_F(PanelTest, PanelsAreCollectedInAscendingId)
{
    // Made out of order on purpose, so that ascending records cannot come from the order of
    // creation.
    for (std::uint32_t id : {kPanel + 2, kPanel, kPanel + 1}) {
        MakePanel(id);
        PanelDesc desc = Desc(id);
        // The left edge marks the panel: it is the id's distance from kPanel and can be read back
        // from the record.
        desc.left = static_cast<std::int32_t>(id - kPanel);
        Update(desc);
    }
    const SFrameDescription frame = Frame();
    ASSERT_EQ(frame.panels.size(), 3u);
    EXPECT_EQ((std::vector<std::int32_t>{frame.panels[0].left, frame.panels[1].left, frame.panels[2].left}), (std::vector<std::int32_t>{0, 1, 2}));
    Hit hit;
    ASSERT_TRUE(Pick(50, 40, hit));
    EXPECT_EQ(hit.id, kPanel) << "among equal layers the lower id is hit";
}

// Papers.

class PaperTest : public PanelTest {
protected:
    CPaper* MakePaper(bool visible = true)
    {
        // The second number is the parent's id, which GetParentId returns.
        CPaperMakeMsg make(kPaperId, 0x20);
        make.m_byIntersectable = 1;
        make.m_nX = 100;
        make.m_nY = 50;
        make.m_nWidth = 200;
        make.m_nHeight = 100;
        make.m_nLayer = 3;
        // A paper names its texture file directly and cuts it by position and size, without going
        // through the image table.
        make.m_strImage = "t.dds";
        make.m_nImageX = 1;
        make.m_nImageY = 2;
        make.m_nImageWidth = 3;
        make.m_nImageHeight = 4;
        make.m_byVisible = visible ? 1 : 0;
        EXPECT_TRUE(Send(make));
        return dynamic_cast<CPaper*>(registry->Find(kPaperId));
    }

    // A member, so it exists before SetUp makes the stage objects and outlives them. A paper's
    // clip is taken from the size set in its record.
    FixedOptions options;
};

TEST_F(PaperTest, APaperDrawsItsTextureClippedToTheDisplay)
{
    options.record.width = 1280;
    options.record.height = 720;
    CPaper* paper = MakePaper();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetParentId(), 0x20u);
    // Papers take the same text message as panels, and drop empty lines in the same way.
    Text(kPaperId, {"", "note"});
    const SFrameDescription frame = Frame();
    ASSERT_EQ(frame.panels.size(), 1u);
    const SPanelInstance& record = frame.panels[0];
    EXPECT_EQ((std::vector<std::int32_t>{record.left, record.top, record.right, record.bottom}), (std::vector<std::int32_t>{100, 50, 300, 150}));
    EXPECT_EQ((std::vector<std::int32_t>{record.clipLeft, record.clipTop, record.clipRight, record.clipBottom}), (std::vector<std::int32_t>{0, 0, 1280, 720}));
    EXPECT_EQ(record.order, 3u);
    EXPECT_EQ(record.texture, Unit("t.dds", ResourceType::Texture));
    // Position plus size: 1 + 3 = 4 and 2 + 4 = 6. The 6 stays although the texture is only 4
    // high, so the cut is not limited to the texture.
    EXPECT_EQ((std::vector<std::int32_t>{record.sourceLeft, record.sourceTop, record.sourceRight, record.sourceBottom}), (std::vector<std::int32_t>{1, 2, 4, 6}));
    EXPECT_EQ(record.visible, 1);
    EXPECT_EQ(record.color, 0xFFFFFFFFu);
    EXPECT_EQ(record.nineSlice, 0);
    EXPECT_EQ(TextsOf(record), std::vector<std::string>{"note"});

    const struct {
        std::int32_t mode;
        std::vector<std::int32_t> borders; // left, top, right, bottom
    } divisions[] = {{1, {7, 0, 7, 0}}, {2, {0, 7, 0, 7}}, {3, {7, 7, 7, 7}}, {0, {0, 0, 0, 0}}};
    for (const auto& division : divisions) {
        CPaperDivisionMsg message(kPaperId, division.mode, 7);
        EXPECT_TRUE(Send(message));
        const SPanelInstance divided = Frame().panels.at(0);
        EXPECT_EQ(divided.nineSlice, division.mode != 0 ? 1 : 0);
        EXPECT_EQ((std::vector<std::int32_t>{divided.borderLeft, divided.borderTop, divided.borderRight, divided.borderBottom}), division.borders)
            << "mode " << division.mode;
    }

    CPaperMoveMsg move(kPaperId, 5, 6);
    CPaperSizeMsg size(kPaperId, 10, 20);
    CPaperLayerMsg layer(kPaperId, 8);
    CPaperColorMsg color(kPaperId, true, 0x40FF0000);
    for (Framework::System::IMessage* message : std::vector<Framework::System::IMessage*>{&move, &size, &layer, &color})
        EXPECT_TRUE(Send(*message));
    const SPanelInstance changed = Frame().panels.at(0);
    // The move keeps the size and the size keeps the corner, so the two together give (5, 6) to (5
    // + 10, 6 + 20).
    EXPECT_EQ((std::vector<std::int32_t>{changed.left, changed.top, changed.right, changed.bottom}), (std::vector<std::int32_t>{5, 6, 15, 26}));
    EXPECT_EQ(changed.order, 8u);
    EXPECT_EQ(changed.color, 0x40FF0000u);
}

TEST_F(PaperTest, APaperNeedsATextureAColourOrTexts)
{
    CPaper* paper = MakePaper();
    CPaperImageMsg image(kPaperId);
    image.m_strImage = "missing.dds";
    // The message is taken and the old texture given back even though the new one cannot be
    // loaded. With neither colour nor texts the paper then leaves no record.
    EXPECT_TRUE(Send(image));
    EXPECT_EQ(Unit("t.dds", ResourceType::Texture)->GetStock().nRefCount, 0) << "the old texture went back";
    EXPECT_TRUE(Frame().panels.empty());

    CPaperColorMsg color(kPaperId, true, 0x80000000);
    Send(color);
    SFrameDescription frame = Frame();
    ASSERT_EQ(frame.panels.size(), 1u);
    EXPECT_EQ(frame.panels[0].visible, 1);
    EXPECT_EQ(frame.panels[0].texture, nullptr);
    // Unlike a panel, a paper draws a black colour as given, with no change to white.
    EXPECT_EQ(frame.panels[0].color, 0x80000000u);

    // With the flag off the colour value is ignored: the paper counts as unfilled and its record
    // is white, there only for the text.
    CPaperColorMsg plain(kPaperId, false, 0x80000000);
    Send(plain);
    Text(kPaperId, {"only text"});
    frame = Frame();
    ASSERT_EQ(frame.panels.size(), 1u);
    EXPECT_EQ(frame.panels[0].visible, 0);
    EXPECT_EQ(frame.panels[0].color, 0xFFFFFFFFu);

    CPaperVisibleMsg hide(kPaperId, false);
    Send(hide);
    EXPECT_TRUE(Frame().panels.empty());

    // Other ids and ticks are not the paper's.
    CPaperVisibleMsg other(kPaperId + 1, true);
    // Sent to the paper directly, past the handler, so the paper itself has to compare the id.
    EXPECT_FALSE(paper->OnMessage(&other));
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(paper->OnMessage(&tick));
    PanelMsg::Update update(Desc(kPaperId));
    // Even with the paper's own id in the record, a panel update is refused; papers share the text
    // message but not this one.
    EXPECT_FALSE(paper->OnMessage(&update));
}

TEST_F(PaperTest, APaperIsHitInItsOwnRectangleWhileVisibleAndIntersectable)
{
    MakePaper();
    const struct {
        // The paper spans (100, 50) to (300, 150). Left and top count as inside, right and bottom
        // do not, so 299 and 149 are the last that hit.
        std::int32_t x, y;
        bool hit;
    } picks[] = {{100, 50, true}, {299, 149, true}, {300, 100, false}, {150, 150, false}, {99, 100, false}};
    for (const auto& pick : picks) {
        Hit hit;
        EXPECT_EQ(Pick(pick.x, pick.y, hit), pick.hit) << pick.x << ", " << pick.y;
        if (pick.hit) {
            EXPECT_EQ(hit.kind, 3u);
            EXPECT_EQ(hit.id, kPaperId);
            EXPECT_EQ(hit.point, (Platform::Vector3{static_cast<float>(pick.x), static_cast<float>(pick.y), 0.0f}));
        }
    }
    Hit hit;
    CPaperIntersectableMsg off(kPaperId, false);
    EXPECT_TRUE(Send(off));
    EXPECT_FALSE(Pick(150, 100, hit));
    CPaperIntersectableMsg on(kPaperId, true);
    CPaperVisibleMsg hide(kPaperId, false);
    // Made intersectable again first, so the miss that follows is due to the hiding alone.
    Send(on);
    Send(hide);
    EXPECT_FALSE(Pick(150, 100, hit));

    CDestroyDollMsg destroy(kPaperId);
    EXPECT_TRUE(Send(destroy));
    EXPECT_EQ(faces->Find(kPaperId), nullptr);
    EXPECT_EQ(Unit("t.dds", ResourceType::Texture)->GetStock().nRefCount, 0);
}

TEST_F(PaperTest, AResetPlacesCutsAndShowsThePaperInOneStepKeepingItsTexture)
{
    MakePaper();
    CPaperResetMsg reset(kPaperId);
    reset.m_nX = 10;
    reset.m_nY = 20;
    reset.m_nWidth = 30;
    reset.m_nHeight = 5;
    // Names another texture on purpose: a reset changes the cut but leaves the image file alone.
    reset.m_strImage = "other.dds";
    reset.m_nImageX = 1;
    reset.m_nImageY = 7;
    reset.m_nImageWidth = 30;
    reset.m_nImageHeight = 5;
    reset.m_byFlag = 1;
    EXPECT_TRUE(Send(reset));
    const SPanelInstance record = Frame().panels.at(0);
    EXPECT_EQ((std::vector<std::int32_t>{record.left, record.top, record.right, record.bottom}), (std::vector<std::int32_t>{10, 20, 40, 25}));
    // 1 + 30 = 31 and 7 + 5 = 12, again past the 4 by 4 texture and not cut down.
    EXPECT_EQ((std::vector<std::int32_t>{record.sourceLeft, record.sourceTop, record.sourceRight, record.sourceBottom}), (std::vector<std::int32_t>{1, 7, 31, 12}));
    EXPECT_EQ(record.texture, Unit("t.dds", ResourceType::Texture)) << "the texture is not loaded again";
    IResource* other = Unit("other.dds", ResourceType::Texture);
    // Either the pool does not know the file or nobody holds it; both show that the paper did not
    // take it.
    EXPECT_TRUE(other == nullptr || other->GetStock().nRefCount == 0);

    reset.m_byFlag = 0;
    EXPECT_TRUE(Send(reset));
    EXPECT_TRUE(Frame().panels.empty()) << "a flag of 0 hides the paper";
    Hit hit;
    // (15, 22) lies inside the new rectangle of (10, 20) to (40, 25), so only the flag can cause
    // the miss.
    EXPECT_FALSE(Pick(15, 22, hit));
}

} // namespace PanelTesting
