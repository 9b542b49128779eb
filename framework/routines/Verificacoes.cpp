/*
 * Answers yes/no questions and collects complaints for windows about access keys, boletos,
 * weighings and a tax code; its SQL only reads. The key checks work on the text alone, the others
 * query through detail::abre and detail::valor. For boletos the control runs from the invoice
 * (PermiteImprimirBoletosNota) to one title per group (PermiteImprimirBoleto) and on to the
 * account's homologation, with warnings shown on the way. The text checks clear the caller's
 * string first, so an empty result means no complaint.
 */
#include "framework/routines/Verificacoes.h"

#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Digitos.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace U_KALDO {

using data::Value;

namespace {

const char kQuebra[] = "\r\n";
const char kAdvertencia[] = ".:: Advertência ::.";

// std::int64_t may be long or long long depending on the platform; the cast hands Value the same
// type on both.
Value inteiro(std::int64_t v) { return Value(static_cast<long long>(v)); }

// The account that charges a title: its correspondent account, else its own, else its bank's.
const char kContaEfetiva[] = "NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE))";

} // namespace

bool ChaveAcessoValida(std::string_view chave)
{
    // Wrong length ends the check here, so the indexes below stay within the text.
    if (chave.size() != 44) return false;
    for (size_t i = 0; i < 44; ++i) {
        const char c = chave[i];
        // Positions 6 to 17 are the issuer's first 12 characters; its own two check digits, at 18
        // and 19, must be numeric. Lower-case letters are refused.
        const bool letra = i >= 6 && i < 18 && c >= 'A' && c <= 'Z';
        if (!letra && (c < '0' || c > '9')) return false;
    }
    // The last character must equal the check digit computed from the 43 before it. The loop has
    // already limited those to digits and capitals.
    return chave.substr(43) == Rotinas::Modulo11Alfanumerico(chave.substr(0, 43), 9);
}

// Checks in stages: length, characters, check digit, then the fields against the typed invoice. A
// failure in an early stage ends the check, since fields cut from a malformed key would mean
// nothing. Counted from 0, the key holds state at 0-1, year 2-3, month 4-5, issuer 6-19, model
// 20-21, series 22-24 and number 25-33.
std::string ValidaChaveAcesso(const std::string& chave, int uf, const std::string& documento,
                              const std::string& documento2, int numero, int serie, int modelo,
                              rtl::DateTime emissao, std::string& reclamacoes)
{
    // Cleared at once, so text from an earlier call does not survive a key that agrees.
    reclamacoes.clear();
    if (chave.size() != 44) {
        reclamacoes = std::string("Chave de Acesso deve possuir 44 dígitos") + kQuebra;
        return reclamacoes;
    }
    // The issuer's positions may hold an alphanumeric CNPJ; a letter anywhere else is refused.
    for (size_t i = 0; i < 43; ++i)
        if ((i < 6 || i >= 20) && (chave[i] < '0' || chave[i] > '9'))
            throw rtl::ConvertError::integer(std::string(1, chave[i]));
    if (chave.substr(43, 1) != Rotinas::Modulo11Alfanumerico(chave.substr(0, 43), 9)) {
        reclamacoes = std::string("Chave de Acesso Inválida!") + kQuebra;
        return reclamacoes;
    }
    // Without a document only the key itself is judged, and nothing is compared with the invoice.
    if (documento.empty()) return reclamacoes;

    // Cannot fail on the slices used below: they all lie outside the issuer's positions, and the
    // loop above has refused non-digits there.
    auto numeroEm = [&](size_t pos, size_t tam) { return rtl::strToInt64(chave.substr(pos, tam)); };
    std::string r;
    // Collects instead of returning, so the clerk sees all disagreeing fields in one message.
    auto reclama = [&](const char* texto) { r += std::string(texto) + kQuebra; };
    if (numeroEm(0, 2) != uf) reclama("   Estado inválido");
    // Month and year are compared as two-character texts: an issue date in May 2024 needs "05"
    // here and "24" below.
    if (chave.substr(4, 2) != rtl::formatDateTime("mm", emissao)) reclama("   Mês Inválido");
    if (chave.substr(2, 2) != rtl::formatDateTime("yy", emissao)) reclama("   Ano Inválido");
    const std::string emitente = chave.substr(6, 14);
    int serieChave = 0;
    // A key with series 890 to 899 is accepted whatever its issuer; its other fields are still
    // compared.
    const bool serieAvulsa = rtl::tryStrToInt(chave.substr(22, 3), serieChave) && serieChave >= 890 && serieChave <= 899;
    // The issuer is compared only when a second document is given too.
    if (emitente != Rotinas::PadLeftZeros(documento, 14) && !documento2.empty() &&
        emitente != Rotinas::PadLeftZeros(documento2, 14) && !serieAvulsa)
        reclama("   CNPJ/CPF inválido");
    if (numeroEm(20, 2) != modelo) reclama("   Modelo inválido");
    // Compared as numbers, so "001" in the key agrees with a typed series of 1.
    if (numeroEm(22, 3) != serie) reclama("   Série inválida");
    if (numeroEm(25, 9) != numero) reclama("   Número inválido");
    if (!r.empty())
        reclamacoes = std::string("Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") + kQuebra + r +
                      "Por Favor Corrija a Informação e Tente Novamente!";
    return reclamacoes;
}

bool VerificaHomologacaoBoleto(const std::string& contaTexto, bool avisa, std::int64_t especieCobranca,
                               std::int64_t contaCorrente)
{
    auto q = detail::abre({"SELECT 1 FROM KALDO_FIN.HOMOLOGACAO_BOLETO",
                           " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND SEQUENCIAL_CONTA_CORRENTE = :CONTA"},
                          {{"ESPECIE", inteiro(especieCobranca)}, {"CONTA", inteiro(contaCorrente)}});
    // The existence of a row is the whole answer; its content is not read.
    if (!q->isEmpty()) return true;
    if (avisa) {
        // The species is shown with at least five digits, 7 as "00007".
        std::string texto = "ATENÇÃO: Não está homologada a impressão de boleto para a conta " + contaTexto +
                            ", espécie de cobrança " + rtl::padLeft(std::to_string(especieCobranca), 5, U'0') +
                            " #VERSAO_SISTEMA" +
                            " e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!";
        texto = rtl::stringReplace(texto, "#VERSAO_SISTEMA", "", rtl::ReplaceAll);
        ui::messageBox(texto, kAdvertencia, ui::MsgType::Warning, ui::Buttons_OK);
    }
    return false;
}

// Asks two things in turn: whether the title's species and effective account are homologated, and
// whether its invoice has gone far enough. Each refusal shows its own warning, except for a title
// that is not found.
bool PermiteImprimirBoleto(const std::string&, std::int64_t tituloReceber)
{
    auto t = detail::abre({"SELECT T.ID_ESPECIE_COBRANCA, " + std::string(kContaEfetiva) + " CONTA,",
                           "       CC.NUMERO_CONTA || '-' || CC.DIGITO CONTA_TEXTO",
                           "  FROM KALDO_FIN.TITULO_RECEBER T",
                           "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
                           "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CC",
                           "    ON CC.SEQUENCIAL_CONTA_CORRENTE = " + std::string(kContaEfetiva),
                           " WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO"},
                          {{"TITULO", inteiro(tituloReceber)}});
    // The left joins keep a title without bank or account in the result, so empty means that the
    // title itself does not exist.
    if (t->isEmpty()) return false;
    if (!VerificaHomologacaoBoleto(t->fieldByName("CONTA_TEXTO").asString(), true,
                                   t->fieldByName("ID_ESPECIE_COBRANCA").asInteger(),
                                   t->fieldByName("CONTA").asInteger()))
        return false;

    // Inner joins: a title with no outgoing invoice, or whose invoice has no NOTA_FISCAL row,
    // yields nothing and is allowed below.
    auto nfe = detail::abre({"SELECT NF.SITUACAO, NF.FORMA_EMISSAO",
                             "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                             "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA",
                             "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
                             " WHERE R.SEQUENCIAL_TITULO_RECEBER = :TITULO"},
                            {{"TITULO", inteiro(tituloReceber)}});
    // The empty test must stay first, as the fields need a row. With FORMA_EMISSAO "1" only
    // SITUACAO "A" passes; with another form the situation does not matter.
    if (nfe->isEmpty() || nfe->fieldByName("SITUACAO").asString() == "A" ||
        nfe->fieldByName("FORMA_EMISSAO").asString() != "1")
        return true;
    ui::messageBox("ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !", kAdvertencia,
                   ui::MsgType::Warning, ui::Buttons_OK);
    return false;
}

// The smallest title key stands for its group, because species and account decide homologation.
// Titles 10 and 11 on one account and 12 on another lead to questions for 10 and 12 only. An
// invoice without titles gives true.
bool PermiteImprimirBoletosNota(std::int64_t notaSaida)
{
    auto q = detail::abre({"/*PRG# 4405*/ SELECT MIN(T.SEQUENCIAL_TITULO_RECEBER) TITULO",
                           "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                           "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
                           "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
                           " WHERE R.SEQUENCIAL_NOTA_SAIDA = :NOTA",
                           " GROUP BY T.ID_ESPECIE_COBRANCA, " + std::string(kContaEfetiva),
                           " ORDER BY 1"},
                          {{"NOTA", inteiro(notaSaida)}});
    // The keys are read out before the questions start, so the cursor is not being walked while
    // other queries run and boxes wait.
    std::vector<std::int64_t> titulos;
    for (q->first(); !q->eof(); q->next()) titulos.push_back(q->field(0).asInteger());
    bool todos = true;
    // Goes on after a refusal, so the clerk gets the warning of each refused group.
    for (std::int64_t t : titulos)
        if (!PermiteImprimirBoleto("V", t)) todos = false;
    return todos;
}

std::string ValidaPesagem(std::string& mensagens, std::int64_t romaneio, std::int64_t pesagem)
{
    mensagens.clear();
    const Value p = inteiro(pesagem), rom = inteiro(romaneio);
    // Asked separately so that an unknown weighing gets a different message from one that is too
    // old.
    if (data::valueAsInteger(detail::valor({"SELECT COUNT(*) FROM KALDO_PEC.PESAGEM WHERE ID_PESAGEM = :PESAGEM"},
                                           {{"PESAGEM", p}})) == 0) {
        mensagens = std::string("A Pesagem informada não está cadastrada!") + kQuebra;
        return mensagens;
    }
    // Created within the last three days, today included at any time of day.
    auto q = detail::abre({"SELECT NVL(P.CANCELADO, 0) CANCELADO, NVL(P.TARA, 0) TARA, C.CONFERE_FATURAMENTO,",
                           "       PR.PERMITE_PESAGEM_MULT_ROMANEIO, PR.DESABILITAR_PESAGEM_BALANCAO",
                           "  FROM KALDO_PEC.PESAGEM P",
                           "  JOIN KALDO_PEC.CATEGORIA_PESAGEM C ON C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM",
                           "  JOIN KALDO_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                           " WHERE P.ID_PESAGEM = :PESAGEM",
                           "   AND P.DATA_CRIACAO >= TRUNC(SYSDATE) - 3 AND P.DATA_CRIACAO < TRUNC(SYSDATE) + 1"},
                          {{"PESAGEM", p}});
    // On the 10th, a weighing created on the 7th at 00:00 still passes and one from the 6th does
    // not.
    if (q->isEmpty()) {
        mensagens = std::string("A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! "
                                "Efetue uma nova pesagem!") + kQuebra;
        return mensagens;
    }
    // Does not return: a cancelled weighing is reported together with the complaints found below.
    if (q->fieldByName("CANCELADO").asInteger() == 1) mensagens += std::string("Esta Pesagem está cancelada!") + kQuebra;
    if (q->fieldByName("PERMITE_PESAGEM_MULT_ROMANEIO").asInteger() == 0) {
        // Looks for a different load list using this weighing. Sharing within a master and its
        // lists is accepted: the two NOT EXISTS drop the complaint when a list under this one, or
        // this one's master, has the same weighing.
        auto outro = detail::abre(
            {"SELECT R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO R",
             " WHERE R.ID_PESAGEM = :PESAGEM AND R.SEQUENCIAL_ROMANEIO <> :ROMANEIO",
             "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO F",
             "                    WHERE F.SEQUENCIAL_ROMANEIO_MESTRE = :ROMANEIO AND F.ID_PESAGEM = :PESAGEM)",
             "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ROMANEIO E",
             "                     JOIN KALDO_VEN.ROMANEIO M ON M.SEQUENCIAL_ROMANEIO = E.SEQUENCIAL_ROMANEIO_MESTRE",
             "                    WHERE E.SEQUENCIAL_ROMANEIO = :ROMANEIO AND M.ID_PESAGEM = :PESAGEM)",
             " ORDER BY R.SEQUENCIAL_ROMANEIO"},
            {{"PESAGEM", p}, {"ROMANEIO", rom}});
        if (!outro->isEmpty()) {
            mensagens += "A Pesagem informada já está relacionada ao Romaneio: " + outro->field(0).asString() +
                         ". Verifique!" + kQuebra;
            // Ends here, so tare and category are not examined; a cancellation message already
            // collected is kept.
            return mensagens;
        }
    }
    // The query's NVL makes a missing tare 0, so both cases are caught.
    if (q->fieldByName("TARA").asFloat() == 0) mensagens += std::string("Esta Pesagem não possui a tara informada!") + kQuebra;
    // Either flag being set is enough to accept the category; the complaint needs both at 0.
    if (q->fieldByName("CONFERE_FATURAMENTO").asInteger() == 0 &&
        q->fieldByName("DESABILITAR_PESAGEM_BALANCAO").asInteger() == 0)
        mensagens += "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de "
                     "Expedição! Verifique!";
    return mensagens;
}

Value OperacaoSTDief(const std::string& tipos, Value& resultado, double valorImposto, std::int64_t naturezaOperacao)
{
    resultado = detail::valor({" SELECT decode(:p_valorImposto, 0, o.operacao_st_dief_sem, o.operacao_st_dief) "
                               "operacao_st_dief FROM kaldo_mat.natureza_operacao o WHERE o.tipo_natureza in (" +
                                   tipos + ")" + " AND o.codigo_natureza_operacao = :p_codigo_natureza"},
                              {{"p_valorImposto", Value(valorImposto)}, {"p_codigo_natureza", inteiro(naturezaOperacao)}});
    return resultado;
}

} // namespace U_KALDO
