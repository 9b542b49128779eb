#pragma once
// What every return-invoice print routine shares: the queries over the returns of key 0,
// their items and referenced invoices, the producer's rural property, the job loop, the
// update block that marks a printed return, and the helpers the layouts repeat.
#include <map>
#include <string>
#include <vector>

#include "framework/routines/Texto.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "printing/invoices/Numerador.h"
#include "printing/returninvoices/JanelaDevolucao.h"

namespace printing {

// The print routines of this folder: the return window and its printer component.
void Impressao_Nota_Devolucao_Velmora_Kestov(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Velmora_Ombrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Velmora(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Velmora_Continuo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void ImpressaoNotaDevolucaoQuistal(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Skelvar(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void ImpressaoNotaDevolucaoRennik(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Cralvin(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Cralvin_Quimica(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Dremvik(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Yarvo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Zentrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Corvash(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_QuenlorNorte(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Wendal(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Belvrine(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Lustav(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void ImpressaoNotaDevolucaoLustavNovo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Velmora_Fannor(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Velmora_Wistral(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);
void Impressao_Nota_Devolucao_Mivrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint);

namespace devolucao {

// Blanks in front of the text up to width characters; nothing is cut or trimmed.
std::string PreencheEsquerda(const std::string& texto, int largura);

// The mask's text of a value, and the same passed through PreencheEsquerda.
std::string mascara(const char* mask, double valor);
std::string direita(const char* mask, double valor, int largura);

// Pieces of an observation: joined into one line, trimmed, cut every largura characters.
std::vector<std::string> pedacosObservacao(const std::string& texto, int largura);

// The items query of a return (:ID_DEVOLUCAO_CLIENTE), item rows and discount rows,
// without ORDER BY.
std::vector<std::string> sqlItens();

// Items of a return with their outgoing-invoice item, product and ICMS group row:
// `colunas` (the SELECT list), the joins, then `resto` (further joins, WHERE, ORDER BY).
std::vector<std::string> sqlItensDaSaida(std::initializer_list<std::string> colunas,
                                         std::initializer_list<std::string> resto);

// Company of the return under the window's cursor (0 when it refers to no invoice).
// comentario: a program-number comment put after SELECT.
double empresaDaDevolucao(const JanelaDevolucao& w, const std::string& comentario = {});

// Columns of the standard items block.
struct BlocoItens {
    int primeira;            // line of the first row
    int texto;               // discount texts
    int desconto;            // discount values
    int linhas;              // observation rows of the items (ImprimeLinhas)
    int observacao;          // pieces of the return's observations
    int largura;             // characters per piece
};

struct Pagina {
    int linhas, colunas;
    print::TamanhoLPP lpp;
    print::TamanhoFonte fonte;
};

// Columns of the main query that a form leaves out or adds.
struct ColunasPrincipal {
    bool horaETipo = true;        // HORA_ENTRADA and TIPO_NOTA
    bool substituicao = true;     // BASE_ICMS_SUBSTITUICAO and IMPOSTO_ICMS_SUBSTITUICAO
    bool validadeSuframa = false; // DATA_VALIDADE_SUFRAMA after SUFRAMA
    // The client's register alone: no entity, billing settings, collection address, volumes,
    // entry time, entry-invoice notes or carrier entity.
    bool soCadastro = false;
    bool volumesZero = false;     // QUANTIDADE_VOLUMES the constant 0, not the items' sum
};

// Lines of the update block: its BEGIN, the return's update and the counter's update.
struct TextosMarca {
    std::string begin, devolucao, contador;
};

// One print job over the returns of key 0. A layout prints the current return of
// `principal` in imprime(); the frame opens the job, walks the returns and marks each one to
// be marked once composed, in the run's transaction, which the job's output commits (to the
// printer or from its preview); a job that does not go out marks nothing.
class Devolucoes {
public:
    // comentario: a program-number comment that every statement carries.
    Devolucoes(JanelaDevolucao& w, print::MatrixPrinter& p, std::string comentario = {})
        : w(w), p(p), comentario(std::move(comentario)), numerador(p) {}
    virtual ~Devolucoes() = default;

    // Sets the page, opens the job, prints every return of key 0 and closes the job.
    void executa(const Pagina& pagina);

protected:
    virtual void imprime() = 0;
    // The items statement; the standard one sorts item rows by code, discounts after them.
    virtual void montaItens(data::Query& q);
    // Opens the job (Abrir and Setup); its returns are marked once it ended printed.
    virtual void abreJob();
    // Whether the current return is marked once printed.
    virtual bool deveMarcar() const;
    // Replaces the main query's address columns with the entry invoice's rural property.
    virtual bool propriedadeDaNota() const { return false; }
    // The client's name as the client's company name (else entity code and name).
    virtual bool razaoDoCliente() const { return false; }
    // CGC_CLIENTE as the client's registered CGC, whatever the billing method and state.
    virtual bool cgcDoCadastro() const { return false; }
    // The rural property chosen in the window replaces the client's address.
    virtual bool propriedadeDaJanela() const { return true; }
    // The job is opened only once the main query has been read: a failing query opens none.
    virtual bool jobAposPrincipal() const { return false; }
    // ORDER BY of the main query (none: the database's order).
    virtual std::string ordemPrincipal() const { return {}; }
    // Columns of the main query that a form leaves out or adds.
    virtual ColunasPrincipal colunasPrincipal() const { return {}; }
    // Whether the rural-property query carries the program-number comment.
    virtual bool comentaPropriedade() const { return true; }
    // Lines of the update block.
    virtual TextosMarca textosMarca() const;
    // Marks one return with its number in the run's transaction.
    virtual void marca(const data::Value& id, const data::Value& empresa, double numero);

    // Items of the current return, open on its first row.
    void abreItens();
    // Line counter and rows of the standard items block: item rows by itemLinha, discount
    // rows and observation rows by ImprimeLinhas; then a blank line and the return's
    // observations in pieces.
    void blocoItens(const BlocoItens& b);
    virtual void itemLinha() {}
    // More than `limite` rows: the message and the silent abort.
    void confereLimite(int limite);
    // Prints `texto` from `coluna`, one line per piece between carriage returns.
    void ImprimeLinhas(const std::string& texto, int& linhaAtual, int coluna);
    // Totals, carrier and volumes boxes of a form whose table names its lines and
    // columns as Coordenadas does; substituicao prints the ICMS ST base and tax, else
    // "0,00". imp(l, col, text) prints one box; the plate always goes out at 12 cpi.
    template <class C, class Imp> void caixasFinais(const C& c, bool substituicao, Imp imp);
    // Referenced invoices: the heading on `primeira`, then one invoice a line up to `ultima`.
    void referencias(int primeira, int ultima, int coluna);

    // A return printed before, with the number it was printed with.
    bool reimpressao() const;
    // The number the current return prints with unless its layout numbers it: the one it was
    // printed with on a reprint, else its entry invoice's.
    double numeroGuardado() const;
    // The company's next number, taken by the run's numbering when the return is marked (a
    // later return of the company takes the one after it), else only foreseen. semMilhao skips
    // a number of more than six digits whose last six are zeros. comentario goes after Select.
    double proximoNumero(const std::string& comentario, bool semMilhao);
    // Decimal text of the number, its last six characters when longer.
    std::string numero() const;

    std::string texto(const char* campo, int n = -1) const;
    std::string textoItem(const char* campo, int n = -1) const;
    double valor(const char* campo) const;
    double valorItem(const char* campo) const;

    JanelaDevolucao& w;
    print::MatrixPrinter& p;
    std::string comentario;
    data::Query principal;
    data::Query itens;
    data::Query notas;
    double nota = 0;     // entry-invoice number of the current return
    int linha = 0;       // line counter
    int linhasItens = 0; // item, discount and observation rows
    Numerador numerador; // the run's numbers and marks
};

template <class C, class Imp> void Devolucoes::caixasFinais(const C& c, bool substituicao, Imp imp)
{
    const char* moeda = "###,###,##0.00";
    imp(c.totais1, c.base, mascara(moeda, valor("BASE_ICMS")));
    imp(c.totais1, c.icms, mascara(moeda, valor("IMPOSTO_ICMS")));
    imp(c.totais1, c.baseSt, substituicao ? mascara(moeda, valor("BASE_ICMS_SUBSTITUICAO")) : "0,00");
    imp(c.totais1, c.icmsSt, substituicao ? mascara(moeda, valor("IMPOSTO_ICMS_SUBSTITUICAO")) : "0,00");
    imp(c.totais1, c.produtos, mascara(moeda, valor("TOTAL_PRODUTOS")));
    // The freight box always shows zero; insurance before the expenses, which are
    // written over it where the form puts them together.
    imp(c.totais2, c.frete, mascara(moeda, 0));
    imp(c.totais2, c.seguro, "0,00");
    imp(c.totais2, c.despesas, mascara(moeda, valor("DESPESAS_ACESSORIAS")));
    imp(c.totais2, c.ipi, mascara(moeda, valor("VALOR_TOTAL_IPI")));
    imp(c.totais2, c.valorTotal, mascara(moeda, valor("VALOR_TOTAL")));
    imp(c.transp1, c.razaoTransp, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(c.transp1, c.tipoFrete, texto("TIPO_FRETE"));
    p.ImpF(c.transp1, c.placa, texto("PLACA_VEICULO"), {print::comp12});
    imp(c.transp1, c.cgcTransp, texto("CGC_TRANSPORTADORA"));
    imp(c.transp2, c.enderecoTransp, texto("ENDERECO_TRANSPORTADORA"));
    imp(c.transp2, c.cidadeTransp, texto("CIDADE_TRANSPORTADORA"));
    imp(c.transp2, c.ufTransp, texto("UF_TRANSPORTADORA"));
    imp(c.transp2, c.inscricaoTransp, texto("INSCRICAO_ESTADUAL_TRANSP"));
    imp(c.volumes, c.quantidadeVolumes, texto("QUANTIDADE_VOLUMES"));
    imp(c.volumes, c.especieVolumes, texto("ESPECIE_VOLUMES"));
    imp(c.volumes, c.pesoBruto, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
    imp(c.volumes, c.pesoLiquido, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
}

} // namespace devolucao
} // namespace printing
