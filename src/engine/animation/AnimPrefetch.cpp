#include "engine/animation/AnimPrefetch.h"

namespace ZOR
{
bool PrefetchDep(const Path&, PrefetchFactory::Params&)
{
    return true;
}

bool PrefetchSkeleton(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchAnim(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchAnimMeshVertex(const Path&, PrefetchFactory::Params&)
{
    return true;
}

bool PrefetchPatchBank(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
