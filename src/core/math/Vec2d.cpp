#include "core/math/Vec2d.h"

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
void Vec2d::serialize(ArchiveMemory& archive)
{
    archive.serialize(x);
    archive.serialize(y);
}
} // namespace ZOR
