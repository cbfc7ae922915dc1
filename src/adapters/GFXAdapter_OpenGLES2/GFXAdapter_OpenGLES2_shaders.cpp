#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/container/hashmap.h"
#include "core/container/vector.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/ZOR_shader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace ZOR
{
namespace
{
constexpr u32 RegisterFileSize = 256;
constexpr u32 TextureUnitCount = 16;

// Reads an optionally signed decimal number at text; false without digits.
[[nodiscard]] bool readNumber(const char* text, i64& out)
{
    bool negative = false;
    if (*text == '-')
    {
        negative = true;
        ++text;
    }
    if (*text < '0' || *text > '9')
        return false;
    i64 value = 0;
    while (*text >= '0' && *text <= '9')
    {
        // Past the register files anyway: stop growing before overflowing.
        if (value < 0x7FFFFFFF)
            value = value * 10 + (*text - '0');
        ++text;
    }
    out = negative ? -value : value;
    return true;
}

bool isSamplerType(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}
} // namespace

struct GFXAdapter_OpenGLES2::ProgramCache
{
    hashmap<u64, GLES2Program*> m_programs;
    hashmap<u64, u8> m_reportedMissing;

    void deletePrograms()
    {
        m_programs.forEach([](const u64&, GLES2Program*& program) { delete program; });
        m_programs.clear();
    }
};

bool parseGLES2UniformName(const char* name, bool sampler, GLES2UniformName& out)
{
    const char* marker = sampler ? "o_x_s" : "o_x_C";
    const char* found = std::strstr(name, marker);
    if (found == nullptr)
        return false;
    i64 reg = 0;
    if (!readNumber(found + 5, reg) || reg < 0)
        return false;
    out.m_register = reg > 0xFFFF ? 0xFFFFu : static_cast<u32>(reg);
    // Every "_offset_<n>" that a later "_x" closes adds n.
    i64 offset = 0;
    for (const char* at = std::strstr(name, "_offset_"); at != nullptr; at = std::strstr(at + 1, "_offset_"))
    {
        i64 value = 0;
        if (std::strstr(at + 8, "_x") != nullptr && readNumber(at + 8, value))
            offset += value;
    }
    out.m_offset = offset > 0xFFFF ? 0xFFFF : (offset < -0xFFFF ? -0xFFFF : static_cast<i32>(offset));
    if (std::strstr(name, "_ps") != nullptr)
        out.m_stage = 0;
    else if (std::strstr(name, "_vs") != nullptr)
        out.m_stage = 1;
    else
        out.m_stage = -1;
    return true;
}

u32 compileShader(u32 glType, const char* source, u32 maxLength)
{
    if (source == nullptr)
        return 0;
    const GLuint shader = gGL.glCreateShader(glType);
    if (shader == 0)
        return 0;
    // The text ends at its first NUL, or with the bytes given.
    const void* nul = std::memchr(source, 0, maxLength);
    const GLint length = static_cast<GLint>(nul != nullptr ? static_cast<const char*>(nul) - source : maxLength);
    gGL.glShaderSource(shader, 1, &source, &length);
    gGL.glCompileShader(shader);
    GLint status = GL_FALSE;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return shader;
    // A failed compile stays a failure even when the compiler left no log:
    // a shader object that did not compile would only fail again at link.
    GLint logLength = 0;
    gGL.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    char log[512] = "";
    if (logLength > 0)
        gGL.glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    // The compiler's log ends in line breaks; the log line does not.
    for (size_t end = std::strlen(log); end > 0 && (log[end - 1] == '\n' || log[end - 1] == ' '); --end)
        log[end - 1] = '\0';
    ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: %s shader does not compile: %s",
                  glType == GL_VERTEX_SHADER ? "vertex" : "pixel", log);
    gGL.glDeleteShader(shader);
    return 0;
}

// ---- Shader objects

namespace
{
// Compiles one stage's source and wraps the GL name into its shader object.
template <class ShaderObject>
[[nodiscard]] bool loadShaderObject(GLenum glType, ShaderObject** out, const void* code, u32 length)
{
    *out = nullptr;
    const u32 name = compileShader(glType, static_cast<const char*>(code), length);
    if (name == 0)
        return false;
    *out = new (MemoryId::mId_GfxAdapter) ShaderObject;
    if (*out == nullptr)
    {
        gGL.glDeleteShader(name);
        return false;
    }
    (*out)->m_name = name;
    return true;
}
} // namespace

u32 GFXAdapter_OpenGLES2::patchesPerDrawFor(u32 vertexUniformVectors, u32 registersPerPatch, u32 most)
{
    // Registers 0 to 3, 12, 13, 22 and 23 hold the rest of a patch program.
    constexpr u32 Fixed = 8;
    if (vertexUniformVectors < Fixed + registersPerPatch)
        return 1;
    return std::min<u32>(most, (vertexUniformVectors - Fixed) / registersPerPatch);
}

u32 GFXAdapter_OpenGLES2::skinningPaletteSizeFor(u32 vertexUniformVectors)
{
    // Registers 0 to 29 hold every other vertex uniform.
    if (vertexUniformVectors < BoneFirstRegister + 3)
        return 1;
    return std::min<u32>(MaxBones, (vertexUniformVectors - BoneFirstRegister) / 3);
}

bool GFXAdapter_OpenGLES2::loadVShaderFromMemory(GLES2VertexShader** out, const void* code, u32 length)
{
    m_programCache.m_owner = this;
    const char* source = static_cast<const char*>(code);
    if (source == nullptr)
        return loadShaderObject(GL_VERTEX_SHADER, out, code, length);
    const void* nul = std::memchr(source, 0, length);
    const u32 size = nul != nullptr ? static_cast<u32>(static_cast<const char*>(nul) - source) : length;
    const std::string_view text(source, size);
    const size_t firstLineEnd = text.find('\n');
    // The sizes that depend on the context's vertex uniform vectors.
    const struct
    {
        const char* name;
        u32 value;
    } sizes[] = {{"ZOR_SKIN_BONES", m_skinningPaletteSize},
                 {"ZOR_PATCHES", m_patchesPerDraw},
                 {"ZOR_BEZIER_PATCHES", m_bezierPatchesPerDraw}};
    char define[160];
    u32 defineLength = 0;
    for (const auto& size : sizes)
    {
        if (text.find(size.name) == std::string_view::npos)
            continue;
        const int written = std::snprintf(define + defineLength, sizeof define - defineLength, "#define %s %u\n",
                                          size.name, size.value);
        if (written > 0)
            defineLength += static_cast<u32>(written);
    }
    if (defineLength == 0 || firstLineEnd == std::string_view::npos)
        return loadShaderObject(GL_VERTEX_SHADER, out, code, length);
    // "#version" stays the first line.
    const u32 head = static_cast<u32>(firstLineEnd + 1);
    vector<char, MemoryId::mId_GfxAdapter> patched;
    if (!patched.resize(size + defineLength + 1))
        return false;
    std::memcpy(patched.data(), source, head);
    std::memcpy(patched.data() + head, define, defineLength);
    std::memcpy(patched.data() + head + defineLength, source + head, size - head);
    patched[size + defineLength] = '\0';
    return loadShaderObject(GL_VERTEX_SHADER, out, patched.data(), patched.size());
}

bool GFXAdapter_OpenGLES2::loadPShaderFromMemory(GLES2PixelShader** out, const void* code, u32 length)
{
    m_programCache.m_owner = this;
    return loadShaderObject(GL_FRAGMENT_SHADER, out, code, length);
}

void* GFXAdapter_OpenGLES2::loadBinVShader(const u8* bytes, u64 size)
{
    GLES2VertexShader* shader = nullptr;
    if (bytes == nullptr || size > 0xFFFFFFFFull || !loadVShaderFromMemory(&shader, bytes, static_cast<u32>(size)))
        return nullptr;
    return shader;
}

void* GFXAdapter_OpenGLES2::loadBinPShader(const u8* bytes, u64 size)
{
    GLES2PixelShader* shader = nullptr;
    if (bytes == nullptr || size > 0xFFFFFFFFull || !loadPShaderFromMemory(&shader, bytes, static_cast<u32>(size)))
        return nullptr;
    return shader;
}

void GFXAdapter_OpenGLES2::freeShaderVS(GLES2VertexShader* shader)
{
    if (shader == nullptr)
        return;
    if (shader->m_name != 0)
        gGL.glDeleteShader(shader->m_name);
    delete shader;
}

void GFXAdapter_OpenGLES2::freeShaderPS(GLES2PixelShader* shader)
{
    if (shader == nullptr)
        return;
    if (shader->m_name != 0)
        gGL.glDeleteShader(shader->m_name);
    delete shader;
}

void GFXAdapter_OpenGLES2::releaseBinShader(void* handle, bool pixel)
{
    if (handle == nullptr)
        return;
    // Programs may hold the shader: they are linked again when next drawn.
    releasePrograms();
    if (pixel)
        freeShaderPS(static_cast<GLES2PixelShader*>(handle));
    else
        freeShaderVS(static_cast<GLES2VertexShader*>(handle));
}

void GFXAdapter_OpenGLES2::releaseShader(ZOR_shader* shader)
{
    if (shader == nullptr)
        return;
    const ZOR_shader::Table* tables[] = {&shader->getVertexTable(), &shader->getPixelTable()};
    bool freed = false;
    for (u32 t = 0; t < 2; ++t)
    {
        const ZOR_shader::Table& table = *tables[t];
        for (u32 b = 0; b < table.getBucketCount(); ++b)
            for (auto* node = table.getBucketHead(b); node != nullptr; node = node->m_next)
            {
                void* handle = node->m_value.m_handle;
                if (handle == nullptr)
                    continue;
                if (!freed)
                {
                    // Programs of these shaders must not outlive them, and
                    // GL may hand their names out again.
                    releasePrograms();
                    freed = true;
                }
                if (t == 0)
                    freeShaderVS(static_cast<GLES2VertexShader*>(handle));
                else
                    freeShaderPS(static_cast<GLES2PixelShader*>(handle));
                // The group empties its tables right after; nothing reads it.
                const_cast<ZOR_shader::Record&>(node->m_value).m_handle = nullptr;
            }
    }
}

// ---- Programs

GFXAdapter_OpenGLES2::GLES2Program::GLES2Program(GLES2VertexShader* vs, GLES2PixelShader* ps, u32 vertexUniformVectors)
    : m_vertexShader(vs), m_pixelShader(ps)
{
    const GLuint program = gGL.glCreateProgram();
    if (program == 0)
        return;
    gGL.glAttachShader(program, vs->m_name);
    gGL.glAttachShader(program, ps->m_name);
    gGL.glLinkProgram(program);
    gGL.glValidateProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
    {
        m_program = program;
        parseAttrib();
        parseUniform();
        prepareSentValues();
        u32 vectors = 0;
        for (u32 i = 0; i < m_vertexBindings.size(); ++i)
            vectors += m_vertexBindings[i].m_registerCount;
        if (vertexUniformVectors != 0 && vectors > vertexUniformVectors)
        {
            // A context may fail such a program at its draw, or draw it wrong.
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: shaders %u and %u need %u vertex uniform vectors, the context "
                          "offers %u; refused",
                          vs->m_name, ps->m_name, vectors, vertexUniformVectors);
            m_vertexBindings.clear();
            m_pixelBindings.clear();
            m_samplerBindings.clear();
            m_program = 0;
            gGL.glDeleteProgram(program);
        }
        return;
    }
    char log[512] = "";
    gGL.glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: shaders %u and %u do not link: %s", vs->m_name, ps->m_name, log);
    gGL.glDeleteProgram(program);
}

GFXAdapter_OpenGLES2::GLES2Program::~GLES2Program()
{
    // The GL program goes with its record: left alive, every release of the
    // programs would leak one GL object per cached pair.
    if (m_program != 0)
        gGL.glDeleteProgram(m_program);
}

void GFXAdapter_OpenGLES2::GLES2Program::parseAttrib()
{
    static const char* const Names[] = {"_xPOSITION",  "_xCOLOR0",    "_xTEXCOORD0",    "_xTEXCOORD1",
                                        "_xTEXCOORD2", "_xTEXCOORD3", "_xBLENDINDICES", "_xBLENDWEIGHT"};
    static const Attribute Targets[] = {Attribute_Position,     Attribute_Color,      Attribute_TexCoord0,
                                        Attribute_TexCoord1,    Attribute_TexCoord2,  Attribute_TexCoord3,
                                        Attribute_BlendIndices, Attribute_BlendWeight};
    GLint count = 0;
    gGL.glGetProgramiv(m_program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256] = "";
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveAttrib(m_program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        const GLint location = gGL.glGetAttribLocation(m_program, name);
        for (u32 n = 0; n < AttributeCount; ++n)
            if (std::strstr(name, Names[n]) != nullptr)
            {
                m_attributeLocations[Targets[n]] = location;
                break;
            }
    }
}

void GFXAdapter_OpenGLES2::GLES2Program::parseUniform()
{
    GLint count = 0;
    gGL.glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[250] = "";
        GLint arraySize = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(m_program, static_cast<GLuint>(i), sizeof(name), nullptr, &arraySize, &type, name);
        const bool sampler = isSamplerType(type);
        if (!sampler && type != GL_FLOAT_VEC4)
            continue;
        GLES2UniformName parsed;
        if (!parseGLES2UniformName(name, sampler, parsed))
            continue;
        const GLint location = gGL.glGetUniformLocation(m_program, name);
        if (sampler)
        {
            if (parsed.m_register >= TextureUnitCount)
            {
                ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: sampler %s names unit %u past the last; dropped", name,
                              parsed.m_register);
                continue;
            }
            GLES2_Uniform_Register_Binding_Sampler binding;
            binding.m_location = location;
            binding.m_unit = static_cast<u8>(parsed.m_register);
            binding.m_stage = parsed.m_stage;
            m_samplerBindings.push_back(binding);
            continue;
        }
        const i64 first = static_cast<i64>(parsed.m_register) + parsed.m_offset / 4;
        const i64 registers = arraySize > 0 ? arraySize : 1;
        if (first < 0 || first + registers > RegisterFileSize)
        {
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: uniform %s covers registers %lld..%lld outside the register file; "
                          "dropped",
                          name, static_cast<long long>(first), static_cast<long long>(first + registers - 1));
            continue;
        }
        GLES2_Uniform_Register_Binding_Float4 binding;
        binding.m_location = location;
        binding.m_firstRegister = static_cast<u8>(first);
        binding.m_stage = parsed.m_stage;
        binding.m_registerCount = static_cast<u16>(registers);
        (parsed.m_stage == 1 ? m_vertexBindings : m_pixelBindings).push_back(binding);
    }
}

void GFXAdapter_OpenGLES2::GLES2Program::prepareSentValues()
{
    const auto layOut = [](SafeArray<GLES2_Uniform_Register_Binding_Float4>& bindings, SafeArray<f32>& sent)
    {
        u32 floats = 0;
        for (GLES2_Uniform_Register_Binding_Float4& b : bindings)
        {
            b.m_sent = false;
            b.m_sentOffset = floats;
            floats += 4u * b.m_registerCount;
        }
        // Without room for the copies every value is sent each time.
        if (!sent.resize(floats))
            sent.resize(0);
    };
    layOut(m_vertexBindings, m_sentVertexValues);
    layOut(m_pixelBindings, m_sentPixelValues);
}

// Sends the uniforms that overlap the registers written since the last send
// and whose values differ from what the program holds (compared as bits).
void GFXAdapter_OpenGLES2::GLES2Program::sendRegisters(SafeArray<GLES2_Uniform_Register_Binding_Float4>& bindings,
                                                       SafeArray<f32>& sent, const f32 (*registers)[4],
                                                       DirtyRegisterRange& range)
{
    for (GLES2_Uniform_Register_Binding_Float4& b : bindings)
    {
        if (!range.overlaps(b.m_firstRegister, b.m_registerCount))
            continue;
        const f32* values = registers[b.m_firstRegister];
        const u32 floats = 4u * b.m_registerCount;
        if (b.m_sentOffset + floats > sent.size())
        {
            gGL.glUniform4fv(b.m_location, b.m_registerCount, values);
            continue;
        }
        f32* held = &sent[b.m_sentOffset];
        if (b.m_sent && std::memcmp(held, values, sizeof(f32) * floats) == 0)
            continue;
        gGL.glUniform4fv(b.m_location, b.m_registerCount, values);
        std::memcpy(held, values, sizeof(f32) * floats);
        b.m_sent = true;
    }
    range.clear();
}

void GFXAdapter_OpenGLES2::GLES2Program::flushStates(GFXAdapter_OpenGLES2* adapter)
{
    u32& dirty = adapter->m_stateDirty;
    if (adapter->m_currentProgram != this)
    {
        gGL.glUseProgram(m_program);
        adapter->m_currentProgram = this;
        // Every unit, both register files and the attributes for the new
        // program: its uniforms hold nothing of what the others were sent.
        adapter->markStateDirty(0xFFFFFFFFu);
    }

    TextureUnitStates& units = adapter->m_textureUnits;
    const u32 dirtyUnits = (dirty | units.getDirtyMask()) & DirtyTextureUnits;
    if (dirtyUnits != 0)
    {
        for (GLES2_Uniform_Register_Binding_Sampler& sampler : m_samplerBindings)
        {
            if ((dirtyUnits & (1u << sampler.m_unit)) == 0)
                continue;
            const TextureUnitStates::Unit& unit = units.getUnit(sampler.m_unit);
            if (unit.texture == nullptr)
                continue;
            PlatformTexture* texture = static_cast<PlatformTexture*>(unit.texture);
            const u32 name = texture->m_glName;
            adapter->bindUnitTexture(sampler.m_unit, name);
            if (!sampler.m_sent)
            {
                gGL.glUniform1i(sampler.m_location, sampler.m_unit);
                sampler.m_sent = true;
            }
            // The wraps are the texture's own: sent only when they change.
            const bool known = name != 0 && texture->m_wrapName == name;
            if (!known || texture->m_wrapS != unit.wrapS)
                gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(unit.wrapS));
            if (!known || texture->m_wrapT != unit.wrapT)
                gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(unit.wrapT));
            texture->m_wrapName = name;
            texture->m_wrapS = unit.wrapS;
            texture->m_wrapT = unit.wrapT;
        }
        dirty &= ~DirtyTextureUnits;
        units.clearDirty(DirtyTextureUnits);
    }

    if ((dirty & DirtyVertexConstants) != 0)
    {
        sendRegisters(m_vertexBindings, m_sentVertexValues, adapter->m_vertexRegisters, adapter->m_vertexDirtyRange);
        dirty &= ~DirtyVertexConstants;
    }
    if ((dirty & DirtyPixelConstants) != 0)
    {
        sendRegisters(m_pixelBindings, m_sentPixelValues, adapter->m_pixelRegisters, adapter->m_pixelDirtyRange);
        dirty &= ~DirtyPixelConstants;
    }

    if ((dirty & DirtyVertexAttributes) != 0)
    {
        // Buffer uploads and deletions keep the adapter's record of the
        // binding true (or unknown), so an equal binding is not sent again.
        adapter->bindArrayBuffer(adapter->m_flushArrayBuffer);
        const bool known = adapter->m_attribArraysKnown;
        u32 wanted = 0;
        for (u32 a = 0; a < AttributeCount; ++a)
        {
            const i32 location = m_attributeLocations[a];
            const u32 slot = AttributeSlots[a];
            // An attribute the format does not feed reads GL's constant
            // value instead of a stale array.
            if (location < 0 || location >= 32 || (adapter->m_fedAttribSlots & (1u << slot)) == 0)
                continue;
            const VertexAttribSlot& s = adapter->m_vertexAttribSlots[slot];
            if (!known || (adapter->m_enabledAttribArrays & (1u << location)) == 0)
                gGL.glEnableVertexAttribArray(static_cast<GLuint>(location));
            adapter->sendAttribArray(static_cast<u32>(location), s);
            wanted |= 1u << location;
        }
        const u32 stale = adapter->m_enabledAttribArrays & ~wanted;
        for (u32 location = 0; location < 32; ++location)
            if ((stale & (1u << location)) != 0)
                gGL.glDisableVertexAttribArray(location);
        adapter->m_enabledAttribArrays = wanted;
        adapter->m_attribArraysKnown = true;
        dirty &= ~DirtyVertexAttributes;
    }
}

// ---- Program cache

GFXAdapter_OpenGLES2::ProgramCache* GFXAdapter_OpenGLES2::getProgramCache()
{
    if (m_programCache.m_cache == nullptr)
        m_programCache.m_cache = new (MemoryId::mId_GfxAdapter) ProgramCache;
    m_programCache.m_owner = this;
    return m_programCache.m_cache;
}

GFXAdapter_OpenGLES2::ProgramCacheHolder::~ProgramCacheHolder()
{
    if (m_cache != nullptr)
    {
        m_cache->deletePrograms();
        delete m_cache;
        m_cache = nullptr;
    }
    // The groups outlive this adapter's part of the object: free their GL
    // shaders while releaseShader is still this adapter's.
    if (m_owner != nullptr)
        m_owner->getShaderManager().destroyAll();
}

GFXAdapter_OpenGLES2::GLES2Program* GFXAdapter_OpenGLES2::getProgramFromShaders(GLES2VertexShader* vs,
                                                                                GLES2PixelShader* ps)
{
    if (vs == nullptr || ps == nullptr)
        return nullptr;
    ProgramCache* cache = getProgramCache();
    if (cache == nullptr)
        return nullptr;
    const u64 key = static_cast<u64>(vs->m_name) | (static_cast<u64>(ps->m_name) << 32);
    if (GLES2Program** found = cache->m_programs.find(key))
        return *found;
    GLES2Program* program = new (MemoryId::mId_GfxAdapter) GLES2Program(vs, ps, m_vertexUniformVectors);
    if (program == nullptr)
        return nullptr;
    if (cache->m_programs.insert(key, program) == nullptr)
    {
        delete program;
        return nullptr;
    }
    return program;
}

void GFXAdapter_OpenGLES2::releasePrograms()
{
    if (m_programCache.m_cache != nullptr)
        m_programCache.m_cache->deletePrograms();
    if (m_currentProgram != nullptr)
        gGL.glUseProgram(0);
    m_currentProgram = nullptr;
    markStateDirty(0xFFFFFFFFu);
}

u32 GFXAdapter_OpenGLES2::getProgramCount() const
{
    return m_programCache.m_cache != nullptr ? m_programCache.m_cache->m_programs.size() : 0;
}

bool GFXAdapter_OpenGLES2::flushCurrentProgram()
{
    auto* vs = static_cast<GLES2VertexShader*>(m_currentVertexShader);
    auto* ps = static_cast<GLES2PixelShader*>(m_currentPixelShader);
    if (vs == nullptr || ps == nullptr)
    {
        // One line per selection: the group, both entries and their defines.
        const u64 key = (static_cast<u64>(m_shaderGroup) << 56) ^ (static_cast<u64>(m_vsEntry) << 48) ^
                        (static_cast<u64>(m_psEntry) << 40) ^ m_vsDefines ^ (m_psDefines * 0x9E3779B97F4A7C15ull) ^
                        (vs == nullptr ? 1ull : 0ull) ^ (ps == nullptr ? 2ull : 0ull);
        ProgramCache* cache = getProgramCache();
        if (cache != nullptr && cache->m_reportedMissing.find(key) == nullptr)
        {
            cache->m_reportedMissing.insert(key, 1);
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: group %u has no %s variant (vertex entry %u defines 0x%llx, pixel "
                          "entry %u defines 0x%llx); draw skipped",
                          m_shaderGroup, vs == nullptr ? "vertex" : "pixel", m_vsEntry,
                          static_cast<unsigned long long>(m_vsDefines), m_psEntry,
                          static_cast<unsigned long long>(m_psDefines));
        }
        return false;
    }
    // Consecutive draws of one pair skip the cache lookup.
    GLES2Program* program = m_currentProgram;
    if (program == nullptr || program->m_vertexShader != vs || program->m_pixelShader != ps)
        program = getProgramFromShaders(vs, ps);
    if (program == nullptr)
        return false;
    if (program->m_program == 0)
    {
        if (!program->m_failureReported)
        {
            program->m_failureReported = true;
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: shaders %u and %u have no program; their draws are skipped",
                          vs->m_name, ps->m_name);
        }
        return false;
    }
    program->flushStates(this);
    return true;
}
} // namespace ZOR
