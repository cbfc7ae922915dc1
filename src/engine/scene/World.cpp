#include "engine/scene/World.h"

#include "engine/scene/Scene.h"

namespace ZOR
{
void World::addScene(Scene* scene)
{
    if (scene == nullptr || !m_scenes.push_back(scene))
        return;
    scene->setWorld(this);
}
} // namespace ZOR
