#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

// A node of the graphs that reactive background characters walk. The node's
// linked children that carry a navigation node follow it; each node tells an
// arriving character what to do there (walk on, wait for an animation, a
// metronome beat, an event or a time, or follow the player), which animation
// to play and at which speed to walk towards it, and which events to send
// when a character arrives and leaves. Nodes learn their character from
// their parents when they become active and pass it down the chain. A node
// with a spawn path spawns further characters on request, which start
// walking from it.

namespace ZOR
{
class Actor;
class Event;
class EventSender;

class LKF_NavigationNode : public TrajectoryNodeComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_NavigationNode, TrajectoryNodeComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum NodeType : u32
    {
        Pass = 0,
        WaitAnimation = 1,
        WaitForEvent = 2,
        WaitForTime = 3,
        FollowPlayerOnPath = 4,
        FollowPlayerOnGround = 5,
    };
    // Signals sent to the character (EventGeneric ids).
    static constexpr u32 TempoBeatSignal = 0x031A6CEEu;
    static constexpr u32 NodeReleaseSignal = 0x63BE1977u;
    // The metronome type that means no metronome.
    static constexpr u32 NoMetronome = 4;
    // The sound-material value a character leaving for a node gets unless
    // the node names its own.
    static const StringID m_defaultSoundMatGUID;

    LKF_NavigationNode();
    ~LKF_NavigationNode() override;

    bool needsUpdate() const override { return true; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // The type a character meets: Pass while a block event is configured and
    // not received, and for a released wait-for-event node that keeps its
    // signal; else the configured type.
    u32 getNodeType() const;
    bool needResetReceivedEventFlag() const;
    // The chosen branch when the node has several children and it resolves,
    // else the first child node in link order; null at the end of a chain.
    LKF_NavigationNode* getNextNavNodeComponent() const;
    // For follow nodes that do not block the way back: the first parent
    // node; null otherwise.
    LKF_NavigationNode* getPrevNavNodeComponent() const;
    // Places a walker at the data's travelled distance on its segment:
    // 0 when the distance is beyond the segment (arrived; distance back to
    // 0), 1 when it is negative (back past the start; distance 0), 2 with
    // the position and direction written.
    u32 move(TrajectoryData& data, bool clampToEnd, Vec3d& outPos, Vec3d& outDir, bool& flipped) const;
    void onArrive();
    void onLeave();
    // Forgets the received block event here and on every node after this
    // one (each node once).
    void resetIsBlockByEventFlag();
    // This node when it is the target, else the child through which the
    // target is reachable, else null.
    LKF_NavigationNode* checkAndReturnNode(const LKF_NavigationNode* target);
    // Gives the node's character to every child node that has none yet, and
    // on from those.
    void transfertTargetRefToChildren();
    // Asks the audio metronome to beat (or play the tempo animation) on the
    // character.
    void sendTempoEventAnim(const ActorRef& character);
    static void actorSpawner_SpawneeReadyCB(void* node, Actor* spawned);

    const ActorRef& getTargetRef() const { return m_targetRef; }
    void setTargetRef(const ActorRef& target) { m_targetRef = target; }
    const vector<ActorRef>& getSpawned() const { return m_spawned; }
    // Takes ownership of the events (the previous ones are deleted).
    void setWaitEvent(Event* event);
    void setBlockEvent(Event* event);
    Event* getWaitEvent() const { return m_waitEvent; }
    Event* getBlockEvent() const { return m_blockEvent; }
    // A new sender fired on arrival (on leaving), owned by the node.
    EventSender& addArriveSender();
    EventSender& addLeaveSender();

    // Data.
    StringID m_soundMaterial;
    f32 m_nodeSpeed = -1.0f;
    bool m_turnTowardNode = true;
    bool m_useUTurn = false;
    StringID m_moveAnim;
    u32 m_nodeType = Pass;
    StringID m_waitAnim;
    u32 m_metronomeType = NoMetronome;
    StringID m_tempoAnim;
    u32 m_playAt = 0;
    StringID m_playAtCue;
    bool m_resetSignalOnArrive = true;
    f32 m_waitTime = -1.0f;
    bool m_blockBackward = false;
    bool m_ownFollowZone = false;
    f32 m_followInner = 0.0f;
    f32 m_followOuter = 0.0f;
    f32 m_followOffsetX = 0.0f;
    bool m_resetBlockOnLeave = true;
    bool m_cameraSubject = false;
    bool m_snapToNode = false;
    Path m_spawnPath;
    bool m_spawnDestroyAtEnd = false;
    Color m_spawnColor = Color::white();
    f32 m_spawnScale = 1.0f;
    bool m_useSpawnColor2 = false;
    Color m_spawnColor2 = Color::white();

    // Run time.
    ActorRef m_branchRef;
    ActorRef m_targetRef;
    bool m_released = false;
    bool m_hasBranches = false;
    bool m_visiting = false;
    bool m_blockEventReceived = false;
    bool m_tempoSent = false;
    ActorSpawner m_spawner;

private:
    void serializeTempo(CSerializerObject* serializer);
    void sendReleaseToTarget();
    void listen(const Event* event);

    vector<EventSender*> m_onArriveSenders;
    vector<EventSender*> m_onLeaveSenders;
    Event* m_waitEvent = nullptr;
    Event* m_blockEvent = nullptr;
    vector<ActorRef> m_spawned;
};

class LKF_NavigationNode_Template : public TrajectoryNodeComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_NavigationNode_Template, TrajectoryNodeComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_NavigationNode)
};
} // namespace ZOR
