#pragma once

#include "core/container/vector.h"
#include "core/math/Margin.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// A tutorial or speech bubble hanging over another actor's head: the main
// player, the dog, or a reactive background character linked to it. It opens
// and closes on events, fades in, stays for its display time (longer while
// its voice plays), fades out, can reopen after a delay, moves the linked
// character's mouth while the voice plays, can face the player and be kept
// inside the screen, recolours its icon pieces on request and tells linked
// dialogue and receptacle objects whether it is open.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class AnimMeshVertexComponent;
class Event;
class LinkComponent;
class SaveActorStateComponent;

class LKF_TutoBubble_Template;

class LKF_TutoBubble : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TutoBubble, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum LinkedActorType : u32
    {
        Linked_MainPlayer = 1,
        Linked_Dog = 2,
        Linked_None = 3,
        Linked_Reactive = 4,
    };
    enum TypeTutoMood : u32
    {
        Mood_None = 0,
    };
    // The id of the null GUID text: no voice of its own.
    static constexpr u32 NullSoundId = 0x3E95C61Fu;
    // The notices given to linked dialogue and receptacle objects.
    static constexpr u32 NoticeOpen = 0x1F470F16u;
    static constexpr u32 NoticeClosed = 0x2FD98C82u;
    static constexpr u32 NoInstance = 0xFFFFFFFFu;
    static const StringID m_headBoneName;

    LKF_TutoBubble() = default;
    ~LKF_TutoBubble() override;
    LKF_TutoBubble(const LKF_TutoBubble&) = delete;
    LKF_TutoBubble& operator=(const LKF_TutoBubble&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onFinalizeLoad() override;
    void onSceneActive() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool) override {}
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    Actor* getLinkedActor() const;
    void setBubbleActive(bool active, bool restart);
    void updateBubblePos(f32 dt);
    void updateMouthAnim(f32 dt, bool talking);
    void getSoundWwiseGuid_FromDialog();
    void notifyLinkedActorsBubbleState(bool open);

    bool isHidden() const { return m_hidden; }
    bool isOpen() const { return m_isOpen; }
    f32 getAlpha() const { return m_alpha; }
    f32 getTimer() const { return m_timer; }
    bool isMouthOpen() const { return m_mouthOpen; }
    f32 getMouthTimer() const { return m_mouthTimer; }
    u32 getSoundHandle() const { return m_soundHandle; }
    ActorRef getLinkedActorRef() const { return m_linkedActor; }

    // Serialized instance fields.
    u32 m_linkedActorType = Linked_Reactive;
    bool m_startHidden = true;
    f32 m_displayTime = 2.0f;
    f32 m_repeatDelay = 1.0f;
    bool m_repeat = false;
    bool m_mirrorMeshOnFlip = false;
    bool m_useHeadBone = true;
    Vec2d m_initialHeadOffset = Vec2d(0.0f, 0.0f);
    Vec3d m_offset = Vec3d(0.0f, 1.5f, 0.0f);
    Vec3d m_linkedActorOffset = Vec3d(0.3f, 0.0f, 0.0f);
    bool m_followLinkedFlip = true;
    Vec3d m_characterOffset = Vec3d(0.0f, 0.0f, 0.0f);
    u32 m_mood = 1;
    Event* m_activateEvent = nullptr;   // owned
    Event* m_deactivateEvent = nullptr; // owned
    Event* m_openEvent = nullptr;       // owned
    Event* m_closeEvent = nullptr;      // owned
    bool m_playSound = true;
    StringID m_mouthOpenPatch = StringID("T_Head_Open");
    StringID m_mouthClosedPatch = StringID("T_Head_Close");
    StringID m_sound;
    StringID m_dialogSound;
    bool m_notifyLinkedActors = true;
    bool m_keepOnScreen = false;
    Margin m_screenMargin;
    f32 m_faceHysteresis = 1.0f;

private:
    const LKF_TutoBubble_Template* getBubbleTemplate() const;
    void setGraphicsAlpha(f32 alpha);
    void closeMouth();
    // The voice to play: the bubble's own, else the dialogue's.
    StringID voice() const;

    bool m_hidden = true;
    bool m_isOpen = false;
    bool m_repeatActive = false;
    f32 m_alpha = 0.0f;
    f32 m_timer = 0.0f;
    ActorRef m_linkedActor;
    u32 m_soundHandle = 0;
    f32 m_mouthTimer = -1.0f;
    bool m_mouthOpen = false;
    Vec3d m_headOffset = Vec3d(0.0f, 0.0f, 0.0f);
    SaveActorStateComponent* m_saveState = nullptr;
    AnimLightComponent* m_anim = nullptr;
    AnimMeshVertexComponent* m_mesh = nullptr;
    LinkComponent* m_links = nullptr;
};

class LKF_TutoBubble_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TutoBubble_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_TutoBubble)

public:
    static constexpr u32 MoodCount = 4;

    vector<f32> m_mouthOpenDurations[MoodCount];
    vector<f32> m_mouthClosedDurations[MoodCount];
    f32 m_fadeDuration = 0.5f;
};
} // namespace ZOR
