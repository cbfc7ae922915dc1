#include "engine/UI/UITextManager.h"

#include "engine/singleton/Singletons.h"

namespace ZOR
{
void UITextManager::addFontEffect(const FontEffect_Template& effect)
{
    for (FontEffect_Template& known : m_fontEffects)
    {
        if (known.name == effect.name)
        {
            known = effect;
            return;
        }
    }
    m_fontEffects.push_back(effect);
}

void UITextManager::addActorIcon(const ActorIcon& icon)
{
    for (ActorIcon& known : m_actorIcons)
    {
        if (known.iconName == icon.iconName)
        {
            known = icon;
            return;
        }
    }
    m_actorIcons.push_back(icon);
}

const FontEffect_Template* UITextManager::getFontEffect(StringID name) const
{
    for (const FontEffect_Template& known : m_fontEffects)
        if (known.name == name)
            return &known;
    return nullptr;
}

const UITextManager::ActorIcon* UITextManager::getActorIcon(StringID name) const
{
    for (const ActorIcon& known : m_actorIcons)
        if (known.iconName == name)
            return &known;
    return nullptr;
}

UITextManager* UITextManager::get()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_textManager : nullptr;
}
} // namespace ZOR
