// Point-of-sale coupons through the e-document manager: the manager parameters of a point
// of sale, the coupon log, the send of a coupon as NFC-e or as NF-e, the consult and its
// reply, the state written back to the coupon, the resend, the discard, the service
// status and the print after authorisation. Statements run on the point-of-sale
// connection (bancoPDV()).
#include <filesystem>
#include <fstream>

#include "edoc/U_eDoc.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/RichText.h"

using data::Value;
using edoc::TTipoEnvioNFCe;
using ui::MsgType;

namespace {

const char* const kLinha = "----------------------------------------";

// Puts the break between lines and none at the end: "a" and "b" give "a\r\nb", and an empty list
// gives an empty text.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

// Both sides are raised to upper case, so the manager may spell the word in any case. An empty
// parte is found in every text.
bool contemSemCaixa(const std::string& texto, const std::string& parte) {
    return rtl::upper(texto).find(rtl::upper(parte)) != std::string::npos;
}

// "nfce" for a consumer invoice, "nfe" for the other kinds.
std::string caminhoTipo(TTipoEnvioNFCe t) { return t == TTipoEnvioNFCe::teNFCE ? "nfce" : "nfe"; }

// A file name of the temporary folder from an access key (digits only).
} // namespace

// Connection and parameters ----------------------------------------------------------

std::string TF_eDoc::bancoPDV() const {
    // The statements that go through consultaPDV follow FtipoConexao at the moment of the call:
    // the separate point-of-sale connection for tcDBE, the main one otherwise.
    return FtipoConexao == edoc::TTipoConexao::tcDBE ? edoc::kConexaoPDV : "Data_Base";
}

// Gives one query per name, created on first use and kept by the form. The sql argument counts
// just on that first call; later calls get the kept query with its current text. A name must
// therefore stay with one statement, unless the caller assigns q.sql itself.
data::Query& TF_eDoc::consultaPDV(const char* nome, data::Strings sql) {
    std::string banco = bancoPDV();
    // Tested before a query is created, so a closed connection gives a message that says who has
    // to open it.
    if (!data::Database::find(banco))
        throw rtl::Exception("A conexão do ponto de venda (" + banco +
                             ") não está aberta. O programa que chama o Gerenciador e-Doc deve abri-la antes.");
    // A reference to the map's slot: it is null for a new name, and assigning q below stores the
    // query for the next call.
    data::Query*& q = consultasPDV_[nome];
    if (!q) {
        q = create<data::Query>(nome);
        q->sql = std::move(sql);
    }
    // FtipoConexao can change between calls, so a kept query may still point at the other
    // connection. It is closed before being moved, and an open result is lost.
    if (q->databaseName() != banco) {
        q->close();
        q->setDatabaseName(banco);
    }
    return *q;
}

// Runs one statement with its binds and puts erro in front of the failure text. The calls share a
// single query, so nothing may rely on its text or parameters after another call.
void TF_eDoc::executaPDV(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, Value>> binds,
                         const std::string& erro) {
    try {
        data::Query& q = consultaPDV("Q_ExecutaPDV", {});
        q.close();
        q.sql = sql;
        // The binds follow the text because the parameters are those the new text names.
        for (auto& [nome, v] : binds) q.paramByName(nome).setValue(v);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(erro + e.what());
    }
}

// Prepares the query and refreshes the pointer to it, without opening it; abrirParametrosPDV does
// that. The pointer is taken again each time because consultaPDV may have to move the query to
// another connection.
data::Query& TF_eDoc::parametrosPDV() {
    // The left joins keep the company's row even when no point of sale matches. A SEQUENCIAL_PDV
    // of 0 matches all of the company's points of sale, and the ordering puts the lowest first. A
    // contingency type that is null or 0 reads as 9, and a missing environment as 2.
    Q_Parametros_NFCe_DBE = &consultaPDV(
        "Q_Parametros_NFCe_DBE",
        {"SELECT P.EDOC_USUARIO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_SENHA, P.EDOC_SERIE_SCAN,",
         "       P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR, P.VERSAO_XML_NFCE, P.VERSAO_XML,",
         "       KALDO.SO_NUMERO(E.CGC) CNPJ, P.IMPRESSORAS_EDOC, V.NFCE_IMPRESSORA, V.FORMA_IMPRESSAO, P.SERIE_NOTA,",
         "       P.SERIE_NFE, P.CONTINGENCIA_FORMA,",
         "       DECODE(NVL(P.TIPO_EMISSAO_CONTINGENCIA, 0), 0, 9, P.TIPO_EMISSAO_CONTINGENCIA) TIPO_EMISSAO_CONTINGENCIA,",
         "       NVL(P.CONTINGENCIA_MOTIVO, 'Contingência OFFLINE configurada automaticamente pelo sistema')",
         "         CONTINGENCIA_MOTIVO, NVL(PE.IDENTIFICACAO_AMBIENTE_NFCE, 2) IDENTIFICACAO_AMBIENTE_NFCE",
         "  FROM KALDO_PDV.PARAMETROS P",
         "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
         "  LEFT JOIN KALDO_PDV.EMPRESA PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
         "  LEFT JOIN KALDO_PDV.PDV V ON V.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
         "       AND (V.SEQUENCIAL_PDV = :SEQUENCIAL_PDV OR :SEQUENCIAL_PDV = 0)",
         " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
         " ORDER BY V.SEQUENCIAL_PDV"});
    return *Q_Parametros_NFCe_DBE;
}

void TF_eDoc::abrirParametrosPDV(int empresa, double sequencialPDV) {
    parametrosPDV();
    // Closed before binding so that the next opening reads the row for the new company and point
    // of sale.
    Q_Parametros_NFCe_DBE->close();
    Q_Parametros_NFCe_DBE->paramByName("CODIGO_EMPRESA").setInteger(empresa);
    Q_Parametros_NFCe_DBE->paramByName("SEQUENCIAL_PDV").setFloat(sequencialPDV);
    Q_Parametros_NFCe_DBE->open();
}

void TF_eDoc::setarParametrosEDocNFCe(int empresa, edoc::TTipoConexao tipoConexao, double Sequencial_PDV,
                                      edoc::TOrigemEnvio_Log Origem_Envio_log) {
    // Set before the parameters are opened, because the connection is chosen from it. It is not
    // put back at the end: later point-of-sale statements keep using this connection.
    FtipoConexao = tipoConexao;
    abrirParametrosPDV(empresa, Sequencial_PDV);
    data::Query* q = Q_Parametros_NFCe_DBE;
    // With tcBDE the manager's settings come from the console's own parameters. The point-of-sale
    // row opened above is still needed, since printing reads its print form and printer.
    if (tipoConexao == edoc::TTipoConexao::tcBDE) {
        Q_Parametros->close();
        Q_Parametros->paramByName("codigo_empresa").setInteger(empresa);
        Q_Parametros->open();
        q = Q_Parametros;
    }
    // Without a row the manager keeps its earlier configuration and the log origin does not
    // change; the caller is not told.
    if (q->isEmpty()) return;
    manager_.configurar(conexaoManager(*q, Value(), true));
    fOrigemEnvioNota = Origem_Envio_log;
}

// The coupon log ----------------------------------------------------------------------

void TF_eDoc::RegistrarLogNFCe(const std::string& Ocorrencia, ui::Memo* mmFita, double idCupom) {
    // "Gravar" is an order to save the tape, not a line of text: it is not added to the memo
    // below.
    const bool gravar = Ocorrencia == "Gravar";
    // From a point of sale or the sending thread, each line also goes to the coupon's log. From
    // other origins the database is written on "Gravar" alone. A coupon id of 0 skips the write
    // but still shows the line.
    if (fOrigemEnvioNota == edoc::TOrigemEnvio_Log::oePDV || fOrigemEnvioNota == edoc::TOrigemEnvio_Log::oeThreadEnvio ||
        gravar) {
        if (idCupom > 0) {
            try {
                std::string rico = mmFita ? ui::memoToRtf(*mmFita) : std::string();
                if (fOrigemEnvioNota == edoc::TOrigemEnvio_Log::oeGerenciadoreDOC && gravar) {
                    // The console's lines go after the point of sale's own log.
                    data::Query& q = consultaPDV("Q_LogCupom", {"SELECT LOG_OPERACAO_VENDA FROM KALDO_PDV.CUPOM",
                                                                " WHERE ID_CUPOM = :ID_CUPOM"});
                    q.close();
                    q.paramByName("ID_CUPOM").setFloat(idCupom);
                    q.open();
                    // An unseen memo joins the two logs: the stored text is loaded first, then the
                    // console's lines are added with their colour and weight, and the whole
                    // replaces the column. Saving the console's tape directly would erase the
                    // point of sale's log.
                    ui::Memo oculto(nullptr);
                    if (!q.isEmpty() && !q.field(0).isNull()) ui::appendRtf(oculto, q.field(0).asString());
                    if (mmFita)
                        for (int i = 0; i < mmFita->lineCount(); ++i)
                            oculto.addLine(mmFita->lines()[size_t(i)], mmFita->lineColor(i), mmFita->lineBold(i));
                    rico = ui::memoToRtf(oculto);
                }
                data::Query& u = consultaPDV("Q_GravaLogCupom", {});
                u.close();
                // With a memo, its whole content goes to LOG_OPERACAO_VENDA. Without one, the
                // single text goes to LOG_OPERACAO_ENVIO. Either way the column's former content
                // is replaced.
                if (mmFita) {
                    u.sql = {"UPDATE KALDO_PDV.CUPOM SET LOG_OPERACAO_VENDA = :P_DESCRICAO_LOG WHERE ID_CUPOM = :ID_CUPOM"};
                    u.paramByName("P_DESCRICAO_LOG").setMemo(rico);
                } else {
                    u.sql = {"UPDATE KALDO_PDV.CUPOM SET LOG_OPERACAO_ENVIO = :P_DESCRICAO_LOG WHERE ID_CUPOM = :ID_CUPOM"};
                    u.paramByName("P_DESCRICAO_LOG").setString(Ocorrencia);
                }
                u.paramByName("ID_CUPOM").setFloat(idCupom);
                data::Database::byName("Data_Base").runAutoCommit([&] { u.execSql(); });
            } catch (const std::exception& e) {
                throw rtl::Exception(std::string("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: ") +
                                     e.what());
            }
        }
    }
    // Colour and weight come from fields that logNFCe sets just before calling, since this method
    // has no parameters for them.
    if (mmFita && !gravar) mmFita->addLine("   " + Ocorrencia, corFita_, negritoFita_);
    // Lets the window paint the new line while a long send is running. Other events can be handled
    // here as well, so code after a log line may find the form's state changed.
    ui::processMessages();
}

void TF_eDoc::logNFCe(ui::Memo* mmFita, const std::string& texto, ui::Color cor, double idCupom) {
    corFita_ = cor;
    // Colour carries the emphasis: a line that is not black is also bold. Both fields go back to
    // plain black afterwards, so a direct call to RegistrarLogNFCe does not inherit the last
    // colour.
    negritoFita_ = cor != ui::clBlack;
    RegistrarLogNFCe(texto, mmFita, idCupom);
    corFita_ = ui::clBlack;
    negritoFita_ = false;
}

// NFC-e and the other kinds draw from separate sequences. Each call uses up a number, so a send
// that fails afterwards leaves a gap.
double TF_eDoc::GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio) {
    data::Query& q = consultaPDV("Q_NumeroLoteNFCe", {});
    q.close();
    q.sql = {TipoEnvio == TTipoEnvioNFCe::teNFCE ? "SELECT KALDO_PDV.SQ_NUMERO_LOTE_NFCE.NEXTVAL FROM DUAL"
                                                 : "SELECT KALDO_PDV.SQ_NUMERO_LOTE_NFE.NEXTVAL FROM DUAL"};
    q.open();
    return q.field(0).asFloat();
}

// Send -----------------------------------------------------------------------------

data::Query& TF_eDoc::abrirCupom(double idCupom) {
    data::Query& cupom = consultaPDV("Q_NFCe", {"SELECT SITUACAO, CHAVE_ACESSO, NUMERO_CUPOM, CRIACAO_USER,",
                                                "       TIPO_EMISSAO_NFCE, SITUACAO_CUPOM_IGNORADO",
                                                "  FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :P_ID_CUPOM"});
    cupom.close();
    cupom.paramByName("P_ID_CUPOM").setFloat(idCupom);
    cupom.open();
    return cupom;
}

// Sends the lot and at once asks for the document's state. The two replies are kept apart: the
// consult's is returned and decides the coupon's state, while the send's goes out through envio
// for the error check.
std::string TF_eDoc::enviarConsultarCupom(const std::string& rota, const std::string& visao, const std::string& campos,
                                          const std::vector<std::string>& lote, const std::string& chave,
                                          ui::Memo* mmFita, double idCupom, std::string& envio) {
    logNFCe(mmFita, "   Enviando arquivo...", ui::clBlack, idCupom);
    logNFCe(mmFita, "   Aguardando retorno da SEFAZ...", ui::clBlack, idCupom);
    // The lines are joined into one text first and encoded as a whole, so the line breaks survive
    // the trip as part of the field.
    envio = manager_.post("/ManagerAPIWeb/" + rota + "/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lote))}});
    // Ordered by handle from the highest down, so that record comes first when the key has
    // several.
    return manager_.get("/ManagerAPIWeb/" + rota + "/consulta?&Campos=" + campos + "&Visao=" + visao +
                        "&Filtro=chave=" + Rotinas::CodificaURL(chave) + "&Ordem=handle desc");
}

// Returns true when the coupon ends authorised or denied. In contingency it is also true for a
// coupon still without an answer, as long as the result carries no exception text.
bool TF_eDoc::EnviarNFCe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& forma, TTipoEnvioNFCe TipoEnvio) {
    data::Query& cupom = abrirCupom(idCupom);
    // The coupon takes the emission form of this send, unless it has already been transmitted: the
    // update is limited to rows whose ID_TRANSMITIDO is null or 0.
    if (cupom.fieldByName("TIPO_EMISSAO_NFCE").asInteger() != forma.codigo)
        executaPDV({"UPDATE KALDO_PDV.CUPOM SET TIPO_EMISSAO_NFCE = :FORMA",
                    " WHERE ID_CUPOM = :ID_CUPOM AND NVL(ID_TRANSMITIDO, 0) = 0"},
                   {{"FORMA", Value(std::int64_t(forma.codigo))}, {"ID_CUPOM", Value(idCupom)}}, "");
    atualizarDataEmissaoCupom(idCupom);
    // Tests the situation as read when the coupon was opened. A refusal leaves before a lot number
    // is drawn or the manager is called.
    if (!validarSituacaoEnvioNFCe(cupom, "E", forma)) return false;

    edoc::TRetornoManager resultado;
    if (TipoEnvio == TTipoEnvioNFCe::teNFCE) enviarNFCeManager(mmFita, forma, resultado, TipoEnvio, idCupom);
    else if (TipoEnvio == TTipoEnvioNFCe::TeNFE) enviarCupomComoNFe(mmFita, forma, resultado, TipoEnvio, idCupom);
    // Both senders catch their own errors and leave the text in the result, so a failure has to be
    // recognised by its words here.
    if (resultado.descricaoRetorno.find("Exception") != std::string::npos) return false;

    // Read again because the sender wrote the new situation straight to the table; the open row
    // still shows the old one.
    cupom.close();
    cupom.open();
    std::string s = cupom.fieldByName("SITUACAO").asString();
    if (s == "A" || s == "G") return true;
    // Neither authorised nor denied: with code 1 the send failed, while with code 9 it counts as
    // done and the coupon awaits its answer.
    return forma.codigo != 1;
}

// Builds, sends and consults one NFC-e, writes the outcome back to the coupon and prints it when
// due. Errors are not thrown to the caller: they end up on the tape and in
// resultado.descricaoRetorno.
void TF_eDoc::enviarNFCeManager(ui::Memo* mmFita, const edoc::TFormaEmissao& forma, edoc::TRetornoManager& resultado,
                                TTipoEnvioNFCe TipoEnvio, double idCupom) {
    auto log = [&](const std::string& t, ui::Color c = ui::clBlack) { logNFCe(mmFita, t, c, idCupom); };
    try {
        try {
            // Checked before the lot number is drawn and before the coupon's situation changes, so
            // this refusal leaves both as they were.
            if (retornaNumeroAutomatico("NFCE") == "1")
                throw rtl::Exception("Atenção! Operação não permitida!\r    O ducumento NFC-e está com numeração\r      "
                                     "automática ativa no ManagerEdoc.");
            edoc::TNFCe nfce;
            nfce.id_NFCe = idCupom;
            nfce.TipoEnvio = TipoEnvio;
            // The order matters for what is sent: the format and lot number open the file, the
            // coupon's lines follow, and the optional mode line closes it.
            std::vector<std::string> lote{"Formato=tx2",
                                          "NumLote=" + rtl::floatToStr(GerarNFCeNumeroLote(TTipoEnvioNFCe::teNFCE))};
            log("");
            log(kLinha);
            log("Início do Envio da NFCe a SEFAZ");
            log(" ");
            // Marked 'P' before the document is generated. If the program stops midway, the coupon
            // stays in processing, and validarSituacaoEnvioNFCe then refuses a plain second send
            // and points to the resolve operation.
            setarSituacaoNFCeProcessamento(idCupom);
            gerarNFCe(nfce, mmFita);
            lote.insert(lote.end(), nfce.NFCe.begin(), nfce.NFCe.end());
            data::Query& cupom = consultaPDV("Q_NFCe", {});
            std::string chaveAtual = cupom.active() ? cupom.fieldByName("CHAVE_ACESSO").asString() : std::string();
            // Character 35 of an access key is the emission type. A coupon whose key was made with
            // type 9 but goes out under another form gets the extra line; with form 9, or a '1' in
            // that position, it does not.
            if (rtl::copy(chaveAtual, 35, 1) == "9" && forma.codigo != 9) lote.push_back("ignorarmodo=true");
            std::string chave = nfce.chave_acesso;
            nfce.NFCe = lote;
            // Stores the complete lot, with header and mode line, before the send, so what was
            // transmitted is on record even if the request fails.
            gravarTX2NFCe(nfce);

            std::string envio;
            std::string consulta = enviarConsultarCupom(
                "nfce", "TspdNFCe",
                "nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
                "xmldestinatario",
                lote, chave, mmFita, idCupom, envio);
            std::vector<std::string> campos = edoc::campos(consulta, manager_.delimitador());
            // The consult asks for nprotenvio first and chave second, so index 1 is the key. A
            // reply with fewer than two fields leaves the generated key in place.
            if (campos.size() > 1) nfce.chave_acesso = campos[1];

            log("   Processando retorno da SEFAZ...");
            montarRetornoManagerNFCe(chave, consulta, resultado, forma.descricao, false, idCupom);
            // The XML and raw reply are stored before the error check below can throw, so a
            // rejected coupon keeps its answer too.
            GravarXMLRetornoSefaz(resultado.xmlDestinatario, consulta, idCupom);
            setarSituacaoNFCe(resultado, mmFita, TipoEnvio);
            // An authorised coupon stands even if the send's own reply reports a problem, as when
            // the document was already there. In the other cases that reply can throw, after the
            // situation has been written back.
            if (resultado.situacao == "A") validaExceptionSemRetornarExcecao(envio);
            else validaException(envio);

            const std::string& s = resultado.situacao;
            if (s == "A") {
                log("   Autorizado o uso da NFCe", ui::clGreen);
                ImprimirNFe_NFCeManagerEdoc(rtl::floatToStr(idCupom), resultado.chaveAcesso, TipoEnvio, "I");
            } else if (forma.codigo == 1) {
                log("   " + resultado.descricaoRetorno, ui::clRed);
            } else if (s == "R" || s == "ENVIADA" || s == "REGISTRADA") {
                log("   " + resultado.descricaoRetorno, ui::clGreen);
                ImprimirNFe_NFCeManagerEdoc(rtl::floatToStr(idCupom), resultado.chaveAcesso, TipoEnvio, "I");
            } else {
                log("   " + resultado.descricaoRetorno, ui::clRed);
            }
        } catch (const std::exception& e) {
            // Also the silent stop of the payment codes: the coupon's tape and the result tell it.
            std::string t = e.what();
            log("   " + t, ui::clRed);
            resultado.descricaoRetorno = t;
            // Set anew on each failure caught here, so a different error turns the flag off again.
            // The comparison ignores case.
            exceptionStandBy = contemSemCaixa(t, "EspdManNFCeStandByException");
        }
    } catch (const std::exception&) {
        // A failure while reporting the failure: the closing lines still follow.
    }
    // Outside the handlers, so the tape gets its end mark after success and after failure alike.
    log(" ");
    log("Término do Envio da NFCe a SEFAZ");
    log(kLinha);
}

// The same course as enviarNFCeManager, through the manager's "nfe" route and with the NF-e lot
// sequence. It adds no mode line, and it reports the e-mail the manager sent. Errors again end in
// the result, not in an exception.
void TF_eDoc::enviarCupomComoNFe(ui::Memo* mmFita, const edoc::TFormaEmissao& forma, edoc::TRetornoManager& retorno,
                                 TTipoEnvioNFCe TipoEnvio, double idCupom) {
    auto log = [&](const std::string& t, ui::Color c = ui::clBlack) { logNFCe(mmFita, t, c, idCupom); };
    try {
        try {
            RichProgresso->clear();
            if (retornaNumeroAutomatico("NFE") == "1")
                throw rtl::Exception("Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
                                     "automática ativa no ManagerEdoc.");
            std::vector<std::string> lote{"Formato=tx2",
                                          "NumLote=" + rtl::floatToStr(GerarNFCeNumeroLote(TTipoEnvioNFCe::TeNFE))};
            log(kLinha);
            log("Início do Envio da NFe a SEFAZ");
            log(" ");
            setarSituacaoNFCeProcessamento(idCupom);
            edoc::TNFCe nfce;
            nfce.id_NFCe = idCupom;
            nfce.TipoEnvio = TipoEnvio;
            gerarNFCe(nfce, mmFita);
            lote.insert(lote.end(), nfce.NFCe.begin(), nfce.NFCe.end());
            std::string chave = nfce.chave_acesso;
            nfce.NFCe = lote;
            gravarTX2NFCe(nfce);

            std::string envio;
            std::string consulta = enviarConsultarCupom(
                "nfe", "TspdNFe",
                "nprotenvio,chave,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
                "xmldestinatario",
                lote, chave, mmFita, idCupom, envio);
            log("   Processando retorno da SEFAZ...");
            montarRetornoManagerNFCe(chave, consulta, retorno, forma.descricao, TipoEnvio == TTipoEnvioNFCe::TeNFE, idCupom);
            GravarXMLRetornoSefaz(retorno.xmlDestinatario, consulta, idCupom);
            setarSituacaoNFCe(retorno, mmFita, TipoEnvio);
            // Unless the note is authorised, the description and the send's reply are checked
            // together, so an exception text in either one goes to the handler below.
            if (retorno.situacao != "A") validaException(retorno.descricaoRetorno + envio);
            if (rtl::trim(retorno.eMailEnviado) == "Sim") log("   E-mail enviado para: " + retorno.destinatariosEmail);
            const std::string& s = retorno.situacao;
            if (s == "A") {
                log("   Autorizado o uso da NFe", ui::clGreen);
                // The coupon id is left empty here; the print routine works from the access key.
                ImprimirNFe_NFCeManagerEdoc("", retorno.chaveAcesso, TipoEnvio, "I");
            } else if (forma.codigo != 1 && (s == "R" || s == "ENVIADA" || s == "REGISTRADA")) {
                // The contingency outcomes of the NFC-e send, with the same effect: an accepted
                // note is printed before its authorisation.
                log("   " + retorno.descricaoRetorno, ui::clGreen);
                ImprimirNFe_NFCeManagerEdoc("", retorno.chaveAcesso, TipoEnvio, "I");
            } else {
                log("   " + retorno.descricaoRetorno, ui::clRed);
            }
        } catch (const std::exception& e) {
            // Also the silent stop of the payment codes, as for the NFC-e.
            log("   " + std::string(e.what()), ui::clRed);
            retorno.descricaoRetorno = e.what();
        }
    } catch (const std::exception&) {
    }
    log(" ");
    log("Término do Envio da NFe a SEFAZ");
    log(kLinha);
}

// Consult and reply ----------------------------------------------------------------

void TF_eDoc::consultarNFCePorChave(const std::string& chave, TTipoEnvioNFCe TipoEnvio, edoc::TRetornoManager& resultado,
                                    double idCupom) {
    bool nfce = TipoEnvio == TTipoEnvioNFCe::teNFCE;
    std::string retorno = manager_.get(
        "/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) +
        "/consulta?limite=1&Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
        "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=" +
        (nfce ? "TspdNFCe" : "TspdNFe") + "&Filtro=chave=" + Rotinas::CodificaURL(chave));
    lerRetornoNFCe(retorno, resultado, idCupom);
    // Codes 100 and 150 both mean authorised, and 100 may also arrive in the description. For an
    // NFC-e, 150 gives the text about the late authorisation; for an NF-e both codes give the same
    // text.
    if (resultado.descricaoRetorno == "100" || resultado.codigoRetorno == "100" || resultado.codigoRetorno == "150") {
        if (!nfce) resultado.descricaoRetorno = "Autorizado o uso da NFe";
        else if (resultado.codigoRetorno == "150")
            resultado.descricaoRetorno = "Autorizado o uso da NFCe, Autorização Fora Do Prazo";
        else resultado.descricaoRetorno = "Autorizado o uso da NFCe";
    }
}

void TF_eDoc::lerRetornoNFCe(const std::string& retorno, edoc::TRetornoManager& resultado, double idCupom) {
    edoc::lerRetornoNFCe(retorno, manager_.delimitador(), resultado, idCupom);
    // The description costs a query, so it is looked up just when the reply brought a situation.
    if (!resultado.situacao.empty()) resultado.descricaoSituacao = descricaoSituacaoCupom(resultado.situacao);
}

void TF_eDoc::montarRetornoManagerNFCe(const std::string& chave, const std::string& retorno,
                                       edoc::TRetornoManager& registro, const std::string& descricaoForma, bool nfe,
                                       double id) {
    (void)chave;
    try {
        // Read into a record of its own and copied field by field afterwards. If the reading
        // throws, the caller's record is untouched, and fields outside the list keep the caller's
        // values.
        edoc::TRetornoManager lido;
        lerRetornoNFCe(retorno, lido, id);
        registro.id_documento = id;
        registro.protocolo = lido.protocolo;
        registro.chaveAcesso = lido.chaveAcesso;
        registro.digitoChaveAcesso = lido.digitoChaveAcesso;
        registro.codigoRetorno = lido.codigoRetorno;
        registro.descricaoRetorno = lido.descricaoRetorno;
        registro.situacao = lido.situacao;
        registro.descricaoSituacao = lido.descricaoSituacao;
        registro.eMailEnviado = lido.eMailEnviado;
        registro.destinatariosEmail = lido.destinatariosEmail;
        registro.descricaoFormaEmissao = lido.descricaoFormaEmissao;
        registro.dataCancelamento = lido.dataCancelamento;
        registro.dataAutorizacao = lido.dataAutorizacao;
        registro.serie_documento = lido.serie_documento;
        registro.numero_documento = lido.numero_documento;
        registro.xmlDestinatario = lido.xmlDestinatario;
        // Comes last because it adjusts the situation data just copied.
        edoc::marcarContingenciaCupom(descricaoForma, retorno, nfe, registro);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Atenção! O Manager eDoc encontrou problemas com esta NFCe! Verifique! ") +
                             "\r" + e.what());
    }
}

// State written back -----------------------------------------------------------------

void TF_eDoc::setarSituacaoNFCe(const edoc::TRetornoManager& r, ui::Memo* mmFita, TTipoEnvioNFCe TipoEnvio) {
    const std::string& s = r.situacao;
    if (s == "A") {
        setarSituacaoNFCeAutorizada(r);
    } else if (s == "G") {
        // A denied document also has a protocol, date and key, which the authorised update stores.
        // The second call then changes the letter from 'A' to 'G'; in the opposite order the
        // coupon would end as authorised.
        setarSituacaoNFCeAutorizada(r);
        setarSituacaoNFCeDenegada(r.id_documento);
    } else if (s == "P") {
        setarSituacaoNFCeProcessamento(r.id_documento);
    } else if (s == "D") {
        // Discarded at the manager first. If that fails, the exception leaves the coupon as it is,
        // and it does not return to editing while the manager still holds the document.
        DescartarNFCe(r.id_documento, r.chaveAcesso, mmFita, TipoEnvio);
        setarSituacaoNFCeDigitacao(r.id_documento);
    } else if (s == "R" || s == "ENVIADA" || s == "RECEBIDA" || s == "REGISTRADA" || s.empty()) {
        setarSituacaoNFCeDigitacao(r.id_documento);
    }
}

void TF_eDoc::setarSituacaoNFCeAutorizada(const edoc::TRetornoManager& r) {
    executaPDV({"BEGIN",
                "  UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'A', NUMERO_PROTOCOLO = :PROTOCOLO,",
                "         DATA_AUTORIZACAO = NVL(TO_DATE(:DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS'), :AGORA),",
                "         CHAVE_ACESSO = :CHAVE_ACESSO",
                "   WHERE ID_CUPOM = :ID_CUPOM;",
                "  COMMIT;",
                "END;"},
               {{"PROTOCOLO", Value(r.protocolo)},
                {"DATA_AUTORIZACAO", Value(r.dataAutorizacao)},
                {"AGORA", Value(rtl::now())},
                {"CHAVE_ACESSO", Value(r.chaveAcesso)},
                {"ID_CUPOM", Value(r.id_documento)}},
               "Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: ");
}

namespace {

// The letter is joined into the SQL text, not bound, so it has to be a constant of the code, as in
// the three callers below.
std::vector<std::string> blocoSituacao(const char* letra) {
    return {"BEGIN", std::string("  UPDATE KALDO_PDV.CUPOM SET SITUACAO = '") + letra + "' WHERE ID_CUPOM = :ID_CUPOM;",
            "  COMMIT;", "END;"};
}

} // namespace

void TF_eDoc::setarSituacaoNFCeDenegada(double id) {
    executaPDV(blocoSituacao("G"), {{"ID_CUPOM", Value(id)}}, "Problemas ao setar a situação da NFCe para Denegada!\r");
}
void TF_eDoc::setarSituacaoNFCeDigitacao(double id) {
    executaPDV(blocoSituacao("D"), {{"ID_CUPOM", Value(id)}}, "Problemas ao setar a situação da NFCe para Digitação\r");
}
void TF_eDoc::setarSituacaoNFCeProcessamento(double id) {
    executaPDV(blocoSituacao("P"), {{"ID_CUPOM", Value(id)}},
               "Problemas ao setar a situação da NFCe para Em Processamento!\r");
}

// Operation "E" needs the coupon in 'D' and "R" needs it in 'P'. The tests do not stop at the
// first failure: sending a coupon in 'P' under form 9 without a reason shows two warnings and
// returns false once.
bool TF_eDoc::validarSituacaoEnvioNFCe(data::Dataset& cupom, const std::string& operacao,
                                       const edoc::TFormaEmissao& forma) {
    std::string s = cupom.fieldByName("SITUACAO").asString();
    bool ok = true;
    if (operacao == "E" && s != "D") {
        ui::messageDlg("Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso tenha NFCe "
                       "em Processamento.",
                       MsgType::Warning, ui::Buttons_OK);
        ok = false;
    }
    if (operacao == "R" && s != "P") {
        ui::messageDlg("Atenção! Somente é permitido resolver NFCe em Processamento!\rUtilize o botão enviar caso tenha "
                       "NFCe em Digitação.",
                       MsgType::Warning, ui::Buttons_OK);
        ok = false;
    }
    // Code 1 is the normal form and needs no reason; for the others a reason of blanks counts as
    // missing.
    if (operacao == "E" && forma.codigo != 1 && rtl::trim(forma.MotivoContingencia).empty()) {
        ui::messageDlg("Atenção! Informe o motivo da Contingência para prosseguir! ", MsgType::Warning, ui::Buttons_OK);
        ok = false;
    }
    return ok;
}

void TF_eDoc::DescartarNFCe(double id_cupom, const std::string& chave, ui::Memo* mmFita, TTipoEnvioNFCe TipoEnvio) {
    std::string tipo = TipoEnvio == TTipoEnvioNFCe::teNFCE ? "NFCe" : "NFe";
    logNFCe(mmFita, kLinha, ui::clBlack, id_cupom);
    logNFCe(mmFita, "   Descartando " + tipo + "...", ui::clBlack, id_cupom);
    std::string retorno = descartarNFCeManager(chave, TipoEnvio);
    logNFCe(mmFita, "   " + retorno, ui::clBlack, id_cupom);
    validaException(retorno);
    logNFCe(mmFita, kLinha, ui::clBlack, id_cupom);
}

// Checks the manager's reply before returning it, so a refusal arrives as an exception with the
// discard text in front, and the caller can log the returned reply as a success.
std::string TF_eDoc::descartarNFCeManager(const std::string& chave, TTipoEnvioNFCe TipoEnvio) {
    try {
        std::string r = manager_.post("/ManagerAPIWeb/" + caminhoTipo(TipoEnvio) + "/descarta",
                                      {{"chaveNota", Rotinas::CodificaURL(chave)}});
        validaException(r);
        return r;
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao descartar no Manager e-Doc! ") + e.what());
    }
}

// Service status ----------------------------------------------------------------------

edoc::TStatusNFCe TF_eDoc::ValidarStatusNFCe(const std::string& retorno) { return edoc::lerStatusNFCe(retorno); }

// Asks the manager for the NFC-e status and puts the raw reply on the tape once it has been
// interpreted. Problems are thrown to the caller.
edoc::TStatusNFCe TF_eDoc::ConsultarStatusNFCe(ui::Memo* mmFita) {
    try {
        logNFCe(mmFita, "Consultando Status do Serviço...");
        std::string retorno = manager_.get("/ManagerAPIWeb/nfce/status");
        edoc::TStatusNFCe s = ValidarStatusNFCe(retorno);
        logNFCe(mmFita, "   " + retorno);
        return s;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

edoc::TStatusNFCe TF_eDoc::ConsultarStatusNFe(ui::Memo* mmFita) {
    try {
        logNFCe(nullptr, "Consultando Status do Serviço...");
        std::string retorno = manager_.get("/ManagerAPIWeb/nfe/status");
        edoc::TStatusNFCe s;
        // With an expired certificate the reply is not interpreted and the status goes back with
        // its initial values; the warning is on the failure panel. The raw reply is logged in both
        // cases.
        if (verificarCertificadoVencido(retorno) == 0) {
            validaException(retorno);
            s = ValidarStatusNFeParametros(retorno);
        }
        logNFCe(mmFita, "   " + retorno);
        return s;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

// Printing through the manager -------------------------------------------------------

std::string TF_eDoc::arquivoTemporarioDaChave(const std::string& chave, const std::string& extensao) {
    std::string d;
    // Keeps the digits alone, so the key cannot bring a folder separator or another character that
    // does not belong in a file name: "NFe12-3" gives "123". A key without digits is refused,
    // since the name would be just the extension.
    for (char c : chave)
        if (c >= '0' && c <= '9') d += c;
    if (d.empty()) throw rtl::Exception("Chave de acesso inválida: " + chave);
    // The name depends on the key alone, so printing the same document again uses the same path.
    return U_KALDO::PastaTemporaria() + d + extensao;
}

std::string TF_eDoc::ImprimirNFe_NFCeManagerEdoc(const std::string& ID_CUPOM, const std::string& chave,
                                                 TTipoEnvioNFCe TipoEnvio, const std::string& TipoImpressao) {
    (void)ID_CUPOM;
    // A document without a key cannot be asked for: nothing is printed and no error is raised.
    if (rtl::trim(chave).empty()) return {};
    try {
        // Works in two requests: the first returns the address of the PDF, trimmed because line
        // ends would spoil it, and the second downloads it to the temporary folder.
        auto baixaPdf = [&](const std::string& caminho) {
            std::string url = rtl::trim(manager_.get(caminho));
            std::string arquivo = arquivoTemporarioDaChave(chave, ".pdf");
            manager_.baixar(url, arquivo);
            return arquivo;
        };
        // An NF-e is opened as a PDF on the screen whatever the print type; the point of sale's
        // print form applies to NFC-e alone.
        if (TipoEnvio != TTipoEnvioNFCe::teNFCE) {
            std::string pdf =
                baixaPdf("/ManagerAPIWeb/nfe/imprime?chavenota=" + Rotinas::CodificaURL(chave) + "&url=1&ModoImpressao=PDF");
            files::openFile(pdf);
            return {};
        }
        // The parameters may not have been opened in this session. The print form is then empty,
        // no branch below matches, and the method returns without printing.
        std::string forma = Q_Parametros_NFCe_DBE && Q_Parametros_NFCe_DBE->active() && !Q_Parametros_NFCe_DBE->isEmpty()
                                ? Q_Parametros_NFCe_DBE->fieldByName("FORMA_IMPRESSAO").asString()
                                : std::string();
        // A filled print form proves that the parameter row is open, so the printer can be read
        // without repeating the tests.
        std::string impressora = forma.empty() ? std::string() : Q_Parametros_NFCe_DBE->fieldByName("NFCE_IMPRESSORA").asString();
        if (forma == "E") {
            // In form "E" a first print, "I", makes no request. A reprint, "R", asks the manager
            // for one copy marked as the second, on the named printer or, with none configured,
            // without naming one.
            if (TipoImpressao != "R") return {};
            return manager_.get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + Rotinas::CodificaURL(chave) + "&Url=0&ModoImpressao=impressora" +
                                (impressora.empty() ? std::string() : "&Impressora=" + Rotinas::CodificaURL(impressora)) +
                                "&quantidade=1&TextoLivre=SEGUNDA%20VIA");
        }
        // In form "L" the PDF is downloaded and printed from this machine, for the first print and
        // the reprint; the reprint carries the second-copy text.
        if (forma == "L") {
            files::printFile(baixaPdf("/ManagerAPIWeb/nfce/imprime?chavenota=" + Rotinas::CodificaURL(chave) + "&url=1" +
                                      (TipoImpressao == "R" ? "&TextoLivre=SEGUNDA%20VIA" : "")));
            return {};
        }
        if (forma == "P") {
            // As in form "E", just a reprint leads to a request here, sent as lines of text in the
            // body instead of URL parameters.
            if (TipoImpressao != "R") return {};
            return manager_.postTexto("/ManagerAPIWeb/printmanager",
                                      "chave=" + chave + "\r\nVisao=TspdNFCe\r\nsincronizadopm=0\r\ncnpj=" +
                                          Q_Parametros_NFCe_DBE->fieldByName("CNPJ").asString() + "\r\ngrupo=" +
                                          Q_Parametros_NFCe_DBE->fieldByName("EDOC_GRUPO").asString());
        }
        return {};
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

// Resend of a coupon ---------------------------------------------------------------------

bool TF_eDoc::ReenviarNFCe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& forma,
                           const std::string& UserName, TTipoEnvioNFCe TipoEnvio, int docPendente) {
    data::Query& cupom = abrirCupom(idCupom);
    // Copied because the query is shared: EnviarNFCe opens it again, and these decisions need the
    // values as they were at the start.
    const std::string chave = cupom.fieldByName("CHAVE_ACESSO").asString();
    // Without a key there is nothing to ask the manager about.
    if (rtl::trim(chave).empty()) return false;
    const std::string situacaoCupom = cupom.fieldByName("SITUACAO").asString();
    const std::string ignorado = cupom.fieldByName("SITUACAO_CUPOM_IGNORADO").asString();
    auto log = [&](const std::string& t) { logNFCe(mmFita, t, ui::clBlack, idCupom); };

    edoc::TRetornoManager r;
    consultarNFCePorChave(chave, TipoEnvio, r, idCupom);
    const std::string s = r.situacao;
    if (s == "A") {
        // Authorised at the manager: the coupon is brought into line when it differs, and the
        // answer is true even if nothing had to be written.
        if (situacaoCupom != "A") {
            log("O Cupom está AUTORIZADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema.");
            setarSituacaoNFCeAutorizada(r);
            log("Atualização realizada!");
            log(r.descricaoRetorno);
        }
        return true;
    }
    if (s == "C") {
        log("O Cupom está CANCELADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema.");
        // A cancelled document is recorded as such when the coupon does not show it yet. The
        // result is false either way, because the coupon is not authorised.
        if (situacaoCupom != "C") {
            setarCupomCancelado(r.dataCancelamento, "Cancelamento da NFCe", UserName, idCupom);
            log("Atualização realizada!");
            log(r.descricaoRetorno);
        }
        return false;
    }
    if (s == "RECEBIDA" || s == "ENVIADA" || s == "REGISTRADA" || s == "P") {
        // The document is still open at the manager: it is resolved first and consulted again, and
        // the second answer decides the coupon's situation and the result.
        std::string resposta = ResolverNFCe(idCupom, chave, mmFita, TipoEnvio);
        // Done for pending documents while the resolve reply is at hand; the later consult does
        // not repeat its rejection text.
        if (docPendente == 1) TratarRejeicaoManagerNFCe(resposta, idCupom);
        edoc::TRetornoManager novo;
        consultarNFCePorChave(chave, TipoEnvio, novo, idCupom);
        setarSituacaoNFCe(novo, mmFita, TipoEnvio);
        return novo.situacao == "A";
    }
    if (!s.empty()) {
        edoc::TRetornoManager novo;
        consultarNFCePorChave(chave, TipoEnvio, novo, idCupom);
        log(novo.descricaoRetorno);
        return !contemSemCaixa(novo.descricaoRetorno, "EXCEPTION");
    }
    // The manager does not know the document.
    if (situacaoCupom == "P") setarSituacaoNFCeDigitacao(idCupom);
    // A coupon in 'I' whose ignored mark is "N" is marked as not transmitted; other combinations
    // are sent. With "N" and 'P' the coupon has just gone back to 'D' and is sent.
    if (ignorado != "N" || situacaoCupom != "I") return EnviarNFCe(idCupom, mmFita, forma, TipoEnvio);
    marcarCupomNaoTransmitido(idCupom, bancoPDV());
    log("Documento Não encontrado. Cupom foi ANULADA");
    return false;
}

// Coupon state routines --------------------------------------------------------------

void TF_eDoc::setarCupomCancelado(const std::string& cancelamento_data, const std::string& motivo,
                                  const std::string& usuario, double id_cupom) {
    try {
        data::Query& q = consultaPDV("Q_CupomCancelado", {});
        q.close();
        // Two updates in one block: the coupon is cancelled with date, reason and user, then its
        // receipts are flagged as not sent when an active payment form with code '05' exists. The
        // date is text and must follow the mask in TO_DATE.
        q.sql = {"BEGIN",
                 "  UPDATE KALDO_PDV.CUPOM",
                 "     SET SITUACAO = 'C', CANCELAMENTO_DATA = TO_DATE(:CANCELAMENTO_DATA, 'DD/MM/YYYY HH24:MI:ss'),",
                 "         CANCELAMENTO_MOTIVO = :MOTIVO, CANCELAMENTO_USER = :USUARIO, SITUACAO_WS_OFFLINE = 'P'",
                 "   WHERE ID_CUPOM = :ID_CUPOM;",
                 "  UPDATE KALDO_PDV.CUPOM_RECEBIMENTO SET RECEBIMENTO_ENVIADO = 0",
                 "   WHERE ID_CUPOM = :ID_CUPOM",
                 "     AND EXISTS (SELECT 1 FROM KALDO_PDV.FORMA_PAGAMENTO F",
                 "                  WHERE F.CODIGO_FORMA_PGTO_SEFAZ = '05' AND F.ATIVO = 1);",
                 "END;"};
        q.paramByName("CANCELAMENTO_DATA").setString(cancelamento_data);
        q.paramByName("MOTIVO").setString(motivo);
        q.paramByName("USUARIO").setString(usuario);
        q.paramByName("ID_CUPOM").setFloat(id_cupom);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

void TF_eDoc::TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom) {
    std::string u = rtl::upper(retorno);
    // Acts on two texts, the late emission time and the stand-by exception, compared in upper
    // case; another rejection changes nothing.
    if (u.find("DATA-HORA DE EMISSAO ATRASADA") == std::string::npos &&
        u.find(rtl::upper("EspdManNFCeStandByException")) == std::string::npos)
        return;
    // The flag goes from 1 to 0. The condition on its current value leaves a coupon that was not
    // flagged untouched.
    executaPDV({"UPDATE KALDO_PDV.CUPOM SET RESOLVER_CONTINGENCIA_OFFLINE = 0",
                " WHERE ID_CUPOM = :ID_CUPOM AND RESOLVER_CONTINGENCIA_OFFLINE = 1"},
               {{"ID_CUPOM", Value(idCupom)}}, "");
}

void TF_eDoc::atualizarDataEmissaoCupom(double idCupom) {
    // Brings the emission time up to the moment of the send, within limits: an authorised coupon
    // keeps its date, and so does one from another month. A coupon issued on the last day of a
    // month and sent on the first of the next is not moved.
    executaPDV({"BEGIN",
                "  UPDATE KALDO_PDV.CUPOM SET DATA_EMISSAO = SYSDATE",
                "   WHERE ID_CUPOM = :ID_CUPOM AND DATA_AUTORIZACAO IS NULL",
                "     AND TO_CHAR(DATA_EMISSAO, 'MMYYYY') = TO_CHAR(SYSDATE, 'MMYYYY');",
                "  COMMIT;",
                "END;"},
               {{"ID_CUPOM", Value(idCupom)}}, "");
}

void TF_eDoc::GravarXMLRetornoSefaz(const std::string& xml, const std::string& retorno, double id_cupom) {
    try {
        data::Query& q = consultaPDV("Q_GravaXMLCupom", {});
        q.close();
        q.sql = {"UPDATE KALDO_PDV.CUPOM SET XML_SEFAZ = :XML_SEFAZ, RETORNO_SEFAZ = :RETORNO_SEFAZ",
                 " WHERE ID_CUPOM = :ID_CUPOM"};
        // The XML is extracted from the returned text before saving, while the reply is kept whole
        // beside it. Both columns are bound as memos and replace what an earlier attempt stored.
        q.paramByName("XML_SEFAZ").setMemo(edoc::extrairXMLRetorno(xml));
        q.paramByName("RETORNO_SEFAZ").setMemo(retorno);
        q.paramByName("ID_CUPOM").setFloat(id_cupom);
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Ocorreu o seguinte erro ao gravar o XML de retorno: ") + e.what());
    }
}

// A failed lookup shows a warning and gives an empty description, so reading the manager's reply
// can go on without it.
std::string TF_eDoc::descricaoSituacaoCupom(const std::string& situacao) {
    try {
        data::Query& q = consultaPDV("Q_DescricaoSituacaoCupom",
                                     {"SELECT SUBSTR(KALDO_PDV.DESCRICAO_SITUACAO(:SITUACAO), 1, 100) FROM DUAL"});
        q.close();
        q.paramByName("SITUACAO").setString(situacao);
        q.open();
        return q.field(0).asString();
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Ocorreu o seguinte erro ao buscar a situação da NFCe:") + e.what(), MsgType::Warning,
                       ui::Buttons_OK);
        return {};
    }
}

double TF_eDoc::empresaCupom(double id_cupom) {
    data::Query& q = consultaPDV("Q_EmpresaCupom", {"SELECT CODIGO_EMPRESA FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :ID_CUPOM"});
    q.close();
    q.paramByName("ID_CUPOM").setFloat(id_cupom);
    q.open();
    // 0 stands for a coupon that was not found.
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

rtl::DateTime TF_eDoc::ServerDate() {
    // The quotes keep the column's mixed-case name, which the field is then read by. The time is
    // that of the database server, not of this machine.
    data::Query& q = consultaPDV("Q_ServerDatePDV", {"SELECT SYSDATE \"Data\" FROM DUAL"});
    q.close();
    q.open();
    return q.fieldByName("Data").asDateTime();
}

rtl::DateTime TF_eDoc::fDataServidor() {
    try {
        return ServerDate();
    } catch (const std::exception&) {
        // Replaces the database's error text with a fixed message.
        throw rtl::Exception("Erro ao buscar a Data Servidor");
    }
}
