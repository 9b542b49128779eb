/*
 * Runs a return-invoice print job and gives the forms their common pieces. executa builds the main
 * query, then for each return stores its number in nota, calls the form's imprime and, if
 * deveMarcar agrees, hands the return to marca. The forms read the current row of principal and
 * itens through texto, valor and their item versions, and print rows with blocoItens or their own
 * loop around abreItens. Query texts are built once per job while their parameters are bound again
 * for each return, so montaItens must have run before abreItens.
 */
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

#include <cmath>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing::devolucao {

namespace {

// Address columns of the client, or of the producer's rural property (bound values).
void enderecoCliente(data::Query& q, bool propriedade, bool daNota)
{
    // All three branches give the same address aliases, so the forms read one set of fields
    // whatever the source. The invoice's own property is tested first and wins over the window's;
    // NVL falls back to the client column by column. Where the data comes from joined tables, a
    // client with UF 'EX' gets null registration, CEP and UF.
    if (daNota) {
        q.sql.add("       NVL(PROPRIEDADE_RURAL.ENDERECO, CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO) ENDERECO_CLIENTE,");
        q.sql.add("       NVL(PROPRIEDADE_RURAL.BAIRRO, CLIENTE.BAIRRO) BAIRRO_CLIENTE,");
        q.sql.add("       DECODE(CLIENTE.UF, 'EX', NULL, NVL(PROPRIEDADE_RURAL.INSCRICAO_ESTADUAL, CLIENTE.INSCRICAO_ESTADUAL))");
        q.sql.add("       INSCRICAO_ESTADUAL_CLIENTE, NVL(PROPRIEDADE_RURAL.CIDADE, CLIENTE.CIDADE) CIDADE_CLIENTE,");
        q.sql.add("       DECODE(CLIENTE.UF, 'EX', NULL, NVL(PROPRIEDADE_RURAL.CEP, CLIENTE.CEP)) CEP_CLIENTE,");
        q.sql.add("       DECODE(CLIENTE.UF, 'EX', NULL, NVL(PROPRIEDADE_RURAL.UF, CLIENTE.UF)) UF_CLIENTE,");
        q.sql.add("       NVL(PROPRIEDADE_RURAL.CNPJ, CLIENTE.CGC) CGC_PROPRIEDADE,");
        q.sql.add("       NVL(PROPRIEDADE_RURAL.TELEFONE, CLIENTE.FONE) FONE_PROPRIEDADE,");
    } else if (propriedade) {
        q.sql.add("       :endereco ENDERECO_CLIENTE, :bairro BAIRRO_CLIENTE, :inscricao_produtor INSCRICAO_ESTADUAL_CLIENTE,");
        q.sql.add("       :cidade CIDADE_CLIENTE, :cep CEP_CLIENTE, :uf UF_CLIENTE,");
    } else {
        q.sql.add("       CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO ENDERECO_CLIENTE, CLIENTE.BAIRRO BAIRRO_CLIENTE,");
        q.sql.add("       DECODE(CLIENTE.UF, 'EX', NULL, CLIENTE.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_CLIENTE,");
        q.sql.add("       CLIENTE.CIDADE CIDADE_CLIENTE, DECODE(CLIENTE.UF, 'EX', NULL, CLIENTE.CEP) CEP_CLIENTE,");
        q.sql.add("       DECODE(CLIENTE.UF, 'EX', NULL, CLIENTE.UF) UF_CLIENTE,");
    }
}

// "SELECT x" -> "SELECT /*PRG#n*/ x" on the first line of a statement.
void comenta(data::Query& q, const std::string& palavra, const std::string& comentario)
{
    if (comentario.empty()) return;
    std::string primeira = q.sql[0];
    std::size_t pos = rtl::upper(primeira).find(palavra);
    if (pos == std::string::npos) return;
    primeira.insert(pos + palavra.size(), " " + comentario);
    q.sql.set(0, primeira);
}

void montaPrincipal(data::Query& q, bool propriedade, bool razaoDoCliente, bool daNota, bool cgcDoCadastro,
                   const ColunasPrincipal& col)
{
    q.close();
    q.sql.clear();
    q.sql.add("SELECT DEVOLUCAO_CLIENTE.ID_DEVOLUCAO_CLIENTE, DEVOLUCAO_CLIENTE.SITUACAO SITUACAO_DEVOLUCAO,");
    q.sql.add("       DEVOLUCAO_CLIENTE.NUMERO_NOTA_ENTRADA NUMERO_DEVOLUCAO,");
    q.sql.add("       DEVOLUCAO_CLIENTE.OBSERVACAO,");
    if (!col.soCadastro) q.sql.add("       NOTA_ENTRADA.OBSERVACOES,");
    q.sql.add("       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA.NOTA_ENTRADA,");
    q.sql.add("       NOTA_ENTRADA.CODIGO_EMPRESA, NOTA_ENTRADA.CODIGO_FORNECEDOR, NOTA_ENTRADA.ESPECIE, NOTA_ENTRADA.SERIE,");
    q.sql.add("       NOTA_ENTRADA.DATA_ENTRADA, NOTA_ENTRADA.DATA_EMISSAO,");
    if (col.horaETipo && !col.soCadastro) q.sql.add("       TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_ENTRADA,");
    q.sql.add("       NOTA_ENTRADA.TOTAL_PRODUTOS, NOTA_ENTRADA.VALOR_TOTAL, NOTA_ENTRADA.DESCONTOS DESCONTO,");
    q.sql.add("       NOTA_ENTRADA.FRETE, NOTA_ENTRADA.DESPESAS_ACESSORIAS,");
    // volumesZero is tested first and wins over soCadastro; with soCadastro alone the column does
    // not exist at all. The subquery adds the quantities of the return's items over its sales
    // invoices: 3 and 5 give 8.
    if (col.volumesZero) {
        q.sql.add("       0 QUANTIDADE_VOLUMES,");
    } else if (!col.soCadastro) {
        q.sql.add("       (SELECT SUM(DCI.QUANTIDADE) FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DCI, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN");
        q.sql.add("         WHERE DCI.ID_DEVOLUCAO_CLIENTE_NOTA = DCN.ID_DEVOLUCAO_CLIENTE_NOTA");
        q.sql.add("           AND DCN.ID_DEVOLUCAO_CLIENTE = DEVOLUCAO_CLIENTE.ID_DEVOLUCAO_CLIENTE) QUANTIDADE_VOLUMES,");
    }
    q.sql.add("       NOTA_ENTRADA.ESPECIE_VOLUMES, NOTA_ENTRADA.SITUACAO,");
    // Any freight type but 'C', null included, becomes '2'.
    q.sql.add("       DECODE(NOTA_ENTRADA.TIPO_FRETE, 'C', '1', '2') TIPO_FRETE,");
    q.sql.add("       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO, NOTA_ENTRADA.PESO_BRUTO, NOTA_ENTRADA.PESO_LIQUIDO,");
    q.sql.add("       CLIENTE.CODIGO_CLIENTE, CLIENTE.SEQUENCIAL_MODELO_ROTULO, CLIENTE.SEQUENCIAL_REGIAO_VENDA,");
    if (col.horaETipo) q.sql.add("       DEVOLUCAO_CLIENTE.TIPO_NOTA,");
    // Taking the name from ENTIDADE needs the join made further down, which soCadastro leaves out.
    // soCadastro therefore goes only with razaoDoCliente, and likewise with cgcDoCadastro, whose
    // alternative reads ENTIDADE and CONFIG_KALDO.
    q.sql.add(razaoDoCliente ? "       CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA,"
                             : "       ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA,");
    enderecoCliente(q, propriedade, daNota);
    if (cgcDoCadastro) {
        q.sql.add("       CLIENTE.CGC    CGC_CLIENTE,");
    } else {
        // METODO_C takes the entity's document stripped of punctuation, so 12.345.678/0001-95
        // becomes 12345678000195; otherwise, also when the settings row is absent, the client's
        // CGC is used. UF 'EX' gives null either way.
        q.sql.add("       CASE WHEN CONFIG_KALDO.CALCULO_FATURAMENTO = 'METODO_C'");
        q.sql.add("            THEN DECODE(ENTIDADE.UF, 'EX', NULL,");
        q.sql.add("                        REPLACE(REPLACE(REPLACE(ENTIDADE.CPF_CNPJ, '.', ''), '-', ''), '/', ''))");
        q.sql.add("            ELSE DECODE(CLIENTE.UF, 'EX', NULL, CLIENTE.CGC) END CGC_CLIENTE,");
    }
    if (col.soCadastro) {
        q.sql.add("       CLIENTE.E_MAIL, CLIENTE.FONE FONE_CLIENTE, CLIENTE.FAX FAX_CLIENTE, CLIENTE.CAIXA_POSTAL,");
        q.sql.add("       CLIENTE.TIPO_PESSOA, CLIENTE.CGC_MATRIZ,");
    } else {
        q.sql.add("       CLIENTE.E_MAIL, CLIENTE.FONE FONE_CLIENTE, CLIENTE.FAX FAX_CLIENTE, CLIENTE.CEP_COBRANCA,");
        q.sql.add("       CLIENTE.CIDADE_COBRANCA, CLIENTE.CAIXA_POSTAL,");
        q.sql.add("       CLIENTE.ENDERECO_COBRANCA || ' ' || CLIENTE.NUMERO_COBRANCA ENDERECO_COBRANCA,");
        q.sql.add("       CLIENTE.BAIRRO_COBRANCA, CLIENTE.UF_COBRANCA, CLIENTE.E_MAIL_COBRANCA, CLIENTE.FONE_COBRANCA,");
        q.sql.add("       CLIENTE.FAX_COBRANCA, CLIENTE.CAIXA_POSTAL_COBRANCA, CLIENTE.TIPO_PESSOA, CLIENTE.CGC_MATRIZ,");
    }
    q.sql.add(col.validadeSuframa ? "       CLIENTE.CODIGO_CONTA_CONTABIL, CLIENTE.SUFRAMA, CLIENTE.DATA_VALIDADE_SUFRAMA,"
                                  : "       CLIENTE.CODIGO_CONTA_CONTABIL, CLIENTE.SUFRAMA,");
    q.sql.add("       CLIENTE.LIMITE_CREDITO, CLIENTE.ID_ENTIDADE,");
    q.sql.add("       CLIENTE.PONTO_REFERENCIA, TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE,");
    if (!col.soCadastro) {
        q.sql.add("       ENTIDADE_TRANSPORTADORA.TIPO_ENTIDADE TIPO_PESSOA_TRANSP,");
        q.sql.add("       TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA,");
    }
    q.sql.add("       CASE WHEN NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'");
    q.sql.add("            ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,");
    q.sql.add("       TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,");
    q.sql.add("       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,");
    q.sql.add("       TRANSPORTADORA.CEP CEP_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,");
    q.sql.add("       TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,");
    q.sql.add("       TRANSPORTADORA.TELEFONE FONE_TRANSPORTADORA, TRANSPORTADORA.FAX FAX_TRANSPORTADORA,");
    q.sql.add("       TRANSPORTADORA.PLACA_VEICULO,");
    q.sql.add("       KALDO_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,");
    q.sql.add("       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,");
    q.sql.add("       KALDO_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,");
    q.sql.add("       KALDO_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,");
    q.sql.add("       KALDO_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,");
    // Optional lines above are whole columns ending in a comma; the last column, chosen here, has
    // none because FROM follows.
    if (col.substituicao) {
        q.sql.add("       KALDO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI,");
        q.sql.add("       KALDO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS_SUBSTITUICAO,");
        q.sql.add("       KALDO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS_SUBSTITUICAO");
    } else {
        q.sql.add("       KALDO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI");
    }
    q.sql.add("  FROM KALDO_VEN.DEVOLUCAO_CLIENTE DEVOLUCAO_CLIENTE");
    q.sql.add("  JOIN KALDO_MAT.NOTA_ENTRADA NOTA_ENTRADA");
    q.sql.add("    ON NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = DEVOLUCAO_CLIENTE.SEQUENCIAL_NOTA_ENTRADA");
    q.sql.add("  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_ENTRADA.CODIGO_CLIENTE");
    // A form that names the client by its company name needs neither the client's entity
    // nor the billing settings: a return prints without them.
    const char* const junta = razaoDoCliente ? "  LEFT JOIN" : "  JOIN";
    if (!col.soCadastro)
        q.sql.add(std::string(junta) + " KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE");
    q.sql.add("  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE");
    q.sql.add("    ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE");
    q.sql.add("  LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA");
    q.sql.add("    ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA");
    if (!col.soCadastro) {
        q.sql.add("  LEFT JOIN KALDO_VEN.ENTIDADE ENTIDADE_TRANSPORTADORA");
        q.sql.add("    ON ENTIDADE_TRANSPORTADORA.ID_ENTIDADE = TRANSPORTADORA.ID_ENTIDADE");
    }
    q.sql.add("  LEFT JOIN KALDO_MAT.NATUREZA_OPERACAO NATUREZA_OPERACAO");
    q.sql.add("    ON NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO =");
    q.sql.add("       KALDO_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)");
    if (daNota)
        q.sql.add("  LEFT JOIN KALDO_COOP.PROPRIEDADE_RURAL PROPRIEDADE_RURAL"
                  " ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_ENTRADA.ID_PROPRIEDADE_RURAL");
    // The settings are joined without a key, so the table must hold a single row: a second would
    // print each return twice. When it is empty, LEFT JOIN keeps the returns and CROSS JOIN drops
    // them all.
    if (!col.soCadastro)
        q.sql.add(razaoDoCliente ? "  LEFT JOIN KALDO.CONFIG_KALDO CONFIG_KALDO ON 1 = 1"
                                 : "  CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO");
    // The caller must have put the return ids in clausula_in under key 0 before the run. This
    // stays the last line, since executa may append an ORDER BY after it.
    q.sql.add(" WHERE DEVOLUCAO_CLIENTE.ID_DEVOLUCAO_CLIENTE IN (select numero from kaldo.clausula_in where chave = 0)");
}

} // namespace

// Builds an item statement from the caller's columns and closing clauses around a fixed set of
// joins. colunas has to open with SELECT, resto holds what comes after the joins, such as the
// WHERE, and both must use the table aliases spelt out below. Because the joins are inner, an item
// lacking the ICMS group row for the client's region and the order category does not appear.
std::vector<std::string> sqlItensDaSaida(std::initializer_list<std::string> colunas,
                                         std::initializer_list<std::string> resto)
{
    std::vector<std::string> sql(colunas);
    static const char* const juncoes[] = {
        "  FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DEVOLUCAO_CLIENTE_ITEM",
        "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN",
        "    ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_NOTA",
        "  JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = DEVOLUCAO_CLIENTE_ITEM.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO ITEM_SAIDA_PRODUTO",
        "    ON ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
        "   AND ITEM_SAIDA_PRODUTO.SEQUENCIAL_PRODUTO = DEVOLUCAO_CLIENTE_ITEM.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA",
        "    ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
        "  JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF",
        "  JOIN KALDO_VEN.GRUPO_ICMS GRUPO_ICMS ON GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
        "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS ITEM_GRUPO_ICMS",
        "    ON ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS",
        "   AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF",
        "   AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO",
    };
    sql.insert(sql.end(), std::begin(juncoes), std::end(juncoes));
    sql.insert(sql.end(), resto);
    return sql;
}

// Joins the returned products with the discounts of the sales invoices tied to the return, padded
// to the same 21 columns. A product measured in 'KG' is priced by weight: 4 boxes weighing 10 at
// 3.00 give 30.00, while another unit gives 12.00. Discount rows have a null code and a null
// observation, which is how the print loops recognise them. Types other than 'PR' and 'CO' have no
// label and show the percentage alone, such as 5.00%; 'ES' is left out.
std::vector<std::string> sqlItens()
{
    return {
        "SELECT DCI.ID_DEVOLUCAO_CLIENTE_ITEM, DCI.ID_DEVOLUCAO_CLIENTE_NOTA, DCI.SEQUENCIAL_PRODUTO, DCI.QUANTIDADE,",
        "       DCI.VALOR_UNITARIO, DCI.CODIGO_ALMOXARIFADO, DCI.SEQUENCIAL_CONTA_CORRENTE, DCI.PESO,",
        "       DCI.SEQUENCIAL_CONTA_CORRENTE_CANC,",
        "       DECODE(PRODUTO.CODIGO_UNIDADE_MEDIDA, 'KG', DCI.PESO * DCI.VALOR_UNITARIO,",
        "              DCI.QUANTIDADE * DCI.VALOR_UNITARIO) VALOR_TOTAL_PRODUTO,",
        "       PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO_FATURAMENTO DESCRICAO_PRODUTO, PRODUTO.CODIGO_UNIDADE_MEDIDA,",
        "       PRODUTO.CLASSIFICACAO_FISCAL, IGI.CODIGO_SITUACAO_TRIBUTARIA, IGI.OBSERVACAO, PRODUTO.EMBALAGEM,",
        "       ISP.DESCONTO, IGI.ALIQUOTA ALIQUOTA_ICMS, NOTA_SAIDA.NOTA_SAIDA, 0 VALOR_DESCONTO",
        "  FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DCI",
        "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = DCI.ID_DEVOLUCAO_CLIENTE_NOTA",
        "  JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = DCI.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO ISP ON ISP.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
        "   AND ISP.SEQUENCIAL_PRODUTO = DCI.SEQUENCIAL_PRODUTO",
        "  JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
        "  JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF",
        "  JOIN KALDO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
        "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS IGI ON IGI.SEQUENCIAL_GRUPO_ICMS = GI.SEQUENCIAL_GRUPO_ICMS",
        "   AND IGI.DESTINO = ESTADO.CODIGO_REGIAO_UF",
        "   AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO",
        " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
        "UNION ALL",
        "SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL,",
        "       DECODE(NSD.TIPO, 'PR', 'DESCONTO PROMOCIONAL.....:  ', 'CO', 'DESCONTO CONCEDIDO.......:  ') ||",
        "       TRIM(TO_CHAR(NSD.PERCENTUAL, '990.00')) || '%',",
        "       NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NSD.VALOR",
        "  FROM KALDO_MAT.NOTA_SAIDA_DESCONTO NSD",
        "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NSD.SEQUENCIAL_NOTA_SAIDA",
        " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE",
        "   AND NSD.TIPO <> 'ES'",
    };
}

void Devolucoes::montaItens(data::Query& q)
{
    // Only the text is set here; abreItens binds the return and opens it. The 11 in the order is
    // the position of CODIGO_PRODUTO in sqlItens, so a column inserted before it changes the
    // order.
    q.sql = sqlItens();
    // Discount rows have no product code and come after every item row.
    q.sql.add(" ORDER BY 11 NULLS LAST, 1");
    comenta(q, "SELECT", comentario);
}

std::string PreencheEsquerda(const std::string& texto, int largura) { return rtl::padLeft(texto, largura); }

std::string mascara(const char* mask, double valor) { return rtl::formatFloat(mask, valor); }

// Right-aligns numbers for the form's columns: 42 with mask ####### and width 7 gets five blanks
// in front.
std::string direita(const char* mask, double valor, int largura) { return PreencheEsquerda(mascara(mask, valor), largura); }

// Cuts the text, joined into one line and trimmed, every largura characters without regard to
// words: 300 characters at 141 give pieces of 141, 141 and 18. Empty text gives no piece. largura
// must be above 0, or resto would never get shorter.
std::vector<std::string> pedacosObservacao(const std::string& texto, int largura)
{
    std::vector<std::string> pedacos;
    std::string resto = rtl::trim(U_KALDO::TextoEmLinhaUnica(texto));
    while (!resto.empty()) {
        pedacos.push_back(rtl::copy(resto, 1, largura));
        resto = rtl::copy(resto, largura + 1, rtl::length(resto));
    }
    return pedacos;
}

// Looks up the company of a sales invoice tied to the return under the window's cursor, not of the
// key 0 list, so a form chosen from it holds for the entire job. With several rows the first
// counts; with none the answer is 0.
double empresaDaDevolucao(const JanelaDevolucao& w, const std::string& comentario)
{
    std::string select = comentario.empty() ? " SELECT codigo_empresa" : " SELECT " + comentario + " codigo_empresa";
    auto q = U_KALDO::detail::abre({select,
                                    "  FROM KALDO_MAT.NOTA_SAIDA NS, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN",
                                    " WHERE NS.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
                                    "   AND DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE"},
                                   {{"ID_DEVOLUCAO_CLIENTE", w.devolucaoAtual}});
    return q->isEmpty() ? 0 : q->fieldByName("codigo_empresa").asFloat();
}

// Prints the returns of key 0 in one printer job. The order matters: page size before the job
// opens, property before the main query whose text depends on it, main query before the item rows
// that are bound from it.
void Devolucoes::executa(const Pagina& pagina)
{
    notas.sql = {" SELECT NS.NOTA_SAIDA, NS.DATA_EMISSAO",
                 "   FROM KALDO_MAT.NOTA_SAIDA NS, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN",
                 "  WHERE NS.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
                 "    AND DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE"};
    comenta(notas, "SELECT", comentario);
    // abreJob opens the printer, so the size and font have to be set before it. Exactly one of the
    // two calls to abrePagina runs, depending on jobAposPrincipal: before the queries, or once
    // principal is open and its first row can be read.
    auto abrePagina = [&] {
        p.TamanhoQteLinhas = pagina.linhas;
        p.TamanhoQteColunas = pagina.colunas;
        p.TamanhoQteLPP = pagina.lpp;
        p.FonteTamanhoPadrao = pagina.fonte;
        abreJob();
    };
    if (!jobAposPrincipal()) abrePagina();

    data::Query propriedade;
    propriedade.sql = {"select nvl(endereco,'0') endereco, nvl(bairro,'0') bairro, nvl(cidade,'0') cidade,",
                       "       nvl(cep,'0') cep, nvl(uf,'0') uf, nvl(inscricao_produtor,'0') inscricao_produtor",
                       "  from kaldo_coop.propriedade_rural",
                       " where id_propriedade_rural  = :propriedade"};
    if (comentaPropriedade()) comenta(propriedade, "SELECT", comentario);
    bool temPropriedade = false;
    // A property that is not found leaves temPropriedade false, and the window's choice then has
    // no effect on the address.
    if (propriedadeDaJanela()) {
        propriedade.paramByName("propriedade").setFloat(w.propriedade);
        propriedade.open();
        temPropriedade = !propriedade.isEmpty();
    }
    // The same condition guards the parameters below: the placeholders exist only when it holds,
    // so both tests must change together.
    montaPrincipal(principal, temPropriedade && !propriedadeDaNota(), razaoDoCliente(), propriedadeDaNota(),
                   cgcDoCadastro(), colunasPrincipal());
    comenta(principal, "SELECT", comentario);
    if (!ordemPrincipal().empty()) principal.sql.add(ordemPrincipal());
    if (temPropriedade && !propriedadeDaNota())
        for (const char* c : {"endereco", "bairro", "cidade", "cep", "uf", "inscricao_produtor"})
            principal.paramByName(c).setString(propriedade.fieldByName(c).asString());
    principal.open();
    principal.first();
    if (jobAposPrincipal()) abrePagina();
    montaItens(itens);
    while (!principal.eof()) {
        // Set before imprime, which prints it, and read again for marca afterwards, so a number
        // changed while printing is the one recorded.
        nota = numeroGuardado();
        imprime();
        if (deveMarcar()) marca(principal.fieldValue("ID_DEVOLUCAO_CLIENTE"), principal.fieldValue("CODIGO_EMPRESA"), nota);
        principal.next();
        // Asked after next, so no blank sheet follows the last return.
        if (!principal.eof()) p.Novapagina();
    }
    principal.close();
    // The marks are committed as the job goes out, to the printer or from its preview; a
    // cancelled set-up gives them back. A preview waits with nothing held: printed from it, the
    // numbers it shows are taken and the returns marked then.
    p.Fechar();
}

TextosMarca Devolucoes::textosMarca() const
{
    // In marca the second text runs on into the SET line, and the third must be a whole statement
    // with its own semicolon, since END follows it.
    return {comentario.empty() ? "BEGIN" : " BEGIN  " + comentario,
            "  UPDATE KALDO_VEN.DEVOLUCAO_CLIENTE", std::string("  ") + AVANCA_CONTADOR};
}

void Devolucoes::marca(const data::Value& id, const data::Value& empresa, double numero)
{
    const TextosMarca t = textosMarca();
    // One block updates both the return and the counter, so the two succeed or fail together.
    // Status 'I' with this number is what reimpressao looks for on the next run.
    numerador.grava({numero, empresa},
                    {t.begin,
                     t.devolucao,
                     "     SET SITUACAO = 'I', NUMERO_NOTA_ENTRADA = :nota",
                     "   WHERE ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE;",
                     t.contador,
                     "END;"},
                    {{"nota", numero}, {"empresa", empresa}, {"ID_DEVOLUCAO_CLIENTE", id}});
}

// The preview keeps its print button: a return printed from there is marked too.
void Devolucoes::abreJob()
{
    p.Abrir();
    if (p.Setup()) p.OpcoesPreview.BotaoImprimir = print::Ativo;
}

bool Devolucoes::deveMarcar() const
{
    // Any status other than these two, an empty one included, leads to marking after the return is
    // printed.
    std::string situacao = texto("SITUACAO_DEVOLUCAO");
    return situacao != "I" && situacao != "C";
}

bool Devolucoes::reimpressao() const
{
    // Both conditions count: a return in status 'I' without a stored number is not a reprint here,
    // and numeroGuardado then falls back to the entry invoice's number.
    return texto("SITUACAO_DEVOLUCAO") == "I" && !principal.fieldByName("NUMERO_DEVOLUCAO").isNull();
}

double Devolucoes::numeroGuardado() const
{
    return reimpressao() ? valor("NUMERO_DEVOLUCAO") : valor("NOTA_ENTRADA");
}

double Devolucoes::proximoNumero(const std::string& comentario, bool semMilhao)
{
    const data::Value empresa = principal.fieldValue("CODIGO_EMPRESA");
    // The same test decides here and in executa, so toma is called only for a return that is due
    // to be marked, and the rest go through prevista. A form that overrides deveMarcar changes
    // both.
    return deveMarcar() ? numerador.toma(empresa, semMilhao, comentario)
                        : numerador.prevista(empresa, semMilhao, comentario);
}

std::string Devolucoes::numero() const
{
    // Keeps the last six digits, 1234567 giving 234567; shorter numbers are not padded, so 123
    // stays 123.
    std::string t = rtl::formatFloat("0", nota);
    return t.size() > 6 ? t.substr(t.size() - 6) : t;
}

void Devolucoes::abreItens()
{
    // The query may still be open from the previous return, so it is closed before the new id is
    // bound.
    itens.close();
    itens.paramByName("ID_DEVOLUCAO_CLIENTE").setValue(principal.fieldValue("ID_DEVOLUCAO_CLIENTE"));
    itens.open();
    itens.first();
}

void Devolucoes::blocoItens(const BlocoItens& b)
{
    abreItens();
    linha = b.primeira - 1;
    linhasItens = 0;
    for (; !itens.eof(); itens.next()) {
        ++linha;
        ++linhasItens;
        if (!itens.fieldByName("CODIGO_PRODUTO").isNull()) {
            itemLinha();
        } else if (itens.fieldByName("OBSERVACAO").isNull()) {
            p.Imp(linha, b.texto, textoItem("DESCRICAO_PRODUTO", 40));
            if (valorItem("VALOR_DESCONTO") > 0)
                p.Imp(linha, b.desconto, direita("#,0.00;0", valorItem("VALOR_DESCONTO"), 10));
        } else {
            ImprimeLinhas(textoItem("OBSERVACAO"), linha, b.linhas);
        }
    }
    ++linha;
    for (const std::string& pedaco : pedacosObservacao(texto("OBSERVACOES"), b.largura)) {
        ++linha;
        ++linhasItens;
        p.Imp(linha, b.observacao, pedaco);
    }
}

void Devolucoes::confereLimite(int limite)
{
    // linhasItens comes from blocoItens, so that has to run first; exactly limite rows still pass.
    if (linhasItens > limite) frame::itensDemais();
}

void Devolucoes::ImprimeLinhas(const std::string& t, int& linhaAtual, int coluna)
{
    std::size_t inicio = 0, cr;
    auto peca = [](const std::string& s) {
        return U_KALDO::SubstituiTexto(Rotinas::RemoveCaracteresEspeciais(s), "\n", "");
    };
    while ((cr = t.find('\r', inicio)) != std::string::npos) {
        p.Imp(linhaAtual, coluna, peca(t.substr(inicio, cr - inicio)));
        ++linhaAtual;
        inicio = cr + 1;
    }
    p.Imp(linhaAtual, coluna, peca(t.substr(inicio)));
}

void Devolucoes::referencias(int primeira, int ultima, int coluna)
{
    notas.close();
    notas.paramByName("ID_DEVOLUCAO_CLIENTE").setValue(principal.fieldValue("ID_DEVOLUCAO_CLIENTE"));
    notas.open();
    notas.first();
    // Without sales invoices the heading is left out too.
    if (notas.isEmpty()) return;
    p.Imp(primeira, coluna, "ENTRADA DEVOLUCAO REFERENTE A:");
    // The heading takes the first line, so a block from 74 to 77 holds three invoices; those
    // beyond ultima are not printed.
    for (int l = primeira + 1; l <= ultima && !notas.eof(); ++l, notas.next())
        p.Imp(l, coluna,
              "NOTA FISCAL Nro. " + notas.fieldByName("NOTA_SAIDA").asString() + " EMITIDA EM: " +
                  frame::data(notas, "DATA_EMISSAO"));
}

std::string Devolucoes::texto(const char* campo, int n) const { return frame::texto(principal, campo, n); }
std::string Devolucoes::textoItem(const char* campo, int n) const { return frame::texto(itens, campo, n); }
double Devolucoes::valor(const char* campo) const { return principal.fieldByName(campo).asFloat(); }
double Devolucoes::valorItem(const char* campo) const { return itens.fieldByName(campo).asFloat(); }

} // namespace printing::devolucao
