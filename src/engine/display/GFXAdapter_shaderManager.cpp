#include "engine/display/GFXAdapter_shaderManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/ZOR_shader.h"

namespace ZOR
{
GFXAdapter_shaderManager::~GFXAdapter_shaderManager()
{
    destroyAll();
}

String8 GFXAdapter_shaderManager::getShaderPath()
{
    if (m_shaderPath.isEmpty())
        m_shaderPath = "EngineData/Shaders_dev/";
    return m_shaderPath;
}

bool GFXAdapter_shaderManager::loadShaderGroup(const String8& name)
{
    ZOR_shader* group = new (MemoryId::mId_System) ZOR_shader(name);
    if (!group)
        return false;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (!adapter || !adapter->loadShader(group) || !m_groups.push_back(group))
    {
        delete group;
        return false;
    }
    if (m_loadProblem.isEmpty())
        m_loadProblem = group->getProblem();
    return true;
}

u8 GFXAdapter_shaderManager::getShaderKey(const char* name) const
{
    for (u32 i = 0; i < m_groups.size() && i < InvalidKey; ++i)
        if (m_groups[i]->getName() == name)
            return static_cast<u8>(i);
    return InvalidKey;
}

void GFXAdapter_shaderManager::removeShaderGroup(ZOR_shader* group)
{
    for (u32 i = 0; i < m_groups.size(); ++i)
    {
        if (m_groups[i] == group)
        {
            group->release();
            delete group;
            m_groups.erase(m_groups.begin() + i);
            return;
        }
    }
}

void GFXAdapter_shaderManager::destroyAll()
{
    for (u32 i = 0; i < m_groups.size(); ++i)
        delete m_groups[i];
    m_groups.clear();
    m_loadProblem.clear();
}
} // namespace ZOR
