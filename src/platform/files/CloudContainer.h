#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// The application's cloud document container on this host: a folder that
// stands for the synchronised container (set at process start, or by tests to
// model a user who signs in or out of the cloud account). No folder: no
// container, as for a user without a cloud account. Documents in it are
// present on the device unless a test marks one as waiting in the cloud.

namespace ZOR
{
namespace CloudContainer
{
// Sets the container folder (a trailing '/' is dropped); null or empty: no
// container.
void setFolder(const char* folder);
// Whether a container exists; with 'path', its folder (created with its
// parents when missing; a folder that cannot be made is logged and the
// container still answered). 'path' is emptied when there is none.
bool locate(String8* path);
// The identity token of the signed-in account ("" when none); it changes when
// the user changes account.
void getIdentityToken(String8& out);
void setIdentityToken(const char* token);

// The documents of the container whose file name matches "*.sav": their
// paths, in name order, appended to 'paths'. False when there is no container.
[[nodiscard]] bool listSaveDocuments(vector<String8>& paths);
// Whether a document is on the device. Every document is, except those a
// test marked as waiting in the cloud (by file name, e.g. "Game_0.sav").
bool isDownloaded(const char* path);
void setNotDownloaded(const char* fileName);
// Asks for a document to be brought to the device: it is there afterwards.
bool startDownloading(const char* path);
// Downloads started since the process started (or the last reset).
u32 getDownloadCount();
void resetDownloads();
// Document queries run since the process started.
u32 getQueryCount();
} // namespace CloudContainer
} // namespace ZOR
