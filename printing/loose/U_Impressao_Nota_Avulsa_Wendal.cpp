// Loose invoices on the Wendal form: the host's print dialog first, numbered when the form
// numbering is on, per-company print options, items carried over further forms.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/NumeracaoAvulsa.h"

namespace printing {

// Prints the selected invoices on the Wendal form, using further forms when the items overflow.
// The entry point builds one Impressao, whose executa() asks for confirmation, opens the printer
// and the header query, and hands over to imprimeNotas(). For each header row that loop settles
// the number and the company's options, runs cabecalho(), itens() and rodape() in that order, and
// then records a first printing. The steps share the current header row, the number, the print row
// and the carry-over counters through members, so number and options must be set before the first
// field is printed.
void Impressao_Nota_Avulsa_Wendal(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

// Reads from the row the query stands on at the moment of the call, so values are needed before
// next() moves it.
std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
std::string direita(const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); }

// The invoices come from the ids stored in CLAUSULA_IN under key 0, limited to origin 'M'. A rural
// property on the invoice wins over the customer's own address, postal code, state and
// registration, and leaves the district null. Otherwise state 'EX' blanks the postal code, state
// and registration; phone and tax number are blanked for 'EX' with or without a property. The IPI
// total falls back to the invoice's own VALOR_IPI when the function gives null or zero.
// CONFIG_KALDO is cross joined, so it has to hold exactly one row for each invoice to come out
// once.
const char* const kCabecalho =
    "SELECT /*PRG# 4453*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SITUACAO,"
    " NOTA_SAIDA.CODIGO_EMPRESA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.VALOR_TOTAL,"
    " NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.FRETE, NOTA_SAIDA.ALIQUOTA_FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,"
    " NOTA_SAIDA.ID_PROPRIEDADE_RURAL,"
    " NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES,"
    " NOTA_SAIDA.PLACA_VEICULO, NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS,"
    " CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,"
    " ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE, CLIENTE.TIPO_PESSOA,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO"
    "   ELSE PROPRIEDADE_RURAL.ENDERECO || ' ' || PROPRIEDADE_RURAL.NUMERO END ENDERECO_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.BAIRRO END BAIRRO_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.CIDADE ELSE C.DESCRICAO END CIDADE_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.CEP"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.CEP END CEP_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN C.UF"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.UF END UF_CLIENTE,"
    " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.INSCRICAO_PRODUTOR"
    "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.RG_INSCRICAO END INSCRICAO_CLIENTE,"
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
    " CASE WHEN NVL(KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA), 0) = 0 THEN NOTA_SAIDA.VALOR_IPI"
    "   ELSE KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) END VALOR_TOTAL_IPI,"
    " KALDO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_SUBSTITUICAO,"
    " KALDO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS_SUBSTITUICAO"
    " FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA"
    " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
    " LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA"
    "   ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA"
    " JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO"
    "   ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
    " LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PROPRIEDADE_RURAL"
    "   ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL"
    " LEFT JOIN KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE"
    " LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PROPRIEDADE_RURAL.CEP"
    " LEFT JOIN KALDO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE"
    " CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO"
    " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"
    "   AND NOTA_SAIDA.ORIGEM = 'M'";

// Unit code '0' turns both quantity and unit price into 0, while the line total is kept. The order
// by item sequence fixes the printing order, and with it the items that end up on a continuation
// form.
const char* const kItens =
    "SELECT /*PRG# 4453*/ TO_CHAR(CODIGO_PRODUTO, '9999999') CODIGO_PRODUTO, DESCRICAO,"
    " CASE WHEN CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE QUANTIDADE END QUANTIDADE, PESO,"
    " CASE WHEN CODIGO_UNIDADE_MEDIDA <> '0' THEN VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,"
    " VALOR_TOTAL, INSS, IRRF, IPI, ICMS, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, IPI_VALOR"
    " FROM KALDO_MAT.ITEM_NOTA_SERVICO"
    " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"
    " ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO";

// Printed state and number of the invoice, its titles renumbered (a title without "-"
// takes the number alone) and the company's sequence; the run's numbering commits it.
const std::string kFechamento =
    std::string("BEGIN"
                " UPDATE /*PRG# 4453*/ KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', NOTA_SAIDA = :nota"
                "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
                " UPDATE KALDO_FIN.TITULO_RECEBER"
                "    SET NUMERO_TITULO = TO_CHAR(:nota) ||"
                "        CASE WHEN INSTR(NUMERO_TITULO, '-') > 0 THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) END"
                "  WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER"
                "         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida); ") +
    AVANCA_CONTADOR + " END;";

// One object serves a whole run. The members below cab_ hold values of the invoice being printed
// and are set again for each header row, while the printer is only borrowed and must outlive the
// object.
class Impressao {
public:
    Impressao(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void cabecalho();
    void VerificaQuebraPagina();
    void itens();
    void rodape();
    // Every invoice of the header query on its forms; one printed for the first time is marked
    // with its number in the run's transaction.
    void imprimeNotas(Numerador& numerador);

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until executa() opens the header query. The printing methods dereference it without a
    // test, so they may run only after that.
    data::Query* cab_ = nullptr;
    // The number printed on the forms and later stored: the one on the row, or a fresh one from
    // the numbering.
    double nota_ = 0;
    int tipoNota_ = 0;
    // Selects the item column layout and shifts two of the totals in rodape().
    bool ipi_ = false;
    int linha_ = 0;
    // The capacity of 14 is the same figure itens() divides by to work out the number of forms, so
    // the two must change together.
    av::Transporte t_{.capacidade = 14, .linhaItens = 26, .colunaDe = 10, .textoDe = "DE TRANSPORTE .....  ", .linhaAntesA = true, .linhaAntesDe = true};
};

// Fills the top of a form from the current header row. It runs once at the start of an invoice and
// again from VerificaQuebraPagina() for each continuation form, so it must not change any state.
void Impressao::cabecalho()
{
    const data::Query& q = *cab_;
    // Types other than 1 and 3 print no mark, including the 0 used when the company has no
    // parameters row.
    if (tipoNota_ == 1 || tipoNota_ == 3) imp(8, 105, "XX");
    p_.ImpF(7, 148, fr::fmt("000000", nota_), {print::expandido});
    // Cutting the text at 40 characters ends it before column 48, where the operation code starts
    // on the same row.
    p_.ImpF(14, 5, rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40), {print::comp17});
    imp(14, 48, campo(q, "CODIGO_NATUREZA_OPERACAO"));
    imp(17, 5, campo(q, "NOME_CLIENTE"));
    imp(17, 115, fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE")));
    imp(17, 150, fr::data(q, "DATA_EMISSAO"));
    imp(19, 5, campo(q, "ENDERECO_CLIENTE"));
    imp(19, 85, campo(q, "BAIRRO_CLIENTE"));
    imp(19, 128, campo(q, "CEP_CLIENTE"));
    imp(19, 150, fr::data(q, "DATA_SAIDA"));
    imp(21, 5, campo(q, "CIDADE_CLIENTE"));
    imp(21, 70, campo(q, "FONE_CLIENTE"));
    imp(21, 98, campo(q, "UF_CLIENTE"));
    // A person of type "F" with no rural property prints ISENTO. With a property, the registration
    // is the producer's one chosen by the header query.
    const bool isento = campo(q, "TIPO_PESSOA") == "F" && q.fieldByName("ID_PROPRIEDADE_RURAL").isNull();
    imp(21, 120, isento ? std::string("ISENTO") : campo(q, "INSCRICAO_CLIENTE"));
}

// Called after each printed body line. itens() never moves linha_ itself but leaves that to
// t_.quebra, which also receives the steps for turning a form. Those steps finish the old form
// first, then feed the page, then repeat the header; in another order the asterisks would land on
// the new form.
void Impressao::VerificaQuebraPagina()
{
    t_.quebra(p_, linha_, false, [&] {
        // Rows 45 and 47 are the totals rows of rodape(). A form that is continued shows asterisks
        // there, as the amounts belong on the last form.
        for (int l : {45, 47})
            for (int c : {26, 60, 90, 120, 148}) imp(l, c, "******");
        // These rows and columns mirror the carrier and volume fields of rodape(), so a field
        // moved there has to be moved here as well.
        av::asteriscos(p_, {{50, 9, 16}, {50, 94, 2}, {50, 103, 8}, {50, 138, 8}, {52, 9, 16},
                            {52, 79, 16}, {52, 122, 3}, {52, 138, 9}, {54, 20, 3}, {54, 34, 5},
                            {54, 130, 7}, {54, 152, 7}});
        // Same place as in rodape(), so continued and last forms alike carry the number at the
        // foot.
        p_.ImpF(68, 107, fr::fmt("000000", nota_), {print::expandido});
        p_.Novapagina();
        cabecalho();
    });
}

// Prints the items of the current invoice, wrapping long descriptions over extra rows, and keeps
// the line counters and running total in t_ up to date for the page break.
void Impressao::itens()
{
    data::Query* i = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    t_.linhasItens = i->recordCount();
    // Worked out from the item rows alone, before any description has wrapped; the wrapped rows
    // are added to linhasItens further down.
    t_.folhas = std::ceil(t_.linhasItens / 14);
    linha_ = 28;
    for (i->first(); !i->eof(); i->next()) {
        // The line is counted before it is printed, so the break check at the end of the loop
        // already includes it.
        ++t_.linhasPagina;
        imp(linha_, 5, av::AlinhaDireita(campo(*i, "CODIGO_PRODUTO"), 7));
        const std::string peso = direita(fr::fmt("#,###,###.000", numero(*i, "PESO")), 12);
        const std::string qtd = direita(fr::fmt("00#.###", numero(*i, "QUANTIDADE")), 7);
        const std::string unit = direita(fr::fmt(kValor, numero(*i, "VALOR_UNITARIO")), 10);
        const std::string total = direita(fr::fmt(kValor, numero(*i, "VALOR_TOTAL")), 10);
        const std::string icms = fr::fmt("##0.00", numero(*i, "ICMS"));
        // With the IPI columns the unit starts at 92 and the quantity at 95, so a fourth character
        // would run into the quantity.
        const std::string unidade = rtl::copy(campo(*i, "CODIGO_UNIDADE_MEDIDA"), 1, 3);
        // Without IPI the figures are spread out to column 159. With it they move left so that the
        // IPI rate fits at 148 and its value at 154.
        if (!ipi_) {
            imp(linha_, 77, peso);
            imp(linha_, 92, campo(*i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 97, unidade);
            imp(linha_, 105, qtd);
            imp(linha_, 121, unit);
            imp(linha_, 147, total);
            imp(linha_, 159, icms);
        } else {
            imp(linha_, 70, peso);
            imp(linha_, 86, campo(*i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 92, unidade);
            imp(linha_, 95, qtd);
            imp(linha_, 103, unit);
            imp(linha_, 127, total);
            imp(linha_, 142, icms);
            imp(linha_, 148, fr::fmt("##0.00", numero(*i, "IPI")));
            imp(linha_, 154, direita(fr::fmt("##0.00", numero(*i, "IPI_VALOR")), 8));
        }
        // Added before the break checks below, so a form turned in the middle of this item's
        // description already counts its value.
        t_.valor += numero(*i, "VALOR_TOTAL");
        std::string d = av::descricaoItem(*i);
        // From column 15, 53 characters end at column 67, short of the weight that starts at 70 in
        // the IPI layout.
        imp(linha_, 15, rtl::copy(d, 1, 53));
        // At most three further rows, so text past character 212 is not printed. A description of
        // 120 characters passes for k = 1 and 2 (120 > 53, 120 > 106) and stops at k = 3, giving
        // three rows in all.
        for (int k = 1; k <= 3 && rtl::length(d) > 53 * k; ++k) {
            ++t_.linhasPagina;
            t_.linhasItens += 1;
            // Both counters are raised first so that the check sees the extra row. The check may
            // turn the form, so the piece is printed after it, at whatever row linha_ then holds.
            VerificaQuebraPagina();
            imp(linha_, 15, rtl::copy(d, 53 * k + 1, 53));
        }
        VerificaQuebraPagina();
    }
}

// Runs once for each invoice, after itens(), and so lands on its last form. Rows are fixed down to
// the tax block; from row 61 on, linha_ tracks how far the optional texts have gone.
void Impressao::rodape()
{
    const data::Query& q = *cab_;
    const data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    const data::Value empresa = q.fieldValue("CODIGO_EMPRESA");
    std::string b = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO"));
    // A text of 121 to 150 characters takes the second branch although row 41 holds it all; row 42
    // then gets an empty string.
    if (rtl::length(b) <= 120) {
        imp(41, 9, b);
    } else {
        imp(41, 9, rtl::copy(b, 1, 150));
        imp(42, 9, rtl::copy(b, 151, 300));
    }

    auto valor = [&](const char* c) { return fr::fmt(kValor, numero(q, c)); };
    // Where a substitution base exists, the invoice's own ICMS base and value are shown as 0,00,
    // unless the company's activity is "SOAP". A substitution base of 500,00 in another activity
    // thus prints zeros at columns 26 and 60, and the real figures in the substitution columns.
    const bool zeraIcms = numero(q, "BASE_ICMS_SUBSTITUICAO") > 0 &&
                          U_KALDO::RamoAtividadeEmpresa(std::llround(numero(q, "CODIGO_EMPRESA"))) != "SOAP";
    imp(45, 26, zeraIcms ? std::string("0,00") : valor("BASE_ICMS"));
    imp(45, 60, zeraIcms ? std::string("0,00") : valor("IMPOSTO_ICMS"));
    imp(45, 85, valor("BASE_ICMS_SUBSTITUICAO"));
    imp(45, ipi_ ? 116 : 120, valor("IMPOSTO_ICMS_SUBSTITUICAO"));
    imp(45, 148, valor("TOTAL_PRODUTOS"));
    imp(47, 26, valor("FRETE"));
    imp(47, 60, "0,00");
    imp(47, 85, valor("DESPESAS_ACESSORIAS"));
    imp(47, ipi_ ? 116 : 120, valor("VALOR_TOTAL_IPI"));
    imp(47, 148, valor("VALOR_TOTAL"));

    imp(50, 9, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(50, 94, campo(q, "TIPO_FRETE"));
    p_.ImpF(50, 103, campo(q, "PLACA_VEICULO"), {print::comp12});
    imp(50, 138, campo(q, "CGC_TRANSPORTADORA"));
    imp(52, 9, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(52, 79, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(52, 122, campo(q, "UF_TRANSPORTADORA"));
    imp(52, 138, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(54, 20, campo(q, "QUANTIDADE_VOLUMES"));
    imp(54, 34, campo(q, "ESPECIE_VOLUMES"));
    imp(54, 130, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(54, 152, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));

    auto par = U_KALDO::detail::abre({" select /*PRG# 4453*/ percentual_base, imprime_frete_nota from kaldo_ven.parametros ",
                                      "  where codigo_empresa = :codigo_empresa "},
                                     {{"codigo_empresa", empresa}});
    // A company with no parameters row gets zeros and so takes the tax table branch below. Both
    // values are copied out before reset() lets the query go.
    par->first();
    const double percentual = par->eof() ? 0 : numero(*par, "percentual_base");
    const double imprimeFrete = par->eof() ? 0 : numero(*par, "imprime_frete_nota");
    par.reset();
    // Both conditions are needed for the freight text: a positive percentage and the flag set to
    // 1.
    if (percentual > 0 && imprimeFrete == 1) {
        const double frete = numero(q, "FRETE");
        // With freight 1000, percentage 80 and rate 12, the base is 1000 * 80 / 100 = 800 and the
        // ICMS printed below is 12 * 800 / 100 = 96.
        const double base = frete * percentual / 100;
        const auto moeda = [](double v) { return direita(fr::fmt("#,###,##0.00", v), 12); };
        imp(57, 10, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
        imp(58, 10, "VALOR DA PRESTACAO R$        " + moeda(frete));
        imp(59, 10, "BASE DE CALCULO    R$        " + moeda(base));
        imp(60, 10, "ICMS A SER RETIDO  R$        " + moeda(numero(q, "ALIQUOTA_FRETE") * base / 100));
        imp(61, 10, "RESPONSAVEL PELO ICMS - XIMBER EXPORT. DE ALIM. E LOGISTICA LTDA.");
    } else {
        imp(57, 10, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota");
        // Row 57 holds the headings. The loop advances before printing, so the first tax row goes
        // to 58.
        linha_ = 57;
        // DISTINCT works on the truncated operation code, so rows that differ only in its
        // decimals, with equal amounts and text, print once.
        data::Query* t = av::novaConsulta(
            owner_, "Q_Natureza",
            "SELECT /*PRG# 4453*/ DISTINCT TRUNC(CODIGO_NATUREZA_OPERACAO) CODIGO_NATUREZA_OPERACAO, BASE_CALCULO,"
            " ALIQUOTA, IMPOSTO_DEBITADO, SUBSTR(OBSERVACOES,1,20) OBSERVACAO"
            " FROM KALDO_FIS.TRIBUTACAO_SAIDA"
            " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CODIGO_TIPO_IMPOSTO = 1"
            " AND CODIGO_TIPO_TRIBUTACAO = 1");
        t->paramByName("SEQUENCIAL_NOTA_SAIDA").setValue(seq);
        t->open();
        for (t->first(); !t->eof(); t->next()) {
            ++linha_;
            imp(linha_, 10, direita(campo(*t, "CODIGO_NATUREZA_OPERACAO"), 7));
            imp(linha_, 19, direita(fr::fmt("#,###,##0.00", numero(*t, "BASE_CALCULO")), 12));
            imp(linha_, 32, Rotinas::PadRightSpaces(campo(*t, "OBSERVACAO"), 22));
            imp(linha_, 57, direita(fr::fmt("#,###,##0.00", numero(*t, "IMPOSTO_DEBITADO")), 12));
            imp(linha_, 74, fr::fmt("##0.00", numero(*t, "ALIQUOTA")));
        }
    }

    // Set afresh because the freight text and the tax table leave linha_ at different values.
    linha_ = 61;
    if (!q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string a = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        imp(linha_, 1, rtl::copy(a, 1, 80));
        // Up to four rows of 80, so 320 characters at most. A text of 200 characters uses rows 61
        // to 63, since 200 > 160 but not 240.
        for (int k = 1; k <= 3 && rtl::length(a) > 80 * k; ++k) imp(++linha_, 1, rtl::copy(a, 80 * k + 1, 80));
    }
    // The inner SUM returns one row even when nothing matches, with null amounts. The outer
    // condition drops it when the tax is null or zero, which is what makes the eof() test below
    // mean "nothing to print". For companies other than 6 the result is empty.
    auto base6 = U_KALDO::detail::abre(
        {"SELECT * FROM (SELECT SUM(base_calculo) base_calculo, SUM(t.imposto_debitado) imposto_debitado",
         "  FROM kaldo_mat.nota_saida n, kaldo_fis.tributacao_saida t",
         " WHERE n.sequencial_nota_saida = t.sequencial_nota_saida AND t.codigo_tipo_imposto = 1",
         "   AND n.codigo_empresa = 6 AND n.sequencial_nota_saida = :sequencial_nota_saida)",
         " WHERE imposto_debitado > 0"},
        {{"sequencial_nota_saida", seq}});
    base6->first();
    if (!base6->eof()) {
        ++linha_;
        imp(linha_, 10, "BASE ICMS(R$ " + fr::fmt("##,###,##0.00", numero(*base6, "base_calculo")) + ")");
    }
    base6.reset();
    // With four rows of notes and the ICMS base line this reaches row 66, still above the number
    // at 68.
    ++linha_;
    imp(linha_, 10, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO.");
    p_.ImpF(68, 107, fr::fmt("000000", nota_), {print::expandido});
    if (numero(q, "CODIGO_EMPRESA") == 60) imp(69, 115, "Pedido No. - " + campo(q, "SEQUENCIAL_PEDIDO"));
}

// Drives a whole run. The printer has to be open before the numbering is created and forms are
// printed, and is closed only after the last invoice.
void Impressao::executa()
{
    // Declining here leaves before the printer or any query is opened.
    if (!av::confirma(owner_)) return;
    // The form goes to the preview, as the layout asks: its invoices are numbered and marked
    // only when printed from there, which commits them; closed without printing, the numbers
    // are given back.
    p_.OpcoesPreview.Preview = true;
    p_.Abrir();
    cab_ = av::abreCabecalho(owner_, kCabecalho);
    // A local of this method, so it stays alive across Fechar() and is destroyed after it.
    Numerador numerador(p_);
    imprimeNotas(numerador);
    cab_->close();
    p_.Fechar();
}

// The header query is already on its first row when this is called, as the loop does not call
// first(). An empty result prints nothing.
void Impressao::imprimeNotas(Numerador& numerador)
{
    while (!cab_->eof()) {
        const data::Query& q = *cab_;
        // t_ is a member and outlives one invoice, so the carry-over has to be restarted for each.
        t_.inicia();
        nota_ = numero(q, "NOTA_SAIDA");
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        // A new number is taken only when the setting exists and equals 0 and the invoice was not
        // printed before. With the setting null or 1, or on a reprint, the number on the row
        // stays. The null test comes first so that a missing setting is not read as 0.
        if (!controla.isNull() && data::valueAsFloat(controla) == 0 && !fr::jaImpressa(q))
            nota_ = numerador.toma(q.fieldValue("CODIGO_EMPRESA"), false, "/*PRG# 4453*/");
        // Read inside the loop because one run may hold invoices of several companies.
        auto par = U_KALDO::detail::abre(
            {" SELECT /*PRG# 4453*/ IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA  FROM KALDO_VEN.PARAMETROS ",
             "  WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "},
            {{"CODIGO_EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
        par->first();
        tipoNota_ = par->eof() ? 0 : int(numero(*par, "IMPRIME_TIPO_NOTA"));
        ipi_ = !par->eof() && numero(*par, "IMPRIME_IPI_NOTA") == 1;
        par.reset();

        // These three rely on nota_, tipoNota_ and ipi_ set above, and must keep this order, since
        // itens() may turn forms and rodape() belongs on the last one.
        cabecalho();
        itens();
        rodape();
        // A reprint changes nothing in the database. For a first printing the closing statement is
        // bound here and handed to the numbering together with the number, company and invoice it
        // belongs to.
        if (!fr::jaImpressa(q)) {
            data::Query* b = av::novaConsulta(owner_, "Q_Fechamento", kFechamento);
            b->paramByName("nota").setValue(data::Value(nota_));
            // This parameter does not occur in the text written out in kFechamento; it comes in
            // with AVANCA_CONTADOR.
            b->paramByName("empresa").setValue(q.fieldValue("CODIGO_EMPRESA"));
            b->paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            numerador.grava({nota_, q.fieldValue("CODIGO_EMPRESA"), q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}, *b);
        }
        // Moves the row that q also refers to, so everything needed from this invoice must have
        // been read by now.
        cab_->next();
        // Fed only when another invoice follows, so the run does not end with a blank form.
        if (!cab_->eof()) p_.Novapagina();
    }
}

} // namespace

// The printer pointer is dereferenced at once and must not be null.
void Impressao_Nota_Avulsa_Wendal(ui::Component* owner, print::MatrixPrinter* printer)
{
    Impressao(owner, *printer).executa();
}

} // namespace printing

using printing::Impressao_Nota_Avulsa_Wendal;

// Stands outside the namespace, which is why the using-declaration above has to make the name
// visible first.
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_wendal, Impressao_Nota_Avulsa_Wendal)
