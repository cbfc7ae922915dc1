// The shader packer: the packed groups read back through the engine's group
// reader and narrowing, every selection the engine makes finds its variant,
// equal texts are stored once, bad groups are refused, and every packed
// source compiles (and the default programs draw) with real GL.
#include "GLTestFixture.h"
#include "MemoryFileManager.h"
#include "ProgramRun.h"
#include "shaderpack/ShaderPacker.h"

#include "TestData.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_shader.h"
#include "engine/file/FileManager.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::ShaderPack;

namespace
{
const char* const PackedGroups[] = {"renderPCT.fx", "movie.fx",    "font.fx",
                                    "AfterFx.fx",   "Impostor.fx", "MaskMaterials.fx"};

std::string shaderFolder(const std::string& group)
{
    return ZOR::Test::testDataFolder() + "/../../data/shaders/" + group;
}

using MemoryFiles = InMemoryFileManager;

// A program handle is the text it was made from, so a lookup shows which
// record it reached.
class TextShaderAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "text"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    String8 getShaderCompiledPath() override { return m_shaderManager.getShaderPath() + "compiled/ios/"; }
    bool loadShader(ZOR_shader* shader) override
    {
        shader->generateShaders(Path());
        return true;
    }
    void* loadBinVShader(const u8* bytes, u64 size) override { return make(bytes, size); }
    void* loadBinPShader(const u8* bytes, u64 size) override { return make(bytes, size); }
    void releaseBinShader(void*, bool) override {}
    void releaseShader(ZOR_shader*) override {}

    void* make(const u8* bytes, u64 size)
    {
        m_texts.push_back(std::make_unique<std::string>(reinterpret_cast<const char*>(bytes), size));
        return m_texts.back().get();
    }
    static std::string text(const void* handle)
    {
        return handle ? *static_cast<const std::string*>(handle) : std::string("<null>");
    }

    std::vector<std::unique_ptr<std::string>> m_texts;
};

PackedGroup packFolder(const std::string& group)
{
    GroupSpec spec;
    PackedGroup packed;
    std::string error;
    EXPECT_TRUE(loadGroup(shaderFolder(group), spec, error)) << error;
    EXPECT_TRUE(packGroup(spec, packed, error)) << error;
    return packed;
}

u64 defineBit(const PackedGroup& group, const char* name)
{
    for (size_t i = 0; i < group.defines.size(); ++i)
        if (group.defines[i] == name)
            return 1ull << i;
    ADD_FAILURE() << name << " is not a define of " << group.name;
    return 0;
}

class ShaderPackTest : public ::testing::Test
{
protected:
    ShaderPackTest() { String8::createThreadsData(); }
    ~ShaderPackTest() override
    {
        m_adapter.reset();
        String8::deleteThreadsData();
    }

    // Packs the data set's groups into the in-memory shader folder and loads
    // the six core groups the way the adapter does.
    void loadCoreGroups()
    {
        for (const char* group : PackedGroups)
        {
            m_packed[group] = packFolder(group);
            m_files.put(Path(("EngineData/Shaders_dev/compiled/ios/" + packedFileName(group)).c_str()),
                        writePacked(m_packed[group]));
        }
        for (const CoreShaderGroupNames& names : CoreShaderGroups)
            // What was loaded is what the cases check.
            static_cast<void>(m_adapter->getShaderManager().loadShaderGroup(names.m_group));
        // The GL adapter runs without lighting buffers.
        m_adapter->setLightingBuffers(false);
        m_adapter->initShaderConstant();
    }
    ZOR_shader& group(const char* name)
    {
        GFXAdapter_shaderManager& manager = m_adapter->getShaderManager();
        ZOR_shader* g = manager.getShaderGroup(manager.getShaderKey(name));
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }

    MemoryFiles m_files;
    std::unique_ptr<TextShaderAdapter> m_adapter = std::make_unique<TextShaderAdapter>();
    std::map<std::string, PackedGroup> m_packed;
};

using T = TextShaderAdapter;

TEST_F(ShaderPackTest, PackedGroupsReadBackWithEveryReachableKeyAndNoDuplicateText)
{
    loadCoreGroups();
    for (const char* name : PackedGroups)
    {
        SCOPED_TRACE(name);
        const PackedGroup& packed = m_packed[name];
        ZOR_shader& g = group(name);
        // The engine's own narrowing leaves exactly the mask the packer used
        // on the group's define bits (no define id lies above them).
        const u64 groupBits = (1ull << packed.defines.size()) - 1;
        EXPECT_EQ(g.getAllowedDefines() & groupBits, packed.allowedDefines);
        if (!packed.defines.empty())
        {
            EXPECT_NE(packed.allowedDefines, 0u);
        }
        ASSERT_EQ(g.getDefines().size(), packed.defines.size());
        for (const std::string& removed : packed.removedDefines)
            EXPECT_NE(g.getDefineID(removed.c_str()), ZOR_shader::InvalidDefine) << removed;

        for (const auto* records : {&packed.vertex, &packed.pixel})
        {
            const bool pixel = records == &packed.pixel;
            const ZOR_shader::Table& table = pixel ? g.getPixelTable() : g.getVertexTable();
            EXPECT_EQ(table.size(), records->size());
            std::set<std::string> texts;
            for (const PackedRecord& r : *records)
            {
                // No key carries a define the narrowing masks away.
                EXPECT_EQ(r.key & ((1ull << 56) - 1) & ~packed.allowedDefines, 0u) << std::hex << r.key;
                const std::string text = T::text(ZOR_shader::getShaderBinaryNoCache(r.key, table));
                EXPECT_EQ(text.rfind("#version 100\n", 0), 0u) << std::hex << r.key;
                if (r.alias == ~0ull)
                    EXPECT_TRUE(texts.insert(text).second) << "text stored twice, key " << std::hex << r.key;
                else
                    EXPECT_EQ(text, r.text.empty() ? T::text(ZOR_shader::getShaderBinaryNoCache(r.alias, table))
                                                   : std::string("<not an alias>"));
            }
        }
    }
}

TEST_F(ShaderPackTest, EverySelectionOfTheDefaultGroupFindsAVariant)
{
    loadCoreGroups();
    ZOR_shader& g = group("renderPCT.fx");
    const PackedGroup& packed = m_packed["renderPCT.fx"];
    const ShaderIds& ids = m_adapter->getShaderIds();

    // The default variant of every vertex format, as the engine resolves it
    // (entries whose producers come later are left to them).
    for (u32 format : {3u, 7u, 15u, 0x4005u, 0x8007u, 0x8187u, 0x30007u, 0x3000fu, 0xC8002u})
    {
        const ShaderVariantIds& variant = ids.getVertexFormatDefaultShaderDefines(format);
        EXPECT_NE(g.getPixelShaderBinary(variant.m_pixelEntry, variant.m_pixelDefines), nullptr) << format;
        if (variant.m_vertexEntry == g.getEntryID("default_VS", false))
        {
            EXPECT_NE(g.getVertexShaderBinary(variant.m_vertexEntry, variant.m_vertexDefines), nullptr) << format;
        }
    }

    // Every pixel define the draw-call set-up may add, all at once and with
    // the masked ones among them, still finds default_PS and overDraw_PS.
    u64 everything = 0;
    for (const char* d :
         {"TEXTURE", "VERTEX_NORMAL", "LIGHT3D", "OUTLINE", "REFLECTION", "ALPHA_TEST", "SATURATION", "FLUIDGLOW",
          "FLUIDEMBOSS", "SEPARATE_ALPHA", "COLOR_MASK", "BLEND_TEXTURE", "STATIC_FOG", "FOGBOX1", "FOGBOX2"})
        everything |= defineBit(packed, d);
    for (const char* entry : {"default_PS", "overDraw_PS"})
        EXPECT_NE(g.getPixelShaderBinary(g.getEntryID(entry, true), everything), nullptr) << entry;
    const u64 vertexAll = defineBit(packed, "TEXTURE") | defineBit(packed, "UV2") | defineBit(packed, "TEXTUREUV2") |
                          defineBit(packed, "SKINNING") | defineBit(packed, "ZINJECT") |
                          defineBit(packed, "VERTEX_NORMAL") | defineBit(packed, "FOGBOX1");
    EXPECT_NE(g.getVertexShaderBinary(g.getEntryID("default_VS", false), vertexAll), nullptr);

    // Each variant's defines follow the first line, in bit order; a define
    // the source never tests adds no line, so that variant is the same text.
    const u8 ps = g.getEntryID("default_PS", true);
    const std::string withTest =
        T::text(g.getPixelShaderBinary(ps, defineBit(packed, "TEXTURE") | defineBit(packed, "ALPHA_TEST")));
    EXPECT_EQ(withTest.rfind("#version 100\n#define TEXTURE 1\n#define ALPHA_TEST 1\n", 0), 0u) << withTest;
    EXPECT_EQ(withTest.back(), '\0');
    const std::string withGlow = T::text(g.getPixelShaderBinary(
        ps, defineBit(packed, "TEXTURE") | defineBit(packed, "ALPHA_TEST") | defineBit(packed, "FLUIDGLOW")));
    EXPECT_EQ(withGlow, withTest);
    EXPECT_EQ(T::text(g.getPixelShaderBinary(g.getEntryID("overDraw_PS", true), everything)),
              T::text(g.getPixelShaderBinary(g.getEntryID("overDraw_PS", true), 0)));
}

TEST(ShaderPackText, IdentifiersMatchWholeWordsOnly)
{
    struct Case
    {
        const char* text;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {"#ifdef TEXTURE\n", "TEXTURE", true},   {"#ifdef TEXTUREUV2\n", "TEXTURE", false},
        {"#if defined(UV2)", "UV2", true},       {"x_UV2", "UV2", false},
        {"TEXTUREUV2 TEXTURE", "TEXTURE", true}, {"", "TEXTURE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mentionsIdentifier(c.text, c.word), c.found) << c.text << " / " << c.word;
}

TEST(ShaderPackRefusals, BadGroupsAreRefusedWithAMessage)
{
    const std::string good = "#version 100\nvoid main() { gl_Position = vec4(0.0); }\n";
    struct Case
    {
        const char* what;
        std::string manifest;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"a later GLSL version", "group movie.fx\nvertex VS_Movie a.vsh\n", "#version 300 es\nvoid main(){}\n",
         "#version 100"},
        {"no version line", "group movie.fx\nvertex VS_Movie a.vsh\n", "void main(){}\n", "#version 100"},
        {"version after a comment", "group movie.fx\nvertex VS_Movie a.vsh\n", "// x\n#version 100\n", "#version 100"},
        {"a NUL byte in the source", "group movie.fx\nvertex VS_Movie a.vsh\n", std::string("#version 100\n\0x", 15),
         "NUL"},
        {"an unknown entry", "group movie.fx\nvertex PS_Movie a.vsh\n", good, "not a vertex entry"},
        {"an entry twice", "group movie.fx\nvertex VS_Movie a.vsh\nvertex VS_Movie a.vsh\n", good, "twice"},
        {"an unknown define", "group movie.fx\nvertex VS_Movie a.vsh TEXTURE\n", good, "TEXTURE"},
        {"an unknown group", "group water.fx\nvertex VS a.vsh\n", good, "not a shader group"},
        {"no group line", "vertex VS_Movie a.vsh\n", good, "no group line"},
        {"an unknown keyword", "group movie.fx\ngeometry G a.gsh\n", good, "unknown keyword"},
        {"an entry without a file", "group movie.fx\nvertex VS_Movie\n", good, "source file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GroupSpec spec;
        PackedGroup packed;
        std::string error;
        bool ok = parseManifest(c.manifest, spec, error);
        if (ok)
        {
            for (EntrySpec& entry : spec.entries)
                entry.source = c.source;
            ok = packGroup(spec, packed, error);
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // A group folder whose manifest names a missing source.
    GroupSpec spec;
    std::string error;
    EXPECT_FALSE(loadGroup(shaderFolder("no-such-group"), spec, error));
    EXPECT_NE(error.find("group.txt"), std::string::npos) << error;
}

TEST(ShaderPackNames, PackedFileNameIsTheLowerCaseGroupName)
{
    EXPECT_EQ(packedFileName("renderPCT.fx"), "renderpct.fx.fxb");
    EXPECT_EQ(packedFileName("MaskMaterials.fx"), "maskmaterials.fx.fxb");
}

// ---- Real GL: every packed source compiles; the default programs draw.

class ShaderPackGLTest : public ZOR::Test::GLTest
{
protected:
    GLuint compile(GLenum type, const std::string& text)
    {
        GLuint shader = glCreateShader(type);
        const char* source = text.c_str(); // up to the stored terminator
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            ADD_FAILURE() << log << "\n" << text;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }
    const std::string& variant(const PackedGroup& g, bool pixel, u64 key)
    {
        const std::vector<PackedRecord>& list = pixel ? g.pixel : g.vertex;
        for (const PackedRecord& r : list)
            if (r.key == key)
                return r.alias == ~0ull ? r.text : variant(g, pixel, r.alias);
        static const std::string none;
        ADD_FAILURE() << "no key " << std::hex << key;
        return none;
    }
};

TEST_F(ShaderPackGLTest, EveryPackedSourceCompiles)
{
    for (const char* name : PackedGroups)
    {
        SCOPED_TRACE(name);
        const PackedGroup packed = packFolder(name);
        for (const PackedRecord& r : packed.vertex)
            if (r.alias == ~0ull)
                glDeleteShader(compile(GL_VERTEX_SHADER, r.text));
        for (const PackedRecord& r : packed.pixel)
            if (r.alias == ~0ull)
                glDeleteShader(compile(GL_FRAGMENT_SHADER, r.text));
    }
}

TEST_F(ShaderPackGLTest, DefaultProgramsLinkWithTheNamedRegistersAndDraw)
{
    String8::createThreadsData();
    const PackedGroup packed = packFolder("renderPCT.fx");
    String8::deleteThreadsData();
    const u64 vs = u64(RenderPCT_VS_default) << 56;
    struct Case
    {
        const char* what;
        u64 pixelKey;
        u32 expected; // 0xRRGGBBAA read back
    };
    const Case cases[] = {
        // Vertex colour (128, 64, 255, 255) times global colour (1, 0.5, 1, 1).
        {"default_PS", u64(RenderPCT_PS_default) << 56, 0x8020FFFFu},
        {"overDraw_PS", u64(RenderPCT_PS_overDraw) << 56, 0x100804FFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GLuint v = compile(GL_VERTEX_SHADER, variant(packed, false, vs));
        GLuint p = compile(GL_FRAGMENT_SHADER, variant(packed, true, c.pixelKey));
        ASSERT_NE(v, 0u);
        ASSERT_NE(p, 0u);
        GLuint program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, p);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        ASSERT_EQ(linked, 1);

        // The names the adapter parses: attributes by "_x" marker, vertex
        // registers by "o_x_C<reg>" with "_vs".
        const GLint position = glGetAttribLocation(program, "_xPOSITION");
        const GLint colour = glGetAttribLocation(program, "_xCOLOR0");
        ASSERT_GE(position, 0);
        // The overdraw program has no use for the colours.
        const bool coloured = std::strcmp(c.what, "default_PS") == 0;
        if (coloured)
        {
            ASSERT_GE(colour, 0);
        }
        std::map<std::string, GLint> uniforms;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char name[256];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
            uniforms[name] = size;
        }
        EXPECT_EQ(uniforms["o_x_C0_vs_xWorldViewProj[0]"], 4);
        if (coloured)
        {
            EXPECT_EQ(uniforms["o_x_C12_vs_xGlobalColor"], 1);
        }

        glUseProgram(program);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniform4fv(glGetUniformLocation(program, "o_x_C0_vs_xWorldViewProj"), 4, identity);
        const float global[4] = {1.0f, 0.5f, 1.0f, 1.0f};
        glUniform4fv(glGetUniformLocation(program, "o_x_C12_vs_xGlobalColor"), 1, global);
        const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const u8 colours[] = {128, 64, 255, 255, 128, 64, 255, 255, 128, 64, 255, 255, 128, 64, 255, 255};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, quad);
        if (colour >= 0)
        {
            glVertexAttribPointer(GLuint(colour), 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
            glEnableVertexAttribArray(GLuint(colour));
        }
        glEnableVertexAttribArray(GLuint(position));
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(GLuint(position));
        if (colour >= 0)
            glDisableVertexAttribArray(GLuint(colour));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<u8> pixels = readBack();
        // Within 1 per channel: the pixel program runs at medium precision.
        const u32 got = ZOR::Test::pixelAt(pixels, m_width, m_width / 2, m_height / 2);
        for (u32 shift = 0; shift < 32; shift += 8)
            EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((c.expected >> shift) & 0xFF)), 1)
                << std::hex << got << " vs " << c.expected;
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteShader(v);
        glDeleteShader(p);
    }
}
} // namespace

// The packer compiles every variant: a source that does not compile, in any
// of its variants, fails the run with one line naming the group, the file at
// the line as written and the compiler's message, and the packed file of a
// run before stays as it was.
TEST_F(ShaderPackGLTest, CommandRefusesASourceThatDoesNotCompile)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zor_shaderpack_XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::copy(shaderFolder("font.fx"), root / "font.fx");
    const auto run = [&](const std::string& arguments)
    {
        return ZOR::Test::runProgram("cd '" + root.string() + "' && ASAN_OPTIONS=detect_leaks=0",
                                     ZOR::Test::siblingProgram("zor_shaderpack"), arguments);
    };
    const auto read = [](const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    ZOR::Test::ProgramRun packed = run("out font.fx");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_TRUE(packed.shows("zor_shaderpack: packing 1 group into out\nzor_shaderpack: wrote 1 file, "))
        << packed.output;
    const std::string before = read(root / "out" / "font.fx.fxb");
    ASSERT_FALSE(before.empty());

    struct Case
    {
        const char* file;
        const char* line;        // the start of the line broken
        const char* replacement; // what it becomes
        const char* message;     // after "<file>:<line>:"
    };
    const Case cases[] = {
        // Only the variants with GRADIENT compile the line.
        {"PixFont.fsh", "    float t = clamp", "    float t = missingValue;",
         "missingValue' undeclared (with GRADIENT)"},
        // Every variant compiles it: the first, without defines, is reported.
        {"VertScene.vsh", "    v_uv = _xTEXCOORD0;", "    v_uv = noSuchCoordinate;", "noSuchCoordinate' undeclared"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string original = read(shaderFolder("font.fx") + "/" + c.file);
        std::istringstream lines(original);
        std::string text, line;
        u32 number = 0, broken = 0;
        while (std::getline(lines, line))
        {
            ++number;
            if (broken == 0 && line.rfind(c.line, 0) == 0)
            {
                broken = number;
                line = c.replacement;
            }
            text += line + "\n";
        }
        ASSERT_NE(broken, 0u);
        std::ofstream(root / "font.fx" / c.file, std::ios::binary) << text;

        const ZOR::Test::ProgramRun failed = run("out font.fx");
        EXPECT_EQ(failed.exitCode, 1) << failed.output;
        const std::string prefix =
            "zor_shaderpack: font.fx: " + std::string(c.file) + ":" + std::to_string(broken) + ":";
        const size_t at = failed.output.find(prefix);
        ASSERT_NE(at, std::string::npos) << failed.output;
        const std::string message = failed.output.substr(at, failed.output.find('\n', at) - at);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.substr(message.size() - std::strlen(c.message)), c.message) << message;
        EXPECT_EQ(std::count(failed.output.begin(), failed.output.end(), '\n'), 2) << failed.output;
        EXPECT_EQ(read(root / "out" / "font.fx.fxb"), before);
        // Packed as it stands when asked not to compile.
        EXPECT_EQ(run("--no-compile unchecked font.fx").exitCode, 0);
        EXPECT_NE(read(root / "unchecked" / "font.fx.fxb"), before);
        std::ofstream(root / "font.fx" / c.file, std::ios::binary) << original;
    }

    const ZOR::Test::ProgramRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.shows("usage: zor_shaderpack [--no-compile] <out folder> <group folder>")) << help.output;
    const ZOR::Test::ProgramRun unknown = run("--bogus out font.fx");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.shows("zor_shaderpack: unknown option --bogus\nusage: zor_shaderpack")) << unknown.output;
    std::error_code error;
    fs::remove_all(root, error);
}
