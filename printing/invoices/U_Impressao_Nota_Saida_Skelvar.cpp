// Skelvar layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, duplicatas in the header.
#include <string>

#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

void Impressao_Nota_Saida_Skelvar(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

class Skelvar : public NotaLimitada {
public:
    using NotaLimitada::NotaLimitada;

protected:
    void cabecalho() override
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.ImpF(4, 106, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.Imp(6, 108, "XX");
        p.Imp(14, 12, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40));
        p.Imp(14, 58, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(18, 12, texto(q(), "NOME_CLIENTE"));
        p.Imp(18, 110, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(18, 149, data(q(), "DATA_EMISSAO"));
        p.Imp(20, 149, data(q(), "DATA_SAIDA"));
        p.Imp(21, 12, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(21, 86, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(21, 120, texto(q(), "CEP_CLIENTE"));
        p.Imp(23, 12, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(23, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(23, 97, texto(q(), "UF_CLIENTE"));
        p.Imp(23, 104, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void duplicata(int n, data::Query& f) override
    {
        int coluna = n == 1 ? 59 : n == 2 ? 85 : n == 3 ? 113 : 139;
        p.Imp(26, coluna, Rotinas::PadLeftSpaces(texto(f, "numero_titulo"), 20));
        p.Imp(28, coluna, Rotinas::PadLeftSpaces(data(f, "data_vencimento"), 20));
        p.Imp(29, coluna, Rotinas::PadLeftSpaces(fmt("###,###,##0.00", f.fieldByName("valor").asFloat()), 20));
    }

    void linhaProduto(data::Query& i) override
    {
        p.Imp(linha, 11, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
        p.Imp(linha, 20, texto(i, "DESCRICAO", 45));
        if (i.fieldByName("QUANTIDADE").asFloat() != 0)
            p.Imp(linha, 79, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        p.Imp(linha, 91, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 99, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 109, AlinhaDireita(fmt("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat()), 7));
        p.Imp(linha, 124, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
        p.Imp(linha, 145, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        if (!isento) p.Imp(linha, 157, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
    }

    void linhaDesconto(data::Query& i) override
    {
        std::string d = texto(i, "DESCRICAO");
        if (d != ".") p.Imp(linha, 20, rtl::copy(d, 1, 40));
        double v = i.fieldByName("TOTAL_ITEM").asFloat();
        if (v > 0) p.Imp(linha, 145, direita("###,###,##0.00", v, 10));
    }

    void linhaCorpo(data::Query& i) override
    {
        ImprimeTextoQuebrado(i.fieldByName("OBSERVACAO_CORPO").asString());
        double d = i.fieldByName("DESCONTO_SUFRAMA").asFloat();
        if (d != 0) p.Imp(linha, 145, AlinhaDireita(fmt("###,###,##0.00", d), 10));
    }

    void pauta()
    {
        data::Value tabela = tabelaPauta();
        linha = 79;
        int produto = 12, preco = 21, entradas = 0;
        auto& i = j.Q_Item_Nota;
        for (i.first(); !i.eof(); i.next()) {
            auto& t = j.Q_VerificaPauta;
            t.close();
            t.paramByName("Sequencial_Produto").setValue(i.fieldValue("SEQUENCIAL_PRODUTO"));
            t.paramByName("Sequencial_Tabela_Preco").setValue(tabela);
            t.open();
            if (t.isEmpty() || t.fieldByName("PRECO").asFloat() <= i.fieldByName("VALOR_UNITARIO").asFloat()) continue;
            ++entradas;
            if (linha >= 85 || entradas > 12) continue;
            ++linha;
            if (entradas == 1) {
                p.Imp(78, 12, "Pauta Fiscal:");
                p.Imp(79, produto, "Produto   Valor Pauta");
            }
            p.Imp(linha, produto, Rotinas::PadLeftSpaces(texto(i, "CODIGO_PRODUTO"), 7));
            p.Imp(linha, preco, direita("#,###,##0.00", t.fieldByName("PRECO").asFloat(), 12));
            // Later entries side by side, 24 columns apart.
            linha = 80;
            produto += 24;
            preco += 24;
        }
    }

    void fimDaNota() override
    {
        p.Imp(61, 23, dinheiro("BASE_ICMS"));
        p.Imp(61, 52, dinheiro("IMPOSTO_ICMS"));
        p.Imp(61, 83, "0,00");
        p.Imp(61, 111, "0,00");
        p.Imp(61, 141, dinheiro("TOTAL_PRODUTOS"));
        p.Imp(64, 23, caixaFrete(j));
        p.Imp(64, 52, "0,00");
        p.Imp(64, 83, dinheiro("DESPESAS_ACESSORIAS"));
        p.Imp(64, 111, dinheiro("VALOR_TOTAL_IPI"));
        p.Imp(64, 141, dinheiro("VALOR_TOTAL"));
        p.Imp(68, 12, texto(q(), "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(68, 99, texto(q(), "TIPO_FRETE"));
        p.ImpF(68, 104, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        p.Imp(68, 133, texto(q(), "CGC_TRANSPORTADORA"));
        p.Imp(71, 12, texto(q(), "ENDERECO_TRANSPORTADORA"));
        p.Imp(71, 87, texto(q(), "CIDADE_TRANSPORTADORA"));
        p.Imp(71, 127, texto(q(), "UF_TRANSPORTADORA"));
        p.Imp(71, 133, texto(q(), "INSCRICAO_ESTADUAL_TRANSP"));
        if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(73, 15, texto(q(), "QUANTIDADE_VOLUMES"));
        p.Imp(73, 28, texto(q(), "ESPECIE_VOLUMES"));
        p.Imp(73, 59, texto(q(), "MARCA"));
        p.Imp(73, 120, fmt("###.00", num("PESO_BRUTO")));
        p.Imp(73, 141, fmt("###.00", num("PESO_LIQUIDO")));
        p.Imp(75, 23, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        if (isento) {
            p.Imp(79, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            if (percentualBase() == 0) {
                abreResumo();
                linha = 78;
                auto& r = j.Q_Resumo;
                for (r.first(); !r.eof(); r.next()) {
                    p.Imp(78, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
                    ++linha;
                    p.Imp(linha, 98, Rotinas::PadLeftSpaces(r.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
                    p.Imp(linha, 104, direita("#,###,##0.00", r.fieldByName("BASE_CALCULO").asFloat(), 12));
                    p.Imp(linha, 117, Rotinas::PadRightSpaces(r.fieldByName("OBSERVACAO").asString(), 22));
                    p.Imp(linha, 135, direita("#,###,##0.00", r.fieldByName("IMPOSTO_DEBITADO").asFloat(), 12));
                    p.Imp(linha, 152, fmt("##0.00", r.fieldByName("Aliquota").asFloat()));
                }
            }
            pauta();
        }
        int colunas[] = {97, 113, 129, 145};
        for (std::size_t k = 0; k < classificacoes.size() && k < 8; ++k)
            p.Imp(85 + int(k / 4), colunas[k % 4], classificacoes[k].first + "-" + classificacoes[k].second);
    }
};

} // namespace

void Impressao_Nota_Saida_Skelvar(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    U_KALDO::ConfigValue("calculo_faturamento");
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 100;
    p.TamanhoQteColunas = 165;
    p.TamanhoQteLPP = print::Oito;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = true;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    for (; !q.eof(); q.next()) Skelvar(j, p).nota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_skelvar, Impressao_Nota_Saida_Skelvar)

} // namespace printing
