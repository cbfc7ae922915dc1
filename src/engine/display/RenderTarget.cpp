#include "engine/display/RenderTarget.h"

#include "engine/resources/ResourceManager.h"

namespace ZOR
{
RenderTarget::RenderTarget(const RenderTargetInfo& info) : Texture(Path("RenderTarget"))
{
    m_path = Path();
    m_cookedPath = Path();
    m_clientCount = 1;
    m_loadCount = 1;
    m_state = ResourceState_Ready;
    m_physicallyLoaded = true;
    m_width = info.m_width;
    m_height = info.m_height;
    m_value1 = info.m_value4;
    m_value0 = info.m_value3;
    m_renderTargetValue = info.m_value5;
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::release()
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->releaseEmptyResource(this);
    else
        delete this;
}
} // namespace ZOR
