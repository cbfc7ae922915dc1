// Compiled shader groups: reading ".fxb" files (the hand-written fixture and
// files made by the cooking library's writer), variant keys and the group
// list of the shader manager.
#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"
#include "MemoryFileManager.h"

#include "TestData.h"
#include "cook/FxbWriter.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/ZOR_shader.h"
#include "engine/file/FileManager.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;
using Cook::FxbGroup;
using Cook::FxbRecord;

namespace
{
constexpr u64 NoAlias = ZOR_shader::NoAlias;
constexpr u64 TEXTURE = 1, LIGHT = 2;

using MemoryFiles = InMemoryFileManager;

// Records every program it makes: a handle is the program text it was made
// from, and the set of live handles shows programs that are never deleted.
class RecordingShaderAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "recording"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    // The group files lie directly in the shader folder.
    String8 getShaderCompiledPath() override { return m_shaderManager.getShaderPath(); }

    // Like the platform: a group loads from its file and counts as loaded.
    bool loadShader(ZOR_shader* shader) override
    {
        if (!m_loadShaders)
            return false;
        shader->generateShaders(Path());
        return true;
    }
    void* loadBinVShader(const u8* bytes, u64 size) override { return make("v:", bytes, size); }
    void* loadBinPShader(const u8* bytes, u64 size) override { return make("p:", bytes, size); }
    void releaseBinShader(void* handle, bool) override { drop(handle); }
    void releaseShader(ZOR_shader* shader) override
    {
        for (ZOR_shader::Table* table : {const_cast<ZOR_shader::Table*>(&shader->getVertexTable()),
                                         const_cast<ZOR_shader::Table*>(&shader->getPixelTable())})
            table->forEach([this](const u64&, ZOR_shader::Record& r) { drop(r.m_handle); });
    }

    void* make(const char* kind, const u8* bytes, u64 size)
    {
        m_programs.push_back(
            std::make_unique<std::string>(kind + std::string(reinterpret_cast<const char*>(bytes), size)));
        m_live.insert(m_programs.back().get());
        return m_programs.back().get();
    }
    void drop(void* handle)
    {
        if (handle)
        {
            EXPECT_EQ(m_live.erase(handle), 1u) << "a program deleted twice or never made";
        }
    }

    static std::string text(const void* handle)
    {
        return handle ? *static_cast<const std::string*>(handle) : std::string("<null>");
    }

    bool m_loadShaders = true;
    std::vector<std::unique_ptr<std::string>> m_programs;
    std::set<void*> m_live;
};

class ShaderTest : public ::testing::Test
{
protected:
    ShaderTest() { String8::createThreadsData(); }
    ~ShaderTest() override
    {
        m_adapter.reset();
        String8::deleteThreadsData();
    }

    std::string fixture() const { return readFileText(ZOR::Test::testDataFolder() + "/fxb/group.fxb"); }
    bool load(ZOR_shader& group, const std::string& bytes)
    {
        return group.loadFxbFromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    }
    void putGroup(const char* name, const std::string& bytes)
    {
        m_files.put(Path(String8("EngineData/Shaders_dev/") + name + ".fxb"), bytes);
    }

    MemoryFiles m_files;
    std::unique_ptr<RecordingShaderAdapter> m_adapter = std::make_unique<RecordingShaderAdapter>();
};

using H = RecordingShaderAdapter;

TEST_F(ShaderTest, FixtureLoadsThroughTheManagerAndResolvesEveryKind)
{
    putGroup("renderpct.fx", fixture());
    GFXAdapter_shaderManager& manager = m_adapter->getShaderManager();
    EXPECT_EQ(manager.getShaderPath(), "EngineData/Shaders_dev/");
    ASSERT_TRUE(manager.loadShaderGroup("renderPCT.fx"));
    ZOR_shader& g = *manager.getShaderGroup(manager.getShaderKey("renderPCT.fx"));

    EXPECT_EQ(g.getEntryID("frize_PNC3T_VS", false), 1);
    EXPECT_EQ(g.getEntryID("frize_PNC3T_VS", true), 255);
    EXPECT_EQ(g.getEntryID("default_PS", true), 0);
    EXPECT_EQ(g.getDefineID("LIGHT"), 0x2u);
    EXPECT_EQ(g.getDefineID("FOG"), ~0ull);

    struct Case
    {
        u8 entry;
        u64 defines;
        bool pixel;
        const char* program;
    };
    const Case cases[] = {
        {0, 0, false, "v:vs default"},
        {0, TEXTURE, false, "v:vs default"},         // alias
        {0, TEXTURE | LIGHT, false, "v:vs default"}, // two alias hops
        {1, 0, false, "v:vs frize"},                 // the later record of a key wins
        {1, LIGHT, false, "<null>"},                 // alias to an absent key
        {0, LIGHT, false, "v:"},                     // zero-byte program
        {2, 0, false, "<null>"},
        {0, 0, true, "p:ps default"},
        {0, TEXTURE, true, "p:ps texture"}, // a program given with an alias still holds it
    };
    for (const Case& c : cases)
    {
        void* handle =
            c.pixel ? g.getPixelShaderBinary(c.entry, c.defines) : g.getVertexShaderBinary(c.entry, c.defines);
        EXPECT_EQ(H::text(handle), c.program) << int(c.entry) << " " << c.defines << " " << c.pixel;
    }
    // The overwritten program was deleted; the rest go with the group.
    EXPECT_EQ(m_adapter->m_live.size(), 5u); // three vertex, two pixel programs
    manager.removeShaderGroup(&g);
    EXPECT_TRUE(m_adapter->m_live.empty());
    EXPECT_EQ(manager.getGroupCount(), 0u);
}

TEST_F(ShaderTest, VariantKeysNarrowToTheAllowedDefinesAndUseTheCache)
{
    ZOR_shader g("renderPCT.fx");
    ASSERT_TRUE(load(g, fixture()));
    EXPECT_EQ(g.makeKey(1, TEXTURE | LIGHT), (1ull << 56) | 3);

    // LIGHT is narrowed away: asking with it gives the program without it.
    g.removeAllowedDefine("LIGHT");
    EXPECT_EQ(g.getAllowedDefines(), ~LIGHT);
    EXPECT_EQ(H::text(g.getVertexShaderBinary(1, LIGHT)), "v:vs frize");
    EXPECT_EQ(g.getVertexShaderBinary(0, LIGHT), g.getVertexShaderBinary(0, 0));
    // A define the group does not have has every bit set as its id:
    // removing it empties the allowed set, so every key loses its defines.
    ZOR_shader narrowed("renderPCT.fx");
    ASSERT_TRUE(load(narrowed, fixture()));
    narrowed.removeAllowedDefine("FOGBOX1");
    EXPECT_EQ(narrowed.getAllowedDefines(), 0u);
    EXPECT_EQ(narrowed.makeKey(1, TEXTURE | LIGHT), 1ull << 56);

    // The one-entry cache answers a repeated key without the table; a
    // reload empties it with the tables.
    void* first = g.getPixelShaderBinary(0, 0);
    EXPECT_EQ(g.getPixelShaderBinary(0, 0), first);
    ASSERT_TRUE(load(g, Cook::writeFxb(FxbGroup{})));
    EXPECT_EQ(g.getPixelShaderBinary(0, 0), nullptr);
    EXPECT_EQ(g.getEntryID("default_VS", false), 255);
}

TEST_F(ShaderTest, WriterOutputReadsBackAndNamesGiveIds)
{
    FxbGroup group;
    group.vertex = {{FxbGroup::key(3, 0x10), NoAlias, "main"}, {FxbGroup::key(3, 0x30), FxbGroup::key(3, 0x10), ""}};
    group.pixel = {{FxbGroup::key(0, 0), NoAlias, std::string("a\0b", 3)}};
    group.vertexEntries = {"a", "b", "c", "entry3"};
    group.pixelEntries = {"p"};
    for (int i = 0; i < 56; ++i)
        group.defines.push_back("D" + std::to_string(i));

    ZOR_shader g("x.fx");
    ASSERT_TRUE(load(g, Cook::writeFxb(group)));
    EXPECT_EQ(
        H::text(g.getVertexShaderBinary(g.getEntryID("entry3", false), g.getDefineID("D4") | g.getDefineID("D5"))),
        "v:main");
    EXPECT_EQ(H::text(g.getPixelShaderBinary(0, 0)), std::string("p:a\0b", 5));
    EXPECT_EQ(g.getDefineID("D55"), 1ull << 55);
    EXPECT_EQ(g.getDefines().size(), 56u);
}

// Damaged files: each fails with a log line, leaves the group empty and
// deletes every program it had made.
TEST_F(ShaderTest, BadFilesFailWithALogLineAndKeepNothing)
{
    auto withVertex = [](std::vector<FxbRecord> records)
    {
        FxbGroup g;
        g.vertex = std::move(records);
        g.vertexEntries = {"e"};
        return Cook::writeFxb(g);
    };
    auto names = [](size_t entries, size_t defines)
    {
        FxbGroup g;
        g.vertex = {{0, NoAlias, "kept until the names fail"}};
        g.vertexEntries.assign(entries, "e");
        g.defines.assign(defines, "d");
        return Cook::writeFxb(g);
    };
    std::string hugeCount = Cook::writeFxb(FxbGroup{});
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = '\xff';
    std::string longProgram = withVertex({{1, NoAlias, "abcd"}});
    longProgram[20] = '\x40'; // the program claims 64 bytes
    std::string longName = names(1, 0);
    longName[longName.size() - 13] = '\x7f'; // the entry name claims 127 bytes

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"huge record count", hugeCount},
        {"program longer than the file", longProgram},
        {"name longer than the file", longName},
        {"alias to itself", withVertex({{5, 5, ""}})},
        {"alias loop over three keys", withVertex({{1, 2, ""}, {2, 3, ""}, {3, 1, ""}, {0, NoAlias, "p"}})},
        {"loop reached from a chain", withVertex({{9, 1, ""}, {1, 2, ""}, {2, 1, ""}})},
        {"256 entry names", names(256, 0)},
        {"57 defines overlap the entry bits", names(1, 57)},
    };
    for (const Case& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        ZOR_shader g("bad.fx");
        EXPECT_FALSE(load(g, c.bytes)) << c.what;
        EXPECT_FALSE(log.lineList().empty()) << c.what;
        EXPECT_EQ(g.getVertexTable().size() + g.getPixelTable().size() + g.getVertexEntries().size(), 0u) << c.what;
        EXPECT_TRUE(m_adapter->m_live.empty()) << c.what;
    }

    // Every shorter prefix of a good file is refused.
    const std::string good = fixture();
    for (size_t n = 0; n < good.size(); ++n)
    {
        ZOR::Test::LogLineCapture log;
        ZOR_shader g("cut.fx");
        EXPECT_FALSE(load(g, good.substr(0, n))) << n;
        EXPECT_TRUE(m_adapter->m_live.empty()) << n;
    }
    // A long acyclic chain still resolves.
    std::vector<FxbRecord> chain = {{0, NoAlias, "end"}};
    for (u64 k = 1; k < 200; ++k)
        chain.push_back({k, k - 1, ""});
    ZOR_shader g("chain.fx");
    ASSERT_TRUE(load(g, withVertex(chain)));
    EXPECT_EQ(H::text(ZOR_shader::getShaderBinaryNoCache(199, g.getVertexTable())), "v:end");
}

TEST_F(ShaderTest, ManagerKeysFollowLoadOrderAndShiftOnRemoval)
{
    GFXAdapter_shaderManager& manager = m_adapter->getShaderManager();
    for (const char* name : {"a.fx", "b.fx", "c.fx"})
        ASSERT_TRUE(manager.loadShaderGroup(name)); // no files: loaded, empty
    ZOR_shader* a = manager.getShaderGroup(0);
    EXPECT_EQ(a->getEntryID("default_VS", false), 255);
    EXPECT_EQ(a->getDefineID("TEXTURE"), ~0ull);
    EXPECT_EQ(a->getVertexShaderBinary(0, 0), nullptr);

    manager.removeShaderGroup(a);
    EXPECT_EQ(manager.getShaderKey("b.fx"), 0);
    EXPECT_EQ(manager.getShaderKey("c.fx"), 1);
    EXPECT_EQ(manager.getShaderKey("a.fx"), 255);
    ZOR_shader stranger("b.fx");
    manager.removeShaderGroup(&stranger); // not in the list: nothing
    EXPECT_EQ(manager.getGroupCount(), 2u);

    // A group the adapter refuses is not kept.
    m_adapter->m_loadShaders = false;
    EXPECT_FALSE(manager.loadShaderGroup("d.fx"));
    EXPECT_EQ(manager.getShaderKey("d.fx"), 255);
    manager.destroyAll();
    EXPECT_EQ(manager.getGroupCount(), 0u);
}
} // namespace
