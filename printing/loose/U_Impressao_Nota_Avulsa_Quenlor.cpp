// Quenlor loose invoices: 66 x 96 form at 12 characters per inch after the window's
// print dialog; an invoice numbered at print time goes on over continuation forms.
#include <cmath>
#include <memory>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Quenlor.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints loose invoices from a layout object that supplies the header query, a heading callback,
// and the rows, columns and capacity of the form. The entry function fills in the query and the
// callback and starts the shared run, which asks for confirmation, opens the job and walks the
// invoices. Each invoice gets its number first, since the heading prints it, then its items,
// observations, totals and additional notes, and is marked at the end. While items are printed,
// the row advance decides when a form is full, closes it with a carried total and calls the
// heading again for the next one.
const char* const MOEDA = "###,###,##0.00";

// Takes the invoice's item rows whatever their type. A unit of '0' zeroes the quantity and unit
// price but leaves VALOR_TOTAL, so such lines still count in the carried total.
const char* const SQL_ITENS =
    "SELECT CODIGO_PRODUTO, DESCRICAO, DECODE(CODIGO_UNIDADE_MEDIDA,'0',0,QUANTIDADE) QUANTIDADE, PESO, "
    "(CASE WHEN (CODIGO_UNIDADE_MEDIDA <> '0') THEN VALOR_UNITARIO ELSE 0 END) VALOR_UNITARIO, VALOR_TOTAL, INSS, "
    "IRRF, IPI, ICMS, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA FROM KALDO_MAT.ITEM_NOTA_SERVICO "
    "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO";

// Keeps the last six digits: 1234567 becomes 234567, while 1234 is returned unchanged, without
// leading zeros.
std::string textoNumero(double numero)
{
    std::string t = std::to_string(std::llround(numero));
    return t.size() > 6 ? t.substr(t.size() - 6) : t;
}

} // namespace

namespace quenlor {

// A layout with fonts asks for the normal font at each print, so the text does not depend on what
// was printed before. Other layouts leave the font to the page setup.
void Formulario::imp(int linha, int coluna, const std::string& texto)
{
    if (l.comFontes) p.ImpF(linha, coluna, texto, {print::normal});
    else p.Imp(linha, coluna, texto);
}

// The last six digits are used only when the layout asks for the short number and it has more than
// six; otherwise the number goes through the six-digit mask. numero must be set before this is
// called.
void Formulario::numeroNota(int linha, int coluna)
{
    if (l.numeroCurto && std::to_string(std::llround(numero)).size() > 6) p.Imp(linha, coluna, textoNumero(numero));
    else imp(linha, coluna, fmt("000000", numero));
}

// Prints the client's data at positions chosen by the caller, so headings can differ in
// arrangement but share the same fields. The document and the state registration are formatted on
// the way.
void Formulario::caixaCliente(const avulsa::CaixaCliente& c)
{
    auto em = [this](avulsa::Posicao pos, const std::string& t) { imp(pos.linha, pos.coluna, t); };
    em(c.descricaoNatureza, frame::texto(q, "DESCRICAO_NATUREZA_OPERACAO", 28));
    em(c.codigoNatureza, frame::texto(q, "CODIGO_NATUREZA_OPERACAO"));
    em(c.nome, frame::texto(q, "NOME_CLIENTE"));
    em(c.documento, documento());
    em(c.emissao, frame::data(q, "DATA_EMISSAO"));
    em(c.endereco, frame::texto(q, "ENDERECO_CLIENTE"));
    em(c.bairro, frame::texto(q, "BAIRRO_CLIENTE"));
    em(c.cep, frame::texto(q, "CEP_CLIENTE"));
    em(c.saida, frame::data(q, "DATA_SAIDA"));
    em(c.cidade, frame::texto(q, "CIDADE_CLIENTE"));
    em(c.fone, frame::texto(q, "FONE_CLIENTE"));
    em(c.uf, frame::texto(q, "UF_CLIENTE"));
    em(c.inscricao, inscricao());
}

std::string Formulario::documento() const
{
    return frame::documentoCliente(frame::texto(q, "TIPO_PESSOA"), frame::texto(q, "CGC_CLIENTE"), false);
}

// The formatting is done by a database function that needs the person type and the state as well
// as the registration. A heading that calls this runs one query for each form, continuation forms
// included.
std::string Formulario::inscricao() const
{
    data::Value v = U_KALDO::detail::valor(
        {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL"},
        {{"inscricao", data::Value(frame::texto(q, "INSCRICAO_ESTADUAL_CLIENTE"))},
         {"tipo_pessoa", data::Value(frame::texto(q, "TIPO_PESSOA"))},
         {"uf", data::Value(frame::texto(q, "UF_CLIENTE"))}});
    return data::valueAsString(v);
}

// Uses the server's clock, not the workstation's. The first five characters keep hours and
// minutes, so 14:05:09 becomes 14:05.
std::string Formulario::hora() const { return rtl::copy(rtl::timeToStr(U_KALDO::ServerDateTime()), 1, 5); }

namespace {

// The run state of one invoice and the moving areas of its forms.
struct Corrida {
    // Has its own copy of the invoice number, which must be assigned after construction and before
    // the first heading.
    Formulario f;
    print::MatrixPrinter& p;
    const data::Query& q;
    const Leiaute& l;

    int linha = 0;
    // Lines used on the current form. It returns to zero at a page break, unlike itemLinhas, which
    // covers the whole invoice.
    int paginaLinhas = 0;
    // Starts as the number of items and grows by one for each extra description line as it is met.
    int itemLinhas = 0;
    // How many more forms may be opened. It starts from the item count and drops by one at each
    // page break.
    double orcamento = 0;
    double transportado = 0;
    // "S" means a brought-forward line is still owed to the current form; "N" means it has been
    // printed.
    std::string transporte{};
    // Becomes 1 once a brought-forward line has been printed, and from then on lowers the capacity
    // of a form by that line.
    int marcaTransporte = 0;

    void comp(int lin, int col, const std::string& t)
    {
        if (l.comFontes) p.ImpF(lin, col, t, {print::comp12});
        else p.Imp(lin, col, t);
    }

    // Voids the lower boxes of a form that is continued. The row offsets 0, 2, 5, 7 and 9 from the
    // totals row are the ones totais uses, so the two must change together.
    void asteriscos()
    {
        const int t = l.linhaTotais;
        for (int c : l.colunasTotais) {
            p.Imp(t, c, "******");
            p.Imp(t + 2, c, "******");
        }
        const auto& tr = l.colunasTransportadora;
        p.Imp(t + 5, tr[0], "****************");
        p.Imp(t + 5, tr[1], "**");
        p.Imp(t + 5, tr[2], "********");
        p.Imp(t + 5, tr[3], "********");
        const auto& en = l.colunasEndereco;
        p.Imp(t + 7, en[0], "****************");
        p.Imp(t + 7, en[1], "****************");
        p.Imp(t + 7, en[2], "***");
        p.Imp(t + 7, en[3], "*********");
        p.Imp(t + 9, 10, "***");
        p.Imp(t + 9, 20, "*****");
        p.Imp(t + 9, 67, "*******");
        p.Imp(t + 9, 84, "*******");
    }

    void AvancaLinha()
    {
        // Both tests are needed: the form is full, and the invoice has more lines than one form
        // holds. With a capacity of 20, 20 single-line items stay on one form; with 25, the break
        // comes after the twentieth.
        if (paginaLinhas >= l.capacidade - marcaTransporte && itemLinhas > l.capacidade) {
            transporte = "S";
            ++linha;
            p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", transportado));
            if (orcamento != 0) {
                asteriscos();
                // The closing form gets its asterisks and footer number before Novapagina, since
                // later prints go to the next form.
                f.numeroNota(l.linhaNumeroRodape, 86);
                p.Novapagina();
                l.cabecalho(f);
                // One row short on purpose: the increment below brings it to the first item row.
                linha = l.linhaItens - 1;
                orcamento -= 1;
                paginaLinhas = 0;
            }
        }
        ++linha;
        // The brought-forward line takes the first item row of the new form, and the second
        // increment puts the next text right below it.
        if (transporte == "S" && transportado > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt(MOEDA, transportado));
            marcaTransporte = 1;
            transporte = "N";
            ++linha;
        }
    }

    // Expects linha to be on a free row already and leaves it on the next one through AvancaLinha.
    void item(const data::Query& i)
    {
        const auto& c = l.colunasItem;
        ++paginaLinhas;
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            comp(linha, c[0], alinhado("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
        comp(linha, c[2], frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        comp(linha, c[3], frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        comp(linha, c[4], alinhado("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        comp(linha, c[5], alinhado(l.mascaraPeso, i.fieldByName("PESO").asFloat(), 6));
        comp(linha, c[6], alinhado("###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 8));
        comp(linha, c[7], alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        comp(linha, c[8], fmt("#0", i.fieldByName("ICMS").asFloat()));
        // Added before the description wraps, so a break in the middle of an item carries an
        // amount that includes it.
        transportado += i.fieldByName("VALOR_TOTAL").asFloat();
        std::string d = descricaoItem(i);
        comp(linha, c[1], pedaco(d, 1, 40));
        // At most five lines of 40 characters, so 200 in total. A description of 95 characters
        // passes for k = 1 and k = 2 and takes three lines. AvancaLinha comes before the piece
        // because it may move to a new form.
        for (int k = 1; k < 5 && rtl::length(d) > 40 * k; ++k) {
            ++paginaLinhas;
            ++itemLinhas;
            AvancaLinha();
            comp(linha, c[1], pedaco(d, 40 * k + 1, 40));
        }
        AvancaLinha();
    }

    void observacoes()
    {
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_CORPO"));
        // Jumps to the layout's fixed row, whatever row the items ended on.
        linha = l.linhaObservacao;
        if (rtl::length(o) <= 90) {
            p.Imp(linha, 7, o);
            return;
        }
        // Four lines of 90 characters at most; anything after character 360 is not printed.
        for (int k = 0; k < 4 && rtl::length(o) > 90 * k; ++k) p.Imp(linha + k, 7, pedaco(o, 90 * k + 1, 90));
    }

    void totais()
    {
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        const int t = l.linhaTotais;
        const auto& c = l.colunasTotais;
        f.imp(t, c[0], valor("BASE_ICMS"));
        f.imp(t, c[1], valor("IMPOSTO_ICMS"));
        f.imp(t, c[2], "0,00");
        f.imp(t, c[3], "0,00");
        f.imp(t, c[4], valor("TOTAL_PRODUTOS"));
        f.imp(t + 2, c[0], valor("FRETE"));
        f.imp(t + 2, c[1], "0,00");
        f.imp(t + 2, c[2], valor("DESPESAS_ACESSORIAS"));
        f.imp(t + 2, c[3], valor("VALOR_TOTAL_IPI"));
        f.imp(t + 2, c[4], valor("VALOR_TOTAL"));
        const auto& tr = l.colunasTransportadora;
        f.imp(t + 5, tr[0], frame::texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
        f.imp(t + 5, tr[1], frame::texto(q, "TIPO_FRETE"));
        f.imp(t + 5, tr[2], frame::texto(q, "PLACA_VEICULO"));
        f.imp(t + 5, tr[3], frame::texto(q, "CGC_TRANSPORTADORA"));
        const auto& en = l.colunasEndereco;
        f.imp(t + 7, en[0], frame::texto(q, "ENDERECO_TRANSPORTADORA"));
        // The city is shortened only when the layout gives a positive length; otherwise -1 is
        // passed in its place.
        f.imp(t + 7, en[1], frame::texto(q, "CIDADE_TRANSPORTADORA", l.corteCidade > 0 ? l.corteCidade : -1));
        f.imp(t + 7, en[2], frame::texto(q, "UF_TRANSPORTADORA"));
        f.imp(t + 7, en[3], frame::texto(q, "INSCRICAO_ESTADUAL_TRANSP"));
        f.imp(t + 9, 10, frame::texto(q, "QUANTIDADE_VOLUMES"));
        f.imp(t + 9, 20, frame::texto(q, "ESPECIE_VOLUMES"));
        f.imp(t + 9, 67, fmt("###.000", q.fieldByName("PESO_BRUTO").asFloat()));
        f.imp(t + 9, 84, fmt("###.000", q.fieldByName("PESO_LIQUIDO").asFloat()));
    }

    void adicionais()
    {
        linha = l.linhaAdicionais;
        if (q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_ADICIONAIS"));
        if (rtl::length(o) <= 42) {
            comp(linha, l.colunaAdicionais, o);
            return;
        }
        // Four lines of 42 characters at most, 168 in total.
        for (int k = 0; k < 4 && rtl::length(o) > 42 * k; ++k)
            comp(linha + k, l.colunaAdicionais, pedaco(o, 42 * k + 1, 42));
    }
};

// The number of the invoice: its stored number, or (controla_formulario 0, not printed
// yet) the company's next number, taken by the run's numbering.
double numeroFormulario(Numerador& numerador, const data::Query& q, const Leiaute& l)
{
    double armazenado = q.fieldByName("NOTA_SAIDA").asFloat();
    // A reprinted invoice keeps its stored number; taking a new one here would use up a number and
    // change the document.
    if (!numeraNaImpressao() || frame::jaImpressa(q))
        return armazenado;
    return numerador.toma(data::Value(data::valueAsInteger(q.fieldValue("CODIGO_EMPRESA"))), l.pulaMilhao);
}

} // namespace

void imprime(ui::Component* owner, print::MatrixPrinter* printer, const Leiaute& l)
{
    // Asked before the printer is touched and before the header query is opened, so declining
    // leaves nothing to undo.
    if (!confirma(owner)) return;
    auto& p = *printer;
    preparaPagina(p, {66, l.colunas, std::nullopt, print::S12cpp, std::nullopt});
    p.Abrir();
    auto q = std::make_unique<data::Query>();
    q->sql.setText(l.sqlCabecalho);
    q->open();
    q->first();
    // Each invoice is numbered and marked once composed; the job's output commits them, also
    // from its preview (a preview closed writes nothing).
    Numerador numerador(p);
    const std::string marcacao = sqlMarcacaoNumerada();
    while (!q->eof()) {
        Corrida r{Formulario{p, *q, l}, p, *q, l};
        // Must precede the heading, which prints the number. It is taken once per invoice, so
        // continuation forms repeat the same number.
        r.f.numero = numeroFormulario(numerador, *q, l);
        l.cabecalho(r.f);
        auto itens = abreLivre(SQL_ITENS, q->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        int linhas = 0;
        // Walks the items once only to count them; the printing loop below has to rewind with
        // first().
        for (itens->first(); !itens->eof(); itens->next()) ++linhas;
        r.itemLinhas = linhas;
        // Division rounded up: with a capacity of 20, 45 items give 2 + 1 = 3 and 40 give 2. The
        // capacity must not be zero.
        r.orcamento = linhas / l.capacidade + (linhas % l.capacidade ? 1 : 0);
        r.linha = l.linhaItens;
        for (itens->first(); !itens->eof(); itens->next()) r.item(*itens);
        r.observacoes();
        r.totais();
        r.adicionais();
        r.f.numeroNota(l.linhaNumeroRodape, 86);
        // Comes after the last part of the invoice is composed, and uses the number that was
        // printed rather than the stored field.
        marca(numerador, nullptr, *q, r.f.numero, marcacao);
        q->next();
        // Opened only when another invoice follows, so the run does not end on an empty form.
        if (!q->eof()) p.Novapagina();
    }
    q.reset();
    p.Fechar();
}

// Header query of the design: the client's name without its code; the company's fiscal row
// is not needed.
std::string sqlCabecalhoQuenlor()
{
    // Turns a name such as "123 - NAME" into "NAME". The searched expression must match the shared
    // header query character for character, spaces included.
    return U_KALDO::SubstituiTexto(sqlCabecalhoEmpresaOpcional(), "ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE",
                                   "ENTIDADE.NOME NOME_CLIENTE");
}

} // namespace quenlor

void Impressao_Nota_Avulsa_Quenlor(ui::Component* owner, print::MatrixPrinter* printer)
{
    // Only the query and the heading are set here; rows, columns, capacity and options stay at the
    // defaults of Leiaute.
    quenlor::Leiaute l;
    l.sqlCabecalho = quenlor::sqlCabecalhoQuenlor();
    // Runs for the first form and again for each continuation form, so it must print nothing that
    // belongs to the first form alone. It captures nothing and takes its data from f.
    l.cabecalho = [](quenlor::Formulario& f) {
        const auto& q = f.q;
        f.imp(3, 60, "XX");
        f.numeroNota(3, 86);
        // Code and description are joined and cut to 25 characters, so from column 2 they end at
        // column 26, before the code printed at column 30.
        f.imp(8, 2,
              rtl::copy(frame::texto(q, "CODIGO_NATUREZA_OPERACAO") + "-" +
                            frame::texto(q, "DESCRICAO_NATUREZA_OPERACAO"),
                        1, 25));
        f.imp(8, 30, frame::texto(q, "CODIGO_NATUREZA_OPERACAO"));
        f.imp(11, 2, frame::texto(q, "NOME_CLIENTE"));
        f.imp(11, 62, f.documento());
        f.imp(11, 85, frame::data(q, "DATA_EMISSAO"));
        f.imp(13, 2, frame::texto(q, "ENDERECO_CLIENTE"));
        f.imp(13, 53, frame::texto(q, "BAIRRO_CLIENTE"));
        f.imp(13, 73, frame::texto(q, "CEP_CLIENTE"));
        f.imp(13, 85, frame::data(q, "DATA_SAIDA"));
        f.p.Imp(14, 86, f.hora());
        f.imp(15, 2, frame::texto(q, "CIDADE_CLIENTE"));
        f.imp(15, 38, frame::texto(q, "FONE_CLIENTE"));
        f.imp(15, 57, frame::texto(q, "UF_CLIENTE"));
        f.imp(15, 62, f.inscricao());
    };
    quenlor::imprime(owner, printer, l);
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_quenlor, Impressao_Nota_Avulsa_Quenlor)

} // namespace printing
