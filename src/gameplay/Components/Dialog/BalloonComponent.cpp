#include "gameplay/Components/Dialog/BalloonComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/UTF8.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>

namespace ZOR
{
void BalloonComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("boundsHalfExtents", m_boundsHalfExtents);
    serializer->Serialize("is3D", m_is3D);
}

void BalloonComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void BalloonComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventInstructionDialog::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventInstructionDialogIsFinish::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBreakDialog::GetClassCRCStatic(), this);
    m_textBox = m_actor->GetComponent<TextBoxComponent>();
    m_uiTextBox = m_actor->GetComponent<UITextBox>();
    m_renderBox = m_actor->GetComponent<RenderBoxComponent>();
    m_textScaler = m_actor->GetComponent<TextAnimScaleComponent>();
    const auto* tpl = getTemplateAs<BalloonComponent_Template>();
    const bool is3D = tpl != nullptr && tpl->m_is3D;
    if (m_textScaler == nullptr || (is3D ? m_textBox == nullptr : m_uiTextBox == nullptr))
        ZOR_LOG_WARNING("balloon: no %s or TextAnimScaleComponent on the balloon actor; its lines are not shown",
                        is3D ? "TextBoxComponent" : "UITextBox");
}

void BalloonComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
    {
        auto* line = static_cast<EventInstructionDialog*>(event);
        const auto* tpl = getTemplateAs<BalloonComponent_Template>();
        const bool is3D = tpl != nullptr && tpl->m_is3D;
        // Without its text box or its text scaler the balloon cannot show a
        // line: the message stays unhandled.
        if (m_textScaler == nullptr || (is3D ? m_textBox == nullptr : m_uiTextBox == nullptr))
            return;
        if (is3D)
            processLine(*m_textBox, *line, false);
        else
            processLine(*m_uiTextBox, *line, true);
    }
    else if (event->IsClassCRC(EventInstructionDialogIsFinish::GetClassCRCStatic()))
        m_displaying = false;
    else if (event->IsClassCRC(EventBreakDialog::GetClassCRCStatic()))
    {
        m_displaying = false;
        if (m_actor != nullptr)
            m_actor->requestDestruction();
    }
}

template <typename Box>
void BalloonComponent::processLine(Box& box, EventInstructionDialog& line, bool screenSpace)
{
    const f32 unit = screenSpace ? PixelsPerUnit : 1.0f;
    FontTextArea& area = box.getTextArea();
    if (line.getIsNewLine())
    {
        box.setIsDisplay(false);
        m_textScaler->m_resizeEnabled = false;
        box.setStyle(line.getMood());
        if (line.getTextSize() > 0.0f)
            box.setSize(line.getTextSize());
        area.setArea(Vec2d(line.getMaxWidth() * unit, -1.0f));
        if (screenSpace)
            box.setSize(box.getSize() * unit);
        box.setText(line.getText().m_literalText);
        box.setActorScaleFactor(line.getScale());
        line.setHandled(true);
        m_measurePending = true;
    }
    else
    {
        if (m_measurePending)
        {
            if (area.isWorkPending())
            {
                // Not laid out yet: the speaker sends the message again.
                m_displaying = true;
                return;
            }
            const f32 width = area.getTextWidth(0, -1);
            m_textAreaSize =
                Vec2d(screenSpace ? std::min(width, line.getMaxWidth() * unit) : width, area.getTextHeight(0, -1));
            m_measurePending = false;
        }
        if (m_textAreaSize != Vec2d(0.0f, 0.0f))
            area.setArea(m_textAreaSize);
        box.setIsDisplay(true);
        m_textScaler->m_resizeEnabled = true;
        // The area counts characters: the revealed text's bytes are not its length.
        const String8& shown = line.getText().m_literalText;
        area.setDisplayedCharCount(static_cast<i32>(utf8CharacterCount(shown.cStr(), shown.getLen())));
        line.setHandled(true);
    }
    m_displaying = true;
}

void BalloonComponent::setEnable(bool display, bool hard)
{
    const auto* tpl = getTemplateAs<BalloonComponent_Template>();
    const bool is3D = tpl != nullptr && tpl->m_is3D;
    UIComponent* box = is3D ? static_cast<UIComponent*>(m_textBox) : static_cast<UIComponent*>(m_uiTextBox);
    if (box != nullptr)
        box->setIsDisplay(display);
    if ((hard || box == nullptr) && m_actor != nullptr)
        m_actor->setIsRunning(display);
}

void BalloonComponent::Update(f32 dt)
{
    (void)dt;
    const auto* tpl = getTemplateAs<BalloonComponent_Template>();
    if (tpl == nullptr || !tpl->m_is3D || m_actor == nullptr)
        return;
    AABB box = m_actor->getAABB();
    const Vec2d position = m_actor->get2DPos();
    box.grow(position - tpl->m_boundsHalfExtents);
    box.grow(position + tpl->m_boundsHalfExtents);
    m_actor->setAABB(box);
}
} // namespace ZOR
