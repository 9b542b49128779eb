#pragma once
// libcurl's process-wide set-up and owners of its handles, for the transfers of this folder.
#include <curl/curl.h>

namespace net::detail {

// Done once before the first transfer.
void curlGlobalInit();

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
