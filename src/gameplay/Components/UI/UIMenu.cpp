#include "gameplay/Components/UI/UIMenu.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"

#include <initializer_list>

namespace ZOR
{
UIMenuManager* UIMenu::menuManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

void UIMenu::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItem");
    UIItem::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItem");
    serializer->Serialize("keepResourcesLoaded", m_keepResourcesLoaded);
    serializer->Serialize("backgroundFadeTime", m_backgroundFadeTime);
    i32 type = static_cast<i32>(m_initialMenuType);
    serializer->SerializeEnumBegin("initialMenuType", type);
    for (i32 value : {0, 2, 1, 257, 258, 10, 42, 26, 14, 46, 30, 6, 1026, 1050})
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
    m_initialMenuType = static_cast<u32>(type);
}

void UIMenu_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItem_Template");
    UIItem_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItem_Template");
}

void UIMenu::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIItem::onActorLoaded(hotReload);
    m_menuType = m_initialMenuType;
    if (m_actor != nullptr)
        m_actor->registerEvent(EventShow::GetClassCRCStatic(), static_cast<IEventListener*>(this));
}

void UIMenu::onEvent(Event* event)
{
    UIItem::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !event->IsClassCRC(EventShow::GetClassCRCStatic()))
        return;
    const BindHandler::ChildList& children = m_actor->getBindHandler().getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        if (Actor* child = ActorRef(children[i]).getActor())
            child->onEvent(event);
    }
}

void UIMenu::onFinalizeLoad()
{
    UIItem::onFinalizeLoad();
    if (!hasUIParent())
    {
        if (UIMenuManager* manager = menuManager())
            manager->registerUIMenu(this);
    }
}

void UIMenu::onStartDestroy(bool hotReload)
{
    UIItem::onStartDestroy(hotReload);
    if (!hasUIParent())
    {
        if (UIMenuManager* manager = menuManager())
            manager->unregisterUIMenu(this);
    }
}

void UIMenu::onBecomeActive()
{
    UIItem::onBecomeActive();
    m_timeDisplayed = 0.0f;
    if ((m_menuType & MenuType_Modal) != 0 && (m_menuType & MenuType_NoInput) == 0)
    {
        if (UIMenuManager* manager = menuManager())
            manager->pausePlayers(true);
    }
}

void UIMenu::onBecomeInactive()
{
    if ((m_menuType & MenuType_Modal) != 0 && (m_menuType & MenuType_NoInput) == 0)
    {
        if (UIMenuManager* manager = menuManager())
            manager->pausePlayers(false);
    }
    m_timeDisplayed = -1.0f;
    UIItem::onBecomeInactive();
}

void UIMenu::Update(f32 dt)
{
    UIItem::Update(dt);
    m_timeDisplayed += dt;
}

void UIMenu::setIsMasked(bool masked)
{
    if (masked && (m_menuType & MenuType_Unmaskable) != 0)
        return;
    UIItem::setIsMasked(masked);
}

void UIMenu::setCanBack(bool canBack)
{
    if (canBack == m_canBack)
        return;
    m_canBack = canBack;
    onCanBack((m_menuType & MenuType_CanBack) != 0 && m_canBack);
}

void UIMenu::setCanValidate(bool canValidate)
{
    if (canValidate == m_canValidate)
        return;
    m_canValidate = canValidate;
    onCanValidate(canValidate);
}

StringID UIMenu::switchInputGet(const StringID& input) const
{
    const auto it = m_inputRemap.find(input);
    return it != m_inputRemap.end() ? it->second : input;
}

Vec2d UIMenu::getInputDirection(const StringID& input)
{
    switch (input.getId())
    {
    case InputRight:
        return Vec2d(1.0f, 0.0f);
    case InputLeft:
        return Vec2d(-1.0f, 0.0f);
    case InputDown:
        return Vec2d(0.0f, 1.0f);
    case InputUp:
        return Vec2d(0.0f, -1.0f);
    default:
        return Vec2d(0.0f, 0.0f);
    }
}
} // namespace ZOR
