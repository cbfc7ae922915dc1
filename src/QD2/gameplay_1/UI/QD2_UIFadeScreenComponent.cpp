#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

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
    return static_cast<const QD2_UIFadeScreenComponent_Template*>(m_template);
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
    LKF_GameManager* game = LKF_GameManager::getInstance();
    const QD2_UIFadeScreenComponent_Template* tpl = getTemplate();
    if (game == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    for (u32 i = 0; i < tpl->m_fades.size(); ++i)
        game->registerFade(tpl->m_fades[i].m_fadeName, m_actor->getRef());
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
    if (m_fadingOut)
        return;
    setUIDisplayMask(-1, false);
    const u32 index = findFade(name);
    if (index == NoFade)
        return;
    m_elapsed = 0.0f;
    m_currentFade = index;
    m_fadingOut = true;
    if (immediate)
        m_elapsed = getTemplate()->m_fades[index].m_duration;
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
}

void QD2_UIFadeScreenComponent::clearFade()
{
    m_elapsed = 0.0f;
    m_currentFade = NoFade;
    m_fadingOut = false;
}

void QD2_UIFadeScreenComponent::Update(f32 dt)
{
    UIComponent::Update(dt);
    const UIFadeEntry* entry = currentEntry();
    if (entry == nullptr)
        return;
    const f32 next = m_elapsed + dt;
    m_elapsed = next - entry->m_duration >= 0.0f ? entry->m_duration : next;
    if (!m_fadingOut && m_elapsed == entry->m_duration)
        clearFade();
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
    return findFade(name) != NoFade;
}
} // namespace ZOR
