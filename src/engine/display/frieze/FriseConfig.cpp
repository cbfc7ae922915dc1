#include "engine/display/frieze/FriseConfig.h"

namespace ZOR
{
bool PrefetchFcg(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchMcg(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
