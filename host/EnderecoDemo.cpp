#include "host/EnderecoDemo.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace host {

namespace {

// Port 0 is allowed here: bind then lets the system choose a free one.
sockaddr_in loopback(int porta) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(porta));
    return a;
}

// Returns a connected socket that the caller must close, or -1.
int conecta(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in a = loopback(porta);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Something listens on the port (another host's relay, or its stand-in).
bool atende(int porta) {
    const int s = conecta(porta);
    if (s < 0) return false;
    ::close(s);
    return true;
}

// send may take only part of the data: of 10000 bytes it may accept 6000, and the loop goes on
// with the other 4000. MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE
// would by default end the whole process.
bool enviaTudo(int fd, const char* p, ssize_t n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= k;
    }
    return true;
}

} // namespace

EnderecoDemo::EnderecoDemo(int porta, int destino) : porta_(porta), destino_(destino) {
    if (::pipe2(pare_, O_CLOEXEC) != 0) throw std::runtime_error("stand-in address: no pipe");
    if (porta_ > 0 && !assume()) {
        if (atende(porta_)) {
            // another host on this machine serves it: its windows and ours use it until it ends
            linha_ = std::thread([this] { vigia(); });
            return;
        }
        porta_ = 0;   // held, and nobody answers there: the address is of no use on this machine
    }
    // Reached with port 0 either because none was named or because the named one was given up
    // above; assume then stores the port the system chose.
    if (porta_ == 0 && !assume()) throw std::runtime_error("stand-in address: no free port on 127.0.0.1");
    linha_ = std::thread([this] { aceita(); });
}

EnderecoDemo::~EnderecoDemo() {
    parando_ = true;
    // Nobody reads this byte, so the pipe stays readable and the one write wakes every thread that
    // polls it, however many connections are open.
    if (pare_[1] >= 0 && ::write(pare_[1], "x", 1) < 0) {
        // nothing to do: the threads also look at parando_ between their waits
    }
    // Joined before the connections, because this thread is the one that adds to conexoes_;
    // afterwards the list can no longer grow.
    if (linha_.joinable()) linha_.join();
    {
        std::lock_guard<std::mutex> g(mutex_);
        for (auto& c : conexoes_)
            if (c.linha.joinable()) c.linha.join();
    }
    if (escuta_ >= 0) ::close(escuta_);
    for (int fd : pare_)
        if (fd >= 0) ::close(fd);
}

bool EnderecoDemo::assume() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    // the port of a host that just ended may still hold its closed connections; another one
    // listening there keeps it (no port sharing: one relay per address)
    int sim = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a = loopback(porta_);
    socklen_t n = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(s, 64) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        ::close(s);
        return false;
    }
    // Matters when port 0 was asked for: this is the number the system really gave.
    porta_ = ntohs(a.sin_port);
    // Set last, so proprio() turns true only once the socket is listening.
    escuta_ = s;
    return true;
}

void EnderecoDemo::vigia() {
    while (!parando_) {
        pollfd p{pare_[0], POLLIN, 0};
        // Zero means 300 ms went by without a stop, time for another try at the port; any other
        // result ends the watch.
        if (::poll(&p, 1, 300) != 0) return;   // stopped
        // The accept loop runs on this same thread, so the destructor still has just linha_ to
        // join.
        if (assume()) return aceita();
    }
}

void EnderecoDemo::aceita() {
    while (!parando_) {
        pollfd p[2] = {{escuta_, POLLIN, 0}, {pare_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente < 0) continue;
        std::lock_guard<std::mutex> g(mutex_);
        // the connections that ended are done with
        for (auto it = conexoes_.begin(); it != conexoes_.end();)
            if (*it->feita) {
                // A finished thread must still be joined, since destroying a joinable std::thread
                // ends the program. The wait is short: the flag is the last thing retransmite
                // sets.
                it->linha.join();
                it = conexoes_.erase(it);
            } else {
                ++it;
            }
        // The flag lives outside the list and is shared with the thread, so its address holds
        // while the vector moves or erases entries.
        auto feita = std::make_shared<std::atomic<bool>>(false);
        conexoes_.push_back({std::thread([this, cliente, feita] { retransmite(cliente, *feita); }), feita});
    }
}

void EnderecoDemo::retransmite(int cliente, std::atomic<bool>& feita) {
    const int servico = conecta(destino_);
    if (servico >= 0) {
        char buf[16384];
        for (bool aberto = true; aberto && !parando_;) {
            pollfd p[3] = {{cliente, POLLIN, 0}, {servico, POLLIN, 0}, {pare_[0], POLLIN, 0}};
            if (::poll(p, 3, -1) < 0) continue;
            if (p[2].revents) break;
            for (int i = 0; i < 2 && aberto; ++i) {
                if (!p[i].revents) continue;
                // Also reached on a hang-up or error; recv then gives 0 or less, unless data is
                // still waiting, and the relay ends for both directions.
                const ssize_t k = ::recv(p[i].fd, buf, sizeof buf, 0);
                aberto = k > 0 && enviaTudo(i == 0 ? servico : cliente, buf, k);
            }
        }
        ::close(servico);
    }
    ::close(cliente);
    feita = true;
}

int portaLocal(const std::string& endereco) {
    std::string resto = endereco;
    if (auto e = resto.find("://"); e != std::string::npos) resto = resto.substr(e + 3);
    std::string servidor, porta;
    if (!resto.empty() && resto[0] == '[') {   // [::1]:8080
        const size_t f = resto.find(']');
        if (f == std::string::npos) return 0;
        servidor = resto.substr(1, f - 1);
        resto = resto.substr(f + 1);
    } else {
        const size_t f = resto.find_first_of(":/");
        servidor = resto.substr(0, f);
        resto = f == std::string::npos ? std::string() : resto.substr(f);
    }
    for (char& c : servidor) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (servidor != "127.0.0.1" && servidor != "localhost" && servidor != "::1") return 0;
    if (resto.empty() || resto[0] != ':') return 0;
    // Stopping at six digits keeps stoi within range, and six are enough to see that a port is too
    // large: 70000 gives 0.
    for (size_t i = 1; i < resto.size() && std::isdigit(static_cast<unsigned char>(resto[i])) && porta.size() < 6; ++i)
        porta += resto[i];
    const int n = porta.empty() ? 0 : std::stoi(porta);
    return n > 0 && n < 65536 ? n : 0;
}

std::string comPorta(const std::string& url, int porta) {
    const size_t inicio = url.find("://") == std::string::npos ? 0 : url.find("://") + 3;
    const size_t dois = url.find(':', inicio);
    const size_t barra = url.find('/', inicio);
    if (dois == std::string::npos || (barra != std::string::npos && dois > barra)) return url;
    size_t fim = dois + 1;
    while (fim < url.size() && std::isdigit(static_cast<unsigned char>(url[fim]))) ++fim;
    return url.substr(0, dois + 1) + std::to_string(porta) + url.substr(fim);
}

} // namespace host
