#include "engine/subtitles/Subtitles.h"

#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/display/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr f32 EmptyEntryEnd = 10.0f;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads a decimal as "%d" (or "%u" without a sign) does: leading blanks, an
// optional sign, at least one digit. The value saturates instead of
// overflowing. False when no digit was read (pos unchanged).
[[nodiscard]] bool readInteger(const char* text, u32 length, u32& pos, bool allowSign, i64& out)
{
    u32 p = pos;
    while (p < length && isBlank(text[p]))
        ++p;
    bool negative = false;
    if (allowSign && p < length && (text[p] == '-' || text[p] == '+'))
    {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= length || text[p] < '0' || text[p] > '9')
        return false;
    i64 value = 0;
    while (p < length && text[p] >= '0' && text[p] <= '9')
    {
        value = std::min<i64>(value * 10 + (text[p] - '0'), Subtitles::MaxSeconds * 1000);
        ++p;
    }
    out = negative ? -value : value;
    pos = p;
    return true;
}

// Matches a literal after optional blanks when it starts with a blank in the
// format (" -->") and exactly otherwise, as scanf does.
[[nodiscard]] bool readLiteral(const char* text, u32 length, u32& pos, const char* literal)
{
    u32 p = pos;
    for (const char* l = literal; *l; ++l)
    {
        if (*l == ' ')
        {
            while (p < length && isBlank(text[p]))
                ++p;
            continue;
        }
        if (p >= length || text[p] != *l)
            return false;
        ++p;
    }
    pos = p;
    return true;
}

i32 findNewline(const char* text, u32 length, u32 from)
{
    for (u32 i = from; i < length; ++i)
        if (text[i] == '\n')
            return static_cast<i32>(i);
    return -1;
}
} // namespace

f32 Subtitles::toSeconds(i64 hours, i64 minutes, i64 seconds, i64 milliseconds)
{
    auto clamp = [](i64 v) { return std::max(-MaxSeconds, std::min(MaxSeconds, v)); };
    hours = clamp(hours);
    minutes = clamp(minutes);
    seconds = clamp(seconds);
    const i64 whole = clamp(hours * 3600 + minutes * 60 + seconds);
    const i64 ms = clamp(milliseconds);
    return static_cast<f32>(static_cast<f64>(whole) + static_cast<f64>(ms) * 0.001);
}

Subtitles::Subtitles(const FontTemplate* font)
{
    m_textStyle.m_fontSet.m_default = Path("EngineData/Misc/Fonts/font02.tfn");
    m_textStyle.m_fontSet.m_japanese = Path("EngineData/Misc/Fonts/font02_jap.tfn");
    m_textStyle.m_fontSet.m_simplifiedChinese = Path("EngineData/Misc/Fonts/font03_chn.tfn");
    m_textStyle.m_size = 90.0f;
    m_textStyle.m_shadowOffset = Vec2d(2.0f, 2.0f);
    // A font given by the manager stands in for the style's own.
    if (font != nullptr)
        m_textStyle.m_font = font;
    else
        m_textStyle.onLoaded(nullptr);
    m_textArea.m_screenSpace = true;
    m_textArea.setStyle(m_textStyle);
    m_textArea.setAlignment(FONT_ALIGN_CENTER, FONT_ALIGN_BOTTOM);
    m_textArea.m_anchor = 6;
}

Subtitles::~Subtitles()
{
    m_textStyle.onUnLoaded(nullptr);
    m_textArea.clear();
    m_entries.clear();
}

void Subtitles::open(const char* text, SoundPlayingID soundId, const videoHandle* video)
{
    m_soundId = soundId;
    m_video = video;
    m_currentIndex = -1;
    m_searchIndex = -1;
    m_entries.clear();
    const u32 length = text != nullptr ? static_cast<u32>(std::strlen(text)) : 0u;
    if (length != 0)
        parse(text, length);
    if (m_entries.empty())
    {
        Srt whole;
        whole.startTime = 0.0f;
        whole.endTime = EmptyEntryEnd;
        whole.text = length != 0 ? String8(text, length) : String8("Empty text !");
        m_entries.push_back(whole);
    }
}

void Subtitles::parse(const char* text, u32 length)
{
    u32 pos = 0;
    for (;;)
    {
        i64 number = 0;
        if (!readInteger(text, length, pos, false, number))
            return;
        const i32 numberEnd = findNewline(text, length, pos);
        if (numberEnd < 0)
            return;
        u32 p = static_cast<u32>(numberEnd) + 1;
        // Every field starts at 0: a timing line cut short keeps zeros.
        i64 t[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        static const char* const Separators[8] = {"", ":", ":", ",", " -->", ":", ":", ","};
        if (!readInteger(text, length, p, true, t[0]))
            return;
        for (u32 i = 1; i < 8; ++i)
            if (!readLiteral(text, length, p, Separators[i]) || !readInteger(text, length, p, true, t[i]))
                break;
        const i32 timingEnd = findNewline(text, length, static_cast<u32>(numberEnd) + 1);
        if (timingEnd < 0)
            return;
        const u32 textStart = static_cast<u32>(timingEnd) + 1;
        u32 textEnd = length;
        for (u32 line = textStart;;)
        {
            const i32 lineEnd = findNewline(text, length, line);
            if (lineEnd < 0)
            {
                textEnd = length;
                break;
            }
            const u32 after = static_cast<u32>(lineEnd) + 1;
            u32 r = after;
            while (r < length && text[r] == '\r')
                ++r;
            if (after >= length || text[after] == '\n' || r >= length || text[r] == '\n')
            {
                textEnd = after;
                break;
            }
            line = after;
        }
        Srt entry;
        entry.startTime = toSeconds(t[0], t[1], t[2], t[3]);
        entry.endTime = toSeconds(t[4], t[5], t[6], t[7]);
        entry.text = String8(text + textStart, textEnd - textStart);
        m_entries.push_back(entry);

        const i32 blank = findNewline(text, length, textEnd);
        if (blank < 0)
            return;
        pos = static_cast<u32>(blank) + 1;
        if (pos >= length)
            return;
    }
}

void Subtitles::update(f32 t)
{
    if (std::fabs(t - m_clockTime) <= 0.00001f)
        return;
    m_clockTime = t;
    const GFXAdapter* adapter = GFXAdapter::getptr();
    const f32 screenWidth = adapter != nullptr && adapter->getScreenWidth() != 0
                                ? static_cast<f32>(adapter->getScreenWidth())
                                : ReferenceWidth;
    const f32 s = screenWidth / ReferenceWidth * m_textScale;
    m_textArea.setLocalScale(Vec2d(s, s));
    if (m_searchIndex == -1)
    {
        if (m_entries.empty())
            return;
        m_searchIndex = 0;
    }
    if (t < m_entries[static_cast<u32>(m_searchIndex)].startTime)
        m_searchIndex = 0;
    for (u32 i = static_cast<u32>(m_searchIndex); i < m_entries.size(); ++i)
    {
        const Srt& entry = m_entries[i];
        if (entry.startTime > t)
            break;
        if (t <= entry.endTime)
        {
            m_currentIndex = static_cast<i32>(i);
            m_searchIndex = static_cast<i32>(i);
            return;
        }
    }
    m_currentIndex = -1;
}

bool Subtitles::isEndReached() const
{
    if (m_soundId != SoundPlayingID_Invalid)
    {
        const Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::_instance;
        if (audio == nullptr || !audio->isPlaying(m_soundId))
            return true;
    }
    if (m_video != nullptr)
    {
        const VideoAdapter* video = VideoAdapter::_instance;
        if (video == nullptr || !video->isPlaying(m_video))
            return true;
    }
    return !m_entries.empty() && m_clockTime > m_entries.back().endTime;
}

bool Subtitles::render(f32 logicDt)
{
    m_textArea.setText(String8());
    if (m_currentIndex != -1)
        m_textArea.setText(m_entries[static_cast<u32>(m_currentIndex)].text);
    View* main = View::m_mainView;
    View* current = View::m_currentView;
    if (main != nullptr)
        m_textArea.setPosition(Vec3d(static_cast<f32>(main->getViewportWidth()) * 0.5f,
                                     static_cast<f32>(main->getViewportHeight()) * 0.93f, 25.0f));
    m_textArea.Update(logicDt);
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (current == nullptr || adapter == nullptr)
        return false;
    vector<View*> views;
    views.push_back(current);
    m_textArea.Draw(views, 0.0f, ObjectRef());
    return true;
}
} // namespace ZOR
