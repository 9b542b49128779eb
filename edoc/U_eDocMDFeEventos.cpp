// The events of an authorised MDF-e (cancel, close, new driver), its XML export and e-mail,
// the observations check, the preview of the DAMDFE PDF, and the copy of an access key.
#include <fstream>

#include "edoc/U_eDoc.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/Clipboard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Runs one event of an MDF-e inside the database's transaction (started when none is open),
// committed when the manager accepted it and rolled back on any error.
template <class F> void emTransacao(F&& passos) {
    data::Database* db = data::Database::find("Data_Base");
    bool propria = db && !db->inTransaction();
    if (propria) db->startTransaction();
    try {
        passos();
    } catch (...) {
        if (db && db->inTransaction()) db->rollback();
        throw;
    }
    if (db && db->inTransaction()) db->commit();
}

// The numbers of the selected MDF-e whose state is not one of `estados`, joined by ",".
std::string foraDosEstados(data::Query& selecao, const std::string& estados) {
    std::string lista;
    for (selecao.first(); !selecao.eof(); selecao.next()) {
        std::string s = selecao.fieldByName("SITUACAO_MDFE").asString();
        if (!s.empty() && estados.find(s.substr(0, 1)) != std::string::npos) continue;
        lista += (lista.empty() ? "" : ",") + selecao.fieldByName("NUMERO_MDFE").asString();
    }
    return lista;
}

// An event's time: the database's clock when the event query ran, in the issuer's zone.
std::string dataHoraEvento(data::Query& q) {
    return rtl::fiscalDateTime(q.fieldByName("DATA_HORA_EVENTO").asDateTime(), q.fieldByName("EMITENTE_UF_CODIGO_IBGE").asString());
}

void recusa(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

void TF_eDoc::criaEventosMDFe() {
    auto q = [this](const char* nome, data::Strings sql) {
        auto* r = create<data::Query>(nome);
        r->sql = std::move(sql);
        return r;
    };
    // The event's time is the database's clock, stated in the issuer's zone (dataHoraEvento).
#define DATA_HORA_EVENTO "SYSDATE DATA_HORA_EVENTO"
    Q_CancelamentoMDFe = q("Q_CancelamentoMDFe",
                           {"SELECT M.ID_MDFE, M.JUSTIFICATIVA_CANCELAMENTO, M.DATA_CANCELAMENTO, M.SITUACAO_MDFE, M.CHAVE_ACESSO,",
                            "       M.EMITENTE_CNPJ CNPJ, NVL(M.DATA_CANCELAMENTO, SYSDATE) DATA_CANCELAMENTO_MDFE,",
                            "       M.EMITENTE_UF_CODIGO_IBGE, " DATA_HORA_EVENTO,
                            "  FROM KALDO_FIS.MDFE M",
                            " WHERE M.ID_MDFE = :ID_MDFE"});
    Q_EncerramentoMDFe = q("Q_EncerramentoMDFe",
                           {"SELECT M.ID_MDFE, M.DATA_ENCERRAMENTO, M.SITUACAO_MDFE, M.CHAVE_ACESSO, M.EMITENTE_CNPJ CNPJ,",
                            "       " DATA_HORA_EVENTO ",",
                            "       TO_CHAR(NVL(M.DATA_ENCERRAMENTO, SYSDATE), 'YYYY-MM-DD') DATA_ENCERRAMENTO_MDFE,",
                            "       M.NUMERO_PROTOCOLO, M.EMITENTE_UF_CODIGO_IBGE, M.EMITENTE_MUNICIPIO_CODIGO",
                            "  FROM KALDO_FIS.MDFE M",
                            " WHERE M.ID_MDFE = :ID_MDFE"});
#undef DATA_HORA_EVENTO
    Q_DadosCondutorMDFe = q("Q_DadosCondutorMDFe", {"SELECT E.ID_ENTIDADE, E.CPF_CNPJ, E.NOME",
                                                    "  FROM KALDO_RH.FUNCIONARIO F",
                                                    "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                                                    " WHERE F.CODIGO_FUNCIONARIO = :CODIGO"});
    Q_MDFeEmail = q("Q_MDFeEmail",
                    {"SELECT DISTINCT EE.ID_ENTIDADE_EMAIL, EE.ID_ENTIDADE, EE.EMAIL",
                     "  FROM KALDO_VEN.ENTIDADE_EMAIL EE",
                     " WHERE EE.TIPO_MAIL = 'FA'",
                     "   AND EE.ID_ENTIDADE IN (",
                     "       SELECT C.DESTINATARIO_ID_ENTIDADE FROM KALDO_FIS.MDFE_DOCUMENTO D",
                     "         JOIN KALDO_FIS.CTE C ON C.ID_CTE = D.ID_CTE WHERE D.ID_MDFE = :ID_MDFE",
                     "       UNION",
                     "       SELECT NF.ID_ENTIDADE_DEST FROM KALDO_FIS.MDFE_DOCUMENTO D",
                     "         JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL WHERE D.ID_MDFE = :ID_MDFE",
                     "       UNION",
                     "       SELECT D.DESTINATARIO_ID_ENTIDADE FROM KALDO_FIS.MDFE_DOCUMENTO D",
                     "        WHERE D.ID_MDFE = :ID_MDFE AND D.ID_CTE IS NULL AND D.ID_NOTA_FISCAL IS NULL",
                     "       UNION",
                     "       SELECT E.ID_ENTIDADE FROM KALDO_FIS.MDFE M",
                     "         JOIN KALDO_VEN.ENTIDADE E ON KALDO.SO_NUMERO(E.CPF_CNPJ) = KALDO.SO_NUMERO(M.EMITENTE_CNPJ)",
                     "        WHERE M.ID_MDFE = :ID_MDFE)",
                     " ORDER BY EE.ID_ENTIDADE_EMAIL"});

    ppChaveAcesso = create<ui::Menu>("ppChaveAcesso");
    CopiarChaveAcesso1 = ppChaveAcesso->addItem("CopiarChaveAcesso1", "Copiar Chave Acesso");
    CopiarChaveAcesso1->onClick = [this] { CopiarChaveAcesso1Click(); };
    edtChaveAcesso->onClick = [this] { DBText4Click(); };
}

// Cancel ------------------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoCancelamentoMDFe(data::Query& selecao) {
    tipoSaida = "0";
    std::string lista = foraDosEstados(selecao, "AE");
    if (!lista.empty())
        recusa("Não é permitido o cancelamento da(s) MDFe(s) " + lista +
               " pois somente é permitido o cancelamento de MDFe Autorizadas! ");
    if (selecao.isEmpty()) recusa("Atenção! Selecione uma MDFe para prosseguir! ");
}

void TF_eDoc::cancelarMDFeFacade() {
    data::Query& selecao = *selecionarMDFe();
    verificaSelecaoCancelamentoMDFe(selecao);
    if (ui::messageDlg("Deseja realmente Cancelar esta(s) MDFe(s)?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        throw rtl::Abort();
    try {
        abrirParametrosVendasDaLista();
        cancelamento.cancelamento_nota = false;
        comDialogoCancelamento(0, [&] {
            RichProgresso->clear();
            habilitarBotoes(false, false);
            gerenciaCancelamentoMDFe(selecao);
        });
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(selecao);
        exibirLog("", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::gerenciaCancelamentoMDFe(data::Query& selecao) {
    if (!confirmaDialogoCancelamento()) return;
    consultarStatusServicoMDFe();
    for (selecao.first(); !selecao.eof(); selecao.next()) cancelarDocumentoMDFe(selecao.fieldByName("ID_MDFE").asFloat());
    remarcarSelecaoMDFe(selecao);
}

void TF_eDoc::cancelarDocumentoMDFe(double id_mdfe) {
    data::Query& q = *Q_CancelamentoMDFe;
    q.close();
    q.paramByName("ID_MDFE").setFloat(id_mdfe);
    q.open();
    if (q.isEmpty() || q.fieldByName("SITUACAO_MDFE").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    setarSituacaoMDFeProcessamento(std::int64_t(id_mdfe));
    mensagemCancelamento.clear();
    if (!cancelamento.cancelamento_nota) return;
    try {
        emTransacao([&] {
            exibirLog("Configurando Cancelamento...");
            edoc::ClienteManager::Campos campos = {
                {"ChaveNota", Rotinas::CodificaURL(q.fieldByName("CHAVE_ACESSO").asString())},
                {"Justificativa", Rotinas::CodificaURL(cancelamento.justificativa)},
                {"DHEvento", Rotinas::CodificaURL(dataHoraEvento(q))}};
            exibirLog("Carregando dados Cancelamento...");
            exibirLog("Recebendo Retorno...");
            std::string retorno = manager_.post("/ManagerAPIWeb/mdfe/cancela", campos);
            validaException(retorno);
            validaRetornoCancelamentoMDFe(retorno, id_mdfe);
        });
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

std::string TF_eDoc::validaRetornoCancelamentoMDFe(const std::string& retorno, double id_mdfe) {
    edoc::RetornoCancelamento r = edoc::lerRetornoCancelamento(retorno, manager_.delimitador());
    mensagemCancelamento = r.mensagem;
    if (r.codigo != "135") throw rtl::Exception(r.mensagem);
    data::Query q;
    q.sql = {"UPDATE KALDO_FIS.MDFE",
             "   SET NUMERO_PROTOCOLO_CANCELAMENTO = :protocolo, JUSTIFICATIVA_CANCELAMENTO = :justificativa,",
             "       USUARIO_CANCELAMENTO = TRIM(USER), SITUACAO_MDFE = 'C'",
             " WHERE ID_MDFE = :id"};
    q.paramByName("protocolo").setString(r.protocolo);
    q.paramByName("justificativa").setString(cancelamento.justificativa);
    q.paramByName("id").setFloat(id_mdfe);
    q.execSql();
    exibirLog("", ui::clGreen);
    exibirLog(r.mensagem, ui::clGreen);
    return r.codigo;
}

std::string TF_eDoc::obterXMLCancelamentoMDFe(const std::string& chave) {
    try {
        std::string retorno =
            manager_.get("/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdMDFe&Filtro=chave=" +
                         Rotinas::CodificaURL(chave));
        validaException(retorno);
        return edoc::extrairDocumento(retorno, "</procCancMDFe>");
    } catch (const std::exception&) {
        return {};
    }
}

// Close --------------------------------------------------------------------------------------

void TF_eDoc::btnEncerraClick() { encerrarFacade(); }

void TF_eDoc::encerrarFacade() {
    if (!mdfeTabAtiva()) return;
    if (ui::messageDlg("Deseja realmente Encerrar esta(s) MDFe(s)?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    RichProgresso->clear();
    comBotoesDesabilitados([&] {
        data::Query& selecao = *selecionarMDFe();
        try {
            gerenciaEncerramentoMDFe(selecao);
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            remarcarSelecaoMDFe(selecao);
            exibirLog("", ui::clRed);
            exibirLog(e.what(), ui::clRed);
        }
    });
}

void TF_eDoc::gerenciaEncerramentoMDFe(data::Query& selecao) {
    consultarStatusServicoMDFe();
    for (selecao.first(); !selecao.eof(); selecao.next()) encerrarDocumentoMDFe(selecao.fieldByName("ID_MDFE").asFloat());
    remarcarSelecaoMDFe(selecao);
}

void TF_eDoc::encerrarDocumentoMDFe(double id_mdfe) {
    data::Query& q = *Q_EncerramentoMDFe;
    q.close();
    q.paramByName("ID_MDFE").setFloat(id_mdfe);
    q.open();
    if (q.isEmpty() || q.fieldByName("SITUACAO_MDFE").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    std::string chave = q.fieldByName("CHAVE_ACESSO").asString();
    try {
        emTransacao([&] {
            exibirLog("Configurando Encerramento...");
            edoc::ClienteManager::Campos campos = {
                {"ChaveNota", Rotinas::CodificaURL(chave)},
                {"DHEvento", Rotinas::CodificaURL(dataHoraEvento(q))},
                {"NumProtocolo", Rotinas::CodificaURL(q.fieldByName("NUMERO_PROTOCOLO").asString())},
                {"SequenciaEvento", "1"},
                {"DataEncerramento", Rotinas::CodificaURL(q.fieldByName("DATA_ENCERRAMENTO_MDFE").asString())},
                {"CodUfEncerramento", Rotinas::CodificaURL(q.fieldByName("EMITENTE_UF_CODIGO_IBGE").asString())},
                {"CodMunicipioEncerramento", Rotinas::CodificaURL(q.fieldByName("EMITENTE_MUNICIPIO_CODIGO").asString())}};
            exibirLog("Carregando dados Encerramento...");
            exibirLog("Recebendo Retorno...");
            std::string retorno = manager_.post("/ManagerAPIWeb/mdfe/encerra", campos);
            validaException(retorno);
            exibirLog(retorno, ui::clRed);
            exibirLog("Processando retorno...");
        });
        edoc::TRetornoManager r;
        consultarMDFe(chave, r, id_mdfe);
        setarSituacaoMDFeEncerrado(r);
        exibirResultadoMDFe(r);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::messageDlg("Ocorreu um erro durante o Encerramento da MDFe.\rVerifique a mensagem destacada em vermelho no "
                       "campo \"Progresso\" !",
                       MsgType::Error, ui::Buttons_OK);
        throw rtl::Exception(e.what());
    }
}

void TF_eDoc::setarSituacaoMDFeEncerrado(const edoc::TRetornoManager& r) {
    if (r.situacao != "E") return;
    executaBloco({"BEGIN",
                  "  UPDATE KALDO_FIS.MDFE",
                  "     SET SITUACAO_MDFE = 'E', DATA_ENCERRAMENTO = TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'),",
                  "         NUMERO_PROTOCOLO_ENCERRAMENTO = :protocolo, USUARIO_ENCERRAMENTO = USER",
                  "   WHERE ID_MDFE = :id;",
                  "  COMMIT;",
                  "END;"},
                 {{"data", Value(r.dataEncerramento)}, {"protocolo", Value(r.protocoloEncerramento)},
                  {"id", Value(std::int64_t(r.id_documento))}},
                 "Problemas ao setar a MDFe para Encerrada");
}

// New driver ---------------------------------------------------------------------------------

void TF_eDoc::btnInserirCondutorClick() {
    selecionarMDFe();
    inserirCondutorMDFe();
}

Value TF_eDoc::pesquisarCondutor() {
    TF_PesquisaGlobal5 pesquisa(this);
    return pesquisa.Open("SELECT F.CODIGO_FUNCIONARIO \"Código\", E.CPF_CNPJ \"CPF\", E.NOME \"Nome\""
                         "  FROM KALDO_RH.FUNCIONARIO F JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE"
                         " WHERE F.CODIGO_FUNCAO = (SELECT MAX(CODIGO_FUNCAO_MOTORISTA) FROM KALDO.CONFIG_KALDO)",
                         1, 2, 3, pgWordSearch, "Código");
}

void TF_eDoc::inserirCondutorMDFe() {
    Value codigo = pesquisarCondutor();
    if (codigo.isNull()) return;
    data::Query& condutor = *Q_DadosCondutorMDFe;
    condutor.close();
    condutor.paramByName("CODIGO").setValue(codigo);
    condutor.open();
    exibirLog("Configurando a Inserção do Condutor...");
    if (condutor.isEmpty()) {
        exibirLog("Condutor " + data::valueAsString(codigo) + "não localizado...", ui::clRed);
        return;
    }
    Q_MDFeSelecionado->close();
    Q_MDFeSelecionado->open();
    for (Q_MDFeSelecionado->first(); !Q_MDFeSelecionado->eof(); Q_MDFeSelecionado->next()) {
        if (Q_MDFeSelecionado->fieldByName("SITUACAO_MDFE").asString() != "A") {
            ui::messageDlg("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!",
                           MsgType::Warning, ui::Buttons_OK);
            RichProgresso->clear();
            return;
        }
        double id = Q_MDFeSelecionado->fieldByName("ID_MDFE").asFloat();
        try {
            emTransacao([&] {
                exibirLog("Configurando a Inserção do Condutor...");
                data::Query& e = *Q_EncerramentoMDFe;
                e.close();
                e.paramByName("ID_MDFE").setFloat(id);
                e.open();
                edoc::ClienteManager::Campos campos = {
                    {"ChaveNota", Rotinas::CodificaURL(e.fieldByName("CHAVE_ACESSO").asString())},
                    {"DHEvento", Rotinas::CodificaURL(dataHoraEvento(e))},
                    {"NumProtocolo", Rotinas::CodificaURL(e.fieldByName("NUMERO_PROTOCOLO").asString())},
                    {"SequenciaEvento", "1"},
                    {"Documento", "ICO"},
                    {"NomeCondutor", Rotinas::CodificaURL(condutor.fieldByName("NOME").asString())},
                    {"CPFCondutor", Rotinas::CodificaURL(condutor.fieldByName("CPF_CNPJ").asString())}};
                exibirLog("Carregando dados Condutor...");
                exibirLog("Recebendo Retorno...");
                validaException(manager_.post("/ManagerAPIWeb/mdfe/inccond", campos));
                gravarCondutorMDFe(condutor, id);
            });
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& ex) {
            throw rtl::Exception(ex.what());
        }
    }
}

void TF_eDoc::gravarCondutorMDFe(data::Query& condutor, double id_mdfe) {
    data::Query q;
    q.sql = {"INSERT INTO KALDO_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, ID_ENTIDADE, NOME, CPF)",
             "VALUES (KALDO_FIS.SQ_MDFE_MOTORISTA.NEXTVAL, :id_mdfe, :id_entidade, :nome, :cpf)"};
    q.paramByName("id_mdfe").setFloat(id_mdfe);
    q.paramByName("id_entidade").setValue(condutor.fieldValue("ID_ENTIDADE"));
    q.paramByName("nome").setValue(condutor.fieldValue("NOME"));
    q.paramByName("cpf").setValue(condutor.fieldValue("CPF_CNPJ"));
    q.execSql();
}

// XML export and e-mail ------------------------------------------------------------------

void TF_eDoc::verificaSelecaoExportaXMLMDFe(data::Query& selecao) {
    std::string lista = foraDosEstados(selecao, "AC");
    if (!lista.empty())
        recusa("O(s) MDFe(s) " + lista +
               " selecionado(s) não podem ser exportados! Somente é permitido exportar XML de MDFes Autorizados ou "
               "Cancelados! ");
    if (selecao.isEmpty()) recusa("Atenção! Selecione uma MDFe para prosseguir! ");
}

void TF_eDoc::exportarXmlMDFeFacade() {
    data::Query& selecao = *selecionarMDFe();
    verificaSelecaoExportaXMLMDFe(selecao);
    if (ui::messageDlg("Deseja realmente Exportar o XML?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    ui::FileDialogRequest pasta;
    pasta.kind = ui::FileDialogKind::Folder;
    pasta.title = "Selecione a pasta";
    if (!ui::driver().fileDialog(pasta) || pasta.fileName.empty()) throw rtl::Abort();
    // A failed export was shown in its own box: the log says it once more, in red.
    comBotoesDesabilitados([&] {
        exportaXmlNoLog([&] {
            RichProgresso->clear();
            for (selecao.first(); !selecao.eof(); selecao.next())
                exportarXMLMDFe(selecao.fieldByName("CHAVE_ACESSO").asString(), pasta.fileName);
            return pasta.fileName;
        });
    });
}

void TF_eDoc::exportarXMLMDFe(const std::string& chave, const std::string& pasta) {
    try {
        exibirLog("Recuperando XML");
        std::string xml = manager_.get("/ManagerAPIWeb/mdfe/xml?ChaveNota=" + Rotinas::CodificaURL(chave));
        validaException(xml);
        std::string texto;
        for (size_t i = 0; i < xml.size(); ++i) {
            if (xml[i] == '\n' && (i == 0 || xml[i - 1] != '\r')) texto += '\r';
            texto += xml[i];
        }
        std::string caminho = pasta + "/" + U_KALDO::NomeArquivoValido(chave) + ".xml";
        std::ofstream f(caminho, std::ios::binary);
        if (!(f << texto)) throw rtl::Exception("Não foi possível gravar o arquivo " + caminho + ".");
    } catch (const std::exception& e) {
        std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
        ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
        habilitarBotoes(true, false);
        throw rtl::Exception(texto);
    }
}

void TF_eDoc::verificaSelecaoReenviarEmailMDFe(data::Query& selecao) {
    std::string lista = foraDosEstados(selecao, "AC");
    if (!lista.empty())
        recusa("Para a(s) mdfe(s) " + lista +
               " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de MDFes Autorizadas ou "
               "Canceladas! ");
    if (selecao.isEmpty()) recusa("Atenção! Selecione uma MDFe para prosseguir! ");
}

void TF_eDoc::reenviarEmailMDFeFacade() {
    data::Query& selecao = *selecionarMDFe();
    verificaSelecaoReenviarEmailMDFe(selecao);
    if (ui::messageDlg("Deseja reenviar o email da MDFe?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    RichProgresso->clear();
    comBotoesDesabilitados([&] { gerenciaReenvioEmailsMDFe(selecao); });
}

void TF_eDoc::gerenciaReenvioEmailsMDFe(data::Query& selecao) {
    for (selecao.first(); !selecao.eof(); selecao.next())
        reenviarEmailMDFe(selecao.fieldByName("CHAVE_ACESSO").asString(), selecao.fieldByName("ID_MDFE").asFloat(),
                          selecao.fieldByName("NUMERO_MDFE").asString());
}

void TF_eDoc::reenviarEmailMDFe(const std::string& chave, double id_mdfe, const std::string& numero) {
    try {
        exibirLog("Configurando envio de email...");
        exibirLog("Carregando parâmetros...");
        data::Query& q = *Q_MDFeEmail;
        q.close();
        q.paramByName("ID_MDFE").setFloat(id_mdfe);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            std::string email = q.fieldByName("EMAIL").asString();
            // The form's lines, the whole text URL-encoded, as the mail of the other documents; a
            // value stays on its own line.
            auto valor = [](std::string v) {
                for (char& c : v)
                    if (c == '\r' || c == '\n') c = ' ';
                return v;
            };
            const std::string formulario = "EmailDestinatario=" + valor(email) + "\r\nChaveNota=" + valor(chave) +
                                           "\r\nEmailCCo=\r\nEmailCC=\r\n"
                                           "Assunto=Envio de Manifesto Eletrônico de Documentos Fiscais\r\n"
                                           "Texto=Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais\r\n"
                                           "AnexaPDF=1";
            exibirLog("Enviando email...");
            std::string retorno = manager_.postTexto("/ManagerAPIWeb/mdfe/email", Rotinas::CodificaURL(formulario));
            exibirLog("Recuperando retorno...");
            validaException(retorno);
            exibirLog(retorno + "! MDFe: " + numero + " ! Destinatário :" + email, ui::clGreen);
        }
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        habilitarBotoes(true, false);
        exibirLog(e.what(), ui::clRed);
    }
}

// Observations ------------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoObservacoesMDFe(data::Query& selecao) {
    if (selecao.isEmpty()) recusa("Selecione um mdfe para prosseguir!");
    if (!foraDosEstados(selecao, "D").empty()) recusa("Somente é permitido alterar observações de MDFe em digitaçao!");
}

void TF_eDoc::btnObservacaoMDFeClick() {
    data::Query* selecao = selecionarMDFe();
    verificaSelecaoObservacoesMDFe(*selecao);
    selecao->first();
    abrirObservacoes(data::Value(), data::Value(), selecao->fieldValue("ID_MDFE"));
}

// Preview -----------------------------------------------------------------------------------

void TF_eDoc::previewMDFe() {
    comBotoesDesabilitados([&] {
        data::Query& selecao = *selecionarMDFe();
        if (selecao.isEmpty()) recusa("Nenhum Documento Selecionado para ser Impresso!");
        std::vector<std::string> arquivos;
        std::string pulados;
        for (selecao.first(); !selecao.eof(); selecao.next()) {
            std::string s = selecao.fieldByName("SITUACAO_MDFE").asString();
            if (s != "E" && s != "A" && s != "C" && selecao.fieldByName("FORMA_EMISSAO").asInteger() == 1) {
                pulados += (pulados.empty() ? "" : ", ") + selecao.fieldByName("NUMERO_MDFE").asString();
                continue;
            }
            std::string chave = selecao.fieldByName("CHAVE_ACESSO").asString();
            std::string destino = GetNomeDiretorioTemp() + U_KALDO::NomeArquivoValido(chave) + ".pdf";
            arquivos.push_back(
                baixarPdf("/ManagerAPIWeb/mdfe/imprime?ChaveNota=" + Rotinas::CodificaURL(chave) + "&Url=1", destino));
        }
        const std::string aviso =
            "Os Documentos " + pulados + " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";
        if (arquivos.empty()) {
            ui::messageDlg(aviso, MsgType::Warning, ui::Buttons_OK);
            return;
        }
        std::string mesclado =
            U_KALDO::MesclaPDF(arquivos, "MDFe" + rtl::formatDateTime("ddmmyyyyhhnnss", rtl::now()) + ".pdf");
        abrirDocumento(mesclado);
        if (!pulados.empty())
            ui::messageDlg(aviso + "\rOS outros Documentos Selecionados foram impressos!", MsgType::Warning, ui::Buttons_OK);
    });
}

// Access key -----------------------------------------------------------------------------------

void TF_eDoc::CopiarChaveAcesso1Click() {
    if (Q_NFe->active() && !Q_NFe->isEmpty()) files::setClipboardText(Q_NFe->fieldByName("CHAVE_ACESSO").asString());
}

void TF_eDoc::DBText4Click() { ppChaveAcesso->popup(); }
