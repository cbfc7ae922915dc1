#include "core/container/map.h"

namespace ZOR
{
using Node = SacRBTreeBase::TreeNodeBase;

Node* SacRBTreeBase::TreeNodeBase::Minimum(Node* node)
{
    while (node->m_left)
        node = node->m_left;
    return node;
}

Node* SacRBTreeBase::TreeNodeBase::Maximum(Node* node)
{
    while (node->m_right)
        node = node->m_right;
    return node;
}

Node* SacRBTreeBase::TreeNodeBase::Successor(Node* node)
{
    if (node->m_colour == Red && !node->m_parent) // the header of an empty tree
        return node;
    if (node->m_right)
    {
        node = node->m_right;
        while (node->m_left)
            node = node->m_left;
        return node;
    }
    Node* parent = node->m_parent;
    while (node == parent->m_right)
    {
        node = parent;
        parent = parent->m_parent;
    }
    // When the walk started at the rightmost node it climbed to the root and
    // then to the header, whose right link is that node: the header is next.
    if (node->m_right != parent)
        node = parent;
    return node;
}

Node* SacRBTreeBase::TreeNodeBase::Predecessor(Node* node)
{
    // A red node without parent can only be the header of an empty tree.
    if (node->m_colour == Red && !node->m_parent)
        return node;
    // The header is the only red node whose grandparent is itself.
    if (node->m_colour == Red && node->m_parent->m_parent == node)
        return node->m_right;
    if (node->m_left)
    {
        node = node->m_left;
        while (node->m_right)
            node = node->m_right;
        return node;
    }
    Node* parent = node->m_parent;
    while (node == parent->m_left)
    {
        node = parent;
        parent = parent->m_parent;
    }
    return parent;
}

namespace
{
// A child link of a node. The balancing steps are written once for a node
// hanging on the near side of its parent and run with the two links
// exchanged for the mirror case.
using Link = Node* Node::*;

// Rotates x down towards its near side: its far child takes its place.
void rotate(Node* x, Node*& root, Link nearSide, Link farSide)
{
    Node* y = x->*farSide;
    x->*farSide = y->*nearSide;
    if (y->*nearSide)
        (y->*nearSide)->m_parent = x;
    y->m_parent = x->m_parent;
    if (x == root)
        root = y;
    else if (x == x->m_parent->*nearSide)
        x->m_parent->*nearSide = y;
    else
        x->m_parent->*farSide = y;
    y->*nearSide = x;
    x->m_parent = y;
}

bool isBlack(const Node* node)
{
    return !node || node->m_colour == SacRBTreeBase::Black;
}

// One step of the insertion fix-up for a red x whose red parent hangs on the
// near side of the grandparent.
void insertRebalanceStep(Node*& x, Node*& root, Link nearSide, Link farSide)
{
    Node* grandparent = x->m_parent->m_parent;
    Node* uncle = grandparent->*farSide;
    if (!isBlack(uncle))
    {
        x->m_parent->m_colour = SacRBTreeBase::Black;
        uncle->m_colour = SacRBTreeBase::Black;
        grandparent->m_colour = SacRBTreeBase::Red;
        x = grandparent;
        return;
    }
    if (x == x->m_parent->*farSide)
    {
        x = x->m_parent;
        rotate(x, root, nearSide, farSide);
    }
    x->m_parent->m_colour = SacRBTreeBase::Black;
    x->m_parent->m_parent->m_colour = SacRBTreeBase::Red;
    rotate(x->m_parent->m_parent, root, farSide, nearSide);
}

// One step of the deletion fix-up for a doubly black x on the near side of
// xParent; true when the tree is balanced again.
bool deleteRebalanceStep(Node*& x, Node*& xParent, Node*& root, Link nearSide, Link farSide)
{
    Node* w = xParent->*farSide;
    if (w->m_colour == SacRBTreeBase::Red)
    {
        w->m_colour = SacRBTreeBase::Black;
        xParent->m_colour = SacRBTreeBase::Red;
        rotate(xParent, root, nearSide, farSide);
        w = xParent->*farSide;
    }
    if (isBlack(w->*nearSide) && isBlack(w->*farSide))
    {
        w->m_colour = SacRBTreeBase::Red;
        x = xParent;
        xParent = xParent->m_parent;
        return false;
    }
    if (isBlack(w->*farSide))
    {
        if (w->*nearSide)
            (w->*nearSide)->m_colour = SacRBTreeBase::Black;
        w->m_colour = SacRBTreeBase::Red;
        rotate(w, root, farSide, nearSide);
        w = xParent->*farSide;
    }
    w->m_colour = xParent->m_colour;
    xParent->m_colour = SacRBTreeBase::Black;
    if (w->*farSide)
        (w->*farSide)->m_colour = SacRBTreeBase::Black;
    rotate(xParent, root, nearSide, farSide);
    return true;
}
} // namespace

void SacRBTreeBase::RotateLeft(Node* x, Node*& root)
{
    rotate(x, root, &Node::m_left, &Node::m_right);
}

void SacRBTreeBase::RotateRight(Node* x, Node*& root)
{
    rotate(x, root, &Node::m_right, &Node::m_left);
}

void SacRBTreeBase::InternalInsertBase(Node* node, Node* parent, bool insertLeft)
{
    node->m_parent = parent;
    node->m_left = nullptr;
    node->m_right = nullptr;
    if (insertLeft)
    {
        parent->m_left = node; // also the leftmost link when parent is the header
        if (parent == &m_header)
        {
            m_header.m_parent = node;
            m_header.m_right = node;
        }
        else if (parent == m_header.m_left)
        {
            m_header.m_left = node;
        }
    }
    else
    {
        parent->m_right = node;
        if (parent == m_header.m_right)
            m_header.m_right = node;
    }
    InternalInsertRebalance(node, m_header.m_parent);
    ++m_size;
}

void SacRBTreeBase::InternalInsertRebalance(Node* x, Node*& root)
{
    x->m_colour = Red;
    while (x != root && x->m_parent->m_colour == Red)
    {
        if (x->m_parent == x->m_parent->m_parent->m_left)
            insertRebalanceStep(x, root, &Node::m_left, &Node::m_right);
        else
            insertRebalanceStep(x, root, &Node::m_right, &Node::m_left);
    }
    root->m_colour = Black;
}

Node* SacRBTreeBase::FixupDelete(Node* z)
{
    Node*& root = m_header.m_parent;
    Node*& leftmost = m_header.m_left;
    Node*& rightmost = m_header.m_right;
    Node* y = z;
    Node* x = nullptr;
    Node* xParent = nullptr;

    if (!y->m_left)
    {
        x = y->m_right;
    }
    else if (!y->m_right)
    {
        x = y->m_left;
    }
    else
    {
        y = y->m_right;
        while (y->m_left)
            y = y->m_left;
        x = y->m_right;
    }

    if (y != z)
    {
        // z has two children: its successor y takes its place.
        z->m_left->m_parent = y;
        y->m_left = z->m_left;
        if (y != z->m_right)
        {
            xParent = y->m_parent;
            if (x)
                x->m_parent = y->m_parent;
            y->m_parent->m_left = x;
            y->m_right = z->m_right;
            z->m_right->m_parent = y;
        }
        else
        {
            xParent = y;
        }
        if (root == z)
            root = y;
        else if (z->m_parent->m_left == z)
            z->m_parent->m_left = y;
        else
            z->m_parent->m_right = y;
        y->m_parent = z->m_parent;
        const u32 colour = y->m_colour;
        y->m_colour = z->m_colour;
        z->m_colour = colour;
        y = z; // the colour that left the tree is now z's
    }
    else
    {
        xParent = y->m_parent;
        if (x)
            x->m_parent = y->m_parent;
        if (root == z)
            root = x;
        else if (z->m_parent->m_left == z)
            z->m_parent->m_left = x;
        else
            z->m_parent->m_right = x;
        if (leftmost == z)
            leftmost = z->m_right ? TreeNodeBase::Minimum(x) : z->m_parent;
        if (rightmost == z)
            rightmost = z->m_left ? TreeNodeBase::Maximum(x) : z->m_parent;
    }

    if (y->m_colour != Red)
    {
        while (x != root && isBlack(x))
        {
            const bool done = x == xParent->m_left
                                  ? deleteRebalanceStep(x, xParent, root, &Node::m_left, &Node::m_right)
                                  : deleteRebalanceStep(x, xParent, root, &Node::m_right, &Node::m_left);
            if (done)
                break;
        }
        if (x)
            x->m_colour = Black;
    }
    z->m_left = nullptr;
    z->m_right = nullptr;
    z->m_parent = nullptr;
    return z;
}

void SacRBTreeBase::stealFrom(SacRBTreeBase& other)
{
    Init();
    if (!other.m_header.m_parent)
        return;
    m_header.m_parent = other.m_header.m_parent;
    m_header.m_left = other.m_header.m_left;
    m_header.m_right = other.m_header.m_right;
    m_header.m_parent->m_parent = &m_header;
    m_size = other.m_size;
    other.Init();
}

namespace
{
// Black height of the subtree, or -1 when a rule is broken below it.
i64 checkSubtree(const Node* node, const Node* parent, i64& count)
{
    if (!node)
        return 1;
    if (node->m_parent != parent)
        return -1;
    if (node->m_colour != SacRBTreeBase::Red && node->m_colour != SacRBTreeBase::Black)
        return -1;
    if (node->m_colour == SacRBTreeBase::Red)
    {
        if ((node->m_left && node->m_left->m_colour == SacRBTreeBase::Red) ||
            (node->m_right && node->m_right->m_colour == SacRBTreeBase::Red))
            return -1;
    }
    ++count;
    const i64 left = checkSubtree(node->m_left, node, count);
    const i64 right = checkSubtree(node->m_right, node, count);
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (node->m_colour == SacRBTreeBase::Black ? 1 : 0);
}
} // namespace

i64 SacRBTreeBase::checkStructure() const
{
    const Node* rootNode = m_header.m_parent;
    if (!rootNode)
    {
        const bool emptyLinks = m_header.m_left == &m_header && m_header.m_right == &m_header;
        return emptyLinks && m_size == 0 ? 0 : -1;
    }
    if (rootNode->m_colour != Black)
        return -1;
    i64 count = 0;
    if (checkSubtree(rootNode, &m_header, count) < 0)
        return -1;
    Node* mutableRoot = const_cast<Node*>(rootNode);
    if (m_header.m_left != TreeNodeBase::Minimum(mutableRoot) || m_header.m_right != TreeNodeBase::Maximum(mutableRoot))
        return -1;
    if (count != m_size)
        return -1;
    return count;
}
} // namespace ZOR
