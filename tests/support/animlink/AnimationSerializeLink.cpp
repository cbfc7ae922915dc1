// Link fallback for programs that use animation archive objects: the archive
// base's hook, for a build whose engine library does not define it. This
// library is linked after the engine, so the engine's own definition wins
// wherever it exists and this member is then never pulled in.
#include "engine/animation/AnimationSerialize.h"

namespace ZOR
{
void AnimationSerialize::postProcess(const Path&, const Platform&, bool) {}
} // namespace ZOR
