#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceID.h"

// A bezier branch dressed with animated sprites (leaves, thorns, buds) laid
// along it by a repeating pattern, that a front running along the branch
// converts to another look: each sprite the front passes plays its
// conversion animation (with an effect) after a random delay and then its
// converted animation, the collision takes the converted game material
// behind the front, and the two texture looks cross-fade at the boundary.
//
// Layout (at load): a scalar UV curve measures the branch in pattern
// repeats, one edge per branch edge; the sprites are placed by pattern
// repeat, anchored at the tip (or the root), with a tip stretch of its own.
// A pattern length that is not above 0 counts as 1 (a warning at template
// load), and one branch takes at most MaxPatternRepeats repeats of a list;
// a tip length that is not above 0 means no tip stretch. An animation index
// the file's name table gives beyond its animations counts as missing (such
// a sprite is never listed as visible).
//
// Seeds: a cooked seed of 0 takes the next value of the shared Seeder, so
// that each instance differs (and every run, the shared Seeder being seeded
// from the clock) while tests seed the shared Seeder.
//
// Conversion (every update, in the branch's job): the front, the sprites'
// placement on the branch in its present shape, their animation and
// visibility, the polyline's material, and the stretches the two texture
// looks are drawn over (kept in getPassRange until a branch renderer draws
// them); the effects are played in postJobUpdate. A sprite kind without a
// valid effect name queues none.

namespace ZOR
{
class QD2_MultipassBranchRendererComponent;
struct QD2_BezierBranchRendererPass;
class FXControllerComponent;
class GameMaterial_Template;
class QD2_BezierBranchPolylineComponent;
class ResourceContainer;

class QD2_ConvertibleBranchComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_ConvertibleBranchComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidAmvId = 0xFFFFFFFFu;

    // One sprite of a pattern: its kind, where it sits in the pattern
    // (x in repeats, y sideways: 1 is half the width to the left) and the
    // axis it is drawn along.
    struct SpriteBone
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(SpriteBone)

        // length = |axis|, angle = atan2(axis) - pi/2 (a sprite drawn
        // upright along its axis gets angle 0). A zero axis gives length 0
        // and angle 0.
        void onTemplateLoaded();

        StringID m_name;
        Vec2d m_position = Vec2d::Zero();
        Vec2d m_reservedPoint = Vec2d::Zero();
        Vec2d m_axisStart = Vec2d::Zero();
        Vec2d m_axisEnd = Vec2d::Zero();
        f32 m_zOffset = 0.0f;
        // Runtime.
        f32 m_length = 1.0f;
        f32 m_angle = 0.0f;
    };

    // A sprite kind: its three animations (by friendly name), how it
    // converts, and how often it is placed.
    struct ConvertibleElement_Template
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ConvertibleElement_Template)

        StringID m_spriteName;
        StringID m_idleAnim;
        StringID m_convertAnim;
        StringID m_convertedAnim;
        bool m_flip = false;
        bool m_waitForFront = true;
        f32 m_minDelay = 0.0f;
        f32 m_maxDelay = 0.0f;
        f32 m_probability = 1.0f;
        StringID m_convertFx;
    };

    QD2_ConvertibleBranchComponent_Template() = default;
    ~QD2_ConvertibleBranchComponent_Template() override;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
    // The sprite animations and material (when named), the sprite bones'
    // axes, the converted game material (false when it cannot be had).
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // The sprites' animation data, null until loaded.
    const AnimMeshVertex* getSpriteData() const;
    // The pattern length the layout uses (1 for one that is not above 0).
    f32 getPatternLength() const { return m_patternLength > 0.0f ? m_patternLength : 1.0f; }
    const GameMaterial_Template* getConvertedGameMaterialTemplate() const { return m_convertedGameMaterialTemplate; }
    u32 getSpriteMaterialAmvId() const { return m_spriteMaterialAmvId; }

    f32 m_width = 1.0f;
    bool m_anchorAtTip = true;
    f32 m_patternLength = 1.0f;
    vector<SpriteBone> m_bodySprites;
    f32 m_tipLength = 1.0f;
    vector<SpriteBone> m_tipSprites;
    Path m_spriteAnimations;
    GFXMaterialSerializable m_spriteMaterial;
    f32 m_zOffset = 0.0f;
    f32 m_spriteScale = 1.0f;
    bool m_fromTip = true;
    f32 m_convertSpeed = 1.0f;
    Path m_convertedGameMaterial;
    f32 m_trailLength = 0.0f;
    f32 m_blendLength = 0.0f;
    vector<ConvertibleElement_Template> m_elements;
    f32 m_triggerDelay = -1.0f;
    f32 m_reservedValue = 0.25f;
    bool m_reservedFlagA = false;
    bool m_reservedFlagB = false;

    // Runtime: the sprite animations' resource (a loaded anim-mesh-vertex
    // resource may be put here directly, as tools and tests do) and the
    // converted game material (likewise).
    ResourceID m_spriteAnimationsResource;
    const GameMaterial_Template* m_convertedGameMaterialTemplate = nullptr;

private:
    void releaseResources(ResourceContainer* resources);

    u32 m_spriteMaterialAmvId = InvalidAmvId;
    bool m_spriteMaterialLoaded = false;
    bool m_requestedGameMaterial = false;
};

class QD2_ConvertibleBranchComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_ConvertibleBranchComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using Template = QD2_ConvertibleBranchComponent_Template;

    enum State : u32
    {
        State_Unconverted = 0,
        State_Converting = 1,
        State_Converted = 2,
    };
    enum Phase : u32
    {
        Phase_Waiting = 0,
        Phase_Triggered = 1,
        Phase_Done = 2,
    };
    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;
    // Most pattern repeats one list is laid over along one branch.
    static constexpr u32 MaxPatternRepeats = 4096;
    // A sprite whose place along the branch is below this is not grown.
    static constexpr f32 GrownEpsilon = 0.00001f;

    // One placed sprite.
    struct AnimData
    {
        u32 m_elementIndex = InvalidIndex;
        f32 m_uv = 0.0f;
        f32 m_side = 0.0f;
        f32 m_angle = 0.0f;
        f32 m_scale = 1.0f;
        f32 m_zOffset = 0.0f;
        bool m_flip = false;
        f32 m_timer = 0.0f;
        u32 m_phase = Phase_Waiting;
    };
    // The animation indices of a sprite kind in the animation data
    // (InvalidIndex: missing from it).
    struct ConvertibleElement
    {
        u32 m_idleAnimIndex = InvalidIndex;
        u32 m_convertAnimIndex = InvalidIndex;
        u32 m_convertedAnimIndex = InvalidIndex;
    };
    struct FXPlayInfo
    {
        StringID m_fx;
        Vec3d m_pos = Vec3d::Zero();
    };
    // What one texture look draws: the stretch as fractions of the branch's
    // current length, and the length ranges it fades in and out over.
    struct PassRange
    {
        f32 m_visibleStart = 0.0f;
        f32 m_visibleEnd = 0.0f;
        f32 m_fadeInStart = 0.0f;
        f32 m_fadeInEnd = 0.0f;
        f32 m_fadeOutStart = 0.0f;
        f32 m_fadeOutEnd = 0.0f;
    };
    enum PassIndex : u32
    {
        Pass_Unconverted = 0,
        Pass_Converted = 1,
        PassCount = 2,
    };

    QD2_ConvertibleBranchComponent() { m_updateMode = UpdateMode_Job; }
    ~QD2_ConvertibleBranchComponent() override = default;

    // The layout, the partners (effect controller, polyline) and the
    // conversion events of the tree's actor.
    void onLoaded() override;
    // The converted game material's and the sprites' resources load with
    // the actor.
    void onFinalizeLoad() override;
    void onDestroy() override;
    // Binds the sprites' animations.
    void onResourceReady() override;
    void onEvent(Event* event) override;
    void update(f32 dt) override;
    // Plays the effects the update queued.
    void postJobUpdate(f32 dt) override;

    // Distance along the branch's current curve of a UV value, and back.
    f32 uvToDist(f32 uv) const;
    f32 distToUV(f32 dist) const;

    // Layout steps (at load).
    void initUvCurve();
    void initAnimDatas();
    void initAnims();
    // Conversion steps (each update).
    void updateState(f32 dt);
    void updateAnims(f32 dt);
    void updatePolylineMaterial();
    void updateRenderer(f32 dt);
    // Finds the branch's multipass renderer and its unconverted and converted
    // passes; the renderer is kept only when it holds both.
    void initRenderer();
    // The stretches and fades of both looks for the current state and front.
    void computePassRanges();
    static constexpr u32 UnconvertedPassId = 0xFAAF6CE7u;
    static constexpr u32 ConvertedPassId = 0xEBE2E567u;

    u32 getSeed() const { return m_seed; }
    void setSeed(u32 seed) { m_seed = seed; }
    u32 getRngState() const { return m_rngState; }
    u32 getState() const { return m_state; }
    f32 getStartDelay() const { return m_startDelay; }
    f32 getProgress() const { return m_progress; }
    f32 getUvLength() const { return m_uvCurve.getTotalLength(); }
    const BezierCurve4<f32>& getUvCurve() const { return m_uvCurve; }
    const vector<AnimData>& getAnimDatas() const { return m_animDatas; }
    const vector<ConvertibleElement>& getElementAnims() const { return m_elementAnims; }
    const vector<SingleAnimDataRuntime>& getRuntimes() const { return m_runtimes; }
    const vector<SingleAnimDataRuntime>& getVisibleRuntimes() const { return m_visibleRuntimes; }
    const vector<FXPlayInfo>& getFxToPlay() const { return m_fxToPlay; }
    const PassRange& getPassRange(u32 pass) const { return m_passRanges[pass < PassCount ? pass : 0]; }
    FXControllerComponent* getFxController() const { return m_fxController; }
    QD2_BezierBranchPolylineComponent* getPolyline() const { return m_polyline; }
    QD2_MultipassBranchRendererComponent* getRenderer() const { return m_renderer; }

private:
    const Template* getConvertibleTemplate() const;
    // One draw of the component's sequence, in [0, 1).
    f32 nextRandom();
    void placeSprites(const vector<Template::SpriteBone>& list, f32 from, f32 to, f32 shift, f32 top);
    bool isValidAnim(const AnimMeshVertex& data, u32 anim) const;
    bool isSeenByAView(const AnimMeshVertex& data, const SingleAnimDataRuntime& runtime) const;

    u32 m_seed = 0;
    u32 m_rngState = 0;
    BezierCurve4<f32> m_uvCurve;
    vector<AnimData> m_animDatas;
    vector<ConvertibleElement> m_elementAnims;
    vector<SingleAnimDataRuntime> m_runtimes;
    FXControllerComponent* m_fxController = nullptr;
    QD2_BezierBranchPolylineComponent* m_polyline = nullptr;
    u32 m_state = State_Unconverted;
    f32 m_startDelay = -1.0f;
    f32 m_progress = 0.0f;
    vector<SingleAnimDataRuntime> m_visibleRuntimes;
    vector<FXPlayInfo> m_fxToPlay;
    PassRange m_passRanges[PassCount];
    // The branch's multipass renderer and the passes the ranges are written
    // into (all null unless the renderer holds both passes).
    QD2_MultipassBranchRendererComponent* m_renderer = nullptr;
    QD2_BezierBranchRendererPass* m_rendererPasses[PassCount] = {};
    bool m_listening = false;
};
} // namespace ZOR
