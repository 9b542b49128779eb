// The wizard's follow-up actions: each opens another window owned by the wizard, presets it,
// shows it modally, reads back what it needs and releases it.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "returns/U_DevolucaoExportacaoProdutosManual.h"
#include "returns/Transacao.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"
#include "returns/U_DevolucaoMercadoriaAssistente.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"

using data::Value;
using U_KALDO::detail::valor;

namespace {

// Runs the action, then the steps that follow it also when it failed.
template <class Acao, class Depois> void comSequencia(Acao acao, Depois depois) {
    // If the follow-up step itself fails after an error, its exception replaces the first one. The
    // second call stands outside the try, so a failure there does not run the step twice.
    try {
        acao();
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// A null reads as 0, which the wizard's number fields use for "none".
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// The sales orders of the client and agent with an unsettled receivable title.
const char* const kPedidosComTitulo =
    " AND EXISTS (SELECT 1 FROM kaldo_fin.relacionamento_titulo_receber r"
    " JOIN kaldo_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber"
    " WHERE r.sequencial_pedido = p.sequencial_pedido AND t.Data_Baixa IS NULL)";

} // namespace

// ---- collection instruction

double TF_DevolucaoMercadoriaAssistente::pedidoDasInstrucoes() {
    // The cases are tried in order, and the booking letter comes first: with "O" the titles are
    // those of the order accepted in CurrencyEdit2Exit, even when the return is grouped.
    const ContextoDevolucao& c = ctx();
    if (tipo_devolucao == "O") return sequencial_pedido_abatimento;
    if (c.pedido_agrupado != 1) return c.sequencial_pedido;
    // For a grouped return the order comes from the group lookup, and the return's own order is
    // the default handed to it. Any value of pedido_agrupado other than 1 counts as not grouped.
    return numero(pedidoAgrupado("SEQUENCIAL_PEDIDO", c.sequencial_pedido));
}

void TF_DevolucaoMercadoriaAssistente::abreInstrucao(double pedidoTitulos, const std::string& coluna, bool travaSelecao) {
    const ContextoDevolucao& c = ctx();
    ui::Released<TF_Instrucao_Titulo> w(new TF_Instrucao_Titulo(this));
    w->devolucao = true;
    // The window gets a copy of the return's figures, taken before it is shown. sequencialPedido
    // is the return's own order here, while the title query below runs on pedidoTitulos, so the
    // two differ for an abatement or a grouped return. Keep both when changing either.
    w->estadoDevolucao = {.tipo = c.tipo_operacao,
                          .extensao = c.parcial_integral,
                          .quebraPeso = c.quebra_peso,
                          .agrupamento = static_cast<int>(c.pedido_agrupado),
                          .composicao = c.composicao,
                          .totalDesconto = c.total_desconto,
                          .totalDesconto2 = c.total_desconto_2,
                          .totalValorIcmsSt = c.total_valor_icms_st,
                          .totalGeral = c.total_geral,
                          .descontoSobrepreco = c.desconto_sobrepreco,
                          .sequencialPedido = static_cast<long long>(c.sequencial_pedido),
                          .idDevolucao = static_cast<long long>(c.id_devolucao_pedido)};
    try {
        // The query is closed before its text is replaced, and the parameter is set only after
        // that, because it belongs to the new text.
        w->Q_Titulo->close();
        w->Q_Titulo->sql.setText(c.sqlInstrucaoTitulo);
        w->Q_Titulo->paramByName("SEQUENCIAL_PEDIDO").setValue(Value(pedidoTitulos));
        w->Q_Titulo->open();
        // These three controls are locked for every caller, so the user can't change the proposed
        // instruction through them. The title selection stays usable when travaSelecao is false,
        // as on page 2.
        std::vector<ui::Control*> travados{w->ComboBox1, w->ComboBox2, w->B_Pesquisa};
        if (travaSelecao) travados.insert(travados.end(), {w->CheckBox1, w->DBLookupComboBox1, w->b_seleciona});
        for (ui::Control* t : travados) t->setEnabled(false);
        // the instruction code of the company's parameters for the kind, and its description
        if (!coluna.empty() && c.Q_Parametros && c.Q_Parametros->active() && !c.Q_Parametros->isEmpty()) {
            // A null code empties both the edit and the description and skips the lookup. When no
            // column is proposed, or the parameters have no open row, this block is passed over
            // and the window keeps its own initial texts.
            const Value codigo = c.Q_Parametros->fieldByName(coluna).value();
            w->Edit_Instrucao->setText(codigo.isNull() ? std::string() : data::valueAsString(codigo));
            const Value d = codigo.isNull() ? Value()
                                            : U_KALDO::RetornaCampo("KALDO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO",
                                                                    "CODIGO_INSTRUCAO_COBRANCA", "", codigo);
            w->Lb_Instrucao->setCaption(d.isNull() ? std::string() : data::valueAsString(d));
        }
        w->showModal();
    } catch (...) {
        // The window is declared outside the try, so it still exists here and leaves return mode
        // before it is released, on failure as on the normal path.
        w->devolucao = false;
        throw;
    }
    w->devolucao = false;
}

void TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick() {
    const ContextoDevolucao& c = ctx();
    // The two actions of page 9 exclude each other: this one turns off the payable title, and
    // SpeedButton37Click turns off SpeedButton33. It is done before the window opens, so it holds
    // also when the window fails.
    SpeedButton37->setEnabled(false);
    comSequencia(
        [&] {
            abreInstrucao(pedidoDasInstrucoes(), ColunaInstrucaoDevolucao(c.tipo_operacao, c.parcial_integral, c.quebra_peso),
                          true);
        },
        [this] {
            // One handler serves pages 1, 5 and 9, so the buttons of these pages are set together
            // without asking which page is showing. The user can go on even if the window raised
            // an error, because this runs either way.
            SpeedButton35->setEnabled(false);
            SpeedButton5->setEnabled(false);
            for (ui::Button* b : {SpeedButton34, SpeedButton3, SpeedButton8}) b->setEnabled(true);
        });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton6Click() {
    const ContextoDevolucao& c = ctx();
    comSequencia(
        [&] {
            // Only kinds 0 and 1 get a proposal here; kind 3, for example, passes "" and the
            // instruction edit is left alone. The weight loss is passed as false for choosing the
            // column, though the window still receives the real flag in its state.
            const bool propoe = c.tipo_operacao == tdDevolucao || c.tipo_operacao == tdRefaturamento;
            abreInstrucao(c.sequencial_pedido, propoe ? ColunaInstrucaoDevolucao(c.tipo_operacao, c.parcial_integral, false) : "",
                          false);
        },
        [this] {
            SpeedButton9->setEnabled(false);
            SpeedButton7->setEnabled(true);
        });
}

// ---- settlement

void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick() {
    const ContextoDevolucao& c = ctx();
    comSequencia(
        [&] {
            ui::Released<TF_Recebimento_Titulo> w(new TF_Recebimento_Titulo(this));
            // Both conditions are needed: kind 1 with parcial_integral 1 gives true, while kind 3
            // with parcial_integral 1, or kind 0 with another extent, gives false.
            const bool integral = (c.tipo_operacao == tdDevolucao || c.tipo_operacao == tdRefaturamento) &&
                                  c.parcial_integral == 1;
            // The settlement window is opened by client, not by order, so it needs no grouped or
            // abatement order from pedidoDasInstrucoes.
            w->AbreDevolucao(static_cast<long long>(c.codigo_cliente), integral);
        },
        [this] {
            // The step counts as done once the window was tried; whether a title was really
            // settled is not checked.
            SpeedButton12->setEnabled(false);
            SpeedButton10->setEnabled(true);
        });
}

// ---- replacement order

void TF_DevolucaoMercadoriaAssistente::atualizaContextoPedido() {
    const ContextoDevolucao& c = ctx();
    contextoPedido.codigo_empresa = c.codigo_empresa;
    // A missing value is handed over as null, not as 0 or an empty text: id 0 becomes null here,
    // and so do an empty plate and an empty seal number below.
    contextoPedido.id_devolucao_pedido = c.id_devolucao_pedido != 0 ? Value(c.id_devolucao_pedido) : Value();
    contextoPedido.sequencial_transportadora = c.sequencial_transportadora;
    contextoPedido.placa_veiculo = c.placa_veiculo.empty() ? Value() : Value(c.placa_veiculo);
    contextoPedido.numero_lacre = c.numero_lacre.empty() ? Value() : Value(c.numero_lacre);
    contextoPedido.tipo_operacao = c.tipo_operacao;
    contextoPedido.Q_WorkItemPedido = c.Q_WorkItemPedido;
}

// A new order in the replacement-order window; the orders it saves go to key 0.
void TF_DevolucaoMercadoriaAssistente::b_PedidoClick() {
    comSequencia(
        [&] {
            // The context is refreshed first, so that AbrePedido and the order window work with
            // the return as it is now and not with values of an earlier opening.
            atualizaContextoPedido();
            RegistroPedido->AbrePedido(Value(ctx().sequencial_pedido));
            // Key 0 is cleared before the window opens, because orders saved in it are collected
            // there and those of an earlier opening would otherwise mix with them.
            U_KALDO::LimpaClausulaIn(0);
            TF_DevolucaoDigitacaoPedido::Abre(this, *RegistroPedido, false);
            // The number is copied out of the record because SpeedButton22Click uses it as the
            // destination of the boxes. If the window raises an error this line is skipped and the
            // former number stays.
            pedido = RegistroPedido->pedido;
            v_controla_numeracao_pedido = RegistroPedido->v_controla_numeracao_pedido;
        },
        [this] {
            SpeedButton16->setEnabled(false);
            SpeedButton15->setEnabled(true);
        });
}

// ---- shipped boxes

void TF_DevolucaoMercadoriaAssistente::SpeedButton22Click() {
    const ContextoDevolucao& c = ctx();
    // A full re-invoicing moves all boxes without user input beyond one confirmation. Every other
    // case falls through to the modal window below, where the user picks the boxes.
    if (c.tipo_operacao == tdRefaturamento && c.parcial_integral == 1) {
        if (ui::messageDlg("Deseja exportar todas as caixas do pedido origem (" + rtl::floatToStr(c.sequencial_pedido) +
                               ") para o pedido destino (" + rtl::floatToStr(pedido) + ") gerado?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            return;
        // Answering anything but yes returns before this point, so no window is created and no box
        // is moved.
        ui::Released<TF_ExportacaoProdutosExpedidos> w(new TF_ExportacaoProdutosExpedidos(this));
        w->nedtPedOrigem->setValue(c.sequencial_pedido);
        // The exit handlers are called by hand because the values are set by code and nobody
        // leaves the fields. The origin is handled before the destination.
        w->nedtPedOrigemExit();
        w->nedtPedDestino->setValue(pedido);
        w->nedtPedDestinoExit();
        // The window is shown and hidden at once instead of modally, since the code below operates
        // it.
        w->show();
        w->hideWindow();
        // both box lists on all items, so that ">>" finds the returned order's boxes
        for (ui::NumberEdit* item : {w->Edt_ItemOrigem, w->Edt_ItemDestino}) {
            item->setEnabled(true);
            item->setValue(0);
        }
        w->Edt_ItemOrigemExit();
        w->Edt_ItemDestinoExit();
        // This must come last: the button works on the lists that the two item exits above have
        // just prepared with item 0.
        w->btnOrigemDestinoTodos->click();
        return;
    }
    // Here only the two order numbers are preset; the items and the transfer are left to the user.
    ui::Released<TF_ExportacaoProdutosExpedidos> w(new TF_ExportacaoProdutosExpedidos(this));
    w->nedtPedOrigem->setValue(c.sequencial_pedido);
    w->nedtPedDestino->setValue(pedido);
    w->showModal();
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick() {
    ui::Released<TF_DevolucaoExportacaoProdutosManual> w(new TF_DevolucaoExportacaoProdutosManual(this));
    w->showModal();
}

// ---- receivable title

// The title window saves without committing while the wizard's flag is set; the title is
// committed here once the window is closed.
void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click() {
    ui::Released<TF_Titulo_Receber_Novo> lista(new TF_Titulo_Receber_Novo(this));
    // The company query is reopened first because its current row supplies the EMPRESA parameter
    // of the title query.
    lista->Q_Empresa->close();
    lista->Q_Empresa->open();
    data::Query& q = *lista->Q_Titulo_Receber;
    q.close();
    q.paramByName("EMPRESA").setValue(lista->Q_Empresa->fieldByName("CODIGO_EMPRESA").value());
    q.paramByName("CHAVE").setValue(Value(0));
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setString("S");
    q.open();
    // The flag goes up before the new-title click and comes down on both ways out, since the title
    // window decides by it whether to commit.
    titulo_devolucao = true;
    data::Database& db = data::Database::byName("Data_Base");
    try {
        lista->F_Titulo_Receber_Novo_Detalhe->ModoDevolucao = true;
        lista->B_Novo->click();
        // The window may end without an open transaction, so the commit is made only when there is
        // one; the same test guards the rollback.
        if (db.inTransaction()) db.commit();
    } catch (...) {
        titulo_devolucao = false;
        if (db.inTransaction()) db.rollback();
        throw;
    }
    titulo_devolucao = false;
    // Reached only without an error. Unlike the steps run through comSequencia, a failure here
    // does not open the way forward.
    SpeedButton18->setEnabled(true);
}

// ---- payable title

void TF_DevolucaoMercadoriaAssistente::SpeedButton37Click() {
    SpeedButton33->setEnabled(false);
    const bool gerou = GeraTituloPagar();
    // Once a title exists, SpeedButton35 on this page and the two buttons of page 0 are closed, so
    // the user can't step back behind it. When none was made they are enabled again.
    for (ui::Button* b : {SpeedButton35, SpeedButton25, B_GerarPedido}) b->setEnabled(!gerou);
    SpeedButton34->setEnabled(true);
}

// The title and its link to the return are committed together.
bool TF_DevolucaoMercadoriaAssistente::GeraTituloPagar() {
    const ContextoDevolucao& c = ctx();
    data::Database& db = data::Database::byName("Data_Base");
    // The window lives inside the try, so on an error it is released before the handler rolls
    // back.
    try {
        ui::Released<TF_Titulo_Pagar> lista(new TF_Titulo_Pagar(this));
        lista->Q_Empresa->close();
        lista->Q_Empresa->open();
        data::Query& q = *lista->Q_TituloPagar;
        q.close();
        q.paramByName("EMPRESA").setValue(lista->Q_Empresa->fieldByName("CODIGO_EMPRESA").value());
        q.paramByName("CHAVE").setValue(Value(0));
        q.open();
        // The return's company, supplier and value must be in place before NovoRegistro, which
        // starts the new title.
        lista->utiliza_devolucao = 1;
        lista->v_EmpresaDevolucao = numero(c.codigo_empresa);
        lista->v_ClienteDevolucao = c.codigo_fornecedor;
        lista->v_ValorDevolucao = c.valor_devolucao;
        lista->F_Titulo_Pagar_Detalhe->AtivaOuDesativa = 1;
        lista->F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(false);
        lista->F_Titulo_Pagar_Detalhe->NovoRegistro(q);
        // The new key is read from the query's current row after the detail window is done. A
        // closed query, an empty one and a null key all give 0, meaning no title. With key 8841,
        // say, the link row is inserted and the method returns true.
        gerou_titulo = q.active() && !q.isEmpty() ? numero(q.fieldByName("SEQUENCIAL_TITULO_PAGAR").value()) : 0;
        if (gerou_titulo != 0) {
            devolucao::emTransacao([&] {
                U_KALDO::detail::executa(
                    {"/*PRG #5123*/ INSERT INTO kaldo_ven.devolucao_pedido_pagar (id_devolucao_pedido_pagar,",
                     "  id_devolucao_pedido, sequencial_titulo_pagar)",
                     " VALUES (kaldo_ven.sq_devolucao_pedido_pagar.NEXTVAL, :id_devolucao_pedido, :sequencial_titulo_pagar)"},
                    {{"id_devolucao_pedido", Value(c.id_devolucao_pedido)}, {"sequencial_titulo_pagar", Value(gerou_titulo)}});
            });
        } else if (db.inTransaction()) {
            // With no title there is nothing to link, so whatever the window left open is undone.
            db.rollback();
        }
    } catch (...) {
        // Reset so that the field does not keep the key of a title that the rollback removes.
        gerou_titulo = 0;
        if (db.inTransaction()) db.rollback();
        throw;
    }
    return gerou_titulo != 0;
}

// ---- sales order for the abatement (page 10)

void TF_DevolucaoMercadoriaAssistente::SpeedButton38Click() {
    if (!F_PesquisaGlobal2) return;
    const ContextoDevolucao& c = ctx();
    // The agent is taken from the returned order, and a null one becomes 0. Client 120 and agent 7
    // give the condition "p.codigo_cliente = 120 AND p.codigo_representante = 7", followed by the
    // test for an unsettled title.
    const double representante = numero(valor({"/* PRG #5123 */ SELECT CODIGO_REPRESENTANTE FROM KALDO_VEN.PEDIDO",
                                               " WHERE SEQUENCIAL_PEDIDO = :p"},
                                              {{"p", Value(c.sequencial_pedido)}}));
    // Client and agent are numbers of the program, written into the text as such.
    Value v = F_PesquisaGlobal2->Open(
        "/* PRG #5123 */ SELECT p.sequencial_pedido \"Pedido\", p.codigo_empresa \"Empresa\", "
        "p.sequencial_romaneio \"Romaneio\", p.data_emissao \"Emissão\" FROM kaldo_ven.pedido p "
        "WHERE p.codigo_cliente = " + rtl::floatToStr(c.codigo_cliente) +
            " AND p.codigo_representante = " + rtl::floatToStr(representante) + kPedidosComTitulo,
        1, 1, 4, pgWordSearch);
    // A null result means no order was picked, and the number already in the field stays.
    if (v.isNull()) return;
    CurrencyEdit2->setValue(data::valueAsFloat(v));
    // Called by hand so that a picked order passes the same check as a typed one.
    CurrencyEdit2Exit();
}

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2Exit() {
    const double escolhido = CurrencyEdit2->valueOr(0);
    // An empty field counts as 0 and ends here without a query.
    if (escolhido <= 0) return;
    const ContextoDevolucao& c = ctx();
    Q_ValidaPedido->close();
    Q_ValidaPedido->paramByName("codigo_cliente").setValue(Value(c.codigo_cliente));
    Q_ValidaPedido->paramByName("codigo_representante")
        .setValue(valor({"/* PRG #5123 */ SELECT CODIGO_REPRESENTANTE FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p"},
                        {{"p", Value(c.sequencial_pedido)}}));
    Q_ValidaPedido->paramByName("sequencial_pedido").setValue(Value(escolhido));
    Q_ValidaPedido->open();
    if (!Q_ValidaPedido->isEmpty()) {
        // The number is stored only after the query found it for this client and agent, because
        // pedidoDasInstrucoes later opens the titles of this order when the letter is "O".
        sequencial_pedido_abatimento = escolhido;
        SpeedButton39->setEnabled(true);
    } else {
        SpeedButton39->setEnabled(false);
    }
}
