// Rennik layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, duplicatas in the header, no exit mark.
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

void ImpressaoNotaSaidaRennik(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

class Rennik : public NotaLimitada {
public:
    Rennik(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaLimitada(janela, impressora)
    {
        linhaItens = 31;
        linhasDuplicata[0] = 23;
        linhasDuplicata[1] = 24;
        linhasDuplicata[2] = 26;
    }

protected:
    void cabecalho() override
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.ImpF(1, 127, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.Imp(11, 12, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40));
        p.Imp(11, 58, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(15, 12, texto(q(), "NOME_CLIENTE"));
        p.Imp(15, 110, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(15, 149, data(q(), "DATA_EMISSAO"));
        p.Imp(18, 12, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(18, 86, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(18, 120, texto(q(), "CEP_CLIENTE"));
        p.Imp(18, 149, data(q(), "DATA_SAIDA"));
        p.Imp(20, 12, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(20, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(20, 97, texto(q(), "UF_CLIENTE"));
        p.Imp(20, 104, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void fimDaNota() override
    {
        p.Imp(58, 23, dinheiro("BASE_ICMS"));
        p.Imp(58, 52, dinheiro("IMPOSTO_ICMS"));
        p.Imp(58, 83, "0,00");
        p.Imp(58, 111, "0,00");
        p.Imp(58, 141, dinheiro("TOTAL_PRODUTOS"));
        p.Imp(61, 23, caixaFrete(j));
        p.Imp(61, 52, "0,00");
        p.Imp(61, 83, dinheiro("DESPESAS_ACESSORIAS"));
        p.Imp(61, 111, dinheiro("VALOR_TOTAL_IPI"));
        p.Imp(61, 141, dinheiro("VALOR_TOTAL"));
        p.Imp(65, 12, texto(q(), "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(65, 102, texto(q(), "TIPO_FRETE"));
        p.ImpF(65, 107, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        p.Imp(65, 133, texto(q(), "CGC_TRANSPORTADORA"));
        p.Imp(67, 12, texto(q(), "ENDERECO_TRANSPORTADORA"));
        p.Imp(67, 87, texto(q(), "CIDADE_TRANSPORTADORA"));
        p.Imp(67, 127, texto(q(), "UF_TRANSPORTADORA"));
        p.Imp(67, 133, texto(q(), "INSCRICAO_ESTADUAL_TRANSP"));
        if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(70, 15, texto(q(), "QUANTIDADE_VOLUMES"));
        p.Imp(70, 28, texto(q(), "ESPECIE_VOLUMES"));
        p.Imp(70, 59, texto(q(), "MARCA"));
        p.Imp(70, 120, fmt("###.00", num("PESO_BRUTO")));
        p.Imp(70, 141, fmt("###.00", num("PESO_LIQUIDO")));
        p.Imp(71, 43, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        if (isento) {
            if (!q().fieldByName("SUFRAMA").isNull()) p.Imp(76, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            resumo(75);
            pauta(75, 76, 82);
        }
        letras(82);
    }
};

} // namespace

void ImpressaoNotaSaidaRennik(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 100;
    p.TamanhoQteColunas = 165;
    p.TamanhoQteLPP = print::Oito;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = true;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    for (; !q.eof(); q.next()) Rennik(j, p).nota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_ImpressaoNotaSaidaRennik, ImpressaoNotaSaidaRennik)

} // namespace printing
