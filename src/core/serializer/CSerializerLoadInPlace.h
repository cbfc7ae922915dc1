#pragma once

#include "core/serializer/CSerializerObjectBinary.h"
#include "core/types.h"

// Load in place: an object tree is written once to count the memory its
// containers, strings and owned objects need, then read back into one block
// of that size, every piece taken in the same order. Streams of this form
// live within one run of the program and are never stored in files.
//
// Stream: u32 data version, u32 block size, then the tree as the binary
// serializer writes it, each object preceded by its u32 "sizeof".
//
// Reading checks that every piece lies within the counted block size and
// that the pieces add up to it (see close()); otherwise the load fails.

namespace ZOR
{
class CSerializerLoadInPlace : public CSerializerObjectBinary
{
public:
    static constexpr u32 KindFlags =
        ESerializerKind_ClassId | ESerializerKind_SizeRecord | ESerializerKind_Binary; // 0x19

    CSerializerLoadInPlace();
    ~CSerializerLoadInPlace() override;

    // u32 length; reading points the string into the block (length + 1
    // bytes with a terminator); writing counts length + 1 bytes when the
    // length is not 0.
    void Serialize(const char* name, String8& value) override;
    using CSerializerObjectBinary::Serialize;

    // The binary Init, then the block size: writing stores a 0 for now
    // (close() replaces it by the count); reading reads the size and, when no
    // block is given, allocates one (category 73). A block that cannot be
    // allocated fails the load. A given block must hold the stored size (the
    // counted total of the writing pass).
    void Init(ArchiveMemory* archive, bool ownsArchive) override;
    void Init(ArchiveMemory* archive, bool ownsArchive, u8* block);

    // Writing: stores the memory count in the size slot (once per Init).
    // Reading: checks that the pieces handed out add up to the block size
    // (a shortfall fails the load). Forgets the block in both cases (the
    // block is not released: it belongs to whoever loaded the tree).
    void close();

    // The root of the tree, first piece of the block (heap when no block);
    // null when the stream's head could not be read.
    template <typename T>
    T* allocRoot()
    {
        if (hasFailed())
            return nullptr;
        T* root = m_allocator.template allocObj<T>();
        if (!root)
            allocationFailed("root object");
        return root;
    }

    u8* getBlock() const { return m_block; }
    u32 getBlockSize() const { return m_blockSize; }
    u32 getCursor() const { return m_allocator.getCursor(); }
    bool isClosed() const { return m_closed; }

private:
    u8* m_block = nullptr;
    i32 m_sizeSlot = -1;
    bool m_closed = false;
    u32 m_blockSize = 0;
};
} // namespace ZOR
