#pragma once
// A number given at print time is issued once, whoever prints at the same moment. The run
// takes the company's next number under the counter's lock in a transaction of its own,
// writes with it (the document marked, its titles renumbered, the counter moved) in that
// transaction, and commits right before the job goes out, to its port or from its
// preview's print button. A job that does not go out (a cancelled set-up, a preview closed,
// a failure while composing) gives its numbers back. A write the database refuses stops the
// run with a message, before any paper, and keeps nothing of the run's open transaction.
//
// A job that goes to the preview (chosen before the run's first number) holds nothing while
// it is shown: the run composes with the numbers foreseen and records its writes; the
// preview's print button takes the numbers under the counter's lock in the run's order,
// checks each is the one foreseen, makes the recorded writes and commits. A number that
// differs (another workstation numbered meanwhile) rolls it all back, and the job does not
// go out. A preview closed without printing has written nothing.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/print/MatrixPrinter.h"

namespace printing {

class Numerador {
public:
    using Vinculo = std::pair<const char*, data::Value>;

    // The document a write gives its number: told in a refusal. The outgoing invoice
    // (SEQUENCIAL_NOTA_SAIDA) the write numbers, when given, must still be there without a
    // printed number under the counter's lock: another workstation may have printed it, or
    // undone its billing, since the run read it.
    struct Documento {
        double numero = 0;
        data::Value empresa;
        data::Value notaSaida = {};
    };

    // The numbering of one run on the jobs of `p`: its writes are committed by p's beforeOutput
    // (any hook p had runs after it). comentario: the layout's program-number comment, put in
    // the counter's lock and in the next-number queries that bring none of their own.
    explicit Numerador(print::MatrixPrinter& p, std::string comentario = {});
    // Rolls back what was not committed, and gives p its hook back.
    ~Numerador();
    Numerador(const Numerador&) = delete;
    Numerador& operator=(const Numerador&) = delete;

    // The company's next number, taken: under the counter's lock, the counter's number + 1
    // (1 for a company without one), and the counter moved to it at once, so a later number of
    // the run follows it. semMilhao: a number of more than six digits ending in six zeros is
    // skipped. comentario: the program-number comment after Select.
    double toma(const data::Value& empresa, bool semMilhao = false, const std::string& comentario = {});
    // The number the company's next document would take, taken by none (a preview); the job
    // that shows it cannot be printed from its preview.
    double prevista(const data::Value& empresa, bool semMilhao = false, const std::string& comentario = {});
    // A number of the layout's own rule, read by `le`: when the document is marked with it
    // (`marca`), under the counter's lock in the run's transaction, so that what another
    // workstation numbered before is committed and seen; else only foreseen, as prevista.
    double pelaRegra(bool marca, const std::function<double()>& le);
    // The counter's lock, for a run that reads its next number elsewhere.
    void trava();

    // A write of the run, in its transaction; a refusal ends the run (see above).
    void grava(const Documento& d, data::Query& q);
    void grava(const Documento& d, std::initializer_list<std::string> sql, std::initializer_list<Vinculo> vinculos);
    // The counter reaches `numero` (a typed form number): it never goes back, and a company
    // without a counter gets one.
    void avanca(const data::Value& empresa, double numero);

    // Commits the run's writes; the next number opens a new transaction.
    void confirma();

private:
    // A step of a previewed run, done when the job is printed from the preview: a number
    // taken (the one foreseen) or a write.
    struct Passo {
        bool numero = false;
        Documento documento;
        bool semMilhao = false;
        std::string comentario;
        std::vector<std::string> sql;
        struct Gravado {
            std::string nome;
            data::Value valor;
            data::FieldType tipo;
        };
        std::vector<Gravado> vinculos;
    };

    // The run waits for its preview with nothing held: decided at its first step.
    bool adiada();
    // Does the recorded steps, in their order, in the run's transaction.
    void realiza();
    double tomaAgora(const data::Value& empresa, bool semMilhao, const std::string& comentario);
    void gravaAgora(const Documento& d, const std::function<void()>& escrita);
    // The counter's lock, in the run's transaction.
    void bloqueia();
    void abre();
    void desfaz();
    // Holds the invoice of `d` for the run. Printed meanwhile, or removed by an undo of its
    // billing: told, and the run ends silently.
    void confereNaoImpressa(const Documento& d);
    // Runs a step of the run's transaction. A refusal the clerk can act on (the number of `d` in
    // another document; the counter or the rows held by another workstation beyond the lock
    // wait, or two waiting for each other) is told, and the run ends silently; any failure rolls
    // the run back.
    void executa(const Documento* d, const std::function<void()>& passo);

    print::MatrixPrinter& p_;
    std::string comentario_;
    std::function<void()> anterior_;
    bool aberta_ = false;    // a transaction of the run is open
    bool propria_ = false;   // and the run started it
    bool travada_ = false;   // the counter's lock is held
    bool decidida_ = false;  // whether the run waits for its preview is known
    bool adiada_ = false;    // and it does: its steps are recorded
    std::vector<Passo> passos_;
    std::map<std::string, double> previstas_;   // the last number foreseen, by company
};

// The statement of a marking block that moves the company's counter (:empresa) up to the
// number (:nota): it never goes back.
extern const char* const AVANCA_CONTADOR;

// 1000000 becomes 1000001: a number whose decimal text is longer than 6 and ends in six zeros.
double pulaMilhao(double n);

} // namespace printing
