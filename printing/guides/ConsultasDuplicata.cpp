#include "printing/guides/JanelaDuplicata.h"

namespace printing {

namespace {

// Titles of collection kind 'CA' of the invoices; the client of the invoice or (zazadari) of
// its order.
std::vector<std::string> titulos(const std::string& cliente)
{
    return {
        "/*PRG#4492*/ SELECT tit.sequencial_titulo_receber, tit.data_emissao, tit.numero_titulo, tit.data_vencimento,",
        "       tit.data_vencimento_original, e.impressao_vencimento_fat, 0 dias, tit.desconto, tit.valor,",
        "       tit.valor valor_duplicata, tit.data_desconto, tit.abatimento, tit.mora_diaria, nf.sequencial_nota_saida,",
        "       nf.nota_saida, nf.valor_total valor_nota_saida, TO_CHAR(nf.data_saida, 'DD') nota_dia_saida,",
        "       cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc, cli.tipo_pessoa,",
        "       cli.inscricao_estadual, NVL(cid.descricao, cli.cidade) descricao, cli.bairro, cli.uf,",
        "       cli.endereco_cobranca || ' ' || cli.numero_cobranca endereco_cobranca, cli.bairro_cobranca,",
        "       cli.cep_cobranca, cli.uf_cobranca, cli.cidade_cobranca praca_pagamento, e.descricao descricao_especie_cobranca,",
        "       KALDO_FIN.VALOR_INDICE(tit.codigo_indice, nf.data_emissao) valor_indice",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r",
        "    ON NVL(r.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida",
        "   AND NVL(r.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)",
        "  JOIN KALDO_FIN.TITULO_RECEBER tit ON tit.sequencial_titulo_receber = r.sequencial_titulo_receber",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = tit.id_especie_cobranca",
        "  LEFT JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = nf.sequencial_pedido",
        "  JOIN KALDO_FIN.CLIENTE cli ON cli.codigo_cliente = " + cliente,
        "  LEFT JOIN KALDO_FIN.CIDADE cid ON cid.id_cidade = cli.codigo_cidade",
        " WHERE e.tipo = 'CA' AND tit.data_baixa IS NULL",
    };
}

} // namespace

void preencheConsultasDuplicata(JanelaDuplicata& j)
{
    j.Q_Impressao_Duplicata.sql = titulos("nf.codigo_cliente");
    j.Q_Impressao_Duplicata_MetodoC.sql = j.Q_Impressao_Duplicata.sql;
    j.Q_Duplicata_Zazadari.sql = titulos("NVL(p.codigo_cliente, nf.codigo_cliente)");
    j.Q_DuplicataSemTitulo.sql = {
        "/*PRG#4492*/ SELECT NULL sequencial_titulo_receber, nf.data_emissao,",
        "       TO_CHAR(nf.nota_saida) || '-' || TO_CHAR(pc.quantidade_dias) numero_titulo,",
        "       nf.data_emissao + pc.quantidade_dias data_vencimento, NULL data_vencimento_original,",
        "       NULL impressao_vencimento_fat, pc.quantidade_dias dias, 0 desconto,",
        "       ROUND(nf.valor_total / (SELECT COUNT(*) FROM KALDO_VEN.PARCELA_CONDICAO p2",
        "                                WHERE p2.sequencial_condicao_pagamento = pc.sequencial_condicao_pagamento), 2) valor,",
        "       NULL data_desconto, nf.sequencial_nota_saida, nf.nota_saida, nf.valor_total valor_nota_saida,",
        "       cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc, cli.tipo_pessoa,",
        "       cli.inscricao_estadual, NVL(cid.descricao, cli.cidade) descricao, cli.bairro, cli.uf",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = nf.sequencial_pedido",
        "  JOIN KALDO_VEN.PARCELA_CONDICAO pc ON pc.sequencial_condicao_pagamento = p.sequencial_condicao_pagamento",
        "  JOIN KALDO_FIN.CLIENTE cli ON cli.codigo_cliente = p.codigo_cliente",
        "  LEFT JOIN KALDO_FIN.CIDADE cid ON cid.id_cidade = cli.codigo_cidade",
        " WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r",
        "                    WHERE r.sequencial_pedido = nf.sequencial_pedido)",
    };
    std::vector<std::string> mivrel = titulos("nf.codigo_cliente");
    mivrel.push_back("   AND nf.sequencial_nota_saida IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)");
    mivrel.push_back(" ORDER BY tit.numero_titulo");
    j.Q_Impressao_Duplicata_Mivrel.sql = mivrel;
    j.Q_Titulo_Observacao.sql = {
        "/*PRG#4492*/ SELECT ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2,",
        "       OBSERVACAO3, OBSERVACAO4 FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO",
        " WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber ORDER BY ID_TITULO_RECEBER_OBSERVACAO"};
    j.sql_impressao_duplicata = j.Q_Impressao_Duplicata.sql.text();
}

} // namespace printing
