#pragma once
// A stand-in for the e-document manager on 127.0.0.1: it speaks the manager's HTTP API
// under "/ManagerAPIWeb/" as the console uses it (NF-e and NFC-e send, consult, resolve,
// discard, XML, status and mode; NFS-e RPS batches with their handles), checks the Cookie login, refuses TX2 text the way the manager
// would (grammar faults as an exception; documents without their required fields, an NF-e
// that breaks the official 4.00 schema, a taxpayer number or access key with a wrong check
// digit rejected with the authority's codes) and answers each document with a scripted result.
// An authorised NF-e's XML is the full processed document (signed with a placeholder: the
// stand-in's, not an authority's).
// After authorisation it cancels, prints (on its printers or as a small PDF it serves),
// e-mails the document with its XML and PDF through an SMTP server, and voids number
// ranges of NF-e, NFS-e and CT-e.
// Failures of the transport (delays, cut or empty replies) are scripted on servidor().
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/StandinServer.h"

namespace edoc::testing {

struct Credenciais {
    std::string cnpj, grupo, usuario, senha;
};

// An access key of 44 digits with its check digit.
std::string chaveAcesso(const std::string& cuf, const std::string& aamm, const std::string& cnpj,
                        const std::string& modelo, const std::string& serie, const std::string& numero, int forma,
                        const std::string& codigo);
// The check digit of the first 43 digits of an access key (modulus 11).
char digitoChaveAcesso(const std::string& chave43);
// A form value decoded (%XX bytes, "+" as a blank), and a text split into its lines.
std::string decodificaFormulario(const std::string& s);
std::vector<std::string> linhasTexto(const std::string& s);

class ManagerStandin {
public:
    explicit ManagerStandin(Credenciais login, std::string delimitador = "|");
    ManagerStandin(const ManagerStandin&) = delete;
    ManagerStandin& operator=(const ManagerStandin&) = delete;

    int port() const { return server_.port(); }
    std::string host() const { return "127.0.0.1"; }
    net::testing::StandinServer& servidor() { return server_; }

    enum class Resultado {
        Autorizada,     // 100, "AUTORIZADA", with its processed XML
        Rejeitada,      // "REJEITADA" with the authority's reason
        Pendente,       // "ENVIADA": no final result yet (a resolve settles it)
        Denegada,       // 302, "DENEGADA"
        NaoRegistrada,  // taken but never recorded: consults do not find it
    };
    // The next request to `caminho` ("/ManagerAPIWeb/nfe/envia") is done as any other, and its
    // reply held back this long: a client that gives up meanwhile leaves the work done.
    void atrasaProximaResposta(const std::string& caminho, std::chrono::milliseconds atraso);

    // The next documents received get these results in order; then the standing one.
    void proximoResultado(Resultado r, std::string motivo = {});
    void resultadoPadrao(Resultado r);
    // What a resolve turns a pending document into (authorised unless said otherwise).
    void resultadoResolve(Resultado r);

    // Manager settings: mode word ("NORMAL", "FSDA", "EPEC", "SVCAN"), environment
    // (1 production, 2 homologation), automatic numbering, certificate expiry
    // ("dd/mm/yyyy hh:mm:ss"), an expired certificate in the status reply, and the
    // authority's service (0 in operation, 108 or 109 paralysed).
    void modo(const std::string& palavra);
    std::string modo() const;
    void ambiente(int ambiente);
    void numeroAutomatico(bool ativo);
    void vencimentoCertificado(const std::string& dataHora);
    void certificadoVencido(bool vencido);
    void servicoParalisado(int codigo);

    // A cancellation of a consumer note the manager takes but the authority has not
    // registered yet (the document stays authorised).
    void cancelamentoPendente(bool pendente);

    // An RPS (NFS-e) as the manager holds it; resolving a pending one gives `resultadoNFSe`.
    struct RPS {
        std::string handle, idIntegracao, numero, serie, situacao, motivo, protocolo, dataAutorizacao, cidade;
        std::string protocoloCancelamento, dataCancelamento;
        std::vector<std::string> tx2;
        bool descartado = false;
    };
    std::vector<RPS> rps() const;
    void resultadoNFSe(Resultado r, std::string motivo = {});
    // The city cancelled the NFS-e of an RPS the manager holds (by its number).
    void cancelarRps(const std::string& numero);

    // A document as the manager holds it.
    struct Documento {
        std::string chave, lote, situacao, cstat, motivo, protocolo, numero, serie, dataAutorizacao, ambiente;
        std::string dataCancelamento, protocoloCancelamento, justificativaCancelamento, idIntegracao;
        std::string tipo = "nfe", dataEncerramento, protocoloEncerramento, fuso;   // "nfe", "nfce", "cte", "mdfe"
        std::string recebimento;   // the authorisation's time as the authority states it (ISO, with offset)
        std::vector<std::string> tx2;
        bool descartado = false;
        bool duplicata = false;   // a second send of a key the manager holds
    };
    std::vector<Documento> documentos() const;
    // The TX2 text of the last batch received, as sent (lines).
    std::vector<std::string> ultimoLote() const;

    // Puts a document the manager holds straight into a state (tests of the roads after
    // authorisation): "AUTORIZADA", "CANCELADA", ...; added when the key is new.
    void documento(const std::string& chave, const std::string& situacao, const std::string& numero = "1",
                   const std::string& serie = "1", const std::string& idIntegracao = {});

    // Cancellations: the next one is refused by the authority with this reason (cStat 501).
    void recusarProximoCancelamento(const std::string& motivo);

    // The SMTP server the manager mails through; without it an e-mail request fails.
    void smtp(const std::string& host, int port);
    struct Email {
        std::string chave, destinatario, cc, cco, assunto, texto;
        bool anexaPdf = false;
    };
    std::vector<Email> emails() const;

    // Print requests: the key, the printer asked for (empty: the manager's default) and
    // whether a PDF was asked for instead.
    struct Impressao {
        std::string tipo, chave, impressora, textoLivre;
        bool pdf = false;
    };
    std::vector<Impressao> impressoes() const;
    // The base its PDFs' addresses are written with ("http://localhost:<port>", as a manager
    // names itself); by default the address the request came to.
    void enderecoDocumentos(const std::string& base);
    // A small valid PDF of the document (what the PDF address serves).
    static std::string pdfDocumento(const std::string& titulo, const std::vector<std::string>& linhas);
    static std::vector<std::string> linhasDanfe(const Documento& d);
    // The <NFe> the manager makes of one note's TX2 lines (INCLUIR to SALVAR), before it signs;
    // throws std::runtime_error for text it cannot read.
    static std::string xmlNFe(const std::vector<std::string>& nota);

    // Number voidings the manager confirmed: kind ("nfe", "nfse", "cte"), fields as posted.
    struct Inutilizacao {
        std::string tipo, cnpj, ano, serie, inicio, fim, justificativa, protocolo;
    };
    std::vector<Inutilizacao> inutilizacoes() const;
    // The next voiding is refused with this reply (as the manager words it).
    void recusarProximaInutilizacao(const std::string& resposta);

    // CT-e and MDF-e: batches and single documents of their TX2 texts, consults, resolve, discard,
    // XML, status and their own modes ("NORMAL", "FSDA", "SVCRS", "SVCSP"; "NORMAL",
    // "CONTINGENCIA"); the MDF-e's events (cancel, close, new driver, e-mail) and its DAMDFE.
    std::string modoCTe() const;
    std::string modoMDFe() const;
    // Puts a document of kind "cte" or "mdfe" straight into a state ("AUTORIZADA", ...).
    void documentoCTeMDFe(const std::string& tipo, const std::string& chave, const std::string& situacao,
                          const std::string& numero = "1");
    struct EventoMDFe {
        std::string tipo, chave;                  // "cancela", "encerra", "inccond", "email"
        std::map<std::string, std::string> campos; // as posted (names upper-cased, values decoded)
    };
    std::vector<EventoMDFe> eventosMDFe() const;
    // The next MDF-e event is refused by the authority with this reason (cStat 501).
    void recusarProximoEventoMDFe(const std::string& motivo);

    // Tags a document must carry (head, and each item); a document without one is
    // rejected with the tag's name. Public for the tests that name them.
    static const std::vector<std::string>& obrigatoriasCabecalho();
    static const std::vector<std::string>& obrigatoriasItem();

private:
    struct Proximo {
        Resultado r;
        std::string motivo;
    };
    using Reply = net::testing::Reply;
    using Request = net::testing::RecordedRequest;
    Reply trata(const Request& req);
    Reply envia(const std::string& arquivo, const std::string& tipo);
    Reply cancelaNFCe(const std::string& chave, const std::string& justificativa);
    Reply nfse(const Request& req);
    Reply consulta(const std::string& query);
    Reply resolve(const std::string& chave);
    Reply descarta(const std::string& chave);
    Reply xml(const std::string& chave);
    Reply status();
    Reply modoReq(const std::string& tipo, const std::string& query);
    Reply cancela(const std::map<std::string, std::string>& campos);
    Reply email(const std::string& corpo);
    Reply imprime(const std::string& tipo, const std::string& query);
    Reply inutiliza(const std::string& tipo, const std::map<std::string, std::string>& campos);
    std::string xmlCancelamento(const Documento& d) const;
    Documento* procura(const std::string& chave);
    Reply erro(const std::string& tipo, const std::string& mensagem) const;
    Reply trataCTeMDFe(const Request& req, const std::string& tipo, const std::string& operacao);
    Reply enviaCTe(const std::string& arquivo);
    Reply enviaMDFe(const std::string& arquivo);
    Reply consultaCTeMDFe(const std::string& tipo, const std::string& query);
    Reply eventoMDFe(const std::string& operacao, const std::map<std::string, std::string>& campos);
    void recebe(Documento d, const std::string& motivoRecusa, const std::string& modo);
    std::string linhaConsultaCTeMDFe(const Documento& d, const std::vector<std::string>& campos) const;
    std::string xmlCTeMDFe(const Documento& d, bool cancelamento) const;
    void aplica(Documento& d, Resultado r, const std::string& motivo);
    std::string linhaConsulta(const Documento& d, const std::vector<std::string>& campos) const;
    std::string xmlProcessado(const Documento& d) const;
    bool loginValido(const Request& req) const;

    mutable std::mutex mutex_;
    std::string enderecoDocumentos_, alcancado_;   // the set base; the request's own
    std::string enderecoDe(const std::string& caminho) const;
    Credenciais login_;
    std::string d_;
    std::deque<Proximo> proximos_;
    std::map<std::string, std::chrono::milliseconds> atrasos_;
    Resultado padrao_ = Resultado::Autorizada;
    Resultado resolve_ = Resultado::Autorizada;
    std::string modo_ = "NORMAL";
    int ambiente_ = 2;
    bool numeroAutomatico_ = false;
    std::string vencimento_ = "31/12/2099 23:59:59";
    bool certificadoVencido_ = false;
    int paralisado_ = 0;
    std::vector<Documento> documentos_;
    std::deque<std::string> recusasCancelamento_;
    std::deque<std::string> recusasInutilizacao_;
    std::string smtpHost_;
    int smtpPort_ = 0;
    std::vector<Email> emails_;
    std::vector<Impressao> impressoes_;
    std::vector<Inutilizacao> inutilizacoes_;
    bool cancelamentoPendente_ = false;
    std::vector<RPS> rps_;
    Resultado resultadoNFSe_ = Resultado::Autorizada;
    std::string motivoNFSe_;
    int handle_ = 1000;
    std::vector<std::string> ultimoLote_;
    std::string modoCTe_ = "NORMAL", modoMDFe_ = "NORMAL";
    std::vector<EventoMDFe> eventosMDFe_;
    std::deque<std::string> recusasEventoMDFe_;
    long long protocolo_ = 135000000000000;
    net::testing::StandinServer server_;
};

} // namespace edoc::testing
