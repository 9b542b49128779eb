/*
 * Locks the titles of a boleto print and marks them printed, all inside the transaction of
 * "Data_Base". A print reads its titles with tituloBoleto, holds them with
 * retemTitulosBoletoOuRecusa, prints, then calls marcaBoletoImpresso for a title. Commit is left
 * to the caller; each refusal path that ends in recusa rolls back first.
 */
#include "framework/routines/TitulosBoleto.h"

#include <algorithm>

#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

namespace U_KALDO {

namespace {

bool mesmoNumero(const data::Value& a, const data::Value& b)
{
    // Two nulls match and a null never matches a number, so a title still without a bank number
    // passes only while it has none.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return data::valueAsFloat(a) == data::valueAsFloat(b);
}

std::string textoSemTitulo(const TituloBoleto& t)
{
    return "O boleto do título " + t.numero +
           " não foi impresso: o título não existe mais (o faturamento foi desfeito ou o título foi excluído em outra "
           "estação). Atualize a lista.";
}

// Does not return: rtl::Abort unwinds the print.
[[noreturn]] void recusa(std::string texto, bool lote)
{
    if (lote) texto += " Nenhum boleto foi impresso.";
    // The rollback comes before the box, so no row lock is held while the clerk reads it.
    data::Database::byName("Data_Base").rollbackActive();
    ui::messageDlg(texto, ui::MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

TituloBoleto tituloBoleto(const data::Dataset& q)
{
    TituloBoleto t;
    t.sequencial = q.fieldValue("SEQUENCIAL_TITULO_RECEBER");
    if (const data::Field* f = q.findField("NUMERO_TITULO"); f && !f->isNull()) t.numero = f->asString();
    // Messages need something to name the title by, so the key stands in for an empty number.
    if (t.numero.empty()) t.numero = data::valueAsString(t.sequencial);
    // A column that was read but is null still fills the optional, and is then compared as null.
    if (const data::Field* f = q.findField("NUMERO_TITULO_BANCO")) t.numeroBanco = f->value();
    return t;
}

std::string retemTitulosBoleto(std::vector<TituloBoleto> titulos)
{
    // One fixed locking order keeps two stations with overlapping titles from deadlocking.
    std::sort(titulos.begin(), titulos.end(), [](const TituloBoleto& a, const TituloBoleto& b) {
        return data::valueAsFloat(a.sequencial) < data::valueAsFloat(b.sequencial);
    });
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    for (const TituloBoleto& t : titulos) {
        auto q = detail::abre({"SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER",
                               " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo FOR UPDATE"},
                              {{"titulo", t.sequencial}});
        // Titles locked so far stay locked on this return; releasing them is the caller's job.
        if (q->isEmpty()) return textoSemTitulo(t);
        const data::Value agora = q->fieldValue("NUMERO_TITULO_BANCO");
        if (t.numeroBanco && !mesmoNumero(agora, *t.numeroBanco))
            return "O boleto do título " + t.numero + " não foi impresso: " +
                   (agora.isNull() ? std::string("outra estação acabou de alterar o nosso número dele.")
                                   : "outra estação acabou de imprimi-lo com o nosso número " +
                                         data::valueAsString(agora) + ".") +
                   " Atualize a lista.";
    }
    return {};
}

void retemTitulosBoletoOuRecusa(const std::vector<TituloBoleto>& titulos, bool lote)
{
    std::string r = retemTitulosBoleto(titulos);
    if (!r.empty()) recusa(std::move(r), lote);
}

void marcaBoletoImpresso(const TituloBoleto& titulo, const data::Value& numeroBanco, bool lote)
{
    data::Query q;
    q.sql = {"UPDATE KALDO_FIN.TITULO_RECEBER",
             "   SET NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'",
             " WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"};
    q.paramByName("numero_titulo_banco").setValue(numeroBanco);
    q.paramByName("sequencial_titulo_receber").setValue(titulo.sequencial);
    q.execSql();
    // Zero rows means the title is gone.
    if (q.rowsAffected() != 1) recusa(textoSemTitulo(titulo), lote);
}

} // namespace U_KALDO
