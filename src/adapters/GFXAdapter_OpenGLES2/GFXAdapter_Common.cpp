// The one instantiation of the drawing layer: the OpenGL ES 2 adapter's.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.inl"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common_afterFx.inl"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common_primitives.inl"

namespace ZOR
{
template class GFXAdapter_Common<GFXAdapter_OpenGLES2>;
} // namespace ZOR
