#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Tools/Curve2D.h"

// The healing mini-game on a wounded character, a rhythm game. Used by the
// player character (item type 51), it starts the healing sequence linked
// under "HEAL"; the sequence adds notes that travel along a track towards a
// hit zone, and the player touches the zone (or presses the note's pad
// action) while a note is in its hit window. A life gauge rises with good
// inputs and falls with wrong presses and missed notes: at 0 the healing
// fails; once the sequence has ended and every note is resolved it succeeds.
// Some notes are decoys a touch screen must leave alone.
//
// Time terms of a note: total = travel + window + late; its remaining time
// R = progress x total. It can be hit while late < R < window + late and
// resolves when R falls to late or below.
//
// The screen side (track frame, gauge segments, markers, note actors, pad
// buttons, shake) is spawned into the world's root scene and placed in
// pixels from the track origin every frame.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class FXControllerComponent;
class LKF_Heal_Template;

class LKF_Heal : public LKF_InteractiveGenComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Heal, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum HealState : u32
    {
        Idle = 0,
        Healing = 1,
        Succeeded = 2,
        Failed = 3,
        Healed = 4,
    };
    static constexpr u32 ItemType_Heal = 51;
    // The input whose single notes may be decoys.
    static constexpr u32 DecoyInputId = 0x5D6C6674u;
    static constexpr u32 NoPerfectIndex = 0xFFFFFFFFu;
    // Hiding reasons of the display.
    static constexpr u32 Hide_Sequence = 1;
    static constexpr u32 Hide_Pause = 2;
    // A press counts within this many pixels of the hit-zone centre.
    static constexpr f32 PressRadius = 150.0f;
    // Marker feedback kinds and button feedback kinds.
    enum Feedback : u32
    {
        Feedback_Good = 0,
        Feedback_Wrong = 1,
        Feedback_Miss = 2,
    };
    enum ButtonFeedback : u32
    {
        Button_Press = 0,
        Button_Success = 1,
    };
    // Icon animations of the notes.
    static constexpr u32 IconApproachHit = 0x2A3273EBu;
    static constexpr u32 IconApproachDecoy = 0xDFC932BEu;
    static constexpr u32 IconDecoyInWindow = 0x43DDF892u;
    static constexpr u32 IconGoodHit = 0x63934672u;
    static constexpr u32 IconGoodDecoy = 0xF869AAF3u;
    static constexpr u32 IconMiss = 0x90BCA8D4u;
    static constexpr u32 MarkerMiss = 0x3B0DB469u;
    static constexpr u32 ButtonSuccessAnim = 0xDA329708u;
    // The permanent display elements.
    enum Slot : u32
    {
        Slot_Frame = 0,
        Slot_Gauge0 = 1,
        Slot_Overlay = 5,
        Slot_Unused = 6,
        Slot_TouchMarker = 7,
        Slot_PadMarker = 8,
        SlotCount = 9,
    };
    static constexpr u32 GaugeSegmentCount = 4;

    // A note: its progress (1 at appearance, 0 at its end), its inputs, its
    // two display actors (the base and the animated icon) and whether it
    // must be hit (false: a decoy).
    struct HealingInput
    {
        struct Input
        {
            StringID inputId;
            bool done = false;
        };
        f32 progress = 1.0f;
        vector<Input, MemoryId::mId_Vector> inputs;
        ActorRef baseActor;
        bool basePlaced = false;
        ActorRef iconActor;
        bool iconPlaced = false;
        bool mustHit = true;

        bool hasInputLeft() const;
    };

    LKF_Heal();
    ~LKF_Heal() override;

    void Update(f32 dt) override;
    void onWorldUpdate() override {}
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    // Clears nothing of the item: a heal is taken out of use by the player
    // character only.
    void onReset() override {}
    bool agreesToDisplayFeedback(const Actor* player) const override;

    // Pad and keyboard actions.
    void Receive(u32 controller, f32 value, const StringID& action) override;
    // Touches.
    void Receive(const TouchDataList& touches) override;

    void changeState(u32 state);
    u32 getState() const { return m_state; }
    bool isHealed() const { return m_state == Healed; }
    f32 getStateTime() const { return m_stateTime; }
    u32 getLife() const { return m_life; }
    f32 getShownLife() const { return m_shownLife; }
    f32 getRtpcValue() const { return m_rtpcValue; }
    bool isPerfect() const { return m_perfect; }
    bool isSequenceDone() const { return m_sequenceDone; }
    f32 getTimeCoef() const { return m_timeCoef; }
    f32 getTravelTime() const { return m_curTravelTime; }
    f32 getHitWindow() const { return m_curHitWindow; }
    f32 getLateTime() const { return m_curLateTime; }
    f32 getTotalTime() const { return m_curTravelTime + m_curHitWindow + m_curLateTime; }
    f32 getShakeTimer() const { return m_shakeTimer; }
    u32 getDisplayMask() const { return m_displayMask; }
    const vector<HealingInput, MemoryId::mId_Vector>& getNotes() const { return m_notes; }
    // Scales the three time terms by k / the current coefficient.
    void ApplyCoefOnDelays(f32 k);
    // Adds a note for the input, or joins the newest note as a chord.
    void HealingInputs_Add(const StringID& inputId);

    // ---- what the player character reads
    u32 getNeededItemType() const { return m_requiredItemType; }
    void setNeededItemType(u32 itemType) { m_requiredItemType = itemType; }
    u32 getConsumptionMode() const { return m_requiredItemOption; }
    void setConsumptionMode(u32 mode) { m_requiredItemOption = mode; }
    // Depth and side the healer takes (0: its own).
    f32 getHealerDepth() const { return m_healerDepth; }
    void setHealerDepth(f32 depth) { m_healerDepth = depth; }
    u32 getHealerSide() const { return m_healerSide; }
    void setHealerSide(u32 side) { m_healerSide = side; }

    // ---- display
    // Hides (not active) or shows the display for the reason.
    void Display_SetActive(bool active, u32 reason);
    void Display_CheckVisibility();
    bool Display_IsVisible() const { return m_displayMask == 0 && m_state == Healing; }
    // The alpha the gauge segment tends to at the current life.
    f32 Display_GetGaugeTargetAlpha(u32 segment) const;
    const ActorRef& Display_GetSlotActor(u32 slot) const;
    // Puts an actor in a permanent slot (as if it had been spawned there).
    void Display_SetSlotActor(u32 slot, const ActorRef& actor);
    Vec2d Display_GetTrackOrigin() const { return m_trackOriginPixels; }
    Vec2d Display_GetFrameSize() const;
    Vec2d Display_GetHitZoneCentre() const;
    // The track offset of the shake, in screen fractions.
    Vec2d Shake_GetScreenRatioOffset() const;
    void Feedback_Add(u32 kind);
    void InputsDisplay_AddFeedback(u32 index, u32 kind);

    // Instance data.
    u32 m_startLife = 50;
    u32 m_inputPoints = 5;
    u32 m_missPenalty = 5;
    EventSender m_successDoneSender;
    EventSender m_failureDoneSender;
    vector<EventSender*> m_startSenders;
    vector<EventSender*> m_successDoneSenders;
    vector<EventSender*> m_failureDoneSenders;
    StringID m_playerSuccessAnim;
    StringID m_playerFailureAnim;
    StringID m_injuredSuccessAnim;
    StringID m_injuredFailureAnim;
    u32 m_failureConsequence = 0;
    bool m_displayAtStart = true;
    Vec2d m_trackOrigin = Vec2d(0.0f, 0.2f);
    Vec2d m_reservedVec2d = Vec2d(0.5f, 0.25f);
    f32 m_approachAnimTime = 1.0f;
    f32 m_travelTime = 2.0f;
    f32 m_hitWindow = 0.25f;
    f32 m_lateTime = 0.75f;
    f32 m_chordDecoyChance = 25.0f;
    f32 m_decoyChance = 25.0f;
    bool m_autoInputs = false;
    u32 m_requiredItemType = 0;
    u32 m_requiredItemOption = 0;
    bool m_reservedFlag1 = false;
    bool m_alignOnInjured = true;
    bool m_reservedFlag2 = false;
    f32 m_rtpcAtStart = 0.5f;
    f32 m_rtpcAtLow = 0.0f;
    f32 m_rtpcAtFull = 1.0f;
    f32 m_gaugeSmoothTime = 0.5f;
    bool m_reservedFlag3 = false;
    u32 m_perfectIndex = NoPerfectIndex;

private:
    struct PermanentElement
    {
        ActorRef actor;
        f32 xFraction = 0.5f;
        f32 yFraction = 0.0f;
        f32 depth = 0.0f;
        bool animatedTexture = false;
        bool placed = false;
    };
    struct InputButton
    {
        ActorRef actors[2];
        bool initialised = false;
        AnimLightComponent* anims[2] = {nullptr, nullptr};
    };

    const LKF_Heal_Template* getHealTemplate() const;
    Actor* getLinked(const StringID& tag) const;
    class SequencePlayerComponent* getSequence() const;
    bool isSequencePlaying() const;
    void sendSequenceControl(i32 command, const String8& label, bool jump);
    void playFx(const StringID& fx);
    void padRumble();
    void startListening();
    void stopListening();
    // One good input on the note (the note's decoy flag picks its icon).
    void gameplayHealInputWin(HealingInput& note);
    void wrongPress(u32 buttonIndex);
    // The note with the smallest progress among those with R > late.
    HealingInput* mostAdvancedNote();
    void HealingInputs_Step(f32 dt);
    // A note that reaches the end of its window with inputs left: a decoy
    // counts as good, a note to be hit is missed.
    void resolveNote(HealingInput& note);
    void HealingInputs_Remove(u32 index, bool destroyActors);
    void HealingInputs_RemoveAll(bool destroyActors);
    void updateGaugeAndAudio(f32 dt, bool sendAudio);
    void computeRtpc();
    void playExitAnims(bool success);

    // Display steps.
    void Display_Create();
    void Display_Destroy();
    void Display_UpdateTrackOrigin();
    void Display_UpdateMarkers();
    void Display_PlaceElements(f32 dt);
    void Display_CheckVisibilityOnPermanentElement(u32 slot);
    void Display_PlaceNote(HealingInput& note);
    void Display_UpdateNoteIcon(HealingInput& note, f32 remaining);
    // A good pad press plays "Success" whether a pad is connected or not (a
    // keyboard gives the same actions).
    void Display_PlayIconResult(HealingInput& note, bool good, bool padPress = false);
    bool Display_IsNoteFinished(const HealingInput& note) const;
    void InputsDisplay_Refresh();
    void InputsDisplay_Show(InputButton& button, u32 index, bool show);
    void InputsDisplay_RemoveAll();
    Actor* spawnDisplayActor(const Path& path) const;
    class Scene* rootScene() const;

    u32 m_state = Idle;
    f32 m_stateTime = 0.0f;
    u32 m_life = 50;
    f32 m_shownLife = 0.5f;
    f32 m_rtpcValue = 0.0f;
    bool m_perfect = true;
    f32 m_timeCoef = 1.0f;
    f32 m_curTravelTime = 2.0f;
    f32 m_curHitWindow = 0.25f;
    f32 m_curLateTime = 0.75f;
    bool m_sequenceDone = false;
    f32 m_shakeTimer = 0.0f;
    u32 m_displayMask = 0;
    vector<HealingInput, MemoryId::mId_Vector> m_notes;
    f32 m_touchTime = 0.0f;
    bool m_pressedThisFrame = false;
    Vec2d m_pressPos = Vec2d(0.0f, 0.0f);
    StringID m_awaitedPlayerAnim;
    bool m_listening = false;
    bool m_globalEventsRegistered = false;
    f32 m_healerDepth = 0.0f;
    u32 m_healerSide = 0;
    FXControllerComponent* m_fx = nullptr;

    // Display data.
    PermanentElement m_slots[SlotCount];
    Vec2d m_trackOriginPixels = Vec2d(0.0f, 0.0f);
    f32 m_hitFraction = 0.0f;
    vector<InputButton, MemoryId::mId_Vector> m_buttons;
    bool m_lastPadConnected = false;
    ActorSpawner m_buttonSpawner;
    ActorSpawner m_buttonFeedbackSpawner;
    ActorSpawner m_noteBaseSpawner;
    ActorSpawner m_noteIconSpawner;
};

class LKF_Heal_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Heal_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Heal)
    ZOR_DECLARE_SERIALIZE()

public:
    // One input the sequence may ask for: its pad action (also the note id
    // and its button's idle animation), the button's press animation, the
    // button's place (frame sizes from the hit-zone centre) and the value by
    // which the sequence names it.
    struct InputDisplay
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(InputDisplay)

    public:
        StringID inputId;
        StringID pressAnim;
        Vec2d buttonPos = Vec2d(0.0f, 0.0f);
        f32 sequenceKey = 0.0f;
    };

    LKF_Heal_Template();

    // Inputs read from data: each is a pad action with its own on-screen
    // button (two actors spawned when the game starts), and a pad has far
    // fewer buttons. A longer list is cut to this many when read.
    static constexpr u32 MaxInputCount = 32;

    Path m_buttonPath;
    Path m_buttonFeedbackPath;
    Path m_framePath;
    Path m_padMarkerPath;
    Path m_touchMarkerPath;
    Path m_reservedPath1;
    Path m_overlayPath;
    Path m_noteIconPath;
    Path m_noteBasePath;
    vector<Path, MemoryId::mId_Vector> m_gaugeSegmentPaths;
    Path m_reservedPath2;
    vector<InputDisplay, MemoryId::mId_Vector> m_inputs;
    f32 m_expectedButtonScale = 1.0f;
    f32 m_otherButtonScale = 0.33333f;
    Color m_expectedButtonColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_otherButtonColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    String8 m_successLabel = String8("success");
    String8 m_failureLabel = String8("fail");
    StringID m_addInputEventId = StringID("HEAL");
    StringID m_speedEventId = StringID("MULTIPLYSPEED");
    StringID m_toggleDisplayEventId = StringID("PAUSERESUME");
    StringID m_endEventId = StringID("ENDGAME");
    StringID m_startFx;
    StringID m_successFx;
    StringID m_failureFx;
    StringID m_goodInputFx;
    StringID m_wrongInputFx;
    StringID m_missFx;
    StringID m_displayShownFx;
    StringID m_displayHiddenFx;
    StringID m_gaugeRtpc;
    f32 m_shakeDuration = 1.0f;
    f32 m_reservedFloat = 0.03f;
    Curve2D m_shakeCurveX;
    Curve2D m_shakeCurveY;
};
} // namespace ZOR
