// The program's own driver-kernel tables, made and taken down by the model center.

#include <memory>

#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/driverkernel/table/sky.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/modelcenter/modelcenter.h"
#include "platform_fixture.h"

namespace {

using namespace Framework::DriverKernel::Table;

// Uses the plain platform fixture, so the provider under test runs without a resource manager and
// its tables start with no rows.
class ModelCenterTablesTest : public PlatformTest {};

TEST_F(ModelCenterTablesTest, TheFiveTablesLiveFromTheEndOfConstructionToTheTeardown)
{
    auto center = std::make_unique<Model::Center::Provider>();
    // The provider's constructor alone makes no string table; Construct does. A null pointer here
    // also shows that no earlier test in the process left its table behind.
    EXPECT_EQ(IStringRep::ms_pInstance, nullptr);
    center->Construct();
    EXPECT_NE(IEffectModel::ms_pInstance, nullptr);
    EXPECT_NE(IEffectScene::ms_pInstance, nullptr);
    EXPECT_NE(IEffectUnit::ms_pInstance, nullptr);
    EXPECT_NE(IStringRep::ms_pInstance, nullptr);
    EXPECT_NE(ISky::ms_pInstance, nullptr);
    // Without a resource manager every table is empty.
    EXPECT_EQ(IStringRep::ms_pInstance->GetText(0, 0), "Type Error");
    EXPECT_EQ(ISky::ms_pInstance->Find(0), nullptr);
    // Destroying the provider has to clear all five static pointers, since they are shared by the
    // whole process and would otherwise point at freed tables in the next test.
    center.reset();
    EXPECT_EQ(IEffectModel::ms_pInstance, nullptr);
    EXPECT_EQ(IEffectScene::ms_pInstance, nullptr);
    EXPECT_EQ(IEffectUnit::ms_pInstance, nullptr);
    EXPECT_EQ(IStringRep::ms_pInstance, nullptr);
    EXPECT_EQ(ISky::ms_pInstance, nullptr);
}

} // namespace
