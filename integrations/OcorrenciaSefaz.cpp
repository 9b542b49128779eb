/*
 * Writes the outcome of a registry query to the database and words the result line for a query
 * that raised. The occurrence row is inserted first, and a block history row follows only for a
 * blocked client. A reply kept as lines has its line breaks made uniform before it is bound.
 */
#include "integrations/OcorrenciaSefaz.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Connection.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

using data::Value;

namespace integrations {

namespace {

// Splits at each LF and drops a CR before it, so "a LF b" and "a CRLF b" both become "a CRLF b
// CRLF". Empty text would still yield one CRLF, hence the caller's test for it.
std::string emLinhas(const std::string& xml) {
    std::string r;
    size_t inicio = 0;
    while (inicio <= xml.size()) {
        size_t fim = xml.find('\n', inicio);
        std::string linha = xml.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        r += linha + "\r\n";
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return r;
}

} // namespace

std::string linhaErroConsulta(const std::exception& e) {
    // A database error with a code outside this list gets the fixed text, like any other
    // exception.
    if (auto* d = dynamic_cast<const data::DatabaseError*>(&e))
        for (const char* codigo : {"ORA-00054", "ORA-00060", "ORA-03113", "ORA-03114", "ORA-03135", "ORA-12170"})
            if (d->code() == codigo) return d->what();
    return "***ERRO NA CONSULTA A SEFAZ***";
}

void GravaConsultaSefaz(const Value& cliente, const std::string& cgc, const std::string& xml, bool bloqueado,
                        RespostaSefaz forma) {
    const bool semArquivo = forma == RespostaSefaz::Linhas && xml.empty();
    const std::string arquivo = forma == RespostaSefaz::Linhas ? (xml.empty() ? std::string() : emLinhas(xml)) : xml;
    // Taxpayer number 123 on 5 March 2024 gives "12305032024.xml", so queries repeated the same
    // day share a name.
    const std::string nome = semArquivo ? std::string() : cgc + rtl::formatDateTime("ddmmyyyy", rtl::now()) + ".xml";
    U_KALDO::detail::executa(
        {"INSERT INTO KALDO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, DATA_CRIACAO,",
         "  TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO, NOME_ARQUIVO, ARQUIVO)",
         "VALUES (KALDO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :cliente, SYSDATE, SYSDATE, 'Z', 0,",
         "  'Consulta Automática Sefaz', USER, :nome, :arquivo)"},
        {{"cliente", cliente},
         {"nome", nome.empty() ? Value() : Value(nome)},
         {"arquivo", arquivo.empty() ? Value() : Value(arquivo)}});
    if (!bloqueado) return;
    U_KALDO::detail::executa(
        {"INSERT INTO KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE,",
         "  USUARIO, TIPO_MOTIVO)",
         "VALUES (KALDO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B',",
         "  :cliente, USER, 7)"},
        {{"cliente", cliente}});
}

} // namespace integrations
