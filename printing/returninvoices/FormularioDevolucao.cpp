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
    void imp(Posicao pos, const std::string& t)
    {
        if (pos.linha) p.Imp(pos.linha, pos.coluna, t);
    }
    void imp(int l, int col, const std::string& t)
    {
        if (l && col) p.Imp(l, col, t);
    }

    void imprime() override
    {
        imp(c.xx, "XX");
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
        confereLimite(c.limite);

        imp(c.totais1, c.base, mascara(MOEDA, valor("BASE_ICMS")));
        imp(c.totais1, c.icms, mascara(MOEDA, valor("IMPOSTO_ICMS")));
        imp(c.totais1, c.baseSt, "0,00");
        imp(c.totais1, c.icmsSt, "0,00");
        imp(c.totais1, c.produtos, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
        // The freight box always shows zero; insurance before the expenses, which are
        // written over it where the form puts them together.
        imp(c.totais2, c.frete, mascara(MOEDA, 0));
        imp(c.totais2, c.seguro, "0,00");
        imp(c.totais2, c.despesas, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
        imp(c.totais2, c.ipi, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
        imp(c.totais2, c.valorTotal, mascara(MOEDA, valor("VALOR_TOTAL")));

        imp(c.transp1, c.razaoTransp, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        imp(c.transp1, c.tipoFrete, texto("TIPO_FRETE"));
        p.ImpF(c.transp1, c.placa, texto("PLACA_VEICULO"), {print::comp12});
        imp(c.transp1, c.cgcTransp, texto("CGC_TRANSPORTADORA"));
        imp(c.transp2, c.enderecoTransp, texto("ENDERECO_TRANSPORTADORA"));
        imp(c.transp2, c.cidadeTransp, texto("CIDADE_TRANSPORTADORA"));
        imp(c.transp2, c.ufTransp, texto("UF_TRANSPORTADORA"));
        imp(c.transp2, c.inscricaoTransp, texto("INSCRICAO_ESTADUAL_TRANSP"));
        imp(c.volumes, c.quantidadeVolumes, texto("QUANTIDADE_VOLUMES"));
        imp(c.volumes, c.especieVolumes, texto("ESPECIE_VOLUMES"));
        imp(c.volumes, c.pesoBruto, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        imp(c.volumes, c.pesoLiquido, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));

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
    if (c.spool) RDprint->UsaGerenciadorImpr = true;
    Formulario(*Owner, *RDprint, c).executa(c.pagina);
}

} // namespace printing::devolucao
