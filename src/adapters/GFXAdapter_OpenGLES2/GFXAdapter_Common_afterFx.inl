// Member definitions of GFXAdapter_Common: the post-effect passes.
// Included by GFXAdapter_Common.cpp after GFXAdapter_Common.inl.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"

namespace ZOR
{
} // namespace ZOR
