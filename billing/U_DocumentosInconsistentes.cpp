/*
 * Builds a query over outgoing invoices whose optional conditions sit between named comment marks,
 * shows it in a read-only grid and passes the result to the billing window. The constructor
 * prepares SQL, grid and button; the two parameters and the choice of conditions belong to the
 * caller. The button copies the load lists found into in-clause set 99, runs the billing window's
 * search with its state boxes ticked, then writes the found date range into that window's period
 * edits.
 */
#include "billing/U_DocumentosInconsistentes.h"

#include "billing/U_Faturamento.h"
#include "framework/routines/Chaves.h"

namespace {

// One block line: on between its (I) and (F) marks.
std::string bloco(const std::string& tag, const std::string& condicao) {
    return "   /*" + tag + "(I)*/ " + condicao + " /*" + tag + "(F)*/";
}

} // namespace

TF_DocumentosInconsistentes::TF_DocumentosInconsistentes(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_Consult_Form5(owner), f_(faturamento) {
    setCaption("Documentos Inconsistentes");
    B_Localiza->setCaption("Exibir Notas");
    B_Localiza->setHint("Exibir as notas inconsistentes na tela principal");
    b_detalhe->hide();
    b_imprime->hide();
    // An invoice counts as printed in situations C, R and I, and in G only when the order's
    // category has GERA_DOC_SEM_VALIDADE_FISCAL set; a null flag counts as 0.
    const std::string impressa =
        "(N2.SITUACAO IN ('C', 'R', 'I') OR (N2.SITUACAO = 'G' AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0))";
    // NVL turns a null ORIGEM into 'X', so such invoices are counted; a bare <> 'M' would drop
    // them.
    const std::string notasDoPedido =
        "FROM KALDO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NVL(N2.ORIGEM, 'X') <> 'M'";
    Q_DocumentosInconsistentes = create<data::Query>("Q_DocumentosInconsistentes");
    // The OVER () totals are computed inside Y, before the outer WHERE, so every row carries the
    // same four values. CRITERIO-FATURADO-02 therefore keeps all rows or none: with 5 invoices and
    // 4 printed in total, 4 < 5 keeps them all.
    Q_DocumentosInconsistentes->sql = {
        "/*PRG# 4405*/ SELECT Y.* FROM (",
        "SELECT X.*, SUM(X.NOTAS_PEDIDO) OVER () NOTAS_FISCAIS, SUM(X.IMPRESSAS_PEDIDO) OVER () NOTAS_IMPRESSAS,",
        "       MIN(X.DATA_ROMANEIO) OVER () MENOR_DATA, MAX(X.DATA_ROMANEIO) OVER () MAIOR_DATA",
        "  FROM (",
        "SELECT NVL(MD.CODIGO_MODELO, MC.CODIGO_MODELO) MODELO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO,",
        "       NS.SEQUENCIAL_ROMANEIO, SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO,",
        "       DECODE(NVL(P.REENTREGA, 0), 1, 'Sim', 'Não') REENTREGA, NF.CODIGO_ENTIDADE_DEST, NF.NOME_DEST,",
        "       NF.DATA_EMISSAO, TRUNC(R.DATA) DATA_ROMANEIO,",
        "       (SELECT COUNT(*) " + notasDoPedido + ") NOTAS_PEDIDO,",
        "       (SELECT COUNT(*) " + notasDoPedido + " AND " + impressa + ") IMPRESSAS_PEDIDO",
        "  FROM KALDO_MAT.NOTA_SAIDA NS",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO)",
        "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
        "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ESPECIE = NF.ESPECIE",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MC ON MC.ESPECIE = CP.ESPECIE",
        " WHERE NS.ORIGEM = 'A'",
        "   AND NS.CODIGO_EMPRESA = :codigo_empresa",
        bloco("CRITERIO-DATA-SAIDA",
              "AND NS.DATA_SAIDA >= :data_faturamento AND NS.DATA_SAIDA < :data_faturamento + 1"),
        bloco("CRITERIO-EMISSAO-NORMAL", "AND NF.FORMA_EMISSAO = 1"),
        bloco("CRITERIO-FATURADO", "AND P.SITUACAO = 'F'"),
        bloco("CRITERIO-AUTORIZADO", "AND NF.SITUACAO = 'A'"),
        bloco("CRITERIO-DIGITACAO", "AND NF.SITUACAO = 'D'"),
        bloco("CRITERIO-PROCESSAMENTO", "AND NF.SITUACAO = 'P'"),
        bloco("CRITERIO-CONTINGENCIA", "AND NF.SITUACAO = 'P'"),
        bloco("CRITERIO-EMISSAO-CONTINGENCIA", "AND NF.FORMA_EMISSAO IN (2, 3, 4, 5)"),
        bloco("CRITERIO-CONTINGENCIA-ANTERIORES", "AND NS.DATA_SAIDA < :data_faturamento"),
        bloco("CRITERIO-DENEGADO", "AND NF.SITUACAO = 'G'"),
        bloco("CRITERIO-CANCELADA", "AND NF.SITUACAO = 'C'"),
        ") X",
        ") Y",
        " WHERE 1 = 1",
        bloco("CRITERIO-FATURADO-02", "AND Y.NOTAS_IMPRESSAS < Y.NOTAS_FISCAIS"),
        " ORDER BY Y.NUMERO_DOCUMENTO"};
    DS_DocumentosInconsistentes = create<data::DataSource>("DS_DocumentosInconsistentes");
    DS_DocumentosInconsistentes->setDataSet(Q_DocumentosInconsistentes);
    grdDocumentos = create<ui::Grid>("grdDocumentos", this);
    grdDocumentos->setAlign(ui::Align::Client);
    grdDocumentos->setDataSource(DS_DocumentosInconsistentes);
    for (auto [campo, rotulo] :
         {std::pair{"MODELO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"},
          {"SEQUENCIAL_ROMANEIO", "Romaneio"}, {"SITUACAO_NOTA", "Situação"}, {"MODO", "Modo"},
          {"REENTREGA", "Reentrega"}, {"CODIGO_ENTIDADE_DEST", "Destinatário"}, {"NOME_DEST", "Razão Social"},
          {"DATA_EMISSAO", "Emissão"}})
        grdDocumentos->addColumn(campo, rotulo);
    grdDocumentos->setReadOnly(true);
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
}

void TF_DocumentosInconsistentes::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    auto& q = *Q_DocumentosInconsistentes;
    // Set 99 is emptied first so that load lists from an earlier use do not mix with these.
    U_KALDO::LimpaClausulaIn(99);
    for (q.first(); !q.eof(); q.next()) U_KALDO::InsereClausulaIn(99, q.fieldValue("SEQUENCIAL_ROMANEIO"));
    for (ui::CheckBox* cb : {f_.cbPendentes, f_.cbAptos, f_.cbFaturados, f_.cbAutorizados}) cb->setChecked(true);
    f_.SetexibindoNotasPaineis(1);
    f_.b_executaClick();   // "Localiza" of the billing window's active tab
    // A nonzero value keeps the billing window's timer from running its own search over this
    // result; it is set again once the search has run.
    f_.SetexibindoNotasPaineis(1);
    if (!q.isEmpty()) {
        // The loop above ended past the last row, so the cursor goes back to a record before the
        // fields are read. Any row would do, since the two dates are the same on all.
        q.last();
        f_.DataInicial->setDate(q.fieldByName("MENOR_DATA").asDateTime());
        f_.DataFinal->setDate(q.fieldByName("MAIOR_DATA").asDateTime());
    }
    close();
}
