/*
 * Wraps XML text in SOAP envelopes and serves it from a loopback HTTP server, so that real service
 * clients can be run against canned replies. A test registers a reply with answer, makes the call
 * on a client bound to address for the same file name, and can then read the request text from
 * lastBody. The server is shared state, so the order is answer, call, lastBody.
 */
#pragma once
// A loopback stand-in of the platform's four services.
#include <string>

#include "platform/net/testing/StandinServer.h"
#include "transport/soap/Services.h"

namespace transport::soap::testing {

inline std::string envelope(const std::string& body) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body +
           "</s:Body></s:Envelope>";
}

// A reply of operation op whose result element holds inner.
inline std::string resultReply(const std::string& op, const std::string& inner) {
    // Prefixes a and i are declared on the result element, so inner may use a:Status or
    // i:nil="true" without declaring them. Unprefixed elements in inner fall into the default
    // namespace set on the response element.
    return envelope("<" + op + "Response xmlns=\"http://tempuri.org/\"><" + op +
                    "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/SGT.WebService\" "
                    "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                    inner + "</" + op + "Result></" + op + "Response>");
}

struct Platform {
    net::testing::StandinServer server;

    std::string address(const std::string& file) const { return server.url("/SGT.WebService/" + file); }
    void answer(const std::string& file, const std::string& xml) {
        server.on("POST", "/SGT.WebService/" + file, net::testing::Reply::xml(xml));
    }
    std::string lastBody() const { return server.lastRequest().body; }
};

} // namespace transport::soap::testing
