#include "LKF/Interaction/InteractionManager.h"

#include <cfloat>
#include <cmath>

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Interaction/InGameInteraction.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/physics/PhysShapes.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
InteractionManager* InteractionManager::s_instance = nullptr;
Actor* InteractionManager::m_mainCharacter = nullptr;
bool InteractionManager::m_listenerAdded = false;

void InteractionManager::createSingleton()
{
    s_instance = new (MemoryId::mId_System) InteractionManager();
    m_mainCharacter = nullptr;
    m_listenerAdded = false;
}

void InteractionManager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

InteractionManager::~InteractionManager()
{
    if (m_listenerAdded && s_instance == this)
    {
        if (InputAdapter* input = InputAdapter::getptr())
            input->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
        m_listenerAdded = false;
    }
    m_interactions.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

void InteractionManager::update(f32 dt)
{
    if (!m_listenerAdded)
    {
        if (InputAdapter* input = InputAdapter::getptr())
        {
            input->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                         TouchSurfacesManager::Environment_Gameplay);
            m_listenerAdded = true;
        }
    }
    m_mainCharacter = nullptr;
    if (GameManager::s_instance != nullptr)
    {
        Actor* player = GameManager::s_instance->getMainActivePlayer().getActor();
        if (player != nullptr && player->GetComponent<LKF_Tavish>() != nullptr)
            m_mainCharacter = player;
    }
    if (m_mainCharacter == nullptr)
        return;
    for (auto it = m_interactions.begin(); it != m_interactions.end();)
    {
        // An entry whose actor is gone is dropped: its record lived in a
        // component that no longer exists.
        if (it->first.getActor() == nullptr)
        {
            it = m_interactions.erase(it);
            continue;
        }
        InGameInteraction* interaction = it->second;
        if (interaction->m_valid)
            interaction->m_timeValid += dt;
        else
            interaction->m_timeInvalid += dt;
        ++it;
    }
}

void InteractionManager::registerInteraction(InGameInteraction* interaction)
{
    if (interaction != nullptr && interaction->m_actor.isValid())
        m_interactions[interaction->m_actor] = interaction;
}

void InteractionManager::unregisterInteraction(InGameInteraction* interaction)
{
    if (interaction == nullptr)
        return;
    // Only the record registered under the key is removed: a record that was
    // replaced must not take its successor out of the registry.
    const auto it = m_interactions.find(interaction->m_actor);
    if (it != m_interactions.end() && it->second == interaction)
    {
        interaction->resetFX();
        m_interactions.erase(it);
    }
}

InGameInteraction* InteractionManager::GetInteractionFromRef(const ActorRef& ref) const
{
    const auto it = m_interactions.find(ref);
    if (it == m_interactions.end() || it->first.getActor() == nullptr)
        return nullptr;
    return it->second;
}

Vec2d InteractionManager::toCharacterPlane(const Vec3d& point)
{
    View* view = View::m_mainView;
    if (view == nullptr || m_mainCharacter == nullptr)
        return Vec2d(point.x, point.y);
    Vec3d screen;
    view->compute3DTo2D(point, screen);
    Vec3d world;
    if (!view->compute2DTo3D(Vec2d(screen.x, screen.y), m_mainCharacter->getDepth(), world))
        return Vec2d(point.x, point.y);
    return Vec2d(world.x, world.y);
}

ActorRef InteractionManager::getClosestFreeOverlapInteractive(const Vec3d& position, u32 mask, Actor* self) const
{
    if (self == nullptr || m_mainCharacter == nullptr)
        return ActorRef();
    const Vec2d query = toCharacterPlane(position);
    const InGameInteraction* best = nullptr;
    i32 bestPriority = -1;
    f32 bestDistance = FLT_MAX;
    for (const auto& [ref, interaction] : m_interactions)
    {
        const Actor* actor = ref.getActor();
        const LKF_InteractiveGenComponent* owner = interaction->m_owner;
        if (actor == nullptr || actor == self || owner == nullptr)
            continue;
        if (!owner->isEnabled() || !owner->isFree() || (owner->getUserMask() & mask) == 0)
            continue;
        const Vec3d point = interaction->getPositionAndOffset();
        if (std::fabs(self->getDepth() - point.z) > MaxDepthDistance)
            continue;
        const Vec2d planePoint = toCharacterPlane(point);
        const Vec2d delta = query - planePoint;
        const PhysShapePolygon* shape = interaction->m_detectShape;
        if (shape != nullptr && shape->isValid())
        {
            if (!shape->isPointInside(delta))
                continue;
        }
        else if (!(interaction->m_touchRadius > delta.norm()))
            continue;
        const f32 distance = delta.norm();
        if (interaction->m_priority > bestPriority ||
            (interaction->m_priority == bestPriority && distance < bestDistance))
        {
            best = interaction;
            bestPriority = interaction->m_priority;
            bestDistance = distance;
        }
    }
    return best != nullptr ? best->m_actor : ActorRef();
}

void InteractionManager::copyInteractionRefs(vector<ActorRef>& out) const
{
    out.clear();
    if (out.capacity() < m_interactions.size())
        out.reserve(m_interactions.size());
    for (const auto& entry : m_interactions)
        out.push_back(entry.first);
}

ActorRef InteractionManager::getButtonInteractive(const StringID& action) const
{
    for (const auto& [ref, interaction] : m_interactions)
    {
        if (ref.getActor() != nullptr && interaction->m_buttonId == action &&
            (interaction->m_mask & InGameInteraction::Mask_DogButton) != 0)
            return ref;
    }
    return ActorRef();
}

void InteractionManager::ActivateSelectedInteraction(const ActorRef& ref)
{
    for (const auto& [key, interaction] : m_interactions)
    {
        if (key.getActor() == nullptr || key != ref)
            continue;
        const LKF_InteractiveGenComponent* owner = interaction->m_owner;
        if (owner == nullptr || !owner->isEnabled() || (owner->isSingleUse() && owner->isActivated()))
            return;
        m_selectionPending = true;
        m_selectedPoint = toCharacterPlane(interaction->getPositionAndOffset());
        return;
    }
}

bool InteractionManager::InteractionIsSelected(Vec2d& point)
{
    const bool pending = m_selectionPending;
    point = m_selectedPoint;
    m_selectionPending = false;
    return pending;
}

void InteractionManager::Receive(const TouchDataList& touches)
{
    for (auto& [ref, interaction] : m_interactions)
    {
        if (ref.getActor() == nullptr)
            continue;
        const Vec3d point = interaction->getPositionAndOffset();
        if (m_mainCharacter != nullptr && interaction->m_playerDistanceLimit > 0.0f &&
            (toCharacterPlane(point) - m_mainCharacter->get2DPos()).norm() > interaction->m_playerDistanceLimit)
        {
            interaction->m_touched = false;
            continue;
        }
        if (touches.empty() || !interaction->m_valid)
        {
            interaction->m_touched = false;
            continue;
        }
        const TouchData& touch = touches[0];
        if ((TouchData::getWorldPos(touch.screenPos, point.z) - point).norm() > interaction->m_touchRadius)
        {
            interaction->m_touched = false;
            continue;
        }
        switch (touch.state)
        {
        case TouchData::State_Ended:
            interaction->m_touched = false;
            break;
        case TouchData::State_Began:
            interaction->m_touchBegan = true;
            interaction->m_onTouchBegan(*interaction);
            [[fallthrough]];
        case TouchData::State_Moved:
            interaction->m_touched = true;
            interaction->m_onTouched(*interaction);
            break;
        default:
            break;
        }
    }
}

void TranslateKeyboardGameplayActions(f32 value, const StringID& action, f32& outValue, StringID& outAction)
{
    outValue = value;
    outAction = action;
}
} // namespace ZOR
