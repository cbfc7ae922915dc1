#pragma once

#include "core/container/ContainerInterface.h"
#include "core/container/vector.h"

// Red-black tree (SacRBTree), used through map and set. The tree object is
// its own header node: the header's left link is the leftmost node, its right
// link the rightmost node and its parent link the root. Nodes use the tree
// memory category. A tree can take its nodes from a pool inside a
// load-in-place block, which it then never frees.
//
// Insertions report a failed allocation (or an exhausted load-in-place pool)
// by their result and leave the tree as it was.

namespace ZOR
{
class SacRBTreeBase
{
public:
    static constexpr u32 Red = 0;
    static constexpr u32 Black = 1;

    struct TreeNodeBase
    {
        // A black node with null links.
        TreeNodeBase() : m_left(nullptr), m_right(nullptr), m_parent(nullptr), m_colour(Black) {}
        // Copies only the colour.
        TreeNodeBase(const TreeNodeBase& other)
            : m_left(nullptr), m_right(nullptr), m_parent(nullptr), m_colour(other.m_colour)
        {
        }
        TreeNodeBase& operator=(const TreeNodeBase& other)
        {
            m_colour = other.m_colour;
            return *this;
        }

        static TreeNodeBase* Minimum(TreeNodeBase* node);
        static TreeNodeBase* Maximum(TreeNodeBase* node);
        // In-order neighbours. The successor of the rightmost node is the
        // header; the predecessor of the header is the rightmost node.
        static TreeNodeBase* Successor(TreeNodeBase* node);
        static TreeNodeBase* Predecessor(TreeNodeBase* node);

        TreeNodeBase* m_left;
        TreeNodeBase* m_right;
        TreeNodeBase* m_parent;
        u32 m_colour;
    };

    SacRBTreeBase() { Init(); }
    SacRBTreeBase(const SacRBTreeBase&) = delete;
    SacRBTreeBase& operator=(const SacRBTreeBase&) = delete;

    u32 size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Checks the red-black rules, the parent links and the header links;
    // returns the number of nodes or -1 when a rule is broken.
    i64 checkStructure() const;

protected:
    // Empty header: leftmost and rightmost are the header, no root, red.
    void Init()
    {
        m_header.m_left = &m_header;
        m_header.m_right = &m_header;
        m_header.m_parent = nullptr;
        m_header.m_colour = Red;
        m_size = 0;
    }

    TreeNodeBase* header() { return &m_header; }
    const TreeNodeBase* header() const { return &m_header; }
    TreeNodeBase*& root() { return m_header.m_parent; }
    TreeNodeBase* root() const { return m_header.m_parent; }
    TreeNodeBase*& leftmost() { return m_header.m_left; }
    TreeNodeBase*& rightmost() { return m_header.m_right; }

    // Links node below parent (as left child when insertLeft), keeping the
    // root, leftmost and rightmost links, and rebalances; size + 1.
    void InternalInsertBase(TreeNodeBase* node, TreeNodeBase* parent, bool insertLeft);
    static void InternalInsertRebalance(TreeNodeBase* node, TreeNodeBase*& root);
    // Unlinks z with the deletion fix-up, keeping leftmost and rightmost;
    // returns z. The size is the caller's to lower.
    TreeNodeBase* FixupDelete(TreeNodeBase* z);
    static void RotateLeft(TreeNodeBase* x, TreeNodeBase*& root);
    static void RotateRight(TreeNodeBase* x, TreeNodeBase*& root);

    // Takes over another header's tree (which must be a different object);
    // the other ends empty.
    void stealFrom(SacRBTreeBase& other);

    TreeNodeBase m_header;
    u32 m_size;
};

template <typename V, typename K, typename Interface = ContainerInterface, typename Tag = TagMarker<false>,
          typename Less = IsLessThanFunctor<K>, typename KeyOf = IdentityFunctor<V>>
class SacRBTree : public SacRBTreeBase
{
public:
    using value_type = V;
    using key_type = K;
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_RBTree;

    struct TreeNode : TreeNodeBase
    {
        TreeNode() : TreeNodeBase(), m_value() {}
        explicit TreeNode(const V& value) : TreeNodeBase(), m_value(value) {}
        TreeNode(const TreeNode& other) : TreeNodeBase(other), m_value(other.m_value) {}

        V m_value;
    };
    using NodeType = TreeNode;
    // Bytes of one node, as a load-in-place pool lays them out.
    static constexpr u32 nodeSize() { return static_cast<u32>(sizeof(TreeNode)); }

    template <typename Val, typename NodePtr>
    class Iterator
    {
    public:
        Iterator() = default;
        explicit Iterator(NodePtr node) : m_node(node) {}
        template <typename V2, typename N2>
        Iterator(const Iterator<V2, N2>& other) : m_node(other.m_node)
        {
        }

        Val& operator*() const { return static_cast<TreeNode*>(const_cast<TreeNodeBase*>(m_node))->m_value; }
        Val* operator->() const { return &**this; }
        Iterator& operator++()
        {
            m_node = TreeNodeBase::Successor(const_cast<TreeNodeBase*>(m_node));
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        Iterator& operator--()
        {
            m_node = TreeNodeBase::Predecessor(const_cast<TreeNodeBase*>(m_node));
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

        NodePtr m_node = nullptr;
    };

    using iterator = Iterator<V, TreeNodeBase*>;
    using const_iterator = Iterator<const V, const TreeNodeBase*>;

    SacRBTree() = default;

    SacRBTree(const SacRBTree& other) : SacRBTreeBase() { assign(other); }

    SacRBTree(SacRBTree&& other) noexcept
        : SacRBTreeBase(), m_nodePool(static_cast<BaseSacVector<TreeNode, Category>&&>(other.m_nodePool)),
          m_isLoadInPlace(other.m_isLoadInPlace), m_poolNext(other.m_poolNext)
    {
        stealFrom(other);
        other.m_isLoadInPlace = false;
        other.m_poolNext = 0;
    }

    ~SacRBTree()
    {
        if (!m_isLoadInPlace)
        {
            InternalClear(root());
            Init();
        }
    }

    SacRBTree& operator=(const SacRBTree& other)
    {
        assign(other);
        return *this;
    }

    // Copies the other's entries. Outside load-in-place mode the copy is made
    // first, so a failed allocation leaves this tree unchanged (false).
    bool assign(const SacRBTree& other)
    {
        if (this == &other)
            return true;
        if (m_isLoadInPlace)
            clear();
        TreeNodeBase* copy = nullptr;
        if (other.root())
        {
            copy = InternalCopy(other.root(), header());
            if (!copy)
                return false;
        }
        if (!m_isLoadInPlace)
            clear();
        root() = copy;
        if (copy)
        {
            leftmost() = TreeNodeBase::Minimum(copy);
            rightmost() = TreeNodeBase::Maximum(copy);
        }
        m_size = other.m_size;
        return true;
    }

    iterator begin() { return iterator(m_header.m_left); }
    iterator end() { return iterator(header()); }
    const_iterator begin() const { return const_iterator(m_header.m_left); }
    const_iterator end() const { return const_iterator(header()); }

    bool isLoadInPlace() const { return m_isLoadInPlace; }

    // The node with key k, or the header (the end).
    TreeNodeBase* InternalFind(const K& k) const
    {
        TreeNodeBase* candidate = InternalLowerBound(k);
        if (candidate != header() && !m_less(k, keyOf(candidate)))
            return candidate;
        return const_cast<TreeNodeBase*>(header());
    }

    // First node whose key is not less than k (the header when none).
    TreeNodeBase* InternalLowerBound(const K& k) const
    {
        TreeNodeBase* y = const_cast<TreeNodeBase*>(header());
        TreeNodeBase* x = root();
        while (x)
        {
            if (!m_less(keyOf(x), k))
            {
                y = x;
                x = x->m_left;
            }
            else
            {
                x = x->m_right;
            }
        }
        return y;
    }

    // First node whose key is greater than k (the header when none).
    TreeNodeBase* InternalUpperBound(const K& k) const
    {
        TreeNodeBase* y = const_cast<TreeNodeBase*>(header());
        TreeNodeBase* x = root();
        while (x)
        {
            if (m_less(k, keyOf(x)))
            {
                y = x;
                x = x->m_left;
            }
            else
            {
                x = x->m_right;
            }
        }
        return y;
    }

    iterator find(const K& k) { return iterator(InternalFind(k)); }
    const_iterator find(const K& k) const { return const_iterator(InternalFind(k)); }
    u32 count(const K& k) const { return InternalFind(k) != header() ? 1u : 0u; }
    iterator lower_bound(const K& k) { return iterator(InternalLowerBound(k)); }
    iterator upper_bound(const K& k) { return iterator(InternalUpperBound(k)); }
    const_iterator lower_bound(const K& k) const { return const_iterator(InternalLowerBound(k)); }
    const_iterator upper_bound(const K& k) const { return const_iterator(InternalUpperBound(k)); }
    pair<iterator, iterator> equalrange(const K& k) { return pair<iterator, iterator>(lower_bound(k), upper_bound(k)); }

    // Inserts value when its key is absent: (new node, true); otherwise
    // (existing node, false). A node that cannot be allocated gives
    // (end, false).
    pair<iterator, bool> InsertUnique(const V& value)
    {
        TreeNodeBase* y = header();
        TreeNodeBase* x = root();
        bool goLeft = true;
        const K& k = m_keyOf(value);
        while (x)
        {
            y = x;
            goLeft = m_less(k, keyOf(x));
            x = goLeft ? x->m_left : x->m_right;
        }
        TreeNodeBase* j = y;
        if (goLeft)
        {
            if (j == m_header.m_left)
                return insertResult(InternalInsert(x, y, value));
            j = TreeNodeBase::Predecessor(j);
        }
        if (m_less(keyOf(j), k))
            return insertResult(InternalInsert(x, y, value));
        return pair<iterator, bool>(iterator(j), false);
    }

    // Creates a node holding a copy of value and links it below parent: to
    // the left when x is not null, parent is the header, or the key is less
    // than the parent's. Returns the node, or null when none can be had.
    TreeNodeBase* InternalInsert(TreeNodeBase* x, TreeNodeBase* parent, const V& value)
    {
        TreeNode* node = createNode(value);
        if (!node)
            return nullptr;
        const bool insertLeft = x != nullptr || parent == header() || m_less(m_keyOf(value), keyOf(parent));
        InternalInsertBase(node, parent, insertLeft);
        return node;
    }

    // Unlinks and frees node; returns its successor. The header is left
    // alone. In load-in-place mode the pool node is only unlinked.
    TreeNodeBase* InternalErase(TreeNodeBase* node)
    {
        if (node == header() || !node)
            return header();
        TreeNodeBase* next = TreeNodeBase::Successor(node);
        FixupDelete(node);
        --m_size;
        destroyNode(static_cast<TreeNode*>(node));
        return next;
    }

    iterator erase(iterator position) { return iterator(InternalErase(position.m_node)); }

    void erase(iterator first, iterator last)
    {
        if (first == begin() && last == end())
        {
            clear();
            return;
        }
        while (first != last)
            first = erase(first);
    }

    // Removes the entry of key k; returns the number removed (0 or 1).
    u32 erase(const K& k)
    {
        TreeNodeBase* node = InternalFind(k);
        if (node == header())
            return 0;
        InternalErase(node);
        return 1;
    }

    void clear()
    {
        if (m_isLoadInPlace)
            m_poolNext = 0;
        else
            InternalClear(root());
        Init();
    }

    // Frees a subtree: the left subtree recursively, then the node, then
    // on with the right child.
    void InternalClear(TreeNodeBase* node)
    {
        while (node)
        {
            InternalClear(node->m_left);
            TreeNodeBase* right = node->m_right;
            destroyNode(static_cast<TreeNode*>(node));
            node = right;
        }
    }

    // Takes the tree's nodes from a pool of n nodes placed at block (black
    // nodes with null links and default values). The tree never frees the
    // pool; insertions beyond n nodes are refused.
    void setLoadInPlace(void* block, u32 n)
    {
        if (!m_isLoadInPlace)
        {
            InternalClear(root());
            Init();
        }
        else
        {
            Init();
        }
        m_isLoadInPlace = true;
        m_poolNext = 0;
        m_nodePool.setLoadInPlace(block, n);
    }

    // Capacity of the load-in-place node pool (0 outside that mode).
    u32 getNodePoolSize() const { return m_isLoadInPlace ? m_nodePool.size() : 0; }

protected:
    const K& keyOf(const TreeNodeBase* node) const { return m_keyOf(static_cast<const TreeNode*>(node)->m_value); }

    static pair<iterator, bool> insertResult(TreeNodeBase* node)
    {
        if (!node)
            return pair<iterator, bool>(iterator(nullptr), false);
        return pair<iterator, bool>(iterator(node), true);
    }

    TreeNode* createNode(const V& value)
    {
        if (m_isLoadInPlace)
        {
            if (m_poolNext >= m_nodePool.size())
            {
                Private::reportAllocationFailure("map (load-in-place pool)", m_poolNext + 1ull, sizeof(TreeNode));
                return nullptr;
            }
            TreeNode* node = &m_nodePool[m_poolNext++];
            node->~TreeNode();
            return ::new (static_cast<void*>(node)) TreeNode(value);
        }
        void* memory = Memory::mallocCategory(sizeof(TreeNode), Category);
        if (!memory)
        {
            Private::reportAllocationFailure("map", 1, sizeof(TreeNode));
            return nullptr;
        }
        return ::new (memory) TreeNode(value);
    }

    void destroyNode(TreeNode* node)
    {
        if (m_isLoadInPlace && Private::addressWithin(node, m_nodePool.begin(), m_nodePool.end()))
            return;
        node->~TreeNode();
        Memory::free(node);
    }

    // Copies the subtree at source below parent; null (with nothing left
    // allocated) when a node cannot be had.
    TreeNodeBase* InternalCopy(const TreeNodeBase* source, TreeNodeBase* parent)
    {
        TreeNode* top = createNode(static_cast<const TreeNode*>(source)->m_value);
        if (!top)
            return nullptr;
        top->m_colour = source->m_colour;
        top->m_parent = parent;
        if (source->m_right)
        {
            top->m_right = InternalCopy(source->m_right, top);
            if (!top->m_right)
            {
                InternalClear(top);
                return nullptr;
            }
        }
        TreeNodeBase* p = top;
        const TreeNodeBase* s = source->m_left;
        while (s)
        {
            TreeNode* y = createNode(static_cast<const TreeNode*>(s)->m_value);
            if (!y)
            {
                InternalClear(top);
                return nullptr;
            }
            y->m_colour = s->m_colour;
            p->m_left = y;
            y->m_parent = p;
            if (s->m_right)
            {
                y->m_right = InternalCopy(s->m_right, y);
                if (!y->m_right)
                {
                    InternalClear(top);
                    return nullptr;
                }
            }
            p = y;
            s = s->m_left;
        }
        return top;
    }

    BaseSacVector<TreeNode, Category> m_nodePool;
    bool m_isLoadInPlace = false;
    u32 m_poolNext = 0;
    [[no_unique_address]] Less m_less;
    [[no_unique_address]] KeyOf m_keyOf;
};

template <typename K, typename M, typename Interface = ContainerInterface, typename Tag = TagMarker<false>,
          typename Less = IsLessThanFunctor<K>>
class map : public SacRBTree<pair<const K, M>, K, Interface, Tag, Less, Select1st<pair<const K, M>>>
{
    using Base = SacRBTree<pair<const K, M>, K, Interface, Tag, Less, Select1st<pair<const K, M>>>;

public:
    using mapped_type = M;
    using value_type = pair<const K, M>;
    using typename Base::const_iterator;
    using typename Base::iterator;

    map() = default;

    // The value of key k, inserting a default value first when absent. When
    // no node can be had the failure is logged and a scratch value (not
    // stored in the map) is returned.
    M& operator[](const K& k) { return Reference(k); }

    M& Reference(const K& k)
    {
        SacRBTreeBase::TreeNodeBase* node = this->InternalLowerBound(k);
        if (node == this->header() || this->m_less(k, this->keyOf(node)))
        {
            pair<iterator, bool> inserted = this->InsertUnique(value_type(k, M()));
            if (!inserted.first.m_node)
                return scratchValue();
            node = inserted.first.m_node;
        }
        return static_cast<typename Base::TreeNode*>(node)->m_value.second;
    }

    // Null when the key is absent.
    M* getValue(const K& k)
    {
        SacRBTreeBase::TreeNodeBase* node = this->InternalFind(k);
        return node == this->header() ? nullptr : &static_cast<typename Base::TreeNode*>(node)->m_value.second;
    }
    const M* getValue(const K& k) const
    {
        SacRBTreeBase::TreeNodeBase* node = this->InternalFind(k);
        return node == this->header() ? nullptr : &static_cast<const typename Base::TreeNode*>(node)->m_value.second;
    }

    pair<iterator, bool> insert(const value_type& value) { return this->InsertUnique(value); }
    pair<iterator, bool> insert(const K& k, const M& m) { return this->InsertUnique(value_type(k, m)); }

    // Archive form: u32 count, then key and value of every entry in
    // ascending key order. Reading clears the map and stores each value under
    // its key; a count that cannot fit in the bytes left, a read past the end
    // or a failed insertion stops with false.
    template <typename Archive>
    [[nodiscard]] bool serialize(Archive& archive)
    {
        if (archive.isReading())
        {
            this->clear();
            u32 count = 0;
            if (!Private::readArchiveCount(
                    archive, count, Private::ArchiveMinBytes<K>::value + Private::ArchiveMinBytes<M>::value, "map"))
                return false;
            for (u32 i = 0; i < count && !archive.hasFailed(); ++i)
            {
                K key{};
                M value{};
                Private::serializeElement(archive, key);
                Private::serializeElement(archive, value);
                if (archive.hasFailed())
                    break;
                pair<iterator, bool> inserted = this->InsertUnique(value_type(key, value));
                if (!inserted.first.m_node)
                {
                    archive.setFailed("map entry could not be allocated");
                    break;
                }
                if (!inserted.second)
                    inserted.first->second = value;
            }
        }
        else
        {
            u32 count = this->size();
            archive.serialize(count);
            for (iterator it = this->begin(); it != this->end(); ++it)
            {
                K key = it->first;
                Private::serializeElement(archive, key);
                Private::serializeElement(archive, it->second);
            }
        }
        return !archive.hasFailed();
    }

private:
    static M& scratchValue()
    {
        thread_local M scratch;
        scratch = M();
        return scratch;
    }
};

template <typename K, typename Interface = ContainerInterface, typename Tag = TagMarker<false>,
          typename Less = IsLessThanFunctor<K>>
class set : public SacRBTree<K, K, Interface, Tag, Less, IdentityFunctor<K>>
{
    using Base = SacRBTree<K, K, Interface, Tag, Less, IdentityFunctor<K>>;

public:
    using typename Base::iterator;

    pair<iterator, bool> insert(const K& k) { return this->InsertUnique(k); }
};
} // namespace ZOR
