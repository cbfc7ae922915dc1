#include "core/math/Vec3d.h"

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
void Vec3d::serialize(ArchiveMemory& archive)
{
    archive.serialize(x);
    archive.serialize(y);
    archive.serialize(z);
}
} // namespace ZOR
