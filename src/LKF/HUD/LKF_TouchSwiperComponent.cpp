#include "LKF/HUD/LKF_TouchSwiperComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/AIUtils.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
const LKF_TouchSwiperComponent_Template kDefaultSwiperTemplate;

void tellSelectedPage(u32 index, bool force)
{
    if (LKF_GameManager* game = LKF_GameManager::getInstance())
        game->updateSelectedMissionIndex(index, force);
}

ZInputManager* swiperInputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}
} // namespace

void LKF_TouchSwiperComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("thumbnailFilter", m_thumbnailFilter);
    serializer->Serialize("stepDuration", m_stepDuration);
    serializer->Serialize("dragFraction", m_dragFraction);
    serializer->Serialize("flickMinSpeed", m_flickMinSpeed);
    serializer->Serialize("flickMinDistance", m_flickMinDistance);
    serializer->Serialize("flickMaxTime", m_flickMaxTime);
    serializer->Serialize("flickMaxSpeed", m_flickMaxSpeed);
    serializer->Serialize("extraActions", m_extraActions);
    serializer->Serialize("flickMaxPages", m_flickMaxPages);
}

const LKF_TouchSwiperComponent_Template* LKF_TouchSwiperComponent::getSwiperTemplate() const
{
    if (m_template == nullptr)
        return &kDefaultSwiperTemplate;
    return getTemplateAs<LKF_TouchSwiperComponent_Template>();
}

LKF_TouchSwiperComponent* LKF_TouchSwiperComponent::findInWorld(const World* world)
{
    const Scene* root = world != nullptr ? world->getRootScene() : nullptr;
    if (root == nullptr)
        return nullptr;
    const Scene::ActorList& actors = root->getActors();
    for (u32 i = 0; i < actors.size(); ++i)
    {
        if (actors[i] == nullptr)
            continue;
        if (auto* swiper = actors[i]->GetComponent<LKF_TouchSwiperComponent>())
            return swiper;
    }
    return nullptr;
}

void LKF_TouchSwiperComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    AIUtils::setAlwaysActive(m_actor, true);
    m_basePos = m_actor->get2DPos();
    const GameManager* game = GameManager::s_instance;
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (game != nullptr && game->is_16_9_Version() && gfx != nullptr && gfx->getScreenHeight() != 0 &&
        static_cast<f32>(gfx->getScreenWidth()) / static_cast<f32>(gfx->getScreenHeight()) == 1.5f)
        m_basePos.y += 45.0f;
}

void LKF_TouchSwiperComponent::measurePages()
{
    m_pageCount = 0;
    f32 lastStep = 0.0f;
    f32 previousX = 0.0f;
    const char* filter = getSwiperTemplate()->m_thumbnailFilter.cStr();
    const BindHandler::ChildList& children = m_actor->getBindHandler().getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        const Actor* child = ActorRef(children[i]).getActor();
        if (child == nullptr || std::strstr(child->getUserFriendly().cStr(), filter) == nullptr)
            continue;
        ++m_pageCount;
        const f32 x = child->get2DPos().x;
        lastStep = x - previousX;
        previousX = x;
    }
    m_pageWidth = lastStep;
    if (children.size() == 0 || lastStep == 0.0f)
    {
        m_pageWidth = DefaultPageWidth;
        m_pageCount = DefaultPageCount;
    }
}

Vec2d LKF_TouchSwiperComponent::pagePosition() const
{
    return Vec2d(m_basePos.x - m_pageWidth * static_cast<f32>(m_index), m_basePos.y);
}

void LKF_TouchSwiperComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    if (!m_listening)
    {
        if (ZInputManager* input = swiperInputManager())
            input->AddListener(this, ZInputManager::Category_Menu);
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                           TouchSurfacesManager::Environment_Interface);
        m_listening = true;
    }
    m_dragging = false;
    m_moving = false;
    m_moveTimer = 0.0f;
    m_touchStart = m_touchCurrent = m_pressActorPos = m_targetPos = m_dragDelta = Vec2d(0.0f, 0.0f);
    m_pressDuration = 0.0f;
    measurePages();
    if (m_requestedIndex != 0)
    {
        m_index = m_requestedIndex < m_pageCount ? m_requestedIndex : m_pageCount - 1;
        m_requestedIndex = 0;
        m_actor->set2DPos(pagePosition());
    }
    tellSelectedPage(m_index, true);
}

LKF_TouchSwiperComponent::~LKF_TouchSwiperComponent()
{
    stopListening();
}

void LKF_TouchSwiperComponent::stopListening()
{
    if (!m_listening)
        return;
    if (ZInputManager* input = swiperInputManager())
        input->RemoveListener(this);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    m_listening = false;
}

void LKF_TouchSwiperComponent::onBecomeInactive()
{
    stopListening();
    m_dragging = false;
    ActorComponent::onBecomeInactive();
}

void LKF_TouchSwiperComponent::moveToIndex(f32 duration)
{
    m_dragging = false;
    m_moving = true;
    m_moveTimer = 0.0f;
    m_moveDuration = duration;
    tellSelectedPage(m_index, false);
    m_targetPos = pagePosition();
}

void LKF_TouchSwiperComponent::Receive(const TouchDataList& touches)
{
    if (m_actor == nullptr)
        return;
    const LKF_TouchSwiperComponent_Template* tpl = getSwiperTemplate();
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.state == TouchData::State_Began)
        {
            m_dragging = true;
            m_moving = false;
            m_moveTimer = 0.0f;
            m_pressActorPos = m_actor->get2DPos();
            m_touchStart = m_touchCurrent = touch.screenPos;
            m_pressDuration = 0.0f;
            m_dragDelta = Vec2d(0.0f, 0.0f);
        }
        else if (touch.state == TouchData::State_Moved)
        {
            m_touchCurrent = touch.screenPos;
            m_dragDelta += touch.screenDelta;
        }
        else if (touch.state == TouchData::State_Ended)
        {
            const f32 dx = m_actor->get2DPos().x - m_pressActorPos.x;
            const f32 dragX = std::fabs(m_dragDelta.x);
            const f32 speed = m_pressDuration > 0.0f ? dragX / m_pressDuration : 0.0f;
            const bool flick = m_pressDuration > 0.0f && m_pressDuration < tpl->m_flickMaxTime &&
                               speed > tpl->m_flickMinSpeed && dragX > tpl->m_flickMinDistance;
            u32 pages = 1;
            if (flick)
            {
                const u32 most = tpl->m_flickMaxPages > 0 ? tpl->m_flickMaxPages - 1 : 0;
                pages = speed > tpl->m_flickMaxSpeed ? most
                                                     : Math::checkedFloatToInt<u32>(std::floor(
                                                           speed * static_cast<f32>(most) / tpl->m_flickMaxSpeed));
                pages = pages < 1 ? 1 : pages;
            }
            if (dx >= 0.0f && m_index > 0)
                pages = pages < m_index ? pages : m_index;
            else if (dx < 0.0f && m_index + 1 < m_pageCount)
                pages = pages < m_pageCount - 1 - m_index ? pages : m_pageCount - 1 - m_index;
            if (flick || std::fabs(dx) > m_pageWidth * tpl->m_dragFraction)
            {
                if (dx >= 0.0f)
                    m_index = m_index > pages ? m_index - pages : 0;
                else if (m_index + 1 < m_pageCount)
                    m_index += pages;
            }
            moveToIndex(static_cast<f32>(pages) * tpl->m_stepDuration);
        }
    }
}

void LKF_TouchSwiperComponent::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller;
    (void)value;
    const LKF_TouchSwiperComponent_Template* tpl = getSwiperTemplate();
    const u32 id = action.getId();
    const bool next = id == ActionNext || (tpl->m_extraActions && id == ActionNextExtra);
    const bool previous = id == ActionPrevious || (tpl->m_extraActions && id == ActionPreviousExtra);
    if (next && m_index + 1 < m_pageCount)
        ++m_index;
    else if (previous && m_index > 0)
        --m_index;
    else
        return;
    moveToIndex(tpl->m_stepDuration);
}

void LKF_TouchSwiperComponent::Update(f32 dt)
{
    m_pressDuration += dt;
    if (m_actor == nullptr)
        return;
    const Vec2d position = m_actor->get2DPos();
    if (m_dragging)
    {
        const Vec2d goal(m_pressActorPos.x + (m_touchCurrent.x - m_touchStart.x), m_pressActorPos.y);
        m_actor->set2DPos(position + (goal - position) * 0.5f);
        return;
    }
    if (!m_moving)
        return;
    m_moveTimer = m_moveTimer < m_moveDuration ? m_moveTimer + dt : m_moveDuration;
    const f32 t =
        m_moveDuration > 0.0f ? (m_moveTimer / m_moveDuration < 1.0f ? m_moveTimer / m_moveDuration : 1.0f) : 1.0f;
    m_actor->set2DPos(position + (m_targetPos - position) * t);
    if (t >= 1.0f)
        m_moving = false;
}
} // namespace ZOR
