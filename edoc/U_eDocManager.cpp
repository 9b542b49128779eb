// The console's side of the manager client: its parameters, the error checks and the
// reading of a document's result.
#include "edoc/U_eDoc.h"

#include "framework/routines/CodificaURL.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

// The manager's connection from a parameter row; a missing setting raises its message. The
// console's parameters are missing when null and taken as stored; the point of sale's when
// blank, and taken trimmed.
edoc::ConexaoManager TF_eDoc::conexaoManager(data::Dataset& q, const Value& cnpj, bool aparados) {
    // Pairs a required column with the message raised for it. The table's order decides which
    // message appears when several settings are missing: with EDOC_HOST and EDOC_PORTA both empty,
    // the host message is thrown and the port is not reached.
    struct Obrigatorio {
        const char* campo;
        const char* mensagem;
    };
    static const Obrigatorio obrigatorios[] = {
        {"EDOC_HOST", "Atenção! Host não configurado!"},   {"EDOC_PORTA", "Atenção! Porta não configurada!"},
        {"EDOC_GRUPO", "Atenção! Grupo não configurado!"}, {"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
        {"EDOC_SENHA", "Atenção! Senha não configurada!"}, {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    // A value of two spaces becomes empty here when aparados is true, and so counts as missing in
    // the check below; otherwise it passes as stored.
    auto valor = [&](const char* c) {
        std::string v = q.fieldByName(c).asString();
        return aparados ? rtl::trim(v) : v;
    };
    // A query with no row fails on the first entry, so a company without parameters gets the host
    // message. CNPJ is not in the table: a blank one raises nothing here.
    for (const auto& o : obrigatorios)
        if (q.isEmpty() || q.fieldByName(o.campo).isNull() || valor(o.campo).empty()) throw rtl::Exception(o.mensagem);
    edoc::ConexaoManager c;
    c.host = valor("EDOC_HOST");
    c.porta = valor("EDOC_PORTA");
    c.grupo = valor("EDOC_GRUPO");
    c.usuario = valor("EDOC_USUARIO");
    // Password and delimiter bypass the trimming, so blanks at either end reach the connection
    // even when aparados is true.
    c.senha = q.fieldByName("EDOC_SENHA").asString();
    c.delimitador = q.fieldByName("EDOC_DELIMITADOR").asString();
    // A cnpj given by the caller replaces the row's CNPJ column, which is then not read.
    c.cnpj = cnpj.isNull() ? valor("CNPJ") : data::valueAsString(cnpj);
    return c;
}

// A failure ends in a message box and is not passed on, so the caller carries on. The connection
// is built before configurar runs: when a setting is missing, manager_ keeps the configuration it
// had.
void TF_eDoc::configurarParametrosEdoc(const Value& cnpj) {
    try {
        Q_Parametros->close();
        Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
        Q_Parametros->open();
        manager_.configurar(conexaoManager(*Q_Parametros, cnpj));
    } catch (const std::exception& e) {
        ui::messageBox("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\r" +
                           std::string(e.what()),
                       caption(), ui::MsgType::Error);
    }
}

void TF_eDoc::validaException(const std::string& retorno) const {
    edoc::validaException(retorno, manager_.delimitador());
}

bool TF_eDoc::validaExceptionSemRetornarExcecao(const std::string& retorno) const {
    return edoc::validaExceptionSemRetornarExcecao(retorno);
}

// Fields are split by the delimiter manager_ holds now, so the manager must be configured before a
// reply is read. The situation's text comes back through the callback, which keeps the shared
// reader free of the form.
void TF_eDoc::lerRetornoManager(const std::string& retorno, edoc::TRetornoManager& resultado, double id) {
    edoc::lerRetornoManager(retorno, manager_.delimitador(), resultado, id, abaDoManager(),
                            [this](const std::string& s) { return descricaoSituacao(s); });
}

void TF_eDoc::processarRetornoManager(std::int64_t id, const std::string& chave, edoc::TRetornoManager& resultado,
                                      bool consultar, const std::string& modo, const std::string& retorno) {
    try {
        // Taken from the reply the caller passed in, before the consult fills the result; the
        // consult does not hand its raw text back.
        bool flag = edoc::flagContingencia(modo, retorno);
        if (consultar) {
            consultarDocumento(chave, resultado, double(id));
        } else {
            lerRetornoManager(retorno, resultado, double(id));
        }
        // Set after either reading, so the id is right whichever branch ran. The contingency step
        // comes last because it works on the filled result.
        resultado.id_documento = double(id);
        edoc::aplicarContingencia(modo, flag, resultado);
    } catch (const rtl::Abort&) {
        // Caught ahead of the general handler so that a silent stop keeps its type and does not
        // turn into the NFe message.
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! ") + "\r" +
                             e.what());
    }
}

void TF_eDoc::consultarNFe(const std::string& chave, edoc::TRetornoManager& resultado, double id) {
    std::string retorno = manager_.get(
        "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
        "dtCancelamento,dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=" +
        Rotinas::CodificaURL(chave));
    lerRetornoManager(retorno, resultado, id);
}
