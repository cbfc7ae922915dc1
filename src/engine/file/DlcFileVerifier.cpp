#include "engine/file/DlcFileVerifier.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>

namespace ZOR
{
namespace
{
// Outside the engine's thread table, like the enumeration thread.
const ThreadSettings DlcFileCheckSettings("Dlc File Check", 3, Thread_Priority_BelowNormal, 4, 4, 65536, 0xFFFFFFFF,
                                          true, true);
} // namespace

struct DlcFileVerifier::Check
{
    enum State : u32
    {
        Queued,
        Running,
        Done,
    };

    u32 ticket = 0;
    String8 path;
    String8 md5;
    i64 size = 0;
    State state = Queued;
    bool cancelled = false;
    bool matches = false;
    // The digest in progress.
    bool opened = false;
    std::FILE* file = nullptr;
    EVP_MD_CTX* context = nullptr;
    u64 length = 0;
};

const ThreadSettings& DlcFileVerifier::getThreadSettings()
{
    return DlcFileCheckSettings;
}

DlcFileVerifier::DlcFileVerifier()
{
    Synchronize::createEvent(m_wakeEvent, nullptr, true);
    Synchronize::createEvent(m_stoppedEvent, nullptr, true);
}

DlcFileVerifier::~DlcFileVerifier()
{
    if (m_thread)
    {
        m_stopRequested = true;
        Synchronize::setEvent(m_wakeEvent);
        Synchronize::waitEvent(m_stoppedEvent);
        m_thread = nullptr;
    }
    for (Check* check : m_checks)
        release(check);
    m_checks.clear();
    Synchronize::destroyEvent(m_stoppedEvent);
    Synchronize::destroyEvent(m_wakeEvent);
}

void DlcFileVerifier::release(Check* check)
{
    if (!check)
        return;
    if (check->file)
        std::fclose(check->file);
    EVP_MD_CTX_free(check->context);
    delete check;
}

void DlcFileVerifier::startWorker()
{
    if (m_workerTried)
        return;
    m_workerTried = true;
    if (ThreadManager* threads = TemplateSingleton<ThreadManager>::_instance)
        m_thread = threads->createThread(&DlcFileVerifier::threadProxy, this, DlcFileCheckSettings);
    if (!m_thread)
        ZOR_LOG_WARNING("Dlc file checks: no thread of their own, the main thread reads %u KiB per frame",
                        static_cast<u32>(StepBytes / 1024));
}

u32 DlcFileVerifier::request(const char* path, i64 size, const char* md5)
{
    startWorker();
    Check* check = new (MemoryId::mId_File) Check();
    if (!check)
    {
        ZOR_LOG_ERROR("Dlc file checks: no memory to check %s", path ? path : "");
        return 0;
    }
    check->path = path ? path : "";
    check->md5 = md5 ? md5 : "";
    check->size = size;
    const u32 ticket = m_nextTicket;
    {
        ScopeLock<Mutex> lock(m_lock);
        check->ticket = ticket;
        m_nextTicket = m_nextTicket == 0xFFFFFFFFu ? 1 : m_nextTicket + 1;
        if (!m_checks.push_back(check))
        {
            release(check);
            ZOR_LOG_ERROR("Dlc file checks: no memory to check %s", path ? path : "");
            return 0;
        }
    }
    Synchronize::setEvent(m_wakeEvent);
    return ticket;
}

void DlcFileVerifier::cancel(u32 ticket)
{
    ScopeLock<Mutex> lock(m_lock);
    for (u32 i = 0; i < m_checks.size(); ++i)
    {
        Check* check = m_checks[i];
        if (check->ticket != ticket)
            continue;
        // A check the worker is reading stays until it is done.
        if (check->state == Check::Running && m_thread)
            check->cancelled = true;
        else
        {
            release(check);
            m_checks.erase(m_checks.begin() + i);
        }
        return;
    }
}

void DlcFileVerifier::pump()
{
    if (m_thread)
        return;
    ScopeLock<Mutex> lock(m_lock);
    u64 used = 0;
    for (Check* check : m_checks)
    {
        if (check->state == Check::Done)
            continue;
        check->state = Check::Running;
        if (!step(*check, StepBytes - used, used))
            return;
        check->state = Check::Done;
        if (used >= StepBytes)
            return;
    }
}

void DlcFileVerifier::collect(vector<Answer>& answers)
{
    ScopeLock<Mutex> lock(m_lock);
    for (u32 i = 0; i < m_checks.size();)
    {
        Check* check = m_checks[i];
        if (check->state != Check::Done)
        {
            ++i;
            continue;
        }
        if (!check->cancelled)
        {
            Answer answer;
            answer.ticket = check->ticket;
            answer.matches = check->matches;
            answers.push_back(answer);
        }
        release(check);
        m_checks.erase(m_checks.begin() + i);
    }
}

u32 DlcFileVerifier::threadProxy(void* verifier)
{
    static_cast<DlcFileVerifier*>(verifier)->threadLoop();
    return 0;
}

void DlcFileVerifier::threadLoop()
{
    while (!m_stopRequested.load())
    {
        Check* check = nullptr;
        {
            ScopeLock<Mutex> lock(m_lock);
            for (Check* queued : m_checks)
                if (queued->state == Check::Queued)
                {
                    check = queued;
                    check->state = Check::Running;
                    break;
                }
        }
        if (!check)
        {
            // A request made since the look above has set the event already.
            Synchronize::waitEvent(m_wakeEvent);
            continue;
        }
        if (s_beforeCheck)
            s_beforeCheck(check->path.cStr());
        bool done = false;
        while (!done && !m_stopRequested.load())
        {
            u64 used = 0;
            done = step(*check, StepBytes, used);
        }
        if (done)
        {
            ScopeLock<Mutex> lock(m_lock);
            check->state = Check::Done;
        }
    }
    Synchronize::setEvent(m_stoppedEvent);
}

void DlcFileVerifier::finish(Check& check, bool matches)
{
    if (check.file)
        std::fclose(check.file);
    check.file = nullptr;
    // The caller marks the check done.
    if (check.context)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        const bool digested = matches && EVP_DigestFinal_ex(check.context, digest, &digestLength) == 1;
        EVP_MD_CTX_free(check.context);
        check.context = nullptr;
        if (matches && !check.md5.isEmpty())
        {
            const char* expected = check.md5.cStr();
            bool same = digested && check.md5.getLen() == 2 * digestLength;
            static const char Hex[] = "0123456789abcdef";
            for (unsigned int i = 0; same && i < digestLength; ++i)
                same = std::tolower(static_cast<unsigned char>(expected[2 * i])) == Hex[digest[i] >> 4] &&
                       std::tolower(static_cast<unsigned char>(expected[2 * i + 1])) == Hex[digest[i] & 15];
            check.matches = same;
        }
        else
            check.matches = matches && digested;
    }
    else
        check.matches = false;
}

bool DlcFileVerifier::step(Check& check, u64 budget, u64& used)
{
    if (!check.opened)
    {
        check.opened = true;
        check.file = std::fopen(check.path.cStr(), "rb");
        check.context = check.file ? EVP_MD_CTX_new() : nullptr;
        if (!check.context || EVP_DigestInit_ex(check.context, EVP_md5(), nullptr) != 1 || check.size < 0)
        {
            finish(check, false);
            return true;
        }
    }
    if (!check.file)
        return true;
    u8 buffer[16384];
    u64 read = 0;
    while (read < budget)
    {
        const size_t got = std::fread(buffer, 1, sizeof(buffer), check.file);
        if (got == 0)
        {
            used += read;
            finish(check, !std::ferror(check.file) && check.length == static_cast<u64>(check.size));
            return true;
        }
        read += got;
        check.length += got;
        // Longer than announced: no need to read the rest.
        if (check.length > static_cast<u64>(check.size) || EVP_DigestUpdate(check.context, buffer, got) != 1)
        {
            used += read;
            finish(check, false);
            return true;
        }
    }
    used += read;
    return false;
}

bool DlcFileVerifier::checkFile(const char* path, i64 size, const char* md5)
{
    Check check;
    check.path = path ? path : "";
    check.md5 = md5 ? md5 : "";
    check.size = size;
    u64 used = 0;
    while (!step(check, StepBytes, used))
        used = 0;
    return check.matches;
}
} // namespace ZOR
