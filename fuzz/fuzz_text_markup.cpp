// Reads arbitrary bytes as the text of a text area with its inline markup
// (colours, sizes, scales, effects, marks, ruby, line ends, actors, icons),
// laid out in an area whose size, alignment, displayed character count and
// scrolling the first bytes choose, with an actor host that has every actor
// and makes them ready at once. Every block, line and measure stays finite
// and every index points inside its list.
#include "FuzzFont.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/display/FontTextArea.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

using namespace ZOR;
using Fuzz::check;

namespace
{
class Host : public FontTextAreaActorHost
{
public:
    bool actorExists(const Path&) override { return true; }
    u32 spawnActor(const Path&, const Vec3d&) override { return ++m_next; }
    bool isAlive(u32 actor) override { return actor != 0; }
    bool isReady(u32, const Vec3d&, bool) override { return true; }
    void measure(u32 actor, AABB& box, Vec2d& scale) override
    {
        box = AABB(Vec2d(-1.0f, -static_cast<f32>(actor % 7)), Vec2d(static_cast<f32>(actor % 5), 2.0f));
        scale = Vec2d(1.0f, 1.0f);
    }
    void setEnabled(u32, bool) override {}
    void place(u32, const Vec3d& position, const Vec2d&, f32, f32) override
    {
        check(std::isfinite(position.x) && std::isfinite(position.y));
    }
    void draw(u32, const vector<View*>&, f32, u32) override {}
    void destroyActor(u32 actor) override { check(actor != 0 && actor <= m_next); }
    void updateSpawners() override {}
    void sendShow(u32, f32) override {}
    void sendViewportVisibility(u32, u32) override {}

    u32 m_next = 0;
};

bool finite(const Vec2d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 4 || size > (1u << 16))
        return 0;
    static FontTemplate* font = []
    {
        String8::createThreadsData();
        auto* made = new FontTemplate();
        Fuzz::fillFont(*made);
        return made;
    }();

    const u8 shape = data[0];
    const u8 align = data[1];
    const u8 shown = data[2];
    const u8 mode = data[3];
    Host host;
    {
        FontTextArea area;
        if (mode & 1)
            area.setActorHost(&host);
        area.m_screenSpace = (mode & 2) != 0;
        area.setPlainText((mode & 4) != 0);
        area.setAutoScrollXLoop((mode & 8) != 0);
        FontTextArea::Style style;
        style.m_font = font;
        style.m_size = 4.0f + static_cast<f32>(mode >> 4) * 3.0f;
        style.m_hAlignment = align % 4;
        style.m_vAlignment = (align >> 2) % 3;
        style.m_lineSpacing = static_cast<f32>((align >> 4) % 4) * 2.0f - 3.0f;
        style.m_charSpacing = static_cast<f32>(align >> 6) - 1.0f;
        area.setStyle(style);
        // Unbounded, or a box from 8 to 256 units wide.
        if (shape != 0)
            area.setArea(Vec2d(8.0f * static_cast<f32>(shape % 32 + 1), 4.0f * static_cast<f32>(shape / 32 + 1)));
        if (shown != 0)
            area.setDisplayedCharCount(static_cast<i32>(shown) - 2);
        area.setText(String8(reinterpret_cast<const char*>(data + 4), static_cast<u32>(size - 4)));
        for (f32 dt : {0.0f, 0.5f, 3.0f})
        {
            area.Update(dt);
            const u32 texts = area.getFontTexts().size();
            for (const FontTextArea::FontTextBlock& block : area.getBlocks())
            {
                check(finite(block.m_position) && finite(block.m_size) && finite(block.m_offset));
                check(block.m_lineIndex >= -1 && block.m_lineIndex < static_cast<i32>(area.getLines().size()));
                check(block.m_fontTextIndex >= -1 && block.m_fontTextIndex < static_cast<i32>(texts));
            }
            u32 blocks = 0;
            for (const FontTextArea::LineData& line : area.getLines())
            {
                check(std::isfinite(line.m_width) && std::isfinite(line.m_height));
                blocks += line.m_blockCount;
            }
            check(blocks <= area.getBlocks().size());
            check(finite(area.getTextAreaBound()));
        }
        area.setText(String8("x"));
        area.Update(0.0f);
    }
    return 0;
}
