// Pastrune layout: 66 x 166 form at 12 characters per inch, one page per invoice in a
// single job after the print dialog, invoices numbered while printed.
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NumerosDoTrabalho.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints outgoing invoices through one Pastrune object that is handed to imprimeNumerando together
// with the window. Its nota() takes the number for one invoice and runs header, items, notes,
// totals and tax summary in that order. The steps share the window's queries: the items opened
// first are read again for the freight type and the totals, and freight and weight must be open
// before the boxes that use them. The field linha carries the current print row from one step to
// the next.
void Impressao_Nota_Saida_Pastrune(void* F_Nota_Faturada);

using namespace frame;

namespace {

struct Pastrune {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    std::string calculo;
    // Current print row. The object can serve several invoices, so itens, observacoes and the
    // table in resumo each give it a start value before they print.
    int linha = 0;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    std::string dinheiro(double v) { return fmt("###,###,##0.00", v); }

    void cabecalho(double numero)
    {
        p.Imp(2, 61, "XX");
        p.Imp(2, 88, fmt("000000", numero));
        p.Imp(7, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 28));
        p.Imp(7, 31, texto(q(), "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 2, texto(q(), "NOME_ENTIDADE_CLIENTE"));
        p.Imp(10, 62, documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(10, 86, data(q(), "DATA_EMISSAO"));
        p.Imp(12, 2, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(12, 53, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(12, 73, texto(q(), "CEP_CLIENTE"));
        p.Imp(12, 86, data(q(), "DATA_SAIDA"));
        p.Imp(14, 2, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(14, 37, texto(q(), "FONE_CLIENTE"));
        p.Imp(14, 57, texto(q(), "UF_CLIENTE"));
        // The database function formats the state registration from the number, person type and
        // state, so the rule for each state stays out of this layout.
        data::Value inscricao = U_KALDO::detail::valor(
            {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL "},
            {{"inscricao", q().fieldValue("INSCRICAO_ESTADUAL_CLIENTE")},
             {"tipo_pessoa", q().fieldValue("TIPO_PESSOA")},
             {"uf", q().fieldValue("UF_CLIENTE")}});
        p.Imp(14, 62, data::valueAsString(inscricao));
        auto& par = j.Q_Parametros;
        // The parameter query is tested for being open and having a row before its field is read;
        // otherwise the seal line is left out.
        if (par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1)
            p.Imp(15, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    // Returns the number of item rows.
    int itens()
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        // METODO_J takes its item statement from Q_Item_Nota_MetodoC. The new text stays in
        // Q_Item_Nota after this invoice, and a later pass simply assigns it again.
        if (calculo == "METODO_J") {
            i.sql.clear();
            i.sql = j.Q_Item_Nota_MetodoC.sql;
        }
        // The key is bound after the possible change of statement, so that it belongs to the text
        // that is opened.
        i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        int linhas = 0;
        // The row is raised before printing, so the first item lands on row 23.
        linha = 22;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            ++linhas;
            p.Imp(linha, 1, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
            p.Imp(linha, 7, texto(i, "DESCRICAO", 40));
            p.Imp(linha, 51, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, 55, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
            p.Imp(linha, 57, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
            p.Imp(linha, 65, direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), 6));
            p.Imp(linha, 72, direita("###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 8));
            p.Imp(linha, 83, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
            p.Imp(linha, 94, fmt("#0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
        }
        return linhas;
    }

    void observacao(const std::string& texto)
    {
        // The text is first made a single line, then wrapped at 61 characters, so stored line
        // breaks do not shape the output. linha ends on the row after the last piece, where the
        // next note continues.
        for (const auto& l : rtl::wrapText(U_KALDO::TextoEmLinhaUnica(texto), 61)) p.Imp(linha++, 11, l);
    }

    void observacoes(int linhas)
    {
        // Ten rows reach line 32: the block starts below them as for eleven.
        linha = linhas <= 9 ? 34 : linhas <= 12 ? 35 : 36;
        // The notes are requested with this invoice's key before the loop reads Q_Observacao. The
        // body text prints first and the rows follow without a gap.
        abreObservacao(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        if (!q().fieldByName("OBSERVACOES_CORPO").isNull()) observacao(texto(q(), "OBSERVACOES_CORPO"));
        for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
            observacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
    }

    void totais()
    {
        if (!q().fieldByName("OBSERVACOES").isNull()) p.Imp(38, 40, texto(q(), "OBSERVACOES"));
        p.Imp(40, 14, dinheiro(num("BASE_ICMS")));
        p.Imp(40, 30, dinheiro(num("IMPOSTO_ICMS")));
        p.Imp(40, 55, "0,00");
        p.Imp(40, 70, "0,00");
        p.Imp(40, 82, dinheiro(num("TOTAL_PRODUTOS")));
        p.Imp(42, 14, caixaFrete(j));
        p.Imp(42, 30, "0,00");
        p.Imp(42, 55, dinheiro(num("DESPESAS_ACESSORIAS")));
        p.Imp(42, 70, dinheiro(num("VALOR_TOTAL_IPI")));
        p.Imp(42, 82, dinheiro(num("VALOR_TOTAL")));
        p.Imp(45, 2, texto(q(), "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(45, 57, texto(q(), "TIPO_FRETE"));
        p.Imp(45, 59, texto(q(), "PLACA_VEICULO"));
        p.Imp(45, 75, texto(q(), "CGC_TRANSPORTADORA"));
        p.Imp(47, 2, texto(q(), "ENDERECO_TRANSPORTADORA"));
        p.Imp(47, 48, texto(q(), "CIDADE_TRANSPORTADORA"));
        p.Imp(47, 70, texto(q(), "UF_TRANSPORTADORA"));
        p.Imp(47, 75, texto(q(), "INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(49, 10, texto(q(), "QUANTIDADE_VOLUMES"));
        auto& i = j.Q_Item_Nota;
        // The quantity of the last item decides the wording: up to 1 prints ESPECIE_VOLUMES, 5
        // prints "DIVERSOS". Without items the value stays 0 and ESPECIE_VOLUMES is used.
        double ultima = 0;
        if (!i.isEmpty()) {
            i.last();
            ultima = i.fieldByName("QUANTIDADE").asFloat();
        }
        p.Imp(49, 20, ultima <= 1 ? texto(q(), "ESPECIE_VOLUMES") : std::string("DIVERSOS"));
        p.Imp(49, 67, fmt("###.000", num("PESO_BRUTO")));
        // Reads the weight query that nota() has just reopened for this invoice; an empty result
        // prints as zero weight.
        p.Imp(49, 84, fmt("###.000", j.Q_PesoNota.isEmpty() ? 0 : j.Q_PesoNota.fieldByName("peso_liquido").asFloat()));
        p.Imp(51, 20, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
    }

    // Chooses between two blocks by PERCENTUAL_BASE. Above zero with freight printing on, it
    // prints the transport service; at zero, the table by operation code; any other combination
    // prints nothing.
    void resumo()
    {
        auto& par = j.Q_Parametros;
        double percentual = par.isEmpty() ? 0 : par.fieldByName("PERCENTUAL_BASE").asFloat();
        double imprimeFrete = par.isEmpty() ? 0 : par.fieldByName("imprime_frete_nota").asFloat();
        double frete = num("FRETE");
        double aliquotaFrete = j.Q_Frete.isEmpty() ? 0 : j.Q_Frete.fieldByName("ALIQUOTA_ICMS").asFloat();
        auto valor = [](double v) { return direita("#,###,##0.00", v, 12); };
        if (percentual > 0 && imprimeFrete == 1) {
            // With 80 percent, freight 1000 and a rate of 12, the base is 800 and the tax to
            // withhold is 96.
            double base = percentual * frete / 100;
            p.Imp(52, 2, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
            p.Imp(53, 5, "VALOR DA PRESTACAO R$        " + valor(frete));
            p.Imp(54, 5, "BASE DE CALCULO    R$        " + valor(base));
            p.Imp(55, 5, "ICMS A SER RETIDO  R$        " + valor(aliquotaFrete * base / 100));
            return;
        }
        if (percentual != 0) return;
        p.Imp(52, 2, "Nat Op Base Calc ICMS  Valor do ICMS Aliq");
        auto& r = j.Q_Resumo;
        // The summary query is shared by all invoices, so it is closed and reopened with the
        // current key.
        r.close();
        r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        r.open();
        linha = 52;
        // Here the rate applies to the full freight, not to a percentage of it: 12 on 1000 gives
        // 120.
        double icmsFrete = aliquotaFrete * frete / 100;
        for (r.first(); !r.eof(); r.next()) {
            ++linha;
            p.Imp(linha, 2, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
            double base = r.fieldByName("BASE_CALCULO").asFloat();
            double imposto = r.fieldByName("IMPOSTO_DEBITADO").asFloat();
            if (imprimeFrete != 1) {
                p.Imp(linha, 10, valor(base));
                p.Imp(linha, 25, valor(imposto));
                p.Imp(linha, 39, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
            } else {
                // Freight is taken out of the row because it has a line of its own below. With
                // freight 1000 at 12, a base of 5000 prints as 4000 and a tax of 600 as 480.
                p.Imp(linha, 11, valor(base - frete));
                p.Imp(linha, 24, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
                p.Imp(linha, 49, valor(imposto - icmsFrete));
                p.Imp(linha, 66, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
            }
        }
        if (imprimeFrete == 1) {
            ++linha;
            p.Imp(linha, 2, "Base de Cálculo do Frete: ");
            p.Imp(linha, 31, valor(frete));
            p.Imp(linha, 57, "ICMS Frete: ");
            p.Imp(linha, 66, valor(icmsFrete));
        }
    }

    void nota(double numero)
    {
        cabecalho(numero);
        int linhas = itens();
        observacoes(linhas);
        // Stays without a value when the invoice has no items; otherwise the last item supplies
        // the freight type.
        data::Value tipoFrete;
        if (!j.Q_Item_Nota.isEmpty()) {
            j.Q_Item_Nota.last();
            tipoFrete = j.Q_Item_Nota.fieldValue("TIPO_FRETE");
        }
        // Freight and weight are requested before totais() and resumo(), which read Q_Frete and
        // Q_PesoNota without opening them.
        abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        j.Q_PesoNota.close();
        j.Q_PesoNota.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        j.Q_PesoNota.open();
        totais();
        resumo();
        p.Imp(61, 86, fmt("000000", numero));
        p.Imp(63, 20, texto(q(), "NOME_CLIENTE"));
        p.Imp(63, 75, "R$ " + dinheiro(num("VALOR_TOTAL")));
    }
};

} // namespace

void Impressao_Nota_Saida_Pastrune(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    std::string calculo = data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento"));
    // Cancelling the dialog returns before the page is set up or imprimeNumerando is called.
    if (!j.PrintDialog1.Execute()) return;
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = 166;
    p.FonteTamanhoPadrao = print::S12cpp;
    // The members are filled in declaration order. j and p are references to the window and its
    // printer, and calculo is read once for the whole job.
    Pastrune layout{j, p, calculo};
    imprimeNumerando(j, layout, false);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_pastrune, Impressao_Nota_Saida_Pastrune)

} // namespace printing
