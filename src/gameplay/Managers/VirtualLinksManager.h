#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Groups the actors of virtual links by channel, so that a broadcaster
// reaches every receiver of its channel without a declared link. It is the
// engine's singleton of its class: the constructed manager becomes the
// instance and its destruction clears it while it still is. The game
// interface creates it at start-up and deletes it at shutdown. Actors are
// compared by their 32-bit id.

namespace ZOR
{
class VirtualLinksManager : public TemplateSingleton<VirtualLinksManager>
{
public:
    struct VirtualLinkRegister
    {
        static constexpr u8 Flag_Receiver = 1;
        static constexpr u8 Flag_Broadcaster = 2;

        ActorRef actor;
        StringID channel;
        u8 flags = 0;
    };

    VirtualLinksManager();
    virtual ~VirtualLinksManager();
    VirtualLinksManager(const VirtualLinksManager&) = delete;
    VirtualLinksManager& operator=(const VirtualLinksManager&) = delete;

    // The registered manager, or null.
    static VirtualLinksManager* getInstance() { return _instance; }

    // Registers the actor on the channel (nothing without a flag, with an
    // invalid channel, or when the actor is registered already).
    void registerVirtualLink(ActorRef actor, StringID channel, bool isReceiver, bool isBroadcaster);
    void unregisterVirtualLink(ActorRef actor);
    // The receivers of the channel in order, but exclude (id 0: none).
    void getReceivers(StringID channel, ActorRef exclude, vector<ActorRef>& out) const;

    const VirtualLinkRegister* getRegister(ActorRef actor) const;

private:
    map<u32, VirtualLinkRegister> m_registers;
    map<StringID, vector<ActorRef>> m_receivers;
};
} // namespace ZOR
