#pragma once

#include "core/types.h"

// Replaces a file as one step: the bytes go to a temporary file beside it
// (the path followed by ".tmp"), every write is checked, the temporary file
// is flushed to the disk and renamed over the path, and the folder itself is
// synced so that the rename survives a crash. On any failure the temporary
// file is removed, the file at the path is left as it was, and false is
// answered with a log line. The system is never left holding half a file
// under the final name. A process stopped during a write leaves its
// temporary file behind; removeLeftTemporary takes it away at the next start.
//
// Tests make the steps fail on purpose (the process runs as root, so the file
// system cannot be made to refuse): the next write fails at the chosen step.

namespace ZOR
{
namespace SafeFileWrite
{
struct Piece
{
    const void* bytes;
    u32 size;
};

enum class Step : u32
{
    None = 0,
    Open,
    Write, // half the first piece is written, then the write fails
    Sync,
    Rename,
    SyncFolder,
};

// Suffix of the temporary file, appended to the final path.
constexpr const char* TemporarySuffix = ".tmp";

// Writes the pieces, in order, as the whole new content of the file.
[[nodiscard]] bool write(const char* path, const Piece* pieces, u32 count);

// Removes the temporary file that a write of 'path' left (the path followed
// by the suffix) when it is a regular file that no write is making, in this
// process or in another (a write claims its temporary file, see FileClaim);
// links and folders of that name are left alone, and so is the file at the
// path itself. True when one was removed.
bool removeLeftTemporary(const char* path);

// The next write fails at this step (None clears it); used once.
void injectFailure(Step step);

// The points of a write between which it can be interrupted: the temporary
// file made; half of a piece written; a whole piece written; the temporary
// file synced; just before and just after the rename. With an observer set,
// every write tells it of each point as it passes (crash tests stop the
// process there); each piece is then written in two halves.
enum class Boundary : u32
{
    TemporaryCreated,
    InsidePiece,
    PieceWritten,
    Synced,
    BeforeRename,
    AfterRename,
};
using BoundaryObserver = void (*)(Boundary boundary, u32 piece, void* user);
// Null removes the observer.
void setBoundaryObserver(BoundaryObserver observer, void* user);
} // namespace SafeFileWrite
} // namespace ZOR
