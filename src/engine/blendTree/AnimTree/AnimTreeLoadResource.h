#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// What a 2D tree's nodes are bound to when resources load: the animated
// component's sub-animation set.

namespace ZOR
{
class SubAnimSet;

class AnimTreeLoadResource : public BlendTreeLoadResourceBase
{
public:
    SubAnimSet* m_subAnimSet = nullptr;
};
} // namespace ZOR
