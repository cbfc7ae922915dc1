#include "core/math/ColorInteger.h"

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
void ColorInteger::serialize(ArchiveMemory& archive)
{
    u32 stored = swapRedBlue(m_rgba);
    archive.serialize(stored);
    if (archive.isReading())
        m_rgba = swapRedBlue(stored);
}
} // namespace ZOR
