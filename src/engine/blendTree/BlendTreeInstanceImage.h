#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/types.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// The instance image of a blend tree template: the runtime tree made from the
// template once, written in the load-in-place form. Every owner instance
// reads the image into one block of its own, holding the tree and all its
// nodes, lists and transitions, so that no node is allocated on its own. The
// owner template builds the image once; the tree read from it is then bound
// with init like any other.
//
// A read tree depends on its block's address only through the pointers into
// the block. When the image is built, it is read twice into two blocks
// cleared beforehand: when the two differ in nothing but such pointers (each
// by the distance between the blocks), the first block is kept as the copy
// source with the offsets of its inner pointers, and an instance is then
// that copy with its inner pointers moved to its own block, the same bytes a
// read would write there. Otherwise (a node keeps memory of its own, say)
// every instance is read.

namespace ZOR
{
template <class Tree>
class BlendTreeInstanceImage
{
public:
    using Template = typename Tree::Template;

    BlendTreeInstanceImage() = default;
    BlendTreeInstanceImage(const BlendTreeInstanceImage&) = delete;
    BlendTreeInstanceImage& operator=(const BlendTreeInstanceImage&) = delete;
    ~BlendTreeInstanceImage() { releaseCopySource(); }

    // Writes a scratch tree made from treeTemplate, its nodes named through
    // the template's registry of runtime nodes. False (logged) when the
    // image cannot be written.
    bool build(const Template& treeTemplate)
    {
        releaseCopySource();
        m_image.clear();
        m_built = false;
        ObjectFactory* factory = treeTemplate.m_nodeInstanceFactory;
        {
            Tree scratch;
            scratch.createFromTemplate(&treeTemplate);
            CSerializerLoadInPlace writer;
            writer.Init(&m_image, false);
            writer.setDefaultFactory(factory);
            scratch.Serialize(&writer, ESerialize_Data_Save);
            writer.close();
            m_blockSize = writer.getMemCount().get();
            m_built = !writer.hasFailed() && !m_image.hasFailed();
            scratch.free();
        }
        m_factory = factory;
        if (!m_built)
            ZOR_LOG_ERROR("blend tree: the instance image could not be written");
        else
            prepareCopySource();
        return m_built;
    }

    // A new tree read from the image into one block of its own, the tree
    // at its start; null (logged) without an image or when it cannot be
    // read. Release it with destroyInstance. Reads go through the image's
    // own read position: one thread at a time, like tree updates.
    Tree* createInstance()
    {
        if (!m_built)
        {
            ZOR_LOG_ERROR("blend tree: no instance image to read");
            return nullptr;
        }
        if (m_copySource == nullptr)
            return readInstance(false);
        u8* block = static_cast<u8*>(Memory::mallocCategory(m_blockSize, MemoryId::mId_LoadInPlace));
        if (block == nullptr)
        {
            ZOR_LOG_ERROR("blend tree: an instance block of %u bytes could not be allocated", m_blockSize);
            return nullptr;
        }
        std::memcpy(block, m_copySource, m_blockSize);
        const std::uintptr_t shift = reinterpret_cast<std::uintptr_t>(block) - m_copySourceAddress;
        for (const u32 offset : m_innerPointers)
        {
            std::uintptr_t pointer;
            std::memcpy(&pointer, block + offset, sizeof(pointer));
            pointer += shift;
            std::memcpy(block + offset, &pointer, sizeof(pointer));
        }
        return std::launder(reinterpret_cast<Tree*>(block));
    }

    // Frees the nodes, destroys the tree and releases its block.
    static void destroyInstance(Tree* tree)
    {
        if (tree == nullptr)
            return;
        tree->free();
        tree->~Tree();
        Memory::free(tree);
    }

    bool isBuilt() const { return m_built; }
    // Bytes of the written image.
    u32 getImageBytes() const { return static_cast<u32>(m_image.getLength()); }
    // Bytes of the block each instance takes.
    u32 getBlockSize() const { return m_blockSize; }

private:
    // Reads the image into a new block (cleared first when asked); null
    // (logged) when it cannot be read.
    Tree* readInstance(bool cleared)
    {
        m_image.rewindForReading();
        CSerializerLoadInPlace reader;
        u8* given = nullptr;
        if (cleared && m_blockSize > 0)
        {
            given = static_cast<u8*>(Memory::mallocCategory(m_blockSize, MemoryId::mId_LoadInPlace));
            if (given == nullptr)
                return nullptr;
            std::memset(given, 0, m_blockSize);
        }
        if (given != nullptr)
            reader.Init(&m_image, false, given, m_blockSize);
        else
            reader.Init(&m_image, false);
        reader.setDefaultFactory(m_factory);
        u8* block = reader.getBlock();
        Tree* tree = reader.template allocRoot<Tree>();
        if (tree != nullptr)
            tree->Serialize(&reader, ESerialize_Data_Load);
        reader.close();
        if (tree != nullptr && !reader.hasFailed() && static_cast<void*>(tree) == static_cast<void*>(block))
            return tree;
        ZOR_LOG_ERROR("blend tree: the instance image could not be read");
        if (tree != nullptr)
        {
            tree->free();
            tree->~Tree();
        }
        Memory::free(block != nullptr ? block : given);
        return nullptr;
    }

    // Two reads compared word by word: equal words are copied as they are,
    // words that are pointers into the block moved by the blocks' distance
    // are the inner pointers; any other difference leaves reading on.
    void prepareCopySource()
    {
        if (m_blockSize < sizeof(Tree))
            return;
        Tree* first = readInstance(true);
        Tree* second = first != nullptr ? readInstance(true) : nullptr;
        if (second != nullptr)
        {
            const u8* a = reinterpret_cast<const u8*>(first);
            const u8* b = reinterpret_cast<const u8*>(second);
            const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(a);
            const std::uintptr_t distance = reinterpret_cast<std::uintptr_t>(b) - start;
            constexpr u32 Word = sizeof(std::uintptr_t);
            bool copyable = true;
            u32 offset = 0;
            for (; copyable && offset + Word <= m_blockSize; offset += Word)
            {
                std::uintptr_t wordA;
                std::uintptr_t wordB;
                std::memcpy(&wordA, a + offset, Word);
                std::memcpy(&wordB, b + offset, Word);
                if (wordA == wordB)
                    continue;
                if (wordA >= start && wordA <= start + m_blockSize && wordB - wordA == distance)
                    m_innerPointers.push_back(offset);
                else
                    copyable = false;
            }
            if (copyable && offset < m_blockSize)
                copyable = std::memcmp(a + offset, b + offset, m_blockSize - offset) == 0;
            if (copyable)
            {
                m_copySource = static_cast<u8*>(Memory::mallocCategory(m_blockSize, MemoryId::mId_LoadInPlace));
                if (m_copySource != nullptr)
                {
                    std::memcpy(m_copySource, a, m_blockSize);
                    m_copySourceAddress = start;
                }
            }
            if (m_copySource == nullptr)
                m_innerPointers.clear();
        }
        destroyInstance(second);
        destroyInstance(first);
    }

    void releaseCopySource()
    {
        Memory::free(m_copySource);
        m_copySource = nullptr;
        m_copySourceAddress = 0;
        m_innerPointers.clear();
    }

    ArchiveMemory m_image;
    ObjectFactory* m_factory = nullptr;
    u32 m_blockSize = 0;
    bool m_built = false;
    // The copy source: a read block's bytes, the address they were read at
    // and the offsets of the pointers into it (empty: every instance is read).
    u8* m_copySource = nullptr;
    std::uintptr_t m_copySourceAddress = 0;
    std::vector<u32> m_innerPointers;
};
} // namespace ZOR
