#include "gameplay/GmtPrefetch.h"

namespace ZOR
{
bool PrefetchGmt(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
