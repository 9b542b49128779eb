// Ostrel layout: one 100 x 165 sheet at 8 lines per inch, numbered while printed,
// room for 20 item and note lines, the load list's driver in the carrier box.
#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaLimitada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

void Impressao_Nota_Saida_Ostrel(void* F_Nota_Faturada);

using namespace frame;
using print::Fonte;

namespace {

class Ostrel : public NotaLimitada {
public:
    Ostrel(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaLimitada(janela, impressora)
    {
        prg = "8163";
        linhaItens = 33;
        linhasDuplicata[0] = 25;
        linhasDuplicata[1] = 27;
        linhasDuplicata[2] = 28;
        colunas = {.codigo = 10, .descricao = 20, .quantidade = 79, .cst = 91, .unidade = 98, .peso = 109,
                   .unitario = 115, .total = 143, .aliquota = 156};
    }

protected:
    void cabecalho() override
    {
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.ImpF(7, 106, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.Imp(13, 12, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40));
        p.Imp(13, 58, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(17, 12, texto(q(), "NOME_CLIENTE"));
        p.Imp(17, 110, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(17, 149, data(q(), "DATA_EMISSAO"));
        p.Imp(19, 12, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(19, 86, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(19, 120, texto(q(), "CEP_CLIENTE"));
        p.Imp(19, 149, data(q(), "DATA_SAIDA"));
        p.Imp(22, 12, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(22, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(22, 97, texto(q(), "UF_CLIENTE"));
        p.Imp(22, 104, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void motorista()
    {
        auto m = U_KALDO::detail::abre(
            {" SELECT /*PRG#8163*/ R.SEQUENCIAL_ROMANEIO, ", "        R.CODIGO_MOTORISTA, ",
             "        F.NOME NOME_MOTORISTA, ", "        E.CPF_CNPJ, ", "        E.TIPO_ENTIDADE ",
             "   FROM KALDO_VEN.ROMANEIO R, ", "        KALDO_RH.FUNCIONARIO F, ", "        KALDO_VEN.ENTIDADE E ",
             "  WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA ", "    AND E.ID_ENTIDADE = F.ID_ENTIDADE ",
             "    AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "},
            {{"SEQUENCIAL_ROMANEIO", q().fieldValue("SEQUENCIAL_ROMANEIO")}});
        if (m->isEmpty()) return;
        p.Imp(67, 12, texto(*m, "NOME_MOTORISTA"));
        std::string tipo = rtl::trim(texto(*m, "TIPO_ENTIDADE"));
        p.Imp(67, 133, documentoCliente(tipo == "J" ? "J" : "F", texto(*m, "CPF_CNPJ")));
    }

    void fimDaNota() override
    {
        p.Imp(60, 23, dinheiro("BASE_ICMS"));
        p.Imp(60, 52, dinheiro("IMPOSTO_ICMS"));
        p.Imp(60, 83, dinheiro("BASE_ICMS_SUBSTITUICAO"));
        p.Imp(60, 111, dinheiro("IMPOSTO_ICMS_SUBSTITUICAO"));
        p.Imp(60, 141, dinheiro("TOTAL_PRODUTOS"));
        p.Imp(63, 23, caixaFrete(j));
        p.Imp(63, 52, "0,00");
        p.Imp(63, 83, dinheiro("DESPESAS_ACESSORIAS"));
        p.Imp(63, 111, dinheiro("VALOR_TOTAL_IPI"));
        p.Imp(63, 141, dinheiro("VALOR_TOTAL"));
        motorista();
        p.Imp(67, 99, texto(q(), "TIPO_FRETE"));
        p.ImpF(67, 104, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        if (num("QUANTIDADE_VOLUMES") != 0) p.Imp(72, 15, texto(q(), "QUANTIDADE_VOLUMES"));
        p.Imp(72, 45, texto(q(), "ESPECIE_VOLUMES"));
        p.Imp(72, 125, fmt("###.00", num("PESO_BRUTO")));
        p.Imp(72, 145, fmt("###.00", num("PESO_LIQUIDO")));
        p.Imp(76, 10, "Pedido No. - " + texto(q(), "NUMERO_PEDIDO"));
        if (isento) {
            if (!q().fieldByName("SUFRAMA").isNull()) p.Imp(76, 12, "CADASTRO SUFRAMA Nº " + texto(q(), "SUFRAMA"));
        } else if (comEstado()) {
            pauta(78, 79, 84);
        }
    }
};

} // namespace

void Impressao_Nota_Saida_Ostrel(void* F_Nota_Faturada)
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
    for (; !q.eof(); q.next()) Ostrel(j, p).nota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_ostrel, Impressao_Nota_Saida_Ostrel)

} // namespace printing
