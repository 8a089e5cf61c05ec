// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/http_client.h"

#include <curl/curl.h>

#include <memory>

namespace mq {

namespace {

// More than any page or file the publish sends: the rest says nothing new.
constexpr size_t kBodyLimit = 32u << 20;

// Shared by the body and header callbacks through libcurl's user pointer. `overflow` tells Get
// that a write error came from the size limit, not from a failed transfer.
struct Received {
    HttpAnswer* answer;
    bool overflow = false;
};

size_t Body(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t bytes = size * count;
    // Returning 0 makes libcurl stop with CURLE_WRITE_ERROR. The chunk that would pass 32 MiB is
    // dropped, and the body keeps what came before it.
    if (received->answer->body.size() + bytes > kBodyLimit) {
        received->overflow = true;
        return 0;
    }
    received->answer->body.append(data, bytes);
    return bytes;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// libcurl calls this once per header line, status lines included. Names are lower-cased because
// HTTP header names ignore case.
size_t Header(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Received*>(user)->answer;
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // A redirect's headers come first; the last answer's count.
        if (name == "server") answer->server = Trimmed(line.substr(colon + 1));
        if (name == "content-type") answer->contentType = Trimmed(line.substr(colon + 1));
    } else if (line.rfind("HTTP/", 0) == 0) {
        answer->server.clear();
        answer->contentType.clear();
    }
    return size * count;
}

}  // namespace

HttpAnswer CurlHttpGetter::Get(const std::string& url, bool follow) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    HttpAnswer answer;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = "libcurl could not start a request";
        return answer;
    }
    // Zeroed so that error[0] shows whether libcurl wrote a message of its own.
    char error[CURL_ERROR_SIZE] = {};
    Received received{&answer};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Both the first request and every redirect are limited to http and https, so a redirect
    // cannot lead to another protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mailquill publish check");
    // A cached copy would say nothing about what the server serves now.
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);
    const CURLcode code = curl_easy_perform(c);
    // libcurl needs the header list only while the transfer runs. If no answer arrived, the status
    // read next stays 0.
    curl_slist_free_all(headers);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    // An answer cut at the limit still counts as answered, with the status and the truncated body.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && received.overflow)) {
        answer.answered = true;
    } else {
        // libcurl's detailed message is used when it wrote one; otherwise the generic text for the
        // code.
        answer.error = error[0] ? error : curl_easy_strerror(code);
    }
    return answer;
}

}  // namespace mq
