#include "initFactory/InitFactory.h"

#include "AlignedBlockWatch.h"
#include "LogLineCapture.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/thread/ThreadManager.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/file/FileManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<std::string>& createdLog()
{
    static std::vector<std::string> log;
    return log;
}

template <const char* Name>
void record()
{
    createdLog().push_back(Name);
}

constexpr char kNetwork[] = "network services";
constexpr char kFileManager[] = "file manager";
constexpr char kReward[] = "reward adapter";
constexpr char kCrossPromotion[] = "cross-promotion adapter";
constexpr char kGraphics[] = "graphics adapter";
constexpr char kSystem[] = "system adapter";
constexpr char kSavegame[] = "savegame adapter";
constexpr char kAudio[] = "audio middleware adapter";
constexpr char kThread[] = "thread manager";
constexpr char kSystemMessages[] = "system-message manager";

// A factory whose creation functions record what they would create.
class InitFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        createdLog().clear();
        InitFactory::create();
        factory = InitFactory::getInstance();
        ASSERT_NE(factory, nullptr);
        factory->registerFunction(String8("ZOR_ThreadManager"), &record<kThread>);
        factory->registerFunction(String8("Adapter_WWISE"), &record<kAudio>);
        factory->registerFunction(String8("GFXAdapter_OpenGLES2"), &record<kGraphics>);
        factory->registerFunction(String8("FileManager_ZOR_iOS"), &record<kFileManager>);
        factory->registerFunction(String8("SystemAdapter_iOS"), &record<kSystem>);
        factory->registerFunction(String8("Adapter_Savegame_iOS"), &record<kSavegame>);
        factory->registerFunction(String8("RewardAdapter_iOS"), &record<kReward>);
        factory->registerFunction(String8("TRCManagerAdapter_iOS"), &record<kSystemMessages>);
        factory->registerFunction(String8("NetworkServices_iOS"), &record<kNetwork>);
        factory->registerFunction(String8("Adapter_CrossPromotion_iOS"), &record<kCrossPromotion>);
    }

    void TearDown() override
    {
        InitFactory::destroy();
        EXPECT_EQ(InitFactory::getInstance(), nullptr);
    }

    void request(const char* module, u32 mask) { factory->Register(String8(module), mask); }

    InitFactory* factory = nullptr;
};
} // namespace

TEST_F(InitFactoryTest, PlatformBitsAndSuffixes)
{
    const struct
    {
        const char* name;
        u32 bit;
        const char* suffix;
    } table[] = {
        {"WIN", 0x1, "_win"},    {"X360", 0x2, "_x360"},         {"PS3", 0x4, "_ps3"},
        {"CTR", 0x10, nullptr},  {"WII", 0x20, nullptr},         {"CAFE", 0x40, "_Cafe"},
        {"VITA", 0x80, "_VITA"}, {"DURANGO", 0x100, "_Durango"}, {"ORBIS", 0x200, "_Orbis"},
        {"iOS", 0x400, "_iOS"},  {"Android", 0x800, "_Android"},
    };
    EXPECT_EQ(factory->getPlatformCount(), 11u);
    for (const auto& row : table)
    {
        EXPECT_EQ(factory->getPlatformBit(String8(row.name)), row.bit) << row.name;
        const char* suffix = InitFactory::getPlatformSuffix(row.bit);
        if (row.suffix)
            EXPECT_STREQ(suffix, row.suffix) << row.name;
        else
            EXPECT_EQ(suffix, nullptr) << row.name;
    }
    // Bit 0x8 belongs to no platform.
    EXPECT_EQ(InitFactory::getPlatformSuffix(0x8), nullptr);
    EXPECT_EQ(factory->getCurrentPlatform(), 0x400u);
}

TEST_F(InitFactoryTest, RegisteredModuleNamesAreStoredLowerCased)
{
    InitFactory fresh;
    EXPECT_EQ(fresh.getFunctionCount(), 10u);
    for (const char* name : {"zor_threadmanager", "adapter_wwise", "gfxadapter_opengles2", "filemanager_zor_ios",
                             "systemadapter_ios", "adapter_savegame_ios", "rewardadapter_ios", "trcmanageradapter_ios",
                             "networkservices_ios", "adapter_crosspromotion_ios"})
    {
        EXPECT_NE(fresh.findFunction(String8(name)), nullptr) << name;
    }
    // The local factory made itself the instance; give it back.
    InitFactory::m_pInstance = factory;
}

TEST_F(InitFactoryTest, ConvertModuleToPlatformAddsTheSuffixAndLowerCases)
{
    String8 out;
    factory->convertModuleToPlatform(String8("FileManager_ZOR"), out);
    EXPECT_STREQ(out.cStr(), "filemanager_zor_ios");

    factory->setCurrentPlatform(0x10);
    String8 untouched("Keep_ME");
    factory->convertModuleToPlatform(String8("FileManager_ZOR"), untouched);
    EXPECT_STREQ(untouched.cStr(), "keep_me");
    String8 empty;
    factory->convertModuleToPlatform(String8("FileManager_ZOR"), empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(InitFactoryTest, MasksFilterByTheRunningPlatform)
{
    request("Adapter_WWISE", 0xFD7);
    EXPECT_EQ(createdLog(), std::vector<std::string>{kAudio});

    createdLog().clear();
    factory->setCurrentPlatform(0x20); // 0xFD7 lacks bit 0x20
    request("Adapter_WWISE", 0xFD7);
    EXPECT_TRUE(createdLog().empty());

    // A mask of 0 means every platform.
    request("Adapter_WWISE", 0);
    EXPECT_EQ(createdLog(), std::vector<std::string>{kAudio});

    // On a platform without a suffix a generic name without a function creates nothing.
    createdLog().clear();
    factory->setCurrentPlatform(0x10);
    request("FileManager_ZOR", 0);
    EXPECT_TRUE(createdLog().empty());
}

TEST_F(InitFactoryTest, GenericNameFallsBackToThePlatformName)
{
    request("FileManager_ZOR", 0xFF7);
    request("TCPAdapter_ZOR", 0xEE7); // no function under either name
    request("filemanager_zor_IOS", 0x400);
    EXPECT_EQ(createdLog(), (std::vector<std::string>{kFileManager, kFileManager}));
}

TEST_F(InitFactoryTest, SecondRegistrationDifferingOnlyInCaseReplacesTheFirst)
{
    factory->registerFunction(String8("MyModule"), &record<kThread>);
    factory->registerFunction(String8("MYMODULE"), &record<kGraphics>);
    request("mymodule", 0);
    EXPECT_EQ(createdLog(), std::vector<std::string>{kGraphics});
}

TEST(InitFactoryCreation, FunctionsFillTheRegistrySlots)
{
    Singletons& registry = *Singletons::m_this;
    ASSERT_EQ(registry.m_audioAdapter, nullptr);
    InitFactory::create();
    InitFactory::create(); // a second create keeps the first factory
    InitFactory* factory = InitFactory::getInstance();
    ASSERT_NE(factory, nullptr);

    factory->Register(String8("Adapter_WWISE"), 0xFD7);
    ASSERT_NE(registry.m_audioAdapter, nullptr);
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), registry.m_audioAdapter);
    Adapter_AudioMiddleware* first = registry.m_audioAdapter;

    // A slot already filled keeps its object.
    factory->Register(String8("Adapter_WWISE"), 0xFD7);
    EXPECT_EQ(registry.m_audioAdapter, first);
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), first);

    InitFactory::destroy();
    InitFactory::destroy(); // nothing left to destroy
    EXPECT_EQ(InitFactory::getInstance(), nullptr);
    // The registry owns what the factory made (and releases it so).
    ASSERT_EQ(registry.m_audioAdapter, first);
    deleteAligned(registry.m_audioAdapter);
    registry.m_audioAdapter = nullptr;
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), nullptr);
}

namespace
{
// The names of the objects the factory says it created, in order.
std::vector<std::string> createdNames(const std::vector<std::string>& lines)
{
    const std::string mark = "[InitFactory] created ";
    std::vector<std::string> names;
    for (const std::string& line : lines)
    {
        const size_t at = line.find(mark);
        if (at != std::string::npos)
            names.push_back(line.substr(at + mark.size()));
    }
    return names;
}

// As the registry releases them.
template <typename T>
void release(T*& slot)
{
    deleteAligned(slot);
    slot = nullptr;
}
} // namespace

TEST(InitFactoryCreation, StartUpRequestsMakeTheIOSAdaptersInOrder)
{
    Singletons& registry = *Singletons::m_this;
    std::vector<std::string> created;
    {
        ZOR::Test::LogLineCapture log;
        InitFactory::create();
        InitFactory* factory = InitFactory::getInstance();
        ASSERT_NE(factory, nullptr);
        const struct
        {
            const char* module;
            u32 mask;
        } requests[] = {
            {"TCPAdapter_ZOR", 0xEE7},
            {"NetworkServices", 0xF47},
            {"FileManager_ZOR", 0xFF7},
            {"RewardAdapter_win", 0x1},
            {"RewardAdapter_x360", 0x2},
            {"RewardAdapter_Durango", 0x100},
            {"RewardAdapter_PS3", 0x4},
            {"RewardAdapter_Orbis", 0x200},
            {"RewardAdapter_iOS", 0x400},
            {"Adapter_CrossPromotion_win", 0x1},
            {"Adapter_CrossPromotion_Android", 0x800},
            {"Adapter_CrossPromotion_iOS", 0x400},
            {"GFXAdapter_OpenGLES2", 0x400},
            {"SystemAdapter_iOS", 0x400},
            {"Adapter_Savegame", 0xFF7},
            {"Adapter_WWISE", 0xFD7},
        };
        for (const auto& row : requests)
            factory->Register(String8(row.module), row.mask);
        InitFactory::destroy();
        created = createdNames(log.lineList());
    }

    const std::vector<std::string> expected = {
        "NetworkServices_iOS",  "FileManager_ZOR_iOS", "RewardAdapter_iOS",    "Adapter_CrossPromotion_iOS",
        "GFXAdapter_OpenGLES2", "SystemAdapter_iOS",   "Adapter_Savegame_iOS", "Adapter_WWISE"};
    EXPECT_EQ(created, expected);
    // Each object sits in its registry slot and is its interface's instance.
    EXPECT_NE(registry.m_networkServices, nullptr);
    EXPECT_NE(registry.m_fileManager, nullptr);
    EXPECT_EQ(RewardAdapter::getptr(), registry.m_rewardAdapter);
    EXPECT_EQ(CrossPromotionAdapter::getptr(), registry.m_crossPromotionAdapter);
    EXPECT_EQ(GFXAdapter::getptr(), registry.m_gfxAdapter);
    EXPECT_EQ(SystemAdapter::getptr(), registry.m_systemAdapter);
    EXPECT_NE(registry.m_savegameAdapter, nullptr);
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), registry.m_audioAdapter);
    EXPECT_EQ(registry.m_threadManager, nullptr); // registered, never requested
    EXPECT_EQ(registry.m_trcManager, nullptr);    // made by the game, not the factory

    // The registry owns them.
    release(registry.m_audioAdapter);
    release(registry.m_savegameAdapter);
    release(registry.m_systemAdapter);
    release(registry.m_gfxAdapter);
    release(registry.m_crossPromotionAdapter);
    release(registry.m_rewardAdapter);
    release(registry.m_fileManager);
    release(registry.m_networkServices);
    EXPECT_EQ(SystemAdapter::getptr(), nullptr);
    EXPECT_EQ(GFXAdapter::getptr(), nullptr);
}

// Each creation function makes its object in an aligned block of the
// start-up category with its class's alignment.
TEST(InitFactoryCreation, AdaptersAreAlignedBlocksOfTheStartUpCategory)
{
    Singletons& registry = *Singletons::m_this;
    using Slot = const void* (*)(Singletons&);
    const struct
    {
        const char* module;
        u64 alignment;
        Slot object;
    } table[] = {
        {"ZOR_ThreadManager", 8, [](Singletons& r) { return dynamic_cast<const void*>(r.m_threadManager); }},
        {"Adapter_WWISE", 4, [](Singletons& r) { return dynamic_cast<const void*>(r.m_audioAdapter); }},
        {"GFXAdapter_OpenGLES2", 16, [](Singletons& r) { return dynamic_cast<const void*>(r.m_gfxAdapter); }},
        {"FileManager_ZOR_iOS", 8, [](Singletons& r) { return dynamic_cast<const void*>(r.m_fileManager); }},
        {"SystemAdapter_iOS", 8, [](Singletons& r) { return dynamic_cast<const void*>(r.m_systemAdapter); }},
        {"Adapter_Savegame_iOS", 4, [](Singletons& r) { return dynamic_cast<const void*>(r.m_savegameAdapter); }},
        {"RewardAdapter_iOS", 4, [](Singletons& r) { return dynamic_cast<const void*>(r.m_rewardAdapter); }},
        {"TRCManagerAdapter_iOS", 4, [](Singletons& r) { return dynamic_cast<const void*>(r.m_trcManager); }},
        {"NetworkServices_iOS", 8, [](Singletons& r) { return dynamic_cast<const void*>(r.m_networkServices); }},
        {"Adapter_CrossPromotion_iOS", 4,
         [](Singletons& r) { return dynamic_cast<const void*>(r.m_crossPromotionAdapter); }},
    };
    ZOR::Test::AlignedBlockWatch blocks;
    InitFactory::create();
    for (const auto& row : table)
    {
        InitFactory::getInstance()->Register(String8(row.module), 0);
        const void* object = row.object(registry);
        ASSERT_NE(object, nullptr) << row.module;
        const ZOR::Test::AlignedBlockWatch::Block* block = ZOR::Test::AlignedBlockWatch::find(object);
        ASSERT_NE(block, nullptr) << row.module;
        EXPECT_EQ(block->alignment, row.alignment) << row.module;
        EXPECT_EQ(block->category, static_cast<u32>(MemoryId::mId_System)) << row.module;
    }
    InitFactory::destroy();

    release(registry.m_threadManager);
    release(registry.m_audioAdapter);
    release(registry.m_gfxAdapter);
    release(registry.m_fileManager);
    release(registry.m_systemAdapter);
    release(registry.m_savegameAdapter);
    release(registry.m_rewardAdapter);
    release(registry.m_trcManager);
    release(registry.m_networkServices);
    release(registry.m_crossPromotionAdapter);
}
