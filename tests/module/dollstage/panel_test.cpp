// The paper and panel dolls: their messages, the records they collect into the frame, their
// items, carets, added images and mouse hits.

#include <gtest/gtest.h>

#include <cstdint>

#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"

namespace PanelTesting {

namespace PanelMsg = Framework::DollStage::Message::Panel;

TEST(PanelMessages, UpdateNamesItsPanelInItsRecordTheOthersAsTarget)
{
    PanelDesc desc;
    desc.id = 0x600010;
    const PanelMsg::Update update(desc);
    EXPECT_FALSE(update.IsDelivery());
    EXPECT_EQ(update.GetPanelId(), 0x600010u);

    const PanelMsg::Text text(0x600011);
    const PanelMsg::Destroy destroy(0x600012);
    const CPaperVisibleMsg visible(0x20, true);
    EXPECT_TRUE(text.IsDelivery());
    EXPECT_EQ(destroy.GetTarget(), 0x600012u);
    EXPECT_EQ(visible.GetTarget(), 0x20u);

    const PanelMsg::Create create(0x600013);
    const CPaperMakeMsg make(0x21, 0x20);
    EXPECT_EQ(create.GetCreateKind(), ICreateDollMsg::kPanel);
    EXPECT_EQ(make.GetCreateKind(), ICreateDollMsg::kPaper);
    EXPECT_EQ(make.GetParentId(), 0x20u);
    EXPECT_EQ(create.GetParentId(), 0u);
}

} // namespace PanelTesting
