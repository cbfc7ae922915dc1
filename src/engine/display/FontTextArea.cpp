#include "engine/display/FontTextArea.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/UITextManager.h"
#include "engine/display/FontTemplate.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr i32 AllChars = 999999;
// A size tag asking for a font size beyond this (or for no number at all, such
// as "nan" or "1e40") is ignored: the layout would not be finite.
constexpr f64 MaxMarkupFontSize = 10000.0;

u32 utf8Count(const String8& text)
{
    u32 count = 0;
    for (u32 pos = 0; pos < text.getLen(); ++count)
        FontTemplate::nextCodePoint(text.cStr(), text.getLen(), pos);
    return count;
}

// The first n characters of a text.
String8 utf8Prefix(const String8& text, u32 n)
{
    u32 pos = 0;
    for (u32 i = 0; i < n && pos < text.getLen(); ++i)
        FontTemplate::nextCodePoint(text.cStr(), text.getLen(), pos);
    return String8(text.cStr(), pos);
}

bool sameColor(const Color& a, const Color& b)
{
    return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

bool startsWith(const char* text, u32 length, u32 at, const char* opening)
{
    const u32 n = static_cast<u32>(std::strlen(opening));
    return at + n <= length && std::memcmp(text + at, opening, n) == 0;
}

// AARRGGBB from 1 to 8 (or more: the last 8 count) hex digits; false on any
// other character.
[[nodiscard]] bool readColor(const String8& content, Color& out)
{
    u32 value = 0;
    for (u32 i = 0; i < content.getLen(); ++i)
    {
        const char c = content.cStr()[i];
        u32 digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<u32>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<u32>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<u32>(c - 'A' + 10);
        else
            return false;
        value = (value << 4) | digit;
    }
    out = Color(static_cast<f32>((value >> 16) & 0xFF) / 255.0f, static_cast<f32>((value >> 8) & 0xFF) / 255.0f,
                static_cast<f32>(value & 0xFF) / 255.0f, static_cast<f32>((value >> 24) & 0xFF) / 255.0f);
    return true;
}

// The language texts are shown in (unknown without a localisation manager).
u32 currentTextLanguage()
{
    const Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    return static_cast<u32>(localisation != nullptr ? localisation->getTextLanguage() : ZOR_LANGUAGE_UNKNOWN);
}

// Japanese text in a style with a Japanese font gets a tenth of the style's
// size more between its lines and between a ruby and its base.
bool widensForJapanese(const FontTextArea::Style& style, u32 language)
{
    return language == ZOR_LANGUAGE_JAPANESE && !style.m_fontSet.m_japanese.isEmpty();
}

Vec2d transform2D(const Matrix44& m, const Vec2d& p)
{
    const Vec3d out = m.transformPoint(Vec3d(p.x, p.y, 0.0f));
    return Vec2d(out.x, out.y);
}
} // namespace

const Path& FontTextArea::FontSet::getPath(u32 language) const
{
    switch (language)
    {
    case ZOR_LANGUAGE_JAPANESE:
        return m_japanese;
    case ZOR_LANGUAGE_KOREAN:
        return m_korean;
    case ZOR_LANGUAGE_TRADITIONALCHINESE:
        return m_traditionalChinese;
    case ZOR_LANGUAGE_SIMPLIFIEDCHINESE:
        return m_simplifiedChinese;
    case ZOR_LANGUAGE_RUSSIAN:
        return m_russian;
    default:
        return m_default;
    }
}

const Path& FontTextArea::Style::getFontPath(u32 language) const
{
    const Path& own = m_fontSet.getPath(language);
    if (!own.isEmpty())
        return own;
    if (!m_fontSet.m_default.isEmpty())
        return m_fontSet.m_default;
    return m_fallbackFontPath;
}

void FontTextArea::FontSet::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("defaultFont", m_default);
    serializer->Serialize("japaneseFont", m_japanese);
    serializer->Serialize("koreanFont", m_korean);
    serializer->Serialize("traditionalChineseFont", m_traditionalChinese);
    serializer->Serialize("simplifiedChineseFont", m_simplifiedChinese);
    serializer->Serialize("russianFont", m_russian);
}

void FontTextArea::Style::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("fontPath", m_fallbackFontPath);
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("fontSet"))
    {
        m_fontSet.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("fontSize", m_size);
    serializer->Serialize("color", m_color);
    serializer->Serialize("shadowOffset", m_shadowOffset);
    serializer->Serialize("shadowColor", m_shadowColor);
    serializer->Serialize("lineSpacing", m_lineSpacing);
    serializer->Serialize("reserved", m_reserved);
    serializer->SerializeEnum("anchor", m_anchor);
    serializer->SerializeEnum("hAlignment", m_hAlignment);
    serializer->SerializeEnum("vAlignment", m_vAlignment);
    serializer->Serialize("gradient", m_fontShaderEnabled);
    serializer->Serialize("gradientSize", m_fontShaderParamA);
    serializer->Serialize("gradientMid", m_fontShaderParamB);
    serializer->Serialize("gradientColor", m_fontShaderColor);
    serializer->Serialize("charSpacing", m_charSpacing);
}

void FontTextArea::Style::onLoaded(ResourceContainer* container)
{
    onUnLoaded(container);
    Singletons* registry = Singletons::m_this;
    const u32 language = currentTextLanguage();
    if (widensForJapanese(*this, language))
        m_lineSpacing += 0.1f * m_size;
    const Path& path = getFontPath(language);
    TemplateDatabase* database = registry != nullptr ? registry->m_templateDatabase : nullptr;
    if (path.isEmpty() || database == nullptr)
        return;
    m_font = database->requestTemplate<FontTemplate>(path, ObjectRef());
    if (m_font != nullptr)
    {
        m_loadedFontPath = path;
        // The font's page textures load with the owner's resources.
        if (container != nullptr)
            container->addChild(m_font->getResourceContainer());
    }
    else
    {
        char text[Path::TextBufferSize];
        path.toBuffer(text);
        ZOR_LOG_ERROR("FontTextArea: the font %s could not be loaded: its texts draw nothing", text);
    }
}

void FontTextArea::Style::onUnLoaded(ResourceContainer* container)
{
    if (m_font == nullptr || m_loadedFontPath.isEmpty())
        return;
    if (container != nullptr)
        container->removeChild(m_font->getResourceContainer());
    Singletons* registry = Singletons::m_this;
    if (TemplateDatabase* database = registry != nullptr ? registry->m_templateDatabase : nullptr)
        database->releaseTemplate(m_loadedFontPath, ObjectRef());
    m_font = nullptr;
    m_loadedFontPath = Path();
}

FontTextArea::~FontTextArea()
{
    clear();
}

void FontTextArea::clear()
{
    if (m_actorHost != nullptr)
        for (const BlockActorData& entry : m_blockActors)
            if (entry.m_actor != 0 && m_actorHost->isAlive(entry.m_actor))
                m_actorHost->destroyActor(entry.m_actor);
    m_blockActors.clear();
    m_usedActors.clear();
    m_effectChains.clear();
    for (FontText& text : m_fontTexts)
        text.setEffectChain(nullptr);
    m_fontTexts.clear();
    m_blocks.clear();
    m_lines.clear();
    m_lineCount = -1;
    m_blockEffects.clear();
    m_areaEffects.clear();
    m_pendingAreaEffects.clear();
}

// ---- setters

void FontTextArea::rebuildDisplayText()
{
    if (m_autoScrollXLoop)
    {
        m_displayText = m_text;
        m_displayText += m_loopGapText;
        m_displayText += m_text;
        m_displayText += m_loopGapText;
    }
    else
        m_displayText = m_text;
}

void FontTextArea::setText(const String8& text)
{
    if (text.getLen() == m_text.getLen() && std::memcmp(text.cStr(), m_text.cStr(), text.getLen()) == 0)
        return;
    m_text = text;
    rebuildDisplayText();
    m_textDirty = true;
}

void FontTextArea::setStyle(const Style& style)
{
    if (style.m_font != m_font || style.m_size != m_size)
        m_textDirty = true;
    if (style.m_hAlignment != m_hAlignment || style.m_vAlignment != m_vAlignment)
        m_layoutDirty = true;
    m_font = style.m_font;
    m_size = style.m_size;
    m_hAlignment = style.m_hAlignment;
    m_vAlignment = style.m_vAlignment;
    m_color = style.m_color;
    m_shadowOffset = style.m_shadowOffset;
    m_shadowColor = style.m_shadowColor;
    m_anchor = style.m_anchor;
    m_lineSpacing = style.m_lineSpacing;
    m_charSpacing = style.m_charSpacing;
    m_fontShaderEnabled = style.m_fontShaderEnabled;
    m_fontShaderParamA = style.m_fontShaderParamA;
    m_fontShaderParamB = style.m_fontShaderParamB;
    m_fontShaderColor = style.m_fontShaderColor;
    m_rubySpacing = widensForJapanese(style, currentTextLanguage()) ? 0.1f * style.m_size : 0.0f;
}

void FontTextArea::setFont(const FontTemplate* font)
{
    if (font != m_font)
    {
        m_font = font;
        m_textDirty = true;
    }
}

void FontTextArea::setSize(f32 size)
{
    if (size != m_size)
    {
        m_size = size;
        m_textDirty = true;
    }
}

void FontTextArea::setArea(const Vec2d& area)
{
    if (area.x != m_area.x || area.y != m_area.y)
    {
        m_area = area;
        m_textDirty = true;
    }
}

void FontTextArea::setHAlignment(i32 alignment)
{
    if (alignment != m_hAlignment)
    {
        m_hAlignment = alignment;
        m_layoutDirty = true;
    }
}

void FontTextArea::setVAlignment(i32 alignment)
{
    if (alignment != m_vAlignment)
    {
        m_vAlignment = alignment;
        m_layoutDirty = true;
    }
}

void FontTextArea::setAlignment(i32 h, i32 v)
{
    setHAlignment(h);
    setVAlignment(v);
}

void FontTextArea::setActorHost(FontTextAreaActorHost* host)
{
    m_actorHost = host;
    if (host != nullptr && m_owner != nullptr)
        host->setOwner(m_owner);
}

void FontTextArea::setOwner(Actor* owner)
{
    if (owner == m_owner)
        return;
    m_owner = owner;
    if (m_actorHost != nullptr)
        m_actorHost->setOwner(owner);
    m_layoutDirty = true;
}

void FontTextArea::setPosition(const Vec3d& position)
{
    if (position.x != m_position.x || position.y != m_position.y || position.z != m_position.z)
    {
        m_position = position;
        m_transformDirty = true;
    }
}

void FontTextArea::setLocalScale(const Vec2d& scale)
{
    if (scale.x != m_scale.x || scale.y != m_scale.y)
    {
        m_scale = scale;
        m_transformDirty = true;
    }
}

void FontTextArea::setLocalAngle(f32 angle)
{
    if (angle != m_angle)
    {
        m_angle = angle;
        m_transformDirty = true;
    }
}

void FontTextArea::setMaxWidth(f32 width)
{
    if (width != m_maxWidth)
    {
        m_maxWidth = width;
        m_linesDirty = true;
    }
}

void FontTextArea::setDisplayedCharCount(i32 count)
{
    if (count == m_displayedCharCount)
        return;
    m_displayedCharCount = count;
    if (m_font == nullptr || m_textDirty || m_layoutDirty || m_linesDirty)
        return;
    buildTexts();
    placeTexts();
}

void FontTextArea::setAutoScrollXLoop(bool loop)
{
    if (loop == m_autoScrollXLoop)
        return;
    m_autoScrollXLoop = loop;
    rebuildDisplayText();
    m_textDirty = true;
}

void FontTextArea::setAutoScrollXLoopGap(u32 gap)
{
    if (gap == m_autoScrollXLoopGap)
        return;
    m_autoScrollXLoopGap = gap;
    m_loopGapText = String8();
    for (u32 i = 0; i < gap; ++i)
        m_loopGapText += ' ';
    if (m_autoScrollXLoop)
    {
        rebuildDisplayText();
        m_textDirty = true;
    }
}

void FontTextArea::addFontEffect(const FontEffect_Template* effectTemplate, u32 requiredMark, u32 excludedMark)
{
    if (effectTemplate == nullptr)
        return;
    FontEffect effect(effectTemplate);
    effect.activate(true);
    effect.m_markFilter = (requiredMark << 16) | (excludedMark & 0xFFFFu);
    m_pendingAreaEffects.push_back(effect);
}

void FontTextArea::clearFontEffects()
{
    m_pendingAreaEffects.clear();
    m_areaEffects.clear();
    m_linesDirty = true;
}

void FontTextArea::terminateFontEffect()
{
    m_pendingAreaEffects.clear();
    for (FontEffect& effect : m_areaEffects)
        effect.forceFinish();
}

// ---- per frame

void FontTextArea::Update(f32 dt)
{
    if (!m_pendingAreaEffects.empty())
    {
        for (const FontEffect& effect : m_pendingAreaEffects)
            m_areaEffects.push_back(effect);
        m_pendingAreaEffects.clear();
        m_linesDirty = true;
    }
    for (FontEffect& effect : m_blockEffects)
        effect.update(dt);
    for (FontEffect& effect : m_areaEffects)
        effect.update(dt);
    updateScroll(dt);
    if (m_actorHost != nullptr && !m_blockActors.empty())
        m_actorHost->updateSpawners();
    if (m_font == nullptr)
        return;

    if (m_textDirty)
    {
        m_usedActors.clear();
        m_effectChains.clear();
        m_fontTexts.clear();
        m_blocks.clear();
        m_lines.clear();
        // The "[fx:" effects belong to the old blocks: the new text starts
        // its own, and the list does not grow with every text.
        m_blockEffects.clear();
        parseBlocks();
        disposeUnusedActors();
        measureBlocks();
        m_textDirty = false;
        m_layoutDirty = false;
        m_linesDirty = true;
    }
    else if (m_layoutDirty)
    {
        measureBlocks();
        m_layoutDirty = false;
        m_linesDirty = true;
    }
    if (m_linesDirty && areActorsReady())
    {
        ++m_linePassCount;
        sizeActorBlocks();
        breakLines();
        alignBlocks();
        buildTexts();
        buildEffectChains();
        computeDisplayedLines();
        m_linesDirty = false;
        m_transformDirty = true;
    }
    if (m_transformDirty)
    {
        placeTexts();
        m_transformDirty = false;
        m_lastTransformTime = nextTimeStamp();
    }
    if (!m_linesDirty)
        placeActors();
}

// ---- embedded actors

bool FontTextArea::isUsed(u32 actor) const
{
    return std::find(m_usedActors.begin(), m_usedActors.end(), actor) != m_usedActors.end();
}

void FontTextArea::addPreSpawnedActor(const Path& path)
{
    if (m_actorHost != nullptr && !path.isEmpty() && m_actorHost->actorExists(path))
        createActor(path, true, 0.0f);
}

i32 FontTextArea::createActor(const Path& path, bool preSpawned, f32 iconSize)
{
    if (!preSpawned)
        for (u32 i = 0; i < m_blockActors.size(); ++i)
        {
            BlockActorData& entry = m_blockActors[i];
            if (entry.m_actor != 0 && m_actorHost->isAlive(entry.m_actor) && entry.m_path == path &&
                !isUsed(entry.m_actor))
            {
                entry.m_iconSize = iconSize;
                m_usedActors.push_back(entry.m_actor);
                return static_cast<i32>(i);
            }
        }
    const u32 actor = m_actorHost->spawnActor(path, m_position);
    if (actor == 0)
    {
        char text[Path::TextBufferSize];
        path.toBuffer(text);
        ZOR_LOG_WARNING("FontTextArea: the actor %s could not be spawned", text);
        return -1;
    }
    BlockActorData entry;
    entry.m_path = path;
    entry.m_actor = actor;
    entry.m_preSpawned = preSpawned;
    entry.m_iconSize = iconSize;
    m_blockActors.push_back(entry);
    if (preSpawned)
        return -1;
    m_usedActors.push_back(actor);
    return static_cast<i32>(m_blockActors.size()) - 1;
}

void FontTextArea::disposeUnusedActors()
{
    for (u32 i = m_blockActors.size(); i-- > 0;)
    {
        BlockActorData& entry = m_blockActors[i];
        const bool alive = entry.m_actor != 0 && m_actorHost != nullptr && m_actorHost->isAlive(entry.m_actor);
        if (alive && isUsed(entry.m_actor))
            continue;
        if (alive && entry.m_preSpawned)
        {
            m_actorHost->setEnabled(entry.m_actor, false);
            continue;
        }
        if (alive)
            m_actorHost->destroyActor(entry.m_actor);
        m_blockActors.erase(m_blockActors.begin() + i);
        for (FontTextBlock& block : m_blocks)
        {
            if (block.m_actorIndex == static_cast<i32>(i))
                block.m_actorIndex = -1;
            else if (block.m_actorIndex > static_cast<i32>(i))
                --block.m_actorIndex;
        }
    }
}

bool FontTextArea::areActorsReady()
{
    if (m_actorHost == nullptr || m_blockActors.empty())
        return true;
    bool ready = true;
    for (const BlockActorData& entry : m_blockActors)
        if (entry.m_actor != 0 && m_actorHost->isAlive(entry.m_actor) &&
            !m_actorHost->isReady(entry.m_actor, m_position, entry.m_measured))
            ready = false;
    if (!ready)
        return false;
    for (BlockActorData& entry : m_blockActors)
    {
        if (entry.m_actor == 0 || !m_actorHost->isAlive(entry.m_actor))
            continue;
        if (!entry.m_measured)
        {
            AABB box;
            Vec2d scale(1.0f, 1.0f);
            m_actorHost->measure(entry.m_actor, box, scale);
            const Vec2d a(box.m_min.x * m_actorScale, box.m_min.y * m_actorScale);
            const Vec2d b(box.m_max.x * m_actorScale, box.m_max.y * m_actorScale);
            entry.m_localBox =
                AABB(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)));
            entry.m_initialScale = Vec2d(scale.x * m_actorScale, scale.y * m_actorScale);
            entry.m_measured = true;
            m_actorHost->sendViewportVisibility(entry.m_actor, m_viewportVisibility);
        }
        m_actorHost->sendShow(entry.m_actor, 1.0f);
        m_actorHost->setEnabled(entry.m_actor, m_isVisible && isUsed(entry.m_actor));
    }
    return true;
}

void FontTextArea::sizeActorBlocks()
{
    for (FontTextBlock& block : m_blocks)
    {
        if (block.m_type != Block_Actor)
            continue;
        block.m_scale = Vec2d(1.0f, 1.0f);
        block.m_offset = Vec2d(0.0f, 0.0f);
        if (block.m_actorIndex < 0 || static_cast<u32>(block.m_actorIndex) >= m_blockActors.size())
            continue;
        const BlockActorData& entry = m_blockActors[static_cast<u32>(block.m_actorIndex)];
        const AABB& box = entry.m_localBox;
        if (box.m_min.x != box.m_max.x || box.m_min.y != box.m_max.y)
        {
            block.m_size = Vec2d(box.getWidth(), box.getHeight());
            block.m_offset = Vec2d(-box.m_min.x, m_screenSpace ? -box.m_max.y : -box.m_min.y);
        }
        if (entry.m_iconSize > 0.0f)
        {
            const f32 f = m_size / entry.m_iconSize;
            block.m_size = Vec2d(block.m_size.x * f, block.m_size.y * f);
            block.m_offset = Vec2d(block.m_offset.x * f, block.m_offset.y * f);
            block.m_scale = Vec2d(f, f);
        }
    }
}

void FontTextArea::placeActors()
{
    if (m_actorHost == nullptr || m_blockActors.empty())
        return;
    Matrix44 m;
    computePivotMulMatrixOffset(m, true);
    for (const FontTextBlock& block : m_blocks)
    {
        if (block.m_type != Block_Actor || block.m_actorIndex < 0 ||
            static_cast<u32>(block.m_actorIndex) >= m_blockActors.size())
            continue;
        const BlockActorData& entry = m_blockActors[static_cast<u32>(block.m_actorIndex)];
        if (entry.m_actor == 0 || !m_actorHost->isAlive(entry.m_actor))
            continue;
        const Vec2d scale(entry.m_initialScale.x * m_scale.x * block.m_scale.x,
                          entry.m_initialScale.y * m_scale.y * block.m_scale.y);
        const Vec3d p = m.transformPoint(Vec3d(block.m_position.x + block.m_offset.x - m_localPivot.x,
                                               block.m_position.y + block.m_offset.y - m_localPivot.y, 0.0f));
        m_actorHost->place(entry.m_actor, Vec3d(p.x, p.y, m_position.z), scale, m_angle, m_alpha);
    }
}

void FontTextArea::setIsVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    if (m_actorHost == nullptr || m_linesDirty)
        return;
    for (const BlockActorData& entry : m_blockActors)
        if (entry.m_actor != 0 && m_actorHost->isAlive(entry.m_actor))
            m_actorHost->setEnabled(entry.m_actor, visible && m_isActive && isUsed(entry.m_actor));
}

void FontTextArea::setViewportVisibility(u32 mask)
{
    m_viewportVisibility = mask;
    if (m_actorHost == nullptr)
        return;
    for (const BlockActorData& entry : m_blockActors)
        if (entry.m_actor != 0 && entry.m_measured && m_actorHost->isAlive(entry.m_actor))
            m_actorHost->sendViewportVisibility(entry.m_actor, mask);
}

void FontTextArea::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    if (m_actorHost == nullptr)
        return;
    for (u32 actor : m_usedActors)
        if (m_actorHost->isAlive(actor))
            m_actorHost->setEnabled(actor, active && m_isVisible);
}

// ---- parsing

bool FontTextArea::applyTag(const char* text, u32 length, u32 at, FontTextBlock& block, u32& end, bool& closesBlock,
                            String8& annotation)
{
    static const char* const Openings[] = {"[actor:", "[icon:", "[C:", "[S:", "[s:", "[fx:", "[m:", "[ruby:", "[eol"};
    for (u32 kind = 0; kind < sizeof(Openings) / sizeof(Openings[0]); ++kind)
    {
        const char* opening = Openings[kind];
        if (!startsWith(text, length, at, opening))
            continue;
        const u32 contentStart = at + static_cast<u32>(std::strlen(opening));
        const char* close = static_cast<const char*>(std::memchr(text + contentStart, ']', length - contentStart));
        if (close == nullptr)
            return false;
        const u32 contentEnd = static_cast<u32>(close - text);
        String8 content(text + contentStart, contentEnd - contentStart);
        end = contentEnd + 1;
        closesBlock = false;
        switch (kind)
        {
        case 0: // actor
        {
            block.m_type = Block_Actor;
            const Path path(content);
            block.m_actorIndex = (m_actorHost != nullptr && !content.isEmpty() && m_actorHost->actorExists(path))
                                     ? createActor(path, false, 0.0f)
                                     : -1;
            closesBlock = true;
            break;
        }
        case 1: // icon
        {
            block.m_type = Block_Actor;
            block.m_actorIndex = -1;
            const UITextManager* manager = UITextManager::get();
            const ActorIcon* icon =
                (manager == nullptr || content.isEmpty()) ? nullptr : manager->getActorIcon(StringID(content.cStr()));
            // Without the UI text manager no icon is known, and nothing is said.
            if (icon == nullptr)
            {
                if (manager != nullptr)
                    ZOR_LOG_WARNING("FontTextArea: unknown icon %s", content.cStr());
            }
            else if (m_actorHost != nullptr && !icon->actorPath.isEmpty() && m_actorHost->actorExists(icon->actorPath))
                block.m_actorIndex = createActor(icon->actorPath, false, icon->iconSize);
            closesBlock = true;
            break;
        }
        case 2:
        {
            Color color;
            if (content.isEmpty())
                block.m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
            else if (readColor(content, color))
                block.m_color = color;
            else if (m_blocks.empty())
                block.m_color = m_color;
            break;
        }
        case 3:
        case 4:
        {
            if (content.isEmpty())
            {
                block.m_fontSize = m_size;
                break;
            }
            const f64 number = std::atof(content.cStr());
            const f64 size = kind == 3 ? number : number * static_cast<f64>(m_size);
            if (!(std::fabs(size) <= MaxMarkupFontSize))
            {
                ZOR_LOG_WARNING("FontTextArea: size tag \"%s\" ignored: the size is beyond +-%g", content.cStr(),
                                MaxMarkupFontSize);
                break;
            }
            block.m_fontSize = kind == 3 ? static_cast<f32>(number) : static_cast<f32>(number) * m_size;
            break;
        }
        case 5:
        {
            block.m_effectIndex = -1;
            const UITextManager* manager = UITextManager::get();
            const FontEffect_Template* effectTemplate =
                (content.isEmpty() || manager == nullptr) ? nullptr : manager->getFontEffect(StringID(content.cStr()));
            if (effectTemplate != nullptr)
            {
                FontEffect effect(effectTemplate);
                effect.activate(true);
                m_blockEffects.push_back(effect);
                block.m_effectIndex = static_cast<i32>(m_blockEffects.size()) - 1;
            }
            break;
        }
        case 6:
            block.m_mark = content.isEmpty() ? -1 : std::atoi(content.cStr());
            break;
        case 7:
            if (content.isEmpty())
            {
                block.m_rubyIndex = -1;
                block.m_flags &= ~static_cast<u32>(Flag_RubyBase);
            }
            else
            {
                annotation = content;
                closesBlock = true;
            }
            break;
        default: // eol: only with an empty content
            if (!content.isEmpty())
                return false;
            block.m_endsLine = true;
            block.m_flags |= Flag_EndsWord;
            closesBlock = true;
            break;
        }
        return true;
    }
    return false;
}

void FontTextArea::parseBlocks()
{
    ++m_parseCount;
    const char* text = m_displayText.cStr();
    const u32 length = m_displayText.getLen();
    u32 pos = 0;
    while (pos < length)
    {
        FontTextBlock block;
        if (m_blocks.empty())
            block.m_fontSize = m_size;
        else
        {
            const FontTextBlock& previous = m_blocks.back();
            block.m_color = previous.m_color;
            block.m_fontSize = previous.m_fontSize;
            block.m_effectIndex = previous.m_effectIndex;
            block.m_rubyIndex = previous.m_rubyIndex;
            if (block.m_rubyIndex >= 0)
            {
                block.m_flags |= Flag_RubyBase;
                if (block.m_rubyIndex == static_cast<i32>(m_blocks.size()) - 1)
                    block.m_fontSize *= 2.0f;
            }
        }

        const u32 blockStart = pos;
        u32 textStart = pos;
        u32 end = length;
        bool ended = false;
        String8 annotation;
        for (u32 i = pos; i < length && !ended;)
        {
            const char c = text[i];
            if (c == ' ')
            {
                const char next = i + 1 < length ? text[i + 1] : 0;
                if (next == '!' || next == ':' || next == ';' || next == '?')
                {
                    ++i;
                    continue;
                }
                end = i + 1;
                block.m_flags |= Flag_EndsWord;
                ended = true;
            }
            else if (c == '\n')
            {
                end = i + 1;
                block.m_flags |= Flag_EndsWord;
                block.m_endsLine = true;
                ended = true;
            }
            else if (c == '[')
            {
                if (i != blockStart)
                {
                    end = i;
                    ended = true;
                    continue;
                }
                u32 tagEnd = 0;
                bool closes = false;
                if (!m_maskText && !m_plainText && applyTag(text, length, i, block, tagEnd, closes, annotation))
                {
                    if (closes)
                    {
                        textStart = tagEnd;
                        end = tagEnd;
                        ended = true;
                    }
                    else
                    {
                        textStart = tagEnd;
                        i = tagEnd;
                    }
                    continue;
                }
                ++i;
            }
            else
                ++i;
        }
        if (!ended)
        {
            end = length;
            block.m_flags |= Flag_EndsWord;
        }

        if (!annotation.isEmpty())
        {
            block.m_text = annotation;
            block.m_flags = Flag_EndsWord | Flag_RubyAnnotation;
            block.m_fontSize *= 0.5f;
            block.m_rubyIndex = static_cast<i32>(m_blocks.size());
        }
        else if (block.m_type == Block_Text)
            block.m_text = String8(text + textStart, end > textStart ? end - textStart : 0);

        if (m_maskText)
        {
            const u32 n = utf8Count(block.m_text);
            String8 stars;
            for (u32 i = 0; i < n; ++i)
                stars += '*';
            block.m_text = stars;
        }
        m_blocks.push_back(block);
        pos = std::max(end, pos + 1);
    }
}

// ---- layout

void FontTextArea::measureBlocks()
{
    for (FontTextBlock& block : m_blocks)
    {
        if (block.m_type == Block_Actor)
        {
            block.m_size = Vec2d(0.0f, 0.0f);
            continue;
        }
        f32 w = 0.0f, h = 0.0f;
        m_font->getScaledTextSize(block.m_text, block.m_fontSize, m_advanceChar, m_advanceCharMin, m_advanceCharMax,
                                  m_charSpacing, w, h);
        block.m_size = Vec2d(w, h);
    }
}

void FontTextArea::breakLines()
{
    m_lines.clear();
    const f32 baseHeight = m_font->getScaledHeight(m_size);
    LineData line;
    line.m_height = baseHeight;
    f32 spacing = 0.0f;
    bool previousEndsLine = false;
    i32 lineIndex = 0;
    for (u32 i = 0; i < m_blocks.size(); ++i)
    {
        FontTextBlock& block = m_blocks[i];
        if ((block.m_flags & Flag_RubyAnnotation) != 0)
            continue;
        f32 word = block.m_size.x;
        if ((block.m_flags & Flag_EndsWord) == 0)
        {
            for (u32 j = i + 1; j < m_blocks.size(); ++j)
            {
                word += m_blocks[j].m_size.x;
                if ((m_blocks[j].m_flags & Flag_EndsWord) != 0)
                    break;
            }
        }
        if (previousEndsLine || (m_area.x > 0.0f && line.m_width != 0.0f && line.m_width + word > m_area.x))
        {
            line.m_height += spacing;
            line.m_endsWithNewline = previousEndsLine;
            m_lines.push_back(line);
            line = LineData();
            line.m_height = baseHeight;
            spacing = m_lineSpacing;
            ++lineIndex;
        }
        block.m_lineIndex = lineIndex;
        line.m_width += block.m_size.x;
        ++line.m_blockCount;
        f32 height = block.m_size.y;
        if ((block.m_flags & Flag_RubyBase) != 0 && block.m_rubyIndex >= 0 &&
            static_cast<u32>(block.m_rubyIndex) < m_blocks.size())
        {
            FontTextBlock& annotation = m_blocks[static_cast<u32>(block.m_rubyIndex)];
            height += annotation.m_size.y + m_rubySpacing;
            annotation.m_lineIndex = lineIndex;
        }
        line.m_height = std::max(line.m_height, height);
        previousEndsLine = block.m_endsLine;
    }
    if (!m_blocks.empty())
    {
        line.m_height += spacing;
        line.m_endsWithNewline = true;
        m_lines.push_back(line);
    }
    m_lineCount = static_cast<i32>(m_lines.size());
    f32 total = 0.0f;
    for (const LineData& l : m_lines)
        total += l.m_height;
    m_firstDisplayedLine = (m_area.y > 0.0f && total > m_area.y) ? 0 : -1;
}

void FontTextArea::alignBlocks()
{
    const Vec2d bound = getTextAreaBound();
    f32 total = 0.0f;
    for (const LineData& l : m_lines)
        total += l.m_height;
    f32 vOffset = 0.0f;
    if (m_vAlignment == FONT_ALIGN_BOTTOM)
        vOffset = bound.y - total;
    else if (m_vAlignment == FONT_ALIGN_MIDDLE)
        vOffset = (bound.y - total) * 0.5f;
    // Out of screen space, a font of negative face size hangs its glyphs from
    // the top of the line; screen-space text always sits on the line's bottom.
    const bool topReference = m_font->m_info.size < 0;

    i32 currentLine = -1;
    f32 x = 0.0f;
    f32 gap = 0.0f;
    u32 blockInLine = 0;
    f32 heightsBefore = 0.0f;
    for (FontTextBlock& block : m_blocks)
    {
        if (block.m_lineIndex < 0 || static_cast<u32>(block.m_lineIndex) >= m_lines.size())
            continue;
        const bool annotation = (block.m_flags & Flag_RubyAnnotation) != 0;
        if (block.m_lineIndex != currentLine)
        {
            heightsBefore = 0.0f;
            for (i32 l = 0; l < block.m_lineIndex; ++l)
                heightsBefore += m_lines[static_cast<u32>(l)].m_height;
            currentLine = block.m_lineIndex;
            const LineData& line = m_lines[static_cast<u32>(currentLine)];
            x = 0.0f;
            if (m_hAlignment == FONT_ALIGN_CENTER)
                x = (bound.x - line.m_width) * 0.5f;
            else if (m_hAlignment == FONT_ALIGN_RIGHT)
                x = bound.x - line.m_width;
            gap = 0.0f;
            if (m_hAlignment == FONT_ALIGN_JUSTIFY && line.m_blockCount >= 2 && !line.m_endsWithNewline)
                gap = (bound.x - line.m_width) / static_cast<f32>(line.m_blockCount - 1);
            blockInLine = 0;
        }
        const LineData& line = m_lines[static_cast<u32>(currentLine)];
        const f32 bottom = vOffset + heightsBefore + line.m_height;
        if (m_screenSpace)
            block.m_position.y = bottom;
        else
            block.m_position.y = topReference ? -(vOffset + heightsBefore) : -bottom;
        if (annotation)
        {
            block.m_position.x = x;
            continue;
        }
        if (blockInLine > 0)
            x += gap;
        block.m_position.x = x;
        x += block.m_size.x;
        ++blockInLine;
    }

    for (const FontTextBlock& base : m_blocks)
    {
        if ((base.m_flags & Flag_RubyBase) == 0 || base.m_rubyIndex < 0 ||
            static_cast<u32>(base.m_rubyIndex) >= m_blocks.size())
            continue;
        FontTextBlock& annotation = m_blocks[static_cast<u32>(base.m_rubyIndex)];
        annotation.m_offset.x =
            (base.m_position.x + base.m_size.x - annotation.m_position.x - annotation.m_size.x) * 0.5f;
        const f32 up = std::max(std::fabs(annotation.m_offset.y), base.m_size.y + m_rubySpacing);
        annotation.m_offset.y = m_screenSpace ? -up : up;
    }
}

void FontTextArea::buildTexts()
{
    for (FontText& text : m_fontTexts)
        text.setEffectChain(nullptr);
    m_fontTexts.clear();
    FontText model;
    model.setFontTemplate(m_font);
    model.m_screenSpace = m_screenSpace;
    model.m_size = m_size;
    model.m_color = m_color;
    model.m_shadowOffset = m_shadowOffset;
    model.m_shadowColor = m_shadowColor;
    model.setCharSpacing(m_charSpacing);
    model.setAdvanceCharSize(m_advanceChar);
    model.setAdvanceCharMin(m_advanceCharMin);
    model.setAdvanceCharMax(m_advanceCharMax);
    model.m_fontShaderEnabled = m_fontShaderEnabled;
    model.m_fontShaderParamA = m_fontShaderParamA;
    model.m_fontShaderParamB = m_fontShaderParamB;
    model.m_fontShaderColor = m_fontShaderColor;

    i32 remaining = m_displayedCharCount < 0 ? AllChars : m_displayedCharCount;
    i32 previousText = -1;
    for (u32 i = 0; i < m_blocks.size(); ++i)
    {
        FontTextBlock& block = m_blocks[i];
        block.m_fontTextIndex = -1;
        if (block.m_type != Block_Text)
        {
            if (block.m_actorIndex >= 0 && m_actorHost != nullptr &&
                static_cast<u32>(block.m_actorIndex) < m_blockActors.size())
            {
                const u32 actor = m_blockActors[static_cast<u32>(block.m_actorIndex)].m_actor;
                if (actor != 0 && m_actorHost->isAlive(actor))
                    m_actorHost->setEnabled(actor, remaining > 0 && m_isVisible);
            }
            if (remaining > 0)
                --remaining;
            previousText = -1;
            continue;
        }
        const i32 n = static_cast<i32>(utf8Count(block.m_text));
        String8 shown;
        if (remaining >= n)
        {
            shown = block.m_text;
            remaining -= n;
        }
        else if (remaining > 0)
        {
            shown = utf8Prefix(block.m_text, static_cast<u32>(remaining));
            remaining = 0;
        }
        else
            continue;

        bool joined = false;
        if (previousText >= 0 && m_hAlignment != FONT_ALIGN_JUSTIFY)
        {
            const FontTextBlock& previous = m_blocks[static_cast<u32>(previousText)];
            const u32 rubyFlags = Flag_RubyAnnotation;
            if (block.m_mark == -1 && previous.m_lineIndex == block.m_lineIndex &&
                sameColor(previous.m_color, block.m_color) && previous.m_fontSize == block.m_fontSize &&
                previous.m_effectIndex == block.m_effectIndex && previous.m_rubyIndex == block.m_rubyIndex &&
                (previous.m_flags & rubyFlags) == 0 && (block.m_flags & rubyFlags) == 0 &&
                (previous.m_flags & Flag_RubyBase) == (block.m_flags & Flag_RubyBase) && previous.m_fontTextIndex >= 0)
            {
                block.m_fontTextIndex = previous.m_fontTextIndex;
                m_fontTexts[static_cast<u32>(block.m_fontTextIndex)].appendText(shown);
                joined = true;
            }
        }
        if (!joined)
        {
            m_fontTexts.push_back(model);
            FontText& text = m_fontTexts.back();
            text.setText(shown);
            text.setSize(block.m_fontSize);
            block.m_fontTextIndex = static_cast<i32>(m_fontTexts.size()) - 1;
        }
        previousText = static_cast<i32>(i);
    }
}

void FontTextArea::buildEffectChains()
{
    m_effectChains.clear();
    m_effectChains.reserve(m_fontTexts.size() * (m_areaEffects.size() + 1));
    u32 marks = 0;
    i32 lastText = -1;
    for (const FontTextBlock& block : m_blocks)
    {
        if (block.m_fontTextIndex < 0)
            continue;
        if (block.m_mark >= 0)
            marks |= 1u << (static_cast<u32>(block.m_mark) % 32u);
        if (block.m_fontTextIndex <= lastText)
            continue;
        lastText = block.m_fontTextIndex;
        FontEffectChain* head = nullptr;
        FontEffectChain* tail = nullptr;
        auto link = [&](FontEffect* effect)
        {
            m_effectChains.push_back(FontEffectChain{effect, nullptr});
            FontEffectChain* added = &m_effectChains.back();
            if (tail != nullptr)
                tail->next = added;
            else
                head = added;
            tail = added;
        };
        if (block.m_effectIndex >= 0 && static_cast<u32>(block.m_effectIndex) < m_blockEffects.size())
            link(&m_blockEffects[static_cast<u32>(block.m_effectIndex)]);
        for (FontEffect& effect : m_areaEffects)
        {
            const u32 required = effect.m_markFilter >> 16;
            const u32 excluded = effect.m_markFilter & 0xFFFFu;
            if (required != 0xFFFFu && (marks & (1u << (required % 32u))) == 0)
                continue;
            if (excluded != 0xFFFFu && (marks & (1u << (excluded % 32u))) != 0)
                continue;
            link(&effect);
        }
        m_fontTexts[static_cast<u32>(block.m_fontTextIndex)].setEffectChain(head);
    }
}

void FontTextArea::computeDisplayedLines()
{
    if (m_firstDisplayedLine == -1)
    {
        m_displayedLineCount = static_cast<i32>(m_lines.size());
        return;
    }
    f32 sum = 0.0f;
    i32 n = 0;
    for (const LineData& line : m_lines)
    {
        if (sum + line.m_height > m_area.y)
            break;
        sum += line.m_height;
        ++n;
    }
    m_displayedLineCount = n;
}

// ---- placement and scrolling

Vec2d FontTextArea::getTextAreaBound() const
{
    f32 widest = 0.0f;
    f32 total = 0.0f;
    for (const LineData& line : m_lines)
    {
        widest = std::max(widest, line.m_width);
        total += line.m_height;
    }
    f32 w = m_area.x >= 0.0f ? m_area.x : widest;
    if (m_maxWidth > 0.0f && w > m_maxWidth)
        w = m_maxWidth;
    const f32 h = m_area.y >= 0.0f ? m_area.y : total;
    return Vec2d(w, h);
}

Vec2d FontTextArea::anchorOffset(const Vec2d& b) const
{
    Vec2d o(0.0f, 0.0f);
    switch (m_anchor)
    {
    case 1:
        o = Vec2d(-b.x * 0.5f, -b.y * 0.5f);
        break;
    case 2:
        o = Vec2d(0.0f, -b.y * 0.5f);
        break;
    case 3:
        o = Vec2d(-b.x, -b.y * 0.5f);
        break;
    case 4:
        o = Vec2d(-b.x * 0.5f, 0.0f);
        break;
    case 5:
        o = Vec2d(-b.x, 0.0f);
        break;
    case 6:
        o = Vec2d(-b.x * 0.5f, -b.y);
        break;
    case 7:
        o = Vec2d(0.0f, -b.y);
        break;
    case 8:
        o = Vec2d(-b.x, -b.y);
        break;
    default:
        break;
    }
    if (!m_screenSpace)
        o.y = -o.y;
    return o;
}

Vec2d FontTextArea::getLocalTopLeftOffset(const Vec2d& size, bool negateY) const
{
    Vec2d o = anchorOffset(size);
    if (negateY)
        o.y = -o.y;
    return o;
}

void FontTextArea::computePivotMulMatrixOffset(Matrix44& out, bool withRotation) const
{
    Matrix44 t1 = Matrix44::Identity();
    const Vec2d anchor = anchorOffset(getTextAreaBound());
    t1.setTranslation(Vec3d(anchor.x, anchor.y, 0.0f));
    Matrix44 r = Matrix44::Identity();
    if (withRotation)
        r.setRotationZ(m_screenSpace ? -m_angle : m_angle);
    r.setRow(0, r.m[0][0] * m_scale.x, r.m[0][1] * m_scale.x, r.m[0][2] * m_scale.x, 0.0f);
    r.setRow(1, r.m[1][0] * m_scale.y, r.m[1][1] * m_scale.y, r.m[1][2] * m_scale.y, 0.0f);
    r.setTranslation(Vec3d(m_localPivot.x, m_localPivot.y, 0.0f));
    Matrix44 t2 = Matrix44::Identity();
    t2.setTranslation(m_position);
    Matrix44 t1r;
    t1r.mul44(t1, r);
    out.mul44(t1r, t2);
}

u64 FontTextArea::nextTimeStamp()
{
    // Text areas are laid out on the main thread and on the scene-loading
    // thread: the clock is shared by both.
    static std::atomic<u64> clock{0};
    return ++clock;
}

void FontTextArea::placeTexts()
{
    Matrix44 m;
    computePivotMulMatrixOffset(m, true);
    i32 lastText = -1;
    for (const FontTextBlock& block : m_blocks)
    {
        if (block.m_fontTextIndex < 0 || block.m_fontTextIndex <= lastText)
            continue;
        lastText = block.m_fontTextIndex;
        FontText& text = m_fontTexts[static_cast<u32>(block.m_fontTextIndex)];
        text.m_angle = m_angle;
        text.setLocalPivot(m_localPivot);
        text.m_scale = m_scale;
        const Vec2d local(block.m_position.x + block.m_offset.x - m_localPivot.x,
                          block.m_position.y + block.m_offset.y - m_localPivot.y);
        const Vec3d p = m.transformPoint(Vec3d(local.x, local.y, 0.0f));
        text.m_position = Vec3d(p.x, p.y, m_position.z);
    }
    f32 widest = 0.0f;
    for (const LineData& line : m_lines)
        widest = std::max(widest, line.m_width);
    if (m_maxWidth > 0.0f)
        m_autoScrollRange = (m_autoScrollXLoop ? widest * 0.5f : widest - m_maxWidth) * m_scale.x;
    else
        m_autoScrollRange = 0.0f;
}

void FontTextArea::setScrollPx(f32 px)
{
    if (px == 0.0f || m_firstDisplayedLine == -1)
        return;
    // The scroll is in screen pixels (the texts are drawn moved by it as
    // is), the lines' heights in text units: they are compared at the area's
    // scale, so the window moves on once a whole line has gone by on screen.
    // Compared with the plain heights, a box drawn at half size would scroll
    // a line wholly out of sight and still show nothing below its last line
    // until a second line's worth had gone by. The count of lines shown
    // compares the heights with the area, both in text units.
    const f32 lineScale = std::fabs(m_scale.y);
    const i32 lineCount = static_cast<i32>(m_lines.size());
    const f32 h =
        m_firstDisplayedLine < lineCount ? m_lines[static_cast<u32>(m_firstDisplayedLine)].m_height * lineScale : 0.0f;
    if (px < 0.0f)
    {
        if (m_scrollPx - px <= 0.0f && m_firstDisplayedLine >= 0)
        {
            m_scrollPxRemainder -= px;
            m_scrollPx -= px;
            if (h != 0.0f && m_scrollPxRemainder >= 0.0f)
            {
                m_scrollPxRemainder -= h;
                --m_firstDisplayedLine;
            }
        }
        return;
    }
    const i32 k = lineCount - m_displayedLineCount;
    f32 before = 0.0f;
    for (i32 l = 0; l < k && l < lineCount; ++l)
        before += m_lines[static_cast<u32>(l)].m_height * lineScale;
    if (m_firstDisplayedLine <= k && m_scrollPx <= h + before)
    {
        m_scrollPxRemainder -= px;
        m_scrollPx -= px;
        if (m_scrollPxRemainder < -h)
        {
            m_scrollPxRemainder += h;
            ++m_firstDisplayedLine;
        }
    }
}

void FontTextArea::updateScroll(f32 dt)
{
    m_autoScrollOffset = 0.0f;
    const f32 range = m_autoScrollRange;
    if (range <= 0.0f)
        return;
    f32 offset = 0.0f;
    const f32 speed = m_autoScrollSpeed;
    if (speed != 0.0f)
    {
        m_autoScrollTime += dt;
        f32 v = m_autoScrollTime * speed;
        if (speed > 0.0f)
            offset = m_autoScrollXLoop ? v : std::min(v, range);
        else
        {
            v += range;
            offset = m_autoScrollXLoop ? v : std::max(v, 0.0f);
        }
        const f32 pause = m_autoScrollXLoop ? 0.0f : m_autoScrollPause;
        if ((m_autoScrollTime - pause) * std::fabs(speed) >= range)
        {
            m_autoScrollTime = 0.0f;
            if (!m_autoScrollXLoop)
                m_autoScrollSpeed = -speed;
        }
    }
    if (m_hAlignment == FONT_ALIGN_CENTER)
        m_autoScrollOffset = offset - range * 0.5f;
    else if (m_hAlignment == FONT_ALIGN_RIGHT)
        m_autoScrollOffset = -offset;
    else
        m_autoScrollOffset = offset;
}

// ---- drawing

void FontTextArea::Draw(const vector<View*>& views, f32 depth, const ObjectRef& owner)
{
    // While the lines wait for embedded actors the last layout stays drawn; a
    // new text's blocks have no line (and no text) until it is laid out.
    if (!m_isVisible || !m_isActive || m_blocks.empty())
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    const Vec2d bound = getTextAreaBound();
    const i32 first = m_firstDisplayedLine;
    const i32 last = first + m_displayedLineCount - 1;
    i32 drawnLast = -1;
    for (const FontTextBlock& block : m_blocks)
    {
        if (block.m_lineIndex < 0)
            continue;
        if (first != -1 && (block.m_lineIndex < first || block.m_lineIndex > last))
            continue;
        if (block.m_type == Block_Actor && block.m_actorIndex >= 0 && m_actorHost != nullptr &&
            static_cast<u32>(block.m_actorIndex) < m_blockActors.size())
        {
            const u32 actor = m_blockActors[static_cast<u32>(block.m_actorIndex)].m_actor;
            if (actor != 0 && m_actorHost->isAlive(actor))
                m_actorHost->draw(actor, views, depth, m_ownerUpdateState);
            continue;
        }
        if (adapter == nullptr || block.m_type != Block_Text || block.m_fontTextIndex < 0 ||
            block.m_fontTextIndex == drawnLast)
            continue;
        drawnLast = block.m_fontTextIndex;
        FontText& text = m_fontTexts[static_cast<u32>(block.m_fontTextIndex)];
        const Color& c = block.m_color;
        Color color = (c.m_r == 0.0f && c.m_g == 0.0f && c.m_b == 0.0f && c.m_a == 0.0f) ? m_color : c;
        color.m_a *= m_alpha;
        text.m_color = color;
        text.setSize(block.m_fontSize);
        text.m_shadowOffset = m_shadowOffset;
        text.m_shadowColor = m_shadowColor;
        text.m_shadowColor.m_a *= m_alpha;
        text.m_fontShaderEnabled = m_fontShaderEnabled;
        text.m_fontShaderParamA = m_fontShaderParamA;
        text.m_fontShaderParamB = m_fontShaderParamB;
        text.m_fontShaderColor = m_fontShaderColor;
        text.m_fontShaderColor.m_a *= m_alpha;
        text.m_areaSize = bound;
        text.m_scroll = Vec3d(-m_autoScrollOffset, m_scrollPx, 0.0f);
        text.m_viewMask = m_viewportVisibility;
        if (m_maxWidth > 0.0f)
            text.m_clipBox = getAABB(false);
        adapter->drawFontText(views, &text, depth, owner);
    }
}

// ---- queries

void FontTextArea::shrinkToHeight(f32 fullSize, f32 maxHeight, u32 steps)
{
    const auto heightAt = [this](f32 size)
    {
        setSize(size);
        Update(0.0f);
        return getTextHeight(0, -1);
    };
    if (!(heightAt(fullSize) > maxHeight))
        return;
    f32 low = 0.0f;
    f32 high = fullSize;
    for (u32 step = 0; step < steps; ++step)
    {
        const f32 size = (low + high) * 0.5f;
        if (heightAt(size) > maxHeight)
            high = size;
        else
            low = size;
    }
    setSize(low);
    Update(0.0f);
}

f32 FontTextArea::getTextHeight(i32 first, i32 count) const
{
    const i32 lines = static_cast<i32>(m_lines.size());
    if (first < 0 || first >= lines)
        return 0.0f;
    const i32 end = count < 0 ? lines : std::min(lines, first + count);
    f32 sum = 0.0f;
    for (i32 l = first; l < end; ++l)
        sum += m_lines[static_cast<u32>(l)].m_height;
    return sum;
}

f32 FontTextArea::getTextWidth(i32 first, i32 count) const
{
    const i32 lines = static_cast<i32>(m_lines.size());
    if (first < 0 || first >= lines)
        return 0.0f;
    const i32 end = count < 0 ? lines : std::min(lines, first + count);
    f32 widest = 0.0f;
    for (i32 l = first; l < end; ++l)
        widest = std::max(widest, m_lines[static_cast<u32>(l)].m_width);
    return widest;
}

AABB FontTextArea::getAABB(bool withRotation) const
{
    Matrix44 m;
    computePivotMulMatrixOffset(m, withRotation);
    const Vec2d b = getTextAreaBound();
    const f32 h = m_screenSpace ? b.y : -b.y;
    const Vec2d corners[4] = {Vec2d(0.0f, 0.0f), Vec2d(b.x, 0.0f), Vec2d(0.0f, h), Vec2d(b.x, h)};
    AABB box(transform2D(m, Vec2d(corners[0].x - m_localPivot.x, corners[0].y - m_localPivot.y)));
    for (const Vec2d& c : corners)
    {
        const Vec2d p = transform2D(m, Vec2d(c.x - m_localPivot.x, c.y - m_localPivot.y));
        box.m_min = Vec2d(std::min(box.m_min.x, p.x), std::min(box.m_min.y, p.y));
        box.m_max = Vec2d(std::max(box.m_max.x, p.x), std::max(box.m_max.y, p.y));
    }
    return box;
}

AABB FontTextArea::getLocalAABB() const
{
    const Vec2d b = getTextAreaBound();
    const f32 h = m_screenSpace ? b.y : -b.y;
    return AABB(Vec2d(-m_localPivot.x, std::min(0.0f, h) - m_localPivot.y),
                Vec2d(b.x - m_localPivot.x, std::max(0.0f, h) - m_localPivot.y));
}

AABB FontTextArea::getTextAreaAABBWithoutRotation() const
{
    const AABB flat = getAABB(false);
    const AABB turned = getAABB(true);
    const Vec2d half((flat.m_max.x - flat.m_min.x) * 0.5f, (flat.m_max.y - flat.m_min.y) * 0.5f);
    const Vec2d centre((turned.m_min.x + turned.m_max.x) * 0.5f, (turned.m_min.y + turned.m_max.y) * 0.5f);
    return AABB(Vec2d(centre.x - half.x, centre.y - half.y), Vec2d(centre.x + half.x, centre.y + half.y));
}

bool FontTextArea::getFirstCharPos(Vec3d& position, Vec2d& scale, f32& angle, const Vec2d& offset) const
{
    position = m_position;
    scale = m_scale;
    angle = m_angle;
    if (!m_blocks.empty())
    {
        f32 x = m_blocks[0].m_position.x + offset.x;
        const f32 y = m_blocks[0].m_position.y + offset.y;
        if (m_maxWidth > 0.0f && m_hAlignment == FONT_ALIGN_RIGHT)
            x = std::max(x, x + (getTextWidth(0, -1) - m_maxWidth));
        Matrix44 flat;
        computePivotMulMatrixOffset(flat, false);
        scale = Vec2d(flat.m[0][0], flat.m[1][1]);
        Matrix44 m;
        computePivotMulMatrixOffset(m, true);
        const Vec3d p = m.transformPoint(Vec3d(x - m_localPivot.x, y - m_localPivot.y, 0.0f));
        position = Vec3d(p.x, p.y, m_position.z);
    }
    return !isWorkPending();
}
} // namespace ZOR
