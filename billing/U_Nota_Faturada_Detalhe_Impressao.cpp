/*
 * Lists the invoices of a load list that have open boleto titles and prints the boletos of the
 * selected ones, on pre-printed forms or by laser. FormCreate keeps the base text of the two print
 * queries, and FormShow reads the company's settings, which decide the print button in use and the
 * way the selection reaches the SQL. Both print commands refuse invoices without a number, collect
 * the selected keys, add a condition on them to the base text, bind the values, print and reopen
 * the list. The keys travel in clausula_in or, for the FRIG and SOAP branches, under key 0 of a
 * database table, so Selecionadas, CondicaoNotas and ligaNotas must change together.
 */
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"

#include "billing/U_Nota_Faturada.h"

#include <vector>

#include "billing/Pesquisas.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Verificacoes.h"
#include "framework/shell/Library.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/guides/U_BoletoPreImpresso.h"

TF_Nota_Faturada_Detalhe_Impressao* F_Nota_Faturada_Detalhe_Impressao = nullptr;

using data::Value;
using ui::MsgType;

namespace {

// The invoices of a load list with open boleto titles; `cliente` is the client column.
std::vector<std::string> notas(const std::string& cliente, const std::string& extra) {
    // DISTINCT folds the several titles of an invoice into one row as long as bank, situation and
    // mora agree; an invoice with titles in two banks still shows twice. A title relation without
    // an invoice number counts for the order's invoices, through the NVL on
    // R.SEQUENCIAL_NOTA_SAIDA. Both arguments are pasted into the SQL as they are, so they must be
    // fixed text from the code, and `extra` has to begin with its own comma.
    return {
        "/*PRG# 4493*/ SELECT DISTINCT T.CODIGO_BANCO, N.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_PEDIDO, N.NOTA_SAIDA,",
        "       N.VALOR_TOTAL, N.DATA_EMISSAO,",
        "       C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL,",
        "       NVL(C.ENDERECO_COBRANCA, C.ENDERECO || ' ' || C.NUMERO) ENDERECO,",
        "       DECODE(C.ENDERECO_COBRANCA, NULL, C.CEP, C.CEP_COBRANCA) CEP,",
        "       DECODE(C.ENDERECO_COBRANCA, NULL, C.CIDADE, C.CIDADE_COBRANCA) CIDADE,",
        "       DECODE(C.ENDERECO_COBRANCA, NULL, C.UF, C.UF_COBRANCA) UF,",
        "       DECODE(T.SITUACAO, 'G', 'Gerado', 'I', 'Impresso', T.SITUACAO) SITUACAO,",
        "       DECODE(C.UTILIZA_MORA_PROPRIA, 1, C.MORA, E.MORA) / 100 MORA,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P2",
        "          JOIN KALDO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P2.CODIGO_REPRESENTANTE",
        "          JOIN KALDO_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = RP.ID_TIPO_COMISSAO",
        "         WHERE P2.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO AND RP.ID_ENTIDADE = C.ID_ENTIDADE",
        "           AND TC.COMPOSICAO = 'R') ZAZADARI,",
        "       RM.DISTRIBUIR" + extra,
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = " + cliente,
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "   AND NVL(R.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_NOTA_SAIDA) = N.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_VEN.ROMANEIO RM ON RM.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO",
        " WHERE N.SEQUENCIAL_ROMANEIO = :romaneio AND T.DATA_BAIXA IS NULL AND E.TIPO = 'CO'",
        " ORDER BY N.NOTA_SAIDA"};
}

} // namespace

// Builds the controls and queries by hand, then binds the events. The handlers, onCreate and
// onShow included, are set before created() is called, and a new one belongs before that call too.
TF_Nota_Faturada_Detalhe_Impressao::TF_Nota_Faturada_Detalhe_Impressao(ui::Component* owner) : TFilter(owner) {
    setCaption("Detalhe Nota Faturada");
    // The inherited OK and Cancel buttons give way to this window's own print and exit buttons.
    B_OK->hide();
    B_Cancela->hide();
    b_imprime = create<ui::Button>("b_imprime", ToolBar1, "&Imprimir");
    B_ImpressaoLaser = create<ui::Button>("B_ImpressaoLaser", ToolBar1, "Impressão a &Laser");
    b_Sair = create<ui::Button>("b_Sair", ToolBar1, "&Sair");

    Q_Nota = create<data::Query>("Q_Nota");
    // The two lists differ in whose client is shown: here the client of the order, in
    // Q_NotaZazadari the client written on the invoice, with the order's category as an extra
    // column. The grid's data source starts on Q_Nota.
    Q_Nota->sql = notas("P.CODIGO_CLIENTE", "");
    Q_NotaZazadari = create<data::Query>("Q_NotaZazadari");
    Q_NotaZazadari->sql = notas("N.CODIGO_CLIENTE", ", P.SEQUENCIAL_CATEGORIA_PEDIDO");
    DS_Nota = create<data::DataSource>("DS_Nota", Q_Nota);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Nota);
    // The rows selected here are what the print commands work on; the grid itself changes no data.
    DBGrid1->view()->multiSelect = true;
    DBGrid1->view()->readOnly = true;
    for (auto [campo, titulo] : {std::pair{"CODIGO_BANCO", "Banco"}, {"NOTA_SAIDA", "Nota Fiscal"},
                                 {"DATA_EMISSAO", "Data Emissão"}, {"VALOR_TOTAL", "Valor Total"}, {"CGC", "CNPJ"},
                                 {"RAZAO_SOCIAL", "Razão Social"}, {"SITUACAO", "Situação Título"}})
        DBGrid1->addColumn(campo, titulo);
    auto* pnl = create<ui::Panel>("Panel1", this);
    pnl->setAlign(ui::Align::Bottom);
    CheckBox1 = create<ui::CheckBox>("CheckBox1", pnl, "Selecionar Todos");
    create<ui::Label>("Label1", pnl, "Banco");
    CurrencyEdit1 = create<ui::NumberEdit>("CurrencyEdit1", pnl);
    CurrencyEdit1->setDecimals(0);
    b_banco = create<ui::Button>("b_banco", pnl);
    b_banco->setHint("Pesquisa Bancos");
    Label5 = create<ui::Label>("Label5", pnl, "<Todos>");
    Label5->setFontColor(ui::clNavy);
    Label5->setFontStyle(ui::fsBold);
    create<ui::Label>("Label2", pnl, "Data Base");
    AdrockDateTimeEdit1 = create<ui::DateEdit>("AdrockDateTimeEdit1", pnl);
    create<ui::Label>("Label3", pnl, "Nro. 1º Boleto");
    boleto_1 = create<ui::NumberEdit>("boleto_1", pnl);
    create<ui::Label>("Label4", pnl, "Confirme Nro. 1º Boleto");
    boleto_2 = create<ui::NumberEdit>("boleto_2", pnl);

    Q_Impressao_Boleto = create<data::Query>("Q_Impressao_Boleto");
    // The text of the pre-printed query comes from the printing unit. b_imprimeClick adds a
    // condition beginning with "and", so that text has to end inside a WHERE clause.
    printing::boleto::textoTitulos(*Q_Impressao_Boleto);
    Q_Impressao_Boleto_Laser = create<data::Query>("Q_Impressao_Boleto_Laser");
    // The inner query is wrapped in SELECT t.* so that B_ImpressaoLaserClick can add its own WHERE
    // and ORDER BY on the finished columns; a column used there must stay in the inner list.
    // :BANCO = 0 lets every bank through. With :OPCAO_VALOR = 0 a title in an index other than 1
    // is converted at :DATA_BASE: 100 at an index value of 5.2 gives 520, and a DESCONTO of 10
    // then gives a VALOR_DESCONTO of 52. VENCIMENTO_JULIANO is the day of the year and the year's
    // last digit: 1 February 2024 gives "0324".
    Q_Impressao_Boleto_Laser->sql = {
        "/*PRG# 4493*/ SELECT t.* FROM (",
        "SELECT titulo.SEQUENCIAL_TITULO_RECEBER, titulo.DATA_EMISSAO,",
        "       DECODE(banco.NUMERO_DOCUMENTO_BOLETO, 'P', TO_CHAR(pedido.NUMERO_PEDIDO), 'N', TO_CHAR(nota.NOTA_SAIDA),",
        "              titulo.NUMERO_TITULO) NUMERO_TITULO,",
        // the same choice over the title's first related order or invoice
        "       NVL(DECODE(banco.NUMERO_DOCUMENTO_BOLETO,",
        "                  'P', (SELECT TO_CHAR(MIN(rp.NUMERO_PEDIDO)) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rd",
        "                          JOIN KALDO_VEN.PEDIDO rp ON rp.SEQUENCIAL_PEDIDO = rd.SEQUENCIAL_PEDIDO",
        "                         WHERE rd.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER),",
        "                  'N', (SELECT TO_CHAR(MIN(rn.NOTA_SAIDA)) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rd",
        "                          JOIN KALDO_MAT.NOTA_SAIDA rn ON rn.SEQUENCIAL_NOTA_SAIDA = rd.SEQUENCIAL_NOTA_SAIDA",
        "                         WHERE rd.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER)),",
        "           titulo.NUMERO_TITULO) NUMERO_DOCUMENTO,",
        "       DECODE(especie.IMPRESSAO_VENCIMENTO_FAT, 'O', titulo.DATA_VENCIMENTO_ORIGINAL, titulo.DATA_VENCIMENTO)",
        "         DATA_VENCIMENTO,",
        "       DECODE(:OPCAO_VALOR, 0, titulo.VALOR * DECODE(NVL(titulo.CODIGO_INDICE, 1), 1, 1,",
        "              KALDO_FIN.VALOR_INDICE(titulo.CODIGO_INDICE, :DATA_BASE)), titulo.VALOR) VALOR,",
        "       titulo.DESCONTO, titulo.DATA_DESCONTO, titulo.MORA_DIARIA,",
        "       ROUND(DECODE(:OPCAO_VALOR, 0, titulo.VALOR * DECODE(NVL(titulo.CODIGO_INDICE, 1), 1, 1,",
        "              KALDO_FIN.VALOR_INDICE(titulo.CODIGO_INDICE, :DATA_BASE)), titulo.VALOR) * titulo.DESCONTO / 100, 2)",
        "         VALOR_DESCONTO,",
        "       titulo.EMPRESA_LOCAL, titulo.CODIGO_EMPRESA, empresa.CGC CNPJ, empresa.RAZAO_SOCIAL NOME_EMPRESA,",
        "       empresa.EMAIL_FINANCEIRO, cliente.RAZAO_SOCIAL NOME_CLIENTE, cliente.TIPO_PESSOA TIPO_INSCRICAO,",
        "       REPLACE(REPLACE(REPLACE(cliente.CGC, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE,",
        "       CASE WHEN cliente.ENDERECO_COBRANCA IS NOT NULL THEN cliente.ENDERECO_COBRANCA",
        "            ELSE cliente.ENDERECO || ' ' || cliente.NUMERO END ENDERECO,",
        "       CASE WHEN cliente.ENDERECO_COBRANCA IS NOT NULL THEN cliente.BAIRRO_COBRANCA ELSE cliente.BAIRRO END BAIRRO,",
        "       KALDO.SO_NUMERO(CASE WHEN cliente.ENDERECO_COBRANCA IS NOT NULL THEN cliente.CEP_COBRANCA",
        "                            ELSE cliente.CEP END) CEP,",
        "       cidade.DESCRICAO CIDADE, cidade.UF,",
        "       cliente.CODIGO_CLIENTE || '/' || pedido.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,",
        "       titulo.CODIGO_BANCO,",
        "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN banco_correspondente.LOCAL_PAGAMENTO",
        "            ELSE banco.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,",
        "       especie.CARTEIRA, carteira.CARTEIRA_IMPRESSAO, carteira.ESPECIE_BOLETO,",
        "       NVL(carteira.TIPO_COBRANCA_CARTEIRA, 0) TIPO_COBRANCA_CARTEIRA,",
        "       conta.NOME_CEDENTE, conta.IMPRIME_ENDERECO_CEDENTE, conta.USO_BANCO_COBRANCA, conta.IMPRIME_DIGITO_VERIFICADOR,",
        "       conta.ACEITE_COBRANCA, conta.CODIGO_EMPRESA_BANCO, conta.IDENTIFICACAO_EMPRESA_COBRANCA, conta.TIPO_CONTA,",
        "       conta.UTILIZA_COBREBEMX,",
        "       DECODE(conta.IMPRIME_ENDERECO_CEDENTE, 1, conta.ENDERECO || ',' || conta.NUMERO_ENDERECO || ' - ' ||",
        "              conta.BAIRRO || ' - ' || conta.CIDADE || ' - ' || conta.UF || ' - CEP: ' || conta.CEP,",
        "              NVL(empresa_conta.ENDERECO, empresa.ENDERECO)) ENDERECO_CEDENTE,",
        "       CASE WHEN empresa_conta.CEP IS NOT NULL",
        "            THEN empresa_conta.CEP || ' ' || empresa_conta.CIDADE || ' ' || empresa_conta.UF",
        "            ELSE empresa.CEP || ' ' || empresa.CIDADE || ' ' || empresa.UF END COMPLEMENTO_CEDENTE,",
        "       conta.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, conta.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,",
        "       conta.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT, NVL(conta.CIP, '000') CIP,",
        "       DECODE(banco.TIPO_NUMERACAO_BOLETO, 'B', banco.CODIGO_EMPRESA_BANCO, conta.CODIGO_CEDENTE) CODIGO_CEDENTE,",
        "       DECODE(banco.TIPO_NUMERACAO_BOLETO, 'B', banco.DIGITO_EMPRESA_BANCO, conta.DIGITO_CEDENTE) DIGITO_CEDENTE,",
        "       KALDO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(banco.CODIGO_BANCO,",
        "         DECODE(banco.TIPO_NUMERACAO_BOLETO, 'B', banco.CODIGO_EMPRESA_BANCO || banco.DIGITO_EMPRESA_BANCO,",
        "                conta.CODIGO_CEDENTE || conta.DIGITO_CEDENTE)) CODIGO_CEDENTE_FORMATADO,",
        "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.IMPRIME_SACADOR_AVALISTA",
        "            ELSE conta.IMPRIME_SACADOR_AVALISTA END IMPRIME_SACADOR_AVALISTA,",
        "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.SACADOR_AVALISTA",
        "            ELSE conta.SACADOR_AVALISTA END SACADOR_AVALISTA,",
        "       especie.MULTA, ROUND(titulo.VALOR * NVL(titulo.MULTA, 0) / 100, 2) VALOR_MULTA,",
        "       nota.NOTA_SAIDA, nota.SEQUENCIAL_NOTA_SAIDA, titulo.SEQ_CONTA_CORRESPONDENTE,",
        "       correspondente.CODIGO_BANCO BANCO_CORRESPONDENTE,",
        "       NVL((SELECT SUM(TO_NUMBER(NVL(REPLACE(KALDO.RETIRA_ESPACOS(it.COMPLEMENTO), ',', '.'), '0')))",
        "              FROM KALDO_FIN.INSTRUCAO_TITULO it",
        "              JOIN KALDO_FIN.INSTRUCAO_COBRANCA ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA",
        "             WHERE it.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER",
        "               AND ic.CAMPO_MODIFICACAO = 'A' AND ic.TIPO_COMPLEMENTO = 'N'), 0) DESCONTO_ABATIMENTO,",
        "       NVL(especie.TIPO_IDENTIFICADOR_BOLETO, '4') TIPO_IDENTIFICADOR_BOLETO,",
        "       NVL(especie.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA, titulo.PARCELA,",
        "       LPAD(TO_CHAR(TRUNC(titulo.DATA_VENCIMENTO) - TRUNC(titulo.DATA_VENCIMENTO, 'YYYY') + 1), 3, '0') ||",
        "       SUBSTR(TO_CHAR(titulo.DATA_VENCIMENTO, 'YYYY'), 4, 1) VENCIMENTO_JULIANO,",
        "       especie.ID_ESPECIE_COBRANCA",
        "  FROM KALDO_MAT.NOTA_SAIDA nota",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rel ON rel.SEQUENCIAL_PEDIDO = nota.SEQUENCIAL_PEDIDO",
        "   AND NVL(rel.SEQUENCIAL_NOTA_SAIDA, nota.SEQUENCIAL_NOTA_SAIDA) = nota.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.TITULO_RECEBER titulo ON titulo.SEQUENCIAL_TITULO_RECEBER = rel.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA especie ON especie.ID_ESPECIE_COBRANCA = titulo.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_FIN.CARTEIRA carteira ON carteira.ID_CARTEIRA = especie.ID_CARTEIRA",
        "  JOIN KALDO_FIN.BANCO banco ON banco.CODIGO_BANCO = titulo.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE conta",
        "    ON conta.SEQUENCIAL_CONTA_CORRENTE = NVL(titulo.SEQUENCIAL_CONTA_CORRENTE, banco.SEQUENCIAL_CONTA_CORRENTE)",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE correspondente",
        "    ON correspondente.SEQUENCIAL_CONTA_CORRENTE = titulo.SEQ_CONTA_CORRESPONDENTE",
        "  LEFT JOIN KALDO_FIN.BANCO banco_correspondente ON banco_correspondente.CODIGO_BANCO = correspondente.CODIGO_BANCO",
        "  LEFT JOIN KALDO_VEN.PEDIDO pedido ON pedido.SEQUENCIAL_PEDIDO = nota.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.CLIENTE cliente ON cliente.CODIGO_CLIENTE = NVL(titulo.CODIGO_CLIENTE, nota.CODIGO_CLIENTE)",
        // the city of the postal code printed
        "  LEFT JOIN KALDO_FIN.CEP cep",
        "    ON cep.CEP = CASE WHEN cliente.ENDERECO_COBRANCA IS NOT NULL THEN cliente.CEP_COBRANCA ELSE cliente.CEP END",
        "  LEFT JOIN KALDO_FIN.CIDADE cidade ON cidade.ID_CIDADE = cep.CODIGO_CIDADE",
        "  LEFT JOIN KALDO_FIS.EMPRESA empresa ON empresa.CODIGO_EMPRESA = titulo.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIS.EMPRESA empresa_conta ON empresa_conta.CODIGO_EMPRESA = conta.CODIGO_EMPRESA",
        " WHERE titulo.DATA_BAIXA IS NULL AND especie.TIPO = 'CO'",
        "   AND (:BANCO = 0 OR banco.CODIGO_BANCO = :BANCO)) t"};
    Q_Indice = create<data::Query>("Q_Indice");
    // Returns a row when something is priced in an index other than 1, a null index counting as 1.
    // The :nota parameter picks the half that can answer: 'F' looks at the price tables of the
    // load list's orders, 'A' at the titles of one invoice. UNION drops duplicates, so the answer
    // is one row or none.
    Q_Indice->sql = {
        "/*PRG# 4493*/ SELECT 1 FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO",
        " WHERE :nota = 'F' AND P.SEQUENCIAL_ROMANEIO = :sequencial_romaneio AND NVL(TP.CODIGO_INDICE, 1) <> 1",
        "UNION",
        "SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        " WHERE :nota = 'A' AND R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND NVL(T.CODIGO_INDICE, 1) <> 1"};
    Q_SequenciaBoleto = create<data::Query>("Q_SequenciaBoleto");
    // Finds the newest title, by its sequence and not by its boleto number, among those whose bank
    // number has exactly 11 digits. MAX returns a row even when no title matches, with a null in
    // it, which is what FormShow tests.
    Q_SequenciaBoleto->sql = {"/*PRG# 4493*/ SELECT MAX(SEQUENCIAL_TITULO_RECEBER) SEQUENCIAL FROM KALDO_FIN.TITULO_RECEBER",
                              " WHERE LENGTH(TO_CHAR(NUMERO_TITULO_BANCO)) = 11"};
    Q_DadosCedente = create<data::Query>("Q_DadosCedente");
    // Under METODO_E companies 1 and 2 print the data of companies 3 and 4; other companies, and
    // other methods, print their own.
    Q_DadosCedente->sql = {
        "/*PRG# 4493*/ SELECT E.RAZAO_SOCIAL CEDENTE, E.CGC, E.ENDERECO, E.CEP, E.BAIRRO, E.CIDADE, E.UF",
        "  FROM KALDO_FIS.EMPRESA E, KALDO.CONFIG_KALDO C",
        " WHERE E.CODIGO_EMPRESA = DECODE(C.CALCULO_FATURAMENTO, 'METODO_E', DECODE(:EMPRESA, 1, 3, 2, 4, :EMPRESA), :EMPRESA)"};
    Q_AgenciaBoleto = create<data::Query>("Q_AgenciaBoleto");
    // Each half of the UNION ALL fills its own five columns and leaves the others null, and the
    // outer MAX folds the two rows into one. The title's account and the correspondent account
    // thus arrive side by side, and a missing one leaves its columns null instead of losing the
    // row. The order of the columns must stay the same in both halves.
    Q_AgenciaBoleto->sql = {
        "/*PRG# 4493*/ SELECT MAX(CODIGO_AGENCIA_DEFAULT) CODIGO_AGENCIA_DEFAULT, MAX(DIGITO_AGENCIA_DEFAULT) DIGITO_AGENCIA_DEFAULT,",
        "       MAX(NUMERO_CONTA_DEFAULT) NUMERO_CONTA_DEFAULT, MAX(DIGITO_CONTA_DEFAULT) DIGITO_CONTA_DEFAULT,",
        "       MAX(PREFIXO_BOLETO_DEFAULT) PREFIXO_BOLETO_DEFAULT,",
        "       MAX(CODIGO_AGENCIA_CORRESPONDENTE) CODIGO_AGENCIA_CORRESPONDENTE,",
        "       MAX(DIGITO_AGENCIA_CORRESPONDENTE) DIGITO_AGENCIA_CORRESPONDENTE,",
        "       MAX(NUMERO_CONTA_CORRESPONDENTE) NUMERO_CONTA_CORRESPONDENTE,",
        "       MAX(DIGITO_CONTA_CORRESPONDENTE) DIGITO_CONTA_CORRESPONDENTE,",
        "       MAX(PREFIXO_BOLETO_CORRESPONDENTE) PREFIXO_BOLETO_CORRESPONDENTE FROM (",
        "SELECT A.CODIGO_AGENCIA CODIGO_AGENCIA_DEFAULT, A.DIGITO_AGENCIA DIGITO_AGENCIA_DEFAULT,",
        "       C.NUMERO_CONTA NUMERO_CONTA_DEFAULT, C.DIGITO DIGITO_CONTA_DEFAULT, C.PREFIXO_BOLETO PREFIXO_BOLETO_DEFAULT,",
        "       NULL CODIGO_AGENCIA_CORRESPONDENTE, NULL DIGITO_AGENCIA_CORRESPONDENTE, NULL NUMERO_CONTA_CORRESPONDENTE,",
        "       NULL DIGITO_CONTA_CORRESPONDENTE, NULL PREFIXO_BOLETO_CORRESPONDENTE",
        "  FROM KALDO_FIN.CONTA_CORRENTE C JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
        "UNION ALL",
        "SELECT NULL, NULL, NULL, NULL, NULL, A.CODIGO_AGENCIA, A.DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO, C.PREFIXO_BOLETO",
        "  FROM KALDO_FIN.CONTA_CORRENTE C JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA_CORRESPONDENTE)"};
    Q_Observacao_Banco = create<data::Query>("Q_Observacao_Banco");
    // The account's text wins over the bank's, unless nothing is left of it once blanks and line
    // breaks are removed. The two tables are not joined to each other: each is cut to one row by
    // its own parameter, and an unknown bank or account gives no row at all.
    Q_Observacao_Banco->sql = {
        "/*PRG# 4493*/ SELECT DECODE(KALDO.RETIRA_ESPACOS_ENTER(C.OBSERVACAO_BOLETO), NULL, B.OBSERVACAO_BOLETO,",
        "              C.OBSERVACAO_BOLETO) OBSERVACAO_BOLETO",
        "  FROM KALDO_FIN.BANCO B, KALDO_FIN.CONTA_CORRENTE C",
        " WHERE B.CODIGO_BANCO = :BANCO AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"};
    Q_ParametrosFinanceiro = create<data::Query>("Q_ParametrosFinanceiro");
    Q_ParametrosFinanceiro->sql = {"/*PRG# 4493*/ SELECT IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX",
                                   "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_Parametros = create<data::Query>("Q_Parametros");
    Q_Parametros->sql = {"/*PRG# 4493*/ SELECT VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, DESCONTO_ABATIMENTO_BOLETO",
                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"};

    // Bound to the open event because the print commands close and reopen Q_Nota, and the display
    // format has to be set again each time.
    Q_Nota->afterOpen = [this](data::Dataset&) { Q_NotaAfterOpen(); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    CurrencyEdit1->onExit = [this] { CurrencyEdit1Exit(); };
    // F3 in the bank field does the same as the search button beside it.
    CurrencyEdit1->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) b_banco->click();
    };
    b_banco->onClick = [this] { b_bancoClick(); };
    b_imprime->onClick = [this] { b_imprimeClick(); };
    B_ImpressaoLaser->onClick = [this] { B_ImpressaoLaserClick(); };
    b_Sair->onClick = [this] { b_SairClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    created();
}

// Keeps the base text of both print queries before a print command has added anything to it. The
// commands start again from these copies; without them the condition of one print would stay in
// the SQL of the next. Empresa = 0 stands for the current company, see FormShow.
void TF_Nota_Faturada_Detalhe_Impressao::FormCreate() {
    Empresa = 0;
    sql_impressao_boleto = Q_Impressao_Boleto->sql.text();
    sql_boleto_laser = Q_Impressao_Boleto_Laser->sql.text();
}

// Reads the settings the print commands depend on, selects the whole list and proposes the bank
// and the first boleto number. RamoAtividade is set here, so Frig() has its answer only once the
// window has been shown.
void TF_Nota_Faturada_Detalhe_Impressao::FormShow() {
    Metodo_Faturamento = data::valueAsString(U_KALDO::detail::valor({"SELECT MAX(CALCULO_FATURAMENTO) FROM KALDO.CONFIG_KALDO"}));
    Calculo_Mora = data::valueAsString(U_KALDO::ConfigValue("calculo_mora"));
    Calculo_Multa = data::valueAsString(U_KALDO::ConfigValue("calculo_multa"));
    // A company set in Empresa after creation wins over the session's current company; it decides
    // both the laser setting and the branch.
    Value empresa = Empresa != 0 ? Value(Empresa) : U_KALDO::CurrentCompany();
    int laser = int(data::valueAsInteger(U_KALDO::detail::valor(
        {"/*PRG# 4493*/ SELECT IMPRIME_BOLETO_LASER FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
        {{"empresa", empresa}})));
    // With the setting at 1 the laser button appears and the pre-printed one is disabled;
    // otherwise it is the other way round, so one of the two is usable at a time.
    B_ImpressaoLaser->setVisible(laser == 1);
    b_imprime->setEnabled(laser != 1);
    // Upper case, because Frig() compares it with capital literals.
    RamoAtividade = rtl::upper(U_KALDO::RamoAtividadeEmpresa(data::valueAsInteger(empresa)));
    auto* v = DBGrid1->view();
    v->selectAll();
    // The bank of the first invoice is proposed. A list that is closed or empty leaves the bank
    // field as it was.
    if (Q_Nota->active() && !Q_Nota->isEmpty()) {
        Q_Nota->first();
        CurrencyEdit1->setValue(Q_Nota->fieldByName("CODIGO_BANCO").asFloat());
        // Called by hand so that the name beside the field follows a value set from code; the
        // handler is otherwise bound to leaving the field.
        CurrencyEdit1Exit();
    }
    if (laser != 0) {
        // The laser command reads neither number field, so both are greyed out and set to 0.
        for (auto* e : {boleto_1, boleto_2}) {
            e->setEnabled(false);
            e->setColor(ui::clMenu);
            e->setValue(0);
        }
    } else {
        Q_SequenciaBoleto->close();
        Q_SequenciaBoleto->open();
        Value ultimo = Q_SequenciaBoleto->fieldValue("SEQUENCIAL");
        // Null means that no title has an 11-digit bank number yet: nothing is proposed and the
        // clerk types the first number.
        if (!ultimo.isNull()) {
            // One more than the number of the newest title: after 12345678901 the proposal is
            // 12345678902.
            double n = data::valueAsFloat(U_KALDO::RetornaCampo("KALDO_FIN.TITULO_RECEBER", "NUMERO_TITULO_BANCO",
                                                                "SEQUENCIAL_TITULO_RECEBER", "", ultimo)) +
                       1;
            // Both fields get the same proposal, so the confirmation in b_imprimeClick matters
            // once the clerk changes one of them.
            for (auto* e : {boleto_1, boleto_2}) {
                e->setEnabled(true);
                e->setColor(ui::clWindow);
                e->setValue(n);
            }
        }
    }
    if (CurrencyEdit1->canFocus()) CurrencyEdit1->setFocus();
}

void TF_Nota_Faturada_Detalhe_Impressao::Q_NotaAfterOpen() {
    // The column is looked up with findField and tested, so a list without VALOR_TOTAL opens
    // without an error.
    if (auto* f = Q_Nota->findField("VALOR_TOTAL")) f->setDisplayFormat("###,###,##0.00");
}

void TF_Nota_Faturada_Detalhe_Impressao::CheckBox1Click() {
    DBGrid1->view()->selectAll();
    if (Q_Nota->active()) Q_Nota->first();
}

// Shows the name of the bank typed. An empty field counts as 0 and means all banks, which the
// pre-printed command accepts and the laser command refuses.
void TF_Nota_Faturada_Detalhe_Impressao::CurrencyEdit1Exit() {
    double codigo = CurrencyEdit1->valueOr(0);
    if (codigo == 0) {
        Label5->setCaption("<Todos>");
        return;
    }
    Label5->setCaption(data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "Nome", "Codigo_Banco", "",
                                                                 Value(std::int64_t(codigo)))));
}

void TF_Nota_Faturada_Detalhe_Impressao::b_bancoClick() {
    if (CurrencyEdit1->canFocus()) CurrencyEdit1->setFocus();
    Value v = billing::PesquisaSimples(this,
                                       {"/*PRG# 4493*/ SELECT Codigo_Banco \"Código\", Nome \"Nome\" FROM KALDO_FIN.BANCO",
                                        " WHERE nome like :wordsearch"},
                                       1);
    // No bank chosen in the search: the field and the name beside it stay as they were.
    if (v.isNull()) return;
    CurrencyEdit1->setValue(data::valueAsFloat(v));
    CurrencyEdit1Exit();
}

void TF_Nota_Faturada_Detalhe_Impressao::b_SairClick() { close(); }

// Decides how the selection is passed to the print queries: true for the table filled by
// InsereClausulaIn, false for clausula_in with bound parameters. Filling, condition and binding
// each ask this same question and must get the same answer within one print.
bool TF_Nota_Faturada_Detalhe_Impressao::Frig() const { return RamoAtividade == "FRIG" || RamoAtividade == "SOAP"; }

// Collects the invoice keys of the selected rows. It adds to clausula_in or to key 0 and clears
// neither, so the caller empties both first. Without a selection it shows the message, returns
// false and leaves the lists untouched.
bool TF_Nota_Faturada_Detalhe_Impressao::Selecionadas() {
    auto* v = DBGrid1->view();
    if (v->selectedCount() == 0) {
        ui::messageBox("Selecione alguma Nota para poder imprimir o boleto!!!", ".:: Advertência ::.", MsgType::Warning);
        return false;
    }
    // The walk moves the cursor of the list the clerk is looking at, so the position is kept and
    // restored and the controls are held still meanwhile.
    data::Bookmark volta = Q_Nota->bookmark();
    Q_Nota->disableControls();
    for (Q_Nota->first(); !Q_Nota->eof(); Q_Nota->next()) {
        // The test asks about the grid's focused row, so it depends on that row following the
        // dataset as next() moves it.
        if (v->isSelected(v->focusedDataRow())) {
            Value seq = Q_Nota->fieldValue("SEQUENCIAL_NOTA_SAIDA");
            // For example, selected invoices 15 and 18 leave "15,18" in clausula_in, or two
            // entries under key 0 for the FRIG and SOAP branches. An invoice listed twice is
            // entered twice, which changes nothing in an IN condition.
            if (Frig()) U_KALDO::InsereClausulaIn(0, seq);
            else clausula_in += (clausula_in.empty() ? "" : ",") + data::valueAsString(seq);
        }
        banco = Q_Nota->fieldByName("CODIGO_BANCO").asFloat();
    }
    if (Q_Nota->bookmarkValid(volta)) Q_Nota->gotoBookmark(volta);
    Q_Nota->enableControls();
    return true;
}

// A boleto of an invoice not yet printed would carry its title's provisional number ("PROV-1")
// and no invoice number: the clerk prints the invoice first.
bool TF_Nota_Faturada_Detalhe_Impressao::RecusaSemNumero() {
    auto* v = DBGrid1->view();
    std::string semNumero;
    data::Bookmark volta = Q_Nota->bookmark();
    Q_Nota->disableControls();
    // An invoice without a number has none to show, so the message names the orders instead, such
    // as "101, 102".
    for (Q_Nota->first(); !Q_Nota->eof(); Q_Nota->next())
        if (v->isSelected(v->focusedDataRow()) && Q_Nota->fieldByName("NOTA_SAIDA").isNull())
            semNumero += (semNumero.empty() ? "" : ", ") + Q_Nota->fieldByName("SEQUENCIAL_PEDIDO").asString();
    if (Q_Nota->bookmarkValid(volta)) Q_Nota->gotoBookmark(volta);
    Q_Nota->enableControls();
    // True means refused: the clerk has been told and the caller must stop. False lets the print
    // go on.
    if (semNumero.empty()) return false;
    billing::AvisaNotasSemNumero(semNumero, "do boleto");
    return true;
}

// The invoices' condition on `coluna`: key 0 for the meat plants, else the list of the window,
// each invoice a bound parameter.
std::string TF_Nota_Faturada_Detalhe_Impressao::CondicaoNotas(const std::string& coluna) const {
    // The keys are already in the table, so this form has no :nota parameters and ligaNotas must
    // not be called for it.
    if (Frig()) return coluna + " in ( SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0) ";
    std::string lista;
    int n = 0;
    // "15,18" on column X becomes "X in (:nota0, :nota1) ". Blank pieces are skipped without using
    // up a number, so the parameters stay numbered from 0 without gaps.
    for (const std::string& s : U_KALDO::SeparaTexto(clausula_in, ",")) {
        if (rtl::trim(s).empty()) continue;
        lista += (n ? ", :nota" : ":nota") + std::to_string(n);
        ++n;
    }
    // An empty list becomes "in (NULL)", which is valid SQL and matches no invoice, where "in ()"
    // would be a syntax error.
    return coluna + " in (" + (lista.empty() ? std::string("NULL") : lista) + ") ";
}

namespace {

// Gives the :notaN parameters of CondicaoNotas their values. It splits the same text and skips the
// same blank pieces, so the numbers meet: with "15,18", nota0 is 15 and nota1 is 18. A change to
// the splitting in one must be made in the other. A piece that is not a number is bound as 0.
void ligaNotas(data::Query& q, const std::string& clausula) {
    int n = 0;
    for (const std::string& s : U_KALDO::SeparaTexto(clausula, ",")) {
        if (rtl::trim(s).empty()) continue;
        q.paramByName("nota" + std::to_string(n++)).setFloat(rtl::strToFloatDef(rtl::trim(s), 0));
    }
}

} // namespace

// Prints on pre-printed forms, whose numbers are already on the paper: the clerk confirms the
// number of the first form before anything is printed.
void TF_Nota_Faturada_Detalhe_Impressao::b_imprimeClick() {
    // Selecionadas only adds, so without this the invoices of the previous print would be printed
    // again.
    clausula_in.clear();
    U_KALDO::LimpaClausulaIn(0);
    if (DBGrid1->view()->selectedCount() == 0) {
        ui::messageBox("Selecione alguma Nota para poder imprimir o boleto!!!", ".:: Advertência ::.", MsgType::Warning);
        return;
    }
    if (RecusaSemNumero()) return;
    // An empty field reads as 0 and is refused like a typed 0.
    if (boleto_1->valueOr(0) == 0) {
        ui::messageDlg("Digite o número do primeiro boleto!", MsgType::Error, ui::Buttons_OK);
        return;
    }
    if (boleto_1->valueOr(0) != boleto_2->valueOr(0)) {
        ui::messageDlg("Número do boleto não confere! Digite novamente!", MsgType::Warning, ui::Buttons_OK);
        // Both fields are emptied, so that the number is typed twice anew and not just copied from
        // one to the other.
        boleto_1->setValue(std::nullopt);
        boleto_2->setValue(std::nullopt);
        if (boleto_1->canFocus()) boleto_1->setFocus();
        return;
    }
    // The mask fills short numbers with zeros up to 11 digits, so what fails here is a number that
    // is too long: 123 becomes "00000000123" and passes, 123456789012 keeps its 12 digits and is
    // refused.
    if (Frig() && rtl::formatFloat("00000000000", boleto_1->valueOr(0)).size() != 11) {
        ui::messageDlg("Número de Boleto inválido!", MsgType::Error, ui::Buttons_OK);
        return;
    }
    // The result can be ignored because an empty selection has already been turned away above.
    Selecionadas();
    auto& q = *Q_Impressao_Boleto;
    q.close();
    q.sql.clear();
    // Starts again from the text kept by FormCreate, so that one condition and one ORDER BY are
    // added however often the clerk prints.
    q.sql.setText(sql_impressao_boleto);
    q.sql.add("and " + CondicaoNotas("nota_saida.sequencial_nota_saida"));
    q.sql.add(" order by titulo_receber.numero_titulo ");
    // Bound after the SQL is complete, since the :notaN parameters come into being with the
    // condition just added.
    if (!Frig()) ligaNotas(q, clausula_in);
    q.paramByName("numero_primeiro_boleto").setFloat(boleto_1->valueOr(0));
    q.paramByName("banco").setFloat(CurrencyEdit1->valueOr(0));
    // Without a date in the field the base date is today on the server, without the time, so the
    // workstation's clock plays no part.
    if (auto d = AdrockDateTimeEdit1->date()) q.paramByName("data_base").setDateTime(*d);
    else q.paramByName("data_base").setDateTime(U_KALDO::ServerDateTime().dateOnly());
    // The bank's record names the routine that prints its form; `banco` was set by Selecionadas,
    // so this has to come after it.
    Value rotina = U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "PROCEDURE_IMPRIME_BOLETO", "CODIGO_BANCO", "",
                                         Value(std::int64_t(banco)));
    try {
        // The query is handed over with its parameters set but not opened here, together with the
        // printer. A routine that cannot be loaded ends in a message; other exceptions leave this
        // method before the list is refreshed.
        shell::ImprimePorNome(rotina, shell::TipoImpressao::BoletoPreImpresso, Q_Impressao_Boleto, &RDprint);
    } catch (const shell::ErroCarregandoDll&) {
        ui::messageBox("Não foi possível executar a impressão de boletos do banco", "Erro na impressão", MsgType::Warning);
    }
    // Read again after the print, also when the routine could not be loaded, so that the grid
    // shows the titles' present situation.
    Q_Nota->close();
    Q_Nota->open();
}

// Prints by laser, one title at a time, through ImprimeTitulo. The form number fields are not
// used.
void TF_Nota_Faturada_Detalhe_Impressao::B_ImpressaoLaserClick() {
    // The query itself would take 0 as all banks, but here a bank is required, so the clerk must
    // name one.
    if (CurrencyEdit1->valueOr(0) == 0) {
        ui::showMessage("Não é possível imprimir os boletos para o banco 000!!!");
        return;
    }
    if (DBGrid1->view()->selectedCount() == 0) {
        ui::messageBox("Selecione alguma Nota para poder imprimir o boleto!!!", ".:: Advertência ::.", MsgType::Warning);
        return;
    }
    if (RecusaSemNumero()) return;
    // Emptied before Selecionadas adds the new keys. The refusals above return earlier and leave
    // the lists of the last print in place, which does no harm because each print empties them
    // again.
    clausula_in.clear();
    U_KALDO::LimpaClausulaIn(0);
    Selecionadas();
    auto& q = *Q_Impressao_Boleto_Laser;
    q.close();
    q.sql.clear();
    q.sql.setText(sql_boleto_laser);
    // WHERE and not "and" as in the pre-printed command, because the outer SELECT around t has no
    // condition yet. The names are those of the inner query's columns, not of its tables.
    q.sql.add(" WHERE " + CondicaoNotas("t.sequencial_nota_saida"));
    q.sql.add(" ORDER BY t.nota_saida ");
    if (!Frig()) ligaNotas(q, clausula_in);
    q.paramByName("banco").setFloat(CurrencyEdit1->valueOr(0));
    if (auto d = AdrockDateTimeEdit1->date()) q.paramByName("data_base").setDateTime(*d);
    else q.paramByName("data_base").setDateTime(U_KALDO::ServerDateTime().dateOnly());
    // Choice 0 converts titles kept in an index at the base date bound above; titles in index 1 or
    // without an index keep their value.
    q.paramByName("OPCAO_VALOR").setInteger(0);
    q.open();
    // Reached when the selected invoices have no open boleto title at the bank typed, for example
    // because the bank was changed after the rows were selected. The list is not read again in
    // this case.
    if (q.isEmpty()) {
        ui::messageDlg("Não há boletos a serem impressos para este banco!", MsgType::Error, ui::Buttons_OK);
        return;
    }
    q.first();
    // The account comes through an outer join, from the title or else from the bank's default.
    // When neither names one the row still arrives, with its account columns null.
    if (q.fieldByName("CONTA_CORRENTE_DEFAULT").isNull()) {
        ui::messageDlg("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!",
                       MsgType::Error, ui::Buttons_OK);
        return;
    }
    Q_ParametrosFinanceiro->close();
    // The financial settings are those of the company on the first title, and they are opened
    // before the loop so that they are ready while the titles are printed.
    Q_ParametrosFinanceiro->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
    Q_ParametrosFinanceiro->open();
    if (U_KALDO::PermiteImprimirBoletosNota(q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger())) {
        // An Abort raised for one title ends the whole loop without a message: the titles before
        // it stay printed, the ones after it are not tried, and the list is still refreshed below.
        // Other exceptions go on to the caller.
        try {
            for (q.first(); !q.eof(); q.next()) ImprimeTitulo();
        } catch (const rtl::Abort&) {
        }
    }
    Q_Nota->close();
    Q_Nota->open();
}
