#pragma once
// The design of the Quenlor loose-invoice forms (Quenlor, QuenlorNorte, Drubix): print
// dialog first, no set-up, print-time numbering, items over continuation forms with
// carried-forward and brought-forward lines and asterisks in the totals of a full form.
#include <functional>
#include <string>

#include "printing/loose/NotaAvulsa.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Component.h"

namespace printing::quenlor {

struct Formulario;

struct Leiaute {
    int colunas = 96;
    int capacidade = 14;          // item lines of a first form
    int linhaItens = 19;          // first item line
    bool comFontes = true;        // [normal] / [comp12]; false: every text plain
    bool pulaMilhao = true;       // a new number ending in six zeros is skipped
    bool numeroCurto = true;      // more than six digits: the last six, plain
    int linhaNumeroRodape = 61;
    int linhaObservacao = 34;
    int linhaAdicionais = 53, colunaAdicionais = 1;
    // Item line columns: code, description, tax situation, unit, quantity, weight, unit
    // value, total, ICMS; and the weight's mask.
    int colunasItem[9] = {1, 7, 51, 55, 57, 65, 72, 83, 94};
    const char* mascaraPeso = "#####.00";
    // Totals block: first line (then +2, +5, +7, +9), its columns and the carrier's.
    int linhaTotais = 41;
    int colunasTotais[5] = {8, 24, 50, 70, 82};
    int colunasTransportadora[4] = {2, 56, 59, 75};
    int colunasEndereco[4] = {2, 48, 71, 75};
    int corteCidade = 18;         // 0: whole
    std::string sqlCabecalho;
    std::function<void(Formulario&)> cabecalho;
};

// What the header block of a layout prints with.
struct Formulario {
    print::MatrixPrinter& p;
    const data::Query& q;
    const Leiaute& l;
    double numero = 0;

    void imp(int linha, int coluna, const std::string& texto);   // [normal] or plain
    void numeroNota(int linha, int coluna);                      // form-number text
    std::string documento() const;
    std::string inscricao() const;                               // the registration query
    std::string hora() const;                                    // hours and minutes of the server
    // Nature description (28 characters) and code as read, then the client box.
    void caixaCliente(const avulsa::CaixaCliente& c);
};

void imprime(ui::Component* owner, print::MatrixPrinter* printer, const Leiaute& l);
// The frame's header query with the client's name without its code.
std::string sqlCabecalhoQuenlor();

} // namespace printing::quenlor
