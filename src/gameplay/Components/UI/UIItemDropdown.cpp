#include "gameplay/Components/UI/UIItemDropdown.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"

namespace ZOR
{
void UIItemDropdown::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuScroll");
    UIMenuScroll::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuScroll");
}

void UIItemDropdown_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuScroll_Template");
    UIMenuScroll_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuScroll_Template");
}

UIMenu* UIItemDropdown::getParentMenu() const
{
    for (UIComponent* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (c->IsClassCRC(UIMenu::GetClassCRCStatic()))
            return static_cast<UIMenu*>(c);
    }
    return nullptr;
}

void UIItemDropdown::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIMenuScroll::onActorLoaded(hotReload);
    m_openVisibleCount = m_visibleItemCount;
    m_visibleItemCount = 1;
}

void UIItemDropdown::onFinalizeLoad()
{
    UIMenuScroll::onFinalizeLoad();
    onSelected(false);
}

bool UIItemDropdown::onValidate(bool pressed, i32 controller)
{
    const bool result = UIItem::onValidate(pressed, controller);
    if (!pressed)
        return result;
    m_isOpen = true;
    m_visibleItemCount = m_openVisibleCount;
    // The window is redrawn here for its new size: the scroll below changes
    // the displayed entries only when the first index moves, and opening on
    // the entry already first (the usual case) does not move it.
    refreshWindow();
    if (UIMenuManager* manager = menuManager())
    {
        if (UIMenu* parent = getParentMenu())
            manager->insertUIMenu(parent, this);
    }
    gotoFirstItemIndex(getItemIndex(getSelectedItem()), false);
    return true;
}

bool UIItemDropdown::close()
{
    m_isOpen = false;
    m_visibleItemCount = 1;
    // As on opening: the window shrinks even when the first index stays.
    refreshWindow();
    gotoFirstItemIndex(getItemIndex(getSelectedItem()), false);
    if (UIMenuManager* manager = menuManager())
        manager->removeUIMenu(this);
    return true;
}

bool UIItemDropdown::valide(i32 controller, const StringID& input)
{
    return UIMenuBasic::valide(controller, input) && close();
}

bool UIItemDropdown::back(i32 controller, const StringID& input)
{
    return UIMenuBasic::back(controller, input) && close();
}

bool UIItemDropdown::onSelected(bool selected)
{
    if (!UIItem::onSelected(selected))
        return false;
    if (UIItem* chosen = getSelectedItem())
        chosen->onSelected(selected);
    return true;
}

void UIItemDropdown::Update(f32 dt)
{
    UIMenuScroll::Update(dt);
    if (m_isOpen != m_wasOpen)
    {
        const i32 rise = m_isOpen ? OpenDepthRise : -OpenDepthRise;
        for (const ItemObject& item : m_items)
        {
            if (item.m_component != nullptr)
                item.m_component->setAbsoluteDepth(item.m_component->getAbsoluteDepth() + rise);
        }
    }
    m_wasOpen = m_isOpen;
}
} // namespace ZOR
