#include "host/DemoDevolucao.h"

#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"
#include "returns/U_AprovacaoTituloPagarDetalhe.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"

namespace host {

namespace {

constexpr double kPedidoDevolvido = 10211;

} // namespace

void mostraDevolucaoDemo() {
    // Two boxes of the order's first product come back damaged: a partial return.
    data::MemTable itens;
    itens.addField("SEQUENCIAL_PRODUTO", data::FieldType::Float);
    itens.addField("DESCONTO", data::FieldType::Float);
    itens.addField("QUANTIDADE", data::FieldType::Float);
    itens.createTable();
    itens.appendRecord({data::Value(301.0), data::Value(49.8), data::Value(2.0)});
    data::Query parametros;
    parametros.sql = {"SELECT CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL, CODIGO_BONIFICACAO,",
                      "       CLASSIFICACAO_SEM_ENVIO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO, DEVOLUCAO_OUTRA_VENDA_C_ENVIO",
                      "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1"};
    parametros.open();

    ContextoDevolucao devolucao;
    devolucao.tipo_operacao = tdDevolucao;
    devolucao.parcial_integral = 0;
    devolucao.codigo_empresa = data::Value(1);
    devolucao.sequencial_pedido = kPedidoDevolvido;
    devolucao.sequencial_nota_saida = 10211;
    devolucao.codigo_cliente = 201;
    devolucao.valor_devolucao = 49.8;
    devolucao.Q_WorkItemPedido = &itens;
    devolucao.Q_Parametros = &parametros;
    devolucao.sqlInstrucaoTitulo = kSqlInstrucaoTitulo;
    devolucao.removeItem = [&itens] { itens.deleteRecord(); };
    F_DevolucaoMercadoria = &devolucao;
    try {
        ui::Released<TF_DevolucaoMercadoriaAssistente> assistente(new TF_DevolucaoMercadoriaAssistente(nullptr));
        assistente->showModal();
    } catch (...) {
        F_DevolucaoMercadoria = nullptr;
        throw;
    }
    F_DevolucaoMercadoria = nullptr;

    ui::Released<TF_AprovacaoTituloPagarDetalhe> detalhes(new TF_AprovacaoTituloPagarDetalhe(nullptr));
    detalhes->sequencial_titulo_receber = data::Value(1);
    detalhes->empresa_aprovacao = data::Value(1);
    detalhes->showModal();
}

void assistenteDevolucaoDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& responde) {
    auto* a = dynamic_cast<TF_DevolucaoMercadoriaAssistente*>(&f);
    if (!a) return;
    a->CurrencyEdit1->setValue(1);
    ui::runUserAction([&] {
        a->CurrencyEdit1Exit();
        a->SpeedButton14->click();
        responde(ui::Result_Yes);
        a->B_GerarPedido->click();
        // the wizard keeps a failed booking quiet; the demo does not
        if (!a->atualiza_item) throw rtl::Exception("A devolução do pedido de demonstração não foi gravada.");
        a->SpeedButton2->click();
    });
}

void detalhesDevolucaoDemo(ui::Form& f) {
    if (auto* d = dynamic_cast<TF_AprovacaoTituloPagarDetalhe*>(&f)) d->PageControl1->setActivePage(d->tsItens);
}

} // namespace host
