// Loose invoices on the Mivrel group's continuous form: numbered at print time when the
// form is controlled, items carried over further forms; companies 3 and 7 go to the
// Quindral and Nubrask forms.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/NumeracaoAvulsa.h"

namespace printing {

// Prints loose invoices one after another from a single header query, on a form chosen by company.
// The entry function offers companies 3 and 7 the two functions declared here; the Mivrel form
// itself is the work of one Impressao object, which opens the printer, loads the headers and loops
// over them. An invoice gets its number first, then its heading, items and footer, and is closed
// if it had not been printed before. These steps share the current header row, the line cursor and
// the carry-over state, so their order matters: the item step also decides which text the footer
// prints.
void Impressao_Nota_Avulsa_Quindral(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Nubrask(ui::Component* owner, print::MatrixPrinter* printer);

void Impressao_Nota_Avulsa_Mivrel(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

// The zeros in the mask force one digit before the decimal sign and two after it, so a zero amount
// still prints as an amount instead of a blank box.
const char* const kValor = "###,###,##0.00";
// Handed to the numbering and closing calls, so that their SQL can carry the same tag as the
// queries in this file.
const char* const kComentario = "/*PRG #6418*/ ";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }

// The number's decimal text, its last 6 characters when longer.
std::string numeroImpresso(double n)
{
    // The start position counts from 1: for 1234567 the length is 7, the copy starts at 2 and
    // gives 234567, while 1234 is returned whole.
    std::string t = rtl::floatToStr(n);
    int tamanho = rtl::length(t);
    return tamanho > 6 ? rtl::copy(t, tamanho - 5, 6) : t;
}

// The invoices to print are those whose numbers stand in KALDO.CLAUSULA_IN under key 0, so that
// list must be filled before the run. With a rural property on the invoice, address, city,
// postcode, state and registration come from the property and the district stays null; otherwise
// they come from ENTIDADE, where state EX blanks most of them. CONFIG_KALDO is cross joined
// without a condition, so it must hold exactly one row: none would empty the result and two would
// print the invoices twice.
const char* const kCabecalho =
    "SELECT /*PRG #6418*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SITUACAO,"
    " NOTA_SAIDA.CODIGO_EMPRESA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.TOTAL_PRODUTOS,"
    " NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS, NOTA_SAIDA.PESO_BRUTO,"
    " NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.PLACA_VEICULO,"
    " NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS,"
    " CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,"
    " ENTIDADE.NOME NOME_CLIENTE, CLIENTE.TIPO_PESSOA,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO"
    "   ELSE PROPRIEDADE_RURAL.NOME || '-' || PROPRIEDADE_RURAL.ENDERECO END ENDERECO_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.BAIRRO END BAIRRO_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.CIDADE ELSE C.DESCRICAO END CIDADE_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.CEP"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.CEP END CEP_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN C.UF"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.UF END UF_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.INSCRICAO_ESTADUAL"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.RG_INSCRICAO END INSCRICAO_ESTADUAL_CLIENTE,"
    " CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.FONE END FONE_CLIENTE,"
    " CASE WHEN CONFIG_KALDO.CALCULO_FATURAMENTO IN ('METODO_C')"
    "   THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL"
    "        ELSE REPLACE(REPLACE(REPLACE(ENTIDADE.CPF_CNPJ, '.', ''), '-', ''), '/', '') END"
    "   ELSE CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CGC END END CGC_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'"
    "   ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,"
    " TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"
    " TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,"
    " TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,"
    " KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,"
    " KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,"
    " KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,"
    " KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,"
    " CASE WHEN KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) = 0 THEN NOTA_SAIDA.VALOR_IPI"
    "   ELSE KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) END VALOR_TOTAL_IPI"
    " FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA"
    " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
    " LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA"
    "   ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA"
    " LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE"
    "   ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE"
    " JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO"
    "   ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
    " LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PROPRIEDADE_RURAL"
    "   ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL"
    " LEFT JOIN KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE"
    " LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PROPRIEDADE_RURAL.CEP"
    " LEFT JOIN KALDO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE"
    " CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO"
    " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"
    "   AND NOTA_SAIDA.ORIGEM = 'M'";

// Unit code '0' zeroes the quantity and unit price but leaves the item's total as stored. The
// outer joins keep items that have no product, whose observation and lot flag then come back null.
const char* const kItens =
    "SELECT /*PRG #6418*/ NS.CODIGO_PRODUTO, NS.DESCRICAO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END QUANTIDADE, NS.PESO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,"
    " NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA, NS.CODIGO_UNIDADE_MEDIDA,"
    " P.OBSERVACAO, M.UTILIZA_LOTE_VALIDADE, L.DESCRICAO NOME_LINHA"
    " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
    " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
    " LEFT JOIN KALDO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"
    " LEFT JOIN KALDO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"
    " ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO";

// One object serves the whole run, so what belongs to a single invoice has to be set again on each
// turn of the loop in executa. The unnamed namespace lets the Nubrask file have its own class of
// the same name without a clash.
class Impressao {
public:
    Impressao(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void impF(int l, int c, const std::string& t, print::Fonte f) { p_.ImpF(l, c, t, {f}); }
    double numera();
    void clientes(bool comInscricao);
    void VerificaQuebraPagina();
    void itens();
    void rodape();

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until executa opens the header query; the other methods dereference it unchecked and
    // read whichever row it stands on.
    data::Query* cab_ = nullptr;
    // Built from p_, so it must stay declared below it, since members are initialised in
    // declaration order. The same object numbers and closes the invoices of the run.
    printing::Numerador numerador_{p_};

    // Stays 0 when the form is not controlled, because numera then returns this very value.
    double nota_ = 0;
    std::string documento_;
    // Form row on which the next item line goes; the footer uses fixed rows instead.
    int linha_ = 0;
    // Thirteen item rows from row 22 end at row 34, which keeps them above the body observations
    // that start at row 36.
    av::Transporte t_{.capacidade = 13, .linhaItens = 22};
    // Set by itens and read by rodape, so the items must be printed first.
    bool lote_ = false;
};

// The invoice's number (controla_formulario 0): its own when printed already, else the
// company's next number, the invoice numbered with it in the run's transaction.
double Impressao::numera()
{
    const data::Query& q = *cab_;
    data::Value controla = U_KALDO::ConfigValue("controla_formulario");
    // A null setting counts as not controlled, like a non-zero one. In both cases no number is
    // taken from the company's sequence.
    if (controla.isNull() || data::valueAsFloat(controla) != 0) return nota_;
    // A reprint keeps the stored number and must not reach the call below, which would use up a
    // new one.
    if (fr::jaImpressa(q)) return numero(q, "NOTA_SAIDA");
    return av::numera(numerador_, owner_, q, kComentario);
}

// The heading block shared by first and continuation forms. The flag is true on the first form and
// false on the others, which leaves out the state registration and saves its database call.
void Impressao::clientes(bool comInscricao)
{
    const data::Query& q = *cab_;
    imp(10, 2, campo(q, "NOME_CLIENTE"));
    imp(10, 63, documento_);
    imp(10, 86, fr::data(q, "DATA_EMISSAO"));
    imp(12, 2, campo(q, "ENDERECO_CLIENTE"));
    imp(12, 48, campo(q, "BAIRRO_CLIENTE"));
    imp(12, 73, campo(q, "CEP_CLIENTE"));
    imp(12, 86, fr::data(q, "DATA_SAIDA"));
    imp(14, 2, campo(q, "CIDADE_CLIENTE"));
    imp(14, 45, campo(q, "FONE_CLIENTE"));
    imp(14, 59, campo(q, "UF_CLIENTE"));
    if (comInscricao) {
        // The database function formats the registration by person type and state, and gets the
        // state chosen by the header query, so a rural property's registration goes with the
        // property's own state.
        data::Value inscricao = U_KALDO::detail::valor(
            {"Select /*PRG #6418*/ kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) "
             "INSCRICAO_ESTADUAL_CLIENTE From DUAL "},
            {{"inscricao", data::Value(campo(q, "INSCRICAO_ESTADUAL_CLIENTE"))},
             {"tipo_pessoa", data::Value(campo(q, "TIPO_PESSOA"))},
             {"uf", data::Value(campo(q, "UF_CLIENTE"))}});
        imp(14, 63, data::valueAsString(inscricao));
    }
}

// Called once the counters include the line about to be printed, and before that line is printed.
// The lambda holds what a change of form needs; whether one is due is left to quebra, from the
// counters in t_.
void Impressao::VerificaQuebraPagina()
{
    t_.quebra(p_, linha_, false, [&] {
        // What comes before Novapagina still lands on the form being left: its total boxes are
        // cancelled and the invoice number goes at its foot. What follows belongs to the new form.
        fr::anulaCaixasMivrel(p_, 3);
        imp(63, 5, numeroImpresso(nota_));
        p_.Novapagina();
        const data::Query& q = *cab_;
        imp(2, 63, "XX");
        imp(2, 86, fr::fmt("000000", nota_));
        // Unlike the first form, a continuation puts the code before the description, and the cut
        // to 25 characters covers both: a code of 5 characters and the dash leave 19 for the
        // description.
        imp(7, 1, rtl::copy(campo(q, "CODIGO_NATUREZA_OPERACAO") + "-" + campo(q, "DESCRICAO_NATUREZA_OPERACAO"),
                            1, 25));
        imp(7, 33, campo(q, "CODIGO_NATUREZA_OPERACAO"));
        clientes(false);
    });
}

// Goes through the items twice: first to count lines and look for lot-controlled products, then,
// after rewinding the same query, to print them.
void Impressao::itens()
{
    data::Query* i = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    lote_ = false;
    for (i->first(); !i->eof(); i->next()) {
        const auto& obs = i->fieldByName("OBSERVACAO");
        if (obs.isNull()) {
            t_.linhasItens += 1;
        } else {
            // A long observation counts as two lines, split at the 55 characters that the printing
            // pass below puts on the first one: 55 count as one, 56 as two.
            t_.linhasItens += rtl::length(obs.asString()) > 55 ? 2 : 1;
            // One such item is enough to switch the footer to the packaging declaration. The flag
            // is looked at just for items that have an observation.
            if (campo(*i, "UTILIZA_LOTE_VALIDADE") == "S") lote_ = true;
        }
    }
    t_.folhas = std::ceil(t_.linhasItens / 13);

    // This 22 and the 13 above repeat linhaItens and capacidade in t_, so a change to the item
    // area must be made in both places.
    linha_ = 22;
    for (i->first(); !i->eof(); i->next()) {
        t_.valor += numero(*i, "VALOR_TOTAL");
        ++t_.linhasPagina;
        // An item without a product leaves the code column blank, and the rest of its line prints
        // as usual.
        if (!i->fieldByName("CODIGO_PRODUTO").isNull())
            imp(linha_, 1, av::AlinhaDireita(fr::fmt("#####", numero(*i, "CODIGO_PRODUTO")), 5));
        imp(linha_, 48, campo(*i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha_, 52, rtl::copy(campo(*i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(linha_, 53, av::AlinhaDireita(fr::fmt("00#.###", numero(*i, "QUANTIDADE")), 7));
        imp(linha_, 65, av::AlinhaDireita(fr::fmt("###,##0.0000", numero(*i, "VALOR_UNITARIO")), 8));
        imp(linha_, 79, av::AlinhaDireita(fr::fmt(kValor, numero(*i, "VALOR_TOTAL")), 10));
        imp(linha_, 94, fr::fmt("#0", numero(*i, "ICMS")));
        std::string d = av::descricaoItem(*i);
        imp(linha_, 7, rtl::copy(d, 1, 36));
        // The description continues in pieces of 36, at most four after the first, so text beyond
        // 180 characters is dropped. With 80 characters, k = 1 prints 37 to 72, k = 2 prints 73 to
        // 80, and k = 3 stops because 80 is not above 108.
        for (int k = 1; k <= 4 && rtl::length(d) > 36 * k; ++k) {
            ++linha_;
            ++t_.linhasPagina;
            t_.linhasItens += 1;
            // The check must come between counting the line and printing it, so that a
            // continuation that no longer fits goes to the next form.
            VerificaQuebraPagina();
            imp(linha_, 7, rtl::copy(d, 36 * k + 1, 36));
        }
        const auto& obs = i->fieldByName("OBSERVACAO");
        ++linha_;
        if (!obs.isNull()) {
            std::string o = obs.asString();
            ++t_.linhasPagina;
            VerificaQuebraPagina();
            impF(linha_, 7, rtl::copy(o, 1, 55), print::comp17);
            ++linha_;
            if (rtl::length(o) > 55) {
                ++t_.linhasPagina;
                VerificaQuebraPagina();
                // The second line takes up to 100 characters from position 56, so an observation
                // is cut after 155.
                impF(linha_, 7, rtl::copy(o, 56, 100), print::comp17);
                ++linha_;
            }
        }
        VerificaQuebraPagina();
    }
}

// Runs once per invoice, after its items, so the real totals stand on the last form while the
// forms before it have their boxes cancelled.
void Impressao::rodape()
{
    const data::Query& q = *cab_;
    std::string b = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO"));
    // Up to four lines of 90 on rows 36 to 39. A text of 200 characters gives 1 to 90, 91 to 180
    // and 181 to 200; an empty one prints nothing, as 0 is not above 0.
    for (int k = 0; k < 4 && rtl::length(b) > 90 * k; ++k) imp(36 + k, 7, rtl::copy(b, 90 * k + 1, 90));

    auto valor = [&](const char* c) { return fr::fmt(kValor, numero(q, c)); };
    imp(42, 8, valor("BASE_ICMS"));
    imp(42, 24, valor("IMPOSTO_ICMS"));
    imp(42, 50, "0,00");
    imp(42, 70, "0,00");
    imp(42, 82, valor("TOTAL_PRODUTOS"));
    imp(44, 8, valor("FRETE"));
    imp(44, 24, "0,00");
    imp(44, 50, valor("DESPESAS_ACESSORIAS"));
    imp(44, 70, valor("VALOR_TOTAL_IPI"));
    imp(44, 82, valor("VALOR_TOTAL"));
    imp(47, 4, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(47, 58, campo(q, "TIPO_FRETE"));
    imp(47, 60, campo(q, "PLACA_VEICULO"));
    imp(47, 75, campo(q, "CGC_TRANSPORTADORA"));
    imp(49, 4, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(49, 48, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(49, 71, campo(q, "UF_TRANSPORTADORA"));
    imp(49, 75, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(51, 10, campo(q, "QUANTIDADE_VOLUMES"));
    imp(51, 20, campo(q, "ESPECIE_VOLUMES"));
    imp(51, 72, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(51, 85, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));

    // The declaration and the additional observations share the rows from 54 down, so with a
    // lot-controlled item the observations are not printed.
    if (lote_) {
        // The packaging declaration in lines of 60 (the last of 40), each after the first led by a blank.
        int k = 0;
        for (const std::string& parte : fr::declaracaoEmbalagem()) {
            impF(54 + k, 2, (k > 0 ? " " : "") + parte, print::comp17);
            ++k;
        }
    } else if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string a = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        // Up to 42 characters fit on one line in the normal font. Longer text goes in the smaller
        // font over at most four lines of 42, so 100 characters take three lines and anything past
        // 168 is left out.
        if (rtl::length(a) <= 42) {
            imp(54, 1, a);
        } else {
            for (int k = 0; k < 4 && rtl::length(a) > 42 * k; ++k)
                impF(54 + k, 1, rtl::copy(a, 42 * k + 1, 42), print::comp12);
        }
    }
}

void Impressao::executa()
{
    av::preparaPagina(p_, {.linhas = 66, .colunas = 166, .lpp = {}, .fonte = print::S12cpp, .usaGerenciador = {}});
    p_.Abrir();
    // Setup comes before the header query and the numbering, so a refused setup uses up no invoice
    // number. No return follows the abort call, so the method relies on it not coming back.
    if (!p_.Setup()) {
        fr::abortaSilencioso();
    }
    cab_ = av::abreCabecalho(owner_, kCabecalho);

    // Each invoice is numbered and closed in the run's transaction, which commits as the job
    // goes out (also from its preview); a job that does not go out gives the numbers back.
    while (!cab_->eof()) {
        const data::Query& q = *cab_;
        // The object is reused between invoices and itens keeps adding to the value and line
        // counts in t_, so this has to come before it.
        t_.inicia();
        nota_ = numera();
        // Kept in a member because continuation forms print it again through clientes.
        documento_ = fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE"));

        imp(2, 63, "XX");
        imp(7, 1, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 25));
        imp(7, 33, campo(q, "CODIGO_NATUREZA_OPERACAO"));
        clientes(true);

        av::imprimeQuatroTitulos(p_, q, 17, "/*PRG #6418*/");

        itens();
        rodape();
        // Must run before next, because q refers to the query and not to a copy of the row: after
        // the move it would read the following invoice. Reprints are not closed again.
        if (!fr::jaImpressa(q)) av::fecha(numerador_, owner_, q, kComentario);
        cab_->next();
        // Advancing first and then testing for the end puts a form feed between invoices but none
        // after the last.
        if (!cab_->eof()) p_.Novapagina();
    }
    cab_->close();
    p_.Fechar();
}

} // namespace

void Impressao_Nota_Avulsa_Mivrel(ui::Component* owner, print::MatrixPrinter* printer)
{
    // The company is looked at before executa opens the printer, so no Mivrel page has been
    // started when the run goes to another form.
    av::transfere(owner, printer,
                  {{3, Impressao_Nota_Avulsa_Quindral},
                   {7, Impressao_Nota_Avulsa_Nubrask}});
    Impressao(owner, *printer).executa();
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Mivrel;

// The macro stands outside the namespace, and the using declaration above lets it name the
// function without a qualifier.
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_mivrel, Impressao_Nota_Avulsa_Mivrel)
