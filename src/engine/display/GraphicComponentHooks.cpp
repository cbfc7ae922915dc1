#include "engine/display/GraphicComponentHooks.h"

namespace ZOR
{
namespace
{
GraphicComponentHooks s_hooks;
bool s_installed = false;
} // namespace

void setGraphicComponentHooks(const GraphicComponentHooks* hooks)
{
    s_installed = hooks != nullptr;
    s_hooks = hooks != nullptr ? *hooks : GraphicComponentHooks();
}

const GraphicComponentHooks* getGraphicComponentHooks()
{
    return s_installed ? &s_hooks : nullptr;
}
} // namespace ZOR
