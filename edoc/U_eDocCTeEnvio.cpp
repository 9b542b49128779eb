// The CT-e roads of the console: the Envia and Resolve dispatchers, the checks of a CT-e
// selection, the batch and single send modes, the consult, the writes of each result to
// the CT-e, the resolve and discard, the cancellation reply, and the CT-e emission modes
// and service status.
#include "edoc/U_eDoc.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The break goes before every line but the first, so {"a", "b"} gives "a\r\nb" with none at the
// end, and an empty list gives an empty string.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The replication-mode frame of the state writes of denied and cancelled documents.
std::vector<std::string> emReplicacao(std::initializer_list<std::string> corpo) {
    // This is an inner block, so the caller has to wrap it in its own BEGIN and END. The mode is
    // switched off on both ways out: after the COMMIT, and in the handler before RAISE passes the
    // error on. Without the handler's call a failed write would leave replication mode on.
    std::vector<std::string> b = {"  BEGIN", "    KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;"};
    for (const auto& l : corpo) b.push_back("    " + l);
    for (const char* l : {"    COMMIT;", "    KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;", "  EXCEPTION",
                          "    WHEN OTHERS THEN", "      KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;", "      RAISE;", "  END;"})
        b.push_back(l);
    return b;
}

} // namespace

// Dispatchers ------------------------------------------------------------------------------

void TF_eDoc::enviarFacade() {
    // The tabs are tested in turn and NF-e is what remains when none matches. The order of the
    // dispatch matters only in that each test must come before the NF-e road.
    if (mdfeTabAtiva()) {
        enviarMDFe(*selecionarMDFe());
        return;
    }
    if (abaCTeAtiva()) {
        enviarCTeFacade(*selecionarCTe());
        return;
    }
    if (abaNFSeAtiva()) {
        enviarNFSeFacade(*selecionarNFSe());
        return;
    }
    data::Query* selecionadas = selecionarNFe();
    enviarNFeFacade(*selecionadas);
    // These two steps belong to the load list's NF-e and come after the send, working on the same
    // selection query that the send received.
    if (mostrando(TabSheetRomaneio)) {
        EnviarEmailTransportadora(*selecionadas);
        processarArquivosExpedicao(*selecionadas);
    }
}

void TF_eDoc::resolverFacade() {
    if (mdfeTabAtiva()) {
        resolverMDFe(*selecionarMDFe());
        return;
    }
    if (abaCTeAtiva()) {
        resolverCTeFacade(*selecionarCTe());
        return;
    }
    if (abaNFSeAtiva()) {
        resolverNFSeFacade(*selecionarNFSe());
        return;
    }
    resolverNFeFacade(*selecionarNFe());
}

// Checks ---------------------------------------------------------------------------------

// The selected CT-e whose notes are not yet authorised, as a send warning; empty if none.
std::string TF_eDoc::notasNaoAutorizadasCTe() {
    // The check applies only when the console holds a load list with CT-e; for any other origin
    // there is no warning.
    if (!Q_VerificaFat_NFe_CTe->active() || Q_VerificaFat_NFe_CTe->isEmpty()) return {};
    std::string lista;
    // The CT-e are read from key 1 through a query of its own, so the cursor of Q_CTeSelecionado
    // does not move under the caller. selecionarCTe must have filled the key before.
    auto ctes = U_KALDO::detail::abre({"SELECT ID_CTE, NUMERO_DOCUMENTO FROM KALDO_FIS.CTE",
                                       " WHERE ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                                       " ORDER BY NUMERO_DOCUMENTO"});
    for (ctes->first(); !ctes->eof(); ctes->next()) {
        Q_buscaNotaporCte->close();
        Q_buscaNotaporCte->paramByName("id_cte").setValue(ctes->fieldValue("ID_CTE"));
        Q_buscaNotaporCte->open();
        // A CT-e with no invoice found gives no warning, the same as one whose invoice is in state
        // A.
        if (Q_buscaNotaporCte->isEmpty() || Q_buscaNotaporCte->fieldByName("SITUACAO").asString() == "A") continue;
        // The entries are joined by commas: CT-e 120 with NF-e 45 and CT-e 121 with NF-e 46 give
        // "CTe 120 - NFe 45,CTe 121 - NFe 46".
        lista += (lista.empty() ? "" : ",") + std::string("CTe ") + ctes->fieldByName("NUMERO_DOCUMENTO").asString() +
                 " - NFe " + Q_buscaNotaporCte->fieldByName("NUMERO_DOCUMENTO").asString();
    }
    Q_buscaNotaporCte->close();
    if (lista.empty()) return {};
    return "Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\rVerifique: \r" + lista;
}

// Send and resolve -------------------------------------------------------------------------

void TF_eDoc::enviarCTeFacade(data::Query& query) { enviarSelecaoDocumento(query, roadCTe()); }

void TF_eDoc::resolverCTeFacade(data::Query& query) { resolverSelecaoDocumento(query, roadCTe()); }

// The state goes to processing before anything is posted, so a CT-e whose answer is lost stays in
// P, a state the lists tick by default and the resolve can pick up. The text is built last, into
// cte.CTe, which enviarCTe adds to the file; an error in either earlier step means no text is
// built.
void TF_eDoc::prepararEnvioCTe(edoc::TCTe& cte) {
    setarFormaEmissaoCTe(cte);
    setarSituacaoCTeProcessamento(cte.id_cte);
    gerarTX2CTe(cte);
}

// After an error in one result the CT-e's emission form is written again; its own errors do not count.
void TF_eDoc::regravarFormaEmissaoCTe(std::int64_t id_cte) {
    // Only the id is filled in, because setarFormaEmissaoCTe takes the form from the combo and the
    // id from this object. Errors are swallowed so that they do not hide the one being reported.
    try {
        edoc::TCTe cte;
        cte.id_cte = id_cte;
        setarFormaEmissaoCTe(cte);
    } catch (const std::exception&) {
    }
}

void TF_eDoc::enviarCTe(data::Query& query, edoc::TRetornoManager& resultado) {
    try {
        // With automatic numbering on at the manager the send is refused here, before any CT-e has
        // changed state.
        if (retornaNumeroAutomatico("CTE") == "1")
            throw rtl::Exception("Atenção! Operação não permitida!\r    O ducumento CT-e está com numeração\r      "
                                 "automática ativa no ManagerEdoc.");
        const std::string versao = Q_Parametros->active() && !Q_Parametros->isEmpty()
                                       ? rtl::trim(Q_Parametros->fieldByName("VERSAO_CTE_MODAL").asString())
                                       : std::string();
        // The comparison is on the exact text after trimming: "4.00" takes the one-by-one road,
        // while any other value, or no parameters row, takes the batch road.
        if (versao != "4.00") {
            exibirLog("Montando lote de envio CTe...");
            std::vector<std::string> lista;
            // The returned lot number is kept for the consult below, which filters on it to get
            // the results of this batch.
            double lote = adicionarLoteCTe(lista);
            lista.push_back("Formato=tx2");
            bool algum = false;
            for (query.first(); !query.eof(); query.next()) {
                std::int64_t id = query.fieldByName("ID_CTE").asInteger();
                // A CT-e that fails the tag check is skipped before prepararEnvioCTe, so neither
                // its state nor its emission form changes, and the others still go in the batch.
                if (!validarTagsCTe(query.fieldByName("NUMERO_DOCUMENTO").asString(), double(id))) continue;
                edoc::TCTe cte;
                cte.id_cte = id;
                prepararEnvioCTe(cte);
                lista.insert(lista.end(), cte.CTe.begin(), cte.CTe.end());
                exibirLog("CTe " + rtl::intToStr(query.fieldByName("NUMERO_DOCUMENTO").asInteger()) + " adicionado ao lote.");
                algum = true;
            }
            if (algum) exibirLog("Enviando Lote...aguardando retorno da SEFAZ");
            validaException(
                manager_.post("/ManagerAPIWeb/cte/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lista))}}));
            // A single consult brings the results of the whole lot.
            std::string retorno = manager_.get(
                "/ManagerAPIWeb/cte/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,emailtomador,"
                "dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,xmlcteautorizado&Visao=TspdCTe&Filtro=lote=" +
                rtl::floatToStr(lote));
            // prepararEnvioCTe has changed the CT-e in the database, so the selection is read
            // again before the results are matched to it. Key 1 has not been touched, so the same
            // CT-e come back.
            query.close();
            query.open();
            processarRetornosLote(query, retorno, roadCTe(), resultado);
            return;
        }
        // Layout 4.00: one CT-e at a time, in the order the grid shows them.
        ui::Grid& grade = PageControl1->activePage() == TabSheetViagem ? *cxGridViagem : *cxGridCTeAvulso;
        // The order comes from the grid of the tab in front; the groups are expanded first, and
        // the rows are then taken from filteredRows.
        ui::GridView* v = grade.view();
        v->fullExpand();
        query.first();
        ui::GridColumn* documento = v->columnByFieldName("NUMERO_DOCUMENTO");
        for (int linha : v->filteredRows()) {
            // The grid holds every row of the list, and the selection only the ticked ones: a grid
            // row not found in the selection is passed over. The locate also places the query on
            // the CT-e whose fields are read next.
            if (!query.locate("NUMERO_DOCUMENTO", v->value(linha, documento))) continue;
            std::vector<std::string> lista = {"Formato=tx2"};
            edoc::TCTe cte;
            cte.id_cte = query.fieldByName("ID_CTE").asInteger();
            cte.chave_acesso = query.fieldByName("CHAVE_ACESSO").asString();
            std::string numero = rtl::intToStr(query.fieldByName("NUMERO_DOCUMENTO").asInteger());
            if (validarTagsCTe(cte.chave_acesso, double(cte.id_cte))) {
                prepararEnvioCTe(cte);
                lista.insert(lista.end(), cte.CTe.begin(), cte.CTe.end());
                exibirLog("CTe " + numero + " enviado a SEFAZ.");
                exibirLog("CTe " + numero + " aguardando retorno da SEFAZ");
            }
            validaException(
                manager_.post("/ManagerAPIWeb/cte/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lista))}}));
            // The consult runs by access key and its result is what the rest of this pass goes by,
            // not the reply to the post.
            consultarCTe(cte.chave_acesso, resultado, double(cte.id_cte));
            if (resultado.situacao != "A") continue;   // finished by the resolve
            try {
                // The false tells atualizarSituacaoCTe that this is a send, so it will not discard
                // a CT-e or return it to typing.
                atualizarSituacaoCTe(resultado, false);
                exibirRetornoCTe(resultado);
                exibirLog("");
            } catch (const rtl::Abort&) {
                throw;
            } catch (const std::exception& e) {
                // An error while writing one result is logged and the loop goes on to the next
                // CT-e. An error in the post or the consult, by contrast, leaves the loop and
                // stops the send.
                regravarFormaEmissaoCTe(cte.id_cte);
                exibirLog(e.what(), ui::clRed);
            }
        }
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever type was thrown, the caller receives an rtl::Exception with the same message,
        // so it cannot tell a communication error from another by type here.
        throw rtl::Exception(e.what());
    }
}

// The work is done on a local result, and resultado is assigned only at the very end: after an
// error or an early return the caller's copy is unchanged. Errors other than Abort are logged, not
// thrown.
void TF_eDoc::resolverCTe(std::int64_t id_cte, const std::string& chave, edoc::TRetornoManager& resultado) {
    try {
        edoc::TRetornoManager r;
        exibirLog("Consultando CTe ...");
        consultarCTe(chave, r, double(id_cte));
        const std::string s = r.situacao;
        // These are the states still open at the manager, an empty one included. A CT-e in another
        // state, such as A or C, is not resolved again: its consulted result goes straight to the
        // write below.
        if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
            exibirLog("Setando parâmetros ...");
            exibirLog("Resolvendo CTe...");
            std::string retorno;
            try {
                retorno = manager_.post("/ManagerAPIWeb/cte/resolve", {{"chaveNota", Rotinas::CodificaURL(chave)}});
                // With the SEFAZ stopped there is no outcome to record, so the method returns with
                // the CT-e's state as it was.
                if (verificarSefazParalisado(retorno)) return;
                validaException(retorno);
            } catch (const edoc::ErroComunicacao&) {
                throw;   // nothing was learnt about the CT-e: its state stays
            } catch (const std::exception& e) {
                // A discard that fails leaves the CT-e open on the manager: it stays in processing.
                if (!contem(e.what(), "EspdManCTeHandleNotFoundException")) descartarCTe(chave);
                // The text in the test above means the manager does not hold the CT-e, so there is
                // nothing to discard. In both cases the CT-e returns to typing only once no copy
                // is left open there. The rethrow is caught by the outer handler, which logs it.
                setarSituacaoCTeDigitacao(id_cte);
                throw;
            }
            // The reply to the resolve is read into the same local result, replacing what the
            // consult had found, before the state is written.
            processarRetornoManager(id_cte, chave, r, true, "", retorno);
        } else if (r.descricaoRetorno.empty()) {
            r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
        }
        exibirLog("Processando retorno...");
        // The true allows the D branch: a CT-e in that state is discarded at the manager and
        // returned to typing.
        atualizarSituacaoCTe(r, true);
        exibirRetornoCTe(r);
        resultado = r;
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::descartarCTe(const std::string& chave) {
    try {
        validaException(manager_.post("/ManagerAPIWeb/cte/descarta", {{"chaveNota", Rotinas::CodificaURL(chave)}}));
    } catch (const std::exception& e) {
        // The fragment stops before the last letter, so it matches both "encontrado" and
        // "encontrada". A CT-e the manager does not have counts as discarded; any other failure is
        // thrown, and callers rely on that to skip the return to typing.
        if (contem(e.what(), "não foi encontrad")) return;
        throw rtl::Exception(std::string("Problemas ao descartar CTe do Manager e-Doc!") + e.what());
    }
}

// The CT-e list of the tab in front is reopened with the given CT-e marked again.
void TF_eDoc::atualizarSelecaoCTe(data::Query& conjunto) {
    // The reopened SQL works out SEL again, ticking by default the CT-e in P or D that are not
    // manual. One just authorised would therefore come back unticked; the loop sets its SEL to 1.
    // The loop only adds ticks and removes none. Errors are logged only, so a failed refresh does
    // not undo the operation before it.
    try {
        data::Query& lista = PageControl1->activePage() == TabSheetCTe ? *Q_Cte : *Q_Viagem;
        lista.close();
        lista.open();
        lista.disableControls();
        try {
            for (conjunto.first(); !conjunto.eof(); conjunto.next()) {
                // A CT-e that the reopened list no longer contains is skipped, since there is no
                // row to mark.
                if (!lista.locate("ID_CTE", conjunto.fieldValue("ID_CTE"))) continue;
                lista.edit();
                lista.fieldByName("SEL").setInteger(1);
                lista.post();
            }
        } catch (...) {
            // The controls are enabled again on the error path as well; otherwise the grid would
            // stay frozen after a failed edit.
            lista.enableControls();
            throw;
        }
        lista.enableControls();
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clBlack);
    }
}

std::string TF_eDoc::validaRetornoCancelamentoCTe(const std::string& retorno, std::string& cStat, double id_cte) {
    edoc::RetornoCancelamento r = edoc::lerRetornoCancelamento(retorno, manager_.delimitador());
    const std::string& protocolo = r.protocolo;
    const std::string& mensagem = r.mensagem;
    cStat = r.codigo;
    // The message is stored before the code is tested, so it is available to the caller even when
    // the throw follows.
    mensagemCancelamento = mensagem;
    if (cStat != "101" && cStat != "135") throw rtl::Exception(mensagem);
    data::Query q;
    // This block has no COMMIT, unlike the other writers in these sources: it runs inside the
    // transaction that cancelarCTe opened, and a COMMIT here would take away its power to roll
    // back.
    q.sql = {"BEGIN",
             "  UPDATE KALDO_FIS.CTE",
             "     SET NUMERO_PROTOCOLO_CANCELAMENTO = :protocolo, JUSTIFICATIVA_CANCELAMENTO = :justificativa,",
             "         USUARIO_CANCELAMENTO = TRIM(USER), SITUACAO = 'C'",
             "   WHERE ID_CTE = :id_cte;",
             "END;"};
    q.paramByName("protocolo").setString(protocolo);
    // The justification is stored as typed; only the copy sent to the manager is URL-encoded.
    q.paramByName("justificativa").setString(cancelamento.justificativa);
    q.paramByName("id_cte").setFloat(id_cte);
    q.execSql();
    exibirLog("", ui::clGreen);
    exibirLog(mensagem, ui::clGreen);
    return mensagem;
}

// Consult and state writes ----------------------------------------------------------------

void TF_eDoc::consultarCTe(const std::string& chave, edoc::TRetornoManager& resultado, double id) {
    // The filter is the access key and the limit is one row. The id travels along with the result,
    // because the state writers identify the CT-e by r.id_documento and not by the key.
    std::string retorno = manager_.get(
        "/ManagerAPIWeb/cte/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,emailtomador,"
        "dtCancelamento,dtAutorizacao,numero,serie&Filtro=chave=" +
        Rotinas::CodificaURL(chave));
    lerRetornoManager(retorno, resultado, id);
}

void TF_eDoc::consultarDocumento(const std::string& chave, edoc::TRetornoManager& resultado, double id) {
    if (mdfeTabAtiva()) consultarMDFe(chave, resultado, id);
    else if (abaCTeAtiva()) consultarCTe(chave, resultado, id);
    else consultarNFe(chave, resultado, id);
}

void TF_eDoc::setarFormaEmissaoCTe(edoc::TCTe& cte) {
    // The form comes from the combo, so it is the mode on screen at this moment that is stored.
    // Item 1 gives code 5 and keeps the contingency date and reason; item 2 gives 7, and both
    // columns are set to NULL, clearing what an earlier contingency left.
    edoc::TFormaEmissao forma = formaEmissaoCTe();
    cte.descricaoFormaEmissao = forma.descricao;
    try {
        data::Query q;
        q.sql = {"BEGIN",
                 "  UPDATE KALDO_FIS.CTE",
                 "     SET CONTINGENCIA_DATA = CASE WHEN :p_forma_emissao <> 5 THEN NULL ELSE :p_data_contingencia END,",
                 "         CONTINGENCIA_JUSTIFICATIVA = CASE WHEN :p_forma_emissao <> 5 THEN NULL ELSE :p_justificativa END,",
                 "         FORMA_EMISSAO = :p_forma_emissao",
                 "   WHERE ID_CTE = :p_id_cte;",
                 "  COMMIT;",
                 "END;"};
        // :p_forma_emissao appears three times in the block and is bound once, by name.
        q.paramByName("p_forma_emissao").setInteger(forma.codigo);
        q.paramByName("p_justificativa").setString(motivoContingencia());
        q.paramByName("p_id_cte").setInteger(cte.id_cte);
        q.paramByName("p_data_contingencia").setDateTime(U_KALDO::ServerDateTime());
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a forma de Emissão do CTe! ") + e.what());
    }
}

void TF_eDoc::setarSituacaoCTeProcessamento(std::int64_t id_cte) {
    setarSituacaoDocumentoProcessamento(roadCTe(), id_cte);
}

void TF_eDoc::atualizarSituacaoCTe(const edoc::TRetornoManager& r, bool resolvendo) {
    // The XML is written first, whatever the state, and its failure throws, so a CT-e is not
    // marked authorised when storing the XML obtained has failed.
    gravarXmlCTe(r);
    std::int64_t id = std::int64_t(r.id_documento);
    if (r.situacao == "A") {
        setarSituacaoCTeAutorizado(r);
    } else if (r.situacao == "G") {
        setarSituacaoCTeDenegado(id);
    } else if (r.situacao == "C") {
        setarSituacaoCTeCancelado(r.chaveAcesso, "R", id);
    } else if (r.situacao == "P") {
        // A state with no branch here, such as REJEITADA, writes nothing, and D counts only while
        // resolving. In the D branch the discard comes first: if it throws, the CT-e does not
        // return to typing.
        setarSituacaoCTeProcessamento(id);
    } else if (r.situacao == "D" && resolvendo) {
        descartarCTe(r.chaveAcesso);
        setarSituacaoCTeDigitacao(id);
    }
}

void TF_eDoc::setarSituacaoCTeAutorizado(const edoc::TRetornoManager& r) { setarSituacaoDocumentoAutorizado(roadCTe(), r); }

void TF_eDoc::setarSituacaoCTeDenegado(std::int64_t id_cte) {
    // Two steps in one call: the state G is written and committed in replication mode, then
    // CANCELAR_CTE runs with that mode already off and has its own COMMIT. If the second fails,
    // the state G stays.
    std::vector<std::string> sql = {"BEGIN"};
    for (auto& l : emReplicacao({"UPDATE KALDO_FIS.CTE SET SITUACAO = 'G' WHERE ID_CTE = :p_id_cte;"})) sql.push_back(l);
    for (const char* l : {"  KALDO_FIS.PKG_CTE.CANCELAR_CTE(:p_id_cte, SYSDATE, 'G');", "  COMMIT;", "END;"})
        sql.push_back(l);
    data::Query q;
    q.sql = sql;
    q.paramByName("p_id_cte").setInteger(id_cte);
    try {
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a CTe para Denegada\r") + e.what());
    }
}

void TF_eDoc::setarSituacaoCTeCancelado(const std::string& chave, const std::string& tipo, std::int64_t id_cte) {
    try {
        edoc::TRetornoManager r;
        // The consult is needed for the cancellation date, which goes to the database as text and
        // must read day/month/year with a 24-hour time, such as 05/03/2024 14:30:00. An empty text
        // gives a NULL date; another layout makes the block fail.
        consultarCTe(chave, r, double(id_cte));
        // An empty result here does not stop the write: the CT-e is marked cancelled even when the
        // manager returns no XML.
        std::string xml = buscarXmlCancelamentoCTe(chave);
        std::vector<std::string> sql = {"BEGIN"};
        for (auto& l : emReplicacao({"UPDATE KALDO_FIS.CTE SET SITUACAO = 'C', XML_CANCELAMENTO = :xml,",
                                     "       DATA_CANCELAMENTO = TO_DATE(:data_cancelamento, 'dd/MM/YYYY HH24:MI:ss')",
                                     " WHERE ID_CTE = :p_id_cte;"}))
            sql.push_back(l);
        // "R" comes from atualizarSituacaoCTe, where the manager reports a cancellation this run
        // did not register, so the package has to do it. cancelarCTe passes "N", having called
        // cancelarCTeBanco before.
        if (tipo == "R") sql.push_back("  KALDO_FIS.PKG_CTE.CANCELAR_CTE(:p_id_cte, SYSDATE, 'C');");
        sql.push_back("  COMMIT;");
        sql.push_back("END;");
        data::Query q;
        q.sql = sql;
        q.paramByName("xml").setMemo(xml);
        q.paramByName("data_cancelamento").setString(r.dataCancelamento);
        q.paramByName("p_id_cte").setInteger(id_cte);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a CTe Cancelado\r") + e.what());
    }
}

void TF_eDoc::setarSituacaoCTeDigitacao(std::int64_t id_cte) { setarSituacaoDocumentoDigitacao(roadCTe(), id_cte); }

// The authorised XML: the one the result carries, else the manager's; nothing obtained keeps the stored one.
void TF_eDoc::gravarXmlCTe(const edoc::TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    if (xml.empty()) {
        try {
            xml = manager_.get("/ManagerAPIWeb/cte/xml?ChaveNota=" + Rotinas::CodificaURL(r.chaveAcesso));
            // The manager can answer with an error in the body instead of failing the call.
            // Clearing the text here keeps that message from being stored as the CT-e's XML.
            if (validaExceptionSemRetornarExcecao(xml)) xml.clear();
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // Blank text counts as nothing obtained too, and returning before the UPDATE is what preserves
    // ARQUIVO_CTE. Failing to fetch the XML is therefore silent, while failing to store it throws.
    if (rtl::trim(xml).empty()) return;
    try {
        data::Query q;
        q.sql = {"BEGIN", "  UPDATE KALDO_FIS.CTE SET ARQUIVO_CTE = :arquivo WHERE ID_CTE = :id_cte;", "  COMMIT;", "END;"};
        q.paramByName("arquivo").setMemo(xml);
        q.paramByName("id_cte").setInteger(std::int64_t(r.id_documento));
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar o XML no CTe!\r") + e.what());
    }
}

std::string TF_eDoc::buscarXmlCancelamentoCTe(const std::string& chave) {
    // Any failure gives an empty string, so the caller can still record the cancellation.
    try {
        std::string retorno = manager_.get(
            "/ManagerAPIWeb/cte/consulta?limite=1&Campos=xmlctecancelamento&Visao=TspdCTe&Filtro=chave=" +
            Rotinas::CodificaURL(chave));
        validaException(retorno);
        return edoc::extrairProcEventoCTe(retorno);
    } catch (const std::exception&) {
        return {};
    }
}

void TF_eDoc::exibirRetornoCTe(const edoc::TRetornoManager& r) { exibirRetornoDocumento(r, "CTe", "FS-DA", false); }

// Emission modes and service status --------------------------------------------------------

edoc::TFormaEmissao TF_eDoc::formaEmissaoCTe() const {
    // The item numbers follow the order in carregarModosCTe, and the same order is assumed by
    // exibirStatusServicoCTe and by the tests for item 1. Moving an item means changing all of
    // them. With nothing selected, -1 falls to Normal, code 1.
    switch (comboModo->itemIndex()) {
    case 1: return {5, "FS-DA", {}};
    case 2: return {7, "SVC-RS", {}};
    case 3: return {8, "SVC-SP", {}};
    default: return {1, "Normal", {}};
    }
}

void TF_eDoc::carregarModosCTe() {
    comboModo->clearItems();
    comboModo->setItems({"Normal", "FS-DA", "SVC-RS", "SVC-SP"});
    comboModo->values = {"0", "0", "0", "0"};
    comboModo->setItemIndex(0);
    // Item 1 is FS-DA; without the permission it is disabled, not removed, so the positions of the
    // SVC items stay valid.
    if (!vPermiteContigenciaFSDA) desabilitarModoEmissao(comboModo, 1, true);
}

void TF_eDoc::alterarModoFacade() {
    if (abaCTeAtiva()) {
        alterarModoCTe(formaEmissaoCTe().descricao);
    } else if (mdfeTabAtiva()) {
        alterarModoMDFe(formaEmissaoMDFe().descricao);
    } else {
        alterarModo(formaEmissaoAtual().descricao);
        // The EPEC control is touched only on this last road; the CT-e and MDF-e tabs leave it as
        // it is.
        HabilitarControleContingenciaEPEC(true);
    }
}

void TF_eDoc::alterarModoCTe(const std::string& modo) {
    try {
        RichProgresso->clear();
        exibirLog("Solicitando alteração de modo ...");
        // The manager takes the mode without its hyphen: "SVC-RS" is sent as "SVCRS" and "FS-DA"
        // as "FSDA", the same spellings exibirStatusServicoCTe compares with.
        std::string palavra = rtl::trim(rtl::stringReplace(modo, "-", "", rtl::ReplaceAll));
        std::string retorno = manager_.get("/ManagerAPIWeb/cte/modo?Modo=" + palavra);
        exibirLog("recuperando retorno ...");
        // Both checks come before any control changes. If either throws, the tag keeps the
        // previous mode and the reason box stays as it was.
        validaException(retorno);
        validarModo(retorno);
        // FS-DA skips the status query; for the other modes the reply may set the combo again,
        // which is why the tag is taken from the combo only afterwards.
        if (comboModo->itemIndex() != 1) consultarStatusServicoCTe();
        comboModo->setTag(comboModo->itemIndex());
        if (rtl::upper(modo) != "FS-DA") {
            GroupBoxMotivoContingencia->hide();
            ui::messageDlg("Modo de Emissão alterado com sucesso para " + modo, MsgType::Information, ui::Buttons_OK);
        } else {
            GroupBoxMotivoContingencia->show();
            ui::messageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo +
                               "\rInforme o Motivo da Contingência.",
                           MsgType::Information, ui::Buttons_OK);
        }
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r") +
                           e.what(),
                       MsgType::Error, ui::Buttons_OK);
    }
}

void TF_eDoc::statusFacade() {
    // With this country code the status is not asked on any tab, so the manager is not called and
    // the status labels keep what they show.
    if (data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860) return;
    if (mdfeTabAtiva()) consultarStatusServicoMDFe();
    else if (abaCTeAtiva()) consultarStatusServicoCTe();
    else if (abaNFSeAtiva()) prepararStatusNFSe();
    else consultarStatusServico();
}

void TF_eDoc::consultarStatusServicoCTe() {
    consultarStatusServicoDocumento("cte", [this](const std::string& r) { exibirStatusServicoCTe(r); });
}

// The service status of the CT-e or MDF-e road ("cte", "mdfe"): asked once while the button rests.
void TF_eDoc::consultarStatusServicoDocumento(const std::string& documento,
                                              const std::function<void(const std::string&)>& exibir) {
    // The button doubles as the lock: while it is disabled a second request returns at once. Tab
    // changes, mode changes and cancellations all come through here, so close calls cause one
    // query, not several.
    if (!btnAtualizaStatus->enabled()) return;
    btnAtualizaStatus->setEnabled(false);
    exibirLog("Consultando Status do Serviço...");
    std::string retorno = manager_.get("/ManagerAPIWeb/" + documento + "/status");
    int vencido = verificarCertificadoVencido(retorno);
    btnAtualizaStatus->setEnabled(false);   // the panel's check enables the buttons
    // With an expired certificate the reply is not shown, the log is not cleared and the timer is
    // not started.
    if (vencido == 1) return;
    validaException(retorno);
    exibir(retorno);
    // The log is cleared only after a valid reply has been shown; an error thrown by
    // validaException leaves it readable. The timer starts last, so it does not run after a failed
    // query.
    RichProgresso->clear();
    TimerAtualizaStatus->setEnabled(true);
}

void TF_eDoc::exibirStatusServicoCTe(const std::string& retorno) {
    edoc::StatusServico s = edoc::lerStatusCTe(retorno);
    lblAmbiente->setCaption(s.ambiente);
    // "SVCRS" gives item 2, for example. An unknown mode gives -1, and the combo then keeps its
    // item instead of losing its selection.
    int item = s.modo == "Normal" ? 0 : s.modo == "FSDA" ? 1 : s.modo == "SVCRS" ? 2 : s.modo == "SVCSP" ? 3 : -1;
    if (item >= 0) comboModo->setItemIndex(item);
    // The tag records the item in force, as alterarModoCTe does after a change, so both must be
    // kept in step. It is read back from the combo to cover the unknown mode too.
    comboModo->setTag(comboModo->itemIndex());
    GroupBoxMotivoContingencia->setVisible(comboModo->itemIndex() == 1);
    lblScan->setCaption(s.scan);
    lblSefaz->setCaption(s.sefaz);
}
