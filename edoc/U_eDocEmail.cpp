// E-mail of authorised or cancelled documents through the manager, and the export of
// their XML into a folder: NF-e, NFS-e and CT-e.
#include "edoc/U_eDoc.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/CodificaURL.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

[[noreturn]] void recusa(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

// The form as the manager's e-mail call takes it: "name=value" lines URL-encoded into one
// line. A value never breaks a line, so data cannot add fields.
std::string formularioCodificado(const std::vector<std::pair<std::string, std::string>>& campos) {
    std::string texto;
    for (const auto& [nome, valor] : campos) {
        std::string v = valor;
        for (char& c : v)
            if (c == '\r' || c == '\n') c = ' ';
        texto += (texto.empty() ? "" : "\r\n") + nome + "=" + v;
    }
    return Rotinas::CodificaURL(texto);
}

std::string semOK(std::string retorno) {
    for (size_t p; (p = retorno.find("OK,")) != std::string::npos;) retorno.erase(p, 3);
    return rtl::trim(retorno);
}

std::string linhasNormalizadas(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            r += "\r\n";
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else if (texto[i] == '\n') {
            r += "\r\n";
        } else {
            r += texto[i];
        }
    }
    return r;
}

// "<pasta>/<nome>.xml", the name made a plain file name.
std::string arquivoXml(const std::string& pasta, const std::string& nome) {
    return pasta + "/" + U_KALDO::NomeArquivoValido(rtl::trim(nome)) + ".xml";
}

// The selection of an e-mail or an export: numbers of documents in other states than
// authorised or cancelled, and whether anything is selected.
void verificaSituacoes(data::Dataset& q, const char* campoSituacao, const char* campoNumero, bool doInicio,
                       const std::string& listaInicio, const std::string& listaFim, const std::string& nenhum) {
    std::string lista;
    int contados = 0;
    if (doInicio) q.first();
    for (; !q.eof(); q.next()) {
        std::string s = q.fieldByName(campoSituacao).asString();
        if (s.rfind("A", 0) != 0 && s.rfind("C", 0) != 0) lista += (lista.empty() ? "" : ",") + q.fieldByName(campoNumero).asString();
        ++contados;
    }
    q.first();
    if (!lista.empty()) recusa(listaInicio + lista + listaFim);
    if (contados == 0) recusa(nenhum);
}

} // namespace

// E-mail ------------------------------------------------------------------------------

void TF_eDoc::btnReenviaClick() {
    reenviarEmailFacade();
    if (mostrando(TabSheetRomaneio)) {
        data::Query* sel = selecionarNFe();
        EnviarEmailTransportadora(*sel);
        processarArquivosExpedicao(*sel);
    }
}

void TF_eDoc::reenviarEmailFacade() {
    if (mdfeTabAtiva()) {
        reenviarEmailMDFeFacade();
        return;
    }
    if (abaNFSeAtiva()) {
        gerenciaReenvioemailsNFSe(*selecionarNFSe());
        return;
    }
    comBotoesDesabilitados([this] {
        if (abaCTeAtiva()) {
            data::Query* sel = selecionarCTe();
            verificaSelecaoReenviarEmailCTe(*sel);
            if (ui::messageDlg("Deseja reenviar o email da CTe?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
                return;
            RichProgresso->clear();
            gerenciaReenvioEmailsCte(*sel);
            return;
        }
        data::Query* sel = selecionarNFe();
        verificaSelecaoReenviarEmail(*sel);
        if (ui::messageDlg("Deseja reenviar o email da nota Fiscal eletrônica?", MsgType::Confirmation,
                           ui::Buttons_YesNo) == ui::Result_Yes) {
            RichProgresso->clear();
            gerenciaReenvioemails(*sel);
        }
        if (Q_Parametros->active() && !Q_Parametros->isEmpty() &&
            Q_Parametros->fieldByName("ENVIAR_EMAIL_BOLETO").asInteger() == 1 &&
            ui::messageDlg("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?", MsgType::Confirmation,
                           ui::Buttons_YesNo) == ui::Result_Yes) {
            RichProgresso->clear();
            gerarBoletosDocumentos(*sel, 1);
        }
    });
}

void TF_eDoc::verificaSelecaoReenviarEmail(data::Query& q) {
    verificaSituacoes(q, "SITUACAO", "NUMERO_DOCUMENTO", true, "Para a(s) nota(s) ",
                      " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de notas fiscais "
                      "Autorizadas ou Canceladas! ",
                      "Atenção! Selecione uma nota para prosseguir! ");
}

void TF_eDoc::verificaSelecaoExportaXml(data::Query& q) {
    verificaSituacoes(q, "SITUACAO", "NUMERO_DOCUMENTO", true, "A(s) nota(s) ",
                      " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas fiscais "
                      "Autorizadas ou Canceladas! ",
                      "Atenção! Selecione uma nota para prosseguir! ");
}

void TF_eDoc::gerenciaReenvioemails(data::Query& q) {
    for (q.first(); !q.eof(); q.next())
        enviarEmailNFe(q.fieldByName("CHAVE_ACESSO").asString(), q.fieldByName("NOME_DEST").asString(),
                       q.fieldByName("NUMERO_DOCUMENTO").asString(), q.fieldByName("ID_ENTIDADE_DEST").asFloat());
}

void TF_eDoc::enviarEmailNFe(const std::string& chave, const std::string& nome_dest, const std::string& numero,
                             double id_entidade_dest) {
    enviarEmailDocumento(
        id_entidade_dest, "Não  existe email cadastrado para destinatário: " + nome_dest + ", nota :" + numero,
        "/ManagerAPIWeb/nfe/email",
        [&](const std::string& email) -> std::vector<std::pair<std::string, std::string>> {
            return {{"EmailDestinatario", email},
                    {"ChaveNota", chave},
                    {"EmailCCo", ""},
                    {"EmailCC", ""},
                    {"Assunto", "NOTA FISCAL ELETRÔNICA : " + numero},
                    {"Texto", "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica"},
                    {"AnexaPDF", "1"}};
        },
        "! Nota: " + numero + " ! Destinatário :" + nome_dest, true);
}

void TF_eDoc::enviarEmailDocumento(
    double id_entidade, const std::string& semEmail, const std::string& caminho,
    const std::function<std::vector<std::pair<std::string, std::string>>(const std::string&)>& formulario,
    const std::string& sufixo, bool manterExtras, const std::function<void()>& preparar) {
    try {
        exibirLog("Configurando envio de email...");
        exibirLog("Carregando parâmetros...");
        Q_email->close();
        Q_email->paramByName("id_entidade").setFloat(id_entidade);
        Q_email->open();
        if (Q_email->isEmpty()) {
            exibirLog(semEmail, ui::clRed);
            return;
        }
        if (preparar) preparar();
        for (Q_email->first(); !Q_email->eof(); Q_email->next()) {
            std::string corpo = formularioCodificado(formulario(Q_email->fieldByName("EMAIL").asString()));
            exibirLog("Enviando email...");
            std::string retorno = manager_.postTexto(caminho, corpo);
            exibirLog("Recuperando retorno...");
            validaException(retorno);
            exibirLog(semOK(retorno) + sufixo, ui::clGreen);
        }
    } catch (const std::exception& e) {
        habilitarBotoes(true, manterExtras);
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::gerenciaEnvioemailsNFSe(data::Query& query) {
    habilitarBotoes(false, false);
    try {
        for (query.first(); !query.eof(); query.next()) {
            std::int64_t id = query.fieldByName("ID_NOTA_FISCAL").asInteger();
            std::string numero = query.fieldByName("NUMERO_DOCUMENTO").asString();
            std::string nome = query.fieldByName("NOME_DEST").asString();
            double entidade = query.fieldByName("ID_ENTIDADE_DEST").asFloat();
            query.fieldByName("CHAVE_ACESSO");   // read with the others: a query without it is refused
            enviarEmailNFSe(id, nome, numero, entidade);
        }
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

void TF_eDoc::enviarEmailNFSe(std::int64_t id_nota_fiscal, const std::string& nome_dest,
                              const std::string& numero_documento, double id_entidade_dest) {
    std::string handle;
    auto buscaHandle = [&] { handle = buscarHandleNFSe(double(id_nota_fiscal)); };
    enviarEmailDocumento(
        id_entidade_dest, "Não existe email cadastrado para destinatário: " + nome_dest + ", nota :" + numero_documento,
        "/ManagerAPIWeb/nfse/email",
        [&](const std::string& email) -> std::vector<std::pair<std::string, std::string>> {
            return {{"EmailTomador", email},
                    {"Handle", handle},
                    {"CNPJ", Q_Parametros->fieldByName("CNPJ").asString()},
                    {"NomeCidade", Q_Parametros->fieldByName("CIDADE").asString()},
                    {"EmailCCo", ""},
                    {"EmailCC", ""},
                    {"Assunto", "Envio de Nota de Serviço Eletronica - " + numero_documento},
                    {"Texto", "Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: " +
                                  numero_documento}};
        },
        "! Nota: " + numero_documento + " ! Destinatário :" + nome_dest, true, buscaHandle);
}

// CT-e e-mail ----------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoReenviarEmailCTe(data::Query& q) {
    verificaSituacoes(q, "SITUACAO", "NUMERO_DOCUMENTO", false, "Para a(s) cte(s) ",
                      " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de CTes "
                      "Autorizadas ou Canceladas! ",
                      "Atenção! Selecione uma CTe para prosseguir! ");
}

void TF_eDoc::verificaSelecaoExportaXMLCTe(data::Query& q) {
    verificaSituacoes(q, "SITUACAO", "NUMERO_DOCUMENTO", false, "A(s) CTe(s) ",
                      " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de CTes Autorizadas ou "
                      "Canceladas! ",
                      "Atenção! Selecione uma CTe para prosseguir! ");
}

void TF_eDoc::gerenciaReenvioEmailsCte(data::Query& q) {
    static const char* const papeis[] = {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "TOMADOR"};
    for (q.first(); !q.eof(); q.next()) {
        std::int64_t papel = q.fieldByName("TOMADOR_PAPEL").isNull() ? -1 : q.fieldByName("TOMADOR_PAPEL").asInteger();
        double entidade = 0;
        std::string nome;
        if (papel >= 0 && papel <= 4) {
            entidade = q.fieldByName(std::string(papeis[papel]) + "_ID_ENTIDADE").asFloat();
            nome = q.fieldByName(std::string(papeis[papel]) + "_RAZAO_SOCIAL").asString();
        }
        enviarEmailCTe(q.fieldByName("CHAVE_ACESSO").asString(), nome, q.fieldByName("NUMERO_DOCUMENTO").asString(),
                       entidade);
    }
}

void TF_eDoc::enviarEmailCTe(const std::string& chave, const std::string& nome, const std::string& numero,
                             double id_entidade) {
    enviarEmailDocumento(
        id_entidade, "Não existe email cadastrado para destinatário: " + nome + ", cte :" + numero,
        "/ManagerAPIWeb/cte/email",
        [&](const std::string& email) -> std::vector<std::pair<std::string, std::string>> {
            return {{"EmailDestinatario", email},
                    {"ChaveNota", chave},
                    {"EmailCCo", ""},
                    {"EmailCC", ""},
                    {"Assunto", "Envio de Conhecimento Transporte Eletrônico CT-e: " + numero},
                    {"Texto", "Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico"},
                    {"AnexaPDF", "1"}};
        },
        "! CTe: " + numero + " ! Destinatário :" + nome, false);
}

// XML export ----------------------------------------------------------------------------

void TF_eDoc::btnExportaClick() { exportarXmlFacade(); }

void TF_eDoc::exportarXmlFacade() {
    if (Q_NotasDestinadas->active() && !Q_NotasDestinadas->isEmpty() &&
        Q_NotasDestinadas->fieldByName("IMPORTADA").asInteger() == 1 && vIdentificador == "Ex_F_Nota_Entrada_Novo") {
        vTipo = "Exportar";
        try {
            processarNotaDestinada();
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
        }
        return;
    }
    if (mdfeTabAtiva()) {
        exportarXmlMDFeFacade();
        return;
    }
    comBotoesDesabilitados([this] {
        exportaXmlNoLog([this] {
            bool cte = abaCTeAtiva();
            data::Query* sel = cte ? selecionarCTe() : selecionarNFe();
            if (cte) verificaSelecaoExportaXMLCTe(*sel);
            else verificaSelecaoExportaXml(*sel);
            if (ui::messageDlg("Deseja realmente Exportar o XML?", MsgType::Confirmation, ui::Buttons_YesNo) !=
                ui::Result_Yes)
                return std::string();
            ui::FolderDialog pasta(this);
            pasta.title = "Exportar XML";
            if (!pasta.execute() || rtl::trim(pasta.fileName).empty()) return std::string();
            RichProgresso->clear();
            gerenciaExportacao(*sel, pasta.fileName);
            return pasta.fileName;
        });
    });
}

void TF_eDoc::exportaXmlNoLog(const std::function<std::string()>& exporta) {
    try {
        const std::string pasta = exporta();
        if (pasta.empty()) return;
        exibirLog("", ui::clGreen);
        exibirLog("Xml gerado com Sucesso no caminho: " + pasta, ui::clGreen);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(" ", ui::clRed);
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::gerenciaExportacao(data::Query& q, const std::string& caminho) {
    bool cte = abaCTeAtiva();
    for (q.first(); !q.eof(); q.next()) {
        if (cte) exportarXmlCTe(q.fieldByName("CHAVE_ACESSO").asString(), caminho);
        else exportarXmlNFe(q.fieldByName("CHAVE_ACESSO").asString(), caminho, q.fieldByName("ID_NOTA_FISCAL").asInteger());
    }
}

void TF_eDoc::exportarXmlNFe(const std::string& chave, const std::string& caminho, std::int64_t id) {
    try {
        exibirLog("Recuperando XML");
        if (!mostrando(TabSheetNFSe)) {
            std::string xml = linhasNormalizadas(manager_.get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + Rotinas::CodificaURL(chave)));
            validaException(xml);
            files::writeTextFile(arquivoXml(caminho, chave), xml);
            return;
        }
        Q_cancelamento->close();
        Q_cancelamento->paramByName("id_nota_fiscal").setInteger(id);
        Q_cancelamento->open();
        std::string emissao = rtl::dateToStr(Q_cancelamento->fieldByName("DATA_EMISSAO").asDateTime());
        std::string numero = Q_cancelamento->fieldByName("NUMERO_DOCUMENTO").asString();
        std::string corpo = formularioCodificado({{"DtInicial", emissao},
                                                  {"DtFinal", emissao},
                                                  {"NInicial", numero},
                                                  {"NFinal", numero},
                                                  {"Tipo", "EMISSAO"},
                                                  {"NomeCidade", Q_Parametros->fieldByName("CIDADE").asString()},
                                                  {"URL", "1"},
                                                  {"CNPJ", Q_Parametros->fieldByName("CNPJ").asString()}});
        std::string arquivo = arquivoXml(caminho, numero);
        std::string endereco = manager_.postTexto("/ManagerAPIWeb/nfse/exportaxml", corpo);
        validaException(endereco);
        manager_.baixar(endereco, arquivo);
        files::writeTextFile(arquivo, files::readTextFile(arquivo));
    } catch (const std::exception& e) {
        falhaExportacao(e, true);
    }
}

void TF_eDoc::exportarXmlCTe(const std::string& chave, const std::string& pasta) {
    try {
        exibirLog("Recuperando XML");
        if (!Q_Parametros->active()) {
            Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
            Q_Parametros->open();
        }
        std::string xml = linhasNormalizadas(manager_.get(
            "/ManagerAPIWeb/cte/xml?Grupo=" + Rotinas::CodificaURL(Q_Parametros->fieldByName("EDOC_GRUPO").asString()) +
            "&CNPJ=" + Rotinas::CodificaURL(Q_Parametros->fieldByName("CNPJ").asString()) +
            "&chavenota=" + Rotinas::CodificaURL(chave)));
        validaException(xml);
        files::writeTextFile(arquivoXml(pasta, chave), xml);
    } catch (const std::exception& e) {
        falhaExportacao(e, false);
    }
}

void TF_eDoc::falhaExportacao(const std::exception& e, bool manterExtras) {
    ui::messageDlg("Problemas ao exportar XML!\r" + std::string(e.what()), MsgType::Error, ui::Buttons_OK);
    habilitarBotoes(true, manterExtras);
    throw rtl::Exception(e.what());
}
