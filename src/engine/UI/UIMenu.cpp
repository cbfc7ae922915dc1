#include "engine/UI/UIMenu.h"

#include "core/memory/Memory.h"

namespace ZOR
{
UIMenu::~UIMenu()
{
    for (u32 i = 0; i < m_items.size(); ++i)
        delete m_items[i];
}

UIItem* UIMenu::addItem(const StringID& id)
{
    if (UIItem* existing = getItem(id))
        return existing;
    UIItem* item = new (MemoryId::mId_MenuManager) UIItem(id);
    if (!item)
        return nullptr;
    if (!m_items.push_back(item))
    {
        delete item;
        return nullptr;
    }
    return item;
}

UIItem* UIMenu::getItem(const StringID& id) const
{
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i]->getID() == id)
            return m_items[i];
    }
    return nullptr;
}

bool UIMenu::validate(UIItem* item)
{
    if (!m_displayed || !m_canValidate || isLocked())
        return false;
    m_validateItem = item;
    return true;
}

bool UIMenu::back(UIItem* item)
{
    if (!m_displayed || !m_canBack || isLocked())
        return false;
    m_backItem = item;
    return true;
}
} // namespace ZOR
