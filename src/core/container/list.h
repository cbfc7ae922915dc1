#pragma once

#include "core/container/ContainerInterface.h"

// Circular doubly linked list whose list object is the sentinel: the
// sentinel's previous link is the last node and its next link the first.
// Nodes use the list/queue memory category.
//
// Insertions report a failed allocation by their result (false or the end)
// and leave the list as it was.

namespace ZOR
{
struct ListNodeBase
{
    ListNodeBase* m_prev;
    ListNodeBase* m_next;
};

class SacListBase
{
public:
    SacListBase() { reset(); }
    SacListBase(const SacListBase&) = delete;
    SacListBase& operator=(const SacListBase&) = delete;

    u32 size() const { return m_count; }
    bool empty() const { return m_count == 0; }

protected:
    void reset()
    {
        m_sentinel.m_prev = &m_sentinel;
        m_sentinel.m_next = &m_sentinel;
        m_count = 0;
    }

    // Links node before position.
    void link(ListNodeBase* node, ListNodeBase* position)
    {
        node->m_next = position;
        node->m_prev = position->m_prev;
        position->m_prev->m_next = node;
        position->m_prev = node;
        ++m_count;
    }

    void unlink(ListNodeBase* node)
    {
        node->m_prev->m_next = node->m_next;
        node->m_next->m_prev = node->m_prev;
        --m_count;
    }

    ListNodeBase m_sentinel;
    u32 m_count;
};

template <typename T, typename Interface = ContainerInterface, typename Tag = TagMarker<false>>
class list : public SacListBase
{
    struct Node : ListNodeBase
    {
        T m_value;
    };

public:
    using value_type = T;
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_List;

    template <typename V, typename NodePtr>
    class Iterator
    {
    public:
        Iterator() = default;
        explicit Iterator(NodePtr node) : m_node(node) {}
        template <typename V2, typename N2>
        Iterator(const Iterator<V2, N2>& other) : m_node(other.m_node)
        {
        }

        V& operator*() const { return static_cast<Node*>(const_cast<ListNodeBase*>(m_node))->m_value; }
        V* operator->() const { return &**this; }
        Iterator& operator++()
        {
            m_node = m_node->m_next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            m_node = m_node->m_next;
            return old;
        }
        Iterator& operator--()
        {
            m_node = m_node->m_prev;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            m_node = m_node->m_prev;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

        NodePtr m_node = nullptr;
    };

    using iterator = Iterator<T, ListNodeBase*>;
    using const_iterator = Iterator<const T, const ListNodeBase*>;

    list() = default;

    list(const list& other) : SacListBase() { assign(other); }

    ~list() { clear(); }

    list& operator=(const list& other)
    {
        assign(other);
        return *this;
    }

    // Resizes to the other's count, then assigns element by element. False
    // when nodes cannot be allocated (the list then keeps what it had, with
    // the elements assigned so far).
    bool assign(const list& other)
    {
        if (this == &other)
            return true;
        if (!other.empty() && !resize(other.m_count, other.front()))
            return false;
        if (other.empty())
        {
            clear();
            return true;
        }
        const ListNodeBase* from = other.m_sentinel.m_next;
        for (ListNodeBase* to = m_sentinel.m_next; to != &m_sentinel; to = to->m_next, from = from->m_next)
            static_cast<Node*>(to)->m_value = static_cast<const Node*>(from)->m_value;
        return true;
    }

    iterator begin() { return iterator(m_sentinel.m_next); }
    iterator end() { return iterator(&m_sentinel); }
    const_iterator begin() const { return const_iterator(m_sentinel.m_next); }
    const_iterator end() const { return const_iterator(&m_sentinel); }

    T& front() { return static_cast<Node*>(m_sentinel.m_next)->m_value; }
    const T& front() const { return static_cast<const Node*>(m_sentinel.m_next)->m_value; }
    T& back() { return static_cast<Node*>(m_sentinel.m_prev)->m_value; }
    const T& back() const { return static_cast<const Node*>(m_sentinel.m_prev)->m_value; }

    bool push_back(const T& x) { return InternalInsert(&m_sentinel, x) != end(); }
    bool push_front(const T& x) { return InternalInsert(m_sentinel.m_next, x) != end(); }

    // Inserts a copy of x before position; returns the new element, or the
    // end when the node cannot be allocated.
    iterator insert(iterator position, const T& x) { return InternalInsert(position.m_node, x); }

    iterator InternalInsert(ListNodeBase* position, const T& x)
    {
        Node* node = static_cast<Node*>(Memory::mallocCategory(sizeof(Node), Category));
        if (!node)
        {
            Private::reportAllocationFailure("list", 1, sizeof(Node));
            return end();
        }
        Interface::Construct(&node->m_value, x);
        link(node, position);
        return iterator(node);
    }

    bool pop_back()
    {
        if (empty())
            return false;
        destroyNode(m_sentinel.m_prev);
        return true;
    }

    bool pop_front()
    {
        if (empty())
            return false;
        destroyNode(m_sentinel.m_next);
        return true;
    }

    // Removes the element at position; returns the following element.
    iterator erase(iterator position)
    {
        if (position.m_node == &m_sentinel)
            return end();
        ListNodeBase* next = position.m_node->m_next;
        destroyNode(position.m_node);
        return iterator(next);
    }

    // Removes every element equal to value.
    void remove(const T& value)
    {
        const T copy = value; // value may be one of the removed elements
        ListNodeBase* node = m_sentinel.m_next;
        while (node != &m_sentinel)
        {
            ListNodeBase* next = node->m_next;
            if (static_cast<Node*>(node)->m_value == copy)
                destroyNode(node);
            node = next;
        }
    }

    // Appends copies of value or pops from the back until the count is n.
    bool resize(u32 n, const T& value = T())
    {
        const T copy = value;
        while (m_count > n)
            pop_back();
        while (m_count < n)
            if (!push_back(copy))
                return false;
        return true;
    }

    void clear()
    {
        ListNodeBase* node = m_sentinel.m_next;
        while (node != &m_sentinel)
        {
            ListNodeBase* next = node->m_next;
            Interface::Destroy(&static_cast<Node*>(node)->m_value);
            Memory::free(node);
            node = next;
        }
        reset();
    }

    iterator find(const T& value)
    {
        for (ListNodeBase* node = m_sentinel.m_next; node != &m_sentinel; node = node->m_next)
            if (static_cast<Node*>(node)->m_value == value)
                return iterator(node);
        return end();
    }

private:
    void destroyNode(ListNodeBase* node)
    {
        unlink(node);
        Interface::Destroy(&static_cast<Node*>(node)->m_value);
        Memory::free(node);
    }
};
} // namespace ZOR
