/*
 * Gives invoices their numbers and keeps a run's writes in one transaction, committed from the
 * printer's beforeOutput hook. A direct run opens the transaction, locks the counter, then reads
 * and writes, with executa rolling back and reporting failures. A run deferred for its preview
 * fills passos_ and previstas_ instead, and realiza replays the steps in order when the job is
 * printed. The flags carry this state between calls, so they must keep matching the real
 * transaction.
 */
#include "printing/invoices/Numerador.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

namespace printing {

namespace {

data::Database& base() { return data::Database::byName("Data_Base"); }

std::string texto(double n) { return rtl::formatFloat("0", n); }

std::string comComentario(const std::string& comentario)
{
    return comentario.empty() ? std::string() : comentario + " ";
}

// Max without a grouping returns a row even for a company that has no counter, so NVL makes its
// first number 1. With semMilhao a counter at 999999 leads to 1000000, which is moved on to
// 1000001.
double proxima(const data::Value& empresa, bool semMilhao, const std::string& comentario)
{
    data::Value v = U_KALDO::detail::valor({"Select " + comComentario(comentario) +
                                                "NVL(Max(sequencia_nota), 0) + 1 proxima_nota ",
                                            "  from kaldo_mat.nota_saida_sequencia ", " where codigo_empresa = :empresa "},
                                           {{"empresa", empresa}});
    double n = data::valueAsFloat(v);
    return semMilhao ? pulaMilhao(n) : n;
}

void avisaOutraEstacao(const data::Value& empresa)
{
    ui::messageDlg("A nota não foi impressa: outra estação numerou um documento da empresa " +
                       data::valueAsString(empresa) +
                       " enquanto a visualização estava aberta. Nada foi gravado; visualize novamente.",
                   ui::MsgType::Error, ui::Buttons_OK);
}

} // namespace

// Updating no row means the counter is either absent or already at or past :nota; avanca tells the
// two apart before inserting.
const char* const AVANCA_CONTADOR =
    "UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :nota"
    " WHERE CODIGO_EMPRESA = :empresa AND NVL(SEQUENCIA_NOTA, 0) < :nota;";

double pulaMilhao(double n)
{
    const long long v = std::llround(n);
    return v >= 1000000 && v % 1000000 == 0 ? n + 1 : n;
}

Numerador::Numerador(print::MatrixPrinter& p, std::string comentario)
    : p_(p), comentario_(std::move(comentario)), anterior_(p.beforeOutput)
{
    // The hook captures this, so the destructor must take it off again. If confirma throws, the
    // earlier hook does not run.
    p_.beforeOutput = [this, anterior = anterior_] {
        confirma();
        if (anterior) anterior();
    };
}

Numerador::~Numerador()
{
    // The hook goes back first, so that no output can call into an object being destroyed. A
    // failed rollback is swallowed because an exception leaving a destructor ends the program.
    p_.beforeOutput = anterior_;
    try {
        desfaz();
    } catch (...) {
    }
}

void Numerador::abre()
{
    if (aberta_) return;
    data::Database& db = base();
    // When a transaction is already open the run joins it, and desfaz then leaves the rollback to
    // its owner.
    propria_ = !db.inTransaction();
    if (propria_) {
        // What the session did before the run is kept, its private tables too (the invoices
        // chosen under key 0): a rollback of the run undoes the run alone.
        db.commit();
        db.startTransaction();
    }
    aberta_ = true;
}

void Numerador::desfaz()
{
    if (!aberta_) return;
    // The flags drop before the rollback, so a second call, such as the destructor's after a
    // refusal, finds nothing to do.
    aberta_ = false;
    travada_ = false;
    if (propria_) base().rollbackActive();
}

// The answer holds until confirma clears decidida_, so a preview option changed halfway does not
// mix recorded and immediate steps in one job.
bool Numerador::adiada()
{
    if (!decidida_) {
        decidida_ = true;
        // a run inside the caller's transaction holds it anyway: its steps are done at once
        adiada_ = !aberta_ && p_.OpcoesPreview.Preview && !base().inTransaction();
    }
    return adiada_;
}

void Numerador::realiza()
{
    if (!adiada_) return;
    adiada_ = false;   // the steps below go to the run's transaction
    try {
        if (!passos_.empty()) bloqueia();
        for (const Passo& s : passos_) {
            if (s.numero) {
                // The number is really taken here, moving the counter too, and must equal the one
                // already on the composed page: 501 foreseen but 502 given ends the run. The
                // rollback precedes the dialog so that the lock is not held while the message
                // waits.
                if (tomaAgora(s.documento.empresa, s.semMilhao, s.comentario) == s.documento.numero) continue;
                desfaz();
                avisaOutraEstacao(s.documento.empresa);
                throw rtl::Abort();
            }
            gravaAgora(s.documento, [&] {
                data::Query q("Data_Base");
                q.sql = s.sql;
                for (const auto& v : s.vinculos) {
                    data::QueryParam& par = q.paramByName(v.nome);
                    par.setDataType(v.tipo);
                    par.setValue(v.valor);
                }
                q.execSql();
            });
        }
    } catch (...) {
        // nothing kept; printed again from the preview, the run starts over
        adiada_ = true;
        throw;
    }
    passos_.clear();
    previstas_.clear();
}

void Numerador::confirma()
{
    // If realiza throws, the commit is not reached and the recorded steps stay for another try.
    // Clearing decidida_ lets the next job choose afresh between recording and writing.
    realiza();
    decidida_ = false;
    if (!aberta_) return;
    aberta_ = false;
    travada_ = false;
    base().commitActive();
}

// d is null for locks and reads: a duplicate key there has no number to report and is rethrown as
// it came.
void Numerador::executa(const Documento* d, const std::function<void()>& passo)
{
    abre();
    try {
        passo();
    } catch (const data::DatabaseError& e) {
        desfaz();
        if (e.code() == "ORA-00001" && d) {
            ui::messageDlg("A nota não foi impressa: o número " + texto(d->numero) +
                               " já está em outra nota da empresa " + data::valueAsString(d->empresa) +
                               ". Nada foi gravado; confira a numeração das notas da empresa antes de imprimir de novo.",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        if (e.code() == "ORA-00054" || e.code() == "ORA-00060") {
            ui::messageDlg("A nota não foi impressa: outra estação está numerando notas ou gravando estas e não as "
                           "liberou a tempo. Nada foi gravado; tente de novo em instantes.",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        throw;
    } catch (...) {
        desfaz();
        throw;
    }
}

void Numerador::trava()
{
    // the run's own lock is taken now: what it recorded is done first
    if (adiada()) realiza();
    bloqueia();
}

void Numerador::bloqueia()
{
    // A table lock lasts until its transaction ends, so one per transaction is enough. travada_ is
    // set after the statement succeeds, so a failed attempt is repeated.
    if (aberta_ && travada_) return;
    executa(nullptr, [this] {
        U_KALDO::detail::executa(
            {"Begin " + comComentario(comentario_), "lock table kaldo_mat.nota_saida_sequencia in exclusive mode; ", "End; "});
    });
    travada_ = true;
}

double Numerador::toma(const data::Value& empresa, bool semMilhao, const std::string& proprio)
{
    const std::string& comentario = proprio.empty() ? comentario_ : proprio;
    if (!adiada()) return tomaAgora(empresa, semMilhao, comentario);
    // foreseen: the company's next number, or the one after the run's last of the company
    const std::string chave = data::valueAsString(empresa);
    // Foreseeing writes nothing, so the stored counter stands still and the run counts on from
    // previstas_: with the counter at 500, its first two invoices get 501 and 502.
    const auto ultima = previstas_.find(chave);
    double n = ultima == previstas_.end() ? proxima(empresa, semMilhao, comentario) : ultima->second + 1;
    if (semMilhao) n = pulaMilhao(n);
    previstas_[chave] = n;
    Passo s;
    s.numero = true;
    s.documento = {n, empresa};
    s.semMilhao = semMilhao;
    s.comentario = comentario;
    passos_.push_back(std::move(s));
    return n;
}

double Numerador::tomaAgora(const data::Value& empresa, bool semMilhao, const std::string& comentario)
{
    // The lock must come before the read; otherwise two workstations could read the same counter
    // and issue the same number.
    bloqueia();
    double n = 0;
    executa(nullptr, [&] { n = proxima(empresa, semMilhao, comentario); });
    avanca(empresa, n);
    return n;
}

double Numerador::prevista(const data::Value& empresa, bool semMilhao, const std::string& proprio)
{
    const std::string& comentario = proprio.empty() ? comentario_ : proprio;
    return pelaRegra(false, [&] { return proxima(empresa, semMilhao, comentario); });
}

double Numerador::pelaRegra(bool marca, const std::function<double()>& le)
{
    if (!marca) {
        // Nobody has taken this number, so the page showing it must not be printable from the
        // preview.
        p_.OpcoesPreview.BotaoImprimir = print::Inativo;
        return le();
    }
    trava();
    double n = 0;
    executa(nullptr, [&] { n = le(); });
    return n;
}

void Numerador::confereNaoImpressa(const Documento& d)
{
    if (d.notaSaida.isNull()) return;
    // The counter is locked before the invoice row; a fixed order keeps two runs from each holding
    // what the other needs.
    bloqueia();
    bool existe = false;
    data::Value situacao, numero;
    // held until the run commits: an undo of its billing waits for the mark, or the run for the undo
    executa(nullptr, [&] {
        auto q = U_KALDO::detail::abre(
            {"SELECT SITUACAO, NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :chave FOR UPDATE"},
            {{"chave", d.notaSaida}});
        if (q->isEmpty()) return;
        existe = true;
        situacao = q->fieldValue("SITUACAO");
        numero = q->fieldValue("NOTA_SAIDA");
    });
    std::string recusa;
    if (!existe)
        recusa = "A nota não foi impressa: o faturamento dela foi desfeito (ou ela foi excluída) em outra estação. "
                 "Nada foi gravado; atualize a lista de notas.";
    else if (data::valueAsString(situacao) == "I" && !numero.isNull())
        recusa = "A nota não foi impressa: outra estação acabou de imprimi-la com o número " +
                 data::valueAsString(numero) + ". Nada foi gravado; atualize a lista de notas.";
    if (recusa.empty()) return;
    desfaz();
    ui::messageDlg(recusa, ui::MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

void Numerador::gravaAgora(const Documento& d, const std::function<void()>& escrita)
{
    confereNaoImpressa(d);
    executa(&d, escrita);
}

void Numerador::grava(const Documento& d, data::Query& q)
{
    if (!adiada()) return gravaAgora(d, [&] { q.execSql(); });
    // The window's query is bound again for the next invoice, so its text and parameters are
    // copied as they stand now.
    Passo s;
    s.documento = d;
    s.sql = q.sql.lines();
    for (int i = 0; i < q.paramCount(); ++i) {
        const data::QueryParam& par = q.params()[i];
        s.vinculos.push_back({par.name(), par.value(), par.dataType()});
    }
    passos_.push_back(std::move(s));
}

void Numerador::grava(const Documento& d, std::initializer_list<std::string> sql,
                      std::initializer_list<Vinculo> vinculos)
{
    if (!adiada()) return gravaAgora(d, [&] { U_KALDO::detail::executa(sql, vinculos); });
    // The arrays behind the initializer lists end with the call, so the step keeps copies of the
    // texts and values.
    Passo s;
    s.documento = d;
    s.sql = sql;
    for (const auto& [nome, valor] : vinculos) s.vinculos.push_back({nome, valor, data::FieldType::Unknown});
    passos_.push_back(std::move(s));
}

void Numerador::avanca(const data::Value& empresa, double numero)
{
    if (adiada()) {
        const std::string chave = data::valueAsString(empresa);
        const auto ultima = previstas_.find(chave);
        // proxima less 1 is the counter itself; semMilhao stays false because 1000001 - 1 would
        // misreport a counter at 999999. With the counter at 500, a typed 450 leaves 501 as the
        // next number and a typed 700 makes it 701.
        const double atual = ultima == previstas_.end() ? proxima(empresa, false, {}) - 1 : ultima->second;
        previstas_[chave] = std::max(atual, numero);
    } else {
        bloqueia();
    }
    // The document names no notaSaida, so confereNaoImpressa lets it through unchecked. NOT EXISTS
    // is needed because a counter already past the number also gives a row count of 0.
    grava({numero, empresa},
          {"BEGIN",
           std::string("  ") + AVANCA_CONTADOR,
           "  IF SQL%ROWCOUNT = 0 THEN",
           "    INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA)",
           "    SELECT :empresa, :nota FROM DUAL",
           "     WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :empresa);",
           "  END IF;",
           "END;"},
          {{"nota", data::Value(static_cast<std::int64_t>(std::llround(numero)))}, {"empresa", empresa}});
}

} // namespace printing
