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
            resumo(78);
            pauta(78, 79, 85);
        }
        letras(85);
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
