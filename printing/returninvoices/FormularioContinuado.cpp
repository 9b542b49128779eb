/*
 * Prints returns on a form whose items may spill over onto further sheets. imprimeContinuado picks
 * a plant's own routine by company or builds a Formulario, whose inherited executa opens the
 * queries and calls imprime once for each return. Header, item rows and page breaks share the line
 * counter linha, while linhasFolha counts the rows used on the current sheet and transportado
 * holds the product total printed so far. Each row is therefore counted first, checked for a break
 * second and printed last. Value boxes and referenced invoices follow on the last sheet only.
 */
#include "printing/returninvoices/FormularioContinuado.h"

#include <cmath>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing::devolucao {

namespace {

const char* const MOEDA = "###,###,##0.00";
const char* const PRG = "/*PRG #7956*/";

class Formulario : public Devolucoes {
public:
    Formulario(JanelaDevolucao& w, print::MatrixPrinter& p, const Continuado& c) : Devolucoes(w, p, PRG), c(c) {}

protected:
    bool comentaPropriedade() const override { return false; }

    TextosMarca textosMarca() const override
    {
        // The counter's text is AVANCA_CONTADOR with everything up to and including this table
        // name replaced, so that the comment lands right after UPDATE. AVANCA_CONTADOR must
        // contain the name with its trailing blank, as the cut is made at the position find
        // returns.
        const std::string tabela = "KALDO_MAT.NOTA_SAIDA_SEQUENCIA ";
        const std::string contador = AVANCA_CONTADOR;
        return {" BEGIN " + std::string(PRG) + " ", "  UPDATE " + std::string(PRG) + " KALDO_VEN.DEVOLUCAO_CLIENTE  ",
                " UPDATE " + std::string(PRG) + " " + tabela + contador.substr(contador.find(tabela) + tabela.size())};
    }

    // Products and discounts by their text, with the number of rows of the whole result.
    void montaItens(data::Query& q) override
    {
        std::vector<std::string> interna = sqlItens();
        // Dropping six characters removes the word SELECT, so the first line of sqlItens must
        // begin with it, with no blank before.
        interna[0] = "SELECT " + std::string(PRG) + interna[0].substr(6);
        // The count is taken outside the UNION ALL, so products and discounts both enter it. The
        // outer ORDER BY replaces the base order by product code, and discount rows fall among the
        // products by their text.
        std::vector<std::string> sql{"SELECT ITENS.*, COUNT(1) Over() QTD_ITENS FROM ("};
        sql.insert(sql.end(), interna.begin(), interna.end());
        sql.push_back(") ITENS ORDER BY DESCRICAO_PRODUTO, ID_DEVOLUCAO_CLIENTE_NOTA");
        q.sql = sql;
    }

    void ImprimeCabecalho()
    {
        std::string numero = mascara("000000", nota);
        p.Imp(c.xx.linha, c.xx.coluna, "XX");
        p.ImpF(c.numero.linha, c.numero.coluna, numero, {print::expandido});
        p.ImpF(c.canhoto.linha, c.canhoto.coluna, numero, {print::expandido});
        p.ImpF(c.natureza.linha, c.natureza.coluna, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {c.fonteNatureza});
        imp(c.codigoNatureza, texto("CODIGO_NATUREZA_OPERACAO"));
        imp(c.razao, texto("RAZAO_SOCIAL_CLIENTE"));
        imp(c.cgc, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        imp(c.emissao, frame::data(principal, "DATA_EMISSAO"));
        imp(c.entrada, frame::data(principal, "DATA_ENTRADA"));
        imp(c.endereco, texto("ENDERECO_CLIENTE"));
        imp(c.bairro, texto("BAIRRO_CLIENTE"));
        imp(c.cep, texto("CEP_CLIENTE"));
        imp(c.cidade, texto("CIDADE_CLIENTE"));
        imp(c.fone, texto("FONE_CLIENTE"));
        imp(c.uf, texto("UF_CLIENTE"));
        imp(c.inscricao, texto("INSCRICAO_ESTADUAL_CLIENTE"));
        imp(c.hora, texto("HORA_ENTRADA"));
        // The row loop raises linha before printing, so the first row lands on ultimaCabecalho +
        // 1.
        linha = c.ultimaCabecalho;
    }

    void ImprimeAsteriscos()
    {
        for (const Texto& t : c.asteriscos) p.Imp(t.linha, t.coluna, t.texto);
    }

    void VerificaQuebraPagina()
    {
        // With 20 rows per sheet and observations needing 3 lines, a last item on row 18 gives 18
        // + 3 = 21 and moves to a new sheet with its observations; an earlier item breaks only on
        // row 21.
        bool ultima = valorItem("QTD_ITENS") == numeroLinha;
        if (linhasFolha <= c.linhasFolha && !(ultima && linhasFolha + linhasFinais > c.linhasFolha)) return;
        // This takes the line the current row would have used. transportado does not hold that row
        // yet, since imprime adds it after printing, so both totals show exactly the products
        // already printed.
        p.Imp(linha, 10, "A TRANSPORTAR....           " + mascara("##,###,##0.00", transportado));
        ImprimeAsteriscos();
        p.Novapagina();
        ImprimeCabecalho();
        ++linha;
        p.Imp(linha, 10, "DE TRANSPORTE....           " + mascara("##,###,##0.00", transportado));
        // Two rows are already spoken for on the new sheet: the carried-in total and the row about
        // to be printed.
        linhasFolha = 2;
        ++linha;
    }

    void ImprimeLinhasComQuebra(const std::string& t)
    {
        auto peca = [](const std::string& s) {
            return U_KALDO::SubstituiTexto(Rotinas::RemoveCaracteresEspeciais(s), "\n", "");
        };
        std::size_t inicio = 0, cr;
        bool primeira = true;
        while (true) {
            cr = t.find('\r', inicio);
            // The first piece uses the row imprime has already counted and checked; each further
            // one is counted here and may start a new sheet, after which linha points into it.
            if (!primeira) {
                ++numeroLinha;
                ++linhasFolha;
                VerificaQuebraPagina();
            }
            primeira = false;
            if (cr == std::string::npos) {
                p.Imp(linha, 8, peca(t.substr(inicio)));
                return;
            }
            p.Imp(linha, 8, peca(t.substr(inicio, cr - inicio)));
            ++linha;
            inicio = cr + 1;
        }
    }

    void imprime() override
    {
        ImprimeCabecalho();
        abreItens();
        linhasFolha = 0;
        numeroLinha = 0;
        transportado = 0;
        std::string observacoes = rtl::trim(U_KALDO::TextoEmLinhaUnica(texto("OBSERVACOES")));
        // Known before the loop because the break test reserves room for it: 300 characters give
        // 300 / 141 = 2.13, rounded up to 3 lines, and empty observations give 0.
        linhasFinais = int(std::ceil(double(rtl::length(observacoes)) / 141));
        for (; !itens.eof(); itens.next()) {
            ++linha;
            ++numeroLinha;
            ++linhasFolha;
            VerificaQuebraPagina();
            // Discounts have neither code nor observation; they take the second branch and stay
            // out of the carried total.
            if (!itens.fieldByName("CODIGO_PRODUTO").isNull()) {
                itemLinha();
                transportado += valorItem("VALOR_TOTAL_PRODUTO");
            } else if (itens.fieldByName("OBSERVACAO").isNull()) {
                p.Imp(linha, c.descricao, textoItem("DESCRICAO_PRODUTO", 40));
                if (valorItem("VALOR_DESCONTO") > 0)
                    p.Imp(linha, c.desconto, direita("#,0.00;0", valorItem("VALOR_DESCONTO"), 10));
            } else {
                ImprimeLinhasComQuebra(textoItem("OBSERVACAO"));
            }
        }
        if (!itens.isEmpty())
            for (const std::string& pedaco : pedacosObservacao(observacoes, 141)) p.Imp(++linha, c.observacao, pedaco);

        caixasFinais(c, true, [this](int l, int col, const std::string& t) { imp(l, col, t); });
        imp(c.numeroVolumes, mascara("000000", nota));

        referencias(c.referencias, 77, 3);
    }

    void itemLinha() override
    {
        auto pls = [](const std::string& t, int n) { return Rotinas::PadLeftSpaces(t, n); };
        p.Imp(linha, c.codigo, pls(mascara("#######", valorItem("CODIGO_PRODUTO")), 7));
        p.Imp(linha, c.descricao, textoItem("DESCRICAO_PRODUTO", 40));
        p.Imp(linha, c.quantidade, pls(mascara("00#.###", valorItem("QUANTIDADE")), 8));
        p.Imp(linha, c.classificacao, textoItem("CLASSIFICACAO_FISCAL", 5));
        p.Imp(linha, c.cst, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, c.unidade, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, c.peso, pls(mascara("#,###,###.000", valorItem("PESO")), 10));
        p.Imp(linha, c.unitario, pls(mascara(MOEDA, valorItem("VALOR_UNITARIO")), 10));
        p.Imp(linha, c.total, pls(mascara(MOEDA, valorItem("VALOR_TOTAL_PRODUTO")), 10));
        p.Imp(linha, c.aliquota, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }

private:
    void imp(Posicao pos, const std::string& t)
    {
        if (pos.linha) p.Imp(pos.linha, pos.coluna, t);
    }
    void imp(int l, int col, const std::string& t) { p.Imp(l, col, t); }

    const Continuado& c;
    int linhasFolha = 0, numeroLinha = 0, linhasFinais = 0;
    double transportado = 0;
};

} // namespace

void imprimeContinuado(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, const Continuado& c)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    double empresa = 0;
    // A failed lookup warns and goes on with company 0, which prints on this form; a return with
    // no sales invoice also yields 0, but without the warning.
    try {
        empresa = empresaDaDevolucao(*Owner, PRG);
    } catch (const std::exception&) {
        ui::messageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.", ui::MsgType::Warning);
        empresa = 0;
    }
    if (empresa == 4) {
        Impressao_Nota_Devolucao_Velmora_Kestov(Owner, RDprint);
        // No return or else follows the plant's routine, so this call alone stands between it and
        // a second printing on the form below.
        frame::abortaSilencioso();
    }
    if (empresa == 5) {
        Impressao_Nota_Devolucao_Velmora_Ombrel(Owner, RDprint);
        frame::abortaSilencioso();
    }
    Formulario(*Owner, *RDprint, c).executa({88, 165, print::Oito, print::S20cpp});
}

} // namespace printing::devolucao
