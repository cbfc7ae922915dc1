#include "engine/scene/World.h"

#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"

namespace ZOR
{
World::~World()
{
    // Nothing keeps a pointer to a world that died.
    if (WorldManager* manager = WorldManager::getptr())
        manager->removeWorld(this);
    for (u32 i = 0; i < m_scenes.size(); ++i)
    {
        if (m_scenes[i]->getWorld() == this)
            m_scenes[i]->setWorld(nullptr);
    }
}

void World::addScene(Scene* scene)
{
    if (scene == nullptr)
        return;
    if (m_scenes.find(scene) >= m_scenes.size())
    {
        if (!m_scenes.push_back(scene))
            return;
        if (m_scenes.size() == 1 && !scene->getPath().isEmpty())
            m_name = scene->getPath().getBasenameWithoutExtension();
    }
    scene->setWorld(this);
}

void World::removeScene(Scene* scene)
{
    const u32 index = m_scenes.find(scene);
    if (index >= m_scenes.size())
        return;
    m_scenes.erase(m_scenes.begin() + index);
    if (scene->getWorld() == this)
        scene->setWorld(nullptr);
}
} // namespace ZOR
