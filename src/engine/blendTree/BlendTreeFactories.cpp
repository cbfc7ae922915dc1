#include "engine/blendTree/BlendTreeFactories.h"

namespace ZOR
{
namespace
{
BlendTreeFactories s_factories;
} // namespace

const BlendTreeFactories& getBlendTreeFactories()
{
    return s_factories;
}

void setBlendTreeFactories(const BlendTreeFactories& factories)
{
    s_factories = factories;
}
} // namespace ZOR
