#pragma once
// What every outgoing-invoice print routine shares: the print query over the
// invoices to print, the job of one invoice, the invoice's number, the marking
// blocks, and the composition rules that recur in the layouts.
#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Query.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/Numerador.h"

namespace printing {

// The print routines of this folder; each takes the address of the variable that
// holds the billed-invoice window.
void ImpressaoNotaSaidaQuistal(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Quenlor(void* F_Nota_Faturada);
void Impressao_Nota_Saida_QuenlorNorte(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Lustav(void* F_Nota_Faturada);
void ImpressaoNotaSaidaLustavNovo(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Yarvo(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora_Kestov(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora_Ombrel(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora_Continuo(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora_Fannor(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Velmora_Wistral(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Zentrel(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Corvash(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Belvrin(void* F_Nota_Faturada);
void Impressao_Nota_Saida_Mivrel(void* F_Nota_Faturada);

namespace frame {

// Restores the print query from the window's design text, filters it by key 0 of
// KALDO.CLAUSULA_IN and orders it by invoice number, and opens it.
void abreImpressao(NotaFaturada& j);
// Sets the window's printer to a form of linhas x colunas at lpp and 20 cpi, through
// the print manager, then opens the print query (abreImpressao).
void abreFormulario(NotaFaturada& j, int linhas, int colunas, print::TamanhoLPP lpp);

// Starts the job of one invoice: Abrir, Setup and the preview's print button.
// Returns whether the invoice may be numbered and marked: the set-up was confirmed
// and the job is not a preview.
bool iniciaNota(print::MatrixPrinter& p);

enum class Numeracao { Sequencia, SequenciaSemMilhao };

// The number of the print query's current invoice. An invoice already printed keeps its own
// number; otherwise the company's next number (controla_formulario 0), taken through the run's
// numbering when `toma` (the invoice is marked with it in this run) and only foreseen when not;
// else the window's start number. The number ends in the window's numero_nota_inicial.
double numeroNota(NotaFaturada& j, Numerador& numerador, bool toma, Numeracao n = Numeracao::Sequencia);

// Whether the current invoice is printed already (SITUACAO 'I').
bool jaImpressa(const data::Query& q);

// Renumbers the current invoice's titles, in the run's transaction, the invoice held first (gone
// or printed meanwhile: told, and the run ends silently).
void atualizaTitulos(NotaFaturada& j, Numerador& numerador, double nota);
// Marks the current invoice printed with Q_Atualiza_NotaC in the run's transaction, with the
// company's counter at the number, and advances a start number. The job's output commits it.
void marcaNotaC(NotaFaturada& j, Numerador& numerador, double nota);
// The same with Q_Atualiza_Nota.
void marcaNota(NotaFaturada& j, Numerador& numerador, double nota);

// Port routines: the printer port of the invoice's billing type (4 for species "NS" of
// category "99", 5 for "NA" of category "150", else 3) goes into the component, where it
// only names one of the configured printers. Without a port for the type the user is
// told and the run ends silently. prg: the routine's program number in the statement.
void portaDoTipoFaturamento(NotaFaturada& j, print::MatrixPrinter& p, const std::string& prg = "");

enum class Serie { Obrigatoria, ControlaNumeracao };
// The series the current invoice is marked with. Obrigatoria: the parameters' series, whose
// absence is told and ends the run; ControlaNumeracao: the parameters' series when they
// control numbering, else "1".
data::Value serieDaEmpresa(NotaFaturada& j, Serie s, const std::string& prg = "");
// Own block of the routines that print the invoice's own number: printed state and
// series on the invoice, print date on its order, commit.
void marcaPropria(NotaFaturada& j, const data::Value& serie, const std::string& prg = "");
void marcaPropria(NotaFaturada& j, Serie s);

// Observation query of the tax groups, opened for the invoice.
void abreObservacao(NotaFaturada& j, const data::Value& sequencialNotaSaida);

// Sales parameters of the current company and the freight row of the item type.
void abreFrete(NotaFaturada& j, const data::Value& sequencialNotaSaida, const data::Value& tipoFrete);
// The freight box: "0,00" or the print query's freight.
std::string caixaFrete(NotaFaturada& j);

// Number masks with the Brazilian settings.
std::string fmt(const char* mask, double value);
// Formatted value left-padded to its width.
std::string direita(const char* mask, double value, int largura);
// The customer's tax number: company or personal mask, cut from the trimmed text or, with
// `aparar` off, from the text as stored (the loose-invoice forms).
std::string documentoCliente(const std::string& tipoPessoa, const std::string& cgc, bool aparar = true);
// "5101" -> "5.101": first character, a point, characters 2-16 of the trimmed code.
std::string naturezaFormatada(const std::string& codigo);
// Exempt under SUFRAMA (category validates it, customer has it, still valid).
bool isentoSuframa(const data::Query& q);
// Date of a column as text ("" when null).
std::string data(const data::Query& q, const char* campo);
// A column's text, its first n characters.
std::string texto(const data::Query& q, const char* campo, int n = -1);

// A place on a form: line and column, the characters printed (all when 0) and the fonts.
struct Campo {
    int linha = 0, coluna = 0;
    int largura = 0;
    print::FontSet fonte = {};
};
// The client box of the invoice forms: nature of operation (its first 40 characters unless
// said) and its formatted code, the client's name, document ("00.000.000/0000-00" for a
// foreign client), issue date, address, district, CEP, exit date, city, phone, state and
// state registration ("ISENTO" for a foreign client).
struct CaixaCliente {
    Campo descricaoNatureza, codigoNatureza;
    Campo nome, documento, emissao;
    Campo endereco, bairro, cep, saida;
    Campo cidade, fone, uf, inscricao;
};
void imprimeCaixaCliente(print::MatrixPrinter& p, const data::Query& q, const CaixaCliente& c,
                         bool aparaDocumento = true);
// The client boxes of the Zentrel and Corvash forms, for their outgoing and loose invoices.
extern const CaixaCliente CAIXA_ZENTREL, CAIXA_CORVASH;

// Totals box at colunas: ICMS base and tax, ST base and tax (substituicao, else
// "0,00") and products on linhaImpostos; freight, insurance "0,00", expenses, IPI and
// the invoice's total on linhaValores.
void caixaTotais(print::MatrixPrinter& p, NotaFaturada& j, int linhaImpostos, int linhaValores,
                 const std::array<int, 5>& colunas, bool substituicao);
// The same with columns of their own for each of the two lines.
void caixaTotais(print::MatrixPrinter& p, NotaFaturada& j, int linhaImpostos, const std::array<int, 5>& colunasImpostos,
                 int linhaValores, const std::array<int, 5>& colunasValores, bool substituicao);
// Classification codes and NCMs of the products of the print query's invoice;
// prg goes into the statement's program comment.
std::vector<std::pair<std::string, std::string>> classificacoesDaNota(const data::Query& q, const std::string& prg);

// Carrier box: name, freight type, plate (12 cpi) and the carrier's tax number cgc at
// colunasNome on linhaNome; address, city, state and state registration at
// colunasEndereco on linhaEndereco.
void caixaTransportadora(print::MatrixPrinter& p, const data::Query& q, int linhaNome,
                         const std::array<int, 4>& colunasNome, int linhaEndereco,
                         const std::array<int, 4>& colunasEndereco, const std::string& cgc);
// The carrier's tax number: "." and a kind other than "J" or "F" as stored; else through
// the CNPJ or CPF mask (a number without digits as stored).
std::string cgcTransportadora(const data::Query& q);
// Volumes line: quantity (when not zero), kind, brand, gross and net weight.
void caixaVolumes(print::MatrixPrinter& p, const data::Query& q, int linha, const std::array<int, 5>& colunas);

// A body text without special characters from (linha, coluna): one line a carriage
// return, each piece keeping its return. Returns the lines it moved down.
int textoQuebrado(print::MatrixPrinter& p, int linha, int coluna, const std::string& texto);

// The invoices of the window's comma list, each checked to be a whole number (else
// rtl::Exception "Lista de notas inválida: ...").
std::vector<std::int64_t> notasDaLista(const std::string& clausulaIn);
// The parameters ":nota0, :nota1, ..." that stand for the list in a statement, and their values.
std::string listaDeNotas(const std::vector<std::int64_t>& notas);
void ligaNotas(data::Query& q, const std::vector<std::int64_t>& notas);

// A run of asterisks over a box of a form left blank (line, column, count).
struct Asteriscos { int linha, coluna, quantidade; };
// Prints the runs in their order.
void asteriscos(print::MatrixPrinter& p, std::initializer_list<Asteriscos> riscos);
// The totals, carrier and volume boxes of a Belvrin form that an invoice continues from.
void anulaCaixasBelvrin(print::MatrixPrinter& p);
// The same on the Zentrel and Corvash forms.
void anulaCaixasZentrel(print::MatrixPrinter& p);
void anulaCaixasCorvash(print::MatrixPrinter& p);
// The same on a Mivrel form; `frete` asterisks in the freight-kind box.
void anulaCaixasMivrel(print::MatrixPrinter& p, int frete);

// The Mivrel plant's forms: its registration text, and the declaration about packaging and
// the return of empty packaging in its seven pieces (characters 1-60, 61-120 ... 361-400).
extern const char* const REGISTRO_MIVREL;
std::vector<std::string> declaracaoEmbalagem();

// One job over the open print query: `nota` prints the current invoice, a new page goes
// between invoices; then the query is closed and the job ended (Fechar).
template <class Nota> void porNota(print::MatrixPrinter& p, data::Query& q, Nota&& nota)
{
    while (!q.eof()) {
        nota();
        q.next();
        if (!q.eof()) p.Novapagina();
    }
    q.close();
    p.Fechar();
}

// "A nota possui mais itens que o permitido!" (the run's writes rolled back first) and the
// silent abort.
[[noreturn]] void itensDemais();
[[noreturn]] void abortaSilencioso();

} // namespace frame
} // namespace printing
