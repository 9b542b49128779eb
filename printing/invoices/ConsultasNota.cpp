/*
 * Builds the SQL texts of a NotaFaturada by joining fixed statements with the source names held in
 * FontesNota. Apart from two constant verification queries it opens nothing there; parameters are
 * bound later, by the printing routines. Q_Nota_Fiscal reads the invoice numbers stored under key
 * 0 of KALDO.CLAUSULA_IN, so the order is to fill the texts, store the numbers and then call
 * reabreNotas.
 */
#include "printing/invoices/ConsultasNota.h"

namespace printing {

// A query whose source name is empty keeps the text it had before the call; nothing is cleared.
// The names go into the statement itself because a table cannot be a bound parameter.
void preencheConsultas(NotaFaturada& j, const FontesNota& f)
{
    // The inner join drops an invoice without a row in the header source and repeats one that has
    // several. The closing WHERE 1 = 1 lets further conditions be appended, each starting with
    // AND.
    if (!f.cabecalho.empty())
        j.sql_impressao =
            "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.CODIGO_EMPRESA,\n"
            "       NOTA_SAIDA.SEQUENCIAL_PEDIDO, NOTA_SAIDA.SITUACAO, NOTA_SAIDA.ESPECIE, NOTA_SAIDA.DATA_EMISSAO,\n"
            "       NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.FRETE,\n"
            "       NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA,\n"
            "       NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, C.TIPO_FRETE_IMPRESSO TIPO_FRETE,\n"
            "       C.SEQUENCIAL_ROMANEIO, C.DESCRICAO_NATUREZA_OPERACAO, C.CODIGO_NATUREZA_OPERACAO, C.NOME_CLIENTE,\n"
            "       C.TIPO_PESSOA, C.CGC_CLIENTE, C.INSCRICAO_ESTADUAL_CLIENTE, C.ENDERECO_CLIENTE, C.BAIRRO_CLIENTE,\n"
            "       C.CEP_CLIENTE, C.CIDADE_CLIENTE, C.FONE_CLIENTE, C.UF_CLIENTE, C.HORA_SAIDA, C.VALIDA_SUFRAMA,\n"
            "       C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA, C.BASE_ICMS, C.IMPOSTO_ICMS, C.BASE_ICMS_SUBSTITUICAO,\n"
            "       C.IMPOSTO_ICMS_SUBSTITUICAO, C.DESPESAS_ACESSORIAS, C.VALOR_TOTAL_IPI,\n"
            "       C.RAZAO_SOCIAL_TRANSPORTADORA, C.PLACA_VEICULO, C.CGC_TRANSPORTADORA, C.ENDERECO_TRANSPORTADORA,\n"
            "       C.CIDADE_TRANSPORTADORA, C.UF_TRANSPORTADORA, C.INSCRICAO_ESTADUAL_TRANSP, C.NUMERO_PEDIDO,\n"
            "       C.SERIE_CATEGORIA, C.ESPECIE_CATEGORIA, C.CATEGORIA_PEDIDO_NOTA, C.NOME_ENTIDADE_CLIENTE,\n"
            "       C.SELO_FISCAL, C.OBSERVACOES, C.OBSERVACOES_CORPO, C.TIPO_PESSOA_TRANSP, NOTA_SAIDA.CODIGO_CLIENTE,\n"
            "       C.RAZAO_SOCIAL_CLIENTE, C.TIPO_TRANSPORTE, C.PEDIDO_CLIENTE, C.VALOR_ICMS_FRETE,\n"
            "       C.REPRESENTANTE_FANTASIA, C.OBSERVACAO_NOTA\n"
            "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
            "  JOIN " + f.cabecalho + " C ON C.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA\n"
            " WHERE 1 = 1";
    // Without a company source both columns are still selected, as NULL, so a lookup by field name
    // finds them. With one, the LEFT JOIN keeps invoices whose company has no row there.
    j.Q_Nota_Fiscal.sql = {
        "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.CODIGO_EMPRESA, " +
            std::string(f.empresas.empty() ? "NULL RAZAO_SOCIAL_EMPRESA, NULL SIF" : "E.RAZAO_SOCIAL_EMPRESA, E.SIF"),
        "  FROM KALDO_MAT.NOTA_SAIDA N" +
            (f.empresas.empty() ? std::string() : " LEFT JOIN " + f.empresas + " E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA"),
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        " ORDER BY N.SEQUENCIAL_NOTA_SAIDA"};
    if (!f.resumos.empty())
        j.Q_Resumo.sql = {"SELECT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACAO",
                          "  FROM " + f.resumos + " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};
    // A price of zero or less gives an empty result, which NotaContinuada::pauta takes as no pauta
    // price for the product.
    if (!f.pautas.empty())
        j.Q_VerificaPauta.sql = {"SELECT PRECO preco FROM " + f.pautas,
                                 " WHERE SEQUENCIAL_PRODUTO = :sequencial_produto",
                                 "   AND SEQUENCIAL_TABELA_PRECO = :sequencial_tabela_preco AND PRECO > 0"};
    if (!f.itens.empty()) {
        j.Q_Item_Nota_Frig.sql = {"SELECT * FROM " + f.itens,
                                  " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
        j.Q_Item_Nota_MetodoC.sql = j.Q_Item_Nota_Frig.sql;
        j.Q_Item_Nota.sql = j.Q_Item_Nota_Frig.sql;
        // SUM over an invoice without items still returns one row, holding NULL.
        j.Q_PesoNota.sql = {"SELECT SUM(PESO_LIQUIDO) peso_liquido FROM " + f.itens,
                            " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};
    }
    if (!f.itensLustav.empty())
        j.Q_Item_Nota_Lustav.sql = {"SELECT * FROM " + f.itensLustav + " WHERE SEQ_NOTA = :SEQ_NOTA ORDER BY ORDEM"};
    if (!f.observacoes.empty()) {
        j.Q_Observacao_MetodoC.sql = {"SELECT OBSERVACAO FROM " + f.observacoes,
                                      " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
        // The same rows, each cut to 145 characters; NotaContinuada::sqlObservacao picks one of
        // the two texts.
        j.Q_ObservacaoZazadari.sql = {"SELECT SUBSTR(OBSERVACAO, 1, 145) OBSERVACAO FROM " + f.observacoes,
                                      " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
    }
    if (!f.fretes.empty())
        j.Q_Frete.sql = {"SELECT TIPO_FRETE tipo_frete, FRETE, ALIQUOTA_ICMS FROM " + f.fretes,
                         " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TIPO_FRETE = :tipo_frete"};
    // Closed before the texts change, so a second call can replace those of open queries. Both
    // counts are the constant 0, which makes sqlObservacao choose the uncut text.
    j.Q_VerificaZazadari.close();
    j.Q_VerificaDistribuicao.close();
    j.Q_VerificaZazadari.sql = {"SELECT 0 quantidade FROM DUAL"};
    j.Q_VerificaDistribuicao.sql = {"SELECT 0 Quantidade FROM DUAL"};
    j.Q_VerificaZazadari.open();
    j.Q_VerificaDistribuicao.open();
}

// Closing first makes the subquery on key 0 run again, so numbers stored since the last opening
// are seen.
void reabreNotas(NotaFaturada& j)
{
    j.Q_Nota_Fiscal.close();
    j.Q_Nota_Fiscal.open();
}

} // namespace printing
