/*
 * Prints a return on one sheet from a table of coordinates. imprimeFormulario checks its pointers,
 * sets the spool option and runs a Formulario; the inherited executa then calls imprime for each
 * return, and blocoItens calls back itemLinha for each product row. A position left at 0 is
 * skipped by the two imp helpers, which is how one class serves forms with different boxes.
 */
#include "printing/returninvoices/FormularioDevolucao.h"

#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing::devolucao {

namespace {

const char* const MOEDA = "###,###,##0.00";

class Formulario : public Devolucoes {
public:
    Formulario(JanelaDevolucao& w, print::MatrixPrinter& p, const Coordenadas& c) : Devolucoes(w, p), c(c) {}

protected:
    // With both off, montaPrincipal leaves HORA_ENTRADA, TIPO_NOTA and the two ICMS substitution
    // columns out of the query, so none of them can be read from principal.
    ColunasPrincipal colunasPrincipal() const override { return {.horaETipo = false, .substituicao = false}; }

    void imp(Posicao pos, const std::string& t)
    {
        if (pos.linha) p.Imp(pos.linha, pos.coluna, t);
    }
    void imp(int l, int col, const std::string& t)
    {
        // An item column left at 0 drops that field from each row while linha stays valid, so the
        // column is tested as well as the line.
        if (l && col) p.Imp(l, col, t);
    }

    void imprime() override
    {
        imp(c.xx, "XX");
        // Printed without the zero test, so numero has to be given; 123 comes out as 000123.
        p.ImpF(c.numero.linha, c.numero.coluna, mascara("000000", nota), {print::expandido});
        if (c.naturezaComp17)
            p.ImpF(c.natureza.linha, c.natureza.coluna, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
        else
            imp(c.natureza, texto("DESCRICAO_NATUREZA_OPERACAO", 40));
        imp(c.codigoNatureza, texto("CODIGO_NATUREZA_OPERACAO"));
        imp(c.razao, texto("RAZAO_SOCIAL_CLIENTE"));
        imp(c.cgc, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
        imp(c.emissao, frame::data(principal, "DATA_EMISSAO"));
        imp(c.endereco, texto("ENDERECO_CLIENTE"));
        imp(c.bairro, texto("BAIRRO_CLIENTE"));
        imp(c.cep, texto("CEP_CLIENTE"));
        imp(c.entrada, frame::data(principal, "DATA_ENTRADA"));
        imp(c.cidade, texto("CIDADE_CLIENTE"));
        imp(c.fone, texto("FONE_CLIENTE"));
        imp(c.uf, texto("UF_CLIENTE"));
        imp(c.inscricao, texto("INSCRICAO_ESTADUAL_CLIENTE"));

        blocoItens(c.bloco);
        // Must follow blocoItens, which counts the rows; it runs before the totals are printed.
        confereLimite(c.limite);

        caixasFinais(c, false, [this](int l, int col, const std::string& t) { imp(l, col, t); });

        if (c.referencias) referencias(c.referencias, c.ultimaReferencia, c.colunaReferencias);
    }

    void itemLinha() override
    {
        imp(linha, c.codigo, direita(c.mascaraCodigo, valorItem("CODIGO_PRODUTO"), c.larguraCodigo));
        imp(linha, c.descricao, textoItem("DESCRICAO_PRODUTO", 40));
        imp(linha, c.quantidade, direita("00#.###", valorItem("QUANTIDADE"), 7));
        imp(linha, c.classificacao, textoItem("CLASSIFICACAO_FISCAL", 5));
        imp(linha, c.cst, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha, c.unidade, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
        imp(linha, c.peso, direita("#,###,###.000", valorItem("PESO"), 7));
        imp(linha, c.unitario, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
        imp(linha, c.total, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
        imp(linha, c.aliquota, mascara("#0.0", valorItem("ALIQUOTA_ICMS")));
    }

private:
    const Coordenadas& c;
};

} // namespace

void imprimeFormulario(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint, const Coordenadas& c)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    // Only ever switched on: the printer belongs to the caller, and a form without spool leaves
    // the setting as it finds it. It is set before executa opens the job.
    if (c.spool) RDprint->UsaGerenciadorImpr = true;
    Formulario(*Owner, *RDprint, c).executa(c.pagina);
}

} // namespace printing::devolucao
