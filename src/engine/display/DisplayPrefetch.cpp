#include "engine/display/DisplayPrefetch.h"

namespace ZOR
{
bool PrefetchTexture(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchMesh3D(const Path&, PrefetchFactory::Params&)
{
    return true;
}
} // namespace ZOR
