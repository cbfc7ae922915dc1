#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Actor plugs: one actor (the plug) attaches to another (the socket). Both
// ends carry an ActorPlugInterface and talk only through
// onPlugCommunication, a nest of synchronous calls:
//   plug -> PlugRequest -> socket      answers PlugAccepted / PlugRefused
//   plug -> Plug(new)   -> socket      answers Ready / NotReady (its slot)
//   socket -> Ready     -> plug        answers PlugConfirmed
//   either -> Unplug    -> other end
// The same handler runs on both ends, so one set of relation states serves
// both roles. A socket keeps its relations in plugs (indexed by slot); a
// plug keeps its own in ownPlug.

namespace ZOR
{
class Actor;
class CSerializerObject;
class IRTTIObject;

enum PlugComMSG : u32
{
    PlugComMSG_None = 0,
    PlugComMSG_PlugRequest = 1,
    PlugComMSG_PlugRefused = 2,
    PlugComMSG_PlugAccepted = 3,
    PlugComMSG_Plug = 4,
    PlugComMSG_NotReady = 5,
    PlugComMSG_Ready = 6,
    PlugComMSG_PlugConfirmed = 7,
    PlugComMSG_Unplug = 8,
};

// How a plug reaches its place on the socket.
struct PlugSnapConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(PlugSnapConfig)

    // Seconds to reach the place; zero or less places the plug at once.
    f32 m_duration = 1.0f;
    // Bone of the socket's animation to snap onto (invalid: the socket's
    // position).
    StringID m_bone;
    // The plug's flip while the bone points right; inverted while it points
    // left.
    bool m_flipTarget = false;
    f32 m_zOffset = 0.0f;
};

// Which plug ids a socket accepts in which slot, and how they snap.
struct PlugConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(PlugConfig)

    PlugConfig() = default;
    ~PlugConfig();
    PlugConfig(const PlugConfig&) = delete;
    PlugConfig& operator=(const PlugConfig&) = delete;

    StringID m_plugId;
    // 0xFFFFFFFF: any slot.
    u32 m_slot = 0xFFFFFFFFu;
    // Owned; null when the plug does not snap.
    PlugSnapConfig* m_snap = nullptr;
};

struct ActorPlugInterface_Parameters
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ActorPlugInterface_Parameters)

    ActorPlugInterface_Parameters() = default;
    ~ActorPlugInterface_Parameters();
    ActorPlugInterface_Parameters(const ActorPlugInterface_Parameters&) = delete;
    ActorPlugInterface_Parameters& operator=(const ActorPlugInterface_Parameters&) = delete;

    // The first configuration naming the plug id for the slot (its slot any
    // or equal); null when none.
    const PlugConfig* getConfigFromPlugId(const StringID& plugId, u32 slot) const;
    // How many configurations name the plug id.
    u32 countConfigs(const StringID& plugId) const;

    vector<PlugConfig*> m_configs;
};

class ActorPlugInterface
{
public:
    static constexpr u32 NoSlot = 0xFFFFFFFFu;
    // Interfaces followed from plug to socket when looking for a snap
    // configuration; a longer (or circular) chain finds none.
    static constexpr u32 MaxChainDepth = 8;
    // Messages nested inside one another (each answer is sent from inside
    // the call that carried the question); a deeper nest is dropped with a
    // log line, so two ends that keep answering cannot exhaust the stack.
    static constexpr u32 MaxNestedMessages = 32;

    // One message, built on the stack for each send. Its class id is the
    // hash of its short name.
    class PlugCom : public IRTTIObject
    {
        ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ActorPlugInterface::PlugCom, IRTTIObject, ::ZOR::classIdOf("PlugCom"))

    public:
        PlugComMSG m_type = PlugComMSG_None;
        ActorPlugInterface* m_sender = nullptr;
        StringID m_plugId;
        // Slot on the receiving end; NoSlot when none.
        u32 m_slot = NoSlot;
    };

    // One relation.
    struct PlugData
    {
        enum State : i32
        {
            Free = 0,
            Plugged = 1,
            ReadyLate = 2,
            Ready = 3,
            PeerReady = 4,
            NotReady = 5,
            Unplugging = 6,
        };

        i32 m_state = Free;
        ActorRef m_target;
        ActorPlugInterface* m_targetInterface = nullptr;
        StringID m_plugId;
        u32 m_slot = NoSlot;
    };

    enum PlugStateCBType : u32
    {
        CanPlug = 0,
        ReadyToPlug = 1,
        PlugDone = 2,
        PlugStop = 3,
    };
    // Reason, user data, plug id, slot. The result counts for CanPlug and
    // ReadyToPlug only.
    using PlugStateCB = bool (*)(PlugStateCBType, IRTTIObject*, const StringID&, u32);

    ActorPlugInterface();
    ~ActorPlugInterface();
    ActorPlugInterface(const ActorPlugInterface&) = delete;
    ActorPlugInterface& operator=(const ActorPlugInterface&) = delete;

    void setOwner(Actor* owner) { m_owner = owner; }
    Actor* getOwner() const { return m_owner; }
    void setParameters(const ActorPlugInterface_Parameters* parameters) { m_parameters = parameters; }
    void setCallback(PlugStateCB callback, IRTTIObject* userData)
    {
        m_stateCallback = callback;
        m_userData = userData;
    }

    // The interface of an actor: null when it does not exist or is still
    // loading; its plug component's when it has one; else whatever answers
    // the EventGetActorPlugInterface query.
    static ActorPlugInterface* getActorPlugInterface(ActorRef actor);

    // The other end: of the own plug when there is one, else of the socket
    // relation at the slot (empty when none).
    ActorRef getTarget(u32 slot) const;
    // The snap configuration of the relation in the slot: a plug asks its
    // socket; a socket looks up its configuration by the relation's plug id.
    const PlugSnapConfig* getSnapConfig(u32 slot) const;

    void sendCommunication(ActorPlugInterface* receiver, PlugComMSG type, const StringID& plugId, u32 slot);
    void onPlugCommunication(const PlugCom& message);

    // Ends relations: the own plug when there is one; else the one in the
    // slot (removed from plugs); slot 0 and NoSlot end every relation.
    void unplugRequest(u32 slot);
    void tryToUnplug(PlugData* entry);
    void stop(PlugData* entry);

    // The plug side of the handshake: asks the socket for the plug id and,
    // when accepted, plugs in. True once the relation is plugged; false when
    // refused, not possible, or the socket is not ready yet (retryPlug then
    // asks again).
    bool plugInto(ActorPlugInterface* socket, const StringID& plugId);
    bool retryPlug();

    const PlugCom& getCurrentMessage() const { return m_currentMessage; }
    PlugComMSG getLastMessageType() const { return m_lastMessageType; }
    const vector<PlugData*>& getPlugs() const { return m_plugs; }
    const PlugData* getOwnPlug() const { return m_ownPlug; }
    // A plugged own plug, or any socket relation.
    bool holdsPlug() const;

private:
    const PlugSnapConfig* getSnapConfigAtDepth(u32 slot, u32 depth) const;
    // The relation a message about an existing relation names: the own plug
    // when the sender is its other end, else the socket relation at the
    // message's slot; null when there is none.
    PlugData* findEntry(const PlugCom& message) const;
    bool callback(PlugStateCBType reason, const StringID& plugId, u32 slot) const;

    PlugCom m_currentMessage;
    PlugComMSG m_lastMessageType = PlugComMSG_None;
    vector<PlugData*> m_plugs;
    PlugData* m_ownPlug = nullptr;
    PlugStateCB m_stateCallback = nullptr;
    IRTTIObject* m_userData = nullptr;
    Actor* m_owner = nullptr;
    const ActorPlugInterface_Parameters* m_parameters = nullptr;
};
} // namespace ZOR
