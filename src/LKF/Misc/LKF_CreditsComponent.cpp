#include "LKF/Misc/LKF_CreditsComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void LKF_CreditsComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("CreditsComponent");
    CreditsComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("CreditsComponent");
    serializer->Serialize("columnGap", m_columnGap);
    serializer->Serialize("columnSplitOffset", m_columnSplitOffset);
    serializer->Serialize("rightColumnMargin", m_rightColumnMargin);
}

void LKF_CreditsComponent::updateLayout(f32 dt)
{
    if (m_actor == nullptr)
        return;
    const Vec3d origin = m_actor->getPos();
    m_scrollSpeed = std::fabs(m_scrollSpeed);
    const f32 speed = m_scrollSpeed;

    // Scroll: every area keeps its own column and depth.
    Vec3d cursor = origin;
    for (CreditsLine& line : m_lines)
        for (FontTextArea* area : line.m_areas)
        {
            const Vec3d pos = area->getPosition();
            const f32 y = pos.y + speed * dt;
            area->setPosition(Vec3d(pos.x, y, pos.z));
            cursor.y = y - area->getSize() * 0.5f - m_lineSpacing;
        }
    if (!(speed > 0.0f))
        return;

    const f32 top = origin.y + m_visibleHeight;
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

    const f32 width = m_lineMaxWidth;
    const f32 leftWidth = m_columnSplitOffset + (width - m_columnGap) * 0.5f;
    const f32 leftCentre = m_columnSplitOffset + origin.x - leftWidth * 0.5f;
    u32 index = 0;
    while (index < m_entries.size() && m_entries[index].m_shownCount != 0)
        ++index;
    for (; cursor.y >= origin.y && index < m_entries.size(); ++index)
    {
        CreditsDatum& entry = m_entries[index];
        const FontTextArea::Style* style = getStyle(entry.m_style);
        if (style == nullptr)
            break;
        ++entry.m_shownCount;
        if (entry.m_style >= ContinueLineCode && !m_lines.empty())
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
            continue;
        }

        auto* area = new FontTextArea();
        area->setMaxWidth(width);
        area->setText(entry.m_text.getText(m_actor));
        area->setStyle(*style);
        area->setVAlignment(FONT_ALIGN_BOTTOM);
        area->setHAlignment(style->m_hAlignment);
        const f32 size = style->m_size * m_fontScale;
        area->setSize(size);
        area->setArea(Vec2d(-1.0f, -1.0f));
        const f32 y = cursor.y - size * 0.5f;
        if (entry.m_style == LeftCellStyle)
        {
            area->setMaxWidth(leftWidth);
            area->setArea(Vec2d(leftWidth, -1.0f));
            area->setHAlignment(FONT_ALIGN_RIGHT);
            area->setPosition(Vec3d(leftCentre, y, cursor.z));
            // The row stays open for its right cell.
            cursor.y = y + size * 0.5f;
        }
        else if (entry.m_style == RightCellStyle || entry.m_style == RightCellContinuedStyle)
        {
            const f32 rightWidth = width - leftWidth - m_columnGap - m_columnPadding - m_rightColumnMargin * 0.5f;
            area->setMaxWidth(rightWidth);
            area->setArea(Vec2d(rightWidth, -1.0f));
            area->setHAlignment(FONT_ALIGN_LEFT);
            const f32 x =
                leftCentre + leftWidth * 0.5f + rightWidth * 0.5f + m_columnGap * 0.5f + m_rightColumnMargin * 0.5f;
            area->setPosition(Vec3d(x, y, cursor.z));
            cursor.y = y - size * 0.5f - m_lineSpacing;
        }
        else
        {
            area->setPosition(Vec3d(origin.x, y, origin.z));
            cursor.y = y - size * 0.5f - m_lineSpacing;
        }
        CreditsLine line;
        line.m_areas.push_back(area);
        m_lines.push_back(line);
    }
}
} // namespace ZOR
