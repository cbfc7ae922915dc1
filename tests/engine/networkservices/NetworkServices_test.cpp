#include "EngineHooksScope.h"
#include "LogLineCapture.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/JsonReader.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::online;

namespace
{
class OnlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        s_calls.clear();
    }
    void TearDown() override { String8::deleteThreadsData(); }

    // The registrars a case installs go with the case.
    ZOR::Test::EngineHooksScope m_hooks;

public:
    static inline std::vector<std::string> s_calls;
};

// A module that records its life cycle under its name.
class RecordingModule : public Module
{
public:
    RecordingModule(const char* name, bool enabled) : m_name(name) { setEnable(enabled); }
    ~RecordingModule() override { OnlineTest::s_calls.push_back("delete " + m_name); }
    void init() override
    {
        OnlineTest::s_calls.push_back("init " + m_name);
        Module::init();
    }
    void update() override { OnlineTest::s_calls.push_back("update " + m_name); }
    void release() override
    {
        OnlineTest::s_calls.push_back("release " + m_name);
        Module::release();
    }

private:
    std::string m_name;
};

void shutDownOnline()
{
    OnlineTest::s_calls.push_back("shutdown");
}

class PlainManager : public OLS_ModuleManager_Empty
{
public:
    void registerModules() override {}
};

void registerTwoModules(OLS_ModuleManager_LKF& manager)
{
    OnlineTest::s_calls.push_back("register config " + std::to_string(manager.getConfigurationType()));
    manager.addModule(new RecordingModule("social", true));
    manager.addModule(new RecordingModule("analytics", false));
}

TEST_F(OnlineTest, JsonReaderWalksObjectsAndArrays)
{
    const JsonReader reader(
        String8(R"({"version": 3, "files": [{"name": "ep3.ipk", "filesize": 1024}, {"name": "a"}], "tag": null})"));
    ASSERT_TRUE(reader.isValid());
    EXPECT_FALSE(reader.isTypeArray());

    const vector<JsonReader> items = reader.getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].getNameString() == "version");
    EXPECT_EQ(items[0].getValueInteger(), 3);
    EXPECT_TRUE(items[0].getValueString() == ""); // a number is not a string
    EXPECT_TRUE(items[2].getNameString() == "tag");
    EXPECT_EQ(items[2].getValueInteger(), 0);

    ASSERT_TRUE(items[1].isTypeArray());
    const vector<JsonReader> files = items[1].getValueArray();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].getNameString() == ""); // array elements have no name
    EXPECT_TRUE(files[0].getMember("name").getValueString() == "ep3.ipk");
    EXPECT_EQ(files[0].getMember("filesize").getValueInteger(), 1024);
    EXPECT_EQ(files[0].getMember("name").getValueInteger(), 0); // a string is not a number
    EXPECT_FALSE(files[1].getMember("filesize").isValid());
    // The items of an array are its elements, in order; an object has no
    // elements.
    const vector<JsonReader> elements = items[1].getItems();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0].getMember("name").getValueString() == "ep3.ipk");
    EXPECT_TRUE(elements[1].getMember("name").getValueString() == "a");
    EXPECT_EQ(reader.getValueArray().size(), 0u);
    EXPECT_EQ(items[0].getItems().size(), 0u); // a number has no items
}

TEST_F(OnlineTest, JsonReaderRefusesBrokenText)
{
    const char* broken[] = {"", "{", "[1, 2", "{\"a\": }", "nul"};
    // Broken or empty text gives a reader with no node, and nothing is
    // reported: the caller sees the failure through isValid().
    ZOR::Test::LogLineCapture log;
    for (const char* text : broken)
    {
        const JsonReader reader{String8(text)};
        EXPECT_FALSE(reader.isValid()) << text;
        EXPECT_EQ(reader.getItems().size(), 0u) << text;
        EXPECT_TRUE(reader.getValueString() == "") << text;
        EXPECT_EQ(reader.getValueInteger(), 0) << text;
    }
    EXPECT_EQ(log.errors + log.warnings, 0) << log.lines;
    // The document is the first value: what follows it is not read.
    const JsonReader first{String8("{\"a\": 1} trailing")};
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.getMember("a").getValueInteger(), 1);
}

// A reader over a node of another owner's tree reads it like a parsed one
// and leaves the tree to its owner (a double free shows under the sanitiser).
TEST_F(OnlineTest, JsonReaderWrapsANodeItDoesNotOwn)
{
    cJSON* tree = cJSON_Parse(R"({"files": [{"name": "ep2.ipk", "filesize": 77}], "count": -5})");
    ASSERT_NE(tree, nullptr);
    {
        const JsonReader root(tree);
        ASSERT_TRUE(root.isValid());
        const vector<JsonReader> items = root.getItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[1].getNameString() == "count");
        EXPECT_EQ(items[1].getValueInteger(), -5);
        const vector<JsonReader> files = JsonReader(cJSON_GetObjectItem(tree, "files")).getValueArray();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].getMember("filesize").getValueInteger(), 77);
        JsonReader copy = files[0].getMember("name");
        EXPECT_TRUE(copy.getValueString() == "ep2.ipk");
        EXPECT_FALSE(JsonReader(static_cast<const cJSON*>(nullptr)).isValid());
    }
    // Still the owner's to read and free.
    EXPECT_EQ(cJSON_GetObjectItem(tree, "count")->valueint, -5);
    cJSON_Delete(tree);
}

TEST_F(OnlineTest, JsonElementsOutliveTheReaderTheyCameFrom)
{
    const JsonReader empty(String8("[]"));
    EXPECT_TRUE(empty.isValid());
    EXPECT_TRUE(empty.isTypeArray());
    EXPECT_EQ(empty.getItems().size(), 0u);

    vector<JsonReader> elements;
    {
        const JsonReader reader(String8(R"(["first", "second"])"));
        ASSERT_TRUE(reader.isTypeArray());
        elements = reader.getValueArray();
    }
    // The parsed tree is shared: it stays while an element reader lives.
    ASSERT_EQ(elements.size(), 2u);
    JsonReader copy = elements[1];
    elements.clear();
    EXPECT_TRUE(copy.getValueString() == "second");
}

TEST_F(OnlineTest, ModuleManagerInitialisesEnabledModulesAndDeletesAll)
{
    PlainManager manager;
    EXPECT_EQ(manager.addModule(new RecordingModule("a", true)), 0);
    EXPECT_EQ(manager.addModule(new RecordingModule("b", false)), 1);
    EXPECT_EQ(manager.addModule(nullptr), -1);
    manager.addShutdownModule(&shutDownOnline);
    manager.initialize();
    manager.update();
    manager.terminate();
    // Only the initialised module is released; everything goes in reverse.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"init a", "update a", "update b", "release a", "delete b", "delete a",
                                                 "shutdown"}));
    EXPECT_EQ(manager.getModuleCount(), 0u);
}

TEST_F(OnlineTest, ServicesDriveTheGameModulesThroughTheirLife)
{
    OnlineModuleHooks online;
    online.registerGameModules = &registerTwoModules;
    setOnlineModuleHooks(online);
    NetworkServices services;
    // Before initialize: no update, nothing to terminate.
    EXPECT_FALSE(services.update());
    services.terminate();
    EXPECT_TRUE(s_calls.empty());

    services.initialize(1, 4, false, 4, ConfigurationType_Default, false);
    ASSERT_TRUE(services.isInitialized());
    ASSERT_NE(services.getModuleManager(), nullptr);
    EXPECT_EQ(services.getModuleManager()->getModuleCount(), 2u);
    EXPECT_TRUE(services.update());
    EXPECT_EQ(s_calls,
              (std::vector<std::string>{"register config 0", "init social", "update social", "update analytics"}));

    s_calls.clear();
    services.terminate();
    EXPECT_EQ(s_calls, (std::vector<std::string>{"release social", "delete analytics", "delete social"}));
    // Terminated holders forget the manager: nothing runs again.
    EXPECT_FALSE(services.isInitialized());
    EXPECT_EQ(services.getModuleManager(), nullptr);
    s_calls.clear();
    services.terminate();
    EXPECT_FALSE(services.update());
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(OnlineTest, EveryUserQueryAnswersSignedInAndConnected)
{
    NetworkServices services;
    EXPECT_TRUE(services.isUserSignedIn(0, false));
    EXPECT_TRUE(services.isUserOnline(3, true));
    EXPECT_TRUE(services.isFullyConnected());
    EXPECT_FALSE(services.isUserSignInProcessRunning());
    EXPECT_FALSE(services.getUserFromControllerIndex(0, nullptr));
    EXPECT_FALSE(services.compareUsers(nullptr, nullptr));
}
} // namespace
