// Wendal layout: the component's own page, one job for the run after the print dialog,
// invoices numbered while printed, IPI columns when the company prints IPI.
#include <cmath>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NumerosDoTrabalho.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

// Prints outgoing invoices through one Wendal object passed to imprimeNumerando after the print
// dialog is accepted. Its nota() takes the number of one invoice and runs header, items, discount,
// notes, totals, taxes and closing lines in a fixed order. These steps talk to each other through
// the window's queries and through linha, the current print row, which some steps set afresh and
// others continue. Queries for freight, weight and company are opened between the notes and the
// totals because the later steps only read them.
void Impressao_Nota_Saida_Wendal(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

struct Wendal {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    std::string calculo;
    // Current print row. It carries meaning between steps: with ten items desconto and observacoes
    // start from where it stands, and fechamento continues below the row impostos leaves.
    int linha = 0;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    static std::string dinheiro(double v) { return fmt("###,###,##0.00", v); }
    // A closed or empty parameter query counts as 0, so options tested against 1 or 3 are off and
    // a PERCENTUAL_BASE of 0 selects the table in impostos.
    double parametro(const char* campo)
    {
        auto& par = j.Q_Parametros;
        return par.active() && !par.isEmpty() ? par.fieldByName(campo).asFloat() : 0;
    }

    void cabecalho(double numero)
    {
        std::string tipo = texto(q(), "TIPO_PESSOA");
        p.ImpF(7, 148, fmt("000000", numero), {Fonte::expandido});
        double tipoNota = parametro("imprime_tipo_nota");
        if (tipoNota == 1 || tipoNota == 3) p.Imp(8, 105, "XX");
        p.ImpF(14, 5, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(14, 48, texto(q(), "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(17, 5, texto(q(), "NOME_CLIENTE"));
        p.Imp(17, 115, documentoCliente(tipo, texto(q(), "CGC_CLIENTE")));
        p.Imp(17, 150, data(q(), "DATA_EMISSAO"));
        p.Imp(19, 5, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(19, 85, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(19, 128, texto(q(), "CEP_CLIENTE"));
        p.Imp(19, 150, data(q(), "DATA_SAIDA"));
        p.Imp(21, 5, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(21, 70, texto(q(), "FONE_CLIENTE"));
        p.Imp(21, 98, texto(q(), "UF_CLIENTE"));
        // The state registration is printed for type "J" alone; every other type, a blank one
        // included, shows "ISENTO".
        p.Imp(21, 120, tipo == "J" ? texto(q(), "INSCRICAO_ESTADUAL_CLIENTE") : std::string("ISENTO"));
        if (parametro("utiliza_selo_fiscal") == 1)
            p.Imp(24, 9, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
        p.Imp(26, 65, "NCM");
    }

    // Returns the number of item rows.
    int itens()
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        // These two methods take their item statement from Q_Item_Nota_MetodoC. The change remains
        // in Q_Item_Nota for the following invoices, where the same calculo assigns it again.
        if (calculo == "METODO_C" || calculo == "METODO_F") {
            i.sql.clear();
            i.sql = j.Q_Item_Nota_MetodoC.sql;
        }
        // Bound after the possible change of statement, so the key belongs to the text that is
        // opened.
        i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        bool ipi = parametro("IMPRIME_IPI_NOTA") == 1;
        int n = 0;
        // Raised before each print, so items start on row 28. Ten items fill rows 28 to 37 and
        // leave linha on 38 after the loop.
        linha = 27;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            ++n;
            auto valor = [&](const char* c) { return i.fieldByName(c).asFloat(); };
            p.Imp(linha, 5, direita("#######", valor("CODIGO_PRODUTO"), 7));
            p.Imp(linha, 15, texto(i, "DESCRICAO", 40));
            p.Imp(linha, 60, NotaFaturada::RetRec(texto(i, "CODIGO_NCM"), 8));
            // With IPI printing on, the columns from here to the ICMS rate move left to make room
            // for the two IPI cells at 148 and 154.
            p.Imp(linha, ipi ? 70 : 77, direita("#,###,###.000", valor("PESO_LIQUIDO"), 12));
            p.Imp(linha, ipi ? 86 : 92, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, ipi ? 92 : 97, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
            p.Imp(linha, ipi ? 95 : 105, direita("00#.###", valor("QUANTIDADE"), 7));
            p.Imp(linha, ipi ? 103 : 121, direita("###,###,##0.00", valor("VALOR_UNITARIO"), 10));
            p.Imp(linha, ipi ? 127 : 147, direita("###,###,##0.00", valor("TOTAL_ITEM"), 10));
            p.Imp(linha, ipi ? 142 : 159, fmt("##0.00", valor("ALIQUOTA_ICMS")));
            if (ipi) {
                p.Imp(linha, 148, fmt("##0.00", valor("ALIQUOTA_IPI")));
                p.Imp(linha, 154, direita("##0.00", valor("VALOR_IPI"), 8));
            }
        }
        ++linha;   // the line below the items
        return n;
    }

    // Prints a four-row block of subtotal, discount, rule and total, and only for a positive
    // promotional percentage. Without one it returns before touching linha, so the row left by
    // itens() still holds.
    void desconto(int n)
    {
        double percentual = num("DESCONTO_PROMOCIONAL");
        if (percentual <= 0) return;
        if (n < 10)
            linha = 35;
        else if (n == 11 || n == 12)
            linha = 36;
        else if (n > 12)
            linha = 37;
        // ten rows: the line below the items
        auto& i = j.Q_Item_Nota;
        // The item loop left the cursor past the end, so first() comes before the read; the comma
        // operator does both in one expression. The product total is read from the item row, not
        // summed here.
        double produtos = i.isEmpty() ? 0 : (i.first(), i.fieldByName("TOTAL_PRODUTOS").asFloat());
        p.Imp(linha, 121, "SUBTOTAL.........: ");
        p.Imp(linha, 147, direita("###,###,##0.00", produtos, 10));
        p.Imp(linha + 1, 121, "DESCONTO (" + fmt("##0.00", percentual) + "%) :");
        // The discount is computed from the product total: 5 percent of 2000 prints 100. The final
        // total is the stored VALOR_TOTAL and is not derived from these two lines.
        p.Imp(linha + 1, 147, direita("###,###,##0.00", produtos * percentual / 100, 10));
        p.Imp(linha + 2, 147, "................. ");
        p.Imp(linha + 3, 121, "VALOR TOTAL......: ");
        p.Imp(linha + 3, 147, direita("###,###,##0.00", num("VALOR_TOTAL"), 10));
        // Leaves linha on the last row of the block. For ten items that is 38 + 3 = 41, where the
        // notes then begin; for other counts observacoes sets its own start.
        linha += 3;
    }

    // Cuts the text into at most three pieces of fixed width, without regard to words. At width
    // 150 they start at characters 1, 151 and 301, so up to 450 characters print.
    void pecas(const std::string& texto, int largura)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(texto);
        for (int k = 0; k < 3; ++k) {
            std::string parte = rtl::copy(t, 1 + k * largura, largura);
            // An empty piece uses no row, so a short note takes just the rows it fills and the
            // next one follows directly.
            if (parte.empty()) continue;
            p.Imp(linha, 9, parte);
            ++linha;
        }
    }

    void observacoes(int n)
    {
        if (n > 12)
            linha = 41;
        else if (n != 10)
            linha = 39;
        // ten rows: the line below the items, or the discount block's last line
        if (!q().fieldByName("OBSERVACOES_CORPO").isNull()) pecas(texto(q(), "OBSERVACOES_CORPO"), 150);
        // The notes are requested with this invoice's key before the loop. They use narrower
        // pieces than the body text and continue on the row it left.
        abreObservacao(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
            pecas(j.Q_Observacao.fieldByName("OBSERVACAO").asString(), 139);
    }

    void totais(bool soap)
    {
        bool ipi = parametro("IMPRIME_IPI_NOTA") == 1;
        if (!q().fieldByName("OBSERVACOES").isNull()) p.Imp(43, 45, texto(q(), "OBSERVACOES"));
        // A positive substitution base blanks the invoice's own ICMS base and tax to "0,00",
        // except for a SOAP company. A base of 500 at another company prints zeros in the first
        // two boxes and 500 in the third.
        bool substituicao = num("BASE_ICMS_SUBSTITUICAO") > 0 && !soap;
        p.Imp(45, 26, substituicao ? "0,00" : dinheiro(num("BASE_ICMS")));
        // The tax needs a second condition: it is shown only when destaca_icms is 1, even though
        // the base beside it may print.
        p.Imp(45, 60, !substituicao && num("destaca_icms") == 1 ? dinheiro(num("IMPOSTO_ICMS")) : "0,00");
        p.Imp(45, 85, dinheiro(num("BASE_ICMS_SUBSTITUICAO")));
        p.Imp(45, ipi ? 116 : 120, dinheiro(num("IMPOSTO_ICMS_SUBSTITUICAO")));
        p.Imp(45, 148, dinheiro(num("TOTAL_PRODUTOS")));
        // Freight appears in its box only when categoria_serosa is 1; otherwise the box shows
        // zero.
        p.Imp(47, 26, num("categoria_serosa") == 1 ? dinheiro(num("FRETE")) : "0,00");
        p.Imp(47, 60, "0,00");
        p.Imp(47, 85, dinheiro(num("DESPESAS_ACESSORIAS")));
        p.Imp(47, ipi ? 116 : 120, dinheiro(num("VALOR_TOTAL_IPI")));
        p.Imp(47, 148, dinheiro(num("VALOR_TOTAL")));
        caixaTransportadora(p, q(), 50, {9, 94, 103, 138}, 52, {9, 79, 124, 138}, texto(q(), "CGC_TRANSPORTADORA"));
        p.Imp(54, 20, texto(q(), "QUANTIDADE_VOLUMES"));
        std::string especie = rtl::trim(texto(q(), "ESPECIE_VOLUMES"));
        p.Imp(54, 34, especie.empty() ? std::string("DIVERSOS") : especie);
        p.Imp(54, 130, fmt("###.000", num("PESO_BRUTO")));
        double peso = j.Q_PesoNota.isEmpty() ? 0 : j.Q_PesoNota.fieldByName("peso_liquido").asFloat();
        // The weight from Q_PesoNota wins when it is above zero; an empty or zero result falls
        // back to the PESO_LIQUIDO of the invoice.
        p.Imp(54, 152, fmt("###.000", peso > 0 ? peso : num("PESO_LIQUIDO")));
    }

    // PERCENTUAL_BASE picks the block: zero prints the table by operation code, a positive value
    // with freight printing on prints the transport service. Both leave linha on their last used
    // or reserved row, from which fechamento continues.
    void impostos()
    {
        double percentual = parametro("PERCENTUAL_BASE");
        double imprimeFrete = parametro("imprime_frete_nota");
        double frete = num("FRETE");
        double serosa = num("categoria_serosa");
        double aliquotaFrete = j.Q_Frete.isEmpty() ? 0 : j.Q_Frete.fieldByName("ALIQUOTA_ICMS").asFloat();
        if (percentual == 0) {
            p.Imp(57, 10, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota");
            // Closed and reopened because the query is shared by the invoices of the job and must
            // follow the current key.
            auto& r = j.Q_Resumo;
            r.close();
            r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            r.open();
            linha = 57;
            // Freight counts as shown when either imprime_frete_nota or categoria_serosa is 1.
            bool semFrete = imprimeFrete != 1 && serosa != 1;
            // Shown freight is normally deducted from the rows. The exception is categoria_serosa
            // 1 with CALCULA_ICMS_SOBRE_FRETE 0: the freight line still prints, but base and tax
            // stay whole.
            bool descontaFrete = !semFrete && !(num("CALCULA_ICMS_SOBRE_FRETE") == 0 && serosa == 1);
            for (r.first(); !r.eof(); r.next()) {
                ++linha;
                double base = r.fieldByName("BASE_CALCULO").asFloat();
                double icms = r.fieldByName("IMPOSTO_DEBITADO").asFloat();
                if (descontaFrete) {
                    // With freight 500 at a rate of 18, a base of 3000 prints as 2500 and a tax of
                    // 540 as 450; the freight line below shows the 500 and the 90.
                    base -= frete;
                    icms -= aliquotaFrete * frete / 100;
                }
                p.Imp(linha, 10, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
                p.Imp(linha, 19, Rotinas::PadLeftSpaces(fmt("#,###,##0.00", base), 12));
                p.Imp(linha, 32, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
                p.Imp(linha, 57, Rotinas::PadLeftSpaces(fmt("#,###,##0.00", icms), 12));
                p.Imp(linha, 74, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
            }
            if (!semFrete) {
                ++linha;
                p.Imp(linha, 10, "Base Cálculo FRETE:");
                p.Imp(linha, 30, Rotinas::PadLeftSpaces(fmt("##,##0.00", frete), 9));
                p.Imp(linha, 42, "Valor ICMS Frete:");
                p.Imp(linha, 58, Rotinas::PadLeftSpaces(fmt("##,##0.00", aliquotaFrete * frete / 100), 9));
                p.Imp(linha, 67, " Aliq:");
                p.Imp(linha, 74, fmt("##0.00", aliquotaFrete));
            }
        } else if (percentual > 0 && imprimeFrete == 1) {
            auto valor = [](double v) { return Rotinas::PadLeftSpaces(fmt("#,###,##0.00", v), 12); };
            p.Imp(57, 10, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
            p.Imp(58, 10, "VALOR DA PRESTACAO R$        " + valor(frete));
            linha = 58;
            auto& e = j.Q_PesquisaEmpresa;
            // The base and the tax to withhold print only when company and invoice lie in
            // different states. Freight 500 at 80 percent gives a base of 400, and a rate of 18
            // gives 72. linha moves to 60 here and stays at 58 otherwise.
            if (!e.isEmpty() && e.fieldByName("uf_empresa").asString() != e.fieldByName("uf_nota").asString()) {
                double base = percentual * frete / 100;
                p.Imp(59, 10, "BASE DE CALCULO    R$        " + valor(base));
                p.Imp(60, 10, "ICMS A SER RETIDO  R$        " + valor(aliquotaFrete * base / 100));
                linha = 60;
            }
            ++linha;
            auto& lista = j.Q_Nota_Fiscal;
            // The list may be closed or lack this field, so the pointer can be null and is tested
            // before it is used.
            const data::Field* tipo = lista.active() ? lista.findField("tipo_frete") : nullptr;
            // Any freight type other than "F", a blank one included, brings the notice.
            if (tipo && !lista.isEmpty() && tipo->asString() != "F")
                p.Imp(linha, 10, "RESPONSAVEL PELO ICMS - XIMBER EXPORT. DE ALIM. E LOGISTICA LTDA");
        }
    }

    void fechamento(bool soap)
    {
        // A SUM without grouping yields one row even when nothing matches, with null totals. The
        // outer condition on imposto_debitado drops that row and a zero tax as well, which is what
        // makes the isEmpty test below work. The query itself is limited to company 6 and tax type
        // 1.
        auto base = U_KALDO::detail::abre(
            {"SELECT *", "  FROM(SELECT SUM(base_calculo) base_calculo,",
             "              SUM(t.imposto_debitado) imposto_debitado", "         FROM kaldo_mat.nota_saida n,",
             "              kaldo_fis.tributacao_saida t", "        WHERE n.sequencial_nota_saida = t.sequencial_nota_saida",
             "          AND t.codigo_tipo_imposto   = 1", "          AND n.codigo_empresa        = 6",
             "          AND n.sequencial_nota_saida = :sequencial_nota_saida", ")WHERE imposto_debitado > 0"},
            {{"sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        // From here on each line raises linha first, so an optional line that is left out leaves
        // no gap.
        if (!base->isEmpty())
            p.Imp(++linha, 10, "BASE ICMS(R$ " + fmt("##,###,##0.00", base->fieldByName("base_calculo").asFloat()) + ")");
        if (soap) {
            p.Imp(++linha, 10, "O DESTINATARIO DEVERA, COM RELACAO AS OPERACOES C/ MERCADORIAS RECEBIDAS");
            p.Imp(++linha, 10, "COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278");
            p.Imp(++linha, 10, "DO RICMS.");
        }
        p.Imp(++linha, 10, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO.");
        ++linha;
        // Order number, sales region and order date share one row, so linha is raised once before
        // the three prints.
        p.Imp(linha, 10, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        p.Imp(linha, 33, " - " + texto(q(), "sequencial_regiao_venda"));
        p.Imp(linha, 38, " - " + data(q(), "data_pedido"));
    }

    // The order of the steps matters: the item count drives desconto and observacoes, the last
    // item gives the freight type, and the queries opened in between feed totais and impostos.
    void nota(double numero)
    {
        cabecalho(numero);
        int n = itens();
        desconto(n);
        observacoes(n);
        // Remains without a value for an invoice without items.
        data::Value tipoFrete;
        auto& i = j.Q_Item_Nota;
        if (!i.isEmpty()) {
            i.last();
            tipoFrete = i.fieldValue("TIPO_FRETE");
        }
        data::Value seq = q().fieldValue("SEQUENCIAL_NOTA_SAIDA");
        abreFrete(j, seq, tipoFrete);
        j.Q_PesoNota.close();
        j.Q_PesoNota.paramByName("sequencial_nota_saida").setValue(seq);
        j.Q_PesoNota.open();
        auto& e = j.Q_PesquisaEmpresa;
        // Reopened for each invoice with company and invoice key; impostos compares the two states
        // it returns.
        e.close();
        e.paramByName("codigo_empresa").setValue(q().fieldValue("CODIGO_EMPRESA"));
        e.paramByName("sequencial_nota_saida").setValue(seq);
        e.open();
        // The company code is read as a floating value and rounded to a whole number for the
        // lookup. The result is computed once and passed on, so totals and closing text follow the
        // same rule.
        bool soap = U_KALDO::RamoAtividadeEmpresa(std::llround(num("CODIGO_EMPRESA"))) == "SOAP";
        totais(soap);
        impostos();
        fechamento(soap);
        p.ImpF(68, 107, fmt("000000", numero), {Fonte::expandido});
        // Company 60 gets the order number a second time, at the foot of the page.
        if (num("CODIGO_EMPRESA") == 60) p.Imp(69, 115, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
    }
};

} // namespace

void Impressao_Nota_Saida_Wendal(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    std::string calculo = data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento"));
    // Cancelling the dialog ends the run before the layout is built or imprimeNumerando is called.
    if (!j.PrintDialog1.Execute()) return;
    auto& p = j.RDprint;
    // One object serves the job, holding references to the window and its printer and the
    // calculation method read once above.
    Wendal layout{j, p, calculo};
    imprimeNumerando(j, layout, true);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_wendal, Impressao_Nota_Saida_Wendal)

} // namespace printing
