#include "gameplay/Components/Misc/SaveNotificationComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>

namespace ZOR
{
namespace
{
const Adapter_Savegame* savegame()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_savegameAdapter : nullptr;
}

bool isSaving()
{
    const Adapter_Savegame* adapter = savegame();
    return adapter != nullptr && adapter->isSaving();
}
} // namespace

void SaveNotificationComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("minDisplayTime", m_minDisplayTime);
    serializer->Serialize("screenAnchor", m_screenAnchor);
}

void SaveNotificationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->SerializeContainerDesc("saveReasons", 0, nullptr, "uint", false);
    serializer->Serialize("saveReasons", m_saveReasons, flags);
}

SaveNotificationComponent::~SaveNotificationComponent()
{
    hide();
    if (m_registered && GameManager::s_instance != nullptr)
        GameManager::s_instance->setSaveNotificationActor(ActorRef());
}

const SaveNotificationComponent_Template* SaveNotificationComponent::getNotificationTemplate() const
{
    return getTemplateAs<SaveNotificationComponent_Template>();
}

void SaveNotificationComponent::getCaptionFromReason(u32 reason, String8& caption)
{
    (void)reason;
    caption = String8();
}

void SaveNotificationComponent::sendShow(f32 alpha, f32 time)
{
    if (m_actor == nullptr)
        return;
    // Both alpha flags set: the graphic components (the icon) fade their own
    // alpha to the target, not only the text box.
    EventShow event(alpha, time);
    event.setApplyAlpha(true);
    event.setAlphaRelative(true);
    m_actor->onEvent(&event);
}

void SaveNotificationComponent::show()
{
    if (!isShown())
    {
        UITextBox* text = m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
        if (text != nullptr)
        {
            String8 caption;
            if (isSaving())
                getCaptionFromReason(savegame()->getSaveReason(), caption);
            text->setText(caption);
        }
        sendShow(1.0f, FadeTime);
    }
    m_displayTimer = 0.0f;
}

void SaveNotificationComponent::hide()
{
    if (!isShown())
        return;
    sendShow(0.0f, FadeTime);
    m_displayTimer = IdleTimer;
}

void SaveNotificationComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor != nullptr && GameManager::s_instance != nullptr)
    {
        GameManager::s_instance->setSaveNotificationActor(m_actor->getRef());
        m_registered = true;
    }
}

void SaveNotificationComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    if (UIComponent* ui = m_actor->GetComponent<UIComponent>())
        ui->setIsDisplay(true);
    if (UITextBox* text = m_actor->GetComponent<UITextBox>())
        text->setIsVisible(true);
}

void SaveNotificationComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    m_actor->setIsRunning(true);
    sendShow(0.0f, 0.0f);
}

void SaveNotificationComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    const bool saving = isSaving();
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    const bool bootWarning = messages != nullptr && messages->_isWarningBootMessageBeingDisplayed();
    if (m_displayTimer >= 0.0f)
        m_displayTimer += dt;
    const bool shown = isShown();
    if (m_actor->isRunning() && shown)
    {
        const SaveNotificationComponent_Template* tpl = getNotificationTemplate();
        const f32 minTime = tpl != nullptr ? tpl->m_minDisplayTime : 2.0f;
        if (!saving && !bootWarning && m_displayTimer > minTime)
            hide();
        return;
    }
    if (bootWarning && messages->isDisplayingError())
    {
        show();
        return;
    }
    if (!saving || shown)
        return;
    const u32 reason = savegame()->getSaveReason();
    if (m_saveReasons.empty() || std::find(m_saveReasons.begin(), m_saveReasons.end(), reason) != m_saveReasons.end())
        show();
}
} // namespace ZOR
