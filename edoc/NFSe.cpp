/*
 * Splits one NFS-e consult line by position into the caller's record, then reduces the state word
 * to a letter.
 */
#include "edoc/NFSe.h"

#include "platform/rtl/Text.h"

namespace edoc {

void lerRetornoNFSe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r) {
    std::string linha = retorno;
    while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n')) linha.pop_back();
    std::vector<std::string> c = campos(linha, delimitador);
    auto campo = [&](size_t i) { return i < c.size() ? c[i] : std::string(); };
    // The reply carries no document id, so a caller that needs one must set it after this call.
    r.id_documento = 0;
    r.protocolo = campo(0);
    r.chaveAcesso = campo(1);
    r.descricaoRetorno = campo(2);
    r.situacao = campo(3);
    r.eMailEnviado = campo(4);
    r.destinatariosEmail = campo(5);
    r.dataCancelamento = campo(6);
    r.dataAutorizacao = campo(7);
    r.numero_documento = campo(8);
    r.serie_documento = campo(9);
    r.protocoloCancelamento = campo(10);
    // Copied before the letter replaces the word; afterwards the word would be lost. Trimming
    // below serves the comparison only, so unknown words keep their blanks.
    r.descricaoSituacao = r.situacao;
    std::string s = rtl::upper(rtl::trim(r.situacao));
    if (s == "AUTORIZADA") r.situacao = "A";
    else if (s == "CANCELADA") r.situacao = "C";
    else if (s == "DENEGADA") r.situacao = "G";
    else if (s == "REJEITADA" || s == "INUTILIZADA") r.situacao = "D";
}

} // namespace edoc
