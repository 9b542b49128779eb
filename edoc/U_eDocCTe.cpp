// The CT-e and trip tabs: their lists and grids, the entries that open the console on them,
// the CT-e selection, the page set-up when the user switches tabs, the trip CT-e of the load
// list on screen, and the trip tab's undo of a CT-e's billing.
#include "edoc/U_eDoc.h"
#include "edoc/ListasCTe.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Columns the two CT-e lists share: selection, document, state, mode and endorsement.
#define SEL_CTE "CASE WHEN C.SITUACAO IN ('P', 'D') AND NVL(CC.DOCUMENTO_MANUAL, 0) = 0 THEN 1 ELSE 0 END"
// The SUBSTR gives the package function's text a bounded width of 100 characters in the result
// set. Like the other fragments here, this is a literal pasted into the SELECT, so the query that
// uses it must name the CT-e table or view C.
#define SITUACAO_CTE "SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, 100)"
#define MODO_CTE "SUBSTR(KALDO_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100)"
// DECODE has no default, so a code other than A, P or C gives NULL: 'P' shows as Proc, an unlisted
// code as blank. A CT-e without an insurance row also comes out blank, because S is joined with a
// LEFT JOIN. The query must include SEGURO_EMITENTE, which supplies the alias S.
#define SITUACAO_AVERBACAO "DECODE(S.SITUACAO_AVERBACAO, 'A', 'Aut', 'P', 'Proc', 'C', 'Canc')"
// The first insurance row under the issuer's responsibility.
#define SEGURO_EMITENTE                                                                                               \
    "  LEFT JOIN KALDO_FIS.CTE_SEGURO S ON S.ID_CTE_SEGURO = (SELECT MIN(S2.ID_CTE_SEGURO) FROM KALDO_FIS.CTE_SEGURO S2" \
    " WHERE S2.ID_CTE = C.ID_CTE AND S2.RESPONSAVEL_SEGURO = 4)"

// The trip list's columns; the load list's text has them without the access key.
std::vector<std::string> colunasViagem(bool comChave) {
    // Each element is one line of SQL, and the caller appends its own FROM. That FROM must supply
    // the aliases C, V, CC, S, EMIT and DEST, or the statement does not parse. The last element
    // ends in a comma only when the access key follows; with comChave false a comma there would
    // stand right before FROM.
    std::vector<std::string> c = {
        "SELECT " SEL_CTE " SEL, NVL(C.MODELO_DOCUMENTO_FISCAL, '57') MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE,",
        "       C.NUMERO_DOCUMENTO, " SITUACAO_CTE " SITUACAO, C.ID_CATEGORIA_CTE, C.DESTINATARIO_ID_ENTIDADE,",
        "       DEST.NOME DESTINATARIO_RAZAO_SOCIAL, C.DATA_EMISSAO, C.VALOR_TOTAL_CARGA,",
        "       NVL(C.VALOR_PREST_SERVICO_TOTAL, 0) VALOR_PRESTACAO_SERVICO_TOTAL, C.USUARIO_CRIACAO, C.FORMA_EMISSAO,",
        "       KALDO.SO_NUMERO(EMIT.CPF_CNPJ) CNPJ, C.CODIGO_EMPRESA, " MODO_CTE " MODO, C.ID_CTE, V.ID_CTE_VIAGEM,",
        std::string("       NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, S.NUMERO_AVERBACAO, " SITUACAO_AVERBACAO
                    " SITUACAO_AVERBACAO") +
            (comChave ? "," : "")};
    if (comChave) c.push_back("       C.CHAVE_ACESSO");
    return c;
}

// The CT-e table with the two parties the trip lists show (the columns of KALDO_FIS.V_CTE they
// take): a join the planner can drive from the CT-e found, which the whole view is not.
#define CTE_EMITENTE_DESTINATARIO                                                                   \
    "  JOIN KALDO_FIS.CTE C ON C.ID_CTE = K.ID_CTE",                                                 \
        "  LEFT JOIN KALDO_VEN.ENTIDADE EMIT ON EMIT.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE",          \
        "  LEFT JOIN KALDO_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE"

} // namespace

namespace edoc {

// The closed CT-e under key 15, with their issuer and addressee.
std::vector<std::string> SqlCTe() {
    // The ids must be in KALDO.CLAUSULA_IN under key 15 before this text is opened; with none
    // there the list is empty. An id entered twice still gives one row, since IN only tests
    // membership. A CT-e with no protocol shows PROTOCOLO as " - ", because Oracle joins a NULL as
    // empty text. SEGURO_EMITENTE picks a single insurance row, so several policies do not repeat
    // the CT-e.
    return {
        "SELECT C.ID_CTE, NVL(C.MODELO_DOCUMENTO_FISCAL, '57') MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE,",
        "       C.NUMERO_DOCUMENTO, C.SITUACAO, C.FORMA_EMISSAO, C.CHAVE_ACESSO, C.CODIGO_EMPRESA, C.DATA_EMISSAO,",
        "       C.TIPO_CTE, C.DESTINATARIO_ID_ENTIDADE, DEST.NOME DESTINATARIO_RAZAO_SOCIAL, C.USUARIO_CRIACAO,",
        "       C.VALOR_TOTAL_CARGA, " SEL_CTE " SEL, C.ID_CTE ID_NOTA_FISCAL, " SITUACAO_CTE " SITUACAO_NOTA,",
        "       DECODE(C.TIPO_CTE, 0, 'Normal', 1, 'Complemento de Valores', 2, 'Anulação de Valores', 3, 'Substitutivo')",
        "         DESCRICAO_TIPO_CTE,",
        "       " MODO_CTE " MODO,",
        "       C.NUMERO_PROTOCOLO || ' - ' || TO_CHAR(C.DATA_AUTORIZACAO, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO,",
        "       C.NUMERO_PROTOCOLO_CANCELAMENTO || ' - ' || TO_CHAR(C.DATA_CANCELAMENTO, 'dd/mm/yyyy HH24:MI:SS')",
        "         PROTOCOLO_CANCELAMENTO,",
        "       KALDO.SO_NUMERO(E.CPF_CNPJ) CNPJ, E.NOME, NVL(C.VALOR_PREST_SERVICO_TOTAL, 0) VALOR_PREST_SERVICO_TOTAL,",
        "       NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, S.NUMERO_AVERBACAO, " SITUACAO_AVERBACAO " SITUACAO_AVERBACAO,",
        "       NULL LINHA_DIGITAVEL, NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO",
        "  FROM KALDO_FIS.CTE C",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE",
        "  LEFT JOIN KALDO_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE",
        "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
        SEGURO_EMITENTE,
        " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 15)",
        "   AND NVL(C.FECHADO, 0) = 1",
        " ORDER BY C.NUMERO_DOCUMENTO"};
}

// A CT-e travels on the last trip it was put on for an order, else on its own trip: the rows
// start from the CT-e of the listed trips by either road, and the CT-e's trip is checked on them.
std::vector<std::string> SqlViagem() {
    // An example of the trip rule: a CT-e has 10 as its own trip and orders on trips 10 and 12.
    // MAX gives 12, so it is listed only when 12 is under key 14; with just 10 there, K finds it
    // and the WHERE drops it. A CT-e with no order rows falls back to its ID_CTE_VIAGEM through
    // the NVL.
    std::vector<std::string> s = colunasViagem(true);
    // UNION, not UNION ALL: a CT-e reached both through an order and through its own trip must
    // enter K once, or the grid would show it twice. The last condition compares only the digits
    // of the two CPF_CNPJ, so punctuation does not matter, and a CT-e without an issuer is dropped
    // because a comparison with NULL is not true.
    s.insert(s.end(), {"  FROM (SELECT VP.ID_CTE FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
                  "         WHERE VP.ID_CTE_VIAGEM IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
                  "        UNION",
                  "        SELECT C2.ID_CTE FROM KALDO_FIS.CTE C2",
                  "         WHERE C2.ID_CTE_VIAGEM IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)) K",
                  CTE_EMITENTE_DESTINATARIO,
                  "  JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = NVL((SELECT MAX(VP.ID_CTE_VIAGEM)",
                  "       FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP WHERE VP.ID_CTE = C.ID_CTE), C.ID_CTE_VIAGEM)",
                  "  JOIN KALDO_VEN.ENTIDADE EV ON EV.ID_ENTIDADE = V.EMITENTE_ID_ENTIDADE",
                  "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
                  SEGURO_EMITENTE,
                  " WHERE V.ID_CTE_VIAGEM IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
                  "   AND NVL(C.FECHADO, 0) = 1",
                  "   AND KALDO.SO_NUMERO(EV.CPF_CNPJ) = KALDO.SO_NUMERO(EMIT.CPF_CNPJ)",
                  " ORDER BY C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO"});
    return s;
}

// A row per trip order of the list's invoices, read from the list's invoices.
std::vector<std::string> SqlViagemDoRomaneio() {
    // Unlike SqlViagem, this text takes a parameter, :sequencial_romaneio, which must be set
    // before each open. It reads no ids from CLAUSULA_IN and does not test FECHADO. A CT-e that
    // covers three invoices of the load list comes back as three rows.
    std::vector<std::string> s = colunasViagem(false);
    s.insert(s.end(), {"  FROM KALDO_MAT.NOTA_SAIDA NS",
                  "  JOIN KALDO_FIS.CTE_VIAGEM_PEDIDO K ON K.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA",
                  "  JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = K.ID_CTE_VIAGEM",
                  CTE_EMITENTE_DESTINATARIO,
                  "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
                  SEGURO_EMITENTE,
                  " WHERE NS.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"});
    return s;
}

} // namespace edoc

// Lists, grids and events of the CT-e and trip tabs; the trip tab is the page in front by design.
void TF_eDoc::criaAbasCTe() {
    // Q_Cte, Q_Viagem, Q_CTeSelecionado, Q_Romaneio, the two grids and btnDocumentos must exist
    // before this runs, since it only fills them in; the other queries and the undo button are
    // created here.
    Q_Cte->sql = edoc::SqlCTe();
    // This is only the starting text of Q_Viagem: habilitaEdoc_Nfe_Cte replaces it with that of
    // Q_ViagemCteNfe once a load list with a trip is in front.
    Q_Viagem->sql = edoc::SqlViagem();
    Q_ViagemCteNfe = create<data::Query>("Q_ViagemCteNfe");
    // the trip of a load list: its CT-e with their keys too (the trip grid shows them)
    Q_ViagemCteNfe->sql = edoc::SqlViagemDoRomaneio();
    // The selection is whatever ids stand under key 1 at the moment of opening, which
    // selecionarCTe refills each time. ID_ENTIDADE_EMAIL follows TOMADOR_PAPEL: 3 gives the
    // addressee, 0 the sender, and a value outside 0 to 3 the TOMADOR_ID_ENTIDADE itself. MAX in
    // the invoice subquery keeps it to one value when the CT-e covers several invoices.
    Q_CTeSelecionado->sql = {
        "SELECT C.ID_CTE, C.SERIE, C.ESPECIE, C.NUMERO_DOCUMENTO, C.SITUACAO, C.CHAVE_ACESSO,",
        "       " SITUACAO_CTE " SITUACAO_NOTA, " MODO_CTE " MODO,",
        "       C.DESTINATARIO_ID_ENTIDADE, C.DEST_NOME DESTINATARIO_RAZAO_SOCIAL,",
        "       C.TOMADOR_ID_ENTIDADE, C.TOM_NOME TOMADOR_RAZAO_SOCIAL,",
        "       C.RECEBEDOR_ID_ENTIDADE, C.RECEB_NOME RECEBEDOR_RAZAO_SOCIAL,",
        "       C.EXPEDIDOR_ID_ENTIDADE, C.EXPED_NOME EXPEDIDOR_RAZAO_SOCIAL,",
        "       C.REMETENTE_ID_ENTIDADE, C.REM_NOME REMETENTE_RAZAO_SOCIAL, C.FORMA_EMISSAO, C.TOMADOR_PAPEL, C.CODIGO_EMPRESA,",
        "       C.EMIT_NOME EMITENTE_RAZAO_SOCIAL, C.EMIT_CIDADE || ' - ' || C.EMIT_UF EMITENTE_CIDADE,",
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE,",
        "              3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE) ID_ENTIDADE_EMAIL,",
        "       (SELECT MAX(NS.ID_NOTA_FISCAL) FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
        "          JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
        "         WHERE VP.ID_CTE = C.ID_CTE) ID_NOTA_FISCAL,",
        "       C.EMITENTE_ID_ENTIDADE, CF.SEQUENCIAL_CARTA_FRETE, NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL,",
        "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.CTE_CARTA_FRETE_EMISSAO CE",
        "                          WHERE CE.ID_CTE_CARTA_FRETE = CF.SEQUENCIAL_CARTA_FRETE) THEN 1 ELSE 0 END IMPRESSA,",
        "       NULL LINHA_DIGITAVEL, NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO,",
        "       NVL(CC.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) DOCUMENTO_EMITIDO_FORA_SISTEMA",
        "  FROM KALDO_FIS.V_CTE C",
        "  LEFT JOIN KALDO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
        "  LEFT JOIN KALDO_FIS.CTE_CARTA_FRETE CF ON CF.ID_CTE = C.ID_CTE",
        " WHERE C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        " ORDER BY C.NUMERO_DOCUMENTO"};
    // Besides finding the trip, this query acts as a flag: notasNaoAutorizadasCTe and
    // desfazerFaturamentoCTe test whether it is open with rows to know that the console is working
    // on a load list that has CT-e. Closing it elsewhere would change what both of them do.
    Q_VerificaFat_NFe_CTe = create<data::Query>("Q_VerificaFat_NFe_CTe");
    Q_VerificaFat_NFe_CTe->sql = {"SELECT VP.ID_CTE_VIAGEM",
                                  "  FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
                                  "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
                                  "  JOIN KALDO_FIS.CTE C ON C.ID_CTE = VP.ID_CTE",
                                  " WHERE NS.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};
    Q_buscaNotaporCte = create<data::Query>("Q_buscaNotaporCte");
    Q_buscaNotaporCte->sql = {"SELECT NF.SITUACAO, NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO",
                              "  FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
                              "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA",
                              "  JOIN KALDO_FIS.CTE C ON C.ID_CTE = VP.ID_CTE",
                              "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
                              " WHERE VP.ID_CTE = :id_cte",
                              " ORDER BY NF.NUMERO_DOCUMENTO"};

    // The formats are set on every open, so they also hold after Q_Viagem has been given its other
    // SQL text.
    Q_Cte->afterOpen = [this](data::Dataset& q) { Q_CteAfterOpen(q); };
    Q_Viagem->afterOpen = [this](data::Dataset& q) { Q_ViagemAfterOpen(q); };
    // This fires on every row move and also when the list is reopened; the handler compares the
    // load list with the last one handled, so the trip and MDF-e lookups are not repeated.
    Q_Romaneio->afterScroll = [this](data::Dataset&) { Q_RomaneioAfterScroll(); };
    PageControl1->onChange = [this] { PageControl1Change(); };

    // The trip tab's undo.
    auto* pnl = create<ui::Panel>("pnlBotoesViagem", TabSheetViagem);
    pnl->setAlign(ui::Align::Bottom);
    btnDesfazerFaturamentoCTe = create<ui::Button>("btnDesfazerFaturamentoCTe", pnl, "Desfazer Manifestação");
    btnDesfazerFaturamentoCTe->onClick = [this] { btnDesfazerFaturamentoCTeClick(); };

    // "Documentos" of the CT-e and trip tabs opens the CT-e documents window.
    auto documentos = btnDocumentos->onClick;
    // The former handler is copied before the assignment and captured by value. Capturing the
    // button and reading its onClick at click time would make the new handler call itself without
    // end. The copy may be empty, hence the test before calling it.
    btnDocumentos->onClick = [this, documentos] {
        if (abaCTeAtiva()) imprimirDocumentosCTe();
        else if (documentos) documentos();
    };

    // The grids: document number fifth, then the trip grid's trip and category columns.
    for (ui::Grid* g : {cxGridCTeAvulso, cxGridViagem}) {
        ui::GridView* v = g->view();
        bool viagemGrade = g == cxGridViagem;
        // The loop runs over a copy of the column list, because removeColumn changes the list
        // being walked. SEL survives with the set-up it already has; the rest are removed so that
        // they can be added again in the order wanted below.
        for (ui::GridColumn* c : std::vector<ui::GridColumn*>(v->columns()))
            if (c->fieldName != "SEL") v->removeColumn(c);
        std::vector<std::pair<const char*, const char*>> colunas = {
            {"MODELO_DOCUMENTO_FISCAL", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"}};
        if (viagemGrade) colunas.push_back({"ID_CTE_VIAGEM", "Viagem"});
        // The two lists name the described state differently, SITUACAO for the trip and
        // SITUACAO_NOTA for the other. In SqlCTe the field SITUACAO is the bare letter, so binding
        // the same name in both grids would show "A" instead of its description.
        colunas.push_back({viagemGrade ? "SITUACAO" : "SITUACAO_NOTA", "Situação"});
        colunas.push_back({"MODO", "Modo"});
        if (!viagemGrade) colunas.push_back({"DESCRICAO_TIPO_CTE", "Tipo Cte"});
        if (viagemGrade) colunas.push_back({"ID_CATEGORIA_CTE", "Cat"});
        for (auto c : std::initializer_list<std::pair<const char*, const char*>>{
                 {"NUMERO_AVERBACAO", "Averbação"}, {"SITUACAO_AVERBACAO", "Sit"},
                 {"DESTINATARIO_ID_ENTIDADE", "Destinatário"}, {"DESTINATARIO_RAZAO_SOCIAL", "Razão Social"},
                 {"DATA_EMISSAO", "Emissão"}})
            colunas.push_back(c);
        // The total also has two names: VALOR_PRESTACAO_SERVICO_TOTAL in the trip texts and
        // VALOR_PREST_SERVICO_TOTAL in SqlCTe. A rename in one query must be followed here and in
        // the afterOpen handlers.
        colunas.push_back({viagemGrade ? "VALOR_PRESTACAO_SERVICO_TOTAL" : "VALOR_PREST_SERVICO_TOTAL", "Valor Total"});
        colunas.push_back({"USUARIO_CRIACAO", "Usuário Criação"});
        colunas.push_back({"ID_CTE", "ID"});
        colunas.push_back({"CHAVE_ACESSO", "Chave Acesso"});
        // The added columns are read-only, which leaves SEL as the one column this set-up does not
        // lock. ID_CTE must stay among them, since selecionarCTeDaGrade reads the id from that
        // column's text.
        for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo)->readOnly = true;
    }
    PageControl1->setActivePage(TabSheetViagem);
}

// Entries ----------------------------------------------------------------------------------

void TF_eDoc::prepararAbaCTe(ui::TabSheet* aba) {
    // All pages are hidden first and then one is shown, so the result does not depend on which
    // tabs an earlier entry left visible.
    for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
    aba->setTabVisible(true);
    btnExportaRomaneioExcel->hide();
    BtnCertificados->hide();
    btnTermoCompromisso->hide();
    btnComprovante->hide();
    Panel1->show();
    btnDocumentos->show();
    lblDanfe->setCaption("DACTE");
}

// Company and CNPJ are read from the list's current row, so the list must be open and have one;
// both entries return on an empty list before calling this. When Q_Parametros has no row, the
// contingency reasons are loaded from an empty string instead of from a field with no record
// behind it.
void TF_eDoc::configurarAbaCTeAberta(data::Query& lista) {
    abrirParametros(lista.fieldByName("CODIGO_EMPRESA").asInteger());
    configurarParametrosEdoc(lista.fieldValue("CNPJ"));
    VerificaVencimentoCertificado("cte");
    carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                         : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
    carregarModosCTe();
}

// The caller must have put the ids under key 15 beforehand. With an empty list the user gets the
// warning and the window is never shown, so nothing after showModal may be counted on in that
// case.
void TF_eDoc::gerenciarCTe() {
    prepararAbaCTe(TabSheetCTe);
    PageControl1->setActivePage(TabSheetCTe);
    // Closing first makes the open read the ids that are under key 15 now, not the rows of an
    // earlier entry.
    Q_Cte->close();
    Q_Cte->open();
    if (Q_Cte->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    configurarAbaCTeAberta(*Q_Cte);
    showModal();
}

// Works like gerenciarCTe, but from the trips under key 14, and it also looks for the trip's MDF-e
// before the window is shown.
void TF_eDoc::gerenciarViagem() {
    prepararAbaCTe(TabSheetViagem);
    Q_Viagem->close();
    Q_Viagem->open();
    if (Q_Viagem->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    configurarAbaCTeAberta(*Q_Viagem);
    // The trip taken as selected is that of the first row, so the cursor is put there before
    // ID_CTE_VIAGEM is read.
    Q_Viagem->first();
    v_sequencial_viagem_selecionada = Q_Viagem->fieldByName("ID_CTE_VIAGEM").asInteger();
    // The load list comes first and the trip second, with 0 for the one not in use;
    // Q_RomaneioAfterScroll makes the opposite call, with the load list and a trip of 0.
    verificaMDFeViagem(0, v_sequencial_viagem_selecionada);
    showModal();
}

// Selection ------------------------------------------------------------------------------

data::Query* TF_eDoc::selecionarCTe() {
    // Key 1 has to be emptied here because selecionarCTeDaGrade only adds to it: without this,
    // CT-e ticked in the previous operation would be sent or cancelled again along with the new
    // ones.
    U_KALDO::LimpaClausulaIn(1);
    // Any page other than TabSheetCTe reads the trip grid, so callers should be on one of the two
    // CT-e tabs.
    if (PageControl1->activePage() == TabSheetCTe) selecionarCTeAvulso();
    else selecionarCTeViagem();
    // The returned query is the shared Q_CTeSelecionado, not a copy. Another call reopens it, so a
    // reference kept from an earlier call then shows the new selection with its cursor moved.
    Q_CTeSelecionado->close();
    Q_CTeSelecionado->open();
    return Q_CTeSelecionado;
}

// The ticked rows the grid shows, in its order, under key 1 (the key is not cleared here).
void TF_eDoc::selecionarCTeDaGrade(ui::Grid& grade) {
    ui::GridView* v = grade.view();
    // With no dataset, or a closed one, nothing is added; since key 1 was just cleared, the
    // selection then comes out empty instead of failing.
    if (data::Dataset* ds = v->dataSet(); !ds || !ds->active()) return;
    auto* sel = v->columnByFieldName("SEL");
    auto* id = v->columnByFieldName("ID_CTE");
    // Both values are taken from the text of the rows on display, so a ticked row that a filter
    // hides is left out. SEL must show exactly "1": a display format or a check caption on that
    // column would leave the selection empty.
    for (int linha : v->displayRows())
        if (v->displayText(linha, sel) == "1")
            U_KALDO::InsereClausulaIn(1, Value(rtl::strToFloat(v->displayText(linha, id))));
}

void TF_eDoc::selecionarCTeAvulso() { selecionarCTeDaGrade(*cxGridCTeAvulso); }
void TF_eDoc::selecionarCTeViagem() { selecionarCTeDaGrade(*cxGridViagem); }

// findField is used, not fieldByName, because the names differ between the lists: a name the open
// query lacks is skipped. The format groups thousands and keeps two decimals, so 0 still shows
// both decimal places.
void TF_eDoc::Q_CteAfterOpen(data::Dataset& q) {
    for (const char* c : {"VALOR_PREST_SERVICO_TOTAL", "VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_TOTAL_CARGA"})
        if (data::Field* f = q.findField(c)) f->setDisplayFormat("#,0.00");
}

void TF_eDoc::Q_ViagemAfterOpen(data::Dataset& q) {
    for (const char* c : {"VALOR_TOTAL_CARGA", "VALOR_PRESTACAO_SERVICO_TOTAL"})
        if (data::Field* f = q.findField(c)) f->setDisplayFormat("#,0.00");
}

// Tab switching and the load list's trip ------------------------------------------------

void TF_eDoc::PageControl1Change() { configurarAbaAtiva(); }

void TF_eDoc::configurarAbaAtiva() {
    ui::TabSheet* aba = PageControl1->activePage();
    auto mostra = [](std::initializer_list<ui::Control*> cs, bool v) {
        for (ui::Control* c : cs) c->setVisible(v);
    };
    if (aba == TabSheetViagem) {
        // A value other than 0 means verificarViagemRomaneio has found a trip and
        // habilitaEdoc_Nfe_Cte has put the text with :sequencial_romaneio into Q_Viagem. With 0
        // the query may still hold the key 14 text, which has no such parameter, so it is left as
        // it stands.
        if (v_sequencial_romaneio_viagem != 0) {
            Q_Viagem->close();
            Q_Viagem->paramByName("sequencial_romaneio").setInteger(v_sequencial_romaneio_viagem);
            Q_Viagem->open();
        }
        // With no trip rows the method returns before touching any button, label or mode, because
        // the CNPJ below comes from the current row.
        if (!Q_Viagem->active() || Q_Viagem->isEmpty()) return;
        mostra({btnComprovante, btnTermoCompromisso, btnEncerra, BtnCertificados}, false);
        mostra({btnDocumentos, btnPreview, btnExporta, btnInutiliza}, true);
        lblDanfe->setCaption("DACTE");
        lblDanfe->setLeft(273);
        btnImprime->setLeft(274);
        configurarParametrosEdoc(Q_Viagem->fieldValue("CNPJ"));
        carregarModosCTe();
        // The status query comes after carregarModosCTe, which resets the combo to item 0;
        // exibirStatusServicoCTe then puts it on the mode the manager reports. In the other order
        // the reported mode would be lost.
        consultarStatusServicoCTe();
    } else if (aba == TabSheetRomaneio) {
        mostra({btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnExporta, btnInutiliza}, true);
        mostra({btnEncerra, BtnCertificados}, false);
        // The load list's documents are NF-e: their label is the DANFE's.
        lblDanfe->setCaption("DANFE");
        lblDanfe->setLeft(273);
        btnImprime->setLeft(274);
        configurarParametrosEdoc(Value());
        carregarModosNFe();
    } else if (aba == TabSheetMDFe) {
        Q_MDFe->close();
        Q_MDFe->open();
        mostra({btnInserirCondutor, btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnInutiliza,
                BtnCertificados},
               false);
        mostra({btnEncerra, btnExporta}, true);
        lblDanfe->setCaption("DAMDFE");
        lblDanfe->setLeft(350);
        btnImprime->setLeft(351);
        // Unlike on the trip tab, the buttons and label are already set for MDF-e when an empty
        // list ends the work; only the steps that need a row or the manager are skipped.
        if (Q_MDFe->isEmpty()) return;
        configurarParametrosEdoc(Q_MDFe->fieldValue("EMITENTE_CNPJ"));
        carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                             : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
        carregarModosMDFe();
        consultarStatusServicoMDFe();
    }
}

// The query is left open after the check, because later steps read its being open with rows as the
// sign of a load list with CT-e. The two fields are stored before habilitaEdoc_Nfe_Cte, and
// configurarAbaAtiva uses v_sequencial_romaneio_viagem to reopen the trip list.
void TF_eDoc::verificarViagemRomaneio(std::int64_t sequencial_romaneio) {
    Q_VerificaFat_NFe_CTe->close();
    Q_VerificaFat_NFe_CTe->paramByName("sequencial_romaneio").setInteger(sequencial_romaneio);
    Q_VerificaFat_NFe_CTe->open();
    if (Q_VerificaFat_NFe_CTe->isEmpty()) return;
    v_id_viagem_romaneio = Q_VerificaFat_NFe_CTe->fieldByName("ID_CTE_VIAGEM").asInteger();
    v_sequencial_romaneio_viagem = sequencial_romaneio;
    habilitaEdoc_Nfe_Cte(sequencial_romaneio);
}

void TF_eDoc::habilitaEdoc_Nfe_Cte(std::int64_t sequencial_romaneio) {
    Q_Viagem->close();
    // The text must be replaced before the parameter is set, since :sequencial_romaneio exists
    // only in this one. The replacement stays in force for the later opens of Q_Viagem, including
    // those of configurarAbaAtiva and atualizarSelecaoCTe.
    Q_Viagem->sql = Q_ViagemCteNfe->sql;
    Q_Viagem->paramByName("sequencial_romaneio").setInteger(sequencial_romaneio);
    Q_Viagem->open();
    if (!Q_Viagem->isEmpty()) TabSheetViagem->setTabVisible(true);
}

void TF_eDoc::Q_RomaneioAfterScroll() {
    if (!Q_Romaneio->active() || Q_Romaneio->isEmpty()) return;
    std::int64_t romaneio = Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
    // The last load list handled is kept as a double, hence the cast. Moving from 500 to 501 runs
    // the lookups once; a later scroll event still on 501 returns here. The field is updated
    // before the lookups, so an event raised during them stops here too.
    if (double(romaneio) == v_sequencial_romaneio_selecionado) return;
    v_sequencial_romaneio_selecionado = double(romaneio);
    verificarViagemRomaneio(romaneio);
    verificaMDFeViagem(romaneio, 0);
}

// The trip tab's undo of a CT-e's billing -------------------------------------------

void TF_eDoc::btnDesfazerFaturamentoCTeClick() {
    // Permission, selection check and confirmation all come before the first change. Answering no
    // raises Abort, which ends the click without an error message.
    U_KALDO::VerificaPermissaoCTe();
    verificaSelecaoFaturamento(*selecionarCTe());
    if (ui::messageDlg("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    habilitarBotoes(false, false);
    try {
        // The walk goes over Q_Viagem instead of the selection because the undo needs
        // ID_CTE_VIAGEM, a column Q_CTeSelecionado does not have.
        for (Q_Viagem->first(); !Q_Viagem->eof(); Q_Viagem->next())
            if (Q_Viagem->fieldByName("SEL").asInteger() == 1)
                desfazerFaturamentoCTe(Q_Viagem->fieldByName("ID_CTE_VIAGEM").asInteger(),
                                       Q_Viagem->fieldByName("ID_CTE").asInteger());
    } catch (...) {
        // Each CT-e is committed by its own call, so those undone before the failure stay undone.
        // The list is reopened to show that, with the selection marked again, and the error goes
        // on to the caller.
        habilitarBotoes(true, false);
        atualizarSelecaoCTe(*selecionarCTe());
        throw;
    }
    ui::messageDlg("Processamento Concluído!", MsgType::Information, ui::Buttons_OK);
    atualizarSelecao(*selecionarNFe());
    habilitarBotoes(true, false);
}

void TF_eDoc::desfazerFaturamentoCTe(std::int64_t id_viagem, std::int64_t id_cte) {
    data::Query q;
    // The open load-list query decides the procedure. For a load list the trip is not passed at
    // all; otherwise the trip and CT-e go together. The COMMIT inside each block makes every CT-e
    // a transaction of its own.
    if (Q_VerificaFat_NFe_CTe->active() && !Q_VerificaFat_NFe_CTe->isEmpty()) {
        q.sql = {"BEGIN", "  KALDO_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO(0, :p_id_cte);", "  COMMIT;", "END;"};
    } else {
        q.sql = {"BEGIN", "  KALDO_FIS.PKG_CTE.DESFATURAR_CTE(:p_id_viagem, :p_id_cte);", "  COMMIT;", "END;"};
        // Set only in this branch: the other block has no :p_id_viagem to bind.
        q.paramByName("p_id_viagem").setInteger(id_viagem);
    }
    q.paramByName("p_id_cte").setInteger(id_cte);
    q.execSql();
}
