#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// A speaking actor: answers the dialogue's readiness query, takes the lines
// sent to it, reveals each one character at a time in its speech balloon (an
// actor of its own taken from the spawn pools and kept placed at the line's
// offset, its tail turned towards the speaker), plays a talk effect while
// characters appear, drives the talk animation and sound inputs and reports
// the end of each line to the actor it came from. A speaker without a
// balloon reports its lines finished at once.

namespace ZOR
{
class ActorSpawnPoolManager;
class AnimatedComponent;
class EventAccelDialog;
class EventBreakDialog;
class EventInstructionDialog;
class SoundComponent;

class DialogActorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogActorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Idle = 0,
        State_Talking = 1,
    };

    enum Side : u32
    {
        Side_Below = 0,
        Side_Left = 1,
        Side_Right = 2,
        Side_Above = 3,
    };

    static constexpr u32 NoIndex = 0xFFFFFFFFu;
    // The speaker's animation input carrying the talking mood.
    static constexpr u32 MoodInputId = 0x3D1E297Du;
    // The speaker's animation and sound input telling a hurried dialogue.
    static constexpr u32 HurryInputId = 0x8E773F60u;
    // The balloon's animation inputs: its side, and one set to 0.5 at each
    // placement.
    static constexpr u32 BalloonSideInputId = 0xFC479FC0u;
    static constexpr u32 BalloonPlaceInputId = 0x9568472Bu;
    // Effect controls played on the balloon: at each line start, while
    // characters appear.
    static constexpr u32 LineStartFxId = 0xCCE07A9Fu;
    static constexpr u32 TalkFxId = 0x1C634F9Au;
    // The balloon's tail bones for the sides above, right, left, below.
    static constexpr u32 TailAboveBoneId = 0x2A4B91A9u;
    static constexpr u32 TailRightBoneId = 0x1F737997u;
    static constexpr u32 TailLeftBoneId = 0xD23AB751u;
    static constexpr u32 TailBelowBoneId = 0x0CB92983u;

    DialogActorComponent() = default;
    ~DialogActorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void Update(f32 dt) override;
    void validate(bool& ok) override { ok = true; }

    // The balloon actor; null while there is none, while its spawn is
    // pending or once its destruction has been asked.
    Actor* getBalloonActor() const;
    void setEnableBallon(bool display, bool hard);
    void processMask();
    void registerSpawner();
    void unregisterSpawner();
    void spawnBalloon();

    // The number of positions 0..n of the text (n code points, the end
    // position included) counted as spoken: an opening bracket starts a tag,
    // nothing inside a tag counts, the closing bracket counts and ends it.
    // inTag carries over between calls.
    static i32 countSpokenPositions(const String8& text, bool& inTag);
    // The side of the balloon for an offset d from the speaker.
    static u32 sideForOffset(const Vec2d& d);
    // The point the balloon's tail points at.
    Vec3d getBalloonTargetPos() const;

    // Pools the balloon is taken from; the running game's when not set.
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }

    // ---- state (callers and tests)
    u32 getState() const { return m_state; }
    bool isStatePending() const { return m_statePending; }
    const String8& getFullText() const { return m_fullText; }
    const String8& getShownText() const { return m_shownText; }
    u32 getRevealCount() const { return m_revealCount; }
    f32 getLineTime() const { return m_lineTime; }
    f32 getLetterDelay() const { return m_letterDelay; }
    f32 getHoldTime() const { return m_holdTime; }
    f32 getTalkCharsLeft() const { return m_talkCharsLeft; }
    u32 getTalkFxHandle() const { return m_talkFxHandle; }
    bool isBalloonReady() const { return m_balloonReady; }
    bool isBroken() const { return m_broken; }
    bool isUiMasked() const { return m_uiMasked; }
    u32 getBalloonSide() const { return m_side; }
    ActorRef getDialogRef() const { return m_dialogRef; }
    const Vec2d& getLineOffset() const { return m_lineOffset; }

    // Serialized with every kind of data. Dialogues are off unless the
    // actor's data turns them on (a spawned speaker gets it from its actor
    // file).
    bool m_dialogEnabled = false;
    Vec2d m_balloonOffset = Vec2d(0.0f, 1.4f);
    bool m_use3DBalloon = false;
    f32 m_balloonMaxWidth = 5.0f;
    Vec2d m_spareOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_lineOffsetShift = Vec2d(0.0f, 0.0f);

private:
    ActorSpawnPoolManager* getPools() const;
    void checkBalloon();
    void updateBalloonPos();
    void updateTailSlide(Actor& balloon, const Vec3d& speakerPos);
    Vec3d convertBonePos2DTo3D(const Vec3d& bone) const;
    void updateAABB();
    void processInstructionDialog(EventInstructionDialog* line);
    void processAccelDialog(EventAccelDialog* event);
    void processBreakDialog(EventBreakDialog* event);
    void changeState(u32 state, bool deferred);
    bool sendIntructionTextToBalloon(const String8& text, bool isNewLine);
    bool sendEventInstructionFinished(bool interrupted);
    void setMoodInput(u32 mood);
    void talk(f32 dt);
    void applyPendingState();
    void startTalkFx(Actor& balloon);

    AnimatedComponent* m_animComponent = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    ActorSpawnPoolManager* m_pools = nullptr;

    ActorRef m_balloonRef;
    Path m_balloonTemplatePath;
    bool m_spawnRegistered = false;
    bool m_balloonRegistered = false;
    bool m_balloonReady = false;
    u32 m_anchorBoneIndex = NoIndex;
    u32 m_rootBone = NoIndex;
    u32 m_tailBones[4] = {NoIndex, NoIndex, NoIndex, NoIndex}; // by side
    u32 m_side = Side_Above;

    String8 m_fullText;
    String8 m_shownText;
    u32 m_mood = 0;
    f32 m_textSize = 0.0f;
    Vec2d m_lineOffset = Vec2d(0.0f, 0.0f);
    f32 m_minLineTime = 0.0f;
    f32 m_balloonScale = 1.0f;
    ActorRef m_dialogRef;

    u32 m_state = State_Idle;
    u32 m_pendingState = State_Idle;
    bool m_statePending = false;
    u32 m_revealCount = 1;
    f32 m_letterTimer = 0.0f;
    f32 m_lineTime = 0.0f;
    f32 m_letterDelay = 0.0f;
    f32 m_holdTime = 0.0f;
    bool m_lineAccepted = false;

    u32 m_talkFxHandle = NoIndex;
    bool m_recountTalk = true;
    f32 m_talkCharsLeft = 0.0f;
    bool m_inTag = false;

    bool m_uiMasked = false;
    bool m_broken = false;
    bool m_maskListening = false;
};

class DialogActorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogActorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DialogActorComponent)

public:
    DialogActorComponent_Template() = default;
    ~DialogActorComponent_Template() override = default;

    Path m_balloonPath;
    Path m_balloonPath3D;
    StringID m_anchorBone;
};
} // namespace ZOR
