// Cralvin layout: 66 x 96 form, invoice already numbered, continuation sheets of
// 14 item rows (13 after the first) with the carried total.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaContinuada.h"
#include "printing/invoices/U_Impressao_Nota_Saida_Cralvin_Quimica.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints each invoice in Q_Imprime_Nota on the Cralvin form, after checking whether the run
// belongs on the chemical company's form instead. The entry routine sets up the printer and builds
// one Cralvin object per row, whose nota(), taken from NotaContinuada, drives the overrides for
// header, item rows, sheet closing and end of invoice. Those overrides share the printer p, the
// window j, the current row linha and the sheet counters, so the order in which they print
// matters.
void Impressao_Nota_Saida_Cralvin(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

class Cralvin : public NotaContinuada {
public:
    using NotaContinuada::NotaContinuada;

protected:
    // Only the fiscal seal line depends on the sheet: it needs both the first sheet and
    // seloFiscal(). For person type "E" the tax document and state registration are replaced by
    // fixed texts, so documentoCliente is not called for them.
    void cabecalho(bool primeira) override
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.Imp(4, 106, "XX");
        // The number comes from the window, not from the query row, so numero_nota_inicial must
        // already hold this invoice's number. The footer prints the same field.
        p.ImpF(4, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.ImpF(9, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(9, 49, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(12, 2, texto(q(), "NOME_CLIENTE"));
        p.Imp(12, 104, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(12, 148, data(q(), "DATA_EMISSAO"));
        p.Imp(14, 4, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(14, 90, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(14, 124, texto(q(), "CEP_CLIENTE"));
        p.Imp(14, 148, data(q(), "DATA_SAIDA"));
        p.Imp(16, 4, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(16, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(16, 95, texto(q(), "UF_CLIENTE"));
        p.Imp(16, 106, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
        if (primeira && seloFiscal()) p.Imp(17, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    // Prints one item at the current linha and does not advance it; the caller has to move to the
    // next row.
    void linhaProduto(data::Query& i) override
    {
        p.Imp(linha, 2, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
        p.Imp(linha, 12, texto(i, "DESCRICAO", 40));
        p.Imp(linha, 58, AlinhaDireita(fmt("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat()), 7));
        p.Imp(linha, 70, texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 75, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 81, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        // A zero quantity leaves the column blank instead of printing a zero.
        if (i.fieldByName("QUANTIDADE").asFloat() != 0)
            p.Imp(linha, 87, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        p.Imp(linha, 100, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
        p.Imp(linha, 120, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        p.Imp(linha, 136, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
    }

    void rodape(bool) override
    {
        // The cut at 60 counts the 9 characters of the label, leaving 51 for the name. The text
        // then ends by column 89, clear of the total at 95.
        p.Imp(61, 30, rtl::copy("Cliente: " + texto(q(), "NOME_CLIENTE"), 1, 60));
        p.Imp(61, 95, "Valor Total: " + dinheiro("VALOR_TOTAL"));
        if (!q().fieldByName("FILIAL_LOCAL_ENTREGA").isNull())
            p.Imp(62, 30, Rotinas::RemoveCaracteresEspeciais(
                              rtl::copy("Local de Entrega: " + texto(q(), "FILIAL_LOCAL_ENTREGA"), 1, 70)));
        p.ImpF(62, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
    }

    // Closes a sheet that has a successor, so it shows the running folha and passes false to
    // rodape; the last sheet is closed by fimDaNota.
    void fechaFolha() override
    {
        p.Imp(36, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        asteriscos();
        p.Imp(56, 2, "Folha " + dois(folha) + " / " + dois(totalFolhas) + " - Continua...");
        rodape(false);
    }

    // The test is plain inequality: products of 1000 with a base of 800 print the observations,
    // 1000 with 1000 do not, and a base above the products total prints them too.
    void observacoes() override
    {
        // Only when part of the products is outside the ICMS base.
        if (num("TOTAL_PRODUTOS") != num("BASE_ICMS")) NotaContinuada::observacoes();
    }

    void fimDaNota() override
    {
        totais();
        bool estado = comEstado();
        if (estado) {
            resumo(50, 2);
            // linha is read after resumo, so the two calls must keep this order. Pauta starts at
            // 52, or at 53 when linha stands at 52. Its second argument drops from 56 to 55 with
            // several sheets, when the Folha line below takes row 56.
            pauta(linha == 52 ? 53 : 52, totalFolhas > 1 ? 55 : 56);
        } else {
            contrato(49, 60);
            notaPedido(50, 3);
            cotacao(53);
        }
        if (totalFolhas > 1) p.Imp(estado ? 56 : 58, 2, "Folha " + dois(totalFolhas) + " / " + dois(totalFolhas));
        letras(estado ? 57 : 59, {2, 18, 34, 50});
        rodape(true);
    }
};

} // namespace

void Impressao_Nota_Saida_Cralvin(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    // The chemical company's invoices go on its own form: the company of the invoice
    // under the list's cursor hands the whole run over.
    auto& lista = j.Q_Nota_Fiscal;
    // Stays null when the list is closed or empty, and the run then continues on the ordinary
    // form.
    data::Value empresa;
    if (lista.active() && !lista.isEmpty())
        empresa = U_KALDO::detail::valor(
            {" SELECT /*PRG#6197*/ codigo_empresa", "   FROM kaldo_mat.nota_saida",
             "  WHERE sequencial_nota_saida = :nota_saida"},
            {{"nota_saida", lista.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    if (!empresa.isNull() && data::valueAsFloat(empresa) == 6) {
        Impressao_Nota_Saida_Cralvin_Quimica(F_Nota_Faturada);
        // There is no return here: this call has to end the routine, or the same run would go on
        // to the ordinary form below. It is also reached when the print dialog of the chemical
        // layout is cancelled.
        abortaSilencioso();
    }
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = 96;
    p.TamanhoQteLPP = print::Seis;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = false;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    // A new object per row keeps the sheet and row counters of one invoice out of the next. The
    // loop neither opens nor rewinds the query, so it must be open and on its first row by now.
    for (; !q.eof(); q.next()) Cralvin(j, p).nota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_cralvin, Impressao_Nota_Saida_Cralvin)

} // namespace printing
