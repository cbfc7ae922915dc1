#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"

#include <initializer_list>

// A place that takes an item (interaction kind 19). What the player reads:
// whether an item type fits (good type), whether a wrong type is still
// allowed in (authorised bad type), the item it holds, and its self-freeing
// kind; a wrong item is refused through onBadItem.

namespace ZOR
{
class LKF_Receptacle : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Receptacle, LKF_InteractiveGenComponent)

public:
    // Whether the good list holds the type (an entry -1 takes any type).
    bool isGoodType(u32 itemType) const;
    // Whether the list of wrong types that are still taken holds the type.
    bool isBadAuthorizeType(u32 itemType) const;
    void setGoodTypes(std::initializer_list<i32> types) { assignTypes(m_goodTypes, types); }
    void setBadAuthorizeTypes(std::initializer_list<i32> types) { assignTypes(m_badAuthorizeTypes, types); }

    bool isThereItemInPlace() const { return m_itemInPlace.isValid(); }
    const ActorRef& getItemInPlace() const { return m_itemInPlace; }
    // Offers the item: a good or an authorised wrong type is taken (true)
    // and handedBack receives the item held before (invalid when none);
    // any other item is not taken (false) and comes back in handedBack.
    bool setItemInPlace(const ActorRef& item, ActorRef& handedBack);
    bool acceptsItems() const { return m_acceptsItems; }
    void setAcceptsItems(bool accepts) { m_acceptsItems = accepts; }

    // A wrong item was offered (emptyHanded: none at all): the receptacle
    // stays in use until the player frees it.
    void onBadItem(bool emptyHanded);

    // A fitting item (or an empty hand taking the held item back) is about
    // to be exchanged: the receptacle is taken.
    void onGoodItem() { setStatus(Status_Taken); }
    // The user's animations of putting an item in and taking it out
    // (invalid: none).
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

    // How the receptacle frees itself after use (0: it does not).
    u32 getSelfFreeingKind() const { return m_selfFreeingKind; }
    void setSelfFreeingKind(u32 kind) { m_selfFreeingKind = kind; }

    // The dog puts its item in only while the receptacle is ready.
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

private:
    static void assignTypes(vector<i32>& list, std::initializer_list<i32> types)
    {
        list.clear();
        for (i32 type : types)
            list.push_back(type);
    }

    vector<i32> m_goodTypes;
    vector<i32> m_badAuthorizeTypes;
    ActorRef m_itemInPlace;
    bool m_acceptsItems = true;
    u32 m_selfFreeingKind = 0;
    StringID m_putAnim;
    StringID m_takeAnim;
    bool m_takesUserDepth = false;
    bool m_ready = true;
};

class LKF_Receptacle_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Receptacle_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Receptacle)
};
} // namespace ZOR
