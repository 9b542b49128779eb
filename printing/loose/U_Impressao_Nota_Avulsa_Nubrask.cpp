// Loose invoices of the Mivrel group's company 7 on the Nubrask form: numbered at print
// time, items carried over further forms, the totals of the invoice's tax of type 11.
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/NumeracaoAvulsa.h"

namespace printing {

// Prints the loose invoices of one company on their own form, leaving the numbering and the walk
// through the headers to a shared routine that calls back with each invoice's number. The callback
// prints heading, items and footer in that order, on one object that holds the line cursor, the
// carry-over state and the lot flag between them. When the items outgrow the form, the total boxes
// are starred out, a new form starts and the full heading is printed again. The tax boxes in the
// footer come from a separate query on the invoice's tax of type 11.
void Impressao_Nota_Avulsa_Nubrask(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
// Applied to names, addresses and free text before printing; codes, dates and amounts go out as
// they are.
std::string rce(const std::string& t) { return Rotinas::RemoveCaracteresEspeciais(t); }


// With unit code '0' the quantity and unit price become 0 while the total stays. Items without a
// product are kept by the outer joins and have a null observation.
const char* const kItens =
    "SELECT NS.CODIGO_PRODUTO, NS.DESCRICAO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END QUANTIDADE,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,"
    " NS.VALOR_TOTAL, P.OBSERVACAO, M.UTILIZA_LOTE_VALIDADE"
    " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
    " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
    " LEFT JOIN KALDO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"
    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"
    " ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO";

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

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until the shared routine opens the query; the printing methods may run just from its
    // callback.
    data::Query* cab_ = nullptr;
    double nota_ = 0;
    std::string documento_;
    int linha_ = 0;
    // Nineteen rows from 18 end at row 36, clear of the body observations, which start at row 38.
    av::Transporte t_{.capacidade = 19, .linhaItens = 18, .colunaDe = 28};
    // Worked out by itens and read by rodape, so it is valid for the footer only after the items
    // have been printed.
    bool lote_ = false;
};

// Used for the first form and for continuations alike, so the registration lookup runs again on
// each form. It needs documento_ set beforehand.
void Impressao::cabecalho()
{
    const data::Query& q = *cab_;
    imp(8, 2, rce(rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 25)));
    imp(8, 30, campo(q, "CODIGO_NATUREZA_OPERACAO"));
    imp(11, 2, rce(campo(q, "NOME_CLIENTE")));
    imp(11, 62, documento_);
    imp(11, 85, fr::data(q, "DATA_EMISSAO"));
    imp(13, 2, rce(campo(q, "ENDERECO_CLIENTE")));
    imp(13, 53, rce(campo(q, "BAIRRO_CLIENTE")));
    imp(13, 71, campo(q, "CEP_CLIENTE"));
    imp(13, 85, fr::data(q, "DATA_SAIDA"));
    imp(15, 2, rce(campo(q, "CIDADE_CLIENTE")));
    imp(15, 39, campo(q, "FONE_CLIENTE"));
    imp(15, 58, campo(q, "UF_CLIENTE"));
    data::Value inscricao = U_KALDO::detail::valor(
        {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL "},
        {{"inscricao", data::Value(campo(q, "INSCRICAO_ESTADUAL_CLIENTE"))},
         {"tipo_pessoa", data::Value(campo(q, "TIPO_PESSOA"))},
         {"uf", data::Value(campo(q, "UF_CLIENTE"))}});
    imp(15, 63, data::valueAsString(inscricao));
    // The clock is read as the heading prints, so the forms of one invoice can show slightly
    // different times.
    imp(15, 86, rtl::formatDateTime("hh:nn:ss", rtl::now()));
}

void Impressao::VerificaQuebraPagina()
{
    t_.quebra(p_, linha_, false, [&] {
        // The stars go on rows 43 to 50 of the form being left, the rows that rodape fills on the
        // last one, and so must come before Novapagina.
        av::asteriscos(p_, {{43, 2, 10}, {43, 19, 10}, {43, 72, 19}, {46, 2, 40}, {46, 56, 1},
                            {46, 59, 10}, {46, 76, 12}, {48, 2, 40}, {48, 50, 21}, {48, 73, 2},
                            {48, 76, 13}, {50, 2, 7}, {50, 12, 7}, {50, 70, 10}, {50, 85, 10}});
        p_.Novapagina();
        cabecalho();
    });
}

// The first pass counts lines and looks for lot-controlled products; the query is then rewound and
// the second pass prints.
void Impressao::itens()
{
    data::Query* i = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    lote_ = false;
    for (i->first(); !i->eof(); i->next()) {
        const auto& obs = i->fieldByName("OBSERVACAO");
        if (obs.isNull()) {
            t_.linhasItens += 1;
        } else {
            // The limit of 55 matches the first observation line printed below, so 56 characters
            // count as two lines.
            t_.linhasItens += rtl::length(obs.asString()) > 55 ? 2 : 1;
            if (campo(*i, "UTILIZA_LOTE_VALIDADE") == "S") lote_ = true;
        }
    }
    t_.folhas = std::ceil(t_.linhasItens / 19);

    // Row 18 and the 19 above repeat the values given to t_, so they must be changed together.
    linha_ = 18;
    for (i->first(); !i->eof(); i->next()) {
        t_.valor += numero(*i, "VALOR_TOTAL");
        ++t_.linhasPagina;
        imp(linha_, 57, av::AlinhaDireita(fr::fmt("00#.###", numero(*i, "QUANTIDADE")), 7));
        imp(linha_, 69, av::AlinhaDireita(fr::fmt("###,##0.0000", numero(*i, "VALOR_UNITARIO")), 8));
        imp(linha_, 81, av::AlinhaDireita(fr::fmt(kValor, numero(*i, "VALOR_TOTAL")), 10));
        std::string d = av::descricaoItem(*i);
        imp(linha_, 14, rtl::copy(d, 1, 40));
        // Pieces of 40, at most four after the first, so 200 characters in all. A description of
        // 95 prints 1 to 40, 41 to 80 and 81 to 95, then k = 3 stops because 95 is not above 120.
        for (int k = 1; k <= 4 && rtl::length(d) > 40 * k; ++k) {
            ++linha_;
            ++t_.linhasPagina;
            t_.linhasItens += 1;
            // The line is already counted but not yet printed, so if the form changes here the
            // text lands on the new one.
            VerificaQuebraPagina();
            imp(linha_, 14, rtl::copy(d, 40 * k + 1, 40));
        }
        const auto& obs = i->fieldByName("OBSERVACAO");
        ++linha_;
        if (!obs.isNull()) {
            std::string o = rce(obs.asString());
            ++t_.linhasPagina;
            VerificaQuebraPagina();
            p_.ImpF(linha_, 5, rtl::copy(o, 1, 55), {print::comp17});
            ++linha_;
            if (rtl::length(o) > 55) {
                ++t_.linhasPagina;
                VerificaQuebraPagina();
                // Takes up to 100 characters from position 56, which cuts the observation after
                // 155.
                p_.ImpF(linha_, 5, rtl::copy(o, 56, 100), {print::comp17});
                ++linha_;
            }
        }
        VerificaQuebraPagina();
    }
}

void Impressao::rodape()
{
    const data::Query& q = *cab_;
    std::string b = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO"));
    // Four lines of 90 at most, on rows 38 to 41, cut from the text before special characters are
    // removed; an empty text prints no line.
    for (int k = 0; k < 4 && rtl::length(b) > 90 * k; ++k) imp(38 + k, 5, rce(rtl::copy(b, 90 * k + 1, 90)));

    auto t = U_KALDO::detail::abre({"SELECT ts.base_calculo, ts.imposto_debitado FROM kaldo_fis.tributacao_saida ts",
                                    "WHERE ts.sequencial_nota_saida = :sequencial_nota_saida",
                                    "  AND ts.codigo_tipo_imposto = 11"},
                                   {{"sequencial_nota_saida", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    t->first();
    // An invoice may have no tax of this type. Both boxes then show a zero amount, and the fields
    // are not read from an empty result; if there are several rows, the first one counts.
    const bool temImposto = !t->eof();
    imp(43, 6, fr::fmt(kValor, temImposto ? numero(*t, "base_calculo") : 0));
    imp(43, 21, fr::fmt(kValor, temImposto ? numero(*t, "imposto_debitado") : 0));
    imp(43, 75, fr::fmt(kValor, numero(q, "VALOR_TOTAL")));

    imp(46, 2, rce(campo(q, "RAZAO_SOCIAL_TRANSPORTADORA")));
    imp(46, 56, campo(q, "TIPO_FRETE"));
    imp(46, 59, campo(q, "PLACA_VEICULO"));
    imp(46, 77, campo(q, "CGC_TRANSPORTADORA"));
    imp(48, 2, rce(campo(q, "ENDERECO_TRANSPORTADORA")));
    imp(48, 50, rce(campo(q, "CIDADE_TRANSPORTADORA")));
    imp(48, 73, campo(q, "UF_TRANSPORTADORA"));
    imp(48, 77, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(50, 6, campo(q, "QUANTIDADE_VOLUMES"));
    imp(50, 15, campo(q, "ESPECIE_VOLUMES"));
    imp(50, 71, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(50, 86, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));

    // With a lot-controlled item the additional observations are left out, and this form prints
    // nothing in their place.
    if (!lote_ && !q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string a = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_ADICIONAIS"));
        // Up to 41 characters print in the normal font. At 42 the loop takes over and still gives
        // a single line, in the smaller font, because 42 is not above 42 for k = 1; four lines
        // hold at most 168.
        if (rtl::length(a) <= 41) {
            imp(52, 2, rce(a));
        } else {
            for (int k = 0; k < 4 && rtl::length(a) > 42 * k; ++k)
                p_.ImpF(52 + k, 2, rce(rtl::copy(a, 42 * k + 1, 42)), {print::comp12});
        }
    }
}

void Impressao::executa()
{
    // The lambda captures this and looks up cab_ when it is called, since the pointer is still
    // null when the lambda is made.
    av::imprimeNumeradas(owner_, p_, cab_, av::sqlCabecalhoNumerado(), [this](double nota) {
        const data::Query& q = *cab_;
        // Has to precede itens, which adds to the counts in t_ for one invoice after another.
        t_.inicia();
        nota_ = nota;
        documento_ = fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE"));
        cabecalho();
        itens();
        rodape();
    });
}

} // namespace

// The Mivrel file declares this function itself and lists it for company 7, so a change of
// signature must be made there too.
void Impressao_Nota_Avulsa_Nubrask(ui::Component* owner, print::MatrixPrinter* printer)
{
    Impressao(owner, *printer).executa();
}

} // namespace printing
