#include "engine/blendTree/BlendTreeNode.h"

#include "engine/singleton/Singletons.h"

namespace ZOR
{
f32 getBlendTreeLogicStep()
{
    // Without a registry (tools, tests) the default logic rate applies.
    return Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 1.0f / 60.0f;
}
} // namespace ZOR
