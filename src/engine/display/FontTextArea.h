#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/display/FontEffect.h"
#include "engine/display/FontText.h"

// Styled text: a string with inline markup ("[C:AARRGGBB]", "[S:size]",
// "[s:factor]", "[fx:name]", "[m:mark]", "[ruby:text]", "[eol]",
// "[actor:path]", "[icon:name]") split into blocks, measured with the font,
// broken into lines inside the area, aligned, and grouped into FontTexts of
// equal style. Update runs the dirty pipeline (text -> blocks, layout ->
// sizes, lines -> lines, alignment, texts, effect chains, windowing;
// transform -> placement); Draw queues the texts through the adapter.
// Actor and icon blocks embed an actor: it is spawned through the area's
// actor host (the owner's scene spawner in the game), waited for until ready,
// measured once (and given the area's view mask), shown, and placed on its
// block every frame. Without a host, or for
// a missing actor or unknown icon, the block takes no space and one displayed
// character.

namespace ZOR
{
class Actor;
class FontTemplate;
class ResourceContainer;
class View;
struct FontEffect_Template;

enum FONT_ALIGNMENT : i32
{
    FONT_ALIGN_NONE = -1,
    FONT_ALIGN_LEFT = 0,
    FONT_ALIGN_TOP = 0,
    FONT_ALIGN_CENTER = 1,
    FONT_ALIGN_MIDDLE = 1,
    FONT_ALIGN_RIGHT = 2,
    FONT_ALIGN_BOTTOM = 2,
    FONT_ALIGN_JUSTIFY = 3,
};

// What a text area needs from the world to embed actors. Handles are the
// host's own; 0 names no actor.
class FontTextAreaActorHost
{
public:
    virtual ~FontTextAreaActorHost() = default;
    // Whether an actor file exists.
    virtual bool actorExists(const Path& path) = 0;
    // Spawns an actor of that file at the position; 0 when it cannot.
    virtual u32 spawnActor(const Path& path, const Vec3d& position) = 0;
    // Whether the actor still lives.
    virtual bool isAlive(u32 actor) = 0;
    // Whether it is created and, until the area has measured it, also active
    // in its world with a valid box (max not below min); an unmeasured actor
    // is kept hidden at the position until then. A measured actor the area
    // has disabled is left as it is.
    virtual bool isReady(u32 actor, const Vec3d& position, bool measured) = 0;
    // Its box relative to its 2D position and its initial world scale, in
    // reference-resolution units.
    virtual void measure(u32 actor, AABB& localBox, Vec2d& initialScale) = 0;
    virtual void setEnabled(u32 actor, bool enabled) = 0;
    virtual void place(u32 actor, const Vec3d& position, const Vec2d& scale, f32 angle, f32 alpha) = 0;
    // Queues the actor for drawing when its world does not draw it.
    virtual void draw(u32 actor, const vector<View*>& views, f32 depth, u32 ownerUpdateState) = 0;
    virtual void destroyActor(u32 actor) = 0;
    // Lets the spawners of the embedded actors step in the owner's scene
    // (once per area update, before the actors are looked at).
    virtual void updateSpawners() = 0;
    // Sends EventShow with the alpha and no fade to the actor.
    virtual void sendShow(u32 actor, f32 alpha) = 0;
    // Sends EventViewportVisibility with the mask to the actor, unless it is
    // still being created.
    virtual void sendViewportVisibility(u32 actor, u32 mask) = 0;
    // The actor whose scene, resources and binds the embedded actors use
    // (the area's owner).
    virtual void setOwner(Actor* owner) { (void)owner; }
};

class FontTextArea
{
public:
    enum BlockType : i32
    {
        Block_Text = 0,
        Block_Actor = 2,
    };
    enum BlockFlags : u32
    {
        Flag_EndsWord = 0x1,
        Flag_RubyAnnotation = 0x2,
        Flag_RubyBase = 0x4,
    };

    struct FontTextBlock
    {
        i32 m_type = Block_Text;
        String8 m_text;
        i32 m_fontTextIndex = -1;
        i32 m_actorIndex = -1;
        Vec2d m_offset = Vec2d(0.0f, 0.0f);
        Vec2d m_position = Vec2d(0.0f, 0.0f);
        Vec2d m_size = Vec2d(0.0f, 0.0f);
        Vec2d m_scale = Vec2d(1.0f, 1.0f);
        i32 m_lineIndex = -1;
        bool m_endsLine = false;
        // All four 0: the area's colour at draw time.
        Color m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        f32 m_fontSize = -1.0f;
        i32 m_effectIndex = -1;
        i32 m_mark = -1;
        i32 m_rubyIndex = -1;
        u32 m_flags = 0;
    };

    struct BlockActorData
    {
        Path m_path;
        u32 m_actor = 0;
        AABB m_localBox;
        Vec2d m_initialScale = Vec2d(1.0f, 1.0f);
        bool m_measured = false;
        bool m_preSpawned = false;
        // The icon's size, 0 for actor tags.
        f32 m_iconSize = 0.0f;
    };

    struct LineData
    {
        f32 m_width = 0.0f;
        f32 m_height = 0.0f;
        u32 m_blockCount = 0;
        bool m_endsWithNewline = false;
    };

    // The font per language: default, Japanese, Korean, traditional
    // Chinese, simplified Chinese, Russian.
    struct FontSet
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(FontSet)

    public:
        Path m_default;
        Path m_japanese;
        Path m_korean;
        Path m_traditionalChinese;
        Path m_simplifiedChinese;
        Path m_russian;
        // The path of a language value (the default path for the others).
        const Path& getPath(u32 language) const;
    };

    // Serialized in the text boxes' templates: the fallback font path (only
    // under the editor's condition), the font set, then the values below in
    // order up to the character spacing.
    struct Style
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Style)

    public:
        Path m_fallbackFontPath;
        FontSet m_fontSet;
        f32 m_size = -1.0f;
        Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        Vec2d m_shadowOffset = Vec2d(3.4f, 3.4f);
        Color m_shadowColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        f32 m_lineSpacing = 0.0f;
        f32 m_reserved = 0.0f;
        i32 m_anchor = 0;
        i32 m_hAlignment = FONT_ALIGN_LEFT;
        i32 m_vAlignment = FONT_ALIGN_TOP;
        bool m_fontShaderEnabled = false;
        f32 m_fontShaderParamA = 1.0f;
        f32 m_fontShaderParamB = 0.5f;
        Color m_fontShaderColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        f32 m_charSpacing = 0.0f;
        // The font requested for the style (not serialized).
        const FontTemplate* m_font = nullptr;
        // The path the font was requested with (empty when the font was
        // given directly).
        Path m_loadedFontPath;

        // The font path of a language: the font set's, else the default,
        // else the fallback; empty when none.
        const Path& getFontPath(u32 language) const;
        // Requests the font of the localisation manager's text language from
        // the template database (a Japanese font set widens the line
        // spacing) and links the font's resources (its page textures) under
        // container, when given, so that they load with it; onUnLoaded
        // unlinks and gives it back. The owning template calls them from its
        // load and delete hooks with the same container.
        void onLoaded(ResourceContainer* container);
        void onUnLoaded(ResourceContainer* container);
    };

    FontTextArea() = default;
    ~FontTextArea();
    FontTextArea(const FontTextArea&) = delete;
    FontTextArea& operator=(const FontTextArea&) = delete;

    // ---- setters (work is marked only on a change)
    void setText(const String8& text);
    void setStyle(const Style& style);
    void setFont(const FontTemplate* font);
    void setSize(f32 size);
    void setArea(const Vec2d& area);
    void setColor(const Color& color) { m_color = color; }
    void setHAlignment(i32 alignment);
    void setVAlignment(i32 alignment);
    void setAlignment(i32 h, i32 v);
    void setPosition(const Vec3d& position);
    void setLocalScale(const Vec2d& scale);
    void setLocalAngle(f32 angle);
    // The drop shadow's offset, in fiftieths of the font size.
    void setShadowOffset(const Vec2d& offset) { m_shadowOffset = offset; }
    const Vec2d& getShadowOffset() const { return m_shadowOffset; }
    void setMaxWidth(f32 width);
    void setDisplayedCharCount(i32 count);
    i32 getDisplayedCharCount() const { return m_displayedCharCount; }
    void setAutoScrollXLoop(bool loop);
    void setAutoScrollXLoopGap(u32 gap);
    void setScrollPx(f32 px);
    void setIsVisible(bool visible);
    void setIsActive(bool active);
    // Stores the mask and hands it to every embedded actor already measured.
    void setViewportVisibility(u32 mask);
    u32 getViewportVisibility() const { return m_viewportVisibility; }
    // A missing template does nothing.
    void addFontEffect(const FontEffect_Template* effectTemplate, u32 requiredMark, u32 excludedMark);
    void terminateFontEffect();
    // Drops the whole-text effects, running and queued, at once.
    void clearFontEffects();
    void clear();
    // The host that spawns embedded actors (not owned); none embeds nothing.
    // It gets the area's owner.
    void setActorHost(FontTextAreaActorHost* host);
    // The actor that owns the area: its embedded actors are spawned in its
    // scene and bound to it. A new owner lays the text out again.
    void setOwner(Actor* owner);
    Actor* getOwner() const { return m_owner; }
    // Spawns an actor now so that later texts can use it without waiting.
    void addPreSpawnedActor(const Path& path);

    // ---- per frame
    void Update(f32 dt);
    void Draw(const vector<View*>& views, f32 depth, const ObjectRef& owner);

    // ---- queries
    f32 getSize() const { return m_size; }
    const String8& getText() const { return m_text; }
    // Parses the text again at the next update (a font effect changed).
    void requestTextRecompute() { m_textDirty = true; }
    FontTextAreaActorHost* getActorHost() const { return m_actorHost; }
    const Vec2d& getArea() const { return m_area; }
    i32 getHAlignment() const { return m_hAlignment; }
    i32 getVAlignment() const { return m_vAlignment; }
    const Color& getColor() const { return m_color; }
    const Vec3d& getPosition() const { return m_position; }
    const Vec2d& getLocalScale() const { return m_scale; }
    bool getIsVisible() const { return m_isVisible; }
    bool getIsActive() const { return m_isActive; }
    f32 getMaxWidth() const { return m_maxWidth; }
    f32 getTextHeight(i32 first, i32 count) const;
    f32 getTextWidth(i32 first, i32 count) const;
    // Keeps fullSize when the whole text fits maxHeight at it; otherwise sets
    // the largest size found by `steps` halvings of [0, fullSize] at which it
    // fits. The layout is brought up to date at the size set.
    void shrinkToHeight(f32 fullSize, f32 maxHeight, u32 steps);
    Vec2d getTextAreaBound() const;
    AABB getAABB(bool withRotation) const;
    AABB getLocalAABB() const;
    AABB getTextAreaAABBWithoutRotation() const;
    void computePivotMulMatrixOffset(Matrix44& out, bool withRotation) const;
    Vec2d getLocalTopLeftOffset(const Vec2d& size, bool negateY) const;
    bool getFirstCharPos(Vec3d& position, Vec2d& scale, f32& angle, const Vec2d& offset) const;

    const vector<FontTextBlock>& getBlocks() const { return m_blocks; }
    const vector<LineData>& getLines() const { return m_lines; }
    const vector<BlockActorData>& getBlockActors() const { return m_blockActors; }
    vector<FontText>& getFontTexts() { return m_fontTexts; }
    const vector<FontText>& getFontTexts() const { return m_fontTexts; }
    bool isWorkPending() const { return m_textDirty || m_layoutDirty || m_linesDirty; }
    // When the texts were last placed, on the clock of nextTimeStamp: a
    // reader that took a stamp earlier sees whether the area was placed
    // since (0: never placed).
    u64 getLastTransformTime() const { return m_lastTransformTime; }
    // The next tick of the placement clock; every call gives a later one.
    static u64 nextTimeStamp();
    // Counts of pipeline passes run (parse, line passes, placements).
    u32 getParseCount() const { return m_parseCount; }
    u32 getLinePassCount() const { return m_linePassCount; }
    // Effects started by the text's "[fx:" tags.
    u32 getBlockEffectCount() const { return m_blockEffects.size(); }

    // Plain text: a "[" starts no markup tag, the text shows as it is.
    // Changing it parses the text again.
    bool isPlainText() const { return m_plainText; }
    void setPlainText(bool plain)
    {
        if (plain != m_plainText)
            m_textDirty = true;
        m_plainText = plain;
    }

    // Owner-written settings.
    bool m_maskText = false;
    f32 m_alpha = 1.0f;
    bool m_screenSpace = false;
    Vec2d m_localPivot = Vec2d(0.0f, 0.0f);
    i32 m_anchor = 0;
    u32 m_ownerUpdateState = 0xFFFFFFFFu;
    f32 m_actorScale = 1.0f;
    f32 m_autoScrollSpeed = 1.0f;
    f32 m_autoScrollPause = 0.0f;

    // Scroll state, read by tests and owners.
    i32 m_firstDisplayedLine = -1;
    i32 m_displayedLineCount = 0;
    f32 m_scrollPx = 0.0f;
    f32 m_scrollPxRemainder = 0.0f;
    f32 m_autoScrollRange = 0.0f;
    f32 m_autoScrollOffset = 0.0f;
    f32 m_autoScrollTime = 0.0f;

private:
    bool m_plainText = false;

    void rebuildDisplayText();
    void parseBlocks();
    bool applyTag(const char* text, u32 length, u32 at, FontTextBlock& block, u32& end, bool& closesBlock,
                  String8& annotation);
    i32 createActor(const Path& path, bool preSpawned, f32 iconSize);
    void disposeUnusedActors();
    bool areActorsReady();
    void placeActors();
    void sizeActorBlocks();
    bool isUsed(u32 actor) const;
    void measureBlocks();
    void breakLines();
    void alignBlocks();
    void buildTexts();
    void buildEffectChains();
    void computeDisplayedLines();
    void placeTexts();
    void updateScroll(f32 dt);
    Vec2d anchorOffset(const Vec2d& bound) const;

    String8 m_text;
    String8 m_displayText;
    const FontTemplate* m_font = nullptr;
    f32 m_size = -1.0f;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    i32 m_hAlignment = FONT_ALIGN_LEFT;
    i32 m_vAlignment = FONT_ALIGN_TOP;
    i8 m_advanceChar = 0;
    i8 m_advanceCharMin = 0;
    i8 m_advanceCharMax = 0;
    Vec2d m_shadowOffset = Vec2d(0.0f, 0.0f);
    Color m_shadowColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    f32 m_lineSpacing = 0.0f;
    f32 m_charSpacing = 0.0f;
    f32 m_rubySpacing = 0.0f;
    bool m_fontShaderEnabled = false;
    f32 m_fontShaderParamA = 1.0f;
    f32 m_fontShaderParamB = 0.5f;
    Color m_fontShaderColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    u32 m_viewportVisibility = 0xFFFFu;
    i32 m_displayedCharCount = -1;
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    f32 m_angle = 0.0f;
    Vec2d m_area = Vec2d(-1.0f, -1.0f);
    bool m_isVisible = true;
    bool m_isActive = true;
    f32 m_maxWidth = -1.0f;
    bool m_autoScrollXLoop = false;
    u32 m_autoScrollXLoopGap = 1;
    // As many spaces as the gap counts: one, not none, before any gap is set.
    String8 m_loopGapText = String8(" ");

    vector<FontTextBlock> m_blocks;
    vector<LineData> m_lines;
    i32 m_lineCount = -1;
    vector<FontText> m_fontTexts;
    vector<FontEffect> m_blockEffects;
    vector<FontEffect> m_areaEffects;
    vector<FontEffect> m_pendingAreaEffects;
    vector<FontEffectChain> m_effectChains;
    FontTextAreaActorHost* m_actorHost = nullptr;
    Actor* m_owner = nullptr;
    vector<BlockActorData> m_blockActors;
    vector<u32> m_usedActors;

    bool m_textDirty = false;
    bool m_layoutDirty = false;
    bool m_linesDirty = false;
    bool m_transformDirty = false;
    u64 m_lastTransformTime = 0;
    u32 m_parseCount = 0;
    u32 m_linePassCount = 0;
};
} // namespace ZOR
