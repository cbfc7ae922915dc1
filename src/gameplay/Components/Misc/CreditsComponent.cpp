#include "gameplay/Components/Misc/CreditsComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <cmath>

namespace ZOR
{
void CreditsDatum::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->OpenGroup("text"))
    {
        m_text.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("style", m_style);
}

// ---- template

CreditsComponent_Template::CreditsComponent_Template()
{
    m_styles.push_back(FontTextArea::Style());
}

void CreditsComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("styles", m_styles, flags);
    serializer->Serialize("entries", m_entries, flags);
}

void CreditsComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    setStylesLoaded(m_styles, true, *this);
}

void CreditsComponent_Template::onTemplateDelete(bool keep)
{
    setStylesLoaded(m_styles, false, *this);
    ActorComponent_Template::onTemplateDelete(keep);
}

// ---- component

CreditsComponent::CreditsComponent()
{
    reset();
}

CreditsComponent::~CreditsComponent()
{
    reset();
}

void CreditsComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("lineMaxWidth", m_lineMaxWidth);
    serializer->Serialize("visibleHeight", m_visibleHeight);
    serializer->Serialize("scrollSpeed", m_scrollSpeed);
    serializer->Serialize("fontScale", m_fontScale);
    serializer->Serialize("lineSpacing", m_lineSpacing);
}

const CreditsComponent_Template* CreditsComponent::getCreditsTemplate() const
{
    return getTemplateAs<CreditsComponent_Template>();
}

const FontTextArea::Style* CreditsComponent::getStyle(u32 code) const
{
    const CreditsComponent_Template* tpl = getCreditsTemplate();
    if (tpl == nullptr || tpl->m_styles.empty())
        return nullptr;
    return &tpl->m_styles[(code % ContinueLineCode) % tpl->m_styles.size()];
}

void CreditsComponent::destroyLine(CreditsLine& line)
{
    for (FontTextArea* area : line.m_areas)
    {
        area->clear();
        delete area;
    }
    line.m_areas.clear();
}

void CreditsComponent::stop()
{
    m_elapsed = -1.0f;
}

void CreditsComponent::reset()
{
    m_elapsed = 0.0f;
    for (CreditsLine& line : m_lines)
        destroyLine(line);
    m_lines.clear();
    for (CreditsDatum& entry : m_entries)
        entry.m_shownCount = 0;
}

bool CreditsComponent::CheckCreditsEnd()
{
    if (m_entries.empty())
        return true;
    if (!m_lines.empty())
        return false;
    for (const CreditsDatum& entry : m_entries)
        if (entry.m_shownCount == 0)
            return false;
    return true;
}

void CreditsComponent::dropLinesAbove(f32 top)
{
    for (u32 i = 0; i < m_lines.size();)
    {
        bool gone = true;
        for (const FontTextArea* area : m_lines[i].m_areas)
            gone = gone && area->getPosition().y - area->getSize() * 0.5f > top;
        if (!gone)
        {
            ++i;
            continue;
        }
        destroyLine(m_lines[i]);
        m_lines.erase(m_lines.begin() + i);
    }
}

u32 CreditsComponent::firstUnshownEntry() const
{
    u32 index = 0;
    while (index < m_entries.size() && m_entries[index].m_shownCount != 0)
        ++index;
    return index;
}

void CreditsComponent::continueLastLine(const CreditsDatum& entry)
{
    for (u32 i = m_lines.size(); i-- > 0;)
    {
        if (m_lines[i].m_areas.empty())
            continue;
        FontTextArea* last = m_lines[i].m_areas.back();
        String8 text = last->getText();
        text += " ";
        text += entry.m_text.getText(m_actor);
        last->setText(text);
        break;
    }
}

FontTextArea* CreditsComponent::newLineArea(const CreditsDatum& entry, const FontTextArea::Style& style, f32 size) const
{
    auto* area = new FontTextArea();
    area->setOwner(m_actor);
    area->setMaxWidth(m_lineMaxWidth);
    area->setText(entry.m_text.getText(m_actor));
    area->setStyle(style);
    area->setVAlignment(FONT_ALIGN_BOTTOM);
    area->setHAlignment(style.m_hAlignment);
    area->setSize(size);
    area->setArea(Vec2d(-1.0f, -1.0f));
    return area;
}

void CreditsComponent::updateLayout(f32 dt)
{
    if (m_actor == nullptr)
        return;
    const Vec3d origin = m_actor->getPos();
    m_scrollSpeed = std::fabs(m_scrollSpeed);
    const f32 speed = m_scrollSpeed;
    f32 next = origin.y;
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
        {
            const f32 y = area->getPosition().y + speed * dt;
            area->setPosition(Vec3d(origin.x, y, origin.z));
            next = y - (area->getSize() * 0.5f + m_lineSpacing);
        }
    if (!(speed > 0.0f))
        return;

    const f32 top = origin.y + m_visibleHeight;
    dropLinesAbove(top);

    u32 index = firstUnshownEntry();
    while (next >= origin.y && index < m_entries.size())
    {
        const FontTextArea::Style* style = getStyle(m_entries[index].m_style);
        if (style == nullptr)
            break;
        CreditsDatum& entry = m_entries[index];
        ++entry.m_shownCount;
        if (entry.m_style >= ContinueLineCode && !m_lines.empty())
        {
            continueLastLine(entry);
        }
        else
        {
            const f32 size = style->m_size * m_fontScale;
            FontTextArea* area = newLineArea(entry, *style, size);
            const f32 y = next - size * 0.5f;
            area->setPosition(Vec3d(origin.x, y, origin.z));
            next = y - (size * 0.5f + m_lineSpacing);
            CreditsLine line;
            line.m_areas.push_back(area);
            m_lines.push_back(line);
        }
        if (next < origin.y)
            break;
        ++index;
    }
}

void CreditsComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec3d origin = m_actor->getPos();
    AABB box(Vec2d(origin.x - m_lineMaxWidth * 0.5f, origin.y));
    box.grow(Vec2d(origin.x + m_lineMaxWidth * 0.5f, origin.y + m_visibleHeight));
    m_actor->growAABB(box);
}

void CreditsComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_elapsed < 0.0f)
        return;
    m_elapsed += dt;
    updateLayout(dt);
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
            area->Update(dt);
    updateAABB();
    if (!CheckCreditsEnd())
        return;
    stop();
    EventCreditsDone done;
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&done);
}

void CreditsComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
            area->Draw(views, 0.0f, m_actor->getRef());
}

void CreditsComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (const CreditsComponent_Template* tpl = getCreditsTemplate())
        m_entries = tpl->m_entries;
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    reset();
}

void CreditsComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    reset();
}

void CreditsComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
            area->setIsActive(true);
}

void CreditsComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
            area->setIsActive(false);
}

void CreditsComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return;
    reset();
    if (!static_cast<const EventTrigger*>(event)->getActivated())
        stop();
}
} // namespace ZOR
