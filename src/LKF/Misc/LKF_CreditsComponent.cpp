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
    dropLinesAbove(top);

    const f32 width = m_lineMaxWidth;
    const f32 leftWidth = m_columnSplitOffset + (width - m_columnGap) * 0.5f;
    const f32 leftCentre = m_columnSplitOffset + origin.x - leftWidth * 0.5f;
    u32 index = firstUnshownEntry();
    for (; cursor.y >= origin.y && index < m_entries.size(); ++index)
    {
        CreditsDatum& entry = m_entries[index];
        const FontTextArea::Style* style = getStyle(entry.m_style);
        if (style == nullptr)
            break;
        ++entry.m_shownCount;
        if (entry.m_style >= ContinueLineCode && !m_lines.empty())
        {
            continueLastLine(entry);
            continue;
        }

        const f32 size = style->m_size * m_fontScale;
        FontTextArea* area = newLineArea(entry, *style, size);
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
