#include "engine/scene/World.h"

#include "engine/scene/Scene.h"

namespace ZOR
{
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
