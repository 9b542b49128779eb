// The send and resolve roads the CT-e and MDF-e share: the checks of a selection, the send
// and resolve of the selected, the results of a lot and their lines in the log. What tells
// the two apart comes in a RoadDocumento.
#include "edoc/U_eDoc.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

// Describes the CT-e to the shared routines below. The callbacks capture this window, so a road
// must not outlive it, and the selection query is copied as a pointer, so it must exist by the
// time the road is built.
TF_eDoc::RoadDocumento TF_eDoc::roadCTe() {
    RoadDocumento r;
    r.nome = "CTe";
    r.tabela = "KALDO_FIS.CTE";
    r.colunaSituacao = "SITUACAO";
    r.colunaId = "ID_CTE";
    r.selecionado = Q_CTeSelecionado;
    r.textoSelecione = "Atenção! Selecione um CTe para prosseguir! ";
    r.textoEnviar = "Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão resolver "
                    "caso tenha CTe em Processamento.";
    r.textoResolver = "Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize o botão enviar caso "
                      "tenha CTe em Digitação.";
    r.textoMotivo = "Atenção! Informe o motivo da Contingência para prosseguir! ";
    // Counts selected documents that do not fit the operation. The selection must already be under
    // key 1. A CT-e fails by its situation or by not being closed: in a send, one in "D" with
    // FECHADO = 0 is counted too.
    r.contagemForaDaSituacao = {"SELECT COUNT(*) FROM KALDO_FIS.CTE",
                                " WHERE ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                                "   AND (SITUACAO <> :situacao OR FECHADO = 0)"};
    // The emission form code for which verificaSelecaoEnvioDocumento demands a reason. It differs
    // between the two documents, so it belongs to the road.
    r.formaContingencia = 5;
    r.pendenciaEnvio = [this] { return notasNaoAutorizadasCTe(); };
    r.forma = [this] { return formaEmissaoCTe(); };
    r.consultarStatus = [this] { consultarStatusServicoCTe(); };
    r.enviar = [this](data::Query& q, edoc::TRetornoManager& res) { enviarCTe(q, res); };
    r.resolver = [this](std::int64_t id, const std::string& chave, edoc::TRetornoManager& res) {
        resolverCTe(id, chave, res);
    };
    // The CT-e has separate steps for a finished run and for a failed one; the shared routines
    // call concluir at the end and remarcar from their catch.
    r.concluir = [this](data::Query& q) { concluirOperacaoCTe(q); };
    r.remarcar = [this](data::Query& q) { atualizarSelecaoCTe(q); };
    r.atualizarSituacao = [this](const edoc::TRetornoManager& res, bool resolvendo) { atualizarSituacaoCTe(res, resolvendo); };
    r.exibirRetorno = [this](const edoc::TRetornoManager& res) { exibirRetornoCTe(res); };
    r.regravarForma = [this](std::int64_t id) { regravarFormaEmissaoCTe(id); };
    return r;
}

// Describes the MDF-e. pendenciaEnvio is left empty, and the shared check tests for that before
// calling it; the other callbacks are called without a test, so a new road must fill them.
TF_eDoc::RoadDocumento TF_eDoc::roadMDFe() {
    RoadDocumento r;
    r.nome = "MDFe";
    r.tabela = "KALDO_FIS.MDFE";
    r.colunaSituacao = "SITUACAO_MDFE";
    r.colunaId = "ID_MDFE";
    r.selecionado = Q_MDFeSelecionado;
    r.textoSelecione = "Atenção! Selecione um MDFe para prosseguir!";
    r.textoEnviar = "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver caso tenha "
                    "MDFe em Processamento.";
    r.textoResolver = "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão enviar caso "
                      "tenha MDFe em Digitação.";
    r.textoMotivo = "Atenção! Informe o motivo da Contingência para prosseguir!";
    // NVL turns a missing situation into a blank, so such an MDF-e counts as outside the required
    // one; a plain comparison with null would leave it out of the count.
    r.contagemForaDaSituacao = {"SELECT COUNT(*) FROM KALDO_FIS.MDFE",
                                " WHERE ID_MDFE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                                "   AND NVL(SITUACAO_MDFE, ' ') <> :situacao"};
    r.formaContingencia = 2;
    r.forma = [this] { return formaEmissaoMDFe(); };
    r.consultarStatus = [this] { consultarStatusServicoMDFe(); };
    r.enviar = [this](data::Query& q, edoc::TRetornoManager& res) { transmitirLoteMDFe(q, res); };
    r.resolver = [this](std::int64_t id, const std::string& chave, edoc::TRetornoManager& res) {
        resolverDocumentoMDFe(id, chave, res);
    };
    r.concluir = [this](data::Query& q) { remarcarSelecaoMDFe(q); };
    // Copies the callback just assigned, so it must come after concluir; before it, remarcar would
    // be an empty function.
    r.remarcar = r.concluir;
    r.atualizarSituacao = [this](const edoc::TRetornoManager& res, bool resolvendo) { processarRetornoMDFe(res, resolvendo); };
    r.exibirRetorno = [this](const edoc::TRetornoManager& res) { exibirResultadoMDFe(res); };
    r.regravarForma = [this](std::int64_t id) {
        // This runs from inside a catch in processarRetornosLote. An exception that escaped here
        // would end the walk through the lot, so a failure is dropped.
        try {
            edoc::TMDFe m;
            m.id_mdfe = id;
            setarFormaEmissaoMDFe(m);
        } catch (const std::exception&) {
        }
    };
    return r;
}

// Every check warns on its own; the selection passes only when none did.
bool TF_eDoc::verificaSelecaoEnvioDocumento(const RoadDocumento& road, const std::string& operacao) {
    bool ok = true;
    // Shows the warning and marks the selection as refused without leaving, so the user sees all
    // the problems in one attempt.
    auto aviso = [&](const std::string& texto) {
        ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
        ok = false;
    };
    if (!road.selecionado->active() || road.selecionado->isEmpty()) aviso(road.textoSelecione);
    // A send ("E") requires documents in "D"; any other operation, such as "R", requires "P".
    const std::string exigida = operacao == "E" ? "D" : "P";
    data::Query fora("Data_Base");
    fora.sql = road.contagemForaDaSituacao;
    fora.paramByName("situacao").setValue(Value(exigida));
    fora.open();
    // One document outside the situation is enough, and the warning is the same however many there
    // are.
    if (!fora.isEmpty() && fora.fieldCount() > 0 && data::valueAsInteger(fora.field(0).value()) > 0)
        aviso(operacao == "E" ? road.textoEnviar : road.textoResolver);
    if (road.pendenciaEnvio) {
        std::string pendencia = road.pendenciaEnvio();
        // The text found matters only for a send; a resolve goes on in spite of it.
        if (operacao == "E" && !pendencia.empty()) aviso(pendencia);
    }
    // The contingency reason is asked for only in a send under the road's contingency form; a text
    // of spaces counts as missing.
    if (operacao == "E" && road.forma().codigo == road.formaContingencia && rtl::trim(motivoContingencia()).empty())
        aviso(road.textoMotivo);
    return ok;
}

// Sends the selection: check, service status, send, then the road's closing step. The progress
// text is cleared only after the checks, so a refused selection leaves the earlier log in place.
void TF_eDoc::enviarSelecaoDocumento(data::Query& selecao, const RoadDocumento& road) {
    try {
        if (!verificaSelecaoEnvioDocumento(road, "E")) return;
        if (!selecao.isEmpty()) road.consultarStatus();
        RichProgresso->clear();
        edoc::TRetornoManager resultado;
        road.enviar(selecao, resultado);
        exibirLog("");
        road.concluir(selecao);
    } catch (const rtl::Abort&) {
        // An Abort goes up untouched, with neither log line nor re-marking; other exceptions
        // re-mark the selection and are logged.
        throw;
    } catch (const std::exception& e) {
        road.remarcar(selecao);
        exibirLog(e.what(), ui::clRed);
    }
}

// Resolves the selected documents one by one, which is allowed only under emission form 1. An
// exception in one document ends the walk, so those after it are not tried in this run.
void TF_eDoc::resolverSelecaoDocumento(data::Query& selecao, const RoadDocumento& road) {
    RichProgresso->clear();
    if (road.forma().codigo != 1) {
        ui::messageDlg("Atenção! Somente é possível utilizar o Resolve no modo Normal!", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    try {
        if (!verificaSelecaoEnvioDocumento(road, "R")) return;
        if (!selecao.isEmpty()) road.consultarStatus();
        for (selecao.first(); !selecao.eof(); selecao.next()) {
            // A fresh result for each document, so that nothing from the previous answer is
            // carried into the next.
            edoc::TRetornoManager resultado;
            road.resolver(selecao.fieldByName(road.colunaId).asInteger(), selecao.fieldByName("CHAVE_ACESSO").asString(),
                          resultado);
            exibirLog("");
        }
        // Called after the loop because it receives the same query the loop walks.
        road.concluir(selecao);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        road.remarcar(selecao);
        exibirLog(e.what(), ui::clRed);
    }
}

// A line whose result cannot be written puts the document's emission form back and the walk goes on.
void TF_eDoc::processarRetornosLote(data::Query& selecao, const std::string& respostas, const RoadDocumento& road,
                                    edoc::TRetornoManager& resultado) {
    // Walks the lines of the manager's answer. The second field is the access key, and the locate
    // puts the selection on that document, so the id read next belongs to the line. Lines with
    // fewer than two fields, or with a key outside the selection, are skipped.
    for (const std::string& linha : edoc::linhas(respostas)) {
        std::vector<std::string> campos = edoc::campos(linha, manager_.delimitador());
        if (campos.size() < 2 || !selecao.locate("CHAVE_ACESSO", Value(campos[1]))) continue;
        std::int64_t id = selecao.fieldByName(road.colunaId).asInteger();
        try {
            // The order matters: this call fills resultado from the line, the next writes the
            // situation from it and the last shows it in the log. All lines share the one object
            // passed in.
            processarRetornoManager(id, campos[1], resultado, false, road.forma().descricao, linha);
            road.atualizarSituacao(resultado, false);
            road.exibirRetorno(resultado);
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            road.regravarForma(id);
            exibirLog(e.what(), ui::clRed);
        }
    }
}

void TF_eDoc::setarSituacaoDocumentoProcessamento(const RoadDocumento& road, std::int64_t id) {
    // The block commits by itself, so the change stays even if the transmission then fails. Table
    // and column names come from the road and only the id is bound; for the CT-e this reads UPDATE
    // KALDO_FIS.CTE SET SITUACAO = 'P' with WHERE ID_CTE = :id.
    executaBloco({"BEGIN",
                  "  UPDATE " + road.tabela + " SET " + road.colunaSituacao +
                      " = 'P', USUARIO_TRANSMISSAO = TRIM(USER) WHERE " + road.colunaId + " = :id;",
                  "  COMMIT;",
                  "END;"},
                 {{"id", Value(id)}}, "Problemas ao setar a " + road.nome + " em processamento");
}

void TF_eDoc::setarSituacaoDocumentoAutorizado(const RoadDocumento& road, const edoc::TRetornoManager& r) {
    // Any other situation is ignored, so the method may be called with whatever result came back.
    if (r.situacao != "A") return;
    // The date travels as text, so dataAutorizacao must be day/month/year with a 24-hour time, as
    // the mask says; another shape makes the block fail.
    executaBloco({"BEGIN",
                  "  UPDATE " + road.tabela,
                  "     SET " + road.colunaSituacao + " = 'A', DATA_AUTORIZACAO = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'),",
                  "         NUMERO_PROTOCOLO = :protocolo",
                  "   WHERE " + road.colunaId + " = :id;",
                  "  COMMIT;",
                  "END;"},
                 {{"data", Value(r.dataAutorizacao)}, {"protocolo", Value(r.protocolo)},
                  {"id", Value(std::int64_t(r.id_documento))}},
                 "Problemas ao setar a " + road.nome + " para Autorizada");
}

void TF_eDoc::setarSituacaoDocumentoDigitacao(const RoadDocumento& road, std::int64_t id) {
    // Going back to "D" also resets the emission form to 1, the form that resolverSelecaoDocumento
    // accepts.
    executaBloco({"BEGIN",
                  "  UPDATE " + road.tabela + " SET " + road.colunaSituacao + " = 'D', FORMA_EMISSAO = 1 WHERE " +
                      road.colunaId + " = :id;",
                  "  COMMIT;",
                  "END;"},
                 {{"id", Value(id)}}, "Problemas ao setar a " + road.nome + " em digitação");
}

void TF_eDoc::exibirRetornoDocumento(const edoc::TRetornoManager& r, const std::string& prefixo,
                                     const std::string& formaContingencia, bool encerradoVerde) {
    const std::string inicio = prefixo + ": " + r.numero_documento + " : Resultado: ";
    // Must come before the general test of "P" below: a document in processing under the
    // contingency form is an expected outcome and is shown in green, while any other "P" is red.
    // These lines carry no return code.
    if (r.situacao == "C" || (r.situacao == "P" && r.descricaoFormaEmissao == formaContingencia)) {
        exibirLog(inicio + r.descricaoRetorno, ui::clGreen);
        return;
    }
    // With prefix "CTe", number 123 and code " 100 " the line begins "CTe: 123 : Resultado: 100
    // ". An "E" is green only if the caller asks for it through encerradoVerde; otherwise it is
    // black, like unknown situations.
    std::string linha = inicio + rtl::trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
    if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") exibirLog(linha, ui::clRed);
    else if (r.situacao == "A" || (encerradoVerde && r.situacao == "E")) exibirLog(linha, ui::clGreen);
    else exibirLog(linha, ui::clBlack);
}
