#pragma once

#include "core/container/Hash.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The parent-child links that link components declare between objects, kept
// in both directions so that a child can ask for its parents. A single
// manager, made by create() at start-up and released by destroy(); while
// there is none, link components register nothing. Nothing of it is saved:
// the components rebuild the links as their scenes become active.
//
// Objects are compared by the 32-bit id of their reference alone; id 0 (no
// object) is never a key.

namespace ZOR
{
class LinkManager
{
public:
    using ObjectRefList = vector<ObjectRef>;

    // Lists of references, with the indices of emptied lists kept for reuse.
    class VecObjectRefList
    {
    public:
        // The index of an empty list: the last freed one, else a new one.
        u32 addEmpty();
        // Empties the list and keeps its index for reuse.
        void release(u32 index);
        // Grows the storage by half (1 to 2), moving each list by exchanging
        // storage: no list is copied.
        void growCapacityWithSwap();

        ObjectRefList& operator[](u32 index) { return m_lists[index]; }
        const ObjectRefList& operator[](u32 index) const { return m_lists[index]; }
        u32 size() const { return m_lists.size(); }
        u32 capacity() const { return m_lists.capacity(); }
        u32 freeCount() const { return m_free.size(); }

    private:
        vector<ObjectRefList> m_lists;
        vector<u32> m_free;
    };

    // From one object to a list of objects, through a hash of the key's id.
    class ObjectMultimap
    {
    public:
        static constexpr u32 InitialLog2Size = 11;

        ObjectMultimap();
        // Appends value to the key's list (the same value may be there twice).
        void add(const ObjectRef& key, const ObjectRef& value);
        // Removes the first occurrence of value from the key's list (the
        // last value takes its place); the key goes with its last value.
        bool remove(const ObjectRef& key, const ObjectRef& value);
        void erase(const ObjectRef& key);
        // The key's list, or null when it has none.
        const ObjectRefList* getValue(const ObjectRef& key) const;

        u32 getKeyCount() const { return m_hash.getCount(); }
        u32 getListCount() const { return m_lists.size(); }
        u32 getSlotCount() const { return m_hash.slotCount(); }

    private:
        Hash<u32, u32> m_hash;
        VecObjectRefList m_lists;
    };

    static void create();
    static void destroy();
    static LinkManager* s_instance;

    void addLink(const ObjectRef& parent, const ObjectRef& child);
    // Removes every link the parent declared, and their back links.
    void removeChildLinks(const ObjectRef& parent);
    // The parents of child, or null when none links it. Valid until the
    // next change of the manager.
    const ObjectRefList* getParents(const ObjectRef& child) const { return m_parents.getValue(child); }
    const ObjectRefList* getChildren(const ObjectRef& parent) const { return m_children.getValue(parent); }

    const ObjectMultimap& getParentsMap() const { return m_parents; }

private:
    ObjectMultimap m_children;
    ObjectMultimap m_parents;
};
} // namespace ZOR
