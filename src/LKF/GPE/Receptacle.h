#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "gameplay/AI/ActorSpawner.h"

#include <initializer_list>

// A place that takes an item (item type 34): a socket for a handle, a slot
// for a part, the hands of a character asking for something. The offered
// item's type is checked against the accepted types and the wrong types
// that are still taken; the item is held at an offset or on the bone
// "B_SNAP_ITEM", each outcome fires its senders and opens its feedback
// bubble among the linked actors, and a reward actor spawned when the
// player starts to put a good item is handed back instead of the held one.
// The held item is kept in checkpoints.

namespace ZOR
{
class LKF_Receptacle : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Receptacle, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_Receptacle();
    ~LKF_Receptacle() override;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onEvent(Event* event) override;
    void onReset() override;
    void validate(bool& ok) override { ok = true; }
    bool isThereItemInPlace() const override { return m_itemInPlace.isValid(); }
    bool canFreeInteractiveGen() const override { return false; }

    // Whether the accepted list holds the type (up to an entry -1, which
    // takes any type).
    bool isGoodType(u32 itemType) const;
    // Whether the list of wrong types that are still taken holds the type.
    bool isBadAuthorizeType(u32 itemType) const;
    // The working lists (the data's are copied in when the actor loads).
    void setGoodTypes(std::initializer_list<i32> types) { assignTypes(m_goodTypes, types); }
    void setBadAuthorizeTypes(std::initializer_list<i32> types) { assignTypes(m_badAuthorizeTypes, types); }

    const ActorRef& getItemInPlace() const { return m_itemInPlace; }
    // Offers the item (the player's put or take, the dog's exchange): true
    // when it was taken. handedBack receives what the caller takes: the
    // item held before, the reward, or the offered item when it is not kept.
    bool setItemInPlace(const ActorRef& item, ActorRef& handedBack);
    // Takes hold of the item (placed, in use, no longer the container's).
    void setItem(Actor* actor);
    // Lets go of the held item into out; false when none is held.
    bool releaseItemInPlace(ActorRef& out);
    // Sends "ON" to the actors linked with the tag, which opens the bubble.
    void openCorrespondingBubble(const StringID& tag);
    // The player starts to put an acceptable item or to take the held one.
    void onGoodItem();
    // A wrong item was offered (emptyHanded: none at all).
    void onBadItem(bool emptyHanded);

    bool acceptsItems() const { return m_acceptsItems; }
    void setAcceptsItems(bool accepts) { m_acceptsItems = accepts; }
    // The tag of the feedback bubble open (invalid: none). The user frees
    // the receptacle after use only while none is open; an open bubble frees
    // it when it reports closing.
    const StringID& getOpenBubbleTag() const { return m_openBubbleTag; }
    bool isBubbleOpen() const { return m_openBubbleTag.isValid(); }
    const ActorRef& getRewardActor() const { return m_rewardSpawned; }

    // The user's animations of putting an item in and taking it out (the
    // put one when the take one is invalid).
    const StringID& getPutAnim() const { return m_putAnim; }
    const StringID& getTakeAnim() const { return m_takeAnim; }
    void setUserAnims(const StringID& put, const StringID& take)
    {
        m_putAnim = put;
        m_takeAnim = take;
    }
    // The user moves to the receptacle's depth while using it.
    bool takesUserDepth() const { return m_takesUserDepth; }
    void setTakesUserDepth(bool on) { m_takesUserDepth = on; }
    // The dog puts its item in only while the receptacle is ready.
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

    // How a held item is kept.
    struct Holding
    {
        bool snapItem = true;
        Vec2d itemOffset = Vec2d(0.0f, 0.0f);
        f32 itemAngle = 0.0f;
        bool hideItem = false;
        bool consumeItem = false;
        bool pauseItem = false;
    };
    const Holding& getHolding() const { return m_holding; }
    void setHolding(const Holding& holding) { m_holding = holding; }
    bool getDogCanUse() const { return m_dogCanUse; }
    void setDogCanUse(bool on) { m_dogCanUse = on; }
    void setDropOnBadItem(bool on) { m_dropOnBadItem = on; }
    void setKeepItemOnDeactivate(bool keep) { m_keepItemOnDeactivate = keep; }
    const Path& getRewardActorPath() const { return m_rewardActorPath; }
    void setRewardActorPath(const Path& path) { m_rewardActorPath = path; }
    bool getDeactivateOnReward() const { return m_deactivateOnReward; }
    void setDeactivateOnReward(bool on) { m_deactivateOnReward = on; }
    // Stands for the spawner's report that the reward actor is ready.
    void onRewardSpawned(Actor* reward);

    // The outcome senders (owned).
    enum SenderList : u32
    {
        Senders_GoodPlaced = 0,
        Senders_GoodItem,
        Senders_BadAuthorizedPlaced,
        Senders_BadItem,
        Senders_Refused,
        Senders_Count,
    };
    EventSender& addSender(SenderList list);

private:
    static void assignTypes(vector<i32>& list, std::initializer_list<i32> types)
    {
        list.clear();
        for (i32 type : types)
            list.push_back(type);
    }
    static void onSpawnReady(void* receptacle, Actor* actor);
    void fire(SenderList list);
    void destroyHeldItem();
    // The outcome of a placed item: its senders and its bubble.
    void announcePlaced(bool good);

    // Data.
    StringID m_putAnim;
    StringID m_takeAnim;
    Holding m_holding;
    bool m_dogCanUse = false;
    vector<i32> m_goodTypesData;
    vector<i32> m_badAuthorizeTypesData;
    vector<EventSender*> m_senders[Senders_Count];
    bool m_acceptsItems = true;
    EventSender m_onBadItemEvent;
    bool m_dropOnBadItem = false;
    bool m_keepItemOnDeactivate = true;
    Path m_rewardActorPath;
    bool m_deactivateOnReward = true;

    // Run time.
    vector<i32> m_goodTypes;
    vector<i32> m_badAuthorizeTypes;
    ActorRef m_itemInPlace;
    StringID m_openBubbleTag;
    ActorRef m_rewardSpawned;
    ActorSpawner m_rewardSpawner;
    i32 m_itemBoneIndex = -1;
    bool m_eventsListened = false;
    bool m_takesUserDepth = false;
    bool m_ready = true;
};

class LKF_Receptacle_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Receptacle_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Receptacle)
};
} // namespace ZOR
