#pragma once

#include "core/types.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The file-transfer service of the platform: background download tasks that
// go on by themselves (each reports progress, a finished temporary file, and
// a completion with or without error), and one foreground connection at a
// time that hands its response, its data chunks and its end or failure.
//
// Transports work on threads of their own; every report is queued as a
// TransferEvent and reaches the application only when the main thread calls
// pump(), so the listeners run on the main thread alone.
//
// One transport serves the process (the background session lives as long as
// the process): install() sets it, instance() answers it, creating the
// network transport on first use when none was installed.

namespace ZOR
{
// Error codes carried by failure events (compared without any domain).
namespace TransferErrorCode
{
constexpr i32 None = 0;
constexpr i32 Unknown = -1;
constexpr i32 Cancelled = -999;
constexpr i32 TimedOut = -1001;
constexpr i32 UnsupportedURL = -1002;
constexpr i32 CannotFindHost = -1003;
constexpr i32 CannotConnectToHost = -1004;
constexpr i32 NotConnectedToInternet = -1009;
constexpr i32 BadServerResponse = -1011;
constexpr i32 SecureConnectionFailed = -1200;
constexpr i32 NoSpaceLeftOnDevice = 28;
} // namespace TransferErrorCode

struct TransferEvent
{
    enum Kind : u32
    {
        // Background tasks.
        TaskProgress = 0,        // written, expected (-1 when unknown)
        TaskFinished = 1,        // tempPath: the downloaded file, removed after the event
        TaskCompleted = 2,       // errorCode (None: success), errorText
        EventsDelivered = 3,     // every pending background event was delivered
                                 // The foreground connection.
        ConnectionResponse = 10, // expected (-1 when the answer gives no length)
        ConnectionData = 11,     // data
        ConnectionFailed = 12,   // errorCode, errorText
        ConnectionFinished = 13,
    };

    Kind kind = TaskProgress;
    u64 id = 0;      // task or connection id
    std::string url; // the request's URL text
    i64 written = 0;
    i64 expected = -1;
    std::string tempPath;
    i32 errorCode = TransferErrorCode::None;
    std::string errorText;
    std::vector<u8> data;
};

class TransferListener
{
public:
    virtual ~TransferListener() = default;
    virtual void onTransferEvent(const TransferEvent& event) = 0;
};

class TransferTransport
{
public:
    TransferTransport() = default;
    virtual ~TransferTransport() = default;
    TransferTransport(const TransferTransport&) = delete;
    TransferTransport& operator=(const TransferTransport&) = delete;

    // The process-wide transport. install(null) forgets the installed one
    // without deleting it (the installer owns it).
    static void install(TransferTransport* transport);
    static TransferTransport* instance();

    // Whether background tasks exist on this system.
    virtual bool hasBackgroundSessions() const = 0;
    // Starts a background download; its id, or 0 when no task could be made.
    virtual u64 startTask(const char* url) = 0;
    // Cancels every background task; no further task can be started.
    virtual void invalidateAndCancel() = 0;

    // Opens the foreground connection (the previous one should be cancelled
    // first); its id, or 0 when none could be made. timeoutSeconds bounds the
    // wait for the connection and for each pause in the data.
    virtual u64 openConnection(const char* url, u32 timeoutSeconds) = 0;
    // Stops a connection; events of it still queued are dropped.
    virtual void cancelConnection(u64 id) = 0;

    // Free bytes of the file system holding 'path' (0 when they cannot be read).
    virtual u64 getFreeDiskSpace(const char* path) = 0;

    // Hands the queued events, oldest first, to the listener on the calling
    // thread; answers how many were handed. A TaskFinished event's temporary
    // file is removed once the listener returns.
    u32 pump(TransferListener& listener);
    // Events waiting (tests).
    u32 getPendingEventCount();

protected:
    // Any thread.
    void post(TransferEvent&& event);
    // Events of this connection still queued are dropped; later ones too.
    void dropConnectionEvents(u64 id);

private:
    std::mutex m_queueMutex;
    std::deque<TransferEvent> m_queue;
    std::vector<u64> m_cancelledConnections;
};

// Answers whether a file name is a plain local name: not empty, no '/' or
// '\\', not "." or "..", no control character.
bool isPlainFileName(const char* name);
// The last path component of a URL text, without query or fragment ("" when
// the URL ends with '/').
std::string lastPathComponentOfURL(const char* url);
} // namespace ZOR
