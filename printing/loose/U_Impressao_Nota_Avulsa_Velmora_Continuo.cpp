// Loose invoices on the continuous Velmora forms (Continuo, Fannor and Wistral): a moving
// area carried over further forms, the totals on the last form; companies 4 and 5 go to
// the Velmora_Kestov and Velmora_Ombrel forms.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

// Prints the loose invoices of three forms through one shared flow. Each public function picks a
// Forma; executa first offers the job to the company routines and then runs a single Impressao
// object over the invoices. For each invoice that object writes the header, the due dates, the
// moving area of items and notes, and last the totals. In the moving area proximaLinha claims a
// line at a time, and a full form is closed with the running sum, which opens the next one. Line,
// count and sum live in the object, so they start afresh with each invoice.
void Impressao_Nota_Avulsa_Velmora_Continuo(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Velmora_Fannor(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Velmora_Wistral(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

// This is an SQL comment, so it can stand inside a statement without changing what the statement
// does.
const char* const kPrograma = "/*PRG#7962*/";
const char* const kValor = "###,###,##0.00";

// In the line choices of ultimoFormulario a form that is neither Fannor nor Wistral takes the
// Continuo number, so a further value would print at Continuo positions until it gets its own
// branches.
enum class Forma { Continuo, Fannor, Wistral };

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
std::string valor(const data::Query& q, const char* nome) { return fr::fmt(kValor, numero(q, nome)); }
std::string direita(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// Raises only the ASCII letters a to z, whatever the locale; accented bytes pass through
// unchanged. That is why primeiroFormulario calls it on text that has already been through
// RemoveCaracteresEspeciais.
std::string maiusculas(std::string t)
{
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return t;
}

// The marking block with the program mark after BEGIN and after the UPDATEs of the
// invoice and of the sequence.
std::string sqlMarcacao()
{
    std::string s = av::sqlMarcacao(kPrograma);
    // The trailing SET belongs to the search text: without it the first name would also match the
    // start of NOTA_SAIDA_SEQUENCIA.
    for (const char* tabela : {"UPDATE KALDO_MAT.NOTA_SAIDA SET", "UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA SET"}) {
        std::size_t i = s.find(tabela);
        if (i != std::string::npos) s.insert(i + 6, std::string(" ") + kPrograma);
    }
    return s;
}

// One object prints all invoices of a run. In the moving area linha_ equals the start line plus
// linhasPagina_, for example 27 + 3 = 30 on Continuo; code that moves one must move the other.
class Impressao {
public:
    Impressao(Forma f, ui::Component* owner, print::MatrixPrinter& p) : f_(f), owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void impF(int l, int c, const std::string& t, print::Fonte fonte) { p_.ImpF(l, c, t, {fonte}); }
    void ImprimeCabecalho();
    void InutilizaTotais();
    void VerificaQuebraPagina();
    void proximaLinha();   // raises the line and the count, then checks the form's end
    void primeiroFormulario();
    void areaMovel();
    void ultimoFormulario();
    void nota();

    Forma f_;
    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until executa passes it to av::imprimeMarcando; the printing methods dereference it
    // without a test, so they may run only inside that callback.
    data::Query* cab_ = nullptr;
    double nota_ = 0;
    int linha_ = 0;
    int linhasPagina_ = 0;
    // The highest count of moving lines a form takes; the break comes when linhasPagina_ goes
    // above it, not when it reaches it.
    int capacidade_ = 25;
    // Sum of the VALOR_TOTAL of the items printed so far on this invoice, shown on both sides of a
    // form break.
    double transporte_ = 0;
};

// Runs at the start of an invoice and again after each form break, so continuation forms carry the
// full client block too. It also puts the line and the count back to the start of the moving area.
void Impressao::ImprimeCabecalho()
{
    const data::Query& q = *cab_;
    const std::string numeroTexto = av::numeroNota(nota_);
    const std::string descricao = rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40);
    const std::string cfop = fr::naturezaFormatada(campo(q, "CODIGO_NATUREZA_OPERACAO"));
    // Lines of the client block and the columns that move between the forms.
    int lNum = 4, lStub = 85, lXX = 3, cXX = 103, cNum = 149, lNat = 10, cDesc = 3, cCfop = 55, lNome = 13,
        lEnd = 15, lCid = 17;
    // The defaults above are those of Continuo; the other cases override only what differs.
    // Fannor, for example, keeps lXX at 3 and lNome at 13.
    switch (f_) {
    case Forma::Continuo: break;
    case Forma::Fannor:
        lNum = 1, lStub = 81, cXX = 104, cNum = 147, lNat = 9, cDesc = 2, cCfop = 48, lEnd = 16, lCid = 19;
        break;
    case Forma::Wistral:
        lNum = 3, lStub = 83, lXX = 2, cXX = 102, cNum = 147, lNat = 9, lNome = 12, lEnd = 14, lCid = 16;
        break;
    }
    imp(lXX, cXX, "XX");
    // The number goes both to the top and near the foot of the form, before the lines between
    // them: positions are absolute, and the calls need not follow line order within a form.
    impF(lNum, cNum, numeroTexto, print::comp12);
    impF(lStub, cNum, numeroTexto, print::comp12);
    if (f_ == Forma::Fannor)
        impF(lNat, cDesc, descricao, print::comp20);
    else
        imp(lNat, cDesc, descricao);
    imp(lNat, cCfop, cfop);
    imp(lNome, 3, campo(q, "NOME_CLIENTE"));
    imp(lNome, 104, av::documentoCliente(q));
    imp(lNome, 150, fr::data(q, "DATA_EMISSAO"));
    imp(lEnd, 3, campo(q, "ENDERECO_CLIENTE"));
    imp(lEnd, 90, campo(q, "BAIRRO_CLIENTE"));
    imp(lEnd, 119, campo(q, "CEP_CLIENTE"));
    imp(lEnd, 150, fr::data(q, "DATA_SAIDA"));
    imp(lCid, 3, campo(q, "CIDADE_CLIENTE"));
    imp(lCid, 66, campo(q, "FONE_CLIENTE"));
    imp(lCid, 95, campo(q, "UF_CLIENTE"));
    imp(lCid, 103, av::inscricaoCliente(q));
    imp(lCid, 150, campo(q, "HORA_SAIDA"));
    linha_ = f_ == Forma::Wistral ? 26 : 27;
    linhasPagina_ = 0;
}

// Fills the boxes of totals, carrier and volumes with asterisks on a form that is not the last, so
// that no amounts are expected there. Its five line numbers per form are the same as those in
// ultimoFormulario and must change together with them.
void Impressao::InutilizaTotais()
{
    const std::string m(8, '*');
    int l1 = 57, l2 = 59, l3 = 63, l4 = 65, l5 = 67;
    int c1[5] = {19, 50, 85, 115, 145};
    int c2[5] = {19, 50, 85, 115, 145};
    int c3[3] = {3, 107, 133}, c3b = 99;
    int c4[3] = {3, 96, 133}, c4b = 126;
    int c5[4] = {5, 23, 128, 151};
    if (f_ == Forma::Fannor) {
        l1 = 53, l2 = 56, l3 = 60, l4 = 62, l5 = 65;
        int a[5] = {18, 45, 80, 110, 145}, b[5] = {19, 45, 80, 110, 145};
        std::copy(a, a + 5, c1);
        std::copy(b, b + 5, c2);
        c3[0] = 2, c3[1] = 98, c3[2] = 133, c3b = 92;
        c4[0] = 3, c4[1] = 80, c4[2] = 133, c4b = 119;
        c5[0] = 5, c5[1] = 23, c5[2] = 117, c5[3] = 145;
    } else if (f_ == Forma::Wistral) {
        l1 = 52, l2 = 54, l3 = 58, l4 = 60, l5 = 62;
        c5[0] = 11, c5[1] = 23, c5[2] = 125, c5[3] = 149;
    }
    for (int c : c1) imp(l1, c, m);
    for (int c : c2) imp(l2, c, m);
    for (int c : c3) imp(l3, c, m);
    imp(l3, c3b, "*");
    for (int c : c4) imp(l4, c, m);
    imp(l4, c4b, "**");
    for (int c : c5) imp(l5, c, m);
}

// Leaves linha_ on the line the caller is to print, on this form or on the next, so callers need
// not know whether a break took place.
void Impressao::VerificaQuebraPagina()
{
    if (linhasPagina_ <= capacidade_) return;
    imp(linha_, 10, "A TRANSPORTAR....           " + fr::fmt("##,###,##0.00", transporte_));
    // The asterisks must go out before Novapagina, while the form being closed is still the
    // current one.
    InutilizaTotais();
    p_.Novapagina();
    ImprimeCabecalho();
    ++linha_;
    imp(linha_, 10, "DE TRANSPORTE....           " + fr::fmt("##,###,##0.00", transporte_));
    // ImprimeCabecalho has just set the count to 0. Two lines are now spoken for: the carried sum,
    // on 28 for Continuo, and the one the caller is about to print, on 29.
    linhasPagina_ = 2;
    ++linha_;
}

void Impressao::proximaLinha()
{
    ++linha_;
    ++linhasPagina_;
    VerificaQuebraPagina();
}

// Prints what appears on the first form alone, then resets line, count, capacity and sum. It must
// run after ImprimeCabecalho and before areaMovel.
void Impressao::primeiroFormulario()
{
    const data::Query& q = *cab_;
    if (f_ != Forma::Fannor) {
        linha_ = f_ == Forma::Wistral ? 18 : 19;
        std::string palavras = rtl::extenso(numero(q, "VALOR_TOTAL"));
        for (int k = 0; !rtl::copy(palavras, 80 * k + 1, 80).empty(); ++k) {
            ++linha_;
            imp(linha_, 17, maiusculas(Rotinas::RemoveCaracteresEspeciais(rtl::copy(palavras, 80 * k + 1, 80))));
        }
    }
    auto v = av::abreVencimentos(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), av::sqlVencimentos(kPrograma));
    v->first();
    if (f_ == Forma::Fannor) {
        for (linha_ = 22; !v->eof() && linha_ <= 25; v->next(), ++linha_) {
            imp(linha_, 22, campo(*v, "numero_titulo"));
            imp(linha_, 34, fr::data(*v, "data_vencimento"));
            imp(linha_, 63, direita(valor(*v, "VALOR"), 10));
        }
    } else {
        for (linha_ = f_ == Forma::Wistral ? 18 : 20; !v->eof() && linha_ <= 23; v->next()) {
            ++linha_;
            imp(linha_, 107, campo(*v, "numero_titulo"));
            imp(linha_, 130, fr::data(*v, "data_vencimento"));
            imp(linha_, 149, direita(valor(*v, "VALOR"), 10));
        }
    }
    // The loops above used linha_ for their own lines, so the start set by ImprimeCabecalho has to
    // be set again.
    linha_ = f_ == Forma::Wistral ? 26 : 27;
    linhasPagina_ = 0;
    capacidade_ = f_ == Forma::Fannor ? 24 : 25;
    transporte_ = 0;
}

// Prints items, body notes, ICMS notes and the freight sentence in one run of lines. Each new line
// must come from proximaLinha; raising linha_ directly would skip the form check and could run
// into the totals.
void Impressao::areaMovel()
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    const bool fannor = f_ == Forma::Fannor;
    const int colDescricao = fannor ? 10 : 14;
    // Pieces while the rest of the text, trimmed, is not empty.
    auto resto = [](const std::string& t, int de) { return !rtl::trim(rtl::copy(t, de, rtl::length(t))).empty(); };

    data::Query* itens = av::abreDetalhe(owner_, "Q_Item_Nota", av::sqlItens(kPrograma), seq);
    for (itens->first(); !itens->eof(); itens->next()) {
        const data::Query& i = *itens;
        // The line is claimed before any column is printed, so a break never splits the columns of
        // one item between two forms.
        proximaLinha();
        if (fannor) {
            imp(linha_, 1, av::AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 8));
            imp(linha_, 53, direita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 8));
            imp(linha_, 64, rtl::copy(campo(i, "CODIGO_CLASSIFICACAO"), 1, 5));
            imp(linha_, 70, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 75, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
            imp(linha_, 79, direita(fr::fmt("#####.00", numero(i, "PESO")), 10));
            imp(linha_, 88, direita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
            imp(linha_, 110, direita(valor(i, "VALOR_TOTAL"), 10));
            imp(linha_, 132, fr::fmt("#0.0", numero(i, "ICMS")));
            imp(linha_, 136, fr::fmt("#0.0", numero(i, "IPI")));
        } else {
            imp(linha_, 2, av::AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 8));
            imp(linha_, 61, direita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 8));
            imp(linha_, 71, rtl::copy(campo(i, "CODIGO_CLASSIFICACAO"), 1, 5));
            imp(linha_, 79, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 89, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
            imp(linha_, 100, direita(fr::fmt("#####.00", numero(i, "PESO")), 10));
            imp(linha_, 120, direita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
            imp(linha_, 140, direita(valor(i, "VALOR_TOTAL"), 10));
            imp(linha_, 153, fr::fmt("#0.0", numero(i, "ICMS")));
            // Wistral gets no IPI column; Fannor prints its own in the branch above.
            if (f_ == Forma::Continuo) imp(linha_, 157, fr::fmt("#0.0", numero(i, "IPI")));
        }
        // Added only after the item's line is claimed, so a break caused by this item carries the
        // sum without it. A break within its further description lines carries the sum with it, as
        // its amount is already on the earlier form.
        transporte_ += numero(i, "VALOR_TOTAL");
        std::string d = av::descricaoItem(i);
        imp(linha_, colDescricao, rtl::copy(d, 1, 45));
        // The first 45 letters share the item's line; the rest takes lines of its own. A
        // description of 100 letters gives pieces from 1, 46 and 91, and a rest made only of
        // blanks takes no line.
        for (int de = 46; resto(d, de); de += 45) {
            proximaLinha();
            imp(linha_, colDescricao, rtl::copy(d, de, 45));
        }
    }

    // Same cutting as for the description, but the first piece claims its line too, so an empty or
    // blank text uses no line at all.
    auto pedacos = [&](const std::string& t, int largura, int coluna) {
        for (int de = 1; resto(t, de); de += largura) {
            proximaLinha();
            imp(linha_, coluna, rtl::copy(t, de, largura));
        }
    };
    pedacos(U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO")), 150, 7);
    data::Query* obs = av::abreDetalhe(owner_, "Q_Observacao", av::sqlObservacoesIcms(kPrograma), seq);
    for (obs->first(); !obs->eof(); obs->next())
        pedacos(U_KALDO::TextoEmLinhaUnica(campo(*obs, "OBSERVACAO")), 145, colDescricao);

    // Only freight type 1 with an amount above zero gets the sentence, as the last moving line;
    // Fannor never prints it.
    if (!fannor && campo(q, "TIPO_FRETE") == "1" && numero(q, "FRETE") > 0) {
        proximaLinha();
        imp(linha_, 11, "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                            fr::fmt("#,###,##0.00", numero(q, "FRETE")));
    }
}

// Writes at fixed lines on whichever form is current when areaMovel ends, hence the last one. Run
// earlier, it would put the totals on a form that may still be carried over.
void Impressao::ultimoFormulario()
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    const bool fannor = f_ == Forma::Fannor;
    const bool wistral = f_ == Forma::Wistral;
    const int l1 = fannor ? 53 : wistral ? 52 : 57;
    const int l2 = fannor ? 56 : wistral ? 54 : 59;
    const int c1[5] = {fannor ? 18 : 19, fannor ? 45 : 50, fannor ? 80 : 85, fannor ? 110 : 115, 145};
    imp(l1, c1[0], valor(q, "BASE_ICMS"));
    imp(l1, c1[1], valor(q, "IMPOSTO_ICMS"));
    imp(l1, c1[2], valor(q, "BASE_ICMS_SUBSTITUICAO"));
    imp(l1, c1[3], valor(q, "VALOR_ICMS_SUBSTITUICAO"));
    imp(l1, c1[4], valor(q, "TOTAL_PRODUTOS"));
    imp(l2, 19, av::caixaFrete(q));
    imp(l2, c1[1], "0,00");
    imp(l2, c1[2], valor(q, "DESPESAS_ACESSORIAS"));
    imp(l2, c1[3], valor(q, "VALOR_TOTAL_IPI"));
    imp(l2, c1[4], valor(q, "VALOR_TOTAL"));

    const int l3 = fannor ? 60 : wistral ? 58 : 63;
    const int l4 = fannor ? 62 : wistral ? 60 : 65;
    const int l5 = fannor ? 65 : wistral ? 62 : 67;
    imp(l3, 3, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(l3, fannor ? 92 : 99, campo(q, "TIPO_FRETE"));
    impF(l3, fannor ? 98 : 107, campo(q, "PLACA_VEICULO"), print::comp12);
    imp(l3, 133, campo(q, "CGC_TRANSPORTADORA"));
    imp(l4, 3, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(l4, fannor ? 80 : 96, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(l4, fannor ? 119 : 127, campo(q, "UF_TRANSPORTADORA"));
    imp(l4, fannor ? 133 : 130, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(l5, 11, campo(q, "QUANTIDADE_VOLUMES"));
    imp(l5, 23, campo(q, "ESPECIE_VOLUMES"));
    imp(l5, fannor ? 117 : 125, direita(fr::fmt("###.00", numero(q, "PESO_BRUTO")), 10));
    imp(l5, fannor ? 145 : 149, direita(fr::fmt("###.00", numero(q, "PESO_LIQUIDO")), 10));

    // Company 15 and invoices with a null SIF get no line. Codes 2 and 6 have a fixed firm name on
    // all three forms, code 9 only on Wistral; elsewhere 9 uses RAZAO_SOCIAL_EMPRESA like the
    // rest.
    const int empresa = int(numero(q, "CODIGO_EMPRESA"));
    if (empresa != 15 && !q.fieldByName("SIF").isNull()) {
        std::string firma = empresa == 2                ? std::string("FRIGORIFICO Tolmira S/A")
                            : empresa == 6              ? std::string("IND. COM. ALIM. Brevasco LTDA")
                            : (wistral && empresa == 9) ? std::string("Zormel. IND. COM. ALIM. LTDA.")
                                                        : campo(q, "RAZAO_SOCIAL_EMPRESA");
        imp(fannor ? 68 : wistral ? 64 : 71, 3, "MERCADORIA PRODUZIDA POR " + firma + " SIF " + campo(q, "SIF"));
    }
    // Takes up to two lines of 70 letters; anything from letter 141 on is not printed.
    if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        const int l = fannor ? 70 : wistral ? 66 : 72;
        std::string t = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        imp(l, 3, rtl::copy(t, 1, 70));
        if (rtl::length(t) > 70) imp(l + 1, 3, rtl::copy(t, 71, 70));
    }
    if (wistral) imp(69, 108, av::numeroNota(nota_));

    data::Query* trib = av::abreDetalhe(owner_, "Q_Tributacao", av::sqlTributacao(kPrograma), seq);
    if (fannor) {
        const int c[5] = {3, 10, 26, 44, 60};
        av::imprimeTributacao(p_, *trib, 70, c);
    } else if (wistral) {
        const int c[5] = {3, 12, 26, 46, 65};
        av::imprimeTributacao(p_, *trib, 68, c);
    } else {
        const int c[5] = {87, 93, 110, 125, 143};
        av::imprimeTributacao(p_, *trib, 71, c);
    }
    trib->close();

    data::Query* ncm = av::abreDetalhe(owner_, "Q_Ncm", av::sqlNcm(kPrograma), seq);
    int k = 0;
    for (ncm->first(); !ncm->eof(); ncm->next(), ++k) {
        std::string t = campo(*ncm, "Codigo_Classificacao") + "-" + campo(*ncm, "Classificacao_Fiscal");
        if (f_ == Forma::Continuo)
            imp(76 + k / 4, 88 + 16 * (k % 4), t);
        else
            imp((fannor ? 73 : 71) + k, 3, t);
    }
    ncm->close();

    // The limit of 60 includes the 9 letters of the label, leaving 51 for the name. It keeps the
    // text clear of the total: from column 40 it ends at 99, before 108.
    const std::string cliente = rtl::copy("Cliente: " + campo(q, "NOME_CLIENTE"), 1, 60);
    const std::string total = "Valor Total: " + valor(q, "VALOR_TOTAL");
    if (fannor) {
        imp(84, 2, cliente);
        imp(84, 68, total);
    } else {
        imp(wistral ? 84 : 85, 40, cliente);
        imp(wistral ? 84 : 85, 108, total);
    }
}

// Column 86 goes by the name of its function.
std::string sqlCabecalho()
{
    // ultimoFormulario reads VALOR_ICMS_SUBSTITUICAO, so the alias made here and the field name
    // there must stay the same.
    return U_KALDO::SubstituiTexto(av::sqlCabecalho(kPrograma), ") IMPOSTO_ICMS_SUBSTITUICAO,",
                                   ") VALOR_ICMS_SUBSTITUICAO,");
}

void Impressao::executa()
{
    av::imprimeMarcando(owner_, p_, cab_, sqlCabecalho(),
                        {.linhas = 88, .colunas = 165, .lpp = print::Oito, .fonte = print::S20cpp, .usaGerenciador = true},
                        [this](double nota) {
                            // Set first because ImprimeCabecalho prints it, also on forms opened
                            // by a later break. The four calls below depend on their order: each
                            // leaves the line state or the current form the next one needs.
                            nota_ = nota;
                            ImprimeCabecalho();
                            primeiroFormulario();
                            areaMovel();
                            ultimoFormulario();
                        },
                        sqlMarcacao());
}

void executa(Forma f, ui::Component* owner, print::MatrixPrinter* printer)
{
    // Called before any Impressao exists, so nothing of this form has been printed when another
    // routine takes over. The result is not used here; if the job is to end there, transfere
    // itself must see to it.
    av::transfere(owner, printer,
                  {{4, Impressao_Nota_Avulsa_Velmora_Kestov},
                   {5, Impressao_Nota_Avulsa_Velmora_Ombrel}});
    Impressao(f, owner, *printer).executa();
}

} // namespace

void Impressao_Nota_Avulsa_Velmora_Continuo(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(Forma::Continuo, owner, printer);
}

void Impressao_Nota_Avulsa_Velmora_Fannor(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(Forma::Fannor, owner, printer);
}

void Impressao_Nota_Avulsa_Velmora_Wistral(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(Forma::Wistral, owner, printer);
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Velmora_Continuo;
using printing::Impressao_Nota_Avulsa_Velmora_Fannor;
using printing::Impressao_Nota_Avulsa_Velmora_Wistral;

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora_continuo, Impressao_Nota_Avulsa_Velmora_Continuo)
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora_fannor, Impressao_Nota_Avulsa_Velmora_Fannor)
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_velmora_wistral, Impressao_Nota_Avulsa_Velmora_Wistral)
