// Dremvik layout: 66 x 96 form of the Cralvin family, invoice already numbered,
// continuation sheets of 13 item rows (12 after the first), set-up per invoice.
#include "printing/invoices/U_Impressao_Nota_Saida_Dremvik.h"

#include <string>

#include "framework/routines/Texto.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/NotaContinuada.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// The issuing plant's new state registration and address: three lines of the installation.
std::string avisoNovoEndereco(int linha)
{
    // The line number completes the key, so linha 2 reads "NovoEndereco2"; fimDaNota asks for 1 to
    // 3.
    return files::Settings().readString("Software\\Varquel\\preferencias\\ImpressaoNotaDremvik",
                                        "NovoEndereco" + std::to_string(linha));
}

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

// The constructor hands the row positions to the base class and the overrides print the parts of a
// sheet. nota(), which the entry routine calls, is inherited, so the order in which these hooks
// run is set in NotaContinuada and not here.
class Dremvik : public NotaContinuada {
public:
    Dremvik(NotaFaturada& janela, print::MatrixPrinter& impressora) : NotaContinuada(janela, impressora)
    {
        N = 13;
        primeiraLinha = 25;
        colunaTexto = 3;
        linhaObservacao = 37;
        // fechaFolha prints on row 39 with a literal of its own, so moving this row means changing
        // it there too.
        linhaNota = 39;
        linhaEmissao = 39;
        prg = "6721";
        comSetup = true;
        t.impostos = 42;
        t.valores = 44;
        t.transportadora = 47;
        t.endereco = 49;
        t.volumes = 51;
        t.linhaPedido = 52;
    }

protected:
    void cabecalho(bool primeira) override
    {
        // A customer of type "E" gets a fixed zeroed document number and "ISENTO"; the stored CGC
        // and state registration are then not read.
        bool estrangeiro = texto(q(), "TIPO_PESSOA") == "E";
        p.ImpF(4, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.Imp(8, 102, "XX");
        p.ImpF(14, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.Imp(14, 49, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")));
        p.Imp(17, 2, texto(q(), "NOME_CLIENTE"));
        p.Imp(17, 104, estrangeiro ? "00.000.000/0000-00"
                                   : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(17, 148, data(q(), "DATA_EMISSAO"));
        p.Imp(19, 4, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(19, 79, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(19, 124, texto(q(), "CEP_CLIENTE"));
        p.Imp(19, 148, data(q(), "DATA_SAIDA"));
        p.Imp(21, 4, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(21, 66, texto(q(), "FONE_CLIENTE"));
        p.Imp(21, 95, texto(q(), "UF_CLIENTE"));
        p.Imp(21, 106, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
        if (primeira && seloFiscal()) p.Imp(22, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    void linhaProduto(data::Query& i) override
    {
        p.Imp(linha, 2, NotaFaturada::RetRec(fmt("#######", i.fieldByName("CODIGO_PRODUTO").asFloat()), 7));
        p.Imp(linha, 12, texto(i, "DESCRICAO", 40));
        p.Imp(linha, 72, AlinhaDireita(fmt("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat()), 7));
        p.Imp(linha, 83, texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 88, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 94, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        // A zero quantity leaves its cell blank, while the other columns of the row still print.
        if (i.fieldByName("QUANTIDADE").asFloat() != 0)
            p.Imp(linha, 99, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        p.Imp(linha, 119, direita("###,###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
        p.Imp(linha, 145, direita("###,###,##0.00", i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        p.Imp(linha, 156, fmt("#0.0", i.fieldByName("ALIQUOTA_ICMS").asFloat()));
    }

    void rodape(bool ultima) override
    {
        // The cut counts the label: "Cliente: " takes 9 of the 50 characters and leaves 41 for the
        // name. The delivery place below works alike, with 18 of 70 taken by its label.
        p.Imp(63, 63, rtl::copy("Cliente: " + texto(q(), "NOME_CLIENTE"), 1, 50));
        // Both labels carry the VALOR_TOTAL of the whole invoice; a continuation sheet shows no
        // subtotal of its own.
        p.Imp(63, 115, (ultima ? "Total: " : "Valor Total: ") + dinheiro("VALOR_TOTAL"));
        p.ImpF(63, 144, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        if (!q().fieldByName("FILIAL_LOCAL_ENTREGA").isNull())
            p.Imp(64, 30, Rotinas::RemoveCaracteresEspeciais(
                              rtl::copy("Local de Entrega: " + texto(q(), "FILIAL_LOCAL_ENTREGA"), 1, 70)));
    }

    // Closes a sheet that has a successor: the folio line takes the current folha, and
    // rodape(false) picks the label for a sheet that is not the last.
    void fechaFolha() override
    {
        p.Imp(39, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        asteriscos();
        p.Imp(52, 2, "Folha " + dois(folha) + " / " + dois(totalFolhas) + " - Continua...");
        rodape(false);
    }

    void fimDaNota() override
    {
        totais();
        if (comEstado()) {
            resumo(53, 2);
            // Both codes are trimmed before the comparison, so padded values still match. This
            // case prints the three address lines below the current linha and leaves out the
            // pauta.
            if (rtl::trim(texto(q(), "ESPECIE")) == "NS" && rtl::trim(texto(q(), "CATEGORIA_PEDIDO_NOTA")) == "99") {
                for (int k = 1; k <= 3; ++k) p.Imp(linha + k, 2, avisoNovoEndereco(k));
            } else {
                // The pauta starts on row 55, or on 56 when linha already stands at 55. With
                // several sheets its second argument drops from 60 to 59.
                pauta(linha == 55 ? 56 : 55, totalFolhas > 1 ? 59 : 60);
            }
        } else {
            contrato(52, 60);
            notaPedido(53, 7);
            cotacao(55);
        }
        // The last sheet uses the total for both halves, so an invoice of three sheets ends with 3
        // over 3. A single sheet gets no folio line.
        if (totalFolhas > 1) p.Imp(52, 2, "Folha " + dois(totalFolhas) + " / " + dois(totalFolhas));
        letras(60, {2, 18, 34, 50});
        rodape(true);
    }
};

} // namespace

void Impressao_Nota_Saida_Dremvik(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    abreFormulario(j, 66, 96, print::Seis);
    auto& q = j.Q_Imprime_Nota;
    // A new object for each invoice keeps sheet counters and rows of one invoice out of the next.
    for (; !q.eof(); q.next()) Dremvik(j, p).nota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_dremvik, Impressao_Nota_Saida_Dremvik)

} // namespace printing
