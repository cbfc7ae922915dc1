#pragma once

#include "core/file/File.h"
#include "core/thread/Mutex.h"

// FileMemoryShared: a File over a memory block, used to hand data already in
// memory to code that reads files. It cannot be opened or written; reads and
// seeks move a position inside the block and never beyond it.

namespace ZOR
{
class FileMemoryShared : public File
{
public:
    // Allocates an owned block of length bytes (memory category 26),
    // position 0. When the block cannot be had the file is empty (length 0).
    explicit FileMemoryShared(u64 length);
    // Reads the given block (length bytes), deleting it at the end when owned
    // (it must then come from Memory::malloc).
    FileMemoryShared(void* data, u64 length, bool ownsData);
    // Deletes the block when owned.
    ~FileMemoryShared() override;

    using File::open;
    [[nodiscard]] bool open(const Path& path, u32 mode, u32 flags) override;
    u64 getLastTimeWriteAccess() override;
    // Locked. A read past the end is shortened to the bytes left; with none
    // left got = 0 and false.
    [[nodiscard]] bool read(void* dst, u32 n, u32* got) override;
    // Unlocked. False when fewer than n bytes remain.
    [[nodiscard]] bool read(void* dst, u32 n) override;
    bool close() override;
    u64 getLength() override;
    // Locked. origin 0 sets the position, 1 moves it, other origins leave it.
    u64 seek(i64 offset, u16 origin) override;

    // The block, to fill directly.
    u8* getData() { return m_data; }
    u64 getPosition() const { return m_position; }

private:
    Mutex m_mutex;
    u8* m_data = nullptr;
    u64 m_length = 0;
    u64 m_position = 0;
    u64 m_lastWriteTime = 0;
    bool m_ownsData = false;
};
} // namespace ZOR
