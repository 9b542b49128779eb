/*
 * Plays a payment-link checkout whose routes grow as it is used. The constructor installs the
 * token and link-creation routes; criaLink adds the routes of the new link, and paga registers its
 * payments and the routes of the order. A client fetches a token first, since the other routes
 * pass through autorizado, and paga needs an id that criaLink has returned. token_, precos_ and
 * contador_ are shared under the mutex, which is released before new routes are registered.
 */
#include "integrations/testing/CheckoutStandin.h"

#include <nlohmann/json.hpp>

#include "platform/net/Base64.h"

namespace integrations::testing {

using net::testing::RecordedRequest;
using net::testing::Reply;

namespace {

const char* const kLinks = "/api/public/v1/products";
const char* const kPedidos = "/api/public/v2/orders";

Reply naoAutorizado() { return Reply::json(R"({"message":"Authorization has been denied for this request."})", 401); }

// Accepts the price as a JSON number or as a numeric string: 1990 and "1990" both give 1990. Null
// and other types count as 0.
long long centavos(const nlohmann::json& v) {
    if (v.is_number()) return v.get<long long>();
    if (v.is_string()) return std::stoll(v.get<std::string>());
    return 0;
}

} // namespace

CheckoutStandin::CheckoutStandin(std::string usuario, std::string senha)
    : usuario_(std::move(usuario)), senha_(std::move(senha)) {
    server_.on("POST", "/api/public/v2/token", [this](const RecordedRequest& r) { return token(r); });
    server_.on("POST", kLinks, [this](const RecordedRequest& r) { return criaLink(r); });
}

std::string CheckoutStandin::url() const { return server_.url("/"); }

int CheckoutStandin::links() const {
    std::lock_guard g(mutex_);
    // Counts the links created so far; the DELETE route does not take a link out of precos_.
    return int(precos_.size());
}

// Takes the mutex itself, and std::mutex is not recursive, so callers must not hold it already.
bool CheckoutStandin::autorizado(const RecordedRequest& r) const {
    std::lock_guard g(mutex_);
    // Without the empty check, a bare "Bearer " header would match before a token has been issued.
    return !token_.empty() && r.header("Authorization") == "Bearer " + token_;
}

Reply CheckoutStandin::token(const RecordedRequest& r) {
    if (r.header("Authorization") != "Basic " + net::base64Encode(usuario_ + ":" + senha_)) return naoAutorizado();
    std::lock_guard g(mutex_);
    // A new token replaces the old one, so calls with the earlier token get 401 from then on. The
    // counter also numbers links and orders: after tk-1 the first link is lnk-2 and its order
    // ord-3.
    token_ = "tk-" + std::to_string(++contador_);
    return Reply::json(nlohmann::json{{"access_token", token_}, {"token_type", "bearer"}, {"expires_in", 1200}}.dump(), 201);
}

Reply CheckoutStandin::criaLink(const RecordedRequest& r) {
    if (!autorizado(r)) return naoAutorizado();
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so ends in the 400 below.
    nlohmann::json corpo = nlohmann::json::parse(r.body, nullptr, false);
    if (!corpo.is_object() || !corpo.contains("price") || !corpo.contains("name"))
        return Reply::json(R"({"message":"The request is invalid."})", 400);
    const long long preco = centavos(corpo["price"]);
    std::string id;
    {
        std::lock_guard g(mutex_);
        id = "lnk-" + std::to_string(++contador_);
        precos_[id] = preco;
    }
    auto link = [id, preco] {
        return nlohmann::json{{"id", id}, {"shortUrl", "https://cielo.standin/" + id}, {"price", preco},
                              {"type", "Asset"}}.dump();
    };
    const std::string caminho = std::string(kLinks) + "/" + id;
    server_.on("GET", caminho, [this, link](const RecordedRequest& q) { return autorizado(q) ? Reply::json(link()) : naoAutorizado(); });
    server_.on("PUT", caminho, [this, link](const RecordedRequest& q) { return autorizado(q) ? Reply::json(link()) : naoAutorizado(); });
    server_.on("DELETE", caminho, [this](const RecordedRequest& q) { return autorizado(q) ? Reply::text("", 204) : naoAutorizado(); });
    // Nobody paid yet: the link has no orders.
    server_.on("GET", caminho + "/payments", [this, id](const RecordedRequest& q) {
        return autorizado(q) ? Reply::json(nlohmann::json{{"$id", "1"}, {"productId", id}, {"orders", nlohmann::json::array()}}.dump())
                             : naoAutorizado();
    });
    return Reply::json(link(), 201);
}

std::string CheckoutStandin::paga(const std::string& idLink, const std::string& status) {
    long long preco;
    std::string pedido;
    {
        std::lock_guard g(mutex_);
        // at throws std::out_of_range for an id that criaLink did not issue, before an order
        // number is used up.
        preco = precos_.at(idLink);
        pedido = "ord-" + std::to_string(++contador_);
    }
    const std::string quando = "2024-06-12T13:00:00.000Z";
    nlohmann::json pagamento = {{"price", preco}, {"numberOfPayments", 1}, {"createdDate", quando}, {"status", status}};
    // The additional brace level makes orders a JSON array holding one order object; without it
    // orders would be the object itself.
    const std::string pagamentos =
        nlohmann::json{{"$id", "1"}, {"productId", idLink},
                       {"orders", {{{"orderNumber", pedido}, {"createdDate", quando}, {"payment", pagamento}}}}}
            .dump();
    // Registers again the path that criaLink set up with an empty order list, and relies on the
    // server letting the later handler win.
    server_.on("GET", std::string(kLinks) + "/" + idLink + "/payments",
               [this, pagamentos](const RecordedRequest& q) { return autorizado(q) ? Reply::json(pagamentos) : naoAutorizado(); });
    const std::string ordem =
        nlohmann::json{{"orderNumber", pedido},
                       {"cart", {{"items", {{{"name", "Pedido"}, {"unitPrice", preco}, {"quantity", 1}}}}}},
                       {"payment",
                        {{"status", status}, {"createdDate", quando}, {"finishedDate", "2024-06-12T13:02:00.000Z"},
                         {"brand", "Visa"}, {"authorizationCode", "012345"}}}}
            .dump();
    const std::string caminho = std::string(kPedidos) + "/" + pedido;
    server_.on("GET", caminho, [this, ordem](const RecordedRequest& q) { return autorizado(q) ? Reply::json(ordem) : naoAutorizado(); });
    // Capture gives "paid" (2), void "voided" (5), as the acquirer's numeric codes.
    server_.on("PUT", caminho + "/capture", [this](const RecordedRequest& q) {
        return autorizado(q) ? Reply::json(R"({"status":2})") : naoAutorizado();
    });
    server_.on("PUT", caminho + "/void", [this](const RecordedRequest& q) {
        return autorizado(q) ? Reply::json(R"({"status":5})") : naoAutorizado();
    });
    return pedido;
}

} // namespace integrations::testing
