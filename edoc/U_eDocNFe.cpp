// NF-e send and state: the "Envia" and "Resolve" roads and every write of the console to
// the NF-e's state except cancellation.
#include <algorithm>

#include "edoc/U_eDoc.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Query prefix shared by the batch send and the single send. It ends at "lote=", so the caller has
// to append the lot number as the last piece. The order of the names matters: chave stands second,
// and enviarLoteNFe reads it as campos[1].
const char* const kCamposLote =
    "Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
    "xmldestinatario&Visao=TspdNFe&Filtro=lote=";

// Puts CRLF between the lines but not after the last: {"a", "b"} becomes "a\r\nb", and an empty
// list gives an empty text.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

std::string numeroLote(double lote) { return rtl::floatToStr(lote); }

} // namespace

// Binds by name, so each name in binds must occur as ":name" in the SQL text. A failure is thrown
// again as rtl::Exception with erro, a carriage return and the cause's message; the original
// exception type is lost to the caller. The helper does not commit: blocks that must persist at
// once carry their own COMMIT.
void TF_eDoc::executaBloco(const std::vector<std::string>& sql,
                           std::initializer_list<std::pair<const char*, Value>> binds, const std::string& erro) {
    try {
        data::Query q;
        q.sql = sql;
        for (auto& [nome, v] : binds) q.paramByName(nome).setValue(v);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(erro + "\r" + e.what());
    }
}

// Buttons -------------------------------------------------------------------------

void TF_eDoc::comandoControlado(const std::string& evento, const std::function<void()>& passos) {
    // Runs before the buttons are disabled, so an exception from here leaves them as they were.
    validarDataFaturamentoRomaneio();
    if (FSemControle) {
        ui::messageDlg("Atenção! \"Não poder ser efetuado o " + evento + "\"! Processo sem Controle.", MsgType::Warning,
                       ui::Buttons_OK);
        // The warning has been shown by now; the Abort only keeps passos from running.
        throw rtl::Abort();
    }
    comBotoesDesabilitados(passos);
}

// Both ways out switch the buttons back on, and an exception from passos still reaches the caller.
// Steps that disable buttons themselves will find them enabled again afterwards.
void TF_eDoc::comBotoesDesabilitados(const std::function<void()>& passos) {
    habilitarBotoes(false, false);
    try {
        passos();
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

void TF_eDoc::btnEnviaClick() {
    comandoControlado("Envio do Documento Fiscal", [this] { enviarFacade(); });
}

void TF_eDoc::btnResolveClick() {
    comandoControlado("Evento de Resolver", [this] { resolverFacade(); });
}

// Checks --------------------------------------------------------------------------

// Every failing check warns; only the 50-note limit stops the checks after it.
bool TF_eDoc::verificaSelecaoEnvio(const std::string& operacao) {
    // The checks read the console's own selection, not a query handed in, so callers must be
    // working on that same selection.
    data::Query& sel = *Q_NFeSelecionada;
    bool ok = true;
    // Lowers ok without leaving the function, so one call can show several warnings in a row.
    auto aviso = [&](const std::string& texto) {
        ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
        ok = false;
    };
    // active() is tested first so that isEmpty() is not asked of a closed query.
    const bool vazia = !sel.active() || sel.isEmpty();
    if (vazia) aviso("Atenção! Selecione uma nota para prosseguir! ");
    // 50 notes pass, 51 are refused. The early return also spares the scan of a long selection.
    if (operacao == "E" && !vazia && sel.recordCount() >= 51) {
        aviso("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
        return false;
    }
    // Sending needs notes in 'D'; any other operation code needs 'P'.
    const std::string exigida = operacao == "E" ? "D" : "P";
    bool fora = false;
    // One note in another state refuses the whole selection. The scan moves the cursor, so it is
    // put back on the first record.
    if (!vazia) {
        for (sel.first(); !sel.eof(); sel.next())
            if (sel.fieldByName("SITUACAO").asString() != exigida) fora = true;
        sel.first();
    }
    if (fora)
        aviso(operacao == "E" ? "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver caso tenha "
                                "NFe em Processamento."
                              : "Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o botão enviar caso "
                                "tenha NFe em Digitação.");
    // A form of emission other than code 1 needs a reason, but only for sending; resolverNFeFacade
    // refuses such forms before it gets here.
    if (operacao == "E" && formaEmissaoAtual().codigo != 1 && motivoContingencia().empty())
        aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return ok;
}

// Send ----------------------------------------------------------------------------

void TF_eDoc::enviarNFeFacade(data::Query& selecionadas) {
    if (!verificaSelecaoEnvio("E")) return;
    try {
        RichProgresso->clear();
        // Read once, so that the steps before and after the send follow the same decision.
        bool romaneio = mostrando(TabSheetRomaneio);
        if (romaneio) {
            // These stand before the send because an exception from either jumps to the outer
            // catch while no note has been switched to processing yet.
            revalidarPreAutorizacaoSupplierPay();
            verificarPreAutorizacaoCartao();
        }
        // The returned record is not needed here: the lot routine has already written and logged
        // the result of each answered note.
        enviarLoteNFe(selecionadas);
        if (romaneio) {
            enviarFaturamentoSupplierPay();
            solicitarBoletosSupplierPay();
            capturarTransacoesCartao();
        }
        exibirLog("");
        atualizarLinhaDigitavel(selecionadas);
        // The pallet voucher concerns only the first selected note. Its own try keeps a failure
        // here from reaching the outer catch, which would report the finished send as an error and
        // skip the follow-up below.
        try {
            selecionadas.first();
            Q_ValePallet->close();
            Q_ValePallet->paramByName("id_nota_fiscal").setValue(selecionadas.fieldValue("ID_NOTA_FISCAL"));
            Q_ValePallet->open();
            if (!Q_ValePallet->isEmpty()) mostrarValePallet();
        } catch (const std::exception&) {
        }
        atualizarSelecao(selecionadas);
        acompanharEnvio();
    } catch (const std::exception& e) {
        // Needed on the error path too, because notes may already stand in 'P' in the database.
        // The error ends here as red log text, so the button wrapper sees a normal return.
        atualizarSelecao(selecionadas);
        exibirLog("", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
}

// Sends the whole selection as one lot, then asks for the results by lot number and settles each
// note by its access key. One resultado serves all the answers in turn, so the returned record
// does not describe the whole lot; the early returns give it back unfilled.
edoc::TRetornoManager TF_eDoc::enviarLoteNFe(data::Query& selecionadas) {
    edoc::TRetornoManager resultado;
    try {
        // Tested before the lot is built, so a refusal leaves the notes' state and number
        // untouched.
        if (retornaNumeroAutomatico("NFE") == "1")
            throw rtl::Exception("Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
                                 "automática ativa no ManagerEdoc.");
        // On this tab documents of type 1 and of other types may not share a lot: a selection with
        // types 1 and 0 raises both flags and is refused before the first state write.
        if (mostrando(TabSheetOrdemCompra)) {
            bool saida = false, entrada = false;
            for (selecionadas.first(); !selecionadas.eof(); selecionadas.next())
                (selecionadas.fieldByName("TIPO_DOCUMENTO").asInteger() == 1 ? saida : entrada) = true;
            if (saida && entrada) {
                ui::messageDlg("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!",
                               MsgType::Error, ui::Buttons_OK);
                return resultado;
            }
        }
        exibirLog("Montando lote de envio NFe...");
        std::vector<std::string> lote;
        // The number returned here is the one the results are asked for further down, so both must
        // come from the same call. It receives the lot before the format line and the notes are
        // added.
        double numero = adicionarNumeroLote(lote);
        lote.push_back("Formato=tx2");

        // A note switched to processing stays so on any error, until "Resolve" settles it.
        std::vector<std::pair<std::int64_t, std::string>> enviadas;
        for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
            std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
            edoc::TNFe nfe;
            nfe.id_nota = id;
            // Has to precede gerarTX2NFe, which receives the nfe filled here. It applies to notes
            // stored with form 1 and gives them the form now chosen on the console.
            if (selecionadas.fieldByName("FORMA_EMISSAO").asInteger() == 1) prepararContingenciaNFe(nfe);
            // Committed before the lot is posted, so a send whose answer is lost still leaves the
            // note marked as in processing.
            setarSituacaoNFeProcessamento(id);
            validarRegraTransportadora(id);
            // Comes before the text is generated and before NUMERO_DOCUMENTO is read for the log
            // and for enviadas.
            atualizarNumeroDocumento(selecionadas);
            gerarTX2NFe(nfe);
            lote.insert(lote.end(), nfe.NFe.begin(), nfe.NFe.end());
            enviadas.emplace_back(id, selecionadas.fieldByName("NUMERO_DOCUMENTO").asString());
            exibirLog("NFe " + rtl::intToStr(selecionadas.fieldByName("NUMERO_DOCUMENTO").asInteger()) +
                      " adicionado ao lote.");
        }
        // Without notes there is nothing to post, and the lot would hold only its leading lines.
        if (enviadas.empty()) return resultado;
        exibirLog("Enviando Lote...aguardando retorno da SEFAZ");
        // This answer is checked for errors only. The results of the single notes come from the
        // query below.
        validaException(
            manager_.post("/ManagerAPIWeb/nfe/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lote))}}));

        exibirLog("Processando retorno...");
        std::string retorno = manager_.get(std::string("/ManagerAPIWeb/nfe/consulta?") + kCamposLote + numeroLote(numero));
        std::vector<std::string> respondidas;
        // One line stands for one note. Lines with fewer than two fields carry no key and are
        // skipped, as are keys that do not belong to the selection.
        for (const std::string& linha : edoc::linhas(retorno)) {
            std::vector<std::string> campos = edoc::campos(linha, manager_.delimitador());
            if (campos.size() < 2) continue;
            const std::string& chave = campos[1];
            // locate also moves the selection to the matching note, which is why the id can be
            // read from it on the next line.
            if (chave.empty() || !selecionadas.locate("CHAVE_ACESSO", Value(chave))) continue;
            std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
            processarRetornoManager(id, chave, resultado, false, formaEmissaoAtual().descricao, linha);
            // With true, a note that comes back in processing under EPEC is discarded at the
            // manager and sent again.
            atualizarSituacaoNFe(resultado, true);
            exibirRetorno(resultado, "NFe");
            respondidas.push_back(chave);
        }
        // Finds the notes the manager did not answer for: with three sent and two answered, one
        // message appears. The key is read from the database by id, and the note's state is not
        // touched, so it stays in 'P'.
        for (auto& [id, numeroDoc] : enviadas) {
            Value chave = U_KALDO::detail::valor({"SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"},
                                                 {{"id", Value(id)}});
            if (std::find(respondidas.begin(), respondidas.end(), data::valueAsString(chave)) == respondidas.end())
                exibirLog("NFe " + numeroDoc +
                          ": o Manager eDoc ainda não devolveu o resultado; a nota segue em processamento. Utilize o "
                          "botão Resolve.");
        }
    } catch (const rtl::Abort&) {
        // Abort passes unchanged, while other exceptions are reduced to their message; the caller
        // can no longer tell a communication error by its type.
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
    return resultado;
}

// Sends a single note as a lot of its own. atualizarSituacaoNFe uses it for the EPEC resend, after
// the note has been discarded at the manager. Unlike the batch, it lets exceptions through with
// their own type.
edoc::TRetornoManager TF_eDoc::enviarNFe(std::int64_t id, const std::string& chave) {
    edoc::TRetornoManager resultado;
    exibirLog("Envio NFe...");
    std::vector<std::string> lote;
    double numero = adicionarNumeroLote(lote);
    lote.push_back("Formato=tx2");
    setarSituacaoNFeProcessamento(id);
    edoc::TNFe nfe;
    nfe.id_nota = id;
    gerarTX2NFe(nfe);
    lote.insert(lote.end(), nfe.NFe.begin(), nfe.NFe.end());
    lote.push_back("ignorarmodo=true");
    exibirLog("Enviando NFe...aguardando retorno da SEFAZ");
    std::string retorno = manager_.post("/ManagerAPIWeb/nfe/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lote))}});
    validaException(retorno);
    exibirLog("Processando retorno...");
    // retorno held the answer to the post until here; from now on it holds the query's lines.
    retorno = manager_.get(std::string("/ManagerAPIWeb/nfe/consulta?") + kCamposLote + numeroLote(numero));
    std::vector<std::string> ls = edoc::linhas(retorno);
    // The lot has one note, so the first line is its result. Without a line there is nothing to
    // settle, and the note stays in 'P'.
    if (ls.empty()) throw rtl::Exception("O Manager eDoc não devolveu o resultado do envio da NFe.");
    processarRetornoManager(id, chave, resultado, false, formaEmissaoAtual().descricao, ls.front());
    // False stops a further resend. With true, a note that keeps coming back under EPEC would make
    // this method and atualizarSituacaoNFe call each other again and again.
    atualizarSituacaoNFe(resultado, false);
    exibirRetorno(resultado, "NFe");
    return resultado;
}

// Turns the manager's situation letter into the writes that belong to it. A letter without a
// branch, or an empty one, leaves the note as it is.
void TF_eDoc::atualizarSituacaoNFe(const edoc::TRetornoManager& r, bool reenviarEPEC) {
    std::int64_t id = std::int64_t(r.id_documento);
    if (r.situacao == "A") {
        // The authorization is committed before the XML is stored, so trouble with the XML does
        // not undo it.
        setarSituacaoNFeAutorizada(r);
        gravarXmlNFe(r);
    } else if (r.situacao == "G") {
        setarSituacaoNFeDenegada(id);
    } else if (r.situacao == "C") {
        setarSituacaoNFeCancelada(id, r.chaveAcesso, r.protocoloCancelamento, r.dataCancelamento);
    } else if (r.situacao == "P") {
        setarSituacaoNFeProcessamento(id);
        validarRegraTransportadora(id);
        if (r.EPEC && reenviarEPEC) {
            // The discard must succeed first: it throws on failure, and the second send is then
            // not reached.
            descartarNFe(r.chaveAcesso);
            enviarNFe(id, r.chaveAcesso);
        }
    } else if (r.situacao == "D") {
        // If the discard fails, its exception keeps the note from returning to 'D' while the
        // manager still holds it.
        descartarNFe(r.chaveAcesso);
        setarSituacaoNFeDigitacao(id);
        setarFormaEmissao(id, 1);
    }
}

// Resolve -------------------------------------------------------------------------

void TF_eDoc::resolverNFeFacade(data::Query& selecionadas) {
    RichProgresso->clear();
    if (formaEmissaoAtual().codigo != 1) {
        ui::messageDlg("Atenção! Somente é possível utilizar o Resolve no modo Normal!", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    if (!verificaSelecaoEnvio("R")) return;
    try {
        for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
            std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
            std::string chave = rtl::trim(selecionadas.fieldByName("CHAVE_ACESSO").asString());
            // Without an access key there is nothing to ask the manager about, so the note goes
            // straight back to 'D'.
            if (!chave.empty()) {
                // Errors other than Abort are logged inside resolverNFe, so one failing note does
                // not stop the rest of the selection.
                resolverNFe(id, chave);
            } else {
                exibirLog("Resolvendo NFe...");
                setarSituacaoNFeDigitacao(id);
                exibirLog("NFe Resolvida!!");
            }
            exibirLog("");
        }
        atualizarSelecao(selecionadas);
        enviarFaturamentoSupplierPay();
        solicitarBoletosSupplierPay();
        capturarTransacoesCartao();
        for (selecionadas.first(); !selecionadas.eof(); selecionadas.next())
            cancelarFaturamentoSupplierPay(selecionadas.fieldByName("ID_NOTA_FISCAL").asFloat());
    } catch (const std::exception& e) {
        atualizarSelecao(selecionadas);
        exibirLog(e.what(), ui::clRed);
    }
}

edoc::TRetornoManager TF_eDoc::resolverNFe(std::int64_t id, const std::string& chave) {
    edoc::TRetornoManager resultado;
    try {
        exibirLog("Consultando NFe ...");
        // The query fills resultado, and its situation decides whether a resolve is posted at all.
        // A note already reported as "A", for example, skips the block and is settled directly.
        consultarNFe(chave, resultado, double(id));
        const std::string s = resultado.situacao;
        if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
            exibirLog("Setando parâmetros ...");
            exibirLog("Resolvendo NFe...");
            std::string retorno;
            try {
                retorno = manager_.post("/ManagerAPIWeb/nfe/resolve", {{"chaveNota", Rotinas::CodificaURL(chave)}});
                validaException(retorno);
            } catch (const edoc::ErroComunicacao&) {
                throw;   // nothing was learnt about the note: its state stays
            } catch (const std::exception& e) {
                // Two messages send the note back to 'D' without a discard: the unknown handle,
                // matched exactly, and the expired certificate, matched in upper case. Other
                // errors first discard the note and reset its form of emission to 1.
                std::string texto = e.what();
                if (texto.find("EspdManNFeHandleNotFoundException") == std::string::npos &&
                    rtl::upper(texto).find("CERTIFICADO VENCIDO") == std::string::npos) {
                    // A discard that fails leaves the note open on the manager: it stays in processing.
                    descartarNFe(chave);
                    setarFormaEmissao(id, 1);
                }
                setarSituacaoNFeDigitacao(id);
                // Goes to the outer catch, which logs it; the settling below is skipped because
                // the state has already been written.
                throw;
            }
            processarRetornoManager(id, chave, resultado, true, "", retorno);
        }
        exibirLog("Processando retorno...");
        // Reached with the result of the query alone or with that of the resolve, so both roads
        // settle the note in the same way.
        atualizarSituacaoNFe(resultado, true);
        exibirRetorno(resultado, "NFe");
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
    return resultado;
}

// Throws on failure, and callers depend on it: the writes they place after it must not happen when
// the manager refused. A communication error leaves here as a plain rtl::Exception.
void TF_eDoc::descartarNFe(const std::string& chave) {
    try {
        validaException(manager_.post("/ManagerAPIWeb/nfe/descarta", {{"chaveNota", Rotinas::CodificaURL(chave)}}));
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao descartar NFe do Manager e-Doc!") + e.what());
    }
}

// State writes --------------------------------------------------------------------

void TF_eDoc::setarSituacaoNFeProcessamento(std::int64_t id) {
    // The COMMIT inside the block makes 'P' final at once, together with whatever else the session
    // has pending.
    executaBloco({"BEGIN",
                  "  UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = TRIM(USER)",
                  "   WHERE ID_NOTA_FISCAL = :id_nota;",
                  "  COMMIT;",
                  "END;"},
                 {{"id_nota", Value(id)}}, "Problemas ao setar a NFe em processamento");
}

void TF_eDoc::setarSituacaoNFeAutorizada(const edoc::TRetornoManager& r) {
    // A second guard beside the one in atualizarSituacaoNFe, so a direct call with another
    // situation writes nothing.
    if (r.situacao != "A") return;
    // The authorization date is bound as text and must arrive day first with a 24-hour time, or
    // TO_DATE fails and the state is not written.
    executaBloco({"BEGIN",
                  "  UPDATE KALDO_NFE.NOTA_FISCAL",
                  "     SET SITUACAO = 'A', DATA_AUTORIZACAO = TO_DATE(:data_autorizacao, 'dd/MM/YYYY HH24:MI:ss'),",
                  "         NUMERO_PROTOCOLO = :protocolo",
                  "   WHERE ID_NOTA_FISCAL = :id_nota;",
                  "  COMMIT;",
                  "END;"},
                 {{"data_autorizacao", Value(r.dataAutorizacao)},
                  {"protocolo", Value(r.protocolo)},
                  {"id_nota", Value(std::int64_t(r.id_documento))}},
                 "Problemas ao setar a NFe para Autorizada");
}

void TF_eDoc::gravarXmlNFe(const edoc::TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    // The answer may come without the XML; then it is fetched by access key.
    if (xml.empty()) {
        xml = manager_.get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + edoc::chaveNaUrl(r.chaveAcesso));
        // A fetch that reports an error keeps the XML stored before.
        if (validaExceptionSemRetornarExcecao(xml)) {
            exibirLog("O XML da NFe " + r.numero_documento + " não pôde ser obtido do Manager eDoc.", ui::clRed);
            return;
        }
    }
    data::Query q;
    q.sql = {"BEGIN",
             "  UPDATE KALDO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :arquivo WHERE ID_NOTA_FISCAL = :id_nota;",
             "  COMMIT;",
             "END;"};
    // The XML is bound as a memo, with the type set before the value. executaBloco only sets plain
    // values, so this block runs its own query, and its errors keep their original text.
    q.paramByName("arquivo").setDataType(data::FieldType::Memo);
    q.paramByName("arquivo").setString(xml);
    q.paramByName("id_nota").setInteger(std::int64_t(r.id_documento));
    q.execSql();
}

void TF_eDoc::setarSituacaoNFeDigitacao(std::int64_t id) {
    // Writes the state alone. Callers that also want the normal form of emission call
    // setarFormaEmissao themselves.
    executaBloco({"BEGIN",
                  "  UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :id_nota;",
                  "  COMMIT;",
                  "END;"},
                 {{"id_nota", Value(id)}}, "Problemas ao setar a NFe em digitação");
}

void TF_eDoc::setarSituacaoNFeDenegada(std::int64_t id) {
    executaBloco({"BEGIN", "  KALDO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE(:id_nota);", "  COMMIT;", "END;"},
                 {{"id_nota", Value(id)}}, "Problemas ao setar a situação da NFe para Denegada!");
}

void TF_eDoc::validarRegraTransportadora(std::int64_t id) {
    // Has no COMMIT of its own, unlike the state writes around it.
    executaBloco({"BEGIN", "  KALDO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA(:id_nota);", "END;"},
                 {{"id_nota", Value(id)}}, "Problemas na Validação");
}

void TF_eDoc::prepararContingenciaNFe(edoc::TNFe& nfe) {
    // One reading of the form supplies both the description for the note's text and the code
    // stored in the database. nfe.id_nota must be set before the call.
    edoc::TFormaEmissao f = formaEmissaoAtual();
    nfe.descricaoFormaEmissao = f.descricao;
    setarFormaEmissao(nfe.id_nota, f.codigo);
}
