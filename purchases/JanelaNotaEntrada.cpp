/*
 * Supplies the purchase-invoice window's default behaviour: the record actions only show a notice,
 * while the lookups read the database. It also holds one registered creator, set through Registra
 * and read through Registrado, and a shared fallback instance.
 */
#include "purchases/JanelaNotaEntrada.h"

#include "framework/routines/Consulta.h"
#include "payables/ContaContabil.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

namespace {
// A static inside the function is built on first use, so registration works even from another
// unit's static initialiser, whatever the initialisation order.
JanelaNotaEntrada::Criador& criador() {
    static JanelaNotaEntrada::Criador c;
    return c;
}
} // namespace

void AcaoIndisponivel(const std::string& acao) {
    ui::messageDlg("A ação \"" + acao + "\" ainda não está disponível nesta versão do sistema.",
                   ui::MsgType::Information, ui::Buttons_OK);
}

// The three record actions ignore the query they receive, so calling them changes no data.
void JanelaNotaEntrada::NovoRegistro(data::Query&) { AcaoIndisponivel("Nova Nota de Entrada"); }
void JanelaNotaEntrada::AlteraRegistro(data::Query&) { AcaoIndisponivel("Alterar Nota de Entrada"); }
void JanelaNotaEntrada::ExcluiRegistro(data::Query&) { AcaoIndisponivel("Excluir Nota de Entrada"); }

// The inner join yields no row for an entry invoice that has no linked NOTA_FISCAL.
std::string JanelaNotaEntrada::retornaSituacaoNfe(const data::Value& sequencialNotaEntrada) {
    return data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG #1753*/ SELECT NF.SITUACAO FROM KALDO_MAT.NOTA_ENTRADA N",
         "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial"},
        {{"sequencial", sequencialNotaEntrada}}));
}

JanelaNotaEntrada::ContaContabil JanelaNotaEntrada::verifica_conta_contabil(const data::Value& codigoEmpenho,
                                                                            const data::Value& empresa) {
    ContaContabil c;
    if (codigoEmpenho.isNull()) return c;
    pagar::ContaDoEmpenho conta = pagar::LeContaDoEmpenho(codigoEmpenho, empresa);
    // A null commitment and a commitment without an account end the same way, before `encontrada`
    // is set, so callers should test it before using the other fields.
    if (conta.codigoContaContabil.isNull()) return c;
    c.encontrada = true;
    c.CODIGO_CONTA_CONTABIL = conta.codigoContaContabil;
    c.POSSUI_CENTRO_CUSTO = int(conta.possuiCentroCusto);
    c.POSSUI_OBJETO_CUSTO = int(conta.possuiObjetoCusto);
    return c;
}

// The numbering rule lives in a database function; DUAL has one row, so each call here runs it
// once.
data::Value JanelaNotaEntrada::NumeroNFe(const data::Value& empresa, const std::string& tipoNota) {
    return U_KALDO::detail::valor(
        {"/*PRG #1753*/ SELECT KALDO_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA, :TIPO_NOTA) NUMERO_NOTA FROM DUAL"},
        {{"CODIGO_EMPRESA", empresa}, {"TIPO_NOTA", data::Value(tipoNota)}});
}

// There is a single slot: a later registration replaces the earlier one, and references already
// obtained from Registrado see the new creator.
void JanelaNotaEntrada::Registra(Criador c) { criador() = std::move(c); }
const JanelaNotaEntrada::Criador& JanelaNotaEntrada::Registrado() { return criador(); }

// Every caller gets the same object, which lives until the program ends, so it must not be deleted
// and any state set on it is shared.
JanelaNotaEntrada& JanelaNotaEntrada::Nenhuma() {
    static JanelaNotaEntrada nenhuma;
    return nenhuma;
}
