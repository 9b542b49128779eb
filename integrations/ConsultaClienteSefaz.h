#pragma once
// "Consulta Cliente Sefaz": before a load list is billed or goes to expedition, the client
// firms of its orders are checked at the taxpayer registry; each answer is recorded on the
// order and in the client's occurrences, a client found not enabled is blocked, and the
// caller learns whether the list may go on. The billing and the expedition dialogs differ in
// a few points (which orders, which order column, one text).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"

namespace data {
class Query;
}

class TF_SEFAZ;

class TF_ConsultaClienteSefaz : public TF_Single_Form5 {
public:
    ~TF_ConsultaClienteSefaz() override;

    // Checks the load list: shows the dialog (the check runs while it is shown) when an order
    // category of the list asks for it; otherwise leaves `bloqueado` false.
    void gerenciaConsultaClienteSefaz(double romaneio);
    // The same for a list not saved yet: the orders that are to go on it, by number.
    void gerenciaConsultaClienteSefaz(double romaneio, const std::vector<data::Value>& pedidos);
    void executaConsultaSefaz();

    double romaneioConsulta = 0;
    std::optional<std::vector<data::Value>> pedidosConsulta;   // set: these orders, not the list's
    bool bloqueado = false;
    std::string sMsg;                 // codes of the blocked clients, one per line
    double qtdeNaoConsultado = 0;

    ui::Panel *pnlTopo, *pnlResultado;
    ui::Label* lblConsultandoRomaneio;
    ui::ProgressBar* barraProgressoConsulta;
    ui::Memo* redtResultado;
    TF_SEFAZ* F_SEFAZ = nullptr;

    void FormShow();

protected:
    TF_ConsultaClienteSefaz(ui::Component* owner, bool faturamento);

private:
    void consultarClientesRomaneio(double romaneio);
    bool romaneioExigeConsulta(double romaneio);
    std::unique_ptr<data::Query> abrePedidos(const std::string& sql, double romaneio) const;
    static std::string tipoUltimoBloqueio(double cliente);
    void adicionarLinhaResultado(const std::string& texto, ui::Color cor);
    void limparResultado();
    void atualizarSituacaoSefazPedido(double pedido, int tipo, const std::string& situacao);

    bool faturamento_;
};

// The check when a load list is billed ("Faturar").
class TF_FaturamentoConsultaClienteSefaz : public TF_ConsultaClienteSefaz {
public:
    explicit TF_FaturamentoConsultaClienteSefaz(ui::Component* owner) : TF_ConsultaClienteSefaz(owner, true) {}
};

// The check when a load list goes to expedition (saved, or assembled from orders).
class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_ConsultaClienteSefaz {
public:
    explicit TF_ExpedicaoNovoConsultaClienteSefaz(ui::Component* owner) : TF_ConsultaClienteSefaz(owner, false) {}
};
