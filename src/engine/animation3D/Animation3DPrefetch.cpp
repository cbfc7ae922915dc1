#include "engine/animation3D/Animation3DPrefetch.h"

namespace ZOR
{
bool PrefetchSkeleton3D(const Path&, PrefetchFactory::Params&)
{
    return true;
}

bool PrefetchAnimation3D(const Path&, PrefetchFactory::Params&)
{
    return true;
}
} // namespace ZOR
