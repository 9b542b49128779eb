// The MDF-e tab: its list and selection, the entry from the billing window, the service
// status and emission mode, the send of a lot and the resolve of MDF-e left in processing,
// the writes of each result, and the MDF-e of the load list or trip the console shows.
#include <cctype>

#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The MDF-e list's columns; `sel` is the initial mark.
std::vector<std::string> colunasMDFe(const char* sel) {
    // Ends without a FROM, which the callers append through junta; a caller may first add columns
    // of its own, starting with a comma. NVL on each count keeps one null from making the whole
    // total null: 3 CT-e, a null, 2 NF-e and a null give 5.
    return {std::string("SELECT M.*, ") + sel + " SEL, 'MDF' ESPECIE,",
            "       SUBSTR(KALDO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE), 1, 100) DESCRICAO_SITUACAO,",
            "       SUBSTR(KALDO_FIS.PKG_MDFE.DESCRICAO_FORMA_EMISSAO(M.FORMA_EMISSAO), 1, 100) MODO,",
            "       SUBSTR(KALDO_FIS.PKG_MDFE.DESCRICAO_TIPO_EMITENTE(M.TIPO_EMITENTE), 1, 100) DESCRICAO_TIPO_EMITENTE,",
            "       NVL(M.QUANTIDADE_CTE, 0) + NVL(M.QUANTIDADE_CT, 0) + NVL(M.QUANTIDADE_NFE, 0) + NVL(M.QUANTIDADE_NF, 0)",
            "         TOTAL_QUANTIDADE_DOC,",
            "       NULL LINHA_DIGITAVEL"};
}

std::vector<std::string> junta(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

// The line break goes between lines and not after the last one: A and B become A, CR LF, B. An
// empty vector gives an empty text.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

// The first 1800 characters of a reply, trimmed, for the return log.
std::string trecho(const std::string& texto) { return rtl::trim(rtl::copy(texto, 1, 1800)); }

} // namespace

// Creates the queries the rest of the tab works with, so it has to run before the other MDF-e
// methods. The list query, the trip query, the grid, the panel and the tab sheet it uses must
// exist by then.
void TF_eDoc::criaAbaMDFe() {
    // The list starts with its rows marked (SEL = 1) and takes the MDF-e whose ids the opener has
    // put under key 16, as long as their closing state is 'F'.
    Q_MDFe->sql = junta(colunasMDFe("1"), {"  FROM KALDO_FIS.V_MDFE M",
                                            " WHERE M.ID_MDFE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 16)",
                                            "   AND M.SITUACAO_FECHAMENTO = 'F'",
                                            " ORDER BY M.NUMERO_MDFE"});
    Q_MDFe->afterOpen = [this](data::Dataset& q) { Q_MDFeAfterOpen(q); };
    // Holds the second form of the list's SQL, which habilitaEdocViagem copies into Q_MDFe. Its
    // rows start unmarked.
    Q_MDFeRomaneioViagem = create<data::Query>("Q_MDFeRomaneioViagem");
    // A load list that has a master is looked up by the master's number: list 120 under master 100
    // finds the MDF-e of 100. Without a master the subquery is null and NVL falls back to the
    // list's own number.
    Q_MDFeRomaneioViagem->sql = junta(
        colunasMDFe("0"),
        {"  FROM KALDO_FIS.V_MDFE M",
         " WHERE (M.SEQUENCIAL_ROMANEIO = NVL((SELECT R.SEQUENCIAL_ROMANEIO_MESTRE FROM KALDO_VEN.ROMANEIO R",
         "                                      WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO), :SEQUENCIAL_ROMANEIO)",
         "        OR M.ID_CTE_VIAGEM = :ID_CTE_VIAGEM)",
         "   AND M.SITUACAO_FECHAMENTO = 'F'",
         " ORDER BY M.NUMERO_MDFE"});
    // Reads the ids selecionarMDFe puts under key 1. The added column joins date and time with a
    // T; in Oracle a null authorisation date leaves just the T, not a null.
    Q_MDFeSelecionado = create<data::Query>("Q_MDFeSelecionado");
    Q_MDFeSelecionado->sql =
        junta(colunasMDFe("1"), {"       , TO_CHAR(M.DATA_AUTORIZACAO, 'YYYY-MM-DD') || 'T' ||",
                                 "         TO_CHAR(M.DATA_AUTORIZACAO, 'HH24:MI:SS') DATA_HORA_EVENTO",
                                 "  FROM KALDO_FIS.V_MDFE M",
                                 " WHERE M.ID_MDFE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                                 " ORDER BY M.NUMERO_MDFE"});
    // Follows the same master rule as the list SQL above, so that the test in verificaMDFeViagem
    // and the list opened after it look for the same load list or trip. It does not filter on the
    // closing state, so it can find an MDF-e that the list leaves out.
    Q_VerificaFatVia_MDFe = create<data::Query>("Q_VerificaFatVia_MDFe");
    Q_VerificaFatVia_MDFe->sql = {
        "SELECT M.ID_MDFE FROM KALDO_FIS.MDFE M",
        " WHERE M.SEQUENCIAL_ROMANEIO = NVL((SELECT R.SEQUENCIAL_ROMANEIO_MESTRE FROM KALDO_VEN.ROMANEIO R",
        "                                     WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO), :SEQUENCIAL_ROMANEIO)",
        "UNION",
        "SELECT M.ID_MDFE FROM KALDO_FIS.MDFE M WHERE M.ID_CTE_VIAGEM = :ID_CTE_VIAGEM"};
    Q_MDFeDocumentos = create<data::Query>("Q_MDFeDocumentos");
    Q_MDFeDocumentos->sql = {"SELECT DISTINCT M.ID_MDFE, M.SITUACAO_MDFE,",
                             "       KALDO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE) DESCRICAO_SITUACAO",
                             "  FROM KALDO_FIS.MDFE_DOCUMENTO D",
                             "  JOIN KALDO_FIS.MDFE M ON M.ID_MDFE = D.ID_MDFE",
                             " WHERE (:ID_CTE = 0 AND D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL)",
                             "    OR (:ID_NOTA_FISCAL = 0 AND D.ID_CTE = :ID_CTE)",
                             " ORDER BY M.ID_MDFE DESC"};
    // Works on the load lists under key 14. For a transshipment the number returned is the
    // master's, while the note counts still belong to the list itself. A note with a null
    // situation counts as 'G', that is, as pending.
    Q_RomaneioEnvioMonitoramentoViagem = create<data::Query>("Q_RomaneioEnvioMonitoramentoViagem");
    Q_RomaneioEnvioMonitoramentoViagem->sql = {
        "SELECT NVL(P.UTILIZA_MONITORAMENTO_VIAGEM, 0) UTILIZA_MONITORAMENTO_VIAGEM,",
        "       CASE WHEN NVL(R.TRANSBORDO_CARGA, 0) = 1 THEN R.SEQUENCIAL_ROMANEIO_MESTRE ELSE R.SEQUENCIAL_ROMANEIO END",
        "         SEQUENCIAL_ROMANEIO,",
        "       R.POSSUI_ROMANEIO_TRANSBORDO,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "           AND NVL(NS.SITUACAO, 'G') = 'G') POSSUI_NOTA_PENDENTES,",
        "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "           AND NS.SITUACAO = 'I') POSSUI_NOTA_APROVADAS,",
        "       NVL(R.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        " WHERE R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
        "   AND P.UTILIZA_MONITORAMENTO_VIAGEM = 1",
        "   AND P.LAYOUT_INTEGRACAO IN ('T', 'A')"};

    // The mark is the one column left editable, and selecionarMDFe reads it back from the grid.
    // The field names must match the columns and aliases of colunasMDFe, which both forms of the
    // list share.
    auto* v = cxGridMDFe->view();
    auto* sel = v->addColumn("SEL", " ");
    sel->kind = ui::ColumnKind::CheckBox;
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_MDFE", "Documento"}, {"SEQUENCIAL_ROMANEIO", "Romaneio"},
             {"DESCRICAO_SITUACAO", "Situação"}, {"MODO", "Modo"}, {"DESCRICAO_TIPO_EMITENTE", "Tipo Emitente"},
             {"DATA_EMISSAO", "Emissão"}, {"VEICULO1_PLACA", "Placa"}, {"TOTAL_QUANTIDADE_DOC", "Qtde Doc."},
             {"TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Mercadoria"}, {"TOTAL_PESO_BRUTO_CARGA", "Peso Bruto"},
             {"ID_MDFE", "ID"}, {"CHAVE_ACESSO", "Chave Acesso"}})
        v->addColumn(campo, titulo)->readOnly = true;
    Q_Viagem->afterScroll = [this](data::Dataset&) { Q_ViagemAfterScroll(); };

    btnInserirCondutor = create<ui::Button>("btnInserirCondutor", Panel1, "Inserir Condutor");
    btnInserirCondutor->hide();
    btnInserirCondutor->onClick = [this] { btnInserirCondutorClick(); };
    btnObservacaoMDFe = create<ui::Button>("btnObservacaoMDFe", TabSheetMDFe, "Observações");
    btnObservacaoMDFe->setAlign(ui::Align::Bottom);
    btnObservacaoMDFe->onClick = [this] { btnObservacaoMDFeClick(); };
}

void TF_eDoc::Q_MDFeAfterOpen(data::Dataset& q) {
    // Runs again at each opening of the list, also after habilitaEdocViagem has exchanged its SQL;
    // a column that is not found is skipped.
    if (data::Field* f = q.findField("TOTAL_VALOR_MERCADORIA_TRANSP")) f->setDisplayFormat("#,0.00");
    if (data::Field* f = q.findField("TOTAL_QUANTIDADE_DOC")) f->setDisplayFormat("#,0");
}

// Entry --------------------------------------------------------------------------------------

void TF_eDoc::gerenciarMDFe() {
    // The loop hides all tabs, the MDF-e tab included, so that tab has to be shown again after it
    // and before it becomes the active page.
    for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
    TabSheetMDFe->setTabVisible(true);
    PageControl1->setActivePage(TabSheetMDFe);
    Panel4->show();
    for (ui::Control* c : std::initializer_list<ui::Control*>{btnEncerra, btnPreview, btnExporta}) c->show();
    for (ui::Control* c : std::initializer_list<ui::Control*>{btnInserirCondutor, btnComprovante, btnInutiliza, btnDocumentos,
                                                              btnTermoCompromisso, BtnCertificados, btnExportaRomaneioExcel})
        c->hide();
    lblDanfe->setCaption("DAMDFE");
    lblDanfe->setLeft(350);
    btnPreview->setLeft(351);
    btnImprime->setLeft(429);
    Q_MDFe->close();
    Q_MDFe->open();
    // Returns before the parameters are opened and the window is shown, since the company and the
    // issuer's CNPJ used below come from the list's current row.
    if (Q_MDFe->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    abrirParametros(Q_MDFe->fieldByName("CODIGO_EMPRESA").asInteger());
    configurarParametrosEdoc(Q_MDFe->fieldValue("EMITENTE_CNPJ"));
    VerificaVencimentoCertificado("mdfe");
    // Has to follow abrirParametros, as the reasons for contingency are read from the company's
    // parameter row; without such a row an empty text is passed.
    carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                         : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
    carregarModosMDFe();
    showModal();
}

// Selection ---------------------------------------------------------------------------------

void TF_eDoc::marcarTodosMDFe(int valor) {
    marcaGrade(*Q_MDFe, *cxGridMDFe, "NUMERO_MDFE", "NUMERO_MDFE", valor, false, false);
}

void TF_eDoc::inverterSelecaoMDFe() { marcaGrade(*Q_MDFe, *cxGridMDFe, "NUMERO_MDFE", "NUMERO_MDFE", 0, true, false); }

// Copies the marks from the grid to key 1 and reopens the selection query on them. With nothing
// marked, or the list closed, the result is an open, empty query and not a null pointer. The form
// owns the query and the next call reopens the same object, so a caller must not keep an earlier
// selection.
data::Query* TF_eDoc::selecionarMDFe() {
    // Ids left from an earlier selection would otherwise join this one.
    U_KALDO::LimpaClausulaIn(1);
    ui::GridView* v = cxGridMDFe->view();
    if (Q_MDFe->active()) {
        auto* sel = v->columnByFieldName("SEL");
        for (int linha : v->displayRows())
            if (v->displayText(linha, sel) == "1")
                U_KALDO::InsereClausulaIn(1, Value(data::valueAsFloat(v->value(linha, "ID_MDFE"))));
    }
    Q_MDFeSelecionado->close();
    Q_MDFeSelecionado->open();
    return Q_MDFeSelecionado;
}

// Puts the marks back after an operation has changed the documents. Reopening the list brings the
// new situations but also resets SEL to its initial value, which is 0 for the rows of a trip. An
// error here goes to the log and does not reach the caller, whose work is already done.
void TF_eDoc::remarcarSelecaoMDFe(data::Dataset& selecao) {
    try {
        data::Query* lista = queryAtiva();
        if (!lista) lista = Q_MDFe;
        lista->close();
        lista->open();
        if (data::Database* db = data::Database::find("Data_Base"); db && db->inTransaction()) db->rollback();
        try {
            for (selecao.first(); !selecao.eof(); selecao.next()) {
                // A document that no longer meets the list's conditions is passed over and the
                // walk goes on.
                if (!lista->locate("ID_MDFE", selecao.fieldValue("ID_MDFE"))) continue;
                lista->edit();
                lista->fieldByName("SEL").setInteger(1);
                lista->post();
            }
        } catch (const std::exception&) {
            // a row that cannot be marked ends the walk
        }
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clBlack);
    }
}

// Service status and emission mode ----------------------------------------------------

void TF_eDoc::carregarModosMDFe() {
    // The order of the two items matters: formaEmissaoMDFe and exibirStatusServicoMDFe take index
    // 0 as normal and index 1 as contingency.
    comboModo->clearItems();
    comboModo->setItems({"Normal", "Contingência"});
    comboModo->values = {"0", "0"};
    comboModo->setItemIndex(0);
}

edoc::TFormaEmissao TF_eDoc::formaEmissaoMDFe() const {
    // Code 2 is the value the UPDATE in setarFormaEmissaoMDFe tests before it stores a date and a
    // justification. Any index other than 1, also -1 for no selection, counts as normal emission.
    if (comboModo->itemIndex() == 1) return {2, "CONTINGENCIA", {}};
    return {1, "NORMAL", {}};
}

void TF_eDoc::consultarStatusServicoMDFe() {
    consultarStatusServicoDocumento("mdfe", [this](const std::string& r) { exibirStatusServicoMDFe(r); });
}

void TF_eDoc::exibirStatusServicoMDFe(const std::string& retorno) {
    edoc::StatusServico s = edoc::lerStatusMDFe(retorno);
    lblAmbiente->setCaption(s.ambiente);
    // Any text other than exactly "Normal" shows as contingency. The tag keeps the index the
    // manager has confirmed, and the box for the reason follows that index.
    comboModo->setItemIndex(s.modo == "Normal" ? 0 : 1);
    comboModo->setTag(comboModo->itemIndex());
    GroupBoxMotivoContingencia->setVisible(comboModo->itemIndex() == 1);
    lblSefaz->setCaption(s.sefaz);
}

// Asks the manager to change the mode and adjusts the screen once it has agreed. The combo already
// shows the user's choice at this point, so a refusal has to be followed by a status query that
// puts the manager's real mode back.
void TF_eDoc::alterarModoMDFe(const std::string& modo) {
    try {
        RichProgresso->clear();
        exibirLog("Solicitando alteração de modo ...");
        std::string retorno = manager_.get("/ManagerAPIWeb/mdfe/modo?Modo=" + modo);
        exibirLog("recuperando retorno ...");
        // Both checks come before the tag is updated, so a refused change never counts as the
        // confirmed mode.
        validaException(retorno);
        validarModo(retorno);
        comboModo->setTag(comboModo->itemIndex());
        if (rtl::upper(modo) != "NORMAL") {
            GroupBoxMotivoContingencia->show();
            ui::messageDlg("Modo de Emissão alterado com sucesso para Contingência \rInforme o Motivo da Contingência.",
                           MsgType::Information, ui::Buttons_OK);
        } else {
            GroupBoxMotivoContingencia->hide();
            ui::messageDlg("Modo de Emissão alterado com sucesso para Normal", MsgType::Information, ui::Buttons_OK);
        }
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r") +
                           e.what(),
                       MsgType::Error, ui::Buttons_OK);
        try {
            // Sets the combo, its tag and the reason box again from the manager's answer; if this
            // query fails too, its error is only logged.
            consultarStatusServicoMDFe();
        } catch (const std::exception& s) {
            exibirLog(s.what(), ui::clRed);
        }
    }
}

// Checks, send and resolve -----------------------------------------------------------

void TF_eDoc::enviarMDFe(data::Query& selecao) {
    if (!selecao.isEmpty()) {
        selecao.first();
        // MAX over no rows is null, which means nothing blocks the send. Notes in 'A' and 'C' give
        // null; a note in 'D' blocks unless its emission form is 2. NVL turns a null situation
        // into a blank, which blocks as well; a bare null would make NOT IN unknown and the note
        // would slip past the test.
        Value bloqueio = U_KALDO::detail::valor(
            {"SELECT MAX(NF.ID_NOTA_FISCAL) FROM KALDO_MAT.NOTA_SAIDA NS",
             "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
             " WHERE NS.SEQUENCIAL_ROMANEIO = :romaneio",
             "   AND NVL(NF.SITUACAO, ' ') NOT IN ('A', 'T', 'C')",
             "   AND NOT (NVL(NF.SITUACAO, ' ') = 'D' AND NVL(NF.FORMA_EMISSAO, 0) = 2)"},
            {{"romaneio", selecao.fieldValue("SEQUENCIAL_ROMANEIO")}});
        if (!bloqueio.isNull()) {
            ui::messageDlg("Atenção! Não foi possível transmitir MDFe: Documento " +
                               selecao.fieldByName("NUMERO_MDFE").asString() +
                               "\rPossui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência.",
                           MsgType::Warning, ui::Buttons_OK);
            return;
        }
    }
    // An empty selection skips the note check but still goes to the shared send routine.
    enviarSelecaoDocumento(selecao, roadMDFe());
}

// Builds one lot from the whole selection, posts it, asks the manager for the state of each key it
// answers with, and hands the joined answers to processarRetornosLote. Errors leave as
// rtl::Exception with their text unchanged, while an abort passes through as it is.
void TF_eDoc::transmitirLoteMDFe(data::Query& selecao, edoc::TRetornoManager& retorno) {
    try {
        // Tested before a lot number is drawn or a document is written, so a refusal leaves the
        // selection as it was.
        if (retornaNumeroAutomatico("MDFE") == "1")
            throw rtl::Exception("Atenção! Operação não permitida!\r    O ducumento MDF-e está com numeração\r      "
                                 "automática ativa no ManagerEdoc.");
        exibirLog("Montando lote de envio MDFe...");
        std::vector<std::string> lote = {"Formato=tx2"};
        // Drawn once per call: the MDF-e of this lot share the number.
        double numeroLote = double(U_KALDO::ProximoSequencial("kaldo_fis.sq_mdfe_numero_lote"));
        std::string ultimo;
        for (selecao.first(); !selecao.eof(); selecao.next()) {
            edoc::TMDFe mdfe;
            mdfe.id_mdfe = selecao.fieldByName("ID_MDFE").asInteger();
            // Goes first because it fills in the emission form's description on the structure that
            // gerarTX2MDFe receives. It also commits, so a failure later in the loop does not undo
            // the form already stored.
            setarFormaEmissaoMDFe(mdfe);
            setarSituacaoMDFeProcessamento(mdfe.id_mdfe);
            gerarTX2MDFe(mdfe, numeroLote);
            lote.insert(lote.end(), mdfe.MDFe.begin(), mdfe.MDFe.end());
            ultimo = selecao.fieldByName("NUMERO_MDFE").asString();
            exibirLog("MDFe " + ultimo + " adicionado ao lote.");
        }
        exibirLog("Enviando Lote...aguardando retorno da SEFAZ");
        std::string resposta =
            manager_.post("/ManagerAPIWeb/mdfe/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lote))}});
        // Logged before validaException, so that an error reply is recorded too. The number in the
        // log is that of the last document in the lot.
        Registra_Log_Retorno("F_eDoc", "insert", "Retorno MDFE - " + ultimo + " - " + trecho(resposta));
        validaException(resposta);
        const std::string& d = manager_.delimitador();
        std::string respostas;
        for (std::string linha : edoc::linhas(resposta)) {
            // An ordinary line carries one field ahead of the key, and that field is cut off here.
            // With a comma as delimiter, "77,3524,100" becomes "3524,100" and the key is 3524. A
            // line that contem999OuContingencia accepts is left whole, and its first field is
            // taken as the key.
            if (!edoc::contem999OuContingencia(linha)) {
                size_t p = d.empty() ? std::string::npos : linha.find(d);
                linha = p == std::string::npos ? std::string() : linha.substr(p + d.size());
            }
            size_t p = d.empty() ? std::string::npos : linha.find(d);
            std::string chave = linha.substr(0, p);
            // An ordinary line without the delimiter was emptied above and ends here, without a
            // query.
            if (chave.empty()) continue;
            respostas += manager_.get(
                "/ManagerAPIWeb/mdfe/consulta?Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,"
                "dtAutorizacao,nmdf,serie,nprotcanc,dtEncerramento,nprotenc,nlote&Filtro=chave=" +
                Rotinas::CodificaURL(chave));
            Registra_Log_Retorno("F_eDoc", "insert", "Consulta MDFE - " + ultimo + " - " + trecho(respostas));
        }
        processarRetornosLote(selecao, respostas, roadMDFe(), retorno);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

void TF_eDoc::resolverMDFe(data::Query& selecao) { resolverSelecaoDocumento(selecao, roadMDFe()); }

// Asks the manager where the document stands, has it resolved if it is still open there, then
// stores and shows the outcome. Errors end in the log in red, so apart from an abort the caller
// sees no exception.
void TF_eDoc::resolverDocumentoMDFe(std::int64_t id_mdfe, const std::string& chave, edoc::TRetornoManager& retorno) {
    try {
        exibirLog("Consultando MDFe ...");
        consultarMDFe(chave, retorno, double(id_mdfe));
        const std::string s = retorno.situacao;
        // The situation may arrive as a letter or as one of the manager's words, so both kinds are
        // tested. An empty one is resolved as well.
        if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
            exibirLog("Setando parâmetros ...");
            exibirLog("Resolvendo MDFe...");
            std::string resposta;
            try {
                resposta = manager_.post("/ManagerAPIWeb/mdfe/resolve", {{"chaveNota", Rotinas::CodificaURL(chave)}});
                std::string numero = Q_MDFe->active() && !Q_MDFe->isEmpty() ? Q_MDFe->fieldByName("NUMERO_MDFE").asString()
                                                                            : std::string();
                Registra_Log_Retorno("F_eDoc", "insert", "Resolve MDFE - " + numero + " - " + trecho(resposta));
                validaException(resposta);
            } catch (const std::exception& e) {
                // A failed resolve puts the document back to typing first, so that it can be
                // corrected even if the discard below fails.
                setarSituacaoMDFeDigitacao(id_mdfe);
                // With this exception name in the message the discard is skipped. In other cases
                // an error of the discard is only logged, and the throw below still passes on the
                // error of the resolve itself.
                if (std::string(e.what()).find("EspdManCTeHandleNotFoundException") == std::string::npos) {
                    try {
                        descartarMDFe(chave);
                    } catch (const std::exception& d) {
                        exibirLog(d.what(), ui::clRed);
                    }
                }
                throw;
            }
            processarRetornoManager(id_mdfe, chave, retorno, true, formaEmissaoMDFe().descricao, resposta);
        } else if (retorno.descricaoRetorno.empty()) {
            retorno.descricaoRetorno = "MDFe Resolvido, faça as correções e transmita novamente";
        }
        exibirLog("Processando retorno...");
        // The database is written before the result is shown, so a failed write ends in the log
        // and the result is not displayed.
        processarRetornoMDFe(retorno, true);
        exibirResultadoMDFe(retorno);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

// Queries one key and lets lerRetornoManager fill the result, which also receives the document id
// that the later state writes use as their row key. The situation's description comes from the
// database through descricaoSituacaoMDFe.
void TF_eDoc::consultarMDFe(const std::string& chave, edoc::TRetornoManager& retorno, double id_mdfe) {
    configurarParametrosEdoc(Value());
    std::string resposta = manager_.get(
        "/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,"
        "dtAutorizacao,nmdf,serie,nprotcanc,dtencerramento,nprotenc&Filtro=chave=" +
        Rotinas::CodificaURL(chave));
    edoc::lerRetornoManager(resposta, manager_.delimitador(), retorno, id_mdfe, edoc::Aba::MDFe,
                            [](const std::string& s) { return descricaoSituacaoMDFe(s); });
}

std::string TF_eDoc::descricaoSituacaoMDFe(const std::string& letra) {
    return data::valueAsString(U_KALDO::detail::valor(
        {"SELECT SUBSTR(KALDO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(:situacao), 1, 100) FROM DUAL"},
        {{"situacao", Value(letra)}}));
}

void TF_eDoc::descartarMDFe(const std::string& chave) {
    try {
        // The manager can report a failure inside a normal reply; validaException turns it into an
        // exception, which then gets the same prefix as a failed request.
        validaException(manager_.post("/ManagerAPIWeb/mdfe/descarta", {{"chaveNota", Rotinas::CodificaURL(chave)}}));
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao descartar MDFe do Manager e-Doc!") + e.what());
    }
}

// State writes ----------------------------------------------------------------------------

void TF_eDoc::setarFormaEmissaoMDFe(edoc::TMDFe& mdfe) {
    edoc::TFormaEmissao forma = formaEmissaoMDFe();
    mdfe.descricaoFormaEmissao = forma.descricao;
    try {
        data::Query q;
        // The CASE expressions have no ELSE, so form 1 sets the contingency date and justification
        // to null and clears what an earlier contingency left there. With form 2 the server's date
        // without its time and the reason on screen are stored.
        q.sql = {"BEGIN",
                 "  UPDATE KALDO_FIS.MDFE",
                 "     SET FORMA_EMISSAO = :forma,",
                 "         CONTINGENCIA_DATA = CASE WHEN :forma = 2 THEN :data_contingencia END,",
                 "         CONTINGENCIA_JUSTIFICATIVA = CASE WHEN :forma = 2 THEN :justificativa END",
                 "   WHERE ID_MDFE = :id_mdfe;",
                 "  COMMIT;",
                 "END;"};
        q.paramByName("forma").setInteger(forma.codigo);
        q.paramByName("data_contingencia").setDateTime(U_KALDO::ServerDateTime().dateOnly());
        q.paramByName("justificativa").setString(motivoContingencia());
        q.paramByName("id_mdfe").setInteger(mdfe.id_mdfe);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a forma de Emissão do MDFe! ") + e.what());
    }
}

void TF_eDoc::setarSituacaoMDFeProcessamento(std::int64_t id_mdfe) {
    setarSituacaoDocumentoProcessamento(roadMDFe(), id_mdfe);
}

void TF_eDoc::setarSituacaoMDFeAutorizado(const edoc::TRetornoManager& r) {
    setarSituacaoDocumentoAutorizado(roadMDFe(), r);
}

void TF_eDoc::setarSituacaoMDFeDigitacao(std::int64_t id_mdfe) {
    setarSituacaoDocumentoDigitacao(roadMDFe(), id_mdfe);
}

void TF_eDoc::setarSituacaoMDFeDenegado(std::int64_t id_mdfe) {
    data::Query q;
    // The replication mode is switched on around the update and has to be switched off on both
    // ways out. The exception branch does this and then raises the error again, so the caller
    // still learns of it.
    q.sql = {"BEGIN",
             "  KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
             "  UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = 'G' WHERE ID_MDFE = :id;",
             "  COMMIT;",
             "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
             "EXCEPTION",
             "  WHEN OTHERS THEN",
             "    KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
             "    RAISE;",
             "END;"};
    q.paramByName("id").setInteger(id_mdfe);
    try {
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

// Takes the cancellation date and XML from the manager before touching the row; if either request
// throws, the document keeps its situation.
void TF_eDoc::setarSituacaoMDFeCancelado(std::int64_t id_mdfe, const std::string& chave) {
    try {
        edoc::TRetornoManager r;
        consultarMDFe(chave, r, double(id_mdfe));
        std::string xml = obterXMLCancelamentoMDFe(chave);
        data::Query q;
        q.sql = {"BEGIN",
                 "  KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
                 "  UPDATE KALDO_FIS.MDFE",
                 "     SET SITUACAO_MDFE = 'C', USUARIO_CANCELAMENTO = USER, XML_CANCELAMENTO = :xml,",
                 "         DATA_CANCELAMENTO = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS')",
                 "   WHERE ID_MDFE = :id;",
                 "  COMMIT;",
                 "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
                 "EXCEPTION",
                 "  WHEN OTHERS THEN",
                 "    KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
                 "    RAISE;",
                 "END;"};
        q.paramByName("xml").setMemo(xml);
        // The text must be in day, month, year and 24-hour time order, as TO_DATE in the block
        // expects; another layout makes the update fail.
        q.paramByName("data").setString(r.dataCancelamento);
        q.paramByName("id").setInteger(id_mdfe);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a MDFe Cancelado\r") + e.what());
    }
}

void TF_eDoc::gravarXMLMDFe(const edoc::TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    // The XML that came with the result is preferred, and the manager is asked for it only when
    // there is none. A failed request is swallowed: a missing file must not stop the situation
    // from being stored.
    if (xml.empty()) {
        try {
            xml = manager_.get("/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xml&Visao=TspdMDFe&Filtro=chave=" +
                               Rotinas::CodificaURL(r.chaveAcesso));
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // Neither a blank text nor an error reply may replace the XML already on the row.
    if (rtl::trim(xml).empty() || validaExceptionSemRetornarExcecao(xml)) return;
    try {
        data::Query q;
        q.sql = {"BEGIN", "  UPDATE KALDO_FIS.MDFE SET ARQUIVO_MDFE = :xml WHERE ID_MDFE = :id;", "  COMMIT;", "END;"};
        q.paramByName("xml").setMemo(xml);
        q.paramByName("id").setInteger(std::int64_t(r.id_documento));
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar o XML no MDFe!\r") + e.what());
    }
}

// Maps the manager's situation letter to the matching state write. A letter outside the list
// changes no situation, though the XML may have been stored.
void TF_eDoc::processarRetornoMDFe(const edoc::TRetornoManager& r, bool resolvendo) {
    // Runs first, so an error while writing the XML to the database ends the method before the
    // situation changes.
    gravarXMLMDFe(r);
    std::int64_t id = std::int64_t(r.id_documento);
    if (r.situacao == "E") {
        setarSituacaoMDFeEncerrado(r);
    } else if (r.situacao == "A") {
        setarSituacaoMDFeAutorizado(r);
    } else if (r.situacao == "G") {
        setarSituacaoMDFeDenegado(id);
    } else if (r.situacao == "C") {
        setarSituacaoMDFeCancelado(id, r.chaveAcesso);
    } else if (r.situacao == "P") {
        setarSituacaoMDFeProcessamento(id);
    } else if (r.situacao == "D" && resolvendo) {
        setarSituacaoMDFeDigitacao(id);
        descartarMDFe(r.chaveAcesso);
    }
}

void TF_eDoc::exibirResultadoMDFe(const edoc::TRetornoManager& r) {
    exibirRetornoDocumento(r, "MDFe", "CONTINGENCIA", true);
}

// The MDF-e of the load list or trip on screen ---------------------------------------

void TF_eDoc::verificaMDFeViagem(std::int64_t sequencial_romaneio, std::int64_t id_cte_viagem) {
    Q_VerificaFatVia_MDFe->close();
    Q_VerificaFatVia_MDFe->paramByName("SEQUENCIAL_ROMANEIO").setInteger(sequencial_romaneio);
    Q_VerificaFatVia_MDFe->paramByName("ID_CTE_VIAGEM").setInteger(id_cte_viagem);
    Q_VerificaFatVia_MDFe->open();
    bool tem = !Q_VerificaFatVia_MDFe->isEmpty();
    Q_VerificaFatVia_MDFe->close();
    if (tem) habilitaEdocViagem(sequencial_romaneio, id_cte_viagem);
}

void TF_eDoc::habilitaEdocViagem(std::int64_t sequencial_romaneio, std::int64_t id_cte_viagem) {
    Q_MDFe->close();
    // The SQL must be exchanged before the parameters are set, since the opening SQL has none.
    // From here on Q_MDFe lists the load list or trip and no longer key 16.
    Q_MDFe->sql = Q_MDFeRomaneioViagem->sql;
    Q_MDFe->paramByName("SEQUENCIAL_ROMANEIO").setInteger(sequencial_romaneio);
    Q_MDFe->paramByName("ID_CTE_VIAGEM").setInteger(id_cte_viagem);
    Q_MDFe->open();
    // The tab is only ever shown here; an empty result does not hide a tab that is already
    // visible.
    if (!Q_MDFe->isEmpty()) TabSheetMDFe->setTabVisible(true);
}

void TF_eDoc::Q_ViagemAfterScroll() {
    // While the load list tab is visible, moving through the trips does not exchange the MDF-e
    // list.
    if (TabSheetRomaneio->tabVisible() || !Q_Viagem->active() || Q_Viagem->isEmpty()) return;
    std::int64_t viagem = Q_Viagem->fieldByName("ID_CTE_VIAGEM").asInteger();
    // Scroll events can repeat for the same trip. The number is remembered before the check, so a
    // trip without MDF-e is not queried again either.
    if (viagem == v_sequencial_viagem_selecionada) return;
    v_sequencial_viagem_selecionada = viagem;
    verificaMDFeViagem(0, viagem);
}

// The caller passes the id it has and 0 for the other. With CT-e 0 and note 55 the search goes by
// the note; if both ids are non-zero neither condition holds and the result is false.
bool TF_eDoc::existeMDFeAtivoDocumento(double id_cte, double id_nota_fiscal) {
    Q_MDFeDocumentos->close();
    Q_MDFeDocumentos->paramByName("ID_CTE").setFloat(id_cte);
    Q_MDFeDocumentos->paramByName("ID_NOTA_FISCAL").setFloat(id_nota_fiscal);
    Q_MDFeDocumentos->open();
    if (Q_MDFeDocumentos->isEmpty()) return false;
    // The rows come by descending ID_MDFE, so the newest MDF-e decides: 'D' or 'C' gives false,
    // any other situation true.
    Q_MDFeDocumentos->first();
    std::string s = Q_MDFeDocumentos->fieldByName("SITUACAO_MDFE").asString();
    return s != "D" && s != "C";
}

// The trip-monitoring window belongs to the integrations: the hand-off says so in the log.
void TF_eDoc::enviarMonitoramentoViagem() {
    Q_RomaneioEnvioMonitoramentoViagem->close();
    Q_RomaneioEnvioMonitoramentoViagem->open();
    data::Query& q = *Q_RomaneioEnvioMonitoramentoViagem;
    if (!q.isEmpty()) exibirLog("Iniciando Integração");
    for (q.first(); !q.eof(); q.next()) {
        // Monitoring not yet started: "P" or 0 (a trip already registered, "A" or "M", is not sent again).
        std::string status = rtl::trim(q.fieldByName("STATUS_MONITORAMENTO").asString());
        // The default of -1 keeps letters from passing as zero: "0" gives 0 and is pending, "A"
        // gives -1 and is not.
        bool pendente = status == "P" || rtl::strToFloatDef(status, -1) == 0;
        if (q.fieldByName("UTILIZA_MONITORAMENTO_VIAGEM").asInteger() != 1 ||
            q.fieldByName("POSSUI_NOTA_PENDENTES").asInteger() > 0 || !pendente)
            continue;
        exibirLog(" ");
        std::string romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO").asString();
        // The hand-off is a callable that may be unset; that is logged for each ready load list.
        if (!criarMonitoramentoViagem) {
            logNaoDisponivel("Monitoramento de Viagem");
            continue;
        }
        try {
            MonitoramentoViagem m = criarMonitoramentoViagem(empresaAtiva(), q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger());
            // A call that returns normally can still report a refusal, so this flag decides
            // between the green and the red message.
            if (m.viagemFaturada) {
                exibirLog("Envio da Integração Concluída!", ui::clGreen);
                exibirLog(m.retorno, ui::clGreen);
            } else {
                exibirLog("Erro: " + m.retorno, ui::clRed);
            }
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog("Falha ao enviar o integração da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(),
                      ui::clRed);
        }
    }
}
