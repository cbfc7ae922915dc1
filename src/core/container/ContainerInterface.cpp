#include "core/container/ContainerInterface.h"

#include "core/log/Log.h"

namespace ZOR
{
namespace Private
{
void reportAllocationFailure(const char* container, u64 elements, u64 bytes)
{
    ZOR_LOG_ERROR("%s: allocation of %llu elements (%llu bytes) failed; the container is unchanged", container,
                  static_cast<unsigned long long>(elements), static_cast<unsigned long long>(bytes));
}

void reportBadArchiveCount(const char* container, u32 count, i64 bytesLeft)
{
    ZOR_LOG_ERROR("%s: element count %u does not fit in the %lld bytes left in the archive", container, count,
                  static_cast<long long>(bytesLeft));
}
} // namespace Private
} // namespace ZOR
