// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Requests to the published site as any visitor's browser makes them, through
// libcurl: http and https only, the certificate checked against the system's
// authorities, a bounded answer.
#include <string>

namespace mq {

struct HttpAnswer {
    bool answered = false;  // false: no connection, or no valid answer (see `error`)
    long status = 0;
    std::string server;       // the Server header
    std::string contentType;  // the Content-Type header
    std::string body;         // at most the limit of the request
    std::string error;
};

class HttpGetter {
public:
    virtual ~HttpGetter() = default;
    // GET `url`; `follow`: redirects are followed (at most five), else a redirect is the answer.
    virtual HttpAnswer Get(const std::string& url, bool follow) = 0;
};

class CurlHttpGetter : public HttpGetter {
public:
    HttpAnswer Get(const std::string& url, bool follow) override;
};

}  // namespace mq
