// Quistal layout: 66 x 160 form, one job per invoice, item area of 13 lines.
#include <string>

#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// Room of the nature of operation (line 9, from column 1 to the CFOP at 52) and of a text row
// of the item area (from column 9 to the classification at 76).
constexpr int kLarguraNatureza = 51;
constexpr int kLarguraTextoItem = 66;

// The text preceded by blanks up to the width (unchanged when longer).
std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

struct Quistal {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    Numerador& numerador;
    int linha = 0;
    int itens = 0;

    // One observation on one line, printed in pieces of 143 characters (at most three).
    void Imprime_Observacao(const std::string& observacao)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(observacao);
        for (int inicio : {1, 144, 287}) {
            std::string parte = rtl::copy(t, inicio, 143);
            if (parte.empty()) continue;
            p.Imp(linha, 11, parte);
            ++linha;
            ++itens;
        }
    }

    // A text cut at its carriage returns; the last line does not advance.
    void Imprime_Texto_Linhas(const std::string& texto)
    {
        std::string t = rtl::stringReplace(Rotinas::RemoveCaracteresEspeciais(texto), "\n", "", rtl::ReplaceAll);
        std::size_t inicio = 0, cr;
        while ((cr = t.find('\r', inicio)) != std::string::npos) {
            p.Imp(linha, 11, t.substr(inicio, cr - inicio));
            ++linha;
            ++itens;
            inicio = cr + 1;
        }
        p.Imp(linha, 11, t.substr(inicio));
    }

    void cabecalho(double nota)
    {
        auto& q = j.Q_Imprime_Nota;
        bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
        p.Imp(4, 96, "XX");
        p.ImpF(4, 128, fmt("000000", nota), {Fonte::expandido});
        // the nature takes the room up to the CFOP's column, where the form's own field ends
        p.ImpF(9, 1, texto(q, "DESCRICAO_NATUREZA_OPERACAO", kLarguraNatureza), {Fonte::comp17});
        p.Imp(9, 52, naturezaFormatada(texto(q, "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(12, 1, texto(q, "NOME_CLIENTE"));
        p.Imp(12, 96, estrangeiro ? "00.000.000/0000-00" : documentoCliente(texto(q, "TIPO_PESSOA"), texto(q, "CGC_CLIENTE")));
        p.Imp(12, 138, data(q, "DATA_EMISSAO"));
        p.Imp(14, 1, texto(q, "ENDERECO_CLIENTE"));
        p.Imp(14, 83, texto(q, "BAIRRO_CLIENTE"));
        p.Imp(14, 111, texto(q, "CEP_CLIENTE"));
        p.Imp(14, 138, data(q, "DATA_SAIDA"));
        p.Imp(16, 1, texto(q, "CIDADE_CLIENTE"));
        p.Imp(16, 68, texto(q, "FONE_CLIENTE"));
        p.Imp(16, 90, texto(q, "UF_CLIENTE"));
        p.Imp(16, 96, estrangeiro ? "ISENTO" : texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void duplicatas()
    {
        auto& f = j.Q_Fatura;
        f.close();
        f.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        f.open();
        linha = 18;
        int coluna = 1;
        for (f.first(); !f.eof(); f.next()) {
            std::string t = texto(f, "numero_titulo") + "  " + data(f, "data_vencimento") + "  " +
                            fmt("###,###,##0.00", f.fieldByName("valor").asFloat());
            int largura = rtl::length(t);
            if (largura + coluna > 146) {
                ++linha;
                coluna = 1;
            }
            p.Imp(linha, coluna, t);
            coluna += largura + 10;
        }
    }

    // Returns the freight type of the item query's last row.
    data::Value itens_(bool isento)
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        i.sql = j.Q_Item_Nota_Frig.sql;
        i.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        linha = 21;
        itens = 0;
        data::Value tipoFrete;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            ++itens;
            tipoFrete = i.fieldValue("tipo_frete");
            bool produto = !i.fieldByName("CODIGO_PRODUTO").isNull();
            bool corpo = !i.fieldByName("observacao_corpo").isNull();
            if (!produto && !corpo) {
                // a text row (the seal's number, say) takes the description's room up to the
                // classification column, which a text row leaves blank
                p.Imp(linha, 9, texto(i, "DESCRICAO", kLarguraTextoItem));
                if (i.fieldByName("TOTAL_ITEM").asFloat() > 0)
                    p.Imp(linha, 135, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
            } else if (!produto) {
                Imprime_Texto_Linhas(i.fieldByName("observacao_corpo").asString());
                if (i.fieldByName("DESCONTO_SUFRAMA").asFloat() != 0)
                    p.Imp(linha, 135,
                          AlinhaDireita(fmt("###,###,##0.00", i.fieldByName("DESCONTO_SUFRAMA").asFloat()), 10));
            } else {
                p.Imp(linha, 1, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
                p.Imp(linha, 9, texto(i, "DESCRICAO", 40));
                p.Imp(linha, 76, texto(i, "CODIGO_CLASSIFICACAO", 5));
                p.Imp(linha, 84, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
                p.Imp(linha, 93, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
                p.Imp(linha, 97, direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), 7));
                p.Imp(linha, 108, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p.Imp(linha, 127, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
                if (!isento) p.Imp(linha, 145, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
            }
        }
        ++linha;
        return tipoFrete;
    }

    void rodape()
    {
        auto& q = j.Q_Imprime_Nota;
        caixaTotais(p, j, 41, 43, {19, 50, 85, 115, 140}, false);
        caixaTransportadora(p, q, 46, {2, 73, 79, 105}, 48, {2, 70, 97, 105}, texto(q, "cgc_transportadora"));
        caixaVolumes(p, q, 50, {11, 20, 51, 105, 138});
        p.Imp(51, 23, "Pedido No. - " + texto(q, "Numero_Pedido"));
    }

    void nota()
    {
        auto& q = j.Q_Imprime_Nota;
        bool grava = iniciaNota(p) && !jaImpressa(q);
        double numero = numeroNota(j, numerador, grava);
        cabecalho(numero);
        bool isento = isentoSuframa(q);
        // Titles take the number only when the invoice will be marked with it.
        if (grava) atualizaTitulos(j, numerador, numero);
        duplicatas();
        data::Value tipoFrete = itens_(isento);
        abreObservacao(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
            Imprime_Observacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
        if (itens < 12) ++linha;
        if (q.fieldByName("FRETE").asFloat() > 0) {
            ++itens;
            p.Imp(linha, 11,
                  "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                      fmt("#,###,##0.00", q.fieldByName("FRETE").asFloat()));
        }
        if (itens > 13) itensDemais();
        abreFrete(j, q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        rodape();
        // Marked with its number and titles in one transaction, committed as the job goes out.
        if (grava) marcaNotaC(j, numerador, numero);
        p.Fechar();
    }
};

} // namespace

void ImpressaoNotaSaidaQuistal(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    U_KALDO::ConfigValue("calculo_faturamento");
    auto& p = j.RDprint;
    abreFormulario(j, 66, 160, print::Seis);
    auto& q = j.Q_Imprime_Nota;
    Numerador numerador(p);
    Quistal layout{j, p, numerador};
    for (; !q.eof(); q.next()) layout.nota();
    q.close();
}

} // namespace printing
