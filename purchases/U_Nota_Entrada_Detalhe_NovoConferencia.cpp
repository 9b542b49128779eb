// The tab "Conferência" of the purchase-invoice window: the invoice's divergences, those sent
// to the purchasing console and those it resolved, the physical-reception summary; writing
// warnings off through the approval workflow, the workflow's locks, reopening divergences,
// and the checks the closing, reopening and title paths ask of it.
#include <algorithm>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using nota_entrada::consulta;
using nota_entrada::fonte;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

using purchases::editando;

// Null reads as 0, so a missing count or an unset flag behaves as "none" or "off" in the tests
// that use this helper.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

// Builds a read-only grid that fills its parent, with columns in the order given. That order
// matters where the caller later addresses columns by index. An empty list is accepted: the
// physical-reception grid passes one and adds its columns itself, because each of them also needs
// a band.
ui::Grid* grade(ui::Component& dono, const char* nome, ui::Control* pai, data::DataSource* ds,
                std::initializer_list<std::pair<const char*, const char*>> colunas) {
    auto* g = dono.create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    g->setDataSource(ds);
    g->view()->readOnly = true;
    for (auto [f, t] : colunas) g->addColumn(f, t);
    return g;
}

// The focused row of a grid: white on dark blue.
constexpr ui::Color kAzulFoco = ui::rgb(10, 36, 106);

// Fields of the reception summary shown with four decimals. PESO_SAIDA is not in the list and gets
// three decimals in the after-open handler.
const char* const kPesos4[] = {"PESO_NOTA",          "PESO_RECEPCAO",       "PESO_REFATURAMENTO",
                               "PESO_NF_DEVOLUCAO",  "PESO_NF_COMPLEMENTO", "AJUSTE_ENTRADA",
                               "AJUSTE_SAIDA",       "DIFERENCA_PESO"};
// Piece quantities of the same summary, shown with two decimals. The _PC adjustments belong here,
// while AJUSTE_ENTRADA and AJUSTE_SAIDA are weights and sit in the list above.
const char* const kQuantidades[] = {"QTDE_NOTA",          "QTDE_RECEPCAO",  "QTDE_REFATURAMENTO", "QTDE_NF_DEVOLUCAO",
                                    "QTDE_NF_COMPLEMENTO", "DIFERENCA_QTDE", "QUANTIDADE_SAIDA",   "AJUSTE_SAIDA_PC",
                                    "AJUSTE_ENTRADA_PC"};

// A field the dataset does not return is skipped without error, so a caller may name more fields
// than a given query selects.
void formata(data::Dataset& q, const char* formato, std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (data::Field* f = q.findField(c)) f->setDisplayFormat(formato);
}

} // namespace

// Creates the tab's controls and queries and then connects the events. TabSheetConferencia,
// DS_Nota, DS_Compra, Q_Compra, Q_CartaFrete and the two popup items must exist before this runs,
// since they are used here but not created here. No query is opened in this method; the show and
// change handlers do that.
void TF_Nota_Entrada_Detalhe_Novo::criaConferencia() {
    Panel22 = create<ui::Panel>("Panel22", TabSheetConferencia);
    Panel22->setAlign(ui::Align::Top);
    b_baixar = create<ui::Button>("b_baixar", Panel22, "&Baixar Divergências");
    b_reabrir = create<ui::Button>("b_reabrir", Panel22, "Rea&brir Divergências");
    // Hidden until verificaWorkflow finds that the company writes divergences off through the
    // workflow.
    b_reabrir->setVisible(false);
    b_EnviarAnalise = create<ui::Button>("b_EnviarAnalise", Panel22, "Enviar para Análise");

    // who wrote the divergences off, when and why (direct write-off)
    Panel36 = create<ui::Panel>("Panel36", TabSheetConferencia);
    Panel36->setAlign(ui::Align::Top);
    // The three fields are bound to the invoice itself and locked below, so they only display what
    // was recorded. verificaWorkflow shows this panel for the direct write-off and pnlWorkflow
    // otherwise, so the two are not visible together once it has run.
    DBEditDataBaixa = purchases::campoRotulado(*this, "DBEditDataBaixa", Panel36, "Data da Baixa", DS_Nota,
                                               "DATA_BAIXA_DIVERGENCIA");
    DBEditUsuarioBaixa = purchases::campoRotulado(*this, "DBEditUsuarioBaixa", Panel36, "Usuário", DS_Nota,
                                                  "USUARIO_BAIXA_DIVERGENCIA");
    DBEditJustificativaBaixa = purchases::campoRotulado(*this, "DBEditJustificativaBaixa", Panel36, "Justificativa",
                                                        DS_Nota, "JUSTIFICATIVA_BAIXA_DIVERGEN");
    for (ui::DbEdit* e : {DBEditDataBaixa, DBEditUsuarioBaixa, DBEditJustificativaBaixa}) e->setReadOnly(true);

    // the invoice's latest approval request (workflow write-off)
    qryWorkflow = consulta(
        *this, "qryWorkflow",
        {"/*PRG# 1754*/ SELECT W.ID_APROVACAO_DIVERG_WORKFLOW, W.DATA, W.USUARIO, W.SITUACAO,",
         "       DECODE(W.SITUACAO, 'R', 'Reprovado', 'A', 'Aprovado', 'V', 'Vistado', 'Pendente') DESCRICAO_SITUACAO,",
         "       W.JUSTIFICATIVA",
         "  FROM KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW W",
         " WHERE W.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY W.ID_APROVACAO_DIVERG_WORKFLOW DESC"});
    // The query sorts by descending id, so its first row is the latest request. The labels below
    // and verificaWorkflow both rely on this and read that row without searching. A status 'P',
    // like a null one, is not listed in the DECODE and falls to its default, "Pendente".
    DS_Workflow = fonte(*this, "DS_Workflow", qryWorkflow);
    pnlWorkflow = create<ui::Panel>("pnlWorkflow", TabSheetConferencia);
    pnlWorkflow->setAlign(ui::Align::Top);
    pnlWorkflow->setVisible(false);
    // Makes a caption and a data label side by side. The data label takes the name given, and the
    // caption the same name with "lb_" in front, so "lbWorkflowData" gets a caption called
    // "lb_lbWorkflowData".
    auto rotulo = [&](const char* nome, const char* texto, const char* campo) {
        create<ui::Label>(std::string("lb_") + nome, pnlWorkflow, texto);
        auto* l = create<ui::DbLabel>(nome, pnlWorkflow);
        l->setDataSource(DS_Workflow);
        l->setDataField(campo);
        return l;
    };
    lbWorkflowData = rotulo("lbWorkflowData", "Data", "DATA");
    lbWorkflowUsuario = rotulo("lbWorkflowUsuario", "Usuário", "USUARIO");
    lbWorkflowSituacao = rotulo("lbWorkflowSituacao", "Situação", "DESCRICAO_SITUACAO");
    lbWorkflowJustificativa = rotulo("lbWorkflowJustificativa", "Justificativa", "JUSTIFICATIVA");

    // Client alignment gives the page control the space left by the top panels, so it grows or
    // shrinks as verificaWorkflow shows one panel and hides the other.
    pgcConferencia = create<ui::PageControl>("pgcConferencia", TabSheetConferencia);
    pgcConferencia->setAlign(ui::Align::Client);
    tbsDivergenciaNota = create<ui::TabSheet>("tbsDivergenciaNota", pgcConferencia, "Divergências Nota");
    tbsDivergenciaCompra = create<ui::TabSheet>("tbsDivergenciaCompra", pgcConferencia, "Divergências Compra");
    tbsDivergenciaResolvida = create<ui::TabSheet>("tbsDivergenciaResolvida", pgcConferencia, "Divergências Resolvidas");

    // This grid has no query of its own here: it shows Q_Compra through DS_Compra, which the
    // sub-tab handlers filter and reopen.
    grd_Conferencia = grade(*this, "grd_Conferencia", tbsDivergenciaNota, DS_Compra,
                            {{"TIPO", "Tipo"}, {"OCORRENCIA", "Ocorrência"}, {"VALOR_A", "Valor A"}, {"VALOR_B", "Valor B"}});
    view_Conferencia = grd_Conferencia->view();

    // Inner joins restrict the list to divergences that have an occurrence item. Resolved
    // occurrences ('R') are left out, and NVL makes a null status count as pending; without it the
    // comparison with 'R' would be neither true nor false and the row would vanish. SITUACAO is
    // reduced to 'R' for an approved item and 'P' for anything else.
    Q_DivergenciaCompra = consulta(
        *this, "Q_DivergenciaCompra",
        {"/*PRG# 1754*/ SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, D.ID_NOTA_ENTRADA_DIVERGENCIA,",
         "       DECODE(OI.SITUACAO, 'A', 'R', 'P') SITUACAO, N.SITUACAO SITUACAO_NOTA, O.ID_NOTA_ENTRADA_OCORRENCIA,",
         "       DECODE(O.SITUACAO, 'P', 'Pendente', 'A', 'Aguardando Aprovação', 'R', 'Resolvida', 'Pendente')",
         "         SITUACAO_OCORRENCIA",
         "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA D",
         "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA",
         "  JOIN KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM OI ON OI.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA",
         "  JOIN KALDO_MAT.NOTA_ENTRADA_OCORRENCIA O ON O.ID_NOTA_ENTRADA_OCORRENCIA = OI.ID_NOTA_ENTRADA_OCORRENCIA",
         " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(O.SITUACAO, 'P') <> 'R'",
         " ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA"});
    DS_DivergenciaCompra = fonte(*this, "DS_DivergenciaCompra", Q_DivergenciaCompra);
    grd_DivergenciaCompra = grade(*this, "grd_DivergenciaCompra", tbsDivergenciaCompra, DS_DivergenciaCompra,
                                  {{"TIPO", "Tipo"},
                                   {"OCORRENCIA", "Ocorrência"},
                                   {"VALOR_A", "Valor A"},
                                   {"VALOR_B", "Valor B"},
                                   {"SITUACAO_OCORRENCIA", "Situação"}});
    // The view is kept because it shares the drawing handler of view_Conferencia, which needs the
    // TIPO column that both datasets supply.
    cxGridDBTableView1 = grd_DivergenciaCompra->view();

    // The counterpart of Q_DivergenciaCompra: it keeps the items whose occurrence is resolved
    // ('R'), so an item moves from one list to the other when its occurrence is resolved. The
    // purchasing action is joined with LEFT JOIN so that an item with no action recorded still
    // appears, with an empty description and its two NECESSITA flags read as 0.
    Q_ItensOcorencias = consulta(
        *this, "Q_ItensOcorencias",
        {"/*PRG# 1754*/ SELECT OI.ID_NOTA_ENTRADA_OCORR_ITEM, OI.ID_NOTA_ENTRADA_OCORRENCIA, OI.ID_NOTA_ENTRADA_DIVERGENCIA,",
         "       OI.TIPO_DIVERGENCIA, OI.ID_OCORRENCIAS_COMPRAS, OI.JUSTIFICATIVA, OI.SITUACAO,",
         "       NVL(OI.NECESSITA_DEVOLUCAO_INTEGRAL, 0) NECESSITA_DEVOLUCAO_INTEGRAL,",
         "       NVL(OI.NECESSITA_AJUSTES, 0) NECESSITA_AJUSTES, NVL(OI.NECESSITA_COMPLEMENTO, 0) NECESSITA_COMPLEMENTO,",
         "       NVL(OI.NECESSITA_DEVOLUCAO_PARCIAL, 0) NECESSITA_DEVOLUCAO_PARCIAL,",
         "       NVL(OI.ACEITA_ENTREGA_PARCIAL, 0) ACEITA_ENTREGA_PARCIAL,",
         "       OI.USUARIO_CRIACAO, OI.DATA_CRIACAO, OI.USUARIO_APROVACAO, OI.DATA_APROVACAO,",
         "       D.DESCRICAO DESCRICAO_DIVERGENCIA,",
         "       DECODE(OI.TIPO_DIVERGENCIA, 'NO', 'Nota Entrada x Ordem Compra', 'NF', 'Nota Entrada x Físico')",
         "         DESCRICAO_TIPO_DIVERGENCIA,",
         "       DECODE(OI.SITUACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação', 'A', 'Aprovada', 'R', 'Reprovada')",
         "         DESCRICAO_SITUACAO,",
         "       C.DESCRICAO DESCRICAO_OCORRENCIA_COMPRAS, NVL(C.NECESSITA_JUSTIFICATIVA, 0) NECESSITA_JUSTIFICATIVA,",
         "       NVL(C.NECESSITA_APROVACAO, 0) NECESSITA_APROVACAO,",
         "       DECODE(O.SITUACAO, 'P', 'Pendente', 'A', 'Aguardando Aprovação', 'R', 'Resolvida', 'Pendente')",
         "         SITUACAO_OCORRENCIA",
         "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA D",
         "  JOIN KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM OI ON OI.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA",
         "  JOIN KALDO_MAT.NOTA_ENTRADA_OCORRENCIA O ON O.ID_NOTA_ENTRADA_OCORRENCIA = OI.ID_NOTA_ENTRADA_OCORRENCIA",
         "  LEFT JOIN KALDO_MAT.OCORRENCIAS_COMPRAS C ON C.ID_OCORRENCIAS_COMPRAS = OI.ID_OCORRENCIAS_COMPRAS",
         " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND O.SITUACAO = 'R'",
         " ORDER BY OI.ID_NOTA_ENTRADA_OCORRENCIA, OI.ID_NOTA_ENTRADA_OCORR_ITEM"});
    DS_ItensOcorencias = fonte(*this, "DS_ItensOcorencias", Q_ItensOcorencias);
    grd_ItensOcorrencias = grade(*this, "grd_ItensOcorrencias", tbsDivergenciaResolvida, DS_ItensOcorencias,
                                 {{"ID_NOTA_ENTRADA_OCORRENCIA", "Ocorrência"},
                                  {"SITUACAO_OCORRENCIA", "Situação Ocorrência"},
                                  {"DESCRICAO_DIVERGENCIA", "Divergência"},
                                  {"DESCRICAO_TIPO_DIVERGENCIA", "Tipo"},
                                  {"DESCRICAO_OCORRENCIA_COMPRAS", "Ação"},
                                  {"JUSTIFICATIVA", "Justificativa"},
                                  {"DESCRICAO_SITUACAO", "Situação"},
                                  {"USUARIO_APROVACAO", "Aprovado por"},
                                  {"DATA_APROVACAO", "Data Aprovação"}});
    view_ItensOcorrencias = grd_ItensOcorrencias->view();
    view_ItensOcorrencias->bands = {{"Ocorrência"}, {"Divergência"}, {"Resolução"}};
    // Bands are assigned by position: columns 0 and 1 go to "Ocorrência", 2 and 3 to
    // "Divergência", and 4 to 8 to "Resolução". Adding or moving a column in the list above shifts
    // these limits and the two group indexes below.
    for (int i = 0; i < view_ItensOcorrencias->columnCount(); ++i)
        view_ItensOcorrencias->column(i)->band = i < 2 ? 0 : i < 4 ? 1 : 2;
    // Groups by occurrence number and then by the occurrence's status. pgcConferenciaChange
    // expands the groups after loading, so the items are visible at once.
    view_ItensOcorrencias->column(0)->setGroupIndex(0);
    view_ItensOcorrencias->column(1)->setGroupIndex(1);

    // physical reception: the summary per material and, under it, its products
    Q_Divergencias = consulta(*this, "Q_Divergencias",
                              {"/*PRG# 1754*/ SELECT ID_NOTA_ENTRADA_DIVERGENCIA FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA",
                               " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND TIPO_DIVERGENCIA = 'RF'"});
    // One row per material comes from the package's table function. The tolerance is turned into
    // text in SQL: 2.5 becomes "2.50", then "2,50%", then is padded on the left to nine characters
    // so that the figures line up. Being text, it takes no display format. The parameter has a P_
    // prefix here, unlike in the other queries of the tab.
    Q_DivergenciaRecepcaoFisica = consulta(
        *this, "Q_DivergenciaRecepcaoFisica",
        {"/*PRG# 1754*/ SELECT D.*, SUBSTR(D.CODIGO_MATERIAL || ' - ' || D.DESCRICAO, 1, 255) PRODUTO,",
         "       LPAD(REPLACE(TO_CHAR(NVL(D.TOLERANCIA, 0), 'FM9999990.00'), '.', ',') || '%', 9) TOLERANCIA_DESC",
         "  FROM TABLE(KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P_SEQUENCIAL_NOTA_ENTRADA)) D",
         " ORDER BY D.CODIGO_MATERIAL"});
    DS_DivergenciaRecepcaoFisica = fonte(*this, "DS_DivergenciaRecepcaoFisica", Q_DivergenciaRecepcaoFisica);
    // Three sources are stacked, each filling its own measures and putting 0 in the others, so one
    // SUM per column adds them without a join that would multiply rows. UNION ALL matters: a plain
    // UNION would drop two identical reception lines and lose weight. A reception line with null
    // or zero quantity counts as one piece, so lines with quantities null and 3 give 1 + 3 = 4.
    Q_DivergenciaRecepcaoFisicaDet = consulta(
        *this, "Q_DivergenciaRecepcaoFisicaDet",
        {"/*PRG# 1754*/ SELECT X.CODIGO_MATERIAL_PAI, X.SEQUENCIAL_PRODUTO, MAX(X.PRODUTO) PRODUTO,",
         "       SUM(X.PESO_RECEPCAO) PESO_RECEPCAO, SUM(X.QTDE_RECEPCAO) QTDE_RECEPCAO,",
         "       SUM(X.PESO_COMPLEMENTO) PESO_COMPLEMENTO, SUM(X.QTDE_COMPLEMENTO) QTDE_COMPLEMENTO,",
         "       SUM(X.QTDE_AJUSTE_ENTRADA) QTDE_AJUSTE_ENTRADA, SUM(X.QTDE_AJUSTE_SAIDA) QTDE_AJUSTE_SAIDA",
         "  FROM (",
         // product items of the physical reception of the invoice
         "SELECT P.CODIGO_MATERIAL CODIGO_MATERIAL_PAI, P.SEQUENCIAL_PRODUTO,",
         "       P.SEQUENCIAL_PRODUTO || ' - ' || P.DESCRICAO PRODUTO,",
         "       DECODE(P.CODIGO_UNIDADE_MEDIDA, 'KG', NVL(IR.PESO, 0), 0) PESO_RECEPCAO,",
         "       DECODE(NVL(IR.QUANTIDADE, 0), 0, 1, IR.QUANTIDADE) QTDE_RECEPCAO,",
         "       0 PESO_COMPLEMENTO, 0 QTDE_COMPLEMENTO, 0 QTDE_AJUSTE_ENTRADA, 0 QTDE_AJUSTE_SAIDA",
         "  FROM KALDO_MAT.NOTA_ENTRADA N",
         "  JOIN KALDO_VEN.RECEPCAO_PRODUTO R ON R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE",
         "  JOIN KALDO_VEN.ITEM_RECEPCAO_PRODUTO IR ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO",
         "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         "   AND EXISTS (SELECT 1 FROM KALDO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
         "                  AND I.CODIGO_MATERIAL = P.CODIGO_MATERIAL)",
         "UNION ALL",
         // items of the closed complement invoices of this invoice
         "SELECT I.CODIGO_MATERIAL, NULL, NULL, 0, 0,",
         "       DECODE(M.CODIGO_UNIDADE_MEDIDA, 'KG', NVL(I.QUANTIDADE, 0), 0), NVL(I.QUANTIDADE, 0), 0, 0",
         "  FROM KALDO_MAT.NOTA_ENTRADA N",
         "  JOIN KALDO_MAT.NOTA_ENTRADA C ON C.NOTA_COMPLEMENTO = N.NOTA_ENTRADA AND C.SERIE_COMPLEMENTO = N.SERIE",
         "   AND C.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR AND C.SITUACAO = 'F'",
         "  JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA",
         "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         "UNION ALL",
         // stock adjustments of the invoice's items
         "SELECT A.CODIGO_MATERIAL, NULL, NULL, 0, 0, 0, 0,",
         "       DECODE(A.OPERACAO, 'E', NVL(A.QUANTIDADE, 0), 0), DECODE(A.OPERACAO, 'S', NVL(A.QUANTIDADE, 0), 0)",
         "  FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A",
         " WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND A.OPERACAO IN ('E', 'S')",
         ") X WHERE X.CODIGO_MATERIAL_PAI IS NOT NULL",
         " GROUP BY X.CODIGO_MATERIAL_PAI, X.SEQUENCIAL_PRODUTO",
         " ORDER BY X.CODIGO_MATERIAL_PAI, X.SEQUENCIAL_PRODUTO"});
    // Complement and adjustment rows carry a null product. Grouping by material and product
    // therefore gathers them, per material, into one line with an empty product, apart from the
    // lines of the products received. Weights are taken from items measured in 'KG'; other units
    // contribute 0 to the weight but still count in the quantity.
    DS_DivergenciaRecepcaoFisicaDet = fonte(*this, "DS_DivergenciaRecepcaoFisicaDet", Q_DivergenciaRecepcaoFisicaDet);
    gbRecepcaoFisica = create<ui::GroupBox>("gbRecepcaoFisica", tbsDivergenciaNota, "Detalhes da Recepção Física");
    gbRecepcaoFisica->setAlign(ui::Align::Bottom);
    // Shown by TabSheetConferenciaShow when the invoice has divergences of type 'RF'.
    gbRecepcaoFisica->setVisible(false);
    create<ui::Label>("lb_mmComoResolver", gbRecepcaoFisica, "Resolução da Divergência");
    mmComoResolver = create<ui::DbMemo>("mmComoResolver", gbRecepcaoFisica);
    mmComoResolver->setAlign(ui::Align::Bottom);
    // The memo follows the summary's current row, so moving to another material in the grid
    // changes the resolution text shown.
    mmComoResolver->setDataSource(DS_DivergenciaRecepcaoFisica);
    mmComoResolver->setDataField("COMO_RESOLVER");
    mmComoResolver->setReadOnly(true);
    // Created without columns; they are added further down, after the bands they refer to.
    grd_RecepcaoFisica = grade(*this, "grd_RecepcaoFisica", gbRecepcaoFisica, DS_DivergenciaRecepcaoFisica, {});
    view_RecepcaoFisica = grd_RecepcaoFisica->view();
    view_RecepcaoFisica->bands = {{"Produto"},       {"Nota Fiscal"},   {"Recepção"}, {"Refaturamento"},
                                  {"Ajus.Entrada(-)"}, {"Ajus.Saída(+)"}, {"NF Saída"}, {"NF Compl."},
                                  {"NF Dev."},        {"Diferença"}};
    // The band number is an index into the list of bands set just above, counted from 0.
    struct Coluna {
        const char *campo, *titulo;
        int banda;
    };
    // The titles "Peso" and "Qtde" repeat, so the band is what tells one pair from another:
    // PESO_NOTA is "Peso" under band 1, "Nota Fiscal", and DIFERENCA_PESO is "Peso" under band 9,
    // "Diferença". Inserting a band in the middle means renumbering the rows after it.
    const Coluna resumo[] = {{"PRODUTO", "Produto", 0},
                             {"TOLERANCIA_DESC", "Tolerância", 0},
                             {"PESO_NOTA", "Peso", 1},
                             {"QTDE_NOTA", "Qtde", 1},
                             {"PESO_RECEPCAO", "Peso", 2},
                             {"QTDE_RECEPCAO", "Qtde", 2},
                             {"PESO_REFATURAMENTO", "Peso", 3},
                             {"QTDE_REFATURAMENTO", "Qtde", 3},
                             {"AJUSTE_ENTRADA", "Peso", 4},
                             {"AJUSTE_ENTRADA_PC", "Qtde", 4},
                             {"AJUSTE_SAIDA", "Peso", 5},
                             {"AJUSTE_SAIDA_PC", "Qtde", 5},
                             {"PESO_SAIDA", "Peso", 6},
                             {"QUANTIDADE_SAIDA", "Qtde", 6},
                             {"PESO_NF_COMPLEMENTO", "Peso", 7},
                             {"QTDE_NF_COMPLEMENTO", "Qtde", 7},
                             {"PESO_NF_DEVOLUCAO", "Peso", 8},
                             {"QTDE_NF_DEVOLUCAO", "Qtde", 8},
                             {"DIFERENCA_PESO", "Peso", 9},
                             {"DIFERENCA_QTDE", "Qtde", 9}};
    for (const Coluna& c : resumo) view_RecepcaoFisica->addColumn(c.campo, c.titulo)->band = c.banda;
    view_RecepcaoFisicaDet = create<ui::GridView>("view_RecepcaoFisicaDet");
    view_RecepcaoFisicaDet->setDataSource(DS_DivergenciaRecepcaoFisicaDet);
    view_RecepcaoFisicaDet->readOnly = true;
    for (auto [f, t] : {std::pair{"PRODUTO", "Produto"}, {"PESO_RECEPCAO", "Peso Recepção"},
                        {"QTDE_RECEPCAO", "Qtde Recepção"}, {"PESO_COMPLEMENTO", "Peso Compl."},
                        {"QTDE_COMPLEMENTO", "Qtde Compl."}, {"QTDE_AJUSTE_ENTRADA", "Ajus.Entrada"},
                        {"QTDE_AJUSTE_SAIDA", "Ajus.Saída"}})
        view_RecepcaoFisicaDet->addColumn(f, t);
    // Ties each material to its products by code. The detail query loads the whole invoice in one
    // go and the view picks the matching rows, so the detail needs no reopening when the focused
    // material changes.
    view_RecepcaoFisica->addDetail(view_RecepcaoFisicaDet, "CODIGO_MATERIAL", "CODIGO_MATERIAL_PAI");

    // A returned row means the user is registered for that company. The name passed in is trimmed
    // and put in capitals, but the stored column is compared as it is.
    Q_PermissaoBaixarDivergencias = consulta(
        *this, "Q_PermissaoBaixarDivergencias",
        {"/*PRG# 1754*/ SELECT USUARIO FROM KALDO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP",
         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND USUARIO = TRIM(UPPER(:USUARIO))"});

    // Events.
    Q_Compra->beforeOpen = [this](data::Dataset& q) { Q_CompraBeforeOpen(q); };
    // Binding the invoice key in this hook lets TabSheetConferenciaShow and
    // ExisteDivergenciaRecepcaoFisica simply close and open the query without setting the
    // parameter.
    Q_Divergencias->beforeOpen = [this](data::Dataset& q) { Q_DivergenciasBeforeOpen(q); };
    Q_DivergenciaRecepcaoFisica->afterOpen = [this](data::Dataset& q) { Q_DivergenciaRecepcaoFisicaAfterOpen(q); };
    Q_DivergenciaRecepcaoFisicaDet->afterOpen = [this](data::Dataset& q) { Q_DivergenciaRecepcaoFisicaDetAfterOpen(q); };
    Q_CartaFrete->afterOpen = [this](data::Dataset& q) { Q_CartaFreteAfterOpen(q); };
    view_Conferencia->onCustomDrawCell = [this](ui::CellDraw& c) { view_ConferenciaCustomDrawCell(c); };
    // Same handler as the invoice grid, so both lists colour their rows by the same rule.
    cxGridDBTableView1->onCustomDrawCell = [this](ui::CellDraw& c) { view_ConferenciaCustomDrawCell(c); };
    view_RecepcaoFisica->onCustomDrawCell = [this](ui::CellDraw& c) { RecepcaoFisicaDBDifPesoCustomDrawCell(c); };
    TabSheetConferencia->onShow = [this] { TabSheetConferenciaShow(); };
    tbsDivergenciaNota->onShow = [this] { tbsDivergenciaNotaShow(); };
    tbsDivergenciaCompra->onShow = [this] { tbsDivergenciaCompraShow(); };
    pgcConferencia->onChange = [this] { pgcConferenciaChange(); };
    b_baixar->onClick = [this] { b_baixarClick(); };
    // The popup items go through the buttons rather than calling the handlers, so menu and button
    // share one path.
    BaixarDivergncias1->onClick = [this] { b_baixar->click(); };
    b_reabrir->onClick = [this] { b_reabrirClick(); };
    ReabrirDivergncias1->onClick = [this] { b_reabrir->click(); };
}

// ---- Datasets -------------------------------------------------------------------------

int TF_Nota_Entrada_Detalhe_Novo::utiliza_console_divergencia() const {
    // The parameter counts as 0 when the field does not exist, the query is closed or it has no
    // row, so the window behaves as if the console were not used. The checks come before the value
    // is read because a closed or empty query has no current row to read.
    data::Field* f = browser_.Q_NotaEntradaParametro->findField("UTILIZA_CONSOLE_DIVERGENCIA");
    return f && browser_.Q_NotaEntradaParametro->active() && !browser_.Q_NotaEntradaParametro->isEmpty()
               ? int(inteiro(f->value()))
               : 0;
}

// The flag is set at each opening, so a reopened list follows the parameter as it stands then,
// whichever path opens the query.
void TF_Nota_Entrada_Detalhe_Novo::Q_CompraBeforeOpen(data::Dataset&) {
    Q_Compra->paramByName("console").setInteger(utiliza_console_divergencia());
}

void TF_Nota_Entrada_Detalhe_Novo::Q_DivergenciasBeforeOpen(data::Dataset&) {
    Q_Divergencias->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
}

// Fields are formatted at each opening, and looked up by name so that one absent from the
// package's result is passed over.
void TF_Nota_Entrada_Detalhe_Novo::Q_DivergenciaRecepcaoFisicaAfterOpen(data::Dataset& q) {
    for (const char* c : kPesos4)
        if (data::Field* f = q.findField(c)) f->setDisplayFormat("#,###,###,##0.0000");
    formata(q, "#,###,###,##0.000", {"PESO_SAIDA"});
    for (const char* c : kQuantidades)
        if (data::Field* f = q.findField(c)) f->setDisplayFormat("#,###,###,##0.00");
    // The widths are fitted after the formats are set, since a format changes the length of the
    // text to be measured. Each beginUpdate needs its endUpdate.
    view_RecepcaoFisica->beginUpdate();
    view_RecepcaoFisica->bestFit();
    view_RecepcaoFisica->endUpdate();
}

// Formats the product lines under each material. The lists name some fields that the query does
// not select, such as PESO_DEVOLUCAO and QTDE_NOTA; formata skips them.
void TF_Nota_Entrada_Detalhe_Novo::Q_DivergenciaRecepcaoFisicaDetAfterOpen(data::Dataset& q) {
    formata(q, "#,###,###,##0.000",
            {"PESO_RECEPCAO", "PESO_COMPLEMENTO", "PESO_DEVOLUCAO", "PESO_REFATURAMENTO", "QTDE_AJUSTE_ENTRADA",
             "QTDE_AJUSTE_SAIDA"});
    formata(q, "#,###,###,##0.00", {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_DEVOLUCAO", "QTDE_COMPLEMENTO"});
    formata(q, "#,###,###,##0", {"QTDE_REFATURAMENTO"});
}

void TF_Nota_Entrada_Detalhe_Novo::Q_CartaFreteAfterOpen(data::Dataset& q) {
    formata(q, "##,###,##0.00", {"VALOR_CTE", "VALOR_CARTA_FRETE"});
}

// Colours the whole row, not just one cell, because the type is read from the row: 'O', the
// mandatory kind, is red, and another type or null is black. The focus test must come last so that
// its white text replaces the red or black on the dark background.
void TF_Nota_Entrada_Detalhe_Novo::view_ConferenciaCustomDrawCell(ui::CellDraw& c) {
    Value tipo = c.valueOf("TIPO");
    c.fontColor = !tipo.isNull() && data::valueAsString(tipo) == "O" ? ui::clRed : ui::clBlack;
    if (c.focused) {
        c.brush = kAzulFoco;
        c.fontColor = ui::clWhite;
    }
}

// A negative weight difference is red and bold: -0.5 is marked, while 0 and null stay plain black.
// The style is set in both cases, so a bold from an earlier cell cannot carry over. On the focused
// row the colour turns white but a negative value remains bold.
void TF_Nota_Entrada_Detalhe_Novo::RecepcaoFisicaDBDifPesoCustomDrawCell(ui::CellDraw& c) {
    if (c.column && c.column->fieldName == "DIFERENCA_PESO") {
        Value d = c.valueOf("DIFERENCA_PESO");
        bool negativa = !d.isNull() && data::valueAsFloat(d) < 0;
        c.fontColor = negativa ? ui::clRed : ui::clBlack;
        c.fontStyle = negativa ? unsigned(ui::fsBold) : 0u;
    }
    if (c.focused) {
        c.brush = kAzulFoco;
        c.fontColor = ui::clWhite;
    }
}

// ---- Sub-tabs -------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::TabSheetConferenciaShow() {
    // The value must be exactly 1 for the two purchasing tabs to appear; 0 or another number hides
    // them.
    bool console = utiliza_console_divergencia() == 1;
    tbsDivergenciaCompra->setTabVisible(console);
    tbsDivergenciaResolvida->setTabVisible(console);
    // the physical-reception summary of an invoice with such divergences
    Q_Divergencias->close();
    // Opening triggers Q_DivergenciasBeforeOpen, which binds the current invoice. The query must
    // be closed first, or the rows of the invoice shown earlier would still answer the question.
    Q_Divergencias->open();
    bool recepcao = !Q_Divergencias->isEmpty();
    gbRecepcaoFisica->setVisible(recepcao);
    // Both queries are closed before the early return, so an invoice without reception divergences
    // does not keep the previous invoice's rows.
    Q_DivergenciaRecepcaoFisica->close();
    Q_DivergenciaRecepcaoFisicaDet->close();
    if (!recepcao) return;
    Q_DivergenciaRecepcaoFisica->paramByName("P_SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_DivergenciaRecepcaoFisica->open();
    // The parameter is set once although the name occurs in all three parts of the union.
    Q_DivergenciaRecepcaoFisicaDet->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_DivergenciaRecepcaoFisicaDet->open();
}

void TF_Nota_Entrada_Detalhe_Novo::tbsDivergenciaNotaShow() {
    // Undoes the filter placed by tbsDivergenciaCompraShow, so the invoice's list shows its rows
    // again.
    Q_Compra->setFiltered(false);
    Q_Compra->setFilter("");
}

void TF_Nota_Entrada_Detalhe_Novo::tbsDivergenciaCompraShow() {
    // The text is set before filtering is switched on, so the filter takes effect with the new
    // condition and not with the one left over.
    Q_Compra->setFilter("Situacao = 'P' ");
    Q_Compra->setFiltered(true);
    b_EnviarAnalise->setEnabled(true);
}

// Reloads the page just selected, so each page shows data as of the moment it is chosen. Without
// the console, removing the filter is all that happens, since the purchasing pages are hidden
// then.
void TF_Nota_Entrada_Detalhe_Novo::pgcConferenciaChange() {
    Q_Compra->setFiltered(false);
    if (utiliza_console_divergencia() != 1) return;
    Value chave = chaveNota();
    // Closing first is what makes the new key take effect: the parameter is read when the query
    // opens.
    auto reabre = [&](data::Query* q) {
        q->close();
        q->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
        q->open();
    };
    ui::TabSheet* aba = pgcConferencia->activePage();
    if (aba == tbsDivergenciaNota) {
        // This opening also runs Q_CompraBeforeOpen, which supplies the console parameter; the
        // helper sets just the invoice.
        reabre(Q_Compra);
    } else if (aba == tbsDivergenciaCompra) {
        reabre(Q_DivergenciaCompra);
        // With no open purchasing divergence there is nothing to send, so the button follows the
        // query just loaded and must be set after it.
        b_EnviarAnalise->setEnabled(!Q_DivergenciaCompra->isEmpty());
        // Status 'O' turns the button into the one that undoes the sending.
        b_EnviarAnalise->setCaption(texto("SITUACAO_NOTA") == "O" ? "Desfazer Envio" : "Enviar para Análise");
    } else if (aba == tbsDivergenciaResolvida) {
        // Loading, fitting and expanding are done inside one update so that the grid is not
        // redrawn at each step. The fit and the expansion come after the opening because they work
        // on the loaded rows.
        view_ItensOcorrencias->beginUpdate();
        reabre(Q_ItensOcorencias);
        view_ItensOcorrencias->bestFit();
        view_ItensOcorrencias->fullExpand();
        view_ItensOcorrencias->endUpdate();
    }
}

// ---- Write-off and the workflow -------------------------------------------------------

// The validation's rows are stored at once (no dialog waits with them uncommitted).
void TF_Nota_Entrada_Detalhe_Novo::validarNota() {
    U_KALDO::detail::semTransacao([this] {
        executa({"/*PRG# 1754*/ BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;"},
                {{"SEQUENCIAL_NOTA", chaveNota()}});
    });
}

// Counts stored rows of one type, 'O' for mandatory divergences or 'A' for warnings. It reads the
// database and not the grid, so a filter on screen does not change the answer, but validarNota has
// to run first for the rows to match the invoice.
bool TF_Nota_Entrada_Detalhe_Novo::possuiDivergencia(const char* tipo) {
    return inteiro(valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA",
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND TIPO = :tipo"},
                         {{"nota", chaveNota()}, {"tipo", Value(tipo)}})) > 0;
}

// Asks the same question as the tab's show handler, through the same query, and leaves that query
// open on the current invoice.
bool TF_Nota_Entrada_Detalhe_Novo::ExisteDivergenciaRecepcaoFisica() {
    Q_Divergencias->close();
    Q_Divergencias->open();
    return !Q_Divergencias->isEmpty();
}

// Returns how the invoice's company writes divergences off. 0, also the result for a null setting,
// means the direct way; verificaWorkflow treats any other value as the workflow.
long long TF_Nota_Entrada_Detalhe_Novo::formaBaixarDivergencia() {
    return inteiro(valor({"/*PRG# 1754*/ SELECT NVL(FORMA_BAIXAR_DIVERGENCIA, 0) FROM KALDO_MAT.NOTA_ENTRADA_PARAMETROS",
                          " WHERE CODIGO_EMPRESA = :e"},
                         {{"e", campo("CODIGO_EMPRESA")}}));
}

// Asks for the justification and, on OK, puts the invoice in edit mode, lets the callback write to
// it and then saves. The edit must come before the callback, which assigns invoice fields. On
// cancel it returns false and the callback does not run, so nothing is written.
bool TF_Nota_Entrada_Detalhe_Novo::justificaBaixa(const std::function<void(const std::string&)>& aoConfirmar) {
    ui::Released<TF_Consulta_Divergencia_Baixar> justificativa(new TF_Consulta_Divergencia_Baixar(this));
    if (justificativa->showModal() != ui::Result_OK) return false;
    editaNota();
    aoConfirmar(justificativa->Memo1->text());
    // The state is tested again because the callback may already have saved the invoice itself;
    // saving is needed just when it is still being edited.
    if (editando(nota())) gravaNota();
    return true;
}

// Returns normally when no mandatory divergence is left; otherwise it informs the user and throws
// Abort, which stops the caller's steps after this call.
void TF_Nota_Entrada_Detalhe_Novo::verificaAdvertenciaObrigatoria() {
    // Validation has to come first, because the count that follows reads the rows it stores.
    validarNota();
    if (!possuiDivergencia("O")) return;
    ui::messageDlg("É necessário resolver todas as divergências do tipo \"Obrigatório!\"", ui::MsgType::Information,
                   ui::Buttons_OK);
    throw rtl::Abort();
}

// The workflow version of the check. Mandatory divergences stop it with Abort, since the workflow
// covers warnings alone. With warnings present it asks for a justification and records an approval
// request; with neither kind it returns without asking anything.
void TF_Nota_Entrada_Detalhe_Novo::verificaAdvertencia() {
    validarNota();
    if (possuiDivergencia("O")) {
        ui::messageDlg("Para baixar divergências pelo workflow é necessário resolver todas as divergências do tipo "
                       "\"Obrigatório!\"",
                       ui::MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (!possuiDivergencia("A")) return;
    // On confirmation the justification goes to the invoice and a request is inserted with status
    // 'P'. justificaBaixa saves the invoice after this callback, so the field set here needs no
    // post of its own. The next verificaWorkflow finds the new request as the latest, reads it as
    // "Pendente" and locks the window if the invoice can be closed at that point.
    justificaBaixa([&](const std::string& texto) {
        nota().fieldByName("JUSTIFICATIVA_BAIXA_DIVERGEN").setString(texto);
        executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW,",
                 "  SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO)",
                 "VALUES (kaldo_mat.sq_aprovacao_diverg_workflow.NEXTVAL, :nota, SYSDATE, USER, 'P')"},
                {{"nota", chaveNota()}});
    });
}

// Brings panels, buttons and locks into line with the company's write-off mode and the latest
// request. In the direct mode reopening is switched off in both button and menu and the method
// ends there, without touching the other controls.
void TF_Nota_Entrada_Detalhe_Novo::verificaWorkflow() {
    if (formaBaixarDivergencia() == 0) {
        b_reabrir->setEnabled(false);
        b_reabrir->setVisible(false);
        ReabrirDivergncias1->enabled = false;
        Panel36->setVisible(true);
        pnlWorkflow->setVisible(false);
        return;
    }
    b_reabrir->setVisible(true);
    Panel36->setVisible(false);
    pnlWorkflow->setVisible(true);
    // Reopened at each call, so a request just inserted or decided is taken into account.
    qryWorkflow->close();
    qryWorkflow->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    qryWorkflow->open();
    // The button's caption serves as the state here: unless it offers to close the invoice, the
    // locks are left alone and reopening is disabled. The text must match exactly, ampersand
    // included, so changing the caption elsewhere changes this branch.
    if (b_conferir_nota->caption() != "&Fechar Nota") {
        b_reabrir->setEnabled(false);
        return;
    }
    // An empty string stands for "no request yet", which is treated below like a rejected one.
    std::string pedido = qryWorkflow->isEmpty()
                             ? std::string()
                             : rtl::trim(qryWorkflow->fieldByName("DESCRICAO_SITUACAO").asString());
    // No request or a rejected one frees the window; a pending or seen one locks it. "Aprovado"
    // matches neither, so the controls keep the state they had. The words compared are those
    // produced by the DECODE in qryWorkflow and must be changed in both places together.
    if (pedido.empty() || pedido == "Reprovado") destravaWorkflow();
    else if (pedido == "Pendente" || pedido == "Vistado") travaWorkflow();
}

// Makes the invoice editable again by going through the window's controls. The type tests run in
// order, so a control is handled by the first branch that fits. Controls are named in the two
// lists by component name, so renaming one takes it out of its list and leaves it enabled.
void TF_Nota_Entrada_Detalhe_Novo::destravaWorkflow() {
    FecharNota1->enabled = true;
    BaixarDivergncias1->enabled = true;
    ReabrirDivergncias1->enabled = false;
    bool inserindo = nota().state() == data::DatasetState::Insert;
    // The kind of b_baixar serves to pick out the buttons of the same sort; buttons of another
    // kind are not touched here.
    const ui::ButtonKind botao = b_baixar->kind();
    // company, category, freight, currency, issuer and ICMS substitution stay as they are;
    // the document's number, series and species stay locked
    const std::initializer_list<std::string> intocados = {"DBEdit5",  "DBEdit28",        "DBEdit6", "DBEdit31",
                                                         "DBEdtCNPJPessoa", "DBEdit1", "DBEdit26"};
    const std::initializer_list<std::string> travados = {"DBEdit4", "DBEdit25", "DBEdit30",
                                                        "DBEdit32", "DBEdit2",  "DBEdit3"};
    auto em = [](ui::Control* c, std::initializer_list<std::string> lista) {
        return std::find(lista.begin(), lista.end(), c->name()) != lista.end();
    };
    // The colour is the normal window colour even when the control stays disabled, so the locked
    // number, series and species lose the grey that travaWorkflow gives.
    auto libera = [](ui::Control* c, bool habilita) {
        c->setEnabled(habilita);
        c->setColor(ui::clWindow);
    };
    for (ui::Component* comp : components()) {
        // The window's components also include datasets and other non-visual parts; the cast
        // yields null for them and they are skipped.
        auto* c = dynamic_cast<ui::Control*>(comp);
        if (!c) continue;
        if (c->isA<ui::DbEdit>()) {
            if (em(c, intocados)) {
                // Two of the untouched fields are opened while a new invoice is being inserted; on
                // an existing invoice they keep their present state.
                if (inserindo && (c == DBEdtCNPJPessoa || c == DBEdit1)) libera(c, true);
            } else {
                libera(c, !em(c, travados));
            }
        } else if (c->isA<ui::DbLookupCombo>() || c->isA<ui::DbMemo>() || c->isA<ui::DbRadioGroup>() ||
                   c->isA<ui::ComboBox>() || c->isA<ui::Edit>()) {
            libera(c, true);
        } else if (c == DBDateEdit1 || c == dbDataEmissao) {
            // These two dates can be changed during insertion only, and turn grey otherwise.
            c->setEnabled(inserindo);
            c->setColor(inserindo ? ui::clWindow : ui::clMenu);
        } else if (auto* b = dynamic_cast<ui::Button*>(c); b && b->kind() == botao) {
            b->setEnabled(b != b_reabrir);
        }
    }
    std::string sit = situacao();
    // Must follow the loop, which has just enabled this button along with the others of its kind.
    // Status "D" enables it, "V" does so unless the invoice is still being inserted, and another
    // status disables it.
    b_baixar->setEnabled(sit == "D" || (sit == "V" && !inserindo));
    ExibeChaveAcesso();
}

// The reverse of destravaWorkflow: while a request awaits its decision, input controls are
// disabled and greyed, and closing and writing off are barred in the menu too. What stays usable
// is reopening, starting a new invoice, saving and leaving.
void TF_Nota_Entrada_Detalhe_Novo::travaWorkflow() {
    FecharNota1->enabled = false;
    BaixarDivergncias1->enabled = false;
    ReabrirDivergncias1->enabled = true;
    // Two kinds of button are told apart by sample: b_baixar stands for the ordinary ones and
    // B_Novo for the quick ones. A button of a third kind keeps its state.
    const ui::ButtonKind botao = b_baixar->kind(), rapido = B_Novo->kind();
    for (ui::Component* comp : components()) {
        auto* c = dynamic_cast<ui::Control*>(comp);
        if (!c) continue;
        if (c->isA<ui::DbEdit>() || c->isA<ui::DbLookupCombo>() || c->isA<ui::DbMemo>() || c->isA<ui::ComboBox>() ||
            c->isA<ui::Edit>() || c->isA<ui::DateEdit>()) {
            c->setEnabled(false);
            c->setColor(ui::clMenu);
        } else if (c->isA<ui::DbRadioGroup>()) {
            // Radio groups are disabled but keep their colour, unlike the edits above.
            c->setEnabled(false);
        } else if (auto* b = dynamic_cast<ui::Button*>(c)) {
            if (b->kind() == rapido) b->setEnabled(b == B_Novo || b == B_Grava || b == B_Sair);
            else if (b->kind() == botao) b->setEnabled(b == b_reabrir);
        }
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_reabrirClick() {
    // The popup item also arrives here, through b_reabrir->click(), so the state set by the
    // workflow methods is checked before anything runs.
    if (!b_reabrir->enabled()) return;
    validarNota();
    verificaWorkflow();
}

// ---- Checks of the closing, reopening and title paths ---------------------------------

bool TF_Nota_Entrada_Detalhe_Novo::VerificaApuracaoFechada(double sequencialNotaEntrada) {
    // Each subquery counts a match when the invoice appears in the tax view and its entry date
    // falls in a period of the company that has a closing date. BETWEEN includes the first and
    // last day. A period without a closing date does not count.
    auto contagem = abre(
        {"/*PRG# 1754*/ SELECT",
         "  (SELECT COUNT(*) FROM KALDO_FIS.V_NOTA_ENTRADA_ICMS V",
         "     JOIN KALDO_FIS.APURACAO_ICMS A ON A.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
         "      AND N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL AND A.DATA_FECHAMENTO IS NOT NULL",
         "    WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) APURACAO_ICMS_IPI,",
         "  (SELECT COUNT(*) FROM KALDO_FIS.V_NOTA_ENTRADA_PIS_COFINS V",
         "     JOIN KALDO_FIS.APURACAO_PIS_COFINS A ON A.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
         "      AND N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL AND A.DATA_FECHAMENTO IS NOT NULL",
         "    WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) APURACAO_PIS_COFINS",
         "  FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"nota", Value(sequencialNotaEntrada)}});
    // An unknown invoice gives no row at all, hence the isEmpty test before the fields are read;
    // it is reported as not closed.
    bool icms = !contagem->isEmpty() && contagem->fieldByName("APURACAO_ICMS_IPI").asInteger() > 0;
    bool pis = !contagem->isEmpty() && contagem->fieldByName("APURACAO_PIS_COFINS").asInteger() > 0;
    if (!icms && !pis) return false;
    ui::messageDlg(icms && pis ? "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período já "
                                 "estão fechadas. Por favor, reabra as apurações para prosseguir com a reabertura da Nota!"
                   : icms ? "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada. Por "
                            "favor, reabra a apuração para prosseguir com a reabertura da Nota!"
                          : "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está fechada. Por "
                            "favor, reabra a apuração para prosseguir com a reabertura da Nota!",
                   ui::MsgType::Error, ui::Buttons_OK);
    // True means that the reopening must not go on; the user has already been told which of the
    // two assessments is closed.
    return true;
}

// Stops the adding of payable titles while an item's cost apportionment diverges. When the
// category has the flag set to 1 all items are checked; otherwise just those with APLICACAO_DIRETA
// equal to 1.
void TF_Nota_Entrada_Detalhe_Novo::verificaDivergenciaRateioItem() {
    Value categoria = valor({"/*PRG# 1754*/ SELECT NVL(OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0)",
                             "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                            {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    bool porCategoria = inteiro(categoria) == 1;
    data::Query& itens = *Q_Item_Entrada;
    std::string lista;
    for (itens.first(); !itens.eof(); itens.next()) {
        data::Field* direta = itens.findField("APLICACAO_DIRETA");
        if (!porCategoria && !(direta && inteiro(direta->value()) == 1)) continue;
        // An empty warning means that the item's apportionment agrees. The other codes are joined
        // with commas, so items 100 and 200 appear in the message as "100,200".
        if (conferenciaRateioItem(itens).aviso.empty()) continue;
        if (!lista.empty()) lista += ",";
        lista += itens.fieldByName("CODIGO_MATERIAL").asString();
    }
    // The loop leaves the cursor at the end, so it is brought back to the first item before either
    // way out. The item the user had selected is not restored.
    itens.first();
    if (lista.empty()) return;
    ui::messageDlg("Existem os itens (" + lista +
                       ") com divergência de rateio de custo. Necessário ajustar antes de adicionar os títulos a pagar!",
                   ui::MsgType::Information, ui::Buttons_OK);
    throw rtl::Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::RetornaRessarcimentoAutomatico(std::string& ressarcimento) {
    Value modo = valor({"/*PRG# 1754*/ SELECT NVL(RESSARCIMENTO_AUTOMATICO, 'N') FROM KALDO_MAT.PARAMETRO_MATERIAIS",
                        " WHERE CODIGO_EMPRESA = :e"},
                       {{"e", campo("CODIGO_EMPRESA")}});
    // NVL covers a null column and this test covers a null result, so the caller gets "N" in both
    // cases.
    ressarcimento = modo.isNull() ? "N" : data::valueAsString(modo);
}

// The first item decides whether its taxes make the unit cost depend on the situations.
void TF_Nota_Entrada_Detalhe_Novo::atualizaDadosCustoMedioUnitario() {
    Value chave = chaveNota();
    data::Query& itens = *Q_Item_Entrada;
    auto reabre = [&] {
        itens.close();
        itens.paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
        itens.open();
    };
    reabre();
    if (itens.isEmpty()) return;
    // Runs one of the tax tests with a code from the current item, so the dataset must be on the
    // first item, where reabre leaves it. The SQL answers 1 or 0.
    auto sem = [&](std::initializer_list<std::string> sql, const char* codigo) {
        return inteiro(valor(sql, {{"c", itens.fieldByName(codigo).value()}})) > 0;
    };
    // One positive answer is enough, and the later queries are then not run. COUNT(*) = 0 makes a
    // code that is not registered, or a null one, answer 1, so an unknown situation leads to
    // recalculating. If none of the three answers 1, the items are left as they are.
    bool recalcula =
        sem({"/*PRG# 1754*/ SELECT CASE WHEN COUNT(*) = 0 OR MAX(NVL(CODIGO_TIPO_TRIBUTACAO, 0)) = 1 THEN 1 ELSE 0 END",
             "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :c"},
            "SITUACAO_TRIBUTARIA_IPI") ||
        sem({"/*PRG# 1754*/ SELECT CASE WHEN COUNT(*) = 0 OR MAX(NVL(CODIGO_TIPO_TRIBUTACAO, 0)) = 1",
             "       OR MAX(NVL(SUBSTITUICAO_TRIBUTARIA, 0)) = 1 THEN 1 ELSE 0 END",
             "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :c"},
            "CODIGO_SITUACAO_TRIBUTARIA") ||
        sem({"/*PRG# 1754*/ SELECT CASE WHEN COUNT(*) = 0 OR MAX(CASE WHEN NVL(CODIGO_TIPO_TRIBUTACAO, 0) = 1",
             "       AND TRIBUTADO_ALIQUOTA_ZERO <> 1 THEN 1 ELSE 0 END) = 1 THEN 1 ELSE 0 END",
             "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :c"},
            "SITUACAO_TRIBUTARIA_PIS");
    if (!recalcula) return;
    // Loads the items afresh, so the recalculation starts from the stored values and from the
    // first row.
    reabre();
    solicita_boletim_ocorrencia = 0;
    TF_Nota_Entrada_Detalhe_Item_Novo& janela = JanelaItemNotaEntrada(*this, browser_.Q_ConfigKaldo);
    for (itens.first(); !itens.eof(); itens.next()) {
        // Valor_Unitario belongs to the item window and works on the table handed to it here. It
        // runs between edit and post, so the values it sets are stored for each item before the
        // loop moves on.
        janela.MainTable = Q_Item_Entrada;
        itens.edit();
        janela.Valor_Unitario();
        itens.post();
    }
}
