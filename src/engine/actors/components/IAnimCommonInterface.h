#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// The small animation interface that the animation components share, so that
// gameplay can start an animation by name and ask whether it finished or
// looped without knowing which kind of animation component an actor has.

namespace ZOR
{
class String8;

class IAnimCommonInterface
{
public:
    virtual ~IAnimCommonInterface() = default;

    virtual void IAnimsetAnim(const StringID& anim) = 0;
    virtual bool IAnimisAnimFinished() const = 0;
    virtual bool IAnimisAnimLooped() const = 0;
    virtual u32 IAnimgetNumAnimsPlaying() const = 0;
    // Debug text of the index-th animation playing (may leave out empty).
    virtual void IAnimdbgGetCurAnim(u32 index, String8& out) const = 0;
};
} // namespace ZOR
