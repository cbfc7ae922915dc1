// Link fallback for programs that build skeletons from their fields only: the
// skeleton's virtual members, for a build whose engine library does not
// define them. This library is linked after the engine, so the engine's own
// definitions win wherever they exist and this member is then never pulled in.
#include "core/archive/ArchiveMemory.h"
#include "engine/animation/AnimSkeleton.h"

namespace ZOR
{
AnimSkeleton::~AnimSkeleton() = default;

void AnimSkeleton::serialize(ArchiveMemory& archive, bool)
{
    archive.setFailed("skeleton archives are not readable in this program");
}

void AnimSkeleton::clear()
{
    m_bones.clear();
}

void AnimSkeleton::postProcess(const Path&, const Platform&, bool) {}
} // namespace ZOR
