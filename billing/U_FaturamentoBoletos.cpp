// The boletos of a billed load list and their typeable line: the family's invoices go to
// keys 7 and 9 and the receivables' boleto engine generates their titles' boletos, once
// printing them is homologated for every charging species and account. A hidden
// e-document console lives for the run: the engine consults it to choose the origin.
#include "billing/BoletosRomaneio.h"
#include "billing/ConsoleEdoc.h"
#include "billing/U_Faturamento.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

using data::Value;
namespace consulta = U_KALDO::detail;

namespace billing {

namespace {
// A local static is built on first use, so a generator can be installed even during program
// start-up. It is empty until setGeracaoBoletos is called.
GeracaoBoletos& instalada() {
    static GeracaoBoletos f;
    return f;
}
} // namespace

void setGeracaoBoletos(GeracaoBoletos f) { instalada() = std::move(f); }
const GeracaoBoletos& geracaoBoletos() { return instalada(); }

} // namespace billing

void TF_Faturamento::GeraBoletosRomaneio(bool somenteLinhaDigitavel, double romaneio) {
    // Clears both keys on each way out, early return and exception included. Declared first, it is
    // destroyed last, after the generator has finished with the keys. The guard is there because
    // an exception leaving a destructor would end the program.
    struct LimpaChaves {
        ~LimpaChaves() {
            ui::runGuarded([] {
                U_KALDO::LimpaClausulaIn(7);
                U_KALDO::LimpaClausulaIn(9);
            });
        }
    } limpa;
    // The family is the master list plus the lists pointing to it: with list 20 under master 10,
    // asking for 10 finds the invoices of both, while asking for 20 finds none of them.
    auto Q_Notas = consulta::abre({"/*PRG# 4405*/ SELECT NS.ID_NOTA_FISCAL, NS.SEQUENCIAL_NOTA_SAIDA",
                                   "  FROM KALDO_MAT.NOTA_SAIDA NS",
                                   "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
                                   " WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :ROMANEIO",
                                   " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA"},
                                  {{"ROMANEIO", Value(romaneio)}});
    U_KALDO::LimpaClausulaIn(7);
    U_KALDO::LimpaClausulaIn(9);
    for (Q_Notas->first(); !Q_Notas->eof(); Q_Notas->next()) {
        // Key 7 takes NF-e ids and key 9 invoice keys, so an invoice without an NF-e goes to key 9
        // alone.
        if (!Q_Notas->fieldByName("ID_NOTA_FISCAL").isNull())
            U_KALDO::InsereClausulaIn(7, Q_Notas->fieldValue("ID_NOTA_FISCAL"));
        U_KALDO::InsereClausulaIn(9, Q_Notas->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    }
    // Has to run after the loop, since it reads the ids just stored under key 7.
    auto Q_Documentos_Financeiros = consulta::abre(
        {"/*PRG# 4405*/ SELECT NS.CODIGO_EMPRESA, R.DISTRIBUIR,",
         "       (SELECT COUNT(*) FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI Z",
         "         WHERE Z.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO) ZAZADARI, NS.SEQUENCIAL_ROMANEIO,",
         "       DECODE(EC.TIPO, 'CA', 'S', 'N') DUPLICATA, NS.SEQUENCIAL_NOTA_SAIDA",
         "  FROM KALDO_MAT.NOTA_SAIDA NS",
         "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
         "  LEFT JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
         "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
         " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 7)",
         " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA DESC"});
    // Invoices without an NF-e are not under key 7, but the engine finds them under key 9.
    if (Q_Notas->isEmpty()) return;
    // Descending order makes this the company of the invoice with the highest key; it is 0 when no
    // id went to key 7.
    double empresa =
        Q_Documentos_Financeiros->isEmpty() ? 0 : Q_Documentos_Financeiros->fieldByName("CODIGO_EMPRESA").asFloat();
    const auto& gera = billing::geracaoBoletos();
    // Checked after the empty case, so a load list without invoices returns quietly even with no
    // generator installed.
    if (!gera) throw rtl::Exception("A geração de boletos do Contas a Receber não foi instalada nesta biblioteca.");
    billing::ConsoleEdoc console(this);   // never shown
    // Declared after the console it refers to, so it is destroyed before it; both last until the
    // generator returns.
    ConsoleDoMotorBoleto vista(*console.f);
    if (BoletosHomologados()) gera(this, empresa, somenteLinhaDigitavel);
}

// Relies on key 7 being filled by the caller. DISTINCT reduces ten titles with the same species
// and account to one check. The account is the first one present of the correspondent's, the
// title's and the bank's: null, null and 5 give 5.
bool TF_Faturamento::BoletosHomologados() {
    auto q = consulta::abre(
        {"/*PRG# 4405*/ SELECT DISTINCT T.ID_ESPECIE_COBRANCA,",
         "       NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE)) CONTA,",
         "       CC.NUMERO_CONTA || '-' || CC.DIGITO NUMERO_CONTA",
         "  FROM KALDO_FIN.TITULO_RECEBER T",
         "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
         "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA",
         "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
         "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE =",
         "       NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE))",
         " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 7)"});
    // The first refusal ends the loop and holds back the whole generation; with no titles found
    // the answer is true.
    for (q->first(); !q->eof(); q->next())
        if (!U_KALDO::VerificaHomologacaoBoleto(q->fieldByName("NUMERO_CONTA").asString(), true,
                                                q->fieldByName("ID_ESPECIE_COBRANCA").asInteger(),
                                                q->fieldByName("CONTA").asInteger()))
            return false;
    return true;
}
