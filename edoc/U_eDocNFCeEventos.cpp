// The other operations on one coupon's NFC-e at the manager: resolve, consult, cancel,
// void a number range, reprint, preview, e-mail and the authorised XML, and the list of
// contingency reasons of the point of sale. The send kind picks the path ("nfce" for a
// consumer invoice, "nfe" for the NF-e of a coupon).
#include <fstream>

#include "edoc/U_eDoc.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/CodificaURL.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using edoc::TTipoEnvioNFCe;
using ui::MsgType;

namespace {

const char* const kLinha = "----------------------------------------";

// Every kind other than teNFCE falls to "nfe", so a kind added to the enum would take the NF-e
// path unless it is handled here.
std::string caminhoTipo(TTipoEnvioNFCe t) { return t == TTipoEnvioNFCe::teNFCE ? "nfce" : "nfe"; }

// Both sides are uppercased before the search, so "espdmannfcestandbyexception" in a message
// matches the mixed-case name. An empty parte is found in every text.
bool contemSemCaixa(const std::string& texto, const std::string& parte) {
    return rtl::upper(texto).find(rtl::upper(parte)) != std::string::npos;
}

} // namespace

// Tries to settle a coupon that is stuck at the manager. A failure in the first consult reaches
// the caller, while a failure in the resolve step is logged and handled here. The result stays
// empty when the situation does not allow resolving or the post itself throws.
std::string TF_eDoc::ResolverNFCe(double id, const std::string& chave, ui::Memo* mmFita, TTipoEnvioNFCe TipoEnvio) {
    std::string resultado;
    std::string tipo = TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe" : "NFCe";
    logNFCe(mmFita, kLinha);
    logNFCe(mmFita, "Consultando a " + tipo + "...");
    edoc::TRetornoManager r;
    try {
        // The manager's present situation decides whether to go on, so this consult has to come
        // before the resolve call.
        consultarNFCePorChave(chave, TipoEnvio, r, id);
        const std::string& s = r.situacao;
        if (s != "P" && s != "REGISTRADA" && s != "ENVIADA" && s != "RECEBIDA" && s != "REJEITADA") {
            logNFCe(mmFita, "Somente os Cupons com a situação em: Processamento, Registrado, Enviado ou Recebido podem "
                            "ser resolvidos!");
            logNFCe(mmFita, kLinha);
            return resultado;
        }
        try {
            logNFCe(mmFita, "Resolvendo...");
            std::string resposta = resolverNFCeManager(chave, TipoEnvio);
            // Filled before the reply is validated, so when validaException throws, the caller
            // still receives the text of the reply.
            resultado = edoc::ReplaceCaracteres(resposta);
            validaException(resposta);
            // The consult after resolving fills a fresh object, so nothing from the first answer
            // can be carried into setarSituacaoNFCe.
            edoc::TRetornoManager novo;
            consultarNFCePorChave(chave, TipoEnvio, novo, id);
            setarSituacaoNFCe(novo, mmFita, TipoEnvio);
            logNFCe(mmFita, novo.descricaoRetorno);
        } catch (const std::exception& e) {
            std::string t = e.what();
            logNFCe(mmFita, "   " + t);
            // Assigned on each failure of the resolve step, true or false, and left as it was when
            // that step succeeds.
            exceptionStandBy = contemSemCaixa(t, "EspdManNFCeStandByException");
            // The note is discarded only when the error is none of these three: handle not found,
            // manager in contingency, stand-by. The first two are matched with exact case, the
            // third in either case. A plain rejection text matches none of them and leads to
            // DescartarNFCe.
            if (t.find("EspdManNFCeHandleNotFoundException") == std::string::npos &&
                t.find("O ManagerEdoc está em modo de contingência") == std::string::npos &&
                !contemSemCaixa(t, "EspdManNFCeStandByException")) {
                // An error while discarding is only logged, so the coupon still gets its situation
                // reset below.
                try {
                    DescartarNFCe(id, chave, mmFita, TipoEnvio);
                } catch (const std::exception& d) {
                    logNFCe(mmFita, "   " + std::string(d.what()));
                }
            }
            // Runs after every failed resolve, whether or not the note was discarded. If it
            // throws, the outer handler closes the log block and passes the error on.
            setarSituacaoNFCeDigitacao(id);
        }
    } catch (const std::exception&) {
        logNFCe(mmFita, kLinha);
        throw;
    }
    logNFCe(mmFita, kLinha);
    return resultado;
}

// Returns the raw reply without checking it; ResolverNFCe keeps a copy first and then calls
// validaException.
std::string TF_eDoc::resolverNFCeManager(const std::string& chave, TTipoEnvioNFCe TipoEnvio) {
    return manager_.post("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/resolve",
                         {{"chaveNota", Rotinas::CodificaURL(chave)}});
}

edoc::TRetornoManager TF_eDoc::ConsultarNFCe(double id, const std::string& chave, ui::Memo* mmFita,
                                             TTipoEnvioNFCe TipoEnvio) {
    logNFCe(mmFita, kLinha);
    logNFCe(mmFita, "Consultando NFCe...");
    logNFCe(mmFita, "   Aguardando retorno da SEFAZ...");
    edoc::TRetornoManager r;
    consultarNFCePorChave(chave, TipoEnvio, r, id);
    logNFCe(mmFita, "   " + r.descricaoRetorno);
    logNFCe(mmFita, "Término da Consulta.");
    logNFCe(mmFita, kLinha);
    return r;
}

// Cancellation ------------------------------------------------------------------------

void TF_eDoc::CancelarNFCe(double id, const std::string& chave_Acesso, const std::string& justificativa,
                           ui::Memo* mmFita, const std::string& usuario, TTipoEnvioNFCe TipoEnvio) {
    (void)chave_Acesso;
    std::string tipo = TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe" : "NFCe";
    logNFCe(mmFita, kLinha, ui::clBlack, id);
    logNFCe(mmFita, "Cancelando " + tipo + "...", ui::clBlack, id);
    // The query is kept under this name, and gravarProtocoloCancelamentoNFCe asks for the same
    // name without giving any SQL. Renaming it here means renaming it there.
    data::Query& c = consultaPDV("Q_Cancelamento_NFCe",
                                 {"SELECT CANCELAMENTO_DATA, SITUACAO, CANCELAMENTO_MOTIVO, NUMERO_CUPOM, DATA_EMISSAO,",
                                  "       CHAVE_ACESSO, ID_CUPOM",
                                  "  FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :P_ID_CUPOM"});
    // Closed before the parameter is set, so that open runs again for this coupon instead of
    // keeping the rows of an earlier one.
    c.close();
    c.paramByName("P_ID_CUPOM").setFloat(id);
    c.open();
    bool abortar = false;
    // Any situation other than "A" only warns the clerk. The method then returns normally, without
    // rtl::Abort.
    if (c.fieldByName("SITUACAO").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na situação "
                       "\"Autorizada\"!",
                       MsgType::Warning, ui::Buttons_OK);
    } else {
        data::Database& banco = c.database();
        // Joins a transaction that is already open. The commit or rollback below then also decides
        // the fate of whatever was pending in it.
        if (!banco.inTransaction()) banco.startTransaction();
        try {
            if (caixaFechado(id)) throw rtl::Exception("Fechamento de caixa já realizado.");
            // The coupon is marked as cancelled before the manager is called, inside the
            // transaction, so a refusal or an error further down can still roll it back.
            setarCupomCancelado(rtl::dateTimeToStr(fDataServidor()), justificativa, usuario, id);
            edoc::TRetornoManager r;
            cancelarNFCeManager(c.fieldByName("CHAVE_ACESSO").asString(), justificativa, r, TipoEnvio, id);
            std::string mensagem = r.descricaoRetorno;
            edoc::TRetornoManager novo;
            // The outcome is taken from a new consult and not from the cancel reply. That reply
            // only supplies the protocol number and the message shown on refusal.
            consultarNFCePorChave(c.fieldByName("CHAVE_ACESSO").asString(), TipoEnvio, novo, id);
            if (novo.situacao == "C") {
                gravarProtocoloCancelamentoNFCe(c.fieldByName("CHAVE_ACESSO").asString(), r.protocoloCancelamento, id);
                logNFCe(mmFita, "   Evento Registrado e Vinculado a " + tipo + "!", ui::clGreen, id);
                if (banco.inTransaction()) banco.commit();
            } else {
                // A refusal is not treated as an exception: the manager's message goes to the log
                // in red, the local change is rolled back and the method returns normally.
                logNFCe(mmFita, "   " + mensagem, ui::clRed, id);
                if (banco.inTransaction()) banco.rollback();
            }
        } catch (const std::exception& e) {
            banco.rollbackActive();   // undone before the clerk is told
            ui::messageDlg(std::string("Ocorreu um erro durante o cancelamento do Cupom! ") + e.what(), MsgType::Error,
                           ui::Buttons_OK);
            logNFCe(mmFita, "   " + std::string(e.what()), ui::clRed, id);
            // Only noted here, so the closing line is still logged before rtl::Abort is thrown.
            // The caller gets the Abort and not the original error, which the clerk has already
            // seen.
            abortar = true;
        }
    }
    logNFCe(mmFita, kLinha, ui::clBlack, id);
    if (abortar) throw rtl::Abort();
}

void TF_eDoc::cancelarNFCeManager(const std::string& chave, const std::string& justificativa,
                                  edoc::TRetornoManager& resultado, TTipoEnvioNFCe TipoEnvio, double id) {
    (void)id;
    data::Query& p = *Q_Parametros_NFCe_DBE;
    // The typed justification travels encoded: it cannot add or replace form fields.
    std::string retorno = manager_.post("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/cancela",
                                        {{"ChaveNota", Rotinas::CodificaURL(chave)},
                                         {"Justificativa", Rotinas::CodificaURL(justificativa)},
                                         {"CNPJ", p.fieldByName("CNPJ").asString()},
                                         {"Grupo", Rotinas::CodificaURL(p.fieldByName("EDOC_GRUPO").asString())}});
    // Checked before parsing: if this throws, resultado keeps what the caller had in it.
    validaException(retorno);
    resultado = edoc::lerRetornoCancelamentoNFCe(retorno, manager_.delimitador());
}

void TF_eDoc::gravarProtocoloCancelamentoNFCe(const std::string& chave, const std::string& protocolo, double id) {
    (void)chave;
    try {
        data::Query& c = consultaPDV("Q_Cancelamento_NFCe", {});
        // When called from CancelarNFCe the query is already open on the coupon, so this is
        // skipped; it reopens only a closed or empty one.
        if (!c.active() || c.isEmpty()) {
            c.close();
            c.paramByName("P_ID_CUPOM").setFloat(id);
            c.open();
        }
        // The block carries its own COMMIT, which also makes permanent anything pending on the
        // same session. It therefore belongs after the manager has confirmed the cancellation.
        executaPDV({"BEGIN",
                    "  UPDATE KALDO_PDV.CUPOM SET CANCELAMENTO_PROTOCOLO = :PROTOCOLO WHERE ID_CUPOM = :ID_CUPOM;",
                    "  COMMIT;",
                    "END;"},
                   {{"PROTOCOLO", Value(protocolo)}, {"ID_CUPOM", Value(id)}}, "");
    } catch (const std::exception& e) {
        throw rtl::Exception(
            std::string("Ocorreu o seguinte erro ao atualizar no banco de dados o XML de cancelamento: ") + e.what());
    }
}

// Counts the closings of the coupon's own SEQUENCIAL_PDV dated at or after its creation. For a
// coupon created on the 10th, a closing on the 9th does not count and one on the 11th does. An
// unknown coupon counts zero and gives false.
bool TF_eDoc::caixaFechado(double id_cupom) {
    data::Query& q = consultaPDV("Q_CaixaFechado",
                                 {"SELECT COUNT(*) FROM KALDO_PDV.FECHAMENTO F",
                                  "  JOIN KALDO_PDV.CUPOM C ON C.SEQUENCIAL_PDV = F.SEQUENCIAL_PDV",
                                  " WHERE C.ID_CUPOM = :ID_CUPOM AND F.DATA_FECHAMENTO >= C.CRIACAO_DATA"});
    q.close();
    q.paramByName("ID_CUPOM").setFloat(id_cupom);
    q.open();
    return q.field(0).asInteger() > 0;
}

// Voiding --------------------------------------------------------------------------

edoc::TRetornoManager TF_eDoc::InutilizarNFCe(const std::string& Serie, const std::string& NotaIni,
                                              const std::string& NotaFin, const std::string& motivo, bool mostrar,
                                              TTipoEnvioNFCe TipoEnvio) {
    std::string retorno = inutilizarNFCeManager(Serie, NotaIni, NotaFin, motivo, TipoEnvio);
    edoc::TRetornoManager r;
    edoc::lerRetornoInutilizacaoNFCe(retorno, manager_.delimitador(), r);
    // With mostrar false the rejection check is skipped, so the caller has to read the outcome
    // from the returned object.
    if (mostrar) edoc::validaRejeicaoInutilizacaoNFCe(retorno, manager_.delimitador());
    return r;
}

std::string TF_eDoc::inutilizarNFCeManager(const std::string& serie, const std::string& inicio, const std::string& fim,
                                           const std::string& motivo, TTipoEnvioNFCe TipoEnvio) {
    // The manager gets a two-digit year, taken from the server date: 2024 becomes "24", two
    // characters from position 3.
    std::string ano = rtl::copy(rtl::intToStr(ServerDate().year()), 3, 2);
    return manager_.post("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/inutiliza",
                         {{"Ano", ano},
                          {"Serie", Rotinas::CodificaURL(serie)},
                          {"NFIni", Rotinas::CodificaURL(inicio)},
                          {"NFFin", Rotinas::CodificaURL(fim)},
                          {"CNPJ", Q_Parametros_NFCe_DBE->fieldByName("CNPJ").asString()},
                          {"Justificativa", Rotinas::CodificaURL(motivo)}});
}

// Printing, preview, e-mail and XML ----------------------------------------------------

void TF_eDoc::ImprimirNFCe(const std::string& chave_acesso, ui::Memo* mmFita) {
    (void)mmFita;
    ImprimirNFe_NFCeManagerEdoc("", chave_acesso, TTipoEnvioNFCe::teNFCE, "R");
}

void TF_eDoc::PreviewNFCe(const std::string& chave_acesso, ui::Memo* mmFita) {
    logNFCe(mmFita, kLinha);
    logNFCe(mmFita, "  Gerando PDF...");
    ImprimirNFe_NFCeManagerEdoc("", chave_acesso, TTipoEnvioNFCe::TeNFE, "I");
    // the print left the PDF in the temporary folder (a blank key prints nothing)
    if (!rtl::trim(chave_acesso).empty()) files::openFile(arquivoTemporarioDaChave(chave_acesso, ".pdf"));
    logNFCe(mmFita, kLinha);
}

void TF_eDoc::EnviarEmailNFCe(double idCupom, const std::string& Emails, const std::string& chave, ui::Memo* mmFita,
                              TTipoEnvioNFCe TipoEnvio) {
    (void)idCupom;
    if (Emails.empty()) return;
    logNFCe(mmFita, kLinha);
    logNFCe(mmFita, "Enviando e-mail...");
    std::string retorno;
    // Its destructor writes the closing log lines however the function ends. It holds a reference
    // to retorno, so it logs the reply assigned later; retorno must be declared before it to
    // outlive it. The catch is needed because an exception leaving a destructor would terminate
    // the program.
    struct Fim {
        TF_eDoc& f;
        ui::Memo* m;
        const std::string& r;
        const std::string& emails;
        ~Fim() {
            try {
                f.logNFCe(m, "   " + r);
                f.logNFCe(m, "   E-mail enviado para: " + emails);
                f.logNFCe(m, kLinha);
            } catch (...) {
            }
        }
    } fim{*this, mmFita, retorno, Emails};
    retorno = postarEmailNFCe(Emails, chave, TipoEnvio);
}

std::string TF_eDoc::postarEmailNFCe(const std::string& emails, const std::string& chave, TTipoEnvioNFCe TipoEnvio) {
    // One name=value pair per line. The whole text is encoded in one go when posted, unlike the
    // other posts, which encode field by field.
    std::string lista = "EmailDestinatario=" + emails + "\r\nChaveNota=" + chave;
    std::string r = manager_.postTexto("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/email", Rotinas::CodificaURL(lista));
    validaException(r);
    return r;
}

void TF_eDoc::RecuperarXMLNFCe(const std::string& chave, ui::Memo* mmFita, double id_Cupom, TTipoEnvioNFCe TipoEnvio) {
    if (rtl::trim(chave).empty()) return;
    logNFCe(mmFita, kLinha);
    logNFCe(mmFita, "Recuperando o xml...");
    std::string xml = consultarXMLNFCe(chave, TipoEnvio);
    if (!rtl::trim(xml).empty()) {
        std::string arquivo = arquivoTemporarioDaChave(chave, ".xml");
        // Binary mode keeps the XML byte for byte, and trunc replaces an earlier file for the same
        // key. The unnamed stream closes at the end of this statement, before the file can be
        // opened for viewing.
        std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << xml;
        logNFCe(mmFita, "   Arquivo xml gerado em: " + arquivo);
        if (ui::messageDlg("Deseja visualizar o arquivo XML referente ao cupom nº " + rtl::floatToStr(id_Cupom) + "?",
                           MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes)
            files::openFile(arquivo);
    } else {
        logNFCe(mmFita, "  Não foi possível recuperar o xml.");
    }
    logNFCe(mmFita, kLinha);
}

std::string TF_eDoc::consultarXMLNFCe(const std::string& chave, TTipoEnvioNFCe TipoEnvio) {
    bool nfce = TipoEnvio == TTipoEnvioNFCe::teNFCE;
    // The filter asks for the key and the authorised situation together, so a note in another
    // situation does not match. RecuperarXMLNFCe reports a blank result as not recovered.
    std::string r = manager_.get("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/consulta?&Campos=xmldestinatario&Visao=" +
                                 (nfce ? "TspdNFCe" : "TspdNFe") + "&Filtro=chave=" + Rotinas::CodificaURL(chave) +
                                 "+and+situacao=AUTORIZADA&Limite=100&Inicio=0&Ordem=handle desc");
    validaException(r);
    return edoc::extrairXMLRetorno(r);
}

void TF_eDoc::CarregarMotivosContingenciaNFCe(ui::ComboBox& combo) {
    // Closed parameters are opened as they stand (never set: no point of sale, no reasons).
    data::Query& p = parametrosPDV();
    if (!p.active()) p.open();
    // New reasons are appended to what the combo already holds, so calling this twice on one combo
    // lists them twice.
    std::vector<std::string> itens = combo.items();
    std::string motivos = p.isEmpty() ? std::string() : p.fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString();
    for (const std::string& m : edoc::listaSeparada(motivos)) itens.push_back(m);
    combo.setItems(itens);
    // Leaves nothing selected, so no reason is taken by default.
    combo.setItemIndex(-1);
}
