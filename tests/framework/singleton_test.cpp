/*
 * Checks two singleton bases through their public instance pointer. ISingleton registers an object
 * from its own constructor and reports misuse through the traps list of the fixture, while
 * Singleton leaves Register and Unregister to the derived class and reports nothing. In both, a
 * newer object replaces the pointer and destroying either object clears it.
 */
#include "framework/common/singleton.h"
#include "platform_fixture.h"

namespace {

class IService : public ISingleton<IService> {
public:
    virtual int Id() const = 0;
};

class Service final : public IService {
public:
    explicit Service(int id) : m_id(id) {}
    int Id() const override { return m_id; }
    int m_id;
};

// A class whose checked base is not its first base.
class Other {
public:
    virtual ~Other() = default;
    long padding[3] = {1, 2, 3};
};

// Other carries data and comes first, so the ISingleton part may start at a different address from
// the whole object. The stored pointer must still name the whole object, or reading value would
// miss the 7.
class ISecond : public Other, public ISingleton<ISecond> {
public:
    int value = 7;
};

class Module : public Framework::Common::Singleton<Module> {
public:
    explicit Module(Module** seenDuringConstruction = nullptr)
    {
        // Read before Register, so it shows the previous instance: null for the first Module, the
        // first Module for the second.
        if (seenDuringConstruction != nullptr)
            *seenDuringConstruction = ms_pInstance;
        Register(this);
    }
    ~Module() { Unregister(); }
};

using SingletonTest = PlatformTest;

TEST_F(SingletonTest, CheckedBaseRegistersTheWholeObject)
{
    {
        Service service(1);
        EXPECT_EQ(IService::ms_pInstance, &service);
        EXPECT_EQ(IService::GetInstance()->Id(), 1);
    }
    EXPECT_EQ(IService::ms_pInstance, nullptr);

    ISecond second;
    EXPECT_EQ(ISingleton<ISecond>::ms_pInstance, &second);
    EXPECT_EQ(ISingleton<ISecond>::ms_pInstance->value, 7);
    EXPECT_TRUE(traps.empty());
}

TEST_F(SingletonTest, CheckedBaseReportsMisuseAndGoesOn)
{
    auto* first = new Service(1);
    auto* second = new Service(2);
    ASSERT_EQ(traps, std::vector<std::string>{"ms_pInstance == NULL"});
    EXPECT_EQ(IService::ms_pInstance, second);

    delete first;  // clears the pointer even though it names the other object
    EXPECT_EQ(IService::ms_pInstance, nullptr);
    delete second;
    // The second report comes from deleting second, whose destructor finds the pointer already
    // null.
    EXPECT_EQ(traps, (std::vector<std::string>{"ms_pInstance == NULL", "ms_pInstance"}));
    EXPECT_EQ(IService::ms_pInstance, nullptr);
}

TEST_F(SingletonTest, UncheckedBaseReplacesSilentlyAndSetsLast)
{
    // A non-null start value, so the null seen below must have been written by the constructor.
    Module* seen = reinterpret_cast<Module*>(1);
    auto* first = new Module(&seen);
    EXPECT_EQ(seen, nullptr);
    auto* second = new Module(&seen);
    EXPECT_EQ(seen, first);
    EXPECT_EQ(Module::ms_pInstance, second);
    delete first;
    EXPECT_EQ(Module::ms_pInstance, nullptr);
    delete second;
    EXPECT_TRUE(traps.empty());
}

} // namespace
