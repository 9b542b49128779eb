#pragma once
// The card acquirer's checkout API on 127.0.0.1: a bearer token for the store's basic
// credentials, payment links (create, query, update, delete), the payments of a link, and the
// checkout orders with their capture and void. Calls without the current token answer 401.
#include <map>
#include <mutex>
#include <string>

#include "platform/net/testing/StandinServer.h"

namespace integrations::testing {

class CheckoutStandin {
public:
    CheckoutStandin(std::string usuario, std::string senha);
    std::string url() const;   // the API's base address (the integration's URL)

    // The customer pays the link: its payment gets this status ("Pago", "Negado", ...) and an
    // order number, which the order queries, capture and void then know.
    std::string paga(const std::string& idLink, const std::string& status);
    int links() const;

private:
    net::testing::Reply token(const net::testing::RecordedRequest& r);
    net::testing::Reply criaLink(const net::testing::RecordedRequest& r);
    bool autorizado(const net::testing::RecordedRequest& r) const;

    net::testing::StandinServer server_;
    std::string usuario_, senha_;
    mutable std::mutex mutex_;
    std::string token_;
    int contador_ = 0;
    std::map<std::string, long long> precos_;   // link -> price in cents
};

} // namespace integrations::testing
