#include "engine/scene/ScenePrefetch.h"

namespace ZOR
{
bool PrefetchScene(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
