// Loose invoices on the Skelvar and Rennik forms: one form per invoice; company 3 goes
// to the Plinsk form.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Cralvin.h"

namespace printing {

// Prints one form per invoice for two paper layouts that share the code and differ in a table of
// positions, kSkelvar or kRennik. Both entry points pass their table to the free function executa,
// which first gives av::transfere the form for company 3 and then runs Impressao. Its executa
// gives av::imprimeMarcando a callback that prints the invoice block by block, reading the header
// row through cab_ and the details through queries of their own. corpo counts the lines it uses,
// because there is no continuation form.
void Impressao_Nota_Avulsa_Skelvar(ui::Component* owner, print::MatrixPrinter* printer);
void ImpressaoNotaAvulsaRennik(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

struct Pos {
    int linha, coluna;
};

// Positions of one of the two forms.
struct Formulario {
    bool xx;                      // the "XX" mark at line 6, column 108
    Pos numero;
    bool numeroExpandido;
    Pos natureza, cfop, nome, documento, emissao, saida, endereco, bairro, cep, cidade, fone, uf, inscricao;
    int linhaVencimentos;
    int inicioCorpo;
    int linhaTotais1, linhaTotais2;
    Pos transportadora, tipoFrete, placa, cgcTransportadora;
    Pos enderecoTransp, cidadeTransp, ufTransp, inscricaoTransp;
    Pos volumes, especie, pesoBruto, pesoLiquido;
    int linhaAdicionais;
    int linhaTributacao;
    int linhaNcm;
};

const Formulario kSkelvar{true,      {4, 106},  false,     {14, 12},  {14, 58},  {18, 12},  {18, 110},
                          {18, 149}, {20, 149}, {21, 12},  {21, 86},  {21, 120}, {23, 12},  {23, 66},
                          {23, 97},  {23, 104}, 26,        34,        61,        64,        {68, 12},
                          {68, 99},  {68, 104}, {68, 133}, {71, 12},  {71, 87},  {71, 127}, {71, 133},
                          {73, 15},  {73, 28},  {73, 120}, {73, 141}, 79,        78,        85};

const Formulario kRennik{false,     {1, 127},  true,      {11, 12},  {11, 58},  {15, 12},  {15, 110},
                         {15, 149}, {18, 149}, {18, 12},  {18, 86},  {18, 120}, {20, 12},  {20, 66},
                         {20, 97},  {20, 104}, 23,        31,        58,        61,        {65, 12},
                         {65, 102}, {65, 107}, {65, 133}, {67, 12},  {67, 87},  {67, 127}, {67, 133},
                         {70, 15},  {70, 28},  {70, 120}, {70, 141}, 76,        75,        82};

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }

class Impressao {
public:
    Impressao(const Formulario& f, ui::Component* owner, print::MatrixPrinter& p) : f_(f), owner_(owner), p_(p) {}
    void executa();

private:
    void imp(Pos pos, const std::string& t) { p_.Imp(pos.linha, pos.coluna, t); }
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void nota();
    void cabecalho(double nota);
    void vencimentos();
    void corpo();
    void totais();
    void adicionais();
    void tributacao();

    const Formulario& f_;
    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until av::imprimeMarcando fills it; the printing methods dereference it without a test,
    // so they belong inside its callback.
    data::Query* cab_ = nullptr;
    int linha_ = 0;
    // Lines used in the body of the current invoice, compared with 20 at the end of corpo, while
    // linha_ is the line on the paper.
    int conta_ = 0;
};

void Impressao::cabecalho(double nota)
{
    const data::Query& q = *cab_;
    if (f_.xx) imp(6, 108, "XX");
    p_.ImpF(f_.numero.linha, f_.numero.coluna, av::numeroNota(nota),
            {f_.numeroExpandido ? print::expandido : print::comp12});
    imp(f_.natureza, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40));
    imp(f_.cfop, fr::naturezaFormatada(campo(q, "CODIGO_NATUREZA_OPERACAO")));
    imp(f_.nome, campo(q, "NOME_CLIENTE"));
    imp(f_.documento, av::documentoCliente(q));
    imp(f_.emissao, fr::data(q, "DATA_EMISSAO"));
    imp(f_.saida, fr::data(q, "DATA_SAIDA"));
    imp(f_.endereco, campo(q, "ENDERECO_CLIENTE"));
    imp(f_.bairro, campo(q, "BAIRRO_CLIENTE"));
    imp(f_.cep, campo(q, "CEP_CLIENTE"));
    imp(f_.cidade, campo(q, "CIDADE_CLIENTE"));
    imp(f_.fone, campo(q, "FONE_CLIENTE"));
    imp(f_.uf, campo(q, "UF_CLIENTE"));
    imp(f_.inscricao, av::inscricaoCliente(q));
}

void Impressao::vencimentos()
{
    const int c = f_.linhaVencimentos;
    const int colunas[4] = {59, 85, 113, 139};
    auto v = av::abreVencimentos(cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"), av::sqlVencimentos());
    int k = 0;
    // At most four due dates are printed, side by side; a fifth and later ones are left out.
    // Padding to 20 characters aligns them at the right, so the first block spans columns 59 to
    // 78.
    for (v->first(); !v->eof() && k < 4; v->next(), ++k) {
        imp(c, colunas[k], Rotinas::PadLeftSpaces(campo(*v, "numero_titulo"), 20));
        imp(c + 2, colunas[k], Rotinas::PadLeftSpaces(fr::data(*v, "data_vencimento"), 20));
        imp(c + 3, colunas[k], Rotinas::PadLeftSpaces(fr::fmt(kValor, numero(*v, "VALOR")), 20));
    }
}

void Impressao::corpo()
{
    const data::Value seq = cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA");
    data::Query* itens = av::abreDetalhe(owner_, "Q_Item_Nota", sqlItensUnidadePropria(), seq);
    linha_ = f_.inicioCorpo;
    conta_ = 0;
    for (itens->first(); !itens->eof(); itens->next()) {
        const data::Query& i = *itens;
        ++linha_;
        ++conta_;
        imp(linha_, 11, av::AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 7));
        imp(linha_, 79, av::alinhado("00#.###", numero(i, "QUANTIDADE"), 7));
        imp(linha_, 91, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha_, 99, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(linha_, 109, av::alinhado("#####.00", numero(i, "PESO"), 6));
        imp(linha_, 124, av::alinhado("###,###,##0.0000", numero(i, "VALOR_UNITARIO"), 10));
        imp(linha_, 145, av::alinhado(kValor, numero(i, "VALOR_TOTAL"), 10));
        imp(linha_, 157, fr::fmt("#0.0", numero(i, "ICMS")));
        std::string d = av::descricaoItem(i);
        // The result is taken as the further lines the description needed below the item's own, so
        // the next item starts under them and they count against the limit.
        const int extra = av::imprimeDescricao(p_, linha_, 20, 45, d);
        linha_ += extra;
        conta_ += extra;
    }
    // linha_ stands on the last line used by the items, so it steps down before the observations;
    // this step is not added to conta_.
    ++linha_;

    data::Query* obs = av::abreDetalhe(owner_, "Q_Observacao", av::sqlObservacoesIcms(), seq);
    const int usadas = av::imprimeObservacoes(p_, linha_, 20, 133, *cab_, *obs);
    linha_ += usadas;
    conta_ += usadas;

    // Items, further description lines and observations share 20 lines. With 17 items, 2 further
    // lines and 2 observation lines conta_ is 21 and itensDemais is called; 20 still passes.
    if (conta_ > 20) fr::itensDemais();
}

void Impressao::totais()
{
    const data::Query& q = *cab_;
    const int l1 = f_.linhaTotais1, l2 = f_.linhaTotais2;
    imp(l1, 23, fr::fmt(kValor, numero(q, "BASE_ICMS")));
    imp(l1, 52, fr::fmt(kValor, numero(q, "IMPOSTO_ICMS")));
    // These two boxes and the one at column 52 of the second row are fixed at zero, whatever the
    // invoice holds.
    imp(l1, 83, "0,00");
    imp(l1, 111, "0,00");
    imp(l1, 141, fr::fmt(kValor, numero(q, "TOTAL_PRODUTOS")));
    imp(l2, 23, av::caixaFrete(q));
    imp(l2, 52, "0,00");
    imp(l2, 83, fr::fmt(kValor, numero(q, "DESPESAS_ACESSORIAS")));
    imp(l2, 111, fr::fmt(kValor, numero(q, "VALOR_TOTAL_IPI")));
    imp(l2, 141, fr::fmt(kValor, numero(q, "VALOR_TOTAL")));

    imp(f_.transportadora, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(f_.tipoFrete, campo(q, "TIPO_FRETE"));
    p_.ImpF(f_.placa.linha, f_.placa.coluna, campo(q, "PLACA_VEICULO"), {print::comp12});
    imp(f_.cgcTransportadora, campo(q, "CGC_TRANSPORTADORA"));
    imp(f_.enderecoTransp, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(f_.cidadeTransp, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(f_.ufTransp, campo(q, "UF_TRANSPORTADORA"));
    imp(f_.inscricaoTransp, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(f_.volumes, campo(q, "QUANTIDADE_VOLUMES"));
    imp(f_.especie, campo(q, "ESPECIE_VOLUMES"));
    imp(f_.pesoBruto, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(f_.pesoLiquido, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));
}

void Impressao::adicionais()
{
    linha_ = f_.linhaAdicionais;
    if (cab_->fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
    std::string t = U_KALDO::TextoEmLinhaUnica(campo(*cab_, "OBSERVACOES_ADICIONAIS"));
    for (int k = 0; k < 6; ++k) {
        std::string parte = rtl::copy(t, 70 * k + 1, 70);
        if (parte.empty()) continue;
        imp(linha_, 12, parte);
        ++linha_;
    }
}

void Impressao::tributacao()
{
    data::Query* t =
        av::abreDetalhe(owner_, "Q_Tributacao", av::sqlTributacao(), cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    // Without tax rows the method ends here, so the heading is not printed over an empty table.
    if (t->isEmpty()) return;
    imp(f_.linhaTributacao, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
    const int colunas[5] = {98, 104, 117, 135, 152};
    av::imprimeTributacao(p_, *t, f_.linhaTributacao, colunas);
}

void Impressao::executa()
{
    // The blocks take their lines from f_, and corpo and adicionais set linha_ anew, so none of
    // them relies on where another stopped.
    av::imprimeMarcando(owner_, p_, cab_, sqlCabecalhoSemEmpresaComum(""),
                        {.linhas = 100, .colunas = 165, .lpp = print::Oito, .fonte = print::S20cpp, .usaGerenciador = {}},
                        [this](double nota) {
                            cabecalho(nota);
                            vencimentos();
                            corpo();
                            totais();
                            adicionais();
                            tributacao();
                            auto ncm = av::abreLivre(av::sqlNcm(), cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
                            const int colunasNcm[4] = {91, 107, 123, 139};
                            av::imprimeNcm(p_, *ncm, f_.linhaNcm, colunasNcm);
                        },
                        av::sqlMarcacao());
}

void executa(const Formulario& f, ui::Component* owner, print::MatrixPrinter* printer)
{
    // Stands before the printing, so that company 3 is handed to its own form before this one
    // starts.
    av::transfere(owner, printer, {{3, Impressao_Nota_Avulsa_Plinsk}});
    Impressao(f, owner, *printer).executa();
}

} // namespace

void Impressao_Nota_Avulsa_Skelvar(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(kSkelvar, owner, printer);
}

void ImpressaoNotaAvulsaRennik(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(kRennik, owner, printer);
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Skelvar;
using printing::ImpressaoNotaAvulsaRennik;

// These entries stand outside the namespace, so the using declarations above are what lets the
// plain function names be found.
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_skelvar, Impressao_Nota_Avulsa_Skelvar)
BRENVO_ENTRADA_NOTA_AVULSA(ex_ImpressaoNotaAvulsaRennik, ImpressaoNotaAvulsaRennik)
