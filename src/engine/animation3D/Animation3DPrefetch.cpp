#include "engine/animation3D/Animation3DPrefetch.h"

namespace ZOR
{
bool PrefetchSkeleton3D(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchAnimation3D(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
