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
} // namespace Private
} // namespace ZOR
