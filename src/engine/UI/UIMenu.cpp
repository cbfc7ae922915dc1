#include "engine/UI/UIMenu.h"

#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void UIItemInterface::sendEventToActor(Event* event)
{
    if (Actor* actor = getActor())
        actor->onEvent(event);
}

UIItemInterface* UIItemInterface::findOnActor(const Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    for (ActorComponent* component : actor->getComponents())
    {
        if (auto* element = dynamic_cast<UIItemInterface*>(component))
            return element;
    }
    return nullptr;
}

UIMenuInterface::~UIMenuInterface()
{
    for (u32 i = 0; i < m_items.size(); ++i)
        delete m_items[i];
}

UIItemInterface* UIMenuInterface::addItem(const StringID& id)
{
    if (UIItemInterface* existing = getItem(id))
        return existing;
    UIItemInterface* item = new (MemoryId::mId_MenuManager) UIItemInterface(id);
    if (!item)
        return nullptr;
    if (!m_items.push_back(item))
    {
        delete item;
        return nullptr;
    }
    return item;
}

UIItemInterface* UIMenuInterface::getItem(const StringID& id) const
{
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i]->getID() == id)
            return m_items[i];
    }
    return nullptr;
}

bool UIMenuInterface::validate(UIItemInterface* item)
{
    if (!getIsDisplay() || !m_canValidate || isLocked())
        return false;
    m_validateItem = item;
    return true;
}

bool UIMenuInterface::back(UIItemInterface* item)
{
    if (!getIsDisplay() || !m_canBack || isLocked())
        return false;
    m_backItem = item;
    return true;
}
} // namespace ZOR
