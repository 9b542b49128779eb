#pragma once
// What the loose-invoice print routines share: the caller's two arguments, the
// queries over the invoices of key 0 and their details, the marking of a printed
// invoice, the hand-over to another layout, the page set-up and the moving areas of
// the common form (body, lower-left box, taxation lines, NCM list).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "framework/shell/EntryPoints.h"
#include "platform/ui/Component.h"
#include "printing/invoices/NotaFaturada.h"
#include "printing/invoices/Numerador.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// The host's loose-invoice window as the routines see it: its print dialog and the
// rural property chosen in it. A routine finds it as its owner or one of the owner's
// owners; without one, the dialog is the interaction driver's and no property is chosen.
class JanelaNotaAvulsa : public ui::Component {
public:
    using ui::Component::Component;
    DialogoImpressora PrintDialog1;
    data::Value propriedadeRural;
};

// The routines of the first group; each takes the owner of its queries and the printer.
void Impressao_Nota_Avulsa_Velmora_Kestov(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Velmora_Ombrel(ui::Component* owner, print::MatrixPrinter* printer);
void ImpressaoNotaAvulsaQuistal(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Quenlor(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_QuenlorNorte(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Drubix(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Plinsk(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Helvant(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Yarvo(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Lustav(ui::Component* owner, print::MatrixPrinter* printer);
void ImpressaoNotaAvulsaLustavNovo(ui::Component* owner, print::MatrixPrinter* printer);
void ImpressaoNotaAvulsaSardionsTravuna(ui::Component* owner, print::MatrixPrinter* printer);

namespace avulsa {

// The window of the routine's owner chain, nullptr when there is none.
JanelaNotaAvulsa* janelaDe(ui::Component* owner);
// Runs the window's print dialog; whether the user confirmed.
bool confirma(ui::Component* owner);

// SQL texts; `comentario` ("/*PRG#...*/" of some layouts) goes after the first word.
std::string sqlTransferencia();
std::string sqlCabecalho(const std::string& comentario = "");
// The header query of a form that prints nothing of the company's fiscal row: an invoice
// prints whether or not its company has one.
std::string sqlCabecalhoEmpresaOpcional(const std::string& comentario = "");
std::string sqlItens(const std::string& comentario = "");            // :SEQ_NOTA
std::string sqlVencimentos(const std::string& comentario = "");      // :SEQUENCIAL_NOTA_SAIDA
std::string sqlObservacoesIcms(const std::string& comentario = "");  // :sequencial_nota
std::string sqlTributacao(const std::string& comentario = "");       // :SEQUENCIAL_NOTA_SAIDA
std::string sqlNcm(const std::string& comentario = "");              // :SEQ_NOTA
std::string sqlMarcacao(const std::string& comentario = "");

// Whether the forms are numbered at print time: "controla_formulario" is 0 (an empty setting
// is not 0).
bool numeraNaImpressao();

// The largest company code among the invoices of key 0; 0 when there is none.
int empresaDaChave();
// Runs `destino` when the largest company code is one of the codes of `alvos`, then ends
// with the silent abort; returns when no code matches.
using Rotina = std::function<void(ui::Component*, print::MatrixPrinter*)>;
void transfere(ui::Component* owner, print::MatrixPrinter* printer,
               std::initializer_list<std::pair<int, Rotina>> alvos);

// A query owned by `owner` (or the caller's when owner is null) on "Data_Base".
data::Query* novaConsulta(ui::Component* owner, const std::string& nome, const std::string& sql);
// The header query, opened on its first row.
data::Query* abreCabecalho(ui::Component* owner, const std::string& sql);
// A detail query with its one parameter bound to the invoice key, opened.
data::Query* abreDetalhe(ui::Component* owner, const std::string& nome, const std::string& sql,
                         const data::Value& sequencial);
// A query owned by the caller with every parameter bound to the invoice key, opened.
std::unique_ptr<data::Query> abreLivre(const std::string& sql, const data::Value& sequencial);
// The due-date query of an invoice, not owned.
std::unique_ptr<data::Query> abreVencimentos(const data::Value& sequencial, const std::string& sql);

// Due-date slots filled in the query's order: title number, due date, value (PadLeftSpaces
// to 10); titles beyond the last slot are not printed.
struct SlotVencimento { int linha, numero, vencimento, valor; };
void imprimeVencimentos(print::MatrixPrinter& p, data::Query& v, const std::vector<SlotVencimento>& slots);

// The marking block of an invoice numbered at print: SITUACAO 'I' with `colunas` (as
// "UF = :UF, ") and NOTA_SAIDA = :nota, its titles renumbered, the counter moved; no commit of
// its own (the run's numbering commits it).
std::string sqlMarcacaoNumerada(const std::string& colunas = "");

// The invoice's first four titles (by due date and number) in two rows of two from `linha`:
// number at columns 2 and 50, due date at 17 and 65, value ("###,###,##0.00", right-aligned to
// 15) at 31 and 78. `comentario` goes after SELECT.
void imprimeQuatroTitulos(print::MatrixPrinter& p, const data::Query& cab, int linha, const std::string& comentario = "");

// The marking block for the header's current invoice when it is not printed yet
// (SITUACAO other than "I"); it commits. Without an owner its query is freed at once.
void marca(ui::Component* owner, const data::Query& cab, double nota, const std::string& sql);
// The same in the run's transaction, which the job's output commits.
void marca(Numerador& numerador, ui::Component* owner, const data::Query& cab, double nota, const std::string& sql);

// An invoice of the job to mark once the job has gone out.
struct Impressa { data::Value sequencial, nota, empresa; };
// Marks each invoice with `sql` (:nota, :empresa, :sequencial_nota_saida), one query each
// (of `owner`, or freed at once without one).
void marcaImpressas(ui::Component* owner, const std::vector<Impressa>& notas, const std::string& sql);

// The marking of a run's invoices with `sql` (as marca): at once; in a job that goes to the
// preview, once the job is printed from it (a preview closed marks nothing).
class Marcacao {
public:
    Marcacao(print::MatrixPrinter& p, ui::Component* owner, std::string sql);
    void marca(const data::Query& cab, double nota);
    // After Fechar.
    void fim();

private:
    print::MatrixPrinter& p_;
    ui::Component* owner_;
    std::string sql_;
    bool previa_;
    std::vector<Impressa> adiadas_;
};

// Where texts go on a form (line, column), and the client box of the invoice forms.
using Posicao = frame::Campo;
using frame::CaixaCliente;
using frame::imprimeCaixaCliente;

// Where the carrier box goes on a form (line, column); the plate condensed or plain.
struct CaixaTransportadora {
    Posicao razaoSocial, tipoFrete, placa, cgc;
    Posicao endereco, cidade, uf, inscricao;
    Posicao quantidade, especie;
    bool placaCondensada = true;
};
void imprimeTransportadora(print::MatrixPrinter& p, const data::Query& cab, const CaixaTransportadora& c);

using frame::Asteriscos;
using frame::asteriscos;

// An item description in pieces of `largura` characters, at most four, from `linha` down;
// returns the lines it took after the first.
int imprimeDescricao(print::MatrixPrinter& p, int linha, int coluna, int largura, const std::string& descricao);

// The body observation (two pieces) and each ICMS-group observation (three pieces), on one
// line each, in pieces of `largura` at `coluna` from `linha` down, empty pieces skipped;
// returns the lines taken.
int imprimeObservacoes(print::MatrixPrinter& p, int linha, int coluna, int largura, const data::Query& cab,
                       data::Query& observacoesIcms);

// Page set-up: a property left empty keeps the component's value.
struct Pagina {
    std::optional<int> linhas, colunas;
    std::optional<print::TamanhoLPP> lpp;
    std::optional<print::TamanhoFonte> fonte;
    std::optional<bool> usaGerenciador;
};
void preparaPagina(print::MatrixPrinter& p, const Pagina& pg);

// The job of a form marked after printing: the header query on `sqlCabecalho` left in `cab`,
// the page set-up, each invoice printed by `folha` with its NOTA_SAIDA on a page of its own,
// then the invoices not printed yet marked with `sqlMarcacao`. A cancelled set-up ends the
// run unless `seguePosSetup` (the forms are composed all the same and the printer drops the
// job); neither it nor a preview closed without printing marks anything.
void imprimeMarcando(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                     const std::string& sqlCabecalho, const Pagina& pagina,
                     const std::function<void(double nota)>& folha, const std::string& sqlMarcacao,
                     bool seguePosSetup = false);

// The carried totals of a loose-invoice form whose item lines go on to further forms: the
// counters of the page break, the carried-out and carried-in lines, the layout's differences
// as parameters.
struct Transporte {
    int capacidade = 0;              // item lines of a form (one less once a total was carried in)
    int linhaItens = 0;              // first item line of a continued form
    int colunaDe = 1;                // column of the carried-in total
    std::string textoDe = "DE TRANSPORTE ..... ";
    bool linhaAntesA = false;        // a line down before the carried-out total
    bool linhaAntesDe = false;       // a line down, always, before the carried-in total

    int linhasPagina = 0;            // item lines on the current form
    double linhasItens = 0;          // item lines of the invoice
    double folhas = 0;               // further forms still to open
    double valor = 0;                // the total carried
    bool pendente = false;           // a carried-in total is due
    int impresso = 0;                // 1 once a total was carried in

    // A new invoice: nothing counted, nothing carried.
    void inicia();
    // After an item line: past the form's capacity, or when `forca`, the carried-out total on
    // `linha` at column 28; then, while forms remain, `novaFolha` voids the boxes, opens the next
    // form and prints its header, and the lines start again at linhaItens. The carried-in total
    // follows when it is due. Returns whether it printed. OUT linha: the next item line.
    bool quebra(print::MatrixPrinter& p, int& linha, bool forca, const std::function<void()>& novaFolha);
};

// Blanks in front of a text up to `largura` characters; never trims or cuts.
std::string AlinhaDireita(const std::string& texto, int largura);
// A number with a mask, right aligned with AlinhaDireita.
std::string alinhado(const char* mascara, double valor, int largura);
// The invoice number with "000000".
std::string numeroNota(double nota);
// The client document box: "00.000.000/0000-00" for a foreign client, else the built number.
std::string documentoCliente(const data::Query& cab);
// The state-registration box: "ISENTO" for a foreign client.
std::string inscricaoCliente(const data::Query& cab);
// DESCRICAO without special characters, on one line.
std::string descricaoItem(const data::Query& itens);
// Characters [inicio, inicio + n) of a text, by character.
std::string pedaco(const std::string& texto, int inicio, int n);

// The body area of the common form: items with description pieces, body observation,
// ICMS-group observations, blank line and CIF freight line.
struct Corpo {
    int linhaInicial = 21;
    int colunaDescricao = 16;
    int larguraDescricao = 50;
    int pecasDescricao = 4;
    bool descricaoLimpa = true;      // false: DESCRICAO as read, whole, on the item line
    int colunaObservacao = 16;
    int colunaContinuacao = 11;
    int larguraObservacao = 122;     // pieces of the body observation
    int larguraIcms = 122;           // pieces of the ICMS-group observations
    int colunaFrete = 16;
    int capacidade = 20;
    // Prints the columns of the current item on a line.
    std::function<void(print::MatrixPrinter&, int linha, const data::Query& itens)> colunasItem;
};
// Prints the body; shows the capacity message and ends silently when it overflows.
// Returns the current line after it.
int imprimeCorpo(print::MatrixPrinter& p, const Corpo& c, const data::Query& cab, data::Query& itens,
                 data::Query& observacoesIcms);

// The freight box: "0,00", or FRETE when TIPO_FRETE is 2.
std::string caixaFrete(const data::Query& cab);

// The lower-left box: SIF line (3 pieces) and additional observations (6 pieces).
void imprimeCaixaInferior(print::MatrixPrinter& p, const data::Query& cab, int linha, int coluna, int largura = 48);

// Taxation lines from line inicio + 1, in columns codigo, base, observacao, imposto, aliquota.
void imprimeTributacao(print::MatrixPrinter& p, data::Query& trib, int inicio, const int (&colunas)[5]);

// The NCM list, four to a line on two lines.
void imprimeNcm(print::MatrixPrinter& p, data::Query& ncm, int linha, const int (&colunas)[4]);

} // namespace avulsa
} // namespace printing

// Exported loose-invoice entry point forwarding the caller's two arguments to its routine;
// name, routine and argument count are checked against the table of print entry points.
#define BRENVO_ENTRADA_NOTA_AVULSA(ep_nome, ep_rotina) BRENVO_ENTRADA_IMPRESSAO_2(ep_nome, ep_rotina)
