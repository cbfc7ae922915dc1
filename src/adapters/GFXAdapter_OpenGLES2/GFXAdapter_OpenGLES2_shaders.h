#pragma once

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/container/SafeArray.h"
#include "core/types.h"

// GL shader objects and programs of the GL adapter. A program links one
// vertex and one pixel shader and finds its inputs by name: attributes
// "_xPOSITION", "_xCOLOR0", "_xBLENDINDICES", "_xBLENDWEIGHT",
// "_xTEXCOORD0".."_xTEXCOORD3";
// float4 uniforms "o_x_C<register>" and samplers "o_x_s<unit>", with "_vs" or
// "_ps" naming the stage and "_offset_<n>_x" parts adding n floats to the
// register. At each draw it sends what the adapter marked changed: textures
// of dirty units, the constant registers of a changed stage, and the vertex
// attributes after a vertex-buffer change.

namespace ZOR
{
struct GLES2_Uniform_Register_Binding_Float4
{
    i32 m_location = -1;
    u8 m_firstRegister = 0;
    // 1 vertex, 0 pixel, -1 unnamed (sent with the pixel registers).
    i8 m_stage = -1;
    // The uniform's array size (up to all 256 registers).
    u16 m_registerCount = 0;
    // Whether the program holds a value sent from the registers, and where
    // in the program's copy of the sent values that value is (in floats).
    bool m_sent = false;
    u32 m_sentOffset = 0;
};

struct GLES2_Uniform_Register_Binding_Sampler
{
    i32 m_location = -1;
    u8 m_unit = 0;
    i8 m_stage = -1;
    // The unit number is sent once: the program keeps it.
    bool m_sent = false;
};

// What a uniform's name says: its register (digits after the marker), the
// float offset of its "_offset_<n>_x" parts, and its stage.
struct GLES2UniformName
{
    u32 m_register = 0;
    i32 m_offset = 0;
    i8 m_stage = -1;
};

// Reads a uniform name with marker "o_x_s" (samplers) or "o_x_C" (others).
// False for a name without the marker or without digits after it.
bool parseGLES2UniformName(const char* name, bool sampler, GLES2UniformName& out);

// Compiles GLSL ES source of at most maxLength bytes (the text stops at the
// first NUL within them). Returns the GL shader name, or 0 when the compile
// failed (the shader is then deleted, whatever its info log holds).
u32 compileShader(u32 glType, const char* source, u32 maxLength);

struct GFXAdapter_OpenGLES2::GLES2VertexShader
{
    u32 m_name = 0;
};

struct GFXAdapter_OpenGLES2::GLES2PixelShader
{
    u32 m_name = 0;
};

class GFXAdapter_OpenGLES2::GLES2Program
{
public:
    enum Attribute : u32
    {
        Attribute_Position,
        Attribute_Color,
        Attribute_BlendIndices,
        Attribute_TexCoord0,
        Attribute_TexCoord1,
        Attribute_TexCoord2,
        Attribute_TexCoord3,
        Attribute_BlendWeight,
        AttributeCount
    };
    // Attribute slot of the vertex formats that feeds each attribute. The
    // blend weights that the skinned formats carry in slot 4 feed
    // "_xBLENDWEIGHT": without them a vertex shared by several bones could
    // only follow one of them.
    static constexpr u8 AttributeSlots[AttributeCount] = {0, 2, 3, 5, 6, 7, 8, 4};

    // Links the pair; a failed link leaves GL name 0 and no bindings. So
    // does a vertex side whose uniforms take more than vertexUniformVectors
    // vectors (0: no bound), refused with a log line.
    GLES2Program(GLES2VertexShader* vs, GLES2PixelShader* ps, u32 vertexUniformVectors = 0);
    // Deletes the GL program.
    ~GLES2Program();
    GLES2Program(const GLES2Program&) = delete;
    GLES2Program& operator=(const GLES2Program&) = delete;

    void parseAttrib();
    // Bindings whose registers run past the register files, or samplers
    // past unit 15, are dropped with a log line.
    void parseUniform();
    // Makes the program current (a switch marks everything dirty) and sends
    // the textures, registers and attributes marked dirty; clears those bits.
    // Of the register uniforms, only those overlapping the registers written
    // since the last flush and holding other values than the program was
    // last sent are sent (a program keeps its uniforms across switches).
    void flushStates(GFXAdapter_OpenGLES2* adapter);

    GLES2VertexShader* m_vertexShader = nullptr;
    GLES2PixelShader* m_pixelShader = nullptr;
    u32 m_program = 0;
    i32 m_attributeLocations[AttributeCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    SafeArray<GLES2_Uniform_Register_Binding_Float4> m_vertexBindings;
    SafeArray<GLES2_Uniform_Register_Binding_Float4> m_pixelBindings;
    SafeArray<GLES2_Uniform_Register_Binding_Sampler> m_samplerBindings;
    // The register values each stage's uniforms were last sent, at their
    // bindings' offsets.
    SafeArray<f32> m_sentVertexValues;
    SafeArray<f32> m_sentPixelValues;
    // A failed link is reported at its first draw only.
    bool m_failureReported = false;

private:
    // Lays out the copies of the sent values (after parseUniform).
    void prepareSentValues();
    static void sendRegisters(SafeArray<GLES2_Uniform_Register_Binding_Float4>& bindings, SafeArray<f32>& sent,
                              const f32 (*registers)[4], DirtyRegisterRange& range);
};
} // namespace ZOR
