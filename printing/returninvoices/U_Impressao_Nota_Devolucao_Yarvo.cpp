// Yarvo return invoices: 66 x 96 form at six lines per inch after the window's print
// dialog; 17 rows a page with the carried total, the return's observations above the
// totals, the client and the invoice total at the foot of every page.
#include <cmath>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// Prints a return on Yarvo's form and spreads the items over as many pages as they need. After the
// entry function has checked its pointers and the dialog is confirmed, imprime prints the first
// header and lets itensComQuebra walk the items. At a page break that method closes the page
// through continuacao, starts a new one and repeats the header. Totals, carrier and observations
// are written only once the items are done, so they land on the last page. The members linha,
// folha and totalFolhas carry the position and page count between these methods.
const char* const MOEDA = "###,###,##0.00";

class Yarvo : public Devolucoes {
public:
    Yarvo(JanelaDevolucao& w, print::MatrixPrinter& p) : Devolucoes(w, p, "/*PRG#7595*/") {}

protected:
    // Both column groups are off, so no method of this class may read the entry hour or the
    // substitution amounts; imprime prints literal zeros for the latter.
    ColunasPrincipal colunasPrincipal() const override { return {.horaETipo = false, .substituicao = false}; }

    // The comment goes after the first UPDATE of the block, not after its BEGIN.
    TextosMarca textosMarca() const override
    {
        // Starting from the base's texts keeps the ones that are not replaced below.
        TextosMarca t = Devolucoes::textosMarca();
        t.begin = "BEGIN";
        t.devolucao = "  UPDATE " + comentario + " KALDO_VEN.DEVOLUCAO_CLIENTE  ";
        return t;
    }

    // The window's print dialog came first: no set-up of the component.
    void abreJob() override { p.Abrir(); }

    // The entry invoice's state decides.
    bool deveMarcar() const override
    {
        std::string situacao = texto("SITUACAO");
        return situacao != "I" && situacao != "C";
    }

    // Runs for the first page and again after each page break. The flag changes one thing: the
    // issue date starts at column 146 on the first page and at 148 on later ones.
    void cabecalho(bool primeira)
    {
        std::string numero = mascara("000000", nota);
        p.Imp(3, 119, "XX");
        p.ImpF(3, 144, numero, {print::expandido});
        p.ImpF(8, 1, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        p.Imp(8, 56, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(11, 1, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(11, 104, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        p.Imp(11, primeira ? 146 : 148, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(13, 1, texto("ENDERECO_CLIENTE"));
        p.Imp(13, 80, texto("BAIRRO_CLIENTE"));
        p.Imp(13, 124, texto("CEP_CLIENTE"));
        p.Imp(13, 146, frame::data(principal, "DATA_ENTRADA"));
        p.Imp(15, 1, texto("CIDADE_CLIENTE"));
        p.Imp(15, 66, texto("FONE_CLIENTE"));
        p.Imp(15, 97, texto("UF_CLIENTE"));
        p.Imp(15, 106, texto("INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void rodape()
    {
        // The cut counts from 1 and includes the label: "Cliente: " takes 9 of the 60 characters,
        // which leaves 51 for the name. The text ends on column 99 at the latest, before the total
        // at 105.
        p.Imp(63, 40, rtl::copy("Cliente: " + texto("RAZAO_SOCIAL_CLIENTE"), 1, 60));
        p.Imp(63, 105, "Valor Total: " + mascara(MOEDA, valor("VALOR_TOTAL")));
        p.ImpF(63, 144, mascara("000000", nota), {print::expandido});
    }

    // The parameter hides the member folha, so the caller decides which page is shown. Page 1 of 2
    // gives "Folha 01 / 02".
    std::string contaFolhas(double folha) const
    {
        return "Folha " + mascara("00", folha) + " / " + mascara("00", totalFolhas);
    }

    // Closes a page that will be continued. The asterisks fill the same boxes that imprime fills
    // with amounts and carrier data on the last page, so rows 42 to 51 have to match there. folha
    // must already be raised, and the new page must not have been started yet.
    void continuacao()
    {
        p.Imp(39, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
        for (int l : {42, 44})
            for (int col : {12, 44, 80, 110, 138}) p.Imp(l, col, "******");
        p.Imp(47, 2, "****************");
        p.Imp(47, 94, "**");
        p.Imp(47, 102, "********");
        p.Imp(47, 128, "********");
        p.Imp(49, 2, "****************");
        p.Imp(49, 82, "****************");
        p.Imp(49, 120, "***");
        p.Imp(49, 128, "*********");
        p.Imp(51, 5, "***");
        p.Imp(51, 20, "*****");
        p.Imp(51, 116, "*******");
        p.Imp(51, 142, "*******");
        p.Imp(59, 2, contaFolhas(folha) + " - Continua...");
        rodape();
    }

    void itemLinha() override
    {
        // For goods sold by weight the unit column's amount is the weight, and the quantity moves
        // behind the description. For other units the quantity is printed there, and a zero
        // quantity leaves the column blank.
        bool kg = textoItem("CODIGO_UNIDADE_MEDIDA") == "KG";
        double quantidade = valorItem("QUANTIDADE");
        p.Imp(linha, 2, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
        std::string descricao = textoItem("DESCRICAO_PRODUTO", 40);
        if (kg) descricao += " - " + mascara("00#.###", quantidade);
        p.Imp(linha, 14, descricao);
        p.Imp(linha, 55, direita("#,###,###.000", valorItem("PESO"), 12));
        p.Imp(linha, 77, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 85, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        if (kg)
            p.Imp(linha, 91, direita("#,###,###.000", valorItem("PESO"), 12));
        else if (quantidade != 0)
            p.Imp(linha, 94, direita("00#.###", quantidade, 7));
        p.Imp(linha, 106, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        p.Imp(linha, 126, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        p.Imp(linha, 140, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }

    void itensComQuebra()
    {
        abreItens();
        int linhas = 0;
        // The rows are counted beforehand because "Folha 01 / 02" on the first page already needs
        // the total. The cursor is then sent back to the start.
        for (; !itens.eof(); itens.next()) ++linhas;
        itens.first();
        // The divisor is a floating-point number on purpose: 20 rows give 1.18, rounded up to 2
        // pages, while an integer division would give 1. No rows give 0 pages, and the loop below
        // does not run.
        totalFolhas = std::ceil(linhas / 17.0);
        double folhasRestantes = totalFolhas;
        folha = 0;
        // linha is raised before each row is printed, so the first item falls on row 19 and the
        // seventeenth on row 35.
        linha = 18;
        int naFolha = 0, transporteImpresso = 0;
        bool transportePendente = false;
        double transportado = 0;
        for (; !itens.eof(); itens.next()) {
            // The page breaks only when another row follows.
            if (naFolha >= 17 - transporteImpresso && linhas > 17) {
                transportePendente = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + mascara("##,###,##0.00", transportado));
                if (folhasRestantes != 0) {
                    // The order matters: the page number is raised first, the current page gets
                    // its asterisks and footer next, and only then does the printer move on. The
                    // repeated header belongs to the new page.
                    ++folha;
                    continuacao();
                    p.Novapagina();
                    cabecalho(false);
                    linha = 18;
                    --folhasRestantes;
                    naFolha = 0;
                }
            }
            ++linha;
            if (transportePendente && transportado > 0) {
                // Takes row 19 of the new page, so the first item there moves to row 20.
                p.Imp(linha, 10, "DE TRANSPORTE .....  " + mascara("###,##0.00", transportado));
                transporteImpresso = 1;
                transportePendente = false;
                ++linha;
            }
            ++naFolha;
            if (!itens.fieldByName("CODIGO_PRODUTO").isNull()) {
                itemLinha();
            } else {
                p.Imp(linha, 14, textoItem("DESCRICAO_PRODUTO", 40));
                if (valorItem("VALOR_DESCONTO") > 0)
                    p.Imp(linha, 126, direita("#,0.00;0", valorItem("VALOR_DESCONTO"), 10));
            }
            // The sum is not reset at a page break, so each carried line shows the total since the
            // first item.
            transportado += valorItem("VALOR_TOTAL_PRODUTO");
        }
    }

    std::string documentoTransportadora() const
    {
        std::string cgc = texto("CGC_TRANSPORTADORA");
        // A lone dot stands for no document and is returned before a CNPJ or CPF format could be
        // applied to it. An unknown person type prints the stored text.
        if (cgc == ".") return cgc;
        std::string tipo = texto("TIPO_PESSOA_TRANSP");
        if (tipo == "J") return Rotinas::FormataCNPJ(cgc);
        if (tipo == "F") return Rotinas::FormataCPF(cgc);
        return cgc;
    }

    // The item loop leaves the printer on the last page, and the fixed rows from here on rely on
    // that. Items and the carried line end on row 36 at most, so the observations can start on row
    // 37.
    void imprime() override
    {
        cabecalho(true);
        itensComQuebra();

        // Line breaks are removed first so that the cuts count printed characters. The three rows
        // take characters 1 to 152, 153 to 304 and 305 to 456; anything beyond is not printed.
        std::string observacao = U_KALDO::TextoEmLinhaUnica(texto("OBSERVACAO"));
        p.Imp(37, 1, rtl::copy(observacao, 1, 152));
        p.Imp(38, 1, rtl::copy(observacao, 153, 152));
        p.Imp(39, 1, rtl::copy(observacao, 305, 152));

        p.Imp(42, 12, mascara(MOEDA, valor("BASE_ICMS")));
        p.Imp(42, 44, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        p.Imp(42, 80, "0,00");
        p.Imp(42, 110, "0,00");
        p.Imp(42, 138, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box always shows zero.
        p.Imp(44, 12, mascara(MOEDA, 0));
        p.Imp(44, 44, "0,00");
        p.Imp(44, 80, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        p.Imp(44, 110, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        p.Imp(44, 138, mascara(MOEDA, valor("VALOR_TOTAL")));
        p.Imp(47, 1, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(47, 94, texto("TIPO_FRETE"));
        p.ImpF(47, 102, texto("PLACA_VEICULO"), {print::comp12});
        p.Imp(47, 128, documentoTransportadora());
        p.Imp(49, 1, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(49, 82, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(49, 120, texto("UF_TRANSPORTADORA"));
        p.Imp(49, 128, texto("INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(51, 5, texto("QUANTIDADE_VOLUMES"));
        p.Imp(51, 20, texto("ESPECIE_VOLUMES"));
        p.Imp(51, 116, mascara("###.00", valor("PESO_BRUTO")));
        p.Imp(51, 142, mascara("###.00", valor("PESO_LIQUIDO")));
        // A single-page return shows no page count. The last page of two reads "Folha 02 / 02",
        // without the word that announces a continuation.
        if (totalFolhas > 1) p.Imp(59, 2, contaFolhas(totalFolhas));
        referencias(54, 58, 23);
        rodape();
    }

private:
    // Both are set by itensComQuebra, so the page texts are meaningful only after it has started.
    double totalFolhas = 0, folha = 0;
};

} // namespace

void Impressao_Nota_Devolucao_Yarvo(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // The pointers are tested first because the dialog is reached through Owner.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // Nothing is opened, printed or written unless the user confirms the dialog.
    if (!Owner->PrintDialog1.Execute()) return;
    Yarvo(*Owner, *RDprint).executa({66, 96, print::Seis, print::S20cpp});
}

} // namespace printing
