#pragma once

#include <sqlite3.h>

// The scrambling file system "demo" under SQLite: every byte of every file
// opened through it (database, journal, scratch copy) is stored as
// plain[o] XOR key[o mod L] at its absolute offset o, with the database key
// (MobileSDKAPI::Init::s_sqliteKey, L ≥ 1), taken when the file is opened.
// Temporary files are refused: connections keep their temporary storage in
// memory. An unscrambled database (stored bytes "SQLite" first) is refused.

// The file system record (registered with sqlite3_vfs_register(record, 0)).
sqlite3_vfs* sqlite3_demovfs();
// Registers "demo" with SQLite, not as the default; again is harmless.
void DemoVfs_Register();

// The byte scrambled (or unscrambled) for its absolute offset.
char xor_data(const char* key, unsigned long long keyLength, char byte, long long offset);

// Bytes a main journal keeps before writing them out.
constexpr int DEMO_JOURNAL_BUFFER = 8192;

// Tests (running as root, whom permissions do not stop): while set, the
// system refuses to open any file for writing, as on a read-only medium.
void DemoVfs_SetReadOnlyMedium(bool readOnly);

// Counts of what reached the descriptors (tests): direct writes and their
// bytes.
struct DemoVfsCounters
{
    unsigned long long writes;
    unsigned long long bytesWritten;
};
DemoVfsCounters DemoVfs_Counters();
