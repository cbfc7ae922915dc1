#include "gameplay/Components/UI/TutorialTextComponent.h"

#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 ReferenceWidth = 1280.0f;
constexpr f32 ReferenceHeight = 720.0f;
constexpr u32 IconCount = 3;
const char* const IconNames[IconCount] = {"sidewayWiiIcon", "nunchukWiiIcon", "classicWiiIcon"};

GameManager* gameManager()
{
    return GameManager::s_instance;
}
} // namespace

void TutorialTextComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("referenceScale", m_referenceScale);
    serializer->Serialize("iconPolyline", m_iconPolyline);
}

void TutorialTextComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->Serialize("screenPos", m_screenPos);
    serializer->endMeetsConditionFlags();
}

void TutorialTextComponent::show(LocalisationId textId, i32 padType)
{
    if (textId != m_shownId || padType != m_shownPad)
    {
        m_pendingId = textId;
        m_pendingPad = padType;
        m_textPending = true;
    }
    m_hideRequested = false;
}

void TutorialTextComponent::hide()
{
    m_hideRequested = true;
    m_textPending = false;
    m_pendingId = LocalisationId::Invalid;
}

void TutorialTextComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    m_textBox = m_actor->GetComponent<UITextBox>();
    m_anim = m_actor->GetComponent<AnimatedComponent>();
    if (GameManager* game = gameManager())
        game->setTutorialTextActor(m_actor->getRef());
    placeActor();
}

void TutorialTextComponent::onActorClearComponents()
{
    GameManager* game = gameManager();
    if (game != nullptr && m_actor != nullptr && game->getTutorialTextActor() == m_actor->getRef())
        game->setTutorialTextActor(ActorRef());
    ActorComponent::onActorClearComponents();
}

void TutorialTextComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_displayed = false;
    m_firstFrame = true;
    m_iconPos = Vec2d(0.0f, 0.0f);
}

void TutorialTextComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (m_textBox != nullptr)
        m_textBox->setLoc(LocalisationId::Invalid);
    m_displayed = false;
    m_iconPos = Vec2d(0.0f, 0.0f);
    closeTutorial();
}

void TutorialTextComponent::closeTutorial()
{
    GameManager* game = gameManager();
    if (game != nullptr && game->inTutorial())
        game->hideTutorial();
}

void TutorialTextComponent::applyRequests()
{
    if (m_textPending)
    {
        m_shownId = m_pendingId;
        m_shownPad = m_pendingPad;
        m_pendingId = LocalisationId::Invalid;
        m_pendingPad = NoPad;
        if (m_textBox != nullptr)
            m_textBox->setLoc(m_shownId);
        if (!m_displayed)
        {
            GameManager* game = gameManager();
            if (game != nullptr && !game->inTutorial())
                game->showTutorial();
            if (m_textBox != nullptr)
                m_textBox->setIsDisplay(true);
            m_displayed = true;
        }
        m_textPending = false;
    }
    else if (m_hideRequested)
    {
        if (m_displayed)
        {
            if (m_textBox != nullptr)
                m_textBox->setIsDisplay(false);
            m_displayed = false;
            m_shownId = LocalisationId::Invalid;
        }
        m_hideRequested = false;
    }
    else if (!m_displayed)
    {
        if (m_actor != nullptr)
            m_actor->setEnabled(false);
        closeTutorial();
    }
}

void TutorialTextComponent::placeActor()
{
    const GFXAdapter* gfx = Singletons::m_this != nullptr ? Singletons::m_this->m_gfxAdapter : nullptr;
    const auto* tpl = getTemplateAs<TutorialTextComponent_Template>();
    if (gfx == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    const f32 width = static_cast<f32>(gfx->getScreenWidth());
    const f32 height = static_cast<f32>(gfx->getScreenHeight());
    m_actor->set2DPos(Vec2d(width * m_screenPos.x, height * m_screenPos.y));
    m_actor->setScale(
        Vec2d(width / ReferenceWidth * tpl->m_referenceScale.x, height / ReferenceHeight * tpl->m_referenceScale.y));
}

void TutorialTextComponent::updateIconPos()
{
    m_iconPos = Vec2d(0.0f, 0.0f);
    const auto* tpl = getTemplateAs<TutorialTextComponent_Template>();
    if (m_anim == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    const Vec2d* point = m_anim->getCurrentFirstPolylinePoint(tpl->m_iconPolyline, nullptr, nullptr);
    if (point == nullptr)
        return;
    // The polyline's y runs upwards, the screen's downwards.
    const Vec2d scale = m_actor->getScale();
    const f32 a = point->x * scale.x;
    const f32 b = point->y * scale.y;
    const f32 t = m_actor->getAngle();
    const f32 c = std::cos(t);
    const f32 s = std::sin(t);
    m_iconPos = m_actor->get2DPos() + Vec2d(a * c + b * s, a * s - b * c);
}

void TutorialTextComponent::updatePadIcons()
{
    const UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    GameManager* game = gameManager();
    if (menus == nullptr || game == nullptr || m_actor == nullptr)
        return;
    auto* menu = dynamic_cast<UIComponent*>(menus->getUIMenu(StringID(game->getTutorialMenuId())));
    if (menu == nullptr)
        return;
    UIComponent* icons[IconCount];
    for (u32 i = 0; i < IconCount; ++i)
    {
        icons[i] = menu->getChildComponent<UIComponent>(StringID(IconNames[i]));
        if (icons[i] == nullptr || icons[i]->getActor() == nullptr)
            return;
    }
    const bool showIcons = m_iconPos != Vec2d(0.0f, 0.0f) && m_actor->isEnabled();
    for (u32 i = 0; i < IconCount; ++i)
    {
        Actor* icon = icons[i]->getActor();
        const bool enabled = showIcons && m_shownPad == FirstIconPad + static_cast<i32>(i);
        icon->setEnabled(enabled);
        if (enabled)
            icon->set2DPos(m_iconPos);
    }
}

void TutorialTextComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_firstFrame || (m_anim != nullptr && m_anim->isMainNodeFinished()))
        applyRequests();
    placeActor();
    updateIconPos();
    updatePadIcons();
    m_firstFrame = false;
}
} // namespace ZOR
