// The order record of the list's main query: a new order's key and values, edit, cancel and
// delete, the reserved invoice number, and the registry situation of the order's clients.
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/OcorrenciaSefaz.h"
#include "orders/RegrasPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace orders {
// Shared by the orders code and set back to zero by MainTableAfterInsert, so a new order does not
// inherit the value left by the previous one.
double vIndiceDolar = 0;
} // namespace orders

namespace {

data::Field& campo(data::Query& q, const char* nome) { return q.fieldByName(nome); }

} // namespace

// Unlocks the detail form's DBEdit1 for a new record. The list can work without the detail form,
// hence the test.
void TF_DigitacaoPedido::MainTableNewRecord() {
    if (F_DigitacaoPedidoDetalhe) {
        F_DigitacaoPedidoDetalhe->DBEdit1->setReadOnly(false);
        F_DigitacaoPedidoDetalhe->DBEdit1->setEnabled(true);
    }
}

// Gives a new order its key and starting values while the record is still being inserted. The key
// comes first because the order number and the occurrence row below reuse it.
void TF_DigitacaoPedido::MainTableAfterInsert() {
    data::Query& q = *MainTable;
    orders::vIndiceDolar = 0;
    // Each company may number its orders from a sequence of its own.
    std::int64_t chave = U_KALDO::ProximoSequencial(orders::sequenciaPedido(parametro("SQ_PEDIDO")));
    campo(q, "SEQUENCIAL_PEDIDO").setInteger(chave);
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
    campo(q, "CODIGO_EMPRESA").setValue(empresaSelecionada());
    campo(q, "USUARIO_DIGITACAO").setString(U_KALDO::UsuarioAtual());
    // A region text that is not a number is stored as 0.
    campo(q, "SEQUENCIAL_REGIAO_VENDA").setFloat(rtl::strToFloatDef(RegVenda(), 0));
    std::string equipe = rtl::trim(EqpVenda());
    // The sales team is filled in only when the list is filtered by "E" and the team code is
    // neither blank nor "0". The code is then translated to its internal id, and the name is taken
    // from the list's label.
    if (vFiltro_digitacao_pedido == "E" && !equipe.empty() && equipe != "0") {
        campo(q, "CODIGO_EQUIPE_VENDA").setString(equipe);
        campo(q, "ID_EQUIPE_VENDA")
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "",
                                            Value(equipe)));
        campo(q, "DESCRICAO_EQUIPE_VENDA").setString(lblNomeEquipe->caption());
    }
    rtl::DateTime agora = U_KALDO::ServerDateTime();
    campo(q, "MERCADO").setString("I");
    campo(q, "SITUACAO").setString("A");
    campo(q, "DATA_CHEGADA").setDateTime(agora.dateOnly());
    campo(q, "CRIACAO").setDateTime(agora);
    // Uses the date typed in the list, or the server time when there is none, and lets
    // orders::dataEmissaoNovoPedido decide the issue date from both.
    campo(q, "DATA_EMISSAO").setDateTime(orders::dataEmissaoNovoPedido(agora, edtData->dateOr(agora)));
    // These fields start at zero instead of null.
    for (const char* c : {"PERCENTUAL_FATURAMENTO", "PERCENTUAL_RECEBIMENTO", "ORDEM_CARREGAMENTO",
                          "DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                          "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
        campo(q, c).setInteger(0);
    campo(q, "NUMERO_PEDIDO").setInteger(chave);
    campo(q, "REGIAO_VENDA").setString(lblNomeRegiao->caption());
    campo(q, "TIPO_FRETE").setString("C");
    campo(q, "SITUACAO_PED").setString("Incompleto");
    // With the company query closed there is nothing to look up, so the freight mode is set from
    // an empty value.
    Value frete = Q_Empresa->active() ? Q_Empresa->lookup("CODIGO_EMPRESA", {empresaSelecionada()}, "FRETE_PADRAO") : Value();
    campo(q, "CODIGO_MODALIDADE_FRETE").setValue(frete);
    campo(q, "DESCRICAO_CARTAO_SITUACAO").setString("Aguardando geração do link.");
    // Only when order numbering is controlled does the new key get an occurrence row. It is
    // committed at once, while the order is still being edited, so it does not wait for the
    // order's own save.
    if (v_controla_numeracao_pedido == "1") {
        consulta::executa({"/*PRG# 0263*/ INSERT INTO KALDO_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO,",
                           "  CODIGO_EMPRESA, DATA_ULT_ALTERACAO, DATA_PEDIDO, STATUS_PEDIDO, STATUS_FATURAMENTO,",
                           "  USUARIO_ULT_ALT_PEDIDO)",
                           "VALUES (KALDO_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, SYSDATE,",
                           "  SYSDATE, 0, 0, USER)"},
                          {{"SEQUENCIAL_PEDIDO", Value(static_cast<long long>(chave))},
                           {"CODIGO_EMPRESA", empresaSelecionada()}});
        data::Database::byName("Data_Base").commit();
    }
    verificaPedidoPedentes();
    verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::MainTableBeforeEdit() { vSelecao = false; }

// Drops the writes that were waiting for the save, since the order they belong to was not saved.
// Observations are cancelled only if they are being edited or inserted themselves.
void TF_DigitacaoPedido::MainTableAfterCancel() {
    gravacoesPendentes_.descarta();
    if (Q_Observacoes->active() &&
        (Q_Observacoes->state() == data::DatasetState::Edit || Q_Observacoes->state() == data::DatasetState::Insert))
        Q_Observacoes->cancel();
}

// Removes the order's reserved invoice number. This happens before the delete, while the current
// row still supplies the order's key.
void TF_DigitacaoPedido::MainTableBeforeDelete() {
    consulta::executa({"/*PRG# 0263*/ DELETE FROM KALDO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                      {{"SEQUENCIAL_PEDIDO", MainTable->fieldValue("SEQUENCIAL_PEDIDO")}});
}

// Stops the order when its reserved invoice number is already taken in the same series by another
// order.
void TF_DigitacaoPedido::recusaNumeroReservado() {
    data::Query& q = *MainTable;
    data::Field& numero = campo(q, "NUMERO_RESERVADO_NOTA");
    // Registered before the early return, because the write is also needed when the number was
    // cleared: it then removes the order's old reservation.
    gravaNaGravacao([this] { geraRegistroNumeroReservado(); });
    if (numero.isNull() || numero.asFloat() == 0) return;
    // the order's own rows are not looked at: the save replaces them
    Value motivo = consulta::valor({"/*PRG# 0263*/ SELECT MOTIVO FROM KALDO_MAT.INUTILIZACAO_NFE",
                                    " WHERE SERIE = :SERIE AND NUMERO_INICIAL = :NUMERO",
                                    "   AND SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO"},
                                   {{"SERIE", q.fieldValue("SERIE_RESERVADO_NOTA")},
                                    {"NUMERO", numero.value()},
                                    {"SEQUENCIAL_PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")}});
    // No matching row gives a null reason, which becomes "0" and means the number is free. Any
    // other text is shown to the user as the reason for the refusal.
    std::string resposta = motivo.isNull() ? "0" : data::valueAsString(motivo);
    if (resposta != "0") {
        ui::messageDlg("Numeração de Nota Fiscal Reservada não permitida! " + resposta + "! Verifique!", MsgType::Warning,
                       ui::Buttons_OK);
        // The user has already seen the message, so Abort only interrupts the operation in
        // progress.
        throw rtl::Abort();
    }
}

// Makes the reservation table match the order by deleting its rows and inserting the current
// number. Saving twice therefore leaves one row, changing the number leaves no trace of the old
// one, and clearing it leaves none at all.
void TF_DigitacaoPedido::geraRegistroNumeroReservado() {
    data::Query& q = *MainTable;
    Value pedido = q.fieldValue("SEQUENCIAL_PEDIDO");
    consulta::executa({"/*PRG# 0263*/ DELETE FROM KALDO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                      {{"SEQUENCIAL_PEDIDO", pedido}});
    data::Field& numero = campo(q, "NUMERO_RESERVADO_NOTA");
    if (numero.isNull() || numero.asFloat() == 0) return;
    // NUMERO fills both the initial and the final number, so the row covers a range of exactly one
    // invoice.
    consulta::executa({"/*PRG# 0263*/ INSERT INTO KALDO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL,",
                       "  NUMERO_FINAL, MOTIVO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO)",
                       "VALUES (KALDO_MAT.SQ_INUTILIZACAO_NFE.NEXTVAL, :SERIE, :NUMERO, :NUMERO, :MOTIVO, USER, SYSDATE,",
                       "  :CODIGO_EMPRESA, :SEQUENCIAL_PEDIDO)"},
                      {{"SERIE", q.fieldValue("SERIE_RESERVADO_NOTA")},
                       {"NUMERO", numero.value()},
                       {"MOTIVO", Value("Numeração Reservada para o Pedido " + data::valueAsString(pedido))},
                       {"CODIGO_EMPRESA", q.fieldValue("CODIGO_EMPRESA")},
                       {"SEQUENCIAL_PEDIDO", pedido}});
}

// COUNT returns a row even when nothing matches, so an order without items gives 0.
double TF_DigitacaoPedido::QuantidadeItensPedido(double seqPedido) {
    return data::valueAsFloat(consulta::valor(
        {"/*PRG#4189*/ SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
        {{"SEQUENCIAL_PEDIDO", Value(seqPedido)}}));
}

// ------------------------------------------------------------------ registry situation

std::string TF_DigitacaoPedido::consultaSituacaoClienteSefaz(double codigoCliente, double codigoEmpresa) {
    auto c = consulta::abre({"/*PRG# 0263*/ SELECT CGC, UF, TIPO_PESSOA FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE"},
                            {{"CLIENTE", Value(codigoCliente)}});
    // A client that is not found or whose type is not "J" is answered with "H" without any query
    // to the registry.
    if (c->isEmpty() || c->fieldByName("TIPO_PESSOA").asString() != "J") return "H";
    std::string cgc = c->fieldByName("CGC").asString();
    int resposta;
    std::string xml;
    try {
        // A missing integration is raised as an exception so that it ends like a failed query: the
        // result is "N", nothing is recorded and the caller goes on.
        if (!F_SEFAZ) throw rtl::Exception("A consulta da situação cadastral na Sefaz não está instalada.");
        resposta = F_SEFAZ->ConsultaCNPJ(cgc, c->fieldByName("UF").asString(), Value(codigoEmpresa));
        xml = F_SEFAZ->XMLCadastro();
    } catch (const rtl::Abort&) {
        return "N";
    } catch (const std::exception&) {
        return "N";
    }
    // The values are captured by copy because the write may run after this function has returned.
    // Answer 1 is recorded as true and returned as "B"; other answers return "H".
    gravaNaGravacao([codigoCliente, cgc, xml, resposta] {
        integrations::GravaConsultaSefaz(Value(codigoCliente), cgc, xml, resposta == 1, integrations::RespostaSefaz::Texto);
    });
    return resposta == 1 ? "B" : "H";
}

// Refreshes the registry situation of the remittance client and the panel that shows it. Without
// both a client and a category the situation is cleared and the panel hidden.
void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ() {
    data::Query& q = *MainTable;
    double remessa = campo(q, "CODIGO_CLIENTE_REMESSA").asFloat();
    double categoria = campo(q, "SEQUENCIAL_CATEGORIA_PEDIDO").asFloat();
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    if (remessa > 0 && categoria > 0) {
        bool gera = data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "NVL(GERAR_NOTA_REMESSA, 0)",
                                                               "SEQUENCIAL_CATEGORIA_PEDIDO", "", Value(categoria))) == 1;
        std::string situacao;
        // The query needs a category that generates a remittance invoice and a detail form that
        // enables it for that category. Otherwise the field is cleared, so the result of an
        // earlier client or category does not remain.
        if (gera && w && w->ativaConsultaSEFAZ(categoria)) {
            situacao = consultaSituacaoClienteSefaz(remessa, data::valueAsFloat(empresaSelecionada()));
            campo(q, "SITUACAO_SEFAZ_REMESSA").setString(situacao);
        } else {
            campo(q, "SITUACAO_SEFAZ_REMESSA").clear();
        }
        if (w) {
            // The panel also appears for blocks recorded earlier, even when no query was made this
            // time and situacao is empty.
            Value n = consulta::valor({"/*PRG# 0263*/ SELECT COUNT(*) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                                       " WHERE CODIGO_CLIENTE = :CLIENTE AND TIPO_MOTIVO = 7"},
                                      {{"CLIENTE", Value(remessa)}});
            // "B" records such a block, in a save only with the save's writes
            w->tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(data::valueAsInteger(n) > 0 || situacao == "B");
        }
        return;
    }
    campo(q, "SITUACAO_SEFAZ_REMESSA").clear();
    if (w) w->tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
}
