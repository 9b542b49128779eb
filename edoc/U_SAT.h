#pragma once
// The CF-e SAT client of one coupon: reads the point of sale's SAT settings, writes the
// coupon as CF-e TX2, posts it to the point of sale's SAT manager (the same HTTP API as the
// e-document manager, under "/ManagerAPIWeb/nfce/"), consults the result, writes the
// coupon's state back, prints and cancels. The system never talks to the SAT device
// itself: the manager at SAT_IP:SAT_PORTA does.
#include <memory>
#include <string>

#include "edoc/ClienteManager.h"
#include "edoc/NFCe.h"
#include "platform/ui/Form.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

// The SAT manager does not know the coupon.
class TRegistroNaoEncontrado : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The hidden window that holds the SAT client's HTTP client and queries (never shown).
class TF_SAT : public ui::Form {
public:
    explicit TF_SAT(ui::Component* owner);

    edoc::ClienteManager IdHTTP1;
    data::Query *Q_PDV_CUPOM, *Q_PDV_CUPOM_DBE, *Q_PARAMETRO_PDV, *Q_TagsSAT, *Q_TagsSatItem, *Q_TagsRecebCupom,
        *Q_TagsSAT_Soma_Totais;

    // The tags of the current row up to the column "FIM": name=value, nulls skipped.
    static void GerarTags(std::vector<std::string>& arquivo, data::Dataset& Q_Tags);
    static std::string ReplaceCaracteres(const std::string& valor) { return edoc::ReplaceCaracteres(valor); }
};

// The library's SAT window while a SAT client lives.
extern TF_SAT* F_SAT;

class TSAT {
public:
    // The client of one coupon; raises the message of the first SAT setting missing.
    TSAT(double id_cupom, edoc::TTipoConexao tipoConexao);
    // The client of one point of sale without a coupon (print, settings).
    explicit TSAT(double sequencialPDV);
    ~TSAT();
    TSAT(const TSAT&) = delete;
    TSAT& operator=(const TSAT&) = delete;

    edoc::TRetornoManager enviarCFESat(bool vExisteCST900, edoc::TNFCe& rCFe, data::Dataset& q_Parametros,
                                       ui::Memo* mmFita, edoc::TRetornoManager resultado = {});
    void GerarTX2Sat(bool vExisteCST900, edoc::TNFCe& rCFe, data::Dataset& q_Parametros, ui::Memo* mmFita);
    // Consults the coupon on the SAT manager into `resultado` and records its state.
    edoc::TRetornoManager ConsultarCFeSAT(edoc::TRetornoManager resultado = {});
    edoc::TRetornoManager CancelarCFESAT(const std::string& Chave_Acesso, const std::string& justificativa);
    std::string ImprimirCFE(const std::string& chaveAcesso);

    const std::string& chave() const { return FChave; }
    const std::string& descricao() const { return FDescricao; }
    const std::string& numeroCupom() const { return FNumeroCupom; }
    const std::string& protocolo() const { return FProtocolo; }
    const std::string& delimitador() const { return FDelimitador; }
    const std::string& Stat() const { return FStat; }
    const std::string& NomeImpressora() const { return FNomeImpressora; }
    const std::string& Serie() const { return FSerie; }
    const std::string& dataEmissao() const { return FDataEmissao; }

private:
    void criaJanela();
    // The shared window goes with the last client alive.
    void liberaJanela();
    void configurarCliente();
    data::Query& consultaCupom() const;
    bool atualizarCupom(const std::string& situacao);
    bool gravarTX2(const std::string& texto);
    void verificarExcecao(const std::string& retorno);
    std::string lerRetornoEnvio(const std::string& retorno);
    void lerRetornoConsulta(const std::string& retorno);
    std::string lerRetornoCancelamento(const std::string& retorno);
    std::vector<std::string> campos(const std::string& retorno) const;

    edoc::TTipoConexao tipoConexao_ = edoc::TTipoConexao::tcBDE;
    std::string FPortaSat, FIpSat, FSerie, FIdCupom, FDelimitador;
    double FSequencialPDV = 0;
    std::string FDescricao, FChave, FNumeroCupom, FProtocolo, FStat, FNumeroCupomConsulta, FDataEmissao, FHoraEmissao;
    std::string FNomeImpressora, FFormaImpressao;
};
