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

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

const char* const MOEDA = "###,###,##0.00";

const char* const SQL_ITENS =
    "SELECT CODIGO_PRODUTO, DESCRICAO, DECODE(CODIGO_UNIDADE_MEDIDA,'0',0,QUANTIDADE) QUANTIDADE, PESO, "
    "(CASE WHEN (CODIGO_UNIDADE_MEDIDA <> '0') THEN VALOR_UNITARIO ELSE 0 END) VALOR_UNITARIO, VALOR_TOTAL, INSS, "
    "IRRF, IPI, ICMS, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA FROM KALDO_MAT.ITEM_NOTA_SERVICO "
    "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO";

std::string textoNumero(double numero)
{
    std::string t = std::to_string(std::llround(numero));
    return t.size() > 6 ? t.substr(t.size() - 6) : t;
}

struct Quenlor {
    print::MatrixPrinter& p;
    const data::Query& q;

    int linha = 0;
    int paginaLinhas = 0;
    int itemLinhas = 0;
    double orcamento = 0;
    double transportado = 0;
    std::string transporte;
    int marcaTransporte = 0;
    double numero = 0;

    void imprimeNumero(int l)
    {
        std::string t = std::to_string(std::llround(numero));
        if (t.size() > 6) p.Imp(l, 86, textoNumero(numero));
        else p.ImpF(l, 86, fmt("000000", numero), {print::normal});
    }

    void cabecalho()
    {
        const print::FontSet n{print::normal};
        p.ImpF(3, 60, "XX", n);
        imprimeNumero(3);
        p.ImpF(8, 2,
               rtl::copy(frame::texto(q, "CODIGO_NATUREZA_OPERACAO") + "-" +
                             frame::texto(q, "DESCRICAO_NATUREZA_OPERACAO"),
                         1, 25),
               n);
        p.ImpF(8, 30, frame::texto(q, "CODIGO_NATUREZA_OPERACAO"), n);
        p.ImpF(11, 2, frame::texto(q, "NOME_CLIENTE"), n);
        p.ImpF(11, 62, frame::documentoCliente(frame::texto(q, "TIPO_PESSOA"), frame::texto(q, "CGC_CLIENTE")), n);
        p.ImpF(11, 85, frame::data(q, "DATA_EMISSAO"), n);
        p.ImpF(13, 2, frame::texto(q, "ENDERECO_CLIENTE"), n);
        p.ImpF(13, 53, frame::texto(q, "BAIRRO_CLIENTE"), n);
        p.ImpF(13, 73, frame::texto(q, "CEP_CLIENTE"), n);
        p.ImpF(13, 85, frame::data(q, "DATA_SAIDA"), n);
        p.Imp(14, 86, rtl::copy(rtl::timeToStr(U_KALDO::ServerDateTime()), 1, 5));
        p.ImpF(15, 2, frame::texto(q, "CIDADE_CLIENTE"), n);
        p.ImpF(15, 38, frame::texto(q, "FONE_CLIENTE"), n);
        p.ImpF(15, 57, frame::texto(q, "UF_CLIENTE"), n);
        data::Value inscricao = U_KALDO::detail::valor(
            {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL"},
            {{"inscricao", data::Value(frame::texto(q, "INSCRICAO_ESTADUAL_CLIENTE"))},
             {"tipo_pessoa", data::Value(frame::texto(q, "TIPO_PESSOA"))},
             {"uf", data::Value(frame::texto(q, "UF_CLIENTE"))}});
        p.ImpF(15, 62, data::valueAsString(inscricao), n);
    }

    void asteriscos()
    {
        for (int c : {8, 24, 50, 70, 82}) {
            p.Imp(41, c, "******");
            p.Imp(43, c, "******");
        }
        p.Imp(46, 2, "****************");
        p.Imp(46, 56, "**");
        p.Imp(46, 59, "********");
        p.Imp(46, 75, "********");
        p.Imp(48, 2, "****************");
        p.Imp(48, 48, "****************");
        p.Imp(48, 71, "***");
        p.Imp(48, 75, "*********");
        p.Imp(50, 10, "***");
        p.Imp(50, 20, "*****");
        p.Imp(50, 67, "*******");
        p.Imp(50, 84, "*******");
    }

    void AvancaLinha()
    {
        if (paginaLinhas >= 14 - marcaTransporte && itemLinhas > 14) {
            transporte = "S";
            ++linha;
            p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", transportado));
            if (orcamento != 0) {
                asteriscos();
                imprimeNumero(61);
                p.Novapagina();
                cabecalho();
                linha = 18;
                orcamento -= 1;
                paginaLinhas = 0;
            }
        }
        ++linha;
        if (transporte == "S" && transportado > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt(MOEDA, transportado));
            marcaTransporte = 1;
            transporte = "N";
            ++linha;
        }
    }

    void item(const data::Query& i)
    {
        const print::FontSet c12{print::comp12};
        ++paginaLinhas;
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            p.ImpF(linha, 1, alinhado("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5), c12);
        std::string d = descricaoItem(i);
        p.ImpF(linha, 51, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"), c12);
        p.ImpF(linha, 55, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3), c12);
        p.ImpF(linha, 57, alinhado("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7), c12);
        p.ImpF(linha, 65, alinhado("#####.00", i.fieldByName("PESO").asFloat(), 6), c12);
        p.ImpF(linha, 72, alinhado("###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 8), c12);
        p.ImpF(linha, 83, alinhado(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10), c12);
        p.ImpF(linha, 94, fmt("#0", i.fieldByName("ICMS").asFloat()), c12);
        transportado += i.fieldByName("VALOR_TOTAL").asFloat();
        p.ImpF(linha, 7, pedaco(d, 1, 40), c12);
        for (int k = 1; k < 5 && rtl::length(d) > 40 * k; ++k) {
            ++paginaLinhas;
            ++itemLinhas;
            AvancaLinha();
            p.ImpF(linha, 7, pedaco(d, 40 * k + 1, 40), c12);
        }
        AvancaLinha();
    }

    void observacoes()
    {
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_CORPO"));
        linha = 34;
        if (rtl::length(o) <= 90) {
            p.Imp(34, 7, o);
            return;
        }
        for (int k = 0; k < 4 && rtl::length(o) > 90 * k; ++k) p.Imp(34 + k, 7, pedaco(o, 90 * k + 1, 90));
    }

    void totais()
    {
        const print::FontSet n{print::normal};
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        p.ImpF(41, 8, valor("BASE_ICMS"), n);
        p.ImpF(41, 24, valor("IMPOSTO_ICMS"), n);
        p.ImpF(41, 50, "0,00", n);
        p.ImpF(41, 70, "0,00", n);
        p.ImpF(41, 82, valor("TOTAL_PRODUTOS"), n);
        p.ImpF(43, 8, valor("FRETE"), n);
        p.ImpF(43, 24, "0,00", n);
        p.ImpF(43, 50, valor("DESPESAS_ACESSORIAS"), n);
        p.ImpF(43, 70, valor("VALOR_TOTAL_IPI"), n);
        p.ImpF(43, 82, valor("VALOR_TOTAL"), n);
        p.ImpF(46, 2, frame::texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"), n);
        p.ImpF(46, 56, frame::texto(q, "TIPO_FRETE"), n);
        p.ImpF(46, 59, frame::texto(q, "PLACA_VEICULO"), n);
        p.ImpF(46, 75, frame::texto(q, "CGC_TRANSPORTADORA"), n);
        p.ImpF(48, 2, frame::texto(q, "ENDERECO_TRANSPORTADORA"), n);
        p.ImpF(48, 48, frame::texto(q, "CIDADE_TRANSPORTADORA", 18), n);
        p.ImpF(48, 71, frame::texto(q, "UF_TRANSPORTADORA"), n);
        p.ImpF(48, 75, frame::texto(q, "INSCRICAO_ESTADUAL_TRANSP"), n);
        p.ImpF(50, 10, frame::texto(q, "QUANTIDADE_VOLUMES"), n);
        p.ImpF(50, 20, frame::texto(q, "ESPECIE_VOLUMES"), n);
        p.ImpF(50, 67, fmt("###.000", q.fieldByName("PESO_BRUTO").asFloat()), n);
        p.ImpF(50, 84, fmt("###.000", q.fieldByName("PESO_LIQUIDO").asFloat()), n);
    }

    void adicionais()
    {
        linha = 53;
        if (q.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
        const print::FontSet c12{print::comp12};
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_ADICIONAIS"));
        if (rtl::length(o) <= 42) {
            p.ImpF(53, 1, o, c12);
            return;
        }
        for (int k = 0; k < 4 && rtl::length(o) > 42 * k; ++k) p.ImpF(53 + k, 1, pedaco(o, 42 * k + 1, 42), c12);
    }
};

// The number of the invoice: its stored number, or (controla_formulario 0, not printed
// yet) the company's next number under an exclusive lock that the marking's COMMIT
// releases. A number ending in six zeros is skipped.
double numeroFormulario(const data::Query& q, bool numera)
{
    double armazenado = q.fieldByName("NOTA_SAIDA").asFloat();
    if (!numera || data::valueAsFloat(U_KALDO::ConfigValue("controla_formulario")) != 0 || frame::jaImpressa(q))
        return armazenado;
    U_KALDO::detail::executa({"Begin lock table kaldo_mat.nota_saida_sequencia in exclusive mode; End;"});
    // A company without a sequence row starts at 1.
    data::Value proxima = U_KALDO::detail::valor(
        {"Select NVL(Max(sequencia_nota), 0) + 1 proxima_nota from kaldo_mat.nota_saida_sequencia "
         "where codigo_empresa = :empresa"},
        {{"empresa", data::Value(data::valueAsInteger(q.fieldValue("CODIGO_EMPRESA")))}});
    double n = data::valueAsFloat(proxima);
    std::string t = std::to_string(std::llround(n));
    if (t.size() > 6 && t.substr(t.size() - 6) == "000000") n += 1;
    return n;
}

} // namespace

void Impressao_Nota_Avulsa_Quenlor(ui::Component* owner, print::MatrixPrinter* printer)
{
    if (!confirma(owner)) return;
    auto& p = *printer;
    preparaPagina(p, {66, 96, std::nullopt, print::S12cpp, std::nullopt});
    p.Abrir();
    // A preview neither numbers nor marks.
    const bool marcar = !p.OpcoesPreview.Preview;
    std::string sql = U_KALDO::SubstituiTexto(sqlCabecalho(), "ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE",
                                              "ENTIDADE.NOME NOME_CLIENTE");
    auto q = std::make_unique<data::Query>();
    q->sql.setText(sql);
    q->open();
    q->first();
    const std::string marcacao = U_KALDO::SubstituiTexto(sqlMarcacao(), "SET SITUACAO = 'I' WHERE",
                                                         "SET SITUACAO = 'I', NOTA_SAIDA = :nota WHERE");
    while (!q->eof()) {
        Quenlor r{p, *q};
        r.numero = numeroFormulario(*q, marcar);
        r.cabecalho();
        auto itens = abreLivre(SQL_ITENS, q->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        int linhas = 0;
        for (itens->first(); !itens->eof(); itens->next()) ++linhas;
        r.itemLinhas = linhas;
        r.orcamento = linhas / 14 + (linhas % 14 ? 1 : 0);
        r.linha = 19;
        for (itens->first(); !itens->eof(); itens->next()) r.item(*itens);
        r.observacoes();
        r.totais();
        r.adicionais();
        r.imprimeNumero(61);
        if (marcar) marca(nullptr, *q, r.numero, marcacao);
        q->next();
        if (!q->eof()) p.Novapagina();
    }
    q.reset();
    p.Fechar();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_quenlor, Impressao_Nota_Avulsa_Quenlor)

} // namespace printing
