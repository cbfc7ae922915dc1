#pragma once

// An actor of the benchmark programs whose template is built in memory
// instead of read from a file: the template path only names it.

#include "core/file/Path.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace ZOR::Bench
{
class TemplateActor : public Actor
{
public:
    TemplateActor(const Actor_Template* actorTemplate, const char* templatePath) : m_benchTemplate(actorTemplate)
    {
        setTemplatePath(Path(templatePath));
    }
    const TemplatePickable* requestTemplateType(const Path&) const override { return m_benchTemplate; }

private:
    const Actor_Template* m_benchTemplate;
};

// Ends the actors as a scene leaving does (out of the scene, then destroyed)
// and deletes them.
template <typename ActorType>
void destroySceneActors(std::vector<std::unique_ptr<ActorType>>& actors)
{
    for (std::unique_ptr<ActorType>& actor : actors)
    {
        actor->onSceneInactive();
        actor->onStartDestroy(false);
        actor->onDestroy(false);
    }
    actors.clear();
}

// Adds an actor to `actors` holding the components, at the position, and
// registers it with the scene.
inline Actor* placeActor(std::vector<std::unique_ptr<Actor>>& actors, Scene& scene, const Vec3d& pos,
                         const std::vector<ActorComponent*>& components)
{
    actors.push_back(std::make_unique<Actor>());
    Actor* actor = actors.back().get();
    for (ActorComponent* component : components)
    {
        component->setActor(actor);
        actor->addComponent(component);
    }
    actor->setPos(pos);
    scene.registerPickable(actor);
    return actor;
}
} // namespace ZOR::Bench
