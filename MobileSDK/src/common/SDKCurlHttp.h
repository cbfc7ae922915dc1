#pragma once

// The libcurl transport of msdk_HttpRequest. TLS peers and host names are
// always verified (with the certificate-authority bundle MSDK_CACERT_FILE of
// file area 2 when its Adler-32 equals the product preference
// MSDK_CACERT_FIELD, else with the system's store); redirects are followed to HTTP and HTTPS only; the total
// time-out is 30 seconds.

#include "common/SDKHttpRequest.h"

#include <cstddef>
#include <string>

// Reads a product preference (the transport asks for MSDK_CACERT_FIELD);
// false when the key is absent. The preferences belong to initialisation,
// which installs its reader; without one no bundle is trusted beyond the
// system's store.
using msdk_PreferenceReader = bool (*)(const char* key, std::string& value);
void Curl_SetPreferenceReader(msdk_PreferenceReader reader);

void Curl_Init();
void Curl_UnInit();
msdk_HttpInterface* Curl_CreateInstance();
void Curl_DestroyInstance(msdk_HttpInterface* record);
void Curl_AddHeader(msdk_HttpInterface* record, const char* line);
void Curl_AddParameter(msdk_HttpInterface* record, const char* name, const char* value);
void Curl_SetRawData(msdk_HttpInterface* record, const char* data, bool copy);
void Curl_UploadBuffer(msdk_HttpInterface* record, const char* data, unsigned int length, const char* partName);
void Curl_UploadFile(msdk_HttpInterface* record, const char* fileName, msdk_FileArea area, const char* partName);
void Curl_Start(msdk_HttpInterface* record);

// libcurl's header and write callbacks (the record as their data).
size_t CurlGetHeader(void* data, size_t size, size_t count, void* record);
size_t CurlGetContent(void* data, size_t size, size_t count, void* record);
