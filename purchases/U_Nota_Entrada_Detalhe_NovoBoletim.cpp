// Occurrence reports of customer returns booked by the invoice: linking and unlinking,
// the product total they give the invoice, and the return's financial rule.
#include <exception>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

using purchases::editando;

double numeroDe(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::criaBoletim() {
    Q_BO->sql = {
        "/*PRG# 1754*/ SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.SEQUENCIAL_PEDIDO,",
        "       DECODE(B.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não') DESC_RECEPCAO_FISICA, S.NOTA_SAIDA NF,",
        "       DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial') TIPO_DEVOLUCAO",
        "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KALDO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
        " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(B.OPERACAO, 'X') <> 'R'",
        " UNION",
        " SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.SEQUENCIAL_PEDIDO,",
        "       DECODE(B.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não') DESC_RECEPCAO_FISICA, S.NOTA_SAIDA NF,",
        "       DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial') TIPO_DEVOLUCAO",
        "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
        "  JOIN KALDO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = B.SEQUENCIAL_NOTA_SAIDA",
        " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(B.OPERACAO, 'X') <> 'R'",
        "   AND B.OPCAO_DEVOLUCAO IN ('C', 'N')"};
    DS_BO = nota_entrada::fonte(*this, "DS_BO", Q_BO);
    auto* botoes = create<ui::Panel>("Panel_BO", GroupBox6);
    botoes->setAlign(ui::Align::Right);
    SpeedButton8 = create<ui::Button>("SpeedButton8", botoes, "+");
    SpeedButton8->setHint("Adiciona registro ");
    SpeedButton9 = create<ui::Button>("SpeedButton9", botoes, "-");
    SpeedButton9->setHint("Exclui registro ");
    grd_BO = create<ui::Grid>("grd_BO", GroupBox6);
    grd_BO->setAlign(ui::Align::Client);
    grd_BO->setDataSource(DS_BO);
    grd_BO->view()->readOnly = true;
    for (auto [f, t] : {std::pair{"ID_BOLETIM_OCORRENCIA_DEV", "B.O."}, {"DATA", "Data"}, {"SEQUENCIAL_PEDIDO", "Pedido"},
                        {"NF", "N.F."}, {"TIPO_DEVOLUCAO", "Tipo Devolução"}})
        grd_BO->addColumn(f, t);
    PopupMenuBO = create<ui::Menu>("PopupMenuBO");
    AdicionaBO = PopupMenuBO->addItem("AdicionaBO", "Adiciona", ui::key::Insert);
    ExcluiBO = PopupMenuBO->addItem("ExcluiBO", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    grd_BO->setPopupMenu(PopupMenuBO);
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton9->onClick = [this] { SpeedButton9Click(); };
    AdicionaBO->onClick = [this] { SpeedButton8Click(); };
    ExcluiBO->onClick = [this] { SpeedButton9Click(); };

    GRB_RegraFinanceira = create<ui::GroupBox>("GRB_RegraFinanceira", GroupBox6, "Regra Financeira");
    GRB_RegraFinanceira->setAlign(ui::Align::Bottom);
    GRB_RegraFinanceira->setVisible(false);
    cxDB_RegraFinanceira = create<ui::DbRadioGroup>("cxDB_RegraFinanceira", GRB_RegraFinanceira);
    cxDB_RegraFinanceira->setItems({"Reembolso", "Compensação"});
    cxDB_RegraFinanceira->values = {"R", "C"};
    cxDB_RegraFinanceira->columns = 2;
    cxDB_RegraFinanceira->setDataSource(DS_Nota);
    cxDB_RegraFinanceira->setDataField("REGRA_FINANCEIRA_DEVOLUCAO");
}

// The category's return settings: whether linking books the report, and the financial
// rule's box for returns under the new financial treatment.
void TF_Nota_Entrada_Detalhe_Novo::configuraBoletim() {
    Value imprime = valor({"/*PRG# 1754*/ SELECT IMPRIME_NOTA_DEVOLUCAO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                           " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                          {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    v_atualiza_boletim = imprime.isNull() || data::valueAsInteger(imprime) == 0;
    Value inicio = U_KALDO::ConfigValue("INICIO_NOVA_DEV_FINANCEIRA");
    Value entrada = campo("DATA_ENTRADA");
    bool novaDevolucao = !inicio.isNull() && !entrada.isNull() && data::valueAsFloat(entrada) >= data::valueAsFloat(inicio);
    GRB_RegraFinanceira->setVisible(solicita_boletim_ocorrencia == 1 && novaDevolucao);
    SpeedButton8->setEnabled(solicita_boletim_ocorrencia == 1);
    SpeedButton9->setEnabled(solicita_boletim_ocorrencia == 1);
    AdicionaBO->enabled = ExcluiBO->enabled = solicita_boletim_ocorrencia == 1;
    regraFinanceiraPeloCartao();
}

void TF_Nota_Entrada_Detalhe_Novo::regraFinanceiraPeloCartao() {
    if (!GRB_RegraFinanceira->visible()) return;
    cxDB_RegraFinanceira->setEnabled(true);
    if (!ExisteBoletimPedidoCartao(chaveNota())) return;
    // a card-paid order is refunded
    if (texto("REGRA_FINANCEIRA_DEVOLUCAO") != "R") {
        editaNota();
        nota().fieldByName("REGRA_FINANCEIRA_DEVOLUCAO").setString("R");
    }
    cxDB_RegraFinanceira->setEnabled(false);
}

bool TF_Nota_Entrada_Detalhe_Novo::ExisteBoletimPedidoCartao(const Value& nota) {
    Value n = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
                     "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
                     "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
                     " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :nota AND E.TIPO = 'CT'"},
                    {{"nota", nota}});
    return numeroDe(n) > 0;
}

// Links (`nota` set) or unlinks the report; reports of operation 'R' are never touched.
// Written at once, outside the header's save.
void TF_Nota_Entrada_Detalhe_Novo::ligaBoletim(const Value& boletim, bool liga) {
    U_KALDO::detail::semTransacao([&] { executa({"/*PRG# 1754*/ UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV",
             "   SET SEQUENCIAL_NOTA_ENTRADA = :nota,",
             "       NOTA_ENTRADA = DECODE(:atualiza, 1, :booked, NOTA_ENTRADA)",
             " WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim AND NVL(OPERACAO, 'X') <> 'R'"},
            {{"nota", liga ? chaveNota() : Value()},
             {"atualiza", Value(v_atualiza_boletim ? 1 : 0)},
             {"booked", Value(liga ? 1 : 0)},
             {"boletim", boletim}}); });
}

void TF_Nota_Entrada_Detalhe_Novo::PreencherDados(bool Adiciona, double BO) {
    Value boletim(BO);
    Value total = valor({"/*PRG# 1754*/ SELECT SUM(V) FROM (",
                         "SELECT ROUND(SUM(DECODE(NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG'), 'KG', I.PESO, I.QUANTIDADE)",
                         "                 * I.VALOR_UNITARIO), 2) V",
                         "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I",
                         " WHERE I.ID_BOLETIM_OCORRENCIA = :boletim",
                         " GROUP BY I.SEQUENCIAL_PRODUTO, I.VALOR_UNITARIO, NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG'))"},
                        {{"boletim", boletim}});
    double valorBoletim = numeroDe(total);
    editaNota();
    data::Query& n = nota();
    if (!Adiciona) {
        n.fieldByName("TOTAL_PRODUTOS").setFloat(numeroDe(campo("TOTAL_PRODUTOS")) - valorBoletim);
    } else if (!Q_BO->isEmpty()) {
        n.fieldByName("TOTAL_PRODUTOS").setFloat(numeroDe(campo("TOTAL_PRODUTOS")) + valorBoletim);
    } else {
        n.fieldByName("CODIGO_CLIENTE")
            .setValue(valor({"/*PRG# 1754*/ SELECT CODIGO_CLIENTE FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV",
                             " WHERE ID_BOLETIM_OCORRENCIA_DEV = :boletim"},
                            {{"boletim", boletim}}));
        if (DBEdit1->onExit) DBEdit1->onExit();
        if (campo("DATA_EMISSAO").isNull())
            n.fieldByName("DATA_EMISSAO").setValue(Value(rtl::DateTime(double(int(U_KALDO::ServerDateTime().value)))));
        n.fieldByName("TOTAL_PRODUTOS").setFloat(valorBoletim);
    }
    n.fieldByName("VALOR_TOTAL").setFloat(numeroDe(campo("TOTAL_PRODUTOS")));
}

void TF_Nota_Entrada_Detalhe_Novo::aposBoletim() {
    AtualizaValorNota();
    Valor_Total();
    PesoNota();
    vSelecao = true;
    try {
        nota_entrada::reabre(*Q_Item_Entrada, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
    } catch (...) {
        vSelecao = false;
        throw;
    }
    vSelecao = false;
    regraFinanceiraPeloCartao();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton8Click() {
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"codigo_empresa", campo("CODIGO_EMPRESA")},
                        {"codigo_cliente", campo("CODIGO_CLIENTE")},
                        {"cgc_cliente", campo("CGC_CLIENTE")}};
    Value boletim = pesquisa.Open(
        "/*PRG# 1754*/ SELECT B.ID_BOLETIM_OCORRENCIA_DEV \"Número\", B.DATA \"Data\", B.SEQUENCIAL_PEDIDO \"Pedido\","
        " DECODE(B.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não') \"Efetuar Devolução Física\","
        " C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Cliente\""
        " FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = B.CODIGO_CLIENTE"
        " WHERE NVL(B.NOTA_ENTRADA, 0) = 0 AND NVL(B.OPERACAO, 'X') <> 'R' AND B.CODIGO_EMPRESA = :codigo_empresa"
        "   AND (B.CODIGO_CLIENTE = :codigo_cliente OR C.CGC_MATRIZ = :cgc_cliente)",
        1, 1, 1, pgWordSearch, "");
    if (!boletim.isNull()) {
        if (DBEdit7->focused() && DBEdit29->canFocus()) DBEdit29->setFocus();
        Value itens = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I",
                             "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = I.ID_BOLETIM_OCORRENCIA",
                             " WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :boletim AND NVL(B.OPERACAO, 'X') <> 'R'"},
                            {{"boletim", boletim}});
        if (numeroDe(itens) == 0) {
            ui::messageDlg("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ",
                           ui::MsgType::Warning, ui::Buttons_OK);
            aposBoletim();
            throw rtl::Abort();
        }
        Value produtos = campo("TOTAL_PRODUTOS"), total = campo("VALOR_TOTAL");
        try {
            bool primeiro = Q_BO->isEmpty();
            PreencherDados(true, numeroDe(boletim));
            if (primeiro) gravaNota();
            ligaBoletim(boletim, true);
            nota_entrada::reabre(*Q_BO, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
        } catch (const std::exception& e) {
            try {
                ligaBoletim(boletim, false);
            } catch (...) {
            }
            editaNota();
            nota().fieldByName("TOTAL_PRODUTOS").setValue(produtos);
            nota().fieldByName("VALOR_TOTAL").setValue(total);
            ui::messageDlg(std::string("Problemas ao adicionar o B.O.! ") + e.what(), ui::MsgType::Error,
                           ui::Buttons_OK);
        }
    }
    aposBoletim();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton9Click() {
    if (!SpeedButton9->enabled()) return;
    Value boletim = Q_BO->isEmpty() ? Value() : Q_BO->fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value();
    try {
        if (ui::messageDlg("Deseja excluir o registro selecionado?", ui::MsgType::Confirmation,
                           ui::Buttons_YesNo) == ui::Result_Yes) {
            ligaBoletim(boletim, false);
            PreencherDados(false, numeroDe(boletim));
        }
        nota_entrada::reabre(*Q_BO, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
        regraFinanceiraPeloCartao();
    } catch (const std::exception& e) {
        try {
            ligaBoletim(boletim, true);
        } catch (...) {
        }
        ui::messageDlg(std::string("Problemas ao excluir o B.O.! ") + e.what(), ui::MsgType::Error, ui::Buttons_OK);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::ValidaRegraFinanceiraBoletim() {
    if (Q_BO->isEmpty() || !GRB_RegraFinanceira->visible() || cxDB_RegraFinanceira->itemIndex() >= 0) return;
    ui::messageDlg("Atenção! Para continuar escolha a Regra Financeira na aba Dados!", ui::MsgType::Warning,
                   ui::Buttons_OK);
    throw rtl::Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit7Enter() {
    old_total_produtos = numeroDe(campo("TOTAL_PRODUTOS"));
    // the category's own flag: the report group may have given way to the animal orders
    if (FsolicitarBoletimOcorrencia != 1) return;
    if (!Q_BO->isEmpty()) {
        ui::messageDlg("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na "
                       "Nota de Entrada ",
                       ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    editaNota();
    nota().fieldByName("TOTAL_PRODUTOS").setFloat(0);
}
