#pragma once
// libcurl's process-wide set-up and owners of its handles, for the transfers of this folder.
#include <curl/curl.h>

#include <string>

namespace net::detail {

// Done once before the first transfer.
void curlGlobalInit();

// A failed transfer said in Portuguese, with curl's own reason after it in parentheses
// (`detail`, the transfer's error buffer, when it has one; else curl's text of the code).
std::string transferFailure(CURLcode code, const char* detail);

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

}  // namespace net::detail
