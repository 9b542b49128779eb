/*
 * Lists the attachments behind one invoice and opens a chosen one on the user's desktop.
 * AbreAnexoNotaEntrada takes the TIPO and ID_ANEXO of a listed row and reads name and bytes from
 * the table that TIPO selects. Those go to AbreAnexo, where the stored name is reduced to a plain
 * one before the bytes are written to the temporary folder and opened. No state is kept between
 * calls.
 */
#include "payables/Anexos.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace pagar {

// Both separators count, so "C:\docs/nota.pdf" gives "nota.pdf"; a path that ends in one gives an
// empty name.
std::string NomeSemPasta(const std::string& caminho) {
    size_t p = caminho.find_last_of("/\\");
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

std::string NomeArquivoAnexo(const std::string& nomeGuardado) {
    std::string nome = files::safeFileName(rtl::trim(NomeSemPasta(nomeGuardado)));
    std::string semNul;
    for (char c : nome)
        if (c != '\0') semNul += c;
    // The check runs after the NULs are dropped, because this is the name used on disk; a refused
    // name becomes the empty string AbreAnexo tests for.
    return files::isPlainFileName(semNul) ? semNul : std::string();
}

void AbreAnexo(const std::string& nomeGuardado, const data::Blob& conteudo) {
    std::string nome = NomeArquivoAnexo(nomeGuardado);
    if (nome.empty()) throw rtl::Exception("Nome de arquivo inválido: \"" + nomeGuardado + "\"");
    std::filesystem::path destino = files::tempFolder() / nome;
    files::writeFile(destino, conteudo);
    if (!files::openFile(destino)) throw rtl::Exception("Não foi possível abrir o arquivo " + destino.string());
}

std::vector<std::string> SqlAnexosNotaEntrada() {
    // Common head of the three title branches. It stops before WHERE so that each can add its own
    // joins, and its two NULLs hold the places of the invoice's columns, since UNION needs the
    // same columns in the same order.
    const std::string titulos =
        "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,"
        " NULL ID_NOTA_ENTRADA_ANEXOS, NULL SEQUENCIAL_NOTA_ENTRADA, A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO"
        " FROM KALDO_FIN.TITULO_PAGAR_ANEXOS A"
        " JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR";
    // The direct link T.SEQUENCIAL_NOTA_ENTRADA counts only when the invoice has no row in
    // VENCIMENTOS_NOTA and the title none in ACERTO_FORMA_PAGAMENTO; the last two branches follow
    // those links. UNION, unlike UNION ALL, merges an attachment reached by two routes into one
    // row.
    return {"/*PRG #4044*/ SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_NOTA_ENTRADA_ANEXOS,",
            "       A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO",
            "  FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS A WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
            "UNION",
            titulos,
            " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
            "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)",
            "   AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP",
            "                    WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
            "UNION",
            titulos,
            "  JOIN KALDO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
            " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
            "UNION",
            titulos,
            "  JOIN KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP ON FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
            "  JOIN KALDO_PEC.ACERTO AC ON AC.ID_ACERTO = FP.ID_ACERTO",
            "  JOIN KALDO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO",
            "  JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = AN.ID_NOTA_FISCAL",
            " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"};
}

void AbreAnexoNotaEntrada(const std::string& tipo, const data::Value& idAnexo) {
    // idAnexo is matched against a different table and key for "N" than for any other tipo, so
    // both must come from the same listed row.
    auto q = tipo != "N" ? U_KALDO::detail::abre({"/*PRG #4044*/ SELECT NOME_ARQUIVO, ARQUIVO FROM KALDO_FIN.TITULO_PAGAR_ANEXOS",
                                                  " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_ANEXO"},
                                                 {{"ID_ANEXO", idAnexo}})
                         : U_KALDO::detail::abre({"/*PRG #4044*/ SELECT NOME_ARQUIVO, ARQUIVO FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS",
                                                  " WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_ANEXO"},
                                                 {{"ID_ANEXO", idAnexo}});
    // A row deleted since the listing opens nothing and raises nothing.
    if (q->isEmpty()) return;
    AbreAnexo(q->field(0).asString(), q->field(1).asBlob());
}

} // namespace pagar
