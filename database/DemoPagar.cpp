// Demo rows of the payables: suppliers, a title species, commitments and cost objects, and
// payable titles open, overdue and settled, with cost lines, a payment modality, an
// occurrence and payments.
#include "database/StandIn.h"

namespace standin {

namespace {

// Runs one statement with an empty parameter set and asks for no result, so each value has to
// stand in the SQL text itself. An exception from execute passes straight through; seedDemoPagar
// relies on that to stop at the first failing statement.
void exec(data::Connection& c, const std::string& sql) {
    data::Params p;
    c.execute(sql, p);
}

// True when the query yields at least one row; the value selected plays no part, which is why the
// callers write SELECT 1. The rows are collected before the test, so the queries passed here look
// up a single key.
bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return !r.rows.empty();
}

// One payable title as the insert loop of seedDemoPagar needs it. The fields are spliced into the
// SQL text, not bound, so the strings may not contain an apostrophe.
struct Titulo {
    // Becomes SEQUENCIAL_TITULO_PAGAR. The detail statements name the same keys as literals, so a
    // key changed here has to change there too.
    int chave;
    const char* numero;
    // Has to be one of the FORNECEDOR keys inserted before the titles: 901, 902 or 903.
    int fornecedor;
    double valor;
    // Negative values lie in the past. The text built is "TRUNC(SYSDATE) + -20", which is valid
    // SQL, so the sign needs no case of its own.
    int emissao, vencimento;   // days from today
    // Goes unchanged into SITUACAO_APROVACAO.
    const char* situacao;
    const char* observacao;
};

// 9001 and 9002 share supplier, amount and issue day and fall due 30 days apart (10 and 40). 9003
// is 5 days past due, 9004 was due 15 days ago and is settled by the later statements, and 9005
// has no detail rows. Because the dates are offsets, the mix of open and overdue titles is right
// on the day of seeding and ages from then on.
constexpr Titulo kTitulos[] = {
    {9001, "NF-4521/1", 901, 18450.00, -20, 10, "N", "Embalagens a vácuo, lote de junho"},
    {9002, "NF-4521/2", 901, 18450.00, -20, 40, "N", "Embalagens a vácuo, lote de junho"},
    {9003, "887-1", 902, 3275.90, -35, -5, "V", "Manutenção das câmaras frias"},
    {9004, "BOL-2207", 903, 9800.00, -45, -15, "A", "Frete de gado vivo"},
    {9005, "1190", 902, 1560.40, -12, 18, "N", "Peças da serra de carcaças"},
};

} // namespace

// Writes the payables demo in one transaction: first the master rows, then the titles of kTitulos,
// then the rows that hang on those titles. Returns true only when this call wrote and committed
// the rows, and false when a precondition stopped it before any write. A failing statement undoes
// the whole set and its exception reaches the caller.
bool seedDemoPagar(data::Connection& c) {
    // Title 9001 marks the whole set as present, since it is committed together with the rest.
    // Without this test a second run would insert the same fixed keys again.
    if (existe(c, "SELECT 1 FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9001")) return false;
    // The titles are booked on company 1, which is not created here, so without it nothing is
    // written.
    if (!existe(c, "SELECT 1 FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")) return false;
    // Stands after both checks, so the early returns leave no transaction open, and before the
    // try, so the rollback below only runs once a transaction has been started.
    c.startTransaction();
    try {
        // Order matters: index 1 comes before the rows that default to it, the species before
        // their user grants, and each ENTIDADE before the FORNECEDOR that points to it. Index 1
        // and settlement type 1 may already exist, so they are inserted through NOT EXISTS; the
        // other inserts rely on the 9001 check. The NVL updates only fill empty columns: a company
        // whose CODIGO_INDICE is 2 keeps 2. If there is no employee DEMO, that update matches no
        // row and raises no error.
        const char* linhas[] = {
            "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) SELECT 1, 'Real', ',0.00', 'R$' "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.INDICE WHERE CODIGO_INDICE = 1)",
            "UPDATE KALDO.CONFIG_KALDO SET MOEDA_NACIONAL = NVL(MOEDA_NACIONAL, 1), CONTA_MOEDA_INTERNACIONAL = "
            "NVL(CONTA_MOEDA_INTERNACIONAL, 0)",
            "UPDATE KALDO_FIS.EMPRESA SET CODIGO_INDICE = NVL(CODIGO_INDICE, 1)",
            "INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO, "
            "OBRIGATORIO_RATEIO_CUSTO_PAGAR) VALUES (51, 51, 'DP', 'DUPLICATA A PAGAR', 0)",
            "INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO, "
            "OBRIGATORIO_RATEIO_CUSTO_PAGAR) VALUES (52, 52, 'BL', 'BOLETO A PAGAR', 0)",
            "INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (51, 'DEMO')",
            "INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (52, 'DEMO')",
            "UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1, PERMITE_EXCLUIR_DISTRIB_FIN = 1, "
            "ALTERAR_DISTRIBUICAO = 1, PERMITE_EXCLUIR_OCORRENCIA = 1 WHERE USERNAME = 'DEMO'",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (901, 901, 'Embalagens Sul Ltda', 'Embasul', '11444777000161', 1, 'F')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (902, 902, 'Refrigeração Polar ME', 'Polar', '60701190000104', 1, 'F')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (903, 903, 'Transportes Boiadeiro Ltda', 'Boiadeiro', '04252011000110', 1, 'F')",
            "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, ID_ENTIDADE, SITUACAO, "
            "TIPO_PESSOA, ENDERECO, NUMERO, CIDADE, UF, CODIGO_BANCO, CODIGO_AGENCIA, CONTA_CORRENTE_FORNECEDOR) VALUES "
            "(901, 'Embalagens Sul Ltda', 'Embasul', '11444777000161', 901, 'A', 'J', 'Rua das Indústrias', '450', "
            "'Chapecó', 'SC', 1, '3021', '45120')",
            "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, ID_ENTIDADE, SITUACAO, "
            "TIPO_PESSOA, ENDERECO, NUMERO, CIDADE, UF) VALUES (902, 'Refrigeração Polar ME', 'Polar', '60701190000104', "
            "902, 'A', 'J', 'Av. Brasil', '1200', 'Lages', 'SC')",
            "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, ID_ENTIDADE, SITUACAO, "
            "TIPO_PESSOA, ENDERECO, NUMERO, CIDADE, UF) VALUES (903, 'Transportes Boiadeiro Ltda', 'Boiadeiro', "
            "'04252011000110', 903, 'A', 'J', 'Rod. BR-282', 'km 12', 'Lages', 'SC')",
            "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (3101, 'Embalagens', 1)",
            "INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (3205, 'Manutenção industrial', 1)",
            "INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (11, 'Desossa', 1)",
            "INSERT INTO KALDO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (12, 'Câmaras frias', 1)",
            "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) SELECT 1, 'Pagamento', 1, 'B' "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 1)",
            "INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, "
            "CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (901, 'PRORROGAÇÃO DE VENCIMENTO', 0, NULL, NULL, "
            "NULL, 0)",
        };
        // Runs in array order; the first exception leaves the loop for the catch block.
        for (const char* l : linhas) exec(c, l);
        // Needs the suppliers, species and index from the loop before, and has to finish before
        // the detail rows, which refer to the titles by key.
        for (const Titulo& t : kTitulos) {
            // Being a std::string, it also makes the + chain below join text; a bare int after the
            // literal would move the pointer instead.
            std::string k = std::to_string(t.chave);
            // The values follow the column list by position, so a column added in one place needs
            // its value at the same place in the other. vencimento is written twice, as current
            // and as original due date, and emissao serves as creation date too. std::to_string
            // gives six decimals, so 3275.90 is sent as 3275.900000. The species is 52 for title
            // 9004 and 51 for the rest; that conditional needs its parentheses because + binds
            // tighter than == and ?:.
            exec(c, "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
                    "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, "
                    "SITUACAO_APROVACAO, USUARIO_CRIACAO, CODIGO_USUARIO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, "
                    "MODALIDADE_PAGAMENTO, TIPO_DESCONTO, MULTA, MORA_DIARIA, DESCONTO, ABATIMENTO, DESPESAS, "
                    "DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, VALOR_JUROS, TAXA_BOLETO, VALOR_FECHAMENTO_CAMBIO, "
                    "NUMERO_TITULO_BANCO, OBSERVACAO, DATA_CRIACAO) VALUES (" +
                        k + ", '" + t.numero + "', " + std::to_string(t.valor) + ", " + std::to_string(t.fornecedor) +
                        ", TRUNC(SYSDATE) + " + std::to_string(t.vencimento) + ", TRUNC(SYSDATE) + " +
                        std::to_string(t.vencimento) + ", TRUNC(SYSDATE) + " + std::to_string(t.emissao) + ", 'D', " +
                        (t.chave == 9004 ? "52" : "51") + ", '" + t.situacao + "', 'DEMO', 100, 1, 1, 1, '00', 'P', 2, "
                        "0.33, 0, 0, 0, 0, 0, 0, 0, 0, 0, '.', '" + t.observacao + "', TRUNC(SYSDATE) + " +
                        std::to_string(t.emissao) + ")");
        }
        // The cost lines add up to their title: 12450.00 + 6000.00 = 18450.00 for 9001, and a
        // single line of 3275.90 for 9003. Each table has its own key series, so payment 9002
        // belongs to title 9001, not to title 9002. That payment of 5000.00 leaves 13450.00 of the
        // first instalment open, and only 9004 gets DATA_BAIXA and VALOR_PAGO. Keep these amounts
        // in step with kTitulos.
        const char* detalhes[] = {
            // cost lines of the first instalment and of the maintenance title
            "INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
            "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM, OBSERVACAO) VALUES (9001, 9001, 3101, 11, 12450.00, 'M', 'Filme termoencolhível')",
            "INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
            "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM, OBSERVACAO) VALUES (9002, 9001, 3101, 12, 6000.00, 'M', 'Caixas de papelão')",
            "INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
            "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (9003, 9003, 3205, 12, 3275.90, 'M')",
            // a postponed due date, and the freight title settled last week
            "INSERT INTO KALDO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
            "SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, OBSERVACAO, DATA_CRIACAO) VALUES (9001, 901, 9003, TRUNC(SYSDATE) - 6, "
            "'DEMO', 'Fornecedor aceitou prorrogar por 10 dias.', TRUNC(SYSDATE) - 6)",
            "INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, DATA, "
            "VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO, DATA_CRIACAO, USUARIO) VALUES (9001, 9004, 1, TRUNC(SYSDATE) - 7, "
            "9800.00, 9800.00, 1, TRUNC(SYSDATE) - 7, 'DEMO')",
            // a first payment of the first instalment
            "INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, DATA, "
            "VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO, DATA_CRIACAO, USUARIO, OBSERVACAO) VALUES (9002, 9001, 1, "
            "TRUNC(SYSDATE) - 2, 5000.00, 5000.00, 1, TRUNC(SYSDATE) - 2, 'DEMO', 'Adiantamento combinado com o fornecedor')",
            "UPDATE KALDO_FIN.TITULO_PAGAR SET DATA_BAIXA = TRUNC(SYSDATE) - 7, USUARIO_BAIXA = 'DEMO', VALOR_PAGO = 9800 "
            "WHERE SEQUENCIAL_TITULO_PAGAR = 9004",
            // the paying banks, Banco do Brasil's default bar-code type and its fields
            "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) SELECT 1, 'BANCO DO BRASIL S.A.' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 1)",
            "UPDATE KALDO_FIN.BANCO SET LEIAUTE_PAGFOR = NVL(LEIAUTE_PAGFOR, 'CNAB 240') WHERE CODIGO_BANCO = 1",
            "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) SELECT 237, 'BANCO BRADESCO S.A.', 'CNAB 400' "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 237)",
            "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) SELECT 341, 'ITAÚ UNIBANCO S.A.', 'CNAB 240' "
            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 341)",
            "UPDATE KALDO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = NVL(REMESSA_PAGAMENTO_ELETRONICO, 'PAGFOR') "
            "WHERE CODIGO_BANCO IN (1, 237, 341)",
            "INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
            "VALUES (KALDO_FIN.SQ_TIPO_CODBAR.NEXTVAL, 1, 'FICHA DE COMPENSAÇÃO', 1)",
            "INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, "
            "NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) SELECT KALDO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, ID_TIPO_CODBAR, 1, 0, 1, "
            "'CODIGO_BANCO', 'Banco', 1, 3 FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1",
            "INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, "
            "NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) SELECT KALDO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, ID_TIPO_CODBAR, 1, 0, 2, "
            "'FATOR_VENCIMENTO', 'Fator de Vencimento', 6, 4 FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1",
            "INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, "
            "NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) SELECT KALDO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, ID_TIPO_CODBAR, 1, 0, 3, "
            "'VALOR_DOCUMENTO', 'Valor', 10, 10 FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1",
            "INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, "
            "NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) SELECT KALDO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, ID_TIPO_CODBAR, 1, 0, 4, "
            "'NOSSO_NUMERO', 'Nosso Número', 26, 17 FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1",
            // the second instalment is paid by boleto through Banco do Brasil
            "INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
            "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO_FORNECEDOR, "
            "RAZAO_SOCIAL_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CNPJ_CPF_FAVORECIDO, FINALIDADE_DOC, ID_TIPO_CODBAR, "
            "TIPO_CONTA) SELECT KALDO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, 9002, 18450.00, 1, '31', "
            "'Pagamento de Títulos de outros Bancos', 1, 'Embalagens Sul Ltda', 'J', '11444777000161', '98', "
            "ID_TIPO_CODBAR, '1' FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1",
        };
        // The bar-code type has to be inserted before its fields and before the payment modality
        // of 9002, because those are INSERT ... SELECT from TIPO_CODBAR: with no type for bank 1
        // they would insert nothing and raise no error. POSICAO counts from 1, so position 6 with
        // size 4 covers 6 to 9, and the amount follows at 10 to 19. Banks 237 and 341 get their
        // layout only when created here, while bank 1 also gets one when its row exists with an
        // empty layout.
        for (const char* l : detalhes) exec(c, l);
        // Makes the three groups of rows visible together; until here no title stands without its
        // details for other sessions.
        c.commit();
    } catch (...) {
        // Also takes back the NVL updates and the rights given to the DEMO user. Title 9001 is
        // gone as well, so the next call starts from the beginning.
        c.rollback();
        // Passes on the original exception, so a failure is never mistaken for the false that
        // means nothing had to be done.
        throw;
    }
    return true;
}

} // namespace standin
