/*
 * Watches the range of boleto numbers, generates a title's number in the database and fills the
 * placeholders of instruction texts. The two groups treat failure in opposite ways: range check
 * and title lookups swallow a database error and answer with a fallback, while the generation
 * rolls back and rethrows. The placeholder functions return a new text, so a caller chains them by
 * passing each result to the next.
 */
#include "billing/NossoNumero.h"

#include <memory>

#include "billing/U_MensagemNossoNumero.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace billing {

namespace {

std::string substitui(std::string texto, const std::string& marca, const std::string& valor) {
    return rtl::stringReplace(texto, marca, valor, rtl::ReplaceAll);
}

// The first column of a lookup by title, "" when none; a database error leaves `ok` false.
std::string porTitulo(std::initializer_list<std::string> sql, const data::Value& titulo, bool& ok) {
    // The flag lets the caller tell a title without a value, whose marker is removed, from a
    // failed query, whose marker stays.
    try {
        ok = true;
        return data::valueAsString(U_KALDO::detail::valor(sql, {{"titulo", titulo}}));
    } catch (const std::exception&) {
        ok = false;
        return {};
    }
}

} // namespace

// Compares the number after the current one with the end of the range. The message window is
// modal, so the answer comes only after the user closes it.
bool AcabouFaixaNN(const data::Value& CodigoBanco, const data::Value& SeqContaCorrente) {
    bool acabou = false;
    try {
        auto f = U_KALDO::detail::abre(
            {"/*PRG# 4405*/ SELECT NVL(B.TIPO_NUMERACAO_BOLETO, 'B') TIPO_NUMERACAO_BOLETO,",
             "       NVL(DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', B.NUMERO_BOLETO, CC.NUMERO_BOLETO), 0) NUMERO_BOLETO,",
             "       B.NOME NOME_BANCO, CC.NUMERO_CONTA || '-' || CC.DIGITO || '(' || CC.NOME || ')' NOME_CONTA,",
             "       CC.NOSSO_NUMERO_INI, CC.NOSSO_NUMERO_FIM, CC.FLAG_MENSAGEM, CC.QUANTIDADE_RESTA_MSG",
             "  FROM KALDO_FIN.BANCO B",
             "  JOIN KALDO_FIN.AGENCIA AG ON AG.CODIGO_BANCO = B.CODIGO_BANCO",
             "  JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA",
             " WHERE B.CODIGO_BANCO = :CODIGO_BANCO AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQ_NUMERO_CONTA"},
            {{"CODIGO_BANCO", CodigoBanco}, {"SEQ_NUMERO_CONTA", SeqContaCorrente}});
        // Without a row or without an end there is no range to watch, so no window is shown.
        if (f->isEmpty() || f->fieldByName("NOSSO_NUMERO_FIM").isNull()) return false;
        bool porBanco = f->fieldByName("TIPO_NUMERACAO_BOLETO").asString() == "B";
        std::string conta = f->fieldByName("NOME_CONTA").asString();
        double atual = f->fieldByName("NUMERO_BOLETO").asFloat();
        double proximo = atual + 1;
        double fim = f->fieldByName("NOSSO_NUMERO_FIM").asFloat();
        std::string inicio;
        if (proximo >= fim) {
            // The message appears one number before the answer turns true. With an end of 1000, a
            // current 999 gives next 1000: the message shows but the result is false; a current
            // 1000 gives 1001 and true. It is set before the window is built, so a failure there
            // does not change it.
            acabou = proximo > fim;
            inicio = "A faixa de nosso-número " + std::string(porBanco ? "acabou!" : "da conta corrente " + conta + " acabou!");
        } else if (atual + f->fieldByName("QUANTIDADE_RESTA_MSG").asFloat() >= fim &&
                   f->fieldByName("FLAG_MENSAGEM").asInteger() == 1) {
            inicio = "A faixa de nosso-número atual " +
                     std::string(porBanco ? "está acabando!!" : "da conta corrente " + conta + " está acabando!!");
        } else {
            return false;
        }
        std::string texto = inicio + "\r" + "Nosso-Número: " + "\r" + " Atual  -> " + rtl::formatFloat("0", proximo) +
                            "\r" + " Limite -> " + rtl::formatFloat("0", fim) + "\r" + "\r" + "Entre em contato com o Banco " +
                            f->fieldByName("NOME_BANCO").asString() + ", para obter uma nova faixa.";
        auto* w = new TF_MensagemNossoNumero(nullptr);
        // Releases the window when the block is left, also when showing it throws.
        struct Libera {
            TF_MensagemNossoNumero* w;
            ~Libera() { w->release(); }
        } libera{w};
        w->SeqNumeroConta = SeqContaCorrente;
        w->lblMensagem->setCaption(texto);
        w->showModal();
    } catch (const std::exception&) {
    }
    return acabou;
}

std::string SubstituiNumeroNota(const std::string& texto, const data::Value& titulo) {
    // A text without the marker returns before any query is made.
    if (texto.find("<numero nota>") == std::string::npos) return texto;
    bool ok;
    std::string nota = porTitulo({"/*PRG# 4405*/ SELECT NVL(TO_CHAR(NS.NOTA_SAIDA), '') FROM",
                                  "       KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                                  "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA",
                                  " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo"},
                                 titulo, ok);
    return ok ? substitui(texto, "<numero nota>", nota) : texto;
}

std::string SubstituiNumeroPedido(const std::string& texto, const data::Value& titulo) {
    if (texto.find("<numero pedido>") == std::string::npos) return texto;
    bool ok;
    std::string pedido = porTitulo({"/*PRG# 4405*/ SELECT NVL(TO_CHAR(PED.NUMERO_PEDIDO), '') FROM",
                                    "       KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                                    "  JOIN KALDO_VEN.PEDIDO PED ON PED.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO",
                                    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo"},
                                   titulo, ok);
    return ok ? substitui(texto, "<numero pedido>", pedido) : texto;
}

// Works on a copy, so a failure on the second marker returns the original text and also drops the
// first replacement. The column name joined into the SQL comes from the fixed pairs below; the
// title goes as a bind.
std::string SubstituiClienteAgente(const std::string& texto, const data::Value& titulo) {
    std::string r = texto;
    for (auto [marca, coluna] : {std::pair{"<codigo cliente>", "CODIGO_CLIENTE"}, {"<codigo agente>", "CODIGO_REPRESENTANTE"}}) {
        if (r.find(marca) == std::string::npos) continue;
        bool ok;
        std::string v = porTitulo({std::string("/*PRG# 4405*/ SELECT TO_CHAR(") + coluna +
                                       ") FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"},
                                  titulo, ok);
        if (!ok) return texto;
        r = substitui(r, marca, v);
    }
    return r;
}

std::string SubstituiValorAbatimento(const std::string& texto, double valor, int& substituiu) {
    substituiu = 0;
    if (texto.find("<valor abatimento>") == std::string::npos) return texto;
    // Set also when the value is 0 or less and the marker is just removed.
    substituiu = 1;
    return substitui(texto, "<valor abatimento>",
                     valor <= 0 ? std::string()
                                : " Conceder Abatimento de R$" + rtl::formatFloat(",0.00", valor) + " sobre o Valor do Título");
}

// Here a value of 0 is still written, unlike the rebate, and there is no report of whether a
// marker was found.
std::string SubstituiValorMulta(const std::string& texto, double valor) {
    return substitui(texto, "<valor_multa>", rtl::floatToStr(valor));
}

std::string GeraNossoNumeroTitulo(const U_KALDO::TituloBoleto& boleto, bool confirma) {
    const data::Value& titulo = boleto.sequencial;
    data::Database& db = data::Database::byName("Data_Base");
    // Joins a transaction the caller has open. The commit or rollback below then also covers what
    // the caller did in it before.
    if (!db.inTransaction()) db.startTransaction();
    try {
        // Must come before the package call, so that the number is generated for a title already
        // held and checked.
        U_KALDO::retemTitulosBoletoOuRecusa({boleto});
        U_KALDO::detail::executa(
            {"/*PRG# 4405*/ BEGIN kaldo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); END;"},
            {{"p_sequencial_titulo_receber", titulo}});
        if (confirma && db.inTransaction()) db.commit();
    } catch (...) {
        // Rolls back even when confirma is false, so a caller that catches the exception has to
        // start its own work again.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    // Reads the number back from the title after the block, in the same session, so it is seen
    // even while not committed. A null comes back as an empty text.
    data::Value n = U_KALDO::RetornaCampo("KALDO_FIN.TITULO_RECEBER", "NUMERO_TITULO_BANCO", "SEQUENCIAL_TITULO_RECEBER",
                                          "", titulo);
    return n.isNull() ? std::string() : rtl::formatFloat("0", data::valueAsFloat(n));
}

} // namespace billing
