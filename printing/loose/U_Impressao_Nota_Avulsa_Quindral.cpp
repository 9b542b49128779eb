// Loose invoices of the Mivrel group's company 3 on the Quindral form: numbered at print
// time, products and services in areas of their own, carried over further forms, and the
// retained taxes.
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

// Prints numbered invoices through one Impressao object, whose executa gives av::imprimeNumeradas
// a callback that receives the invoice number. The callback resets t_, then runs cabecalho, itens
// and rodape in that order, because rodape prints sums that itens builds. Products move down
// linha_ and services down servicos_, two cursors on the same form. itens calls
// VerificaQuebraPagina as the cursors move; on a break it closes the form with asterisks and
// starts a continuation with a shorter header.
void Impressao_Nota_Avulsa_Quindral(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

namespace fr = printing::frame;
namespace av = printing::avulsa;

const char* const kValor = "###,###,##0.00";

std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
std::string rce(const std::string& t) { return Rotinas::RemoveCaracteresEspeciais(t); }

// Products, freight, expenses and the services' ISS; ICMS and IPI of the fiscal package.
const char* const kTotais =
    " NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,"
    " (SELECT SUM(VALOR_TOTAL * (ISS/100)) FROM KALDO_MAT.ITEM_NOTA_SERVICO"
    "   WHERE SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) VALOR_ISS,";
// A fragment of the select list: it opens with a comma and ends without one, while kTotais ends
// with one, and the joined statement depends on both. When VALOR_IPI of the package gives 0, the
// IPI stored on the invoice is used instead.
const char* const kImpostos =
    ","
    " KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,"
    " KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,"
    " CASE WHEN KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) = 0 THEN NOTA_SAIDA.VALOR_IPI"
    "   ELSE KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) END VALOR_TOTAL_IPI";

// Ordering by TIPO puts the products (P) ahead of the services (S). Unit '0' brings quantity and
// unit value as 0 while VALOR_TOTAL stays, and the left joins keep items that have no product or
// material.
const char* const kItens =
    "SELECT NS.CODIGO_PRODUTO, NS.DESCRICAO,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END QUANTIDADE,"
    " CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,"
    " NS.VALOR_TOTAL, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA, NS.CODIGO_UNIDADE_MEDIDA, NS.TIPO,"
    " P.OBSERVACAO, M.UTILIZA_LOTE_VALIDADE"
    " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
    " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
    " LEFT JOIN KALDO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"
    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA"
    " ORDER BY NS.TIPO, NS.SEQUENCIAL_ITEM_NOTA_SERVICO";

class Impressao {
public:
    Impressao(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    void executa();

private:
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void clientes();
    void cabecalho();
    void VerificaQuebraPagina();
    void itens();
    void rodape();

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // Null until av::imprimeNumeradas fills it. The methods dereference it without a test, so they
    // may run only inside its callback.
    data::Query* cab_ = nullptr;
    double nota_ = 0;
    std::string documento_;
    int linha_ = 0;
    av::Transporte t_{.capacidade = 8, .linhaItens = 21};
    int servicos_ = 0;
    double totalProdutos_ = 0;
    double totalServicos_ = 0;
};

void Impressao::clientes()
{
    const data::Query& q = *cab_;
    imp(9, 2, rce(campo(q, "NOME_CLIENTE")));
    imp(9, 63, documento_);
    imp(9, 85, fr::data(q, "DATA_EMISSAO"));
    imp(11, 2, rce(campo(q, "ENDERECO_CLIENTE")));
    imp(11, 48, rce(campo(q, "BAIRRO_CLIENTE")));
    imp(11, 73, campo(q, "CEP_CLIENTE"));
    imp(11, 85, fr::data(q, "DATA_SAIDA"));
    imp(13, 2, rce(campo(q, "CIDADE_CLIENTE")));
    imp(13, 45, campo(q, "FONE_CLIENTE"));
    imp(13, 59, campo(q, "UF_CLIENTE"));
}

void Impressao::cabecalho()
{
    const data::Query& q = *cab_;
    imp(1, 63, "XX");
    imp(6, 1, rce(rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 25)));
    imp(6, 33, campo(q, "CODIGO_NATUREZA_OPERACAO"));
    clientes();
    data::Value inscricao = U_KALDO::detail::valor(
        {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL "},
        {{"inscricao", data::Value(campo(q, "INSCRICAO_ESTADUAL_CLIENTE"))},
         {"tipo_pessoa", data::Value(campo(q, "TIPO_PESSOA"))},
         {"uf", data::Value(campo(q, "UF_CLIENTE"))}});
    imp(13, 63, data::valueAsString(inscricao));
    imp(13, 85, rtl::formatDateTime("hh:nn:ss", rtl::now()));

    av::imprimeQuatroTitulos(p_, q, 16);
}

// The number's decimal text, its last 6 characters when longer.
std::string numeroImpresso(double n)
{
    std::string t = rtl::floatToStr(n);
    int tamanho = rtl::length(t);
    // With 1234567 the length is 7, so the copy starts at character 2 and gives 234567; six digits
    // or fewer pass whole.
    return tamanho > 6 ? rtl::copy(t, tamanho - 5, 6) : t;
}

void Impressao::VerificaQuebraPagina()
{
    if (t_.quebra(p_, linha_, servicos_ > 37, [&] {
        imp(35, 82, "*****");
        imp(37, 82, "*****");
        // These cells and the carrier's cells below are the ones rodape fills on the last form; a
        // box moved there has to move here too.
        for (int l : {41, 43})
            for (int c : {8, 24, 50, 70, 82}) imp(l, c, "******");
        av::asteriscos(p_, {{46, 4, 16}, {46, 58, 3}, {46, 60, 8}, {46, 75, 3}, {48, 4, 16},
                            {48, 48, 16}, {48, 71, 3}, {48, 75, 9}, {50, 10, 3}, {50, 20, 5},
                            {50, 72, 7}, {50, 85, 7}});
        imp(62, 5, numeroImpresso(nota_));
        p_.Novapagina();
        servicos_ = 34;
        const data::Query& q = *cab_;
        imp(1, 63, "XX");
        imp(1, 86, fr::fmt("000000", nota_));
        // Code and description share the 25 characters here: a four-character code and the dash
        // leave 20 for the description.
        imp(6, 1, rtl::copy(campo(q, "CODIGO_NATUREZA_OPERACAO") + "-" + campo(q, "DESCRICAO_NATUREZA_OPERACAO"),
                            1, 25));
        imp(6, 33, campo(q, "CODIGO_NATUREZA_OPERACAO"));
        clientes();
    })) ++servicos_;
}

void Impressao::itens()
{
    data::Query* i = av::abreDetalhe(owner_, "Q_Item_Nota", kItens, cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    // A first pass counts lines before printing starts: one per item, two when the observation is
    // longer than 55 characters. The sheet count comes from it, so it is known before the first
    // possible break.
    for (i->first(); !i->eof(); i->next()) {
        const auto& obs = i->fieldByName("OBSERVACAO");
        t_.linhasItens += !obs.isNull() && rtl::length(obs.asString()) > 55 ? 2 : 1;
    }
    t_.folhas = std::ceil(t_.linhasItens / 8);

    linha_ = 21;
    servicos_ = 33;
    totalProdutos_ = 0;
    totalServicos_ = 0;
    for (i->first(); !i->eof(); i->next()) {
        const double total = numero(*i, "VALOR_TOTAL");
        t_.valor += total;
        const std::string tipo = campo(*i, "TIPO");
        if (tipo == "P") {
            ++t_.linhasPagina;
            if (!i->fieldByName("CODIGO_PRODUTO").isNull())
                imp(linha_, 1, av::AlinhaDireita(fr::fmt("#####", numero(*i, "CODIGO_PRODUTO")), 5));
            imp(linha_, 48, campo(*i, "CODIGO_SITUACAO_TRIBUTARIA"));
            imp(linha_, 52, rtl::copy(campo(*i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
            imp(linha_, 53, av::AlinhaDireita(fr::fmt("00#.###", numero(*i, "QUANTIDADE")), 7));
            imp(linha_, 65, av::AlinhaDireita(fr::fmt("###,##0.0000", numero(*i, "VALOR_UNITARIO")), 8));
            imp(linha_, 79, av::AlinhaDireita(fr::fmt(kValor, total), 10));
            imp(linha_, 94, fr::fmt("#0", numero(*i, "ICMS")));
            std::string d = av::descricaoItem(*i);
            imp(linha_, 7, rtl::copy(d, 1, 36));
            // The first 36 characters are already on the item's line and up to four more pieces
            // follow, so text past character 180 is not printed. With 100 characters, k = 1 and 2
            // print 37 to 72 and 73 to 100. The break is tested before each piece, so a
            // description can continue on the next form.
            for (int k = 1; k <= 4 && rtl::length(d) > 36 * k; ++k) {
                ++linha_;
                ++t_.linhasPagina;
                t_.linhasItens += 1;
                VerificaQuebraPagina();
                imp(linha_, 7, rtl::copy(d, 36 * k + 1, 36));
            }
            totalProdutos_ += total;
        } else if (tipo == "S") {
            std::string s = U_KALDO::TextoEmLinhaUnica(campo(*i, "DESCRICAO"));
            if (rtl::length(s) <= 68) {
                imp(servicos_, 2, s);
            } else {
                s = rce(s);
                imp(servicos_, 2, rtl::copy(s, 1, 68));
                imp(++servicos_, 2, rtl::copy(s, 69, 68));
                imp(++servicos_, 2, rtl::copy(s, 137, 200));
            }
            totalServicos_ += total;
        }
        const auto& obs = i->fieldByName("OBSERVACAO");
        if (!obs.isNull()) {
            std::string o = rce(obs.asString());
            // After a product linha_ still stands on the printed line, so it steps down first. The
            // observation then takes 55 characters on one line and up to 100 more on a second.
            if (tipo == "P") ++linha_;
            ++t_.linhasPagina;
            VerificaQuebraPagina();
            p_.ImpF(linha_, 7, rtl::copy(o, 1, 55), {print::comp17});
            ++linha_;
            if (rtl::length(o) > 55) {
                ++t_.linhasPagina;
                VerificaQuebraPagina();
                p_.ImpF(linha_, 7, rtl::copy(o, 56, 100), {print::comp17});
                ++linha_;
            }
        } else if (tipo == "P") {
            ++linha_;
        } else {
            ++servicos_;
        }
        VerificaQuebraPagina();
    }
}

void Impressao::rodape()
{
    const data::Query& q = *cab_;
    std::string b = rce(U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO")));
    for (int k = 0; k < 4 && rtl::length(b) > 90 * k; ++k) imp(29 + k, 7, rtl::copy(b, 90 * k + 1, 90));

    auto valor = [&](const char* c) { return fr::fmt(kValor, numero(q, c)); };
    imp(36, 82, valor("VALOR_ISS"));
    imp(38, 82, fr::fmt(kValor, totalServicos_));
    imp(41, 8, valor("BASE_ICMS"));
    imp(41, 24, valor("IMPOSTO_ICMS"));
    imp(41, 50, "0,00");
    imp(41, 70, "0,00");
    imp(41, 82, fr::fmt(kValor, totalProdutos_));
    imp(43, 8, valor("FRETE"));
    imp(43, 24, "0,00");
    imp(43, 50, valor("DESPESAS_ACESSORIAS"));
    imp(43, 70, valor("VALOR_TOTAL_IPI"));
    imp(43, 82, valor("TOTAL_PRODUTOS"));

    imp(46, 4, rce(campo(q, "RAZAO_SOCIAL_TRANSPORTADORA")));
    imp(46, 58, campo(q, "TIPO_FRETE"));
    imp(46, 60, campo(q, "PLACA_VEICULO"));
    imp(46, 75, campo(q, "CGC_TRANSPORTADORA"));
    imp(48, 4, rce(campo(q, "ENDERECO_TRANSPORTADORA")));
    imp(48, 48, rce(campo(q, "CIDADE_TRANSPORTADORA")));
    imp(48, 71, campo(q, "UF_TRANSPORTADORA"));
    imp(48, 75, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(50, 10, campo(q, "QUANTIDADE_VOLUMES"));
    imp(50, 20, campo(q, "ESPECIE_VOLUMES"));
    imp(50, 72, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(50, 85, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));

    data::Query* r = av::novaConsulta(owner_, "Q_Retencao",
                                      "SELECT I.DESCRICAO, T.ALIQUOTA, SUM(T.IMPOSTO_DEBITADO) IMPOSTO_DEBITADO"
                                      "  FROM KALDO_FIS.TRIBUTACAO_SAIDA T, KALDO_FIS.TIPO_IMPOSTO I"
                                      " WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA"
                                      "   AND T.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO"
                                      "   AND I.CODIGO_TIPO_IMPOSTO NOT IN (1,2,11)"
                                      " GROUP BY I.DESCRICAO, T.ALIQUOTA");
    r->paramByName("SEQUENCIAL_NOTA").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    r->open();
    if (!r->isEmpty()) {
        imp(53, 2, "RETENCAO CONFORME LEI 10833/2003");
        int l = 54;
        for (r->first(); !r->eof(); r->next(), ++l) {
            imp(l, 2, campo(*r, "DESCRICAO"));
            imp(l, 14, fr::fmt("##0.00%", numero(*r, "ALIQUOTA")));
            imp(l, 22, av::AlinhaDireita(fr::fmt(kValor, numero(*r, "IMPOSTO_DEBITADO")), 10));
        }
    }
}

void Impressao::executa()
{
    av::imprimeNumeradas(owner_, p_, cab_, av::sqlCabecalhoNumerado(kTotais, kImpostos), [this](double nota) {
        const data::Query& q = *cab_;
        t_.inicia();
        nota_ = nota;
        // Set before cabecalho and itens run, since clientes prints documento_ on the first form
        // and again on continuations, and the break prints nota_.
        documento_ = fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE"));
        cabecalho();
        itens();
        rodape();
    });
}

} // namespace

void Impressao_Nota_Avulsa_Quindral(ui::Component* owner, print::MatrixPrinter* printer)
{
    Impressao(owner, *printer).executa();
}

} // namespace printing
