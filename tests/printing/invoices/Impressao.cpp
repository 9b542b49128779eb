#include "Impressao.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "framework/routines/Chaves.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"

namespace teste {

namespace {

std::string leArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

// An object or column that the stand-in has meanwhile is kept as it is.
void Impressao::criaSeFalta(const std::string& ddl)
{
    try {
        exec(ddl);
    } catch (const data::DatabaseError& e) {
        std::string m = e.what();
        if (e.code() != "ORA-00955" && e.code() != "ORA-01430" && m.find("duplicate column") == std::string::npos)
            throw;
    }
}

Impressao::Impressao()
{
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
    std::string ddl = leArquivo(std::string(BRENVO_TEST_DIR) + "/fixture.sql");
    std::string comando;
    std::istringstream linhas(ddl);
    for (std::string l; std::getline(linhas, l);) {
        if (l.rfind("--", 0) == 0) continue;
        comando += l + "\n";
        if (!l.empty() && l.back() == ';') {
            comando.pop_back();
            comando.pop_back();
            criaSeFalta(comando);
            comando.clear();
        }
    }
    exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')");
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, IMPRIME_FRETE_NOTA, CONTROLA_NUMERACAO_NOTA) "
         "VALUES (1, '2', 0, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (1, 122)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (2, 999999)");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");

    janela.sql_impressao =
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
        "  JOIN KALDO_MAT.TESTE_CABECALHO_NOTA C ON C.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA\n"
        " WHERE 1 = 1";
    janela.Q_Nota_Fiscal.sql = {
        "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.CODIGO_EMPRESA, E.RAZAO_SOCIAL_EMPRESA, E.SIF",
        "  FROM KALDO_MAT.NOTA_SAIDA N LEFT JOIN KALDO_MAT.TESTE_EMPRESA_NOTA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        " ORDER BY N.SEQUENCIAL_NOTA_SAIDA"};
    janela.Q_Resumo.sql = {"SELECT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACAO",
                           "  FROM KALDO_MAT.TESTE_RESUMO_NOTA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};
    janela.Q_VerificaPauta.sql = {"SELECT PRECO preco FROM KALDO_MAT.TESTE_PAUTA",
                                  " WHERE SEQUENCIAL_PRODUTO = :sequencial_produto",
                                  "   AND SEQUENCIAL_TABELA_PRECO = :sequencial_tabela_preco AND PRECO > 0"};
    janela.Q_Item_Nota_Frig.sql = {"SELECT * FROM KALDO_MAT.TESTE_ITEM_NOTA",
                                   " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
    janela.Q_Item_Nota_MetodoC.sql = janela.Q_Item_Nota_Frig.sql;
    janela.Q_Item_Nota.sql = janela.Q_Item_Nota_Frig.sql;
    janela.Q_Item_Nota_Lustav.sql = {"SELECT * FROM KALDO_MAT.TESTE_ITEM_LUSTAV WHERE SEQ_NOTA = :SEQ_NOTA ORDER BY ORDEM"};
    janela.Q_PesoNota.sql = {"SELECT SUM(PESO_LIQUIDO) peso_liquido FROM KALDO_MAT.TESTE_ITEM_NOTA",
                             " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};
    janela.Q_Observacao_MetodoC.sql = {"SELECT OBSERVACAO FROM KALDO_MAT.TESTE_OBSERVACAO_NOTA",
                                       " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
    janela.Q_ObservacaoZazadari.sql = {"SELECT SUBSTR(OBSERVACAO, 1, 145) OBSERVACAO FROM KALDO_MAT.TESTE_OBSERVACAO_NOTA",
                                       " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY ORDEM"};
    janela.Q_VerificaZazadari.sql = {"SELECT 0 quantidade FROM DUAL"};
    janela.Q_VerificaDistribuicao.sql = {"SELECT 0 Quantidade FROM DUAL"};
    janela.Q_VerificaZazadari.open();
    janela.Q_VerificaDistribuicao.open();
    janela.Q_Frete.sql = {"SELECT TIPO_FRETE tipo_frete, FRETE, ALIQUOTA_ICMS FROM KALDO_MAT.TESTE_FRETE_NOTA",
                          " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TIPO_FRETE = :tipo_frete"};

    char modelo[] = "/tmp/porta_notaXXXXXX";
    int fd = mkstemp(modelo);
    if (fd >= 0) close(fd);
    porta = modelo;
    print::clearPorts();
    print::configurePort("LPT1", print::Destination{"", "", porta});
    setupConfirma();
}

Impressao::~Impressao()
{
    print::setSetupDialog(nullptr);
    print::clearPorts();
    std::remove(porta.c_str());
}

void Impressao::insere(const Nota& n)
{
    long long pedido = n.pedido ? n.pedido : n.seq;
    data::Params p;
    p["seq"].value = n.seq;
    p["numero"].value = n.numero ? data::Value(n.numero) : data::Value();
    p["empresa"].value = n.empresa;
    p["pedido"].value = pedido;
    p["situacao"].value = n.situacao;
    p["especie"].value = n.especie;
    p["frete"].value = n.frete;
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO,"
         " SITUACAO, ESPECIE, DATA_EMISSAO, DATA_SAIDA, VALOR_TOTAL, TOTAL_PRODUTOS, FRETE, QUANTIDADE_VOLUMES,"
         " ESPECIE_VOLUMES, MARCA, PESO_BRUTO, PESO_LIQUIDO)"
         " VALUES (:seq, :numero, :empresa, :pedido, :situacao, :especie, TO_DATE('15/12/2026', 'DD/MM/YYYY'),"
         " TO_DATE('16/12/2026', 'DD/MM/YYYY'), 12850.4 + :frete, 12850.4, :frete, 42, 'CAIXAS', 'BOM CORTE',"
         " 1032.5, 987.25)",
         p);
    data::Params c;
    c["seq"].value = n.seq;
    c["tipo"].value = n.tipoPessoa;
    c["cgc"].value = n.cgc;
    c["nome"].value = n.nome;
    c["valida"].value = n.validaSuframa;
    c["suframa"].value = n.suframa.empty() ? data::Value() : data::Value(n.suframa);
    c["pedido"].value = 5000 + pedido;
    c["categoria"].value = n.categoria;
    exec("INSERT INTO KALDO_MAT.TESTE_CABECALHO_NOTA VALUES (:seq, 77, 'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO',"
         " '6101', :nome, :tipo, :cgc, '123.456.789.110', 'RUA DAS PALMEIRAS, 1500', 'CENTRO', '79800-000',"
         " 'DOURADOS', '(67) 3411-0000', 'MS', '08:30', :valida, :suframa, TO_DATE('31/12/2026', 'DD/MM/YYYY'),"
         " 12850.4, 1542.05, 0, 0, 15.5, 0, 'TRANSPORTES RAPIDO SUL LTDA', '1', 'ABC1D23', '11.222.333/0001-81',"
         " 'AV. BRASIL, 200', 'CAMPO GRANDE', 'MS', '283.111.222', :pedido, '1', 'NF', :categoria, :nome,"
         " 'A-7788', NULL, NULL, 'J', :nome, 'TR', '4471', 21.6, 'REPRESENTACOES SUL', NULL)",
         c);
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA) VALUES (:pedido, :numero,"
         " :empresa)",
         binds({{"pedido", pedido}, {"numero", 5000 + pedido}, {"empresa", n.empresa}}));
    exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_ENTIDADE VALUES (:seq, :seq, NULL)",
         binds({{"seq", n.seq}}));
}

void Impressao::itens(long long seq, const std::vector<Item>& lista)
{
    int ordem = 0;
    for (const Item& i : lista) {
        data::Params p;
        p["seq"].value = seq;
        p["ordem"].value = ++ordem;
        p["codigo"].value = i.codigo ? data::Value(i.codigo) : data::Value();
        p["tipo"].value = i.codigo ? data::Value(i.tipoFrete) : data::Value();
        p["descricao"].value = i.descricao;
        p["peso"].value = i.peso;
        p["unitario"].value = i.unitario;
        p["total"].value = i.total;
        p["aliquota"].value = i.aliquota;
        p["obs"].value = i.observacao.empty() ? data::Value() : data::Value(i.observacao);
        p["suframa"].value = i.descontoSuframa;
        p["quantidade"].value = i.quantidade;
        p["faturam"].value = i.unidadeFaturamento.empty() ? data::Value() : data::Value(i.unidadeFaturamento);
        p["unidade"].value = i.codigo ? data::Value(std::string("KG")) : data::Value();
        p["cst"].value = i.codigo ? data::Value(std::string("000")) : data::Value();
        p["ncm"].value = i.codigo ? data::Value(std::string("02013000")) : data::Value();
        exec("INSERT INTO KALDO_MAT.TESTE_ITEM_NOTA VALUES (:seq, :ordem, :codigo, :codigo, :tipo, :descricao, :peso,"
             " :cst, :unidade, :quantidade, :unitario, :total, :aliquota, :ncm, :obs, :suframa, :faturam)",
             p);
    }
}

void Impressao::observacao(long long seq, const std::string& texto)
{
    exec("INSERT INTO KALDO_MAT.TESTE_OBSERVACAO_NOTA VALUES (:seq, 1, :texto)",
         binds({{"seq", seq}, {"texto", texto}}));
}

void Impressao::titulo(long long id, long long pedido, long long seq, const std::string& numero,
                       const char* vencimento, double valor)
{
    data::Params p;
    p["id"].value = id;
    p["numero"].value = numero;
    p["venc"].value = std::string(vencimento);
    p["valor"].value = valor;
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR)"
         " VALUES (:id, :numero, TO_DATE(:venc, 'DD/MM/YYYY'), :valor)",
         p);
    data::Params r;
    r["pedido"].value = pedido;
    r["seq"].value = seq ? data::Value(seq) : data::Value();
    r["id"].value = id;
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
         " SEQUENCIAL_TITULO_RECEBER, TITULO_ADIANTAMENTO) VALUES (:pedido, :seq, :id, 0)",
         r);
}

void Impressao::seleciona(std::vector<long long> seqs)
{
    U_KALDO::LimpaClausulaIn(0);
    for (long long s : seqs) U_KALDO::InsereClausulaIn(0, data::Value(s));
    janela.Q_Nota_Fiscal.close();
    janela.Q_Nota_Fiscal.open();
}

void Impressao::imprime(void (*entrada)(void*)) { entrada(&F_Nota_Faturada); }

void Impressao::setupConfirma(bool preview)
{
    print::setSetupDialog([preview](print::SetupChoices& c) {
        c.preview = preview;
        return true;
    });
}

void Impressao::setupCancela()
{
    print::setSetupDialog([](print::SetupChoices&) { return false; });
}

std::string paginas(const std::vector<print::Job>& jobs)
{
    std::ostringstream s;
    int n = 0;
    for (const print::Job& job : jobs) {
        ++n;
        int pagina = 0;
        for (const print::Page& p : job.pages) {
            ++pagina;
            const auto& cfg = p.settings();
            s << "=== job " << n << " page " << pagina << " (" << cfg.lines << " x " << cfg.columns << ", "
              << print::linesPerInch(cfg.lpp) << " lpi, " << print::charsPerInch(cfg.pitch) << " cpi) ===\n";
            auto grade = p.grid();
            for (std::size_t l = 0; l < grade.size(); ++l) {
                char num[8];
                std::snprintf(num, sizeof num, "%3zu|", l + 1);
                s << num << grade[l] << "\n";
            }
            s << "--- fonts ---\n";
            for (const auto& [linha, runs] : p.lines())
                for (const print::Run& r : runs)
                    if (!r.fonts.empty())
                        s << linha << ":" << r.column << " " << print::fontSetName(r.fonts) << " " << r.text << "\n";
        }
    }
    return s.str();
}

void Impressao::confereGolden(const print::MatrixPrinter& p, const std::string& nome)
{
    std::string texto = paginas(p.jobs());
    std::string caminho = std::string(BRENVO_TEST_DIR) + "/golden/" + nome;
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
    EXPECT_EQ(texto, leArquivo(caminho)) << "golden file " << nome;
}

} // namespace teste
