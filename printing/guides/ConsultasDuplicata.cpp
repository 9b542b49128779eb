#include "printing/guides/JanelaDuplicata.h"

namespace printing {

namespace {

// How a selection of titles differs from the window's base one.
struct Variante {
    const char* cliente = "nf.codigo_cliente";          // whose client the duplicata names
    bool somenteCarteira = true;                          // only titles of collection kind 'CA'
    bool cidadeDoCliente = false;                         // the client's own town and state
    bool daNota = false;                                  // numbered and valued as the invoice
    bool vencimentoPelaEspecie = true;                    // the first due date when the kind prints it
};

// Titles of the invoices, with the columns every duplicata layout reads.
std::vector<std::string> titulos(const Variante& v)
{
    std::vector<std::string> s{
        std::string("/*PRG#4492*/ SELECT tit.sequencial_titulo_receber, tit.data_emissao, ") +
            (v.daNota ? "TO_CHAR(nf.nota_saida) || '-1'" : "tit.numero_titulo") + " numero_titulo,",
        v.vencimentoPelaEspecie
            ? "       DECODE(e.impressao_vencimento_fat, 'O', tit.data_vencimento_original, tit.data_vencimento)"
              " data_vencimento,"
            : "       tit.data_vencimento,",
        "       tit.data_vencimento_original, e.impressao_vencimento_fat, 0 dias, tit.desconto,",
        std::string("       ") + (v.daNota ? "nf.valor_total" : "tit.valor") + " valor,",
        "       tit.valor valor_duplicata, tit.data_desconto, tit.abatimento, tit.mora_diaria, nf.sequencial_nota_saida,",
        "       nf.nota_saida, nf.valor_total valor_nota_saida, TO_CHAR(nf.data_saida, 'DD') nota_dia_saida,",
        "       cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc, cli.tipo_pessoa,",
        v.cidadeDoCliente ? "       cli.inscricao_estadual, cli.cidade descricao, cli.bairro, cli.uf,"
                          : "       cli.inscricao_estadual, NVL(cid.descricao, cli.cidade) descricao, cli.bairro,"
                            " NVL(cid.uf, cli.uf) uf,",
        "       DECODE(cli.endereco_cobranca, NULL, cli.endereco || ' ' || cli.numero,",
        "              cli.endereco_cobranca || ' ' || cli.numero_cobranca) endereco_cobranca, cli.bairro_cobranca,",
        "       cli.cep_cobranca, cli.uf_cobranca, cli.cidade_cobranca praca_pagamento, e.descricao descricao_especie_cobranca,",
        "       KALDO_FIN.VALOR_INDICE(tit.codigo_indice, nf.data_emissao) valor_indice",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r",
        "    ON NVL(r.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida",
        "   AND NVL(r.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)",
        "  JOIN KALDO_FIN.TITULO_RECEBER tit ON tit.sequencial_titulo_receber = r.sequencial_titulo_receber",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = tit.id_especie_cobranca",
        std::string("  JOIN KALDO_FIN.CLIENTE cli ON cli.codigo_cliente = ") + v.cliente,
        // A client without a town code keeps its duplicatas (its own town is printed).
        "  LEFT JOIN KALDO_FIN.CIDADE cid ON cid.id_cidade = cli.codigo_cidade",
        v.somenteCarteira ? " WHERE e.tipo = 'CA'" : " WHERE 1 = 1",
    };
    return s;
}

} // namespace

void preencheConsultasDuplicata(JanelaDuplicata& j)
{
    j.Q_Impressao_Duplicata.sql = titulos({});
    // Without the collection-kind condition, with the client's own town: the client of the
    // title, or of the invoice with the duplicata numbered and valued as the invoice.
    j.Q_Impressao_Duplicata_MetodoC.sql = titulos({"tit.codigo_cliente", false, true});
    j.Q_Duplicata_Zazadari.sql = titulos({"nf.codigo_cliente", false, true, true});
    j.Q_DuplicataSemTitulo.sql = {
        "/*PRG#4492*/ SELECT NULL sequencial_titulo_receber, nf.data_emissao,",
        "       TO_CHAR(nf.nota_saida) numero_titulo,",
        "       nf.data_emissao + pc.quantidade_dias data_vencimento, NULL data_vencimento_original,",
        "       NULL impressao_vencimento_fat, pc.quantidade_dias dias, nf.desconto,",
        // Each instalment's share: a duplicata claims no more than its part of the invoice.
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
    std::vector<std::string> mivrel = titulos({"nf.codigo_cliente", false, false, false, false});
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
