#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventShow.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
void UIFadeEntry::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("fadeName", m_fadeName);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("color", m_color);
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("startFx", m_startFx);
    serializer->Serialize("stopFx", m_stopFx);
}

void QD2_UIFadeScreenComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
}

void QD2_UIFadeScreenComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("fades", m_fades, flags);
    serializer->Serialize("referenceSize", m_referenceSize);
}

const QD2_UIFadeScreenComponent_Template* QD2_UIFadeScreenComponent::getTemplate() const
{
    return getTemplateAs<QD2_UIFadeScreenComponent_Template>();
}

u32 QD2_UIFadeScreenComponent::findFade(const StringID& name) const
{
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return NoFade;
    for (u32 i = 0; i < tpl->m_fades.size(); ++i)
    {
        if (tpl->m_fades[i].m_fadeName == name)
            return i;
    }
    return NoFade;
}

const UIFadeEntry* QD2_UIFadeScreenComponent::currentEntry() const
{
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || m_currentFade >= tpl->m_fades.size())
        return nullptr;
    return &tpl->m_fades[m_currentFade];
}

void QD2_UIFadeScreenComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIComponent::onActorLoaded(hotReload);
    if (m_actor != nullptr)
    {
        m_animComponent = m_actor->GetComponent<AnimatedComponent>();
        m_fxController = m_actor->GetComponent<FXControllerComponent>();
    }
    LKF_GameManager* game = LKF_GameManager::getInstance();
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    if (game == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    for (u32 i = 0; i < tpl->m_fades.size(); ++i)
        game->registerFade(tpl->m_fades[i].m_fadeName, m_actor->getRef());
}

void QD2_UIFadeScreenComponent::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    if (m_animComponent == nullptr)
        return;
    setArtDrawn(false);
    m_animComponent->setInputUpdater(this);
    m_animComponent->setDepth2DOffset(0.0f);
    if (m_animPosInput == NoIndex)
    {
        m_animPosInput = m_animComponent->findInputIndex(StringID("AnimPos"));
        m_fadeOutInput = m_animComponent->findInputIndex(StringID("fadeOut"));
    }
}

void QD2_UIFadeScreenComponent::updateAnimInput()
{
    if (m_animComponent == nullptr || m_currentFade == NoFade || m_animPosInput == NoIndex)
        return;
    m_animComponent->setInputFromIndex(m_animPosInput, getFadeProgress());
    if (m_fadeOutInput != NoIndex)
        m_animComponent->setInputFromIndex(m_fadeOutInput, m_fadingOut ? 1u : 0u);
}

void QD2_UIFadeScreenComponent::setArtDrawn(bool drawn) const
{
    if (m_animComponent != nullptr)
        m_animComponent->setDrawEnabled(drawn);
}

void QD2_UIFadeScreenComponent::stopFx()
{
    if (m_fxController != nullptr && m_fxHandle != NoIndex)
        m_fxController->stopFXFromHandle(m_fxHandle, false, false);
    m_fxHandle = NoIndex;
}

void QD2_UIFadeScreenComponent::playFx(const StringID& name)
{
    if (m_fxController == nullptr)
        return;
    stopFx();
    m_fxHandle = m_fxController->playFX(name);
}

void QD2_UIFadeScreenComponent::onActorClearComponents()
{
    UIComponent::onActorClearComponents();
    LKF_GameManager* game = LKF_GameManager::getInstance();
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    if (game == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    for (u32 i = 0; i < tpl->m_fades.size(); ++i)
        game->unregisterFade(tpl->m_fades[i].m_fadeName, m_actor->getRef());
}

void QD2_UIFadeScreenComponent::startFade(const StringID& name, bool immediate)
{
    // Without its animation the actor has no art to fade with.
    if (m_fadingOut || m_animComponent == nullptr)
        return;
    setUIDisplayMask(-1, false);
    const u32 index = findFade(name);
    if (index == NoFade)
        return;
    const UIFadeEntry& entry = getTemplate()->m_fades[index];
    m_elapsed = 0.0f;
    m_currentFade = index;
    m_fadingOut = true;
    setArtDrawn(true);
    if (immediate)
        m_elapsed = entry.m_duration;
    if (m_actor != nullptr)
    {
        // Full opacity and the fade's colour at once.
        EventShow show(1.0f, 0.0f);
        show.setApplyColor(true);
        show.setColor(entry.m_color);
        show.setApplyAlpha(true);
        show.setAlphaRelative(true);
        show.setDisplayFlagA(false);
        show.setDisplayFlagB(false);
        m_actor->onEvent(&show);
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(entry.m_anim, 0xFFFFFFFFu, false, 0);
    playFx(entry.m_startFx);
}

void QD2_UIFadeScreenComponent::stopFade(bool immediate)
{
    if (m_currentFade == NoFade)
        return;
    if (immediate)
    {
        clearFade();
        return;
    }
    m_fadingOut = false;
    m_elapsed = 0.0f;
    if (const UIFadeEntry* entry = currentEntry())
        playFx(entry->m_stopFx);
}

void QD2_UIFadeScreenComponent::clearFade()
{
    setArtDrawn(false);
    m_elapsed = 0.0f;
    m_currentFade = NoFade;
    m_fadingOut = false;
    stopFx();
}

void QD2_UIFadeScreenComponent::Update(f32 dt)
{
    UIComponent::Update(dt);
    const UIFadeEntry* entry = currentEntry();
    if (entry == nullptr)
    {
        setArtDrawn(false);
        return;
    }
    const f32 next = m_elapsed + dt;
    m_elapsed = next - entry->m_duration >= 0.0f ? entry->m_duration : next;
    if (!m_fadingOut && m_elapsed == entry->m_duration)
        clearFade();
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (m_actor != nullptr && tpl != nullptr && gfx != nullptr && tpl->m_referenceSize.x != 0.0f &&
        tpl->m_referenceSize.y != 0.0f)
    {
        const f32 width = static_cast<f32>(gfx->getScreenWidth());
        m_actor->setScale(
            Vec2d(width / tpl->m_referenceSize.x * ScreenCover, width / tpl->m_referenceSize.y * ScreenCover));
    }
}

bool QD2_UIFadeScreenComponent::isFadeOutFinished() const
{
    const UIFadeEntry* entry = currentEntry();
    return entry == nullptr || !m_fadingOut || m_elapsed >= entry->m_duration;
}

bool QD2_UIFadeScreenComponent::isFadeInFinished() const
{
    const UIFadeEntry* entry = currentEntry();
    return entry == nullptr || m_elapsed >= entry->m_duration;
}

f32 QD2_UIFadeScreenComponent::getFadeProgress() const
{
    const UIFadeEntry* entry = currentEntry();
    if (entry == nullptr || entry->m_duration == 0.0f)
        return 1.0f;
    return m_elapsed / entry->m_duration;
}

f32 QD2_UIFadeScreenComponent::getFadeDuration(const StringID& name) const
{
    const u32 index = findFade(name);
    return index == NoFade ? 0.0f : getTemplate()->m_fades[index].m_duration;
}

bool QD2_UIFadeScreenComponent::isFadeValid(const StringID& name) const
{
    return m_animComponent != nullptr && findFade(name) != NoFade;
}
} // namespace ZOR
