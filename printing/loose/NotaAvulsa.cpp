/*
 * Builds the SQL, opens the queries, prints the shared blocks and does the marking for loose
 * outgoing invoices. The header query picks the invoices listed in CLAUSULA_IN under key 0; its
 * current row then supplies the sequence number for the item, title, tax and classification
 * queries. imprimeMarcando runs a whole job, calling back for each invoice and marking them once
 * it has printed; Marcacao serves a caller with its own loop, and marks at once or after the
 * preview. The block printers take a start line, and some return how far they got. Transporte
 * carries totals between sheets.
 */
#include "printing/loose/NotaAvulsa.h"

#include <cmath>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing::avulsa {

namespace {

// Shared by the header query and the company lookup, so both look at the same set of invoices. The
// list has to be in the table under key 0 before either of them runs.
const char* const CHAVE_0 = "(SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)";

// The program-number comment goes after the text's first word: "SELECT /*c*/ ..." or
// "BEGIN  /*c*/".
std::string comComentario(const std::string& comentario, const std::string& sql)
{
    if (comentario.empty()) return sql;
    std::size_t fim = sql.find_first_of(" \n");
    // A text without a blank or line break counts as one word, and the comment goes at its end.
    if (fim == std::string::npos) fim = sql.size();
    std::string primeira = sql.substr(0, fim);
    return primeira + (primeira == "BEGIN" ? "  " : " ") + comentario + sql.substr(fim);
}

} // namespace

// Climbs the owner chain, starting with the component itself, to the nearest loose-invoice window.
// A null owner or a chain without such a window gives null, which callers have to test.
JanelaNotaAvulsa* janelaDe(ui::Component* owner)
{
    for (ui::Component* c = owner; c; c = c->owner())
        if (auto* j = dynamic_cast<JanelaNotaAvulsa*>(c)) return j;
    return nullptr;
}

// Uses the window's own print dialog when there is one, and otherwise a temporary dialog that
// lives for this call. The result is the user's answer.
bool confirma(ui::Component* owner)
{
    if (auto* j = janelaDe(owner)) return j->PrintDialog1.Execute();
    DialogoImpressora dialogo;
    return dialogo.Execute();
}

// MAX makes this return one row whatever the list holds: null when no invoice matches, and the
// highest company code when the invoices belong to several.
std::string sqlTransferencia()
{
    return std::string("SELECT MAX(codigo_empresa) codigo_empresa FROM kaldo_mat.nota_saida\n"
                       " WHERE sequencial_nota_saida IN ") +
           CHAVE_0;
}

// Header text with one row per invoice of the list whose ORIGEM is 'M'. Address, district,
// registration, city, postcode and state come from the rural property when the invoice has one,
// and otherwise from the client's entity record; the district is then left null for a rural
// property. CONFIG_KALDO is cross joined, so it must hold exactly one row: none would empty the
// result and two would print each invoice twice.
std::string sqlCabecalho(const std::string& comentario)
{
    // TIPO_FRETE leaves here as '1' for a stored 'C' and as '2' for anything else, null included.
    // imprimeCorpo and caixaFrete test these two codes, not the stored letter.
    return comComentario(
        comentario,
        "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO,\n"
        "       NOTA_SAIDA.CODIGO_FORNECEDOR,\n"
        "       NOTA_SAIDA.ESPECIE, NOTA_SAIDA.SERIE, NOTA_SAIDA.DATA_SAIDA,\n"
        "       TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_SAIDA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.TOTAL_PRODUTOS,\n"
        "       NOTA_SAIDA.OBSERVACOES, NOTA_SAIDA.DESCONTO, NOTA_SAIDA.OBSERVACOES_LIVROS_FISCAIS,\n"
        "       NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,\n"
        "       NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES,\n"
        "       NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA, NOTA_SAIDA.SITUACAO, NOTA_SAIDA.SEQUENCIAL_ROMANEIO,\n"
        "       NOTA_SAIDA.PRORROGACAO_VENCIMENTO, NOTA_SAIDA.DESCONTO_VALOR, NOTA_SAIDA.SEQUENCIAL_LANCAMENTO,\n"
        "       CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,\n"
        "       NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.CODIGO_EMPRESA,\n"
        "       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMPRESA.SIF,\n"
        "       ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE,\n"
        "       CLIENTE.CODIGO_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL\n"
        "            THEN ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO\n"
        "            ELSE PROPRIEDADE_RURAL.ENDERECO || ' ' || PROPRIEDADE_RURAL.NUMERO END ENDERECO_CLIENTE,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.BAIRRO END BAIRRO_CLIENTE,\n"
        "       CASE WHEN CONFIG_KALDO.CALCULO_FATURAMENTO = 'METODO_C'\n"
        "            THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL\n"
        "                      ELSE REPLACE(REPLACE(REPLACE(ENTIDADE.CPF_CNPJ, '.', ''), '-', ''), '/', '') END\n"
        "            ELSE CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CGC END END CGC_CLIENTE,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL\n"
        "            THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.RG_INSCRICAO END\n"
        "            ELSE PROPRIEDADE_RURAL.INSCRICAO_PRODUTOR END INSCRICAO_ESTADUAL_CLIENTE,\n"
        "       CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.FONE END FONE_CLIENTE,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.CIDADE\n"
        "            ELSE CIDADE.DESCRICAO END CIDADE_CLIENTE,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL\n"
        "            THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.CEP END\n"
        "            ELSE PROPRIEDADE_RURAL.CEP END CEP_CLIENTE,\n"
        "       CLIENTE.TIPO_PESSOA,\n"
        "       CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL\n"
        "            THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.UF END\n"
        "            ELSE CIDADE.UF END UF_CLIENTE,\n"
        "       CLIENTE.CGC_MATRIZ, TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE,\n"
        "       CLIENTE.SEQUENCIAL_MODELO_ROTULO, CLIENTE.SEQUENCIAL_REGIAO_VENDA, CLIENTE.E_MAIL,\n"
        "       CLIENTE.FAX FAX_CLIENTE, CLIENTE.CEP_COBRANCA, CLIENTE.CIDADE_COBRANCA, CLIENTE.CAIXA_POSTAL,\n"
        "       CLIENTE.ENDERECO_COBRANCA || ' ' || CLIENTE.NUMERO_COBRANCA ENDERECO_COBRANCA,\n"
        "       CLIENTE.BAIRRO_COBRANCA, CLIENTE.UF_COBRANCA, CLIENTE.E_MAIL_COBRANCA, CLIENTE.FONE_COBRANCA,\n"
        "       CLIENTE.FAX_COBRANCA, CLIENTE.CAIXA_POSTAL_COBRANCA, CLIENTE.CODIGO_CONTA_CONTABIL,\n"
        "       CLIENTE.SUFRAMA, CLIENTE.LIMITE_CREDITO, CLIENTE.PONTO_REFERENCIA,\n"
        "       TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA,\n"
        "       CASE WHEN NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'\n"
        "            ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,\n"
        "       TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,\n"
        "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,\n"
        "       TRANSPORTADORA.CEP CEP_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,\n"
        "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,\n"
        "       TRANSPORTADORA.TELEFONE FONE_TRANSPORTADORA, TRANSPORTADORA.FAX FAX_TRANSPORTADORA,\n"
        "       NOTA_SAIDA.PLACA_VEICULO, NOTA_SAIDA.OBSERVACOES_CORPO OBSERVACAO_NOTA,\n"
        "       CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,\n"
        "       KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,\n"
        "       KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,\n"
        "       KALDO_FIS.ALIQUOTA_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) ALIQUOTA_ICMS,\n"
        "       KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,\n"
        "       KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,\n"
        "       KALDO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_SUBSTITUICAO,\n"
        "       KALDO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS_SUBSTITUICAO,\n"
        "       CASE WHEN KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) = 0 THEN NOTA_SAIDA.VALOR_IPI\n"
        "            ELSE KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) END VALOR_TOTAL_IPI\n"
        "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
        "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE\n"
        "  JOIN KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE\n"
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA\n"
        "         ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA\n"
        "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO\n"
        "    ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE\n"
        "         ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE\n"
        "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PROPRIEDADE_RURAL\n"
        "         ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL\n"
        "  LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PROPRIEDADE_RURAL.CEP\n"
        "  LEFT JOIN KALDO_FIN.CIDADE CIDADE ON CIDADE.ID_CIDADE = CEP.CODIGO_CIDADE\n"
        "  JOIN KALDO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_SAIDA.CODIGO_EMPRESA\n"
        "  CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO\n"
        " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN " +
            std::string(CHAVE_0) + "\n   AND NOTA_SAIDA.ORIGEM = 'M'");
}

// Turns the inner join on the company into an outer one, so an invoice without a company row is
// still printed, with a null SIF and company name. The text searched for has to match the join
// line in sqlCabecalho character by character, leading blanks included.
std::string sqlCabecalhoEmpresaOpcional(const std::string& comentario)
{
    return U_KALDO::SubstituiTexto(sqlCabecalho(comentario), "  JOIN KALDO_FIS.EMPRESA EMPRESA",
                                   "  LEFT JOIN KALDO_FIS.EMPRESA EMPRESA");
}

// A unit of '0' marks a line without quantity, so quantity and unit price come out as 0 while the
// total stays. The unit shown is the product's weight unit when it has one. Items without a
// product record are kept by the left joins, and rows come in the order they were entered in the
// item sequence.
std::string sqlItens(const std::string& comentario)
{
    return comComentario(
        comentario,
        "SELECT I.CODIGO_PRODUTO, I.DESCRICAO,\n"
        "       CASE WHEN I.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE I.QUANTIDADE END QUANTIDADE, I.PESO,\n"
        "       CASE WHEN I.CODIGO_UNIDADE_MEDIDA <> '0' THEN I.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,\n"
        "       I.VALOR_TOTAL, I.INSS, I.IRRF, I.IPI, I.IPI_VALOR, I.ICMS, I.CODIGO_SITUACAO_TRIBUTARIA,\n"
        "       NVL(P.CODIGO_UNIDADE_PESO, I.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,\n"
        "       C.CODIGO_CLASSIFICACAO Codigo_Classificacao, P.CLASSIFICACAO_FISCAL Classificacao_Fiscal\n"
        "  FROM KALDO_MAT.ITEM_NOTA_SERVICO I\n"
        "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL\n"
        " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA\n"
        " ORDER BY I.SEQUENCIAL_ITEM_NOTA_SERVICO");
}

// With the setting 'O' the original due date is returned under the same name, but the rows are
// still sorted by the current due date. The two orders can differ when a due date was moved.
std::string sqlVencimentos(const std::string& comentario)
{
    return comComentario(
        comentario,
        "SELECT CASE WHEN CONFIG_KALDO.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL\n"
        "            ELSE T.DATA_VENCIMENTO END data_vencimento,\n"
        "       T.VALOR, T.NUMERO_TITULO numero_titulo\n"
        "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.ID_ESPECIE_TITULO = T.ID_ESPECIE_TITULO\n"
        "  CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO\n"
        " WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA\n"
        " ORDER BY T.DATA_VENCIMENTO");
}

// Remarks of the ICMS rules that fit the invoice's category, each item's tax situation and the
// region of the client's state. DISTINCT prints a remark shared by several items once. Oracle
// treats an empty string as null, so the RTRIM test also drops remarks made of blanks.
std::string sqlObservacoesIcms(const std::string& comentario)
{
    return comComentario(
        comentario,
        "SELECT OBSERVACAO FROM (\n"
        "  SELECT DISTINCT G.OBSERVACAO\n"
        "    FROM KALDO_MAT.ITEM_NOTA_SERVICO I\n"
        "    JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA\n"
        "    JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
        "    JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF\n"
        "    JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "    JOIN KALDO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS\n"
        "    JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = GI.SEQUENCIAL_GRUPO_ICMS\n"
        "   WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota\n"
        "     AND G.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "     AND G.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA\n"
        "     AND G.DESTINO = E.CODIGO_REGIAO_UF\n"
        "     AND RTRIM(G.OBSERVACAO) IS NOT NULL)");
}

// The remark is cut to 20 characters, which fits the 22 that imprimeTributacao pads it to.
// DISTINCT merges rows that are alike in all five columns.
std::string sqlTributacao(const std::string& comentario)
{
    return comComentario(
        comentario,
        "SELECT DISTINCT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO,\n"
        "       SUBSTR(OBSERVACOES, 1, 20) OBSERVACAO\n"
        "  FROM KALDO_FIS.TRIBUTACAO_SAIDA\n"
        " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA\n"
        "   AND CODIGO_TIPO_IMPOSTO = 1 AND CODIGO_TIPO_TRIBUTACAO = 1");
}

// Gives each classification of the invoice once. The alias Classificacao_Fiscal holds CODIGO_NCM
// here, whereas in sqlItens the same alias holds the product's own field.
std::string sqlNcm(const std::string& comentario)
{
    return comComentario(
        comentario,
        "SELECT DISTINCT C.CODIGO_CLASSIFICACAO Codigo_Classificacao, C.CODIGO_NCM Classificacao_Fiscal\n"
        "  FROM KALDO_MAT.ITEM_NOTA_SERVICO I\n"
        "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL\n"
        " WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA");
}

// One PL/SQL block sets the invoice to 'I', renumbers its titles, runs the counter statement and
// commits, so the changes are stored together. For invoice 1234, title "987-2" has its "-" at
// position 4 and becomes "1234-2"; title "987" becomes "1234", because the CASE yields null and
// Oracle adds nothing for it.
std::string sqlMarcacao(const std::string& comentario)
{
    // A title keeps its "-" and instalment; one without a "-" takes the number alone.
    return comComentario(
        comentario,
        "BEGIN\n"
        "  UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;\n"
        "  UPDATE KALDO_FIN.TITULO_RECEBER\n"
        "     SET NUMERO_TITULO = TO_CHAR(:nota) || CASE WHEN INSTR(NUMERO_TITULO, '-') > 0\n"
        "                             THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) END\n"
        "   WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER\n"
        "                                         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
        "                                        WHERE R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida);\n"
        "  " + std::string(AVANCA_CONTADOR) + "\n"
        "  COMMIT;\n"
        "END;");
}

// Variant that also writes the invoice number. colunas is put straight before "NOTA_SAIDA =
// :nota", so it must be empty or a list of assignments that ends with a comma. The search text has
// to stay identical to the UPDATE in sqlMarcacao.
std::string sqlMarcacaoNumerada(const std::string& colunas)
{
    std::string s = U_KALDO::SubstituiTexto(sqlMarcacao(), "UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE",
                                            "UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', " + colunas +
                                                "NOTA_SAIDA = :nota WHERE");
    // Without the COMMIT the block leaves its changes in the open transaction, and whoever runs it
    // has to end that transaction.
    return U_KALDO::SubstituiTexto(s, "  COMMIT;\n", "");
}

// True only when the setting exists and equals 0; a missing setting counts as false.
bool numeraNaImpressao()
{
    data::Value v = U_KALDO::ConfigValue("controla_formulario");
    return !v.isNull() && data::valueAsFloat(v) == 0;
}

// Returns 0 when the list matches no invoice, so 0 should not be used as a real company code in
// the targets of transfere.
int empresaDaChave()
{
    data::Value v = U_KALDO::detail::valor({sqlTransferencia()});
    return v.isNull() ? 0 : int(data::valueAsInteger(v));
}

// Hands the job to another print routine when the invoices belong to a company with an entry in
// alvos. A company without an entry falls through, and the caller goes on with its own layout.
void transfere(ui::Component* owner, print::MatrixPrinter* printer,
               std::initializer_list<std::pair<int, Rotina>> alvos)
{
    int empresa = empresaDaChave();
    for (const auto& [codigo, rotina] : alvos) {
        if (codigo != empresa) continue;
        rotina(owner, printer);
        // Called right after the other routine returns, so that the caller does not carry on and
        // print the same invoices in its own layout.
        frame::abortaSilencioso();
    }
}

// The query is created on owner, which must not be null and keeps it, so the caller must not
// delete the pointer. It is returned closed, to allow parameters to be set first.
data::Query* novaConsulta(ui::Component* owner, const std::string& nome, const std::string& sql)
{
    auto* q = owner->create<data::Query>(nome);
    q->sql.setText(sql);
    return q;
}

data::Query* abreCabecalho(ui::Component* owner, const std::string& sql)
{
    auto* q = novaConsulta(owner, "Q_Nota", sql);
    q->open();
    q->first();
    return q;
}

data::Query* abreDetalhe(ui::Component* owner, const std::string& nome, const std::string& sql,
                         const data::Value& sequencial)
{
    auto* q = novaConsulta(owner, nome, sql);
    // Every parameter gets the same number, whatever its name, which is why texts using :SEQ_NOTA,
    // :sequencial_nota or :SEQUENCIAL_NOTA_SAIDA all work here. A text with a parameter of another
    // meaning can't be opened this way.
    for (int i = 0; i < q->paramCount(); ++i) q->params()[i].setInteger(data::valueAsInteger(sequencial));
    q->open();
    return q;
}

// Counterpart of abreDetalhe without an owner: the caller holds the query, and it goes away with
// the pointer. Parameters are bound by the same rule.
std::unique_ptr<data::Query> abreLivre(const std::string& sql, const data::Value& sequencial)
{
    auto q = std::make_unique<data::Query>();
    q->sql.setText(sql);
    for (int i = 0; i < q->paramCount(); ++i) q->params()[i].setInteger(data::valueAsInteger(sequencial));
    q->open();
    return q;
}

std::unique_ptr<data::Query> abreVencimentos(const data::Value& sequencial, const std::string& sql)
{
    return abreLivre(sql, sequencial);
}

// Prints the first four titles by due date in two blocks, filling the left one downwards first.
// The third has k = 2, so it returns to the start line, in columns 50, 65 and 78. Further titles
// are not printed.
void imprimeQuatroTitulos(print::MatrixPrinter& p, const data::Query& cab, int linha, const std::string& comentario)
{
    auto t = U_KALDO::detail::abre(
        {" SELECT " + (comentario.empty() ? std::string() : comentario + " ") +
             "T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR",
         " FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R, KALDO_FIN.TITULO_RECEBER T ",
         " WHERE T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER ",
         " AND R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ", " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO "},
        {{"SEQUENCIAL_NOTA_SAIDA", cab.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    int k = 0;
    for (t->first(); !t->eof() && k < 4; t->next(), ++k) {
        const int l = linha + k % 2;
        const bool esquerda = k < 2;
        p.Imp(l, esquerda ? 2 : 50, t->fieldByName("NUMERO_TITULO").asString());
        p.Imp(l, esquerda ? 17 : 65, frame::data(*t, "DATA_VENCIMENTO"));
        p.Imp(l, esquerda ? 31 : 78, AlinhaDireita(frame::fmt("###,###,##0.00", t->fieldByName("VALOR").asFloat()), 15));
    }
}

// Pairs titles with slots in query order and stops at whichever runs out first: unused slots stay
// blank, and titles beyond the last slot are not printed.
void imprimeVencimentos(print::MatrixPrinter& p, data::Query& v, const std::vector<SlotVencimento>& slots)
{
    std::size_t k = 0;
    for (v.first(); !v.eof() && k < slots.size(); v.next(), ++k) {
        const auto& s = slots[k];
        p.Imp(s.linha, s.numero, v.fieldByName("numero_titulo").asString());
        p.Imp(s.linha, s.vencimento, frame::data(v, "data_vencimento"));
        p.Imp(s.linha, s.valor,
              Rotinas::PadLeftSpaces(frame::fmt("###,###,##0.00", v.fieldByName("VALOR").asFloat()), 10));
    }
}

namespace {

// The marking statement: a query owned by `owner`, else by `livre`.
data::Query* consultaDeMarcacao(ui::Component* owner, std::unique_ptr<data::Query>& livre, const std::string& sql)
{
    if (owner) return novaConsulta(owner, "Q_Marca", sql);
    // The returned pointer belongs to livre here, so the caller's livre has to live until the
    // statement has run.
    livre = std::make_unique<data::Query>();
    livre->sql.setText(sql);
    return livre.get();
}

// The marking block of the header's current invoice, bound; owned by `owner`, else by `livre`.
data::Query& blocoDeMarcacao(ui::Component* owner, std::unique_ptr<data::Query>& livre, const data::Query& cab,
                             double nota, const std::string& sql)
{
    data::Query* b = consultaDeMarcacao(owner, livre, sql);
    // The number travels as a double, so it is rounded to the nearest integer; a plain cast would
    // cut a value that sits just below a whole number.
    b->paramByName("nota").setInteger(std::llround(nota));
    b->paramByName("empresa").setInteger(data::valueAsInteger(cab.fieldValue("CODIGO_EMPRESA")));
    b->paramByName("sequencial_nota_saida").setInteger(data::valueAsInteger(cab.fieldValue("SEQUENCIAL_NOTA_SAIDA")));
    return *b;
}

} // namespace

// Marks the invoice at once. One already printed is left alone, so a reprint neither renumbers its
// titles nor runs the counter statement again.
void marca(ui::Component* owner, const data::Query& cab, double nota, const std::string& sql)
{
    if (frame::jaImpressa(cab)) return;
    // Declared here and not inside the helper, so that a query without an owner is still alive
    // when execSql runs.
    std::unique_ptr<data::Query> livre;
    blocoDeMarcacao(owner, livre, cab, nota, sql).execSql();
}

// Same check and same bound block, but the block is handed to the Numerador together with the
// number, the company and the sequence; it is not executed here.
void marca(Numerador& numerador, ui::Component* owner, const data::Query& cab, double nota, const std::string& sql)
{
    if (frame::jaImpressa(cab)) return;
    std::unique_ptr<data::Query> livre;
    numerador.grava({nota, cab.fieldValue("CODIGO_EMPRESA"), cab.fieldValue("SEQUENCIAL_NOTA_SAIDA")},
                    blocoDeMarcacao(owner, livre, cab, nota, sql));
}

// Sets just the values that the page gives; those left out keep what the printer already has,
// possibly from an earlier job.
void preparaPagina(print::MatrixPrinter& p, const Pagina& pg)
{
    if (pg.linhas) p.TamanhoQteLinhas = *pg.linhas;
    if (pg.colunas) p.TamanhoQteColunas = *pg.colunas;
    if (pg.lpp) p.TamanhoQteLPP = *pg.lpp;
    if (pg.fonte) p.FonteTamanhoPadrao = *pg.fonte;
    if (pg.usaGerenciador) p.UsaGerenciadorImpr = *pg.usaGerenciador;
}

std::string AlinhaDireita(const std::string& texto, int largura) { return rtl::padLeft(texto, largura); }

// Formats first and pads on the left afterwards, so the digits line up on their right edge.
std::string alinhado(const char* mascara, double valor, int largura)
{
    return AlinhaDireita(frame::fmt(mascara, valor), largura);
}

// Number 123 gives "000123".
std::string numeroNota(double nota) { return frame::fmt("000000", nota); }

// A person type of "E" gets a fixed all-zero number in place of the stored document. Other types
// go through the shared formatter.
std::string documentoCliente(const data::Query& cab)
{
    std::string tipo = cab.fieldByName("TIPO_PESSOA").asString();
    if (tipo == "E") return "00.000.000/0000-00";
    return frame::documentoCliente(tipo, cab.fieldByName("CGC_CLIENTE").asString(), false);
}

// Type "E" prints ISENTO whatever the registration field holds, in step with documentoCliente.
std::string inscricaoCliente(const data::Query& cab)
{
    if (cab.fieldByName("TIPO_PESSOA").asString() == "E") return "ISENTO";
    return cab.fieldByName("INSCRICAO_ESTADUAL_CLIENTE").asString();
}

// Special characters are removed before the text is joined into one line. imprimeCorpo measures
// and cuts this cleaned text, not the stored one.
std::string descricaoItem(const data::Query& itens)
{
    return U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(itens.fieldByName("DESCRICAO").asString()));
}

// inicio counts from 1. A start past the end gives an empty string, and the loops that cut text
// into pieces rely on that to skip what is missing.
std::string pedaco(const std::string& texto, int inicio, int n) { return rtl::copy(texto, inicio, n); }

// Prints items, body note, ICMS remarks and the freight sentence one below the other. contagem
// counts the printed lines against capacidade, while linha also moves over blank ones, so the two
// don't run in step.
int imprimeCorpo(print::MatrixPrinter& p, const Corpo& c, const data::Query& cab, data::Query& itens,
                 data::Query& observacoesIcms)
{
    int linha = c.linhaInicial;
    int contagem = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        // Moves before printing, so the first item goes on the line below linhaInicial.
        ++linha;
        ++contagem;
        if (c.colunasItem) c.colunasItem(p, linha, itens);
        // The raw description takes one line however long it is; the splitting below is for the
        // cleaned text.
        if (!c.descricaoLimpa) {
            p.Imp(linha, c.colunaDescricao, itens.fieldByName("DESCRICAO").asString());
            continue;
        }
        std::string d = descricaoItem(itens);
        p.Imp(linha, c.colunaDescricao, pedaco(d, 1, c.larguraDescricao));
        // Goes on while text is left and pieces are allowed. With width 30, three pieces and 70
        // characters, the first line has characters 1 to 30, k = 1 prints 31 to 60, k = 2 prints
        // 61 to 70, and the loop ends. Each piece counts as a line.
        for (int k = 1; k < c.pecasDescricao && rtl::length(d) > k * c.larguraDescricao; ++k) {
            ++linha;
            ++contagem;
            p.Imp(linha, c.colunaDescricao, pedaco(d, k * c.larguraDescricao + 1, c.larguraDescricao));
        }
    }
    // From here on linha means the next free line, no longer the last one written, so the blocks
    // below print first and move afterwards.
    ++linha;
    const int n = c.larguraObservacao;
    std::string corpo = U_KALDO::TextoEmLinhaUnica(cab.fieldByName("OBSERVACOES_CORPO").asString());
    // The body note gets two lines at most; text beyond twice the width is not printed.
    for (int k = 0; k < 2; ++k) {
        std::string t = pedaco(corpo, k * n + 1, n);
        if (t.empty()) continue;
        p.Imp(linha, c.colunaObservacao, t);
        ++linha;
        ++contagem;
    }
    const int m = c.larguraIcms;
    for (observacoesIcms.first(); !observacoesIcms.eof(); observacoesIcms.next()) {
        std::string o = U_KALDO::TextoEmLinhaUnica(observacoesIcms.fieldByName("OBSERVACAO").asString());
        for (int k = 0; k < 3; ++k) {
            std::string t = pedaco(o, k * m + 1, m);
            if (t.empty()) continue;
            // The first piece of a remark starts in the observation column and its continuation in
            // a column of its own.
            p.Imp(linha, k == 0 ? c.colunaObservacao : c.colunaContinuacao, t);
            ++linha;
            ++contagem;
        }
    }
    // Leaves a blank line before the freight sentence when there is room: with a capacity of 20,
    // up to 18 counted lines. A fuller body goes without it.
    if (contagem < c.capacidade - 1) ++linha;
    // Freight type "1" is told in words here; caixaFrete shows "0,00" for it, so the amount is not
    // given twice.
    if (cab.fieldByName("TIPO_FRETE").asString() == "1" && cab.fieldByName("FRETE").asFloat() > 0) {
        ++contagem;
        p.Imp(linha, c.colunaFrete,
              "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ " +
                  frame::fmt("#,###,##0.00", cab.fieldByName("FRETE").asFloat()));
    }
    // Checked after everything has been sent to the printer, so a body that is too long is
    // reported and not cut.
    if (contagem > c.capacidade) frame::itensDemais();
    // After a freight sentence this is the line it stands on; otherwise it is the next line to
    // write on.
    return linha;
}

std::string caixaFrete(const data::Query& cab)
{
    if (cab.fieldByName("TIPO_FRETE").asString() != "2") return "0,00";
    return frame::fmt("###,###,##0.00", cab.fieldByName("FRETE").asFloat());
}

// Prints up to three pieces for the producer text and up to six for the additional notes. The
// notes start right below the last producer line, or on the first line when SIF is null. linha is
// a copy, so the caller doesn't learn where the box ended.
void imprimeCaixaInferior(print::MatrixPrinter& p, const data::Query& cab, int linha, int coluna, int largura)
{
    if (!cab.fieldByName("SIF").isNull()) {
        std::int64_t empresa = data::valueAsInteger(cab.fieldValue("CODIGO_EMPRESA"));
        // Companies 2 and 6 have a fixed producer name; the others use the name from the header
        // query.
        std::string firma = empresa == 2   ? "FRIGORIFICO Tolmira S/A"
                            : empresa == 6 ? "IND. COM. ALIM. Brevasco LTDA"
                                           : cab.fieldByName("RAZAO_SOCIAL_EMPRESA").asString();
        std::string sif = U_KALDO::TextoEmLinhaUnica("MERCADORIA PRODUZIDA POR " + firma + " SIF " +
                                                     cab.fieldByName("SIF").asString());
        for (int k = 0; k < 3; ++k) {
            std::string t = pedaco(sif, k * largura + 1, largura);
            if (t.empty()) continue;
            p.Imp(linha++, coluna, t);
        }
    }
    if (!cab.fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
        std::string o = U_KALDO::TextoEmLinhaUnica(cab.fieldByName("OBSERVACOES_ADICIONAIS").asString());
        for (int k = 0; k < 6; ++k) {
            std::string t = pedaco(o, k * largura + 1, largura);
            if (t.empty()) continue;
            p.Imp(linha++, coluna, t);
        }
    }
}

// inicio is the line above the first row. The number of rows is not limited, so the space below
// has to suffice for the tax lines of the invoice.
void imprimeTributacao(print::MatrixPrinter& p, data::Query& trib, int inicio, const int (&colunas)[5])
{
    int linha = inicio;
    for (trib.first(); !trib.eof(); trib.next()) {
        ++linha;
        p.Imp(linha, colunas[0], Rotinas::PadLeftSpaces(trib.fieldByName("CODIGO_NATUREZA_OPERACAO").asString(), 7));
        p.Imp(linha, colunas[1],
              Rotinas::PadLeftSpaces(frame::fmt("#,###,##0.00", trib.fieldByName("BASE_CALCULO").asFloat()), 12));
        p.Imp(linha, colunas[2], Rotinas::PadRightSpaces(trib.fieldByName("OBSERVACAO").asString(), 22));
        p.Imp(linha, colunas[3],
              Rotinas::PadLeftSpaces(frame::fmt("#,###,##0.00", trib.fieldByName("IMPOSTO_DEBITADO").asFloat()), 12));
        p.Imp(linha, colunas[4], frame::fmt("##0.00", trib.fieldByName("ALIQUOTA").asFloat()));
    }
}

// Prints eight at most, four to a line: the sixth has k = 5 and goes to linha + 1, in the second
// column.
void imprimeNcm(print::MatrixPrinter& p, data::Query& ncm, int linha, const int (&colunas)[4])
{
    int k = 0;
    for (ncm.first(); !ncm.eof() && k < 8; ncm.next(), ++k)
        p.Imp(linha + k / 4, colunas[k % 4],
              ncm.fieldByName("Codigo_Classificacao").asString() + "-" +
                  ncm.fieldByName("Classificacao_Fiscal").asString());
}

// Runs the block for each entry without asking whether it was printed before, so the list must
// hold just the invoices to mark. Both places that fill it test jaImpressa first.
void marcaImpressas(ui::Component* owner, const std::vector<Impressa>& notas, const std::string& sql)
{
    for (const Impressa& m : notas) {
        // Inside the loop, so a query without an owner is freed after each invoice.
        std::unique_ptr<data::Query> livre;
        data::Query* b = consultaDeMarcacao(owner, livre, sql);
        b->paramByName("nota").setValue(m.nota);
        b->paramByName("empresa").setValue(m.empresa);
        b->paramByName("sequencial_nota_saida").setValue(m.sequencial);
        b->execSql();
    }
}

// The preview setting is read once, here. Set it on the printer before building the object,
// because a later change is not noticed.
Marcacao::Marcacao(print::MatrixPrinter& p, ui::Component* owner, std::string sql)
    : p_(p), owner_(owner), sql_(std::move(sql)), previa_(p.OpcoesPreview.Preview)
{
}

// Without preview the invoice is marked straight away. With preview the user may still not print,
// so it is put aside until fim.
void Marcacao::marca(const data::Query& cab, double nota)
{
    if (!previa_) return avulsa::marca(owner_, cab, nota, sql_);
    if (frame::jaImpressa(cab)) return;
    // Takes the values from the current row, because the header query will have moved on or been
    // closed by the time fim uses them.
    adiadas_.push_back({cab.fieldValue("SEQUENCIAL_NOTA_SAIDA"), data::Value(std::int64_t(std::llround(nota))),
                        cab.fieldValue("CODIGO_EMPRESA")});
}

// Call it after the job is closed, as it asks how the last job ended. The list is emptied even
// when nothing was printed, so those invoices are not marked after a later job.
void Marcacao::fim()
{
    if (previa_ && p_.lastJobPrinted()) marcaImpressas(owner_, adiadas_, sql_);
    adiadas_.clear();
}

// Runs a job from opening the header query to marking. The callback folha prints the current
// invoice and must not move the query or close the job.
void imprimeMarcando(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                     const std::string& sqlCabecalho, const Pagina& pagina,
                     const std::function<void(double nota)>& folha, const std::string& sqlMarcacao,
                     bool seguePosSetup)
{
    // cab is a reference to the caller's pointer, so the callback can read the header through it
    // as soon as this is set.
    cab = abreCabecalho(owner, sqlCabecalho);
    preparaPagina(p, pagina);
    p.Abrir();
    // When Setup answers false the job is closed, with nothing printed or marked, unless
    // seguePosSetup asks to go on regardless.
    if (!p.Setup() && !seguePosSetup) {
        p.Fechar();
        return;
    }
    std::vector<Impressa> marcar;
    while (!cab->eof()) {
        const double nota = cab->fieldByName("NOTA_SAIDA").asFloat();
        folha(nota);
        // Collected before next(), while the row is still the current one. Invoices already
        // printed appear on paper but are not added to the list.
        if (!frame::jaImpressa(*cab))
            marcar.push_back({cab->fieldValue("SEQUENCIAL_NOTA_SAIDA"), data::Value(std::int64_t(std::llround(nota))),
                              cab->fieldValue("CODIGO_EMPRESA")});
        cab->next();
        // A new page comes between invoices and not after the last, so the job doesn't end with a
        // blank sheet.
        if (!cab->eof()) p.Novapagina();
    }
    cab->close();
    p.Fechar();

    // Marked once the job has gone out printed (also from its preview).
    if (!p.lastJobPrinted()) return;
    marcaImpressas(owner, marcar, sqlMarcacao);
}

// Each field has its own position in the form description, so forms differ in data and not in
// code. The plate can be printed in the condensed font where its box is narrow.
void imprimeTransportadora(print::MatrixPrinter& p, const data::Query& q, const CaixaTransportadora& c)
{
    auto imp = [&p](Posicao pos, const std::string& t) { p.Imp(pos.linha, pos.coluna, t); };
    imp(c.razaoSocial, frame::texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(c.tipoFrete, frame::texto(q, "TIPO_FRETE"));
    if (c.placaCondensada) p.ImpF(c.placa.linha, c.placa.coluna, frame::texto(q, "PLACA_VEICULO"), {print::comp12});
    else imp(c.placa, frame::texto(q, "PLACA_VEICULO"));
    imp(c.cgc, frame::texto(q, "CGC_TRANSPORTADORA"));
    imp(c.endereco, frame::texto(q, "ENDERECO_TRANSPORTADORA"));
    imp(c.cidade, frame::texto(q, "CIDADE_TRANSPORTADORA"));
    imp(c.uf, frame::texto(q, "UF_TRANSPORTADORA"));
    imp(c.inscricao, frame::texto(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(c.quantidade, frame::texto(q, "QUANTIDADE_VOLUMES"));
    imp(c.especie, frame::texto(q, "ESPECIE_VOLUMES"));
}

// Returns the extra lines used below the first, from 0 to 3, for the caller to add to its own
// line. With width 30 and 70 characters it prints three lines and returns 2. Text past four widths
// is not printed.
int imprimeDescricao(print::MatrixPrinter& p, int linha, int coluna, int largura, const std::string& d)
{
    p.Imp(linha, coluna, rtl::copy(d, 1, largura));
    int k = 1;
    for (; k < 4 && rtl::length(d) > largura * k; ++k) p.Imp(linha + k, coluna, rtl::copy(d, largura * k + 1, largura));
    return k - 1;
}

// Prints the body note in up to two pieces and each ICMS remark in up to three. Returns the number
// of lines used; linha is a local copy, so the caller has to add the result.
int imprimeObservacoes(print::MatrixPrinter& p, int linha, int coluna, int largura, const data::Query& cab,
                       data::Query& obs)
{
    const int inicio = linha;
    auto pedacos = [&](const std::string& texto, int n) {
        for (int k = 0; k < n; ++k) {
            std::string parte = rtl::copy(texto, largura * k + 1, largura);
            if (parte.empty()) continue;
            p.Imp(linha++, coluna, parte);
        }
    };
    pedacos(U_KALDO::TextoEmLinhaUnica(cab.fieldByName("OBSERVACOES_CORPO").asString()), 2);
    for (obs.first(); !obs.eof(); obs.next())
        pedacos(U_KALDO::TextoEmLinhaUnica(obs.fieldByName("OBSERVACAO").asString()), 3);
    return linha - inicio;
}

// Clears the running state for a new invoice. Capacity, columns and the sheet count are not
// touched, and linhasItens goes back to 0, so the caller sets the number of item lines after this
// call.
void Transporte::inicia()
{
    linhasPagina = 0;
    linhasItens = 0;
    valor = 0;
    pendente = false;
    impresso = 0;
}

// Closes the sheet when it is full and prints the carried total on the next one. Returns true when
// that "from" line was printed, with linha already below it.
bool Transporte::quebra(print::MatrixPrinter& p, int& linha, bool forca, const std::function<void()>& novaFolha)
{
    // A carried-total line takes one place: with a capacity of 20, the first sheet is full at 20
    // lines and a sheet after it at 19. An invoice whose lines all fit on one sheet doesn't break
    // here, unless forca is set.
    if ((linhasPagina >= capacidade - impresso && linhasItens > capacidade) || forca) {
        pendente = true;
        if (linhaAntesA) ++linha;
        p.Imp(linha, 28, "A TRANSPORTAR....    " + frame::fmt("##,###,##0.00", valor));
        // With no sheets left to open, the total is printed but the page, the line and the
        // counters stay as they are.
        if (folhas != 0) {
            // The callback has to bring the printer to the new sheet, since linha is set to its
            // item area right afterwards.
            novaFolha();
            linha = linhaItens;
            folhas -= 1;
            linhasPagina = 0;
        }
    }
    // Runs on each call, break or not, so a form with this flag moves one line down each time.
    if (linhaAntesDe) ++linha;
    if (!pendente || valor <= 0) return false;
    p.Imp(linha, colunaDe, textoDe + frame::fmt("###,###,##0.00", valor));
    // Stays at 1 until inicia, so the reduced capacity holds for the remaining sheets of the
    // invoice.
    impresso = 1;
    pendente = false;
    ++linha;
    return true;
}

} // namespace printing::avulsa
