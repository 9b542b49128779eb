#pragma once
// The address of a stand-in service of the demo, as the database's shared rows name it (the
// e-document manager, the tax authority, the delivery-monitoring and traceability services):
// every workstation's windows reach the service there, on their machine's loopback. Each host
// runs its own stand-in on a port of its own; the host that holds the address's port relays it
// to its stand-in. Another host on the same machine finds the port held: it leaves the address
// and the rows as they are, its windows use the first one's stand-in, and it takes the port over
// as soon as that host ends, so closing one host never breaks another one's windows.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class EnderecoDemo {
public:
    // `porta`: the port the rows name (0: none, a free one is taken); `destino`: the port of this
    // host's own stand-in on 127.0.0.1. When `porta` can be neither taken nor reached (busy, with
    // nothing listening there), a free one is taken instead.
    EnderecoDemo(int porta, int destino);
    ~EnderecoDemo();
    EnderecoDemo(const EnderecoDemo&) = delete;
    EnderecoDemo& operator=(const EnderecoDemo&) = delete;

    // The address's port: the one the rows must name.
    int porta() const { return porta_; }
    // This host's stand-in answers at the address now (else another host's does).
    bool proprio() const { return escuta_.load() >= 0; }

private:
    bool assume();     // binds and listens on the address's port; false when it is held
    void vigia();      // waits for the port to be free again, then takes it
    void aceita();
    void retransmite(int cliente, std::atomic<bool>& feita);

    int porta_ = 0;
    int destino_ = 0;
    std::atomic<int> escuta_{-1};
    int pare_[2] = {-1, -1};
    std::atomic<bool> parando_{false};
    std::thread linha_;
    std::mutex mutex_;
    struct Conexao {
        std::thread linha;
        std::shared_ptr<std::atomic<bool>> feita;
    };
    std::vector<Conexao> conexoes_;
};

// The port of a service address on this machine's loopback ("http://127.0.0.1:8443/x" -> 8443;
// "localhost:21" -> 21), 0 for any other address (a real service's) or none.
int portaLocal(const std::string& endereco);
// The loopback address `url` with its port replaced by `porta`.
std::string comPorta(const std::string& url, int porta);

// The demo's addresses a host holds while it runs.
using EnderecosDemo = std::vector<std::unique_ptr<EnderecoDemo>>;

} // namespace host
