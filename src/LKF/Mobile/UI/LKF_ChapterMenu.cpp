#include "LKF/Mobile/UI/LKF_ChapterMenu.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/UIItem.h"

namespace ZOR
{
void LKF_ChapterMenu_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
}

void LKF_ChapterMenu::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

void LKF_ChapterMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_state = 0;
    m_menuType |= MenuType_Unmaskable;
    UIMenuManager* menus = menuManager();
    m_chapterListMenu = menus != nullptr ? menus->showUIMenu(StringID(ChapterListMenuId)) : nullptr;
    if (auto* list = dynamic_cast<UIMenuBasic*>(m_chapterListMenu))
    {
        const auto* back = dynamic_cast<UIItemBasic*>(list->getChildComponent(StringID(BackItemId), false));
        if (back != nullptr && back->getActor() != nullptr)
            list->setBackFallbackItem(back->getActor()->getRef());
    }
    m_state = 1;
}

void LKF_ChapterMenu::onSceneInactive()
{
    m_state = 0;
    m_menuType &= ~static_cast<u32>(MenuType_Unmaskable);
    if (UIMenuManager* menus = menuManager())
        menus->hideUIMenu(StringID(ChapterListMenuId));
    m_chapterListMenu = nullptr;
    UIMenuBasic::onSceneInactive();
}

void LKF_ChapterMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (m_state == 1)
        updateChapterMenuPage();
}

void LKF_ChapterMenu::updateChapterMenuPage()
{
    if (getValidateItem(true) != nullptr)
        return;
    if (getBackItem(false) != nullptr)
        resetValidateState();
}
} // namespace ZOR
