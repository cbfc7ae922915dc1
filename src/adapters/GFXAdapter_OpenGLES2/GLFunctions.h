#pragma once

#include <GLES2/gl2.h>

// Every GL call of the OpenGL ES 2 adapter goes through one table of function
// pointers, gGL, filled with the real GL entry points at start-up. Tests swap
// entries for wrappers that count calls (and may forward them), so the state
// caches can be checked for the calls they save.
//
// ZOR_GL_FUNCTIONS(X) lists each function once as X(name, return type,
// parameter list, argument list); the table, the index enumeration and the
// name table are generated from it.

#define ZOR_GL_FUNCTIONS(X)                                                                                            \
    X(glActiveTexture, void, (GLenum texture), (texture))                                                              \
    X(glAttachShader, void, (GLuint program, GLuint shader), (program, shader))                                        \
    X(glBindAttribLocation, void, (GLuint program, GLuint index, const GLchar* name), (program, index, name))          \
    X(glBindBuffer, void, (GLenum target, GLuint buffer), (target, buffer))                                            \
    X(glBindFramebuffer, void, (GLenum target, GLuint framebuffer), (target, framebuffer))                             \
    X(glBindRenderbuffer, void, (GLenum target, GLuint renderbuffer), (target, renderbuffer))                          \
    X(glBindTexture, void, (GLenum target, GLuint texture), (target, texture))                                         \
    X(glBlendEquation, void, (GLenum mode), (mode))                                                                    \
    X(glBlendFunc, void, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                         \
    X(glBlendFuncSeparate, void, (GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha),                     \
      (srcRGB, dstRGB, srcAlpha, dstAlpha))                                                                            \
    X(glBufferData, void, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),                            \
      (target, size, data, usage))                                                                                     \
    X(glBufferSubData, void, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                      \
      (target, offset, size, data))                                                                                    \
    X(glCheckFramebufferStatus, GLenum, (GLenum target), (target))                                                     \
    X(glClear, void, (GLbitfield mask), (mask))                                                                        \
    X(glClearColor, void, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                  \
    X(glClearDepthf, void, (GLfloat d), (d))                                                                           \
    X(glClearStencil, void, (GLint s), (s))                                                                            \
    X(glColorMask, void, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                           \
    X(glCompileShader, void, (GLuint shader), (shader))                                                                \
    X(glCompressedTexImage2D, void,                                                                                    \
      (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,                 \
       GLsizei imageSize, const void* data),                                                                           \
      (target, level, internalformat, width, height, border, imageSize, data))                                         \
    X(glCopyTexSubImage2D, void,                                                                                       \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height),     \
      (target, level, xoffset, yoffset, x, y, width, height))                                                          \
    X(glCreateProgram, GLuint, (void), ())                                                                             \
    X(glCreateShader, GLuint, (GLenum type), (type))                                                                   \
    X(glCullFace, void, (GLenum mode), (mode))                                                                         \
    X(glDeleteBuffers, void, (GLsizei n, const GLuint* buffers), (n, buffers))                                         \
    X(glDeleteFramebuffers, void, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))                          \
    X(glDeleteProgram, void, (GLuint program), (program))                                                              \
    X(glDeleteRenderbuffers, void, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))                       \
    X(glDeleteShader, void, (GLuint shader), (shader))                                                                 \
    X(glDeleteTextures, void, (GLsizei n, const GLuint* textures), (n, textures))                                      \
    X(glDepthFunc, void, (GLenum func), (func))                                                                        \
    X(glDepthMask, void, (GLboolean flag), (flag))                                                                     \
    X(glDisable, void, (GLenum cap), (cap))                                                                            \
    X(glDisableVertexAttribArray, void, (GLuint index), (index))                                                       \
    X(glDrawArrays, void, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                             \
    X(glDrawElements, void, (GLenum mode, GLsizei count, GLenum type, const void* indices),                            \
      (mode, count, type, indices))                                                                                    \
    X(glEnable, void, (GLenum cap), (cap))                                                                             \
    X(glEnableVertexAttribArray, void, (GLuint index), (index))                                                        \
    X(glFinish, void, (void), ())                                                                                      \
    X(glFramebufferRenderbuffer, void,                                                                                 \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),                              \
      (target, attachment, renderbuffertarget, renderbuffer))                                                          \
    X(glFramebufferTexture2D, void, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), \
      (target, attachment, textarget, texture, level))                                                                 \
    X(glFrontFace, void, (GLenum mode), (mode))                                                                        \
    X(glGenBuffers, void, (GLsizei n, GLuint * buffers), (n, buffers))                                                 \
    X(glGenFramebuffers, void, (GLsizei n, GLuint * framebuffers), (n, framebuffers))                                  \
    X(glGenRenderbuffers, void, (GLsizei n, GLuint * renderbuffers), (n, renderbuffers))                               \
    X(glGenTextures, void, (GLsizei n, GLuint * textures), (n, textures))                                              \
    X(glGenerateMipmap, void, (GLenum target), (target))                                                               \
    X(glGetAttribLocation, GLint, (GLuint program, const GLchar* name), (program, name))                               \
    X(glGetError, GLenum, (void), ())                                                                                  \
    X(glGetIntegerv, void, (GLenum pname, GLint * data), (pname, data))                                                \
    X(glGetProgramInfoLog, void, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog),                \
      (program, bufSize, length, infoLog))                                                                             \
    X(glGetProgramiv, void, (GLuint program, GLenum pname, GLint * params), (program, pname, params))                  \
    X(glGetShaderInfoLog, void, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog),                  \
      (shader, bufSize, length, infoLog))                                                                              \
    X(glGetShaderiv, void, (GLuint shader, GLenum pname, GLint * params), (shader, pname, params))                     \
    X(glGetActiveAttrib, void,                                                                                         \
      (GLuint program, GLuint index, GLsizei bufSize, GLsizei * length, GLint * size, GLenum * type, GLchar * name),   \
      (program, index, bufSize, length, size, type, name))                                                             \
    X(glGetActiveUniform, void,                                                                                        \
      (GLuint program, GLuint index, GLsizei bufSize, GLsizei * length, GLint * size, GLenum * type, GLchar * name),   \
      (program, index, bufSize, length, size, type, name))                                                             \
    X(glGetString, const GLubyte*, (GLenum name), (name))                                                              \
    X(glGetUniformLocation, GLint, (GLuint program, const GLchar* name), (program, name))                              \
    X(glLinkProgram, void, (GLuint program), (program))                                                                \
    X(glPixelStorei, void, (GLenum pname, GLint param), (pname, param))                                                \
    X(glPolygonOffset, void, (GLfloat factor, GLfloat units), (factor, units))                                         \
    X(glReadPixels, void, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), \
      (x, y, width, height, format, type, pixels))                                                                     \
    X(glRenderbufferStorage, void, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),              \
      (target, internalformat, width, height))                                                                         \
    X(glScissor, void, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                       \
    X(glShaderSource, void, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),          \
      (shader, count, string, length))                                                                                 \
    X(glStencilFunc, void, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                                   \
    X(glStencilMask, void, (GLuint mask), (mask))                                                                      \
    X(glStencilOp, void, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))                              \
    X(glTexImage2D, void,                                                                                              \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels),                                                                               \
      (target, level, internalformat, width, height, border, format, type, pixels))                                    \
    X(glTexParameteri, void, (GLenum target, GLenum pname, GLint param), (target, pname, param))                       \
    X(glTexSubImage2D, void,                                                                                           \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const void* pixels),                                                                               \
      (target, level, xoffset, yoffset, width, height, format, type, pixels))                                          \
    X(glUniform1i, void, (GLint location, GLint v0), (location, v0))                                                   \
    X(glUniform4fv, void, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))             \
    X(glUniformMatrix4fv, void, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),            \
      (location, count, transpose, value))                                                                             \
    X(glUseProgram, void, (GLuint program), (program))                                                                 \
    X(glValidateProgram, void, (GLuint program), (program))                                                            \
    X(glVertexAttribPointer, void,                                                                                     \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),              \
      (index, size, type, normalized, stride, pointer))                                                                \
    X(glViewport, void, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

namespace ZOR
{
// Position of each function in the table (GLFunctionIndex::glBlendFunc...).
enum class GLFunctionIndex : unsigned
{
#define ZOR_GL_INDEX(name, ret, params, args) name,
    ZOR_GL_FUNCTIONS(ZOR_GL_INDEX)
#undef ZOR_GL_INDEX
        Count
};

struct GLFunctions
{
#define ZOR_GL_MEMBER(name, ret, params, args) ret(GL_APIENTRY* name) params;
    ZOR_GL_FUNCTIONS(ZOR_GL_MEMBER)
#undef ZOR_GL_MEMBER

    static constexpr unsigned Count = static_cast<unsigned>(GLFunctionIndex::Count);

    // The table of the real GL entry points.
    static GLFunctions real();
    // The function's name as GL spells it ("glBlendFunc"); null out of range.
    static const char* name(GLFunctionIndex index);
};

// The table the adapter calls through.
extern GLFunctions gGL;

// Whether the current context's extension string holds `name` as a whole
// word (blank-separated). An empty name or one containing a blank is never
// supported.
bool OpenGLExtensionIsSupported(const char* name);
// The same search in a given extension string.
bool extensionListHasWord(const char* extensions, const char* name);
} // namespace ZOR
