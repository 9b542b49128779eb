#pragma once
// A company selling through one agent to one client, with the order's terms registered, on a
// fresh in-memory stand-in; orders are written as the agent left them, and the order list and
// window open on them as "Editar Pedido" opens them.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class Pedidos : public ::testing::Test {
protected:
    Pedidos() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("VENDAS", 7);
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));   // a Wednesday
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 30));
        for (const char* s : {
                 "BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;",
                 "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'FRIGORIFICO UM', '11222333000181')",
                 "INSERT INTO KALDO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VENDAS', 1)",
                 "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FILTRO_CATEGORIA_PEDIDO, FRETE_PADRAO)"
                 " VALUES (1, 'R', 0, '0')",
                 "INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')",
                 "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS, PERMITE_REABRIR_PEDIDO,"
                 " ALTERAR_PEDIDOS) VALUES (1, 'VENDAS', 1, 1, 1)",
                 "INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Capital')",
                 "INSERT INTO KALDO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (1, 'VENDAS')",
                 "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE, CODIGO_MUNICIPIO_IBGE)"
                 " VALUES (1, 'SAO PAULO', 'SP', '3550308', 3550308)",
                 "INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01001000', 1)",
                 "INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 3)",
                 "INSERT INTO KALDO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO_SITUACAO) VALUES (1, 'Normal')",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CEP, ATIVA)"
                 " VALUES (100, 100, 'MERCADO ALFA LTDA', 'ALFA', '01001000', 1)",
                 "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA, CEP,"
                 " SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_SITUACAO_CLIENTE) VALUES (100, 100, 'MERCADO ALFA LTDA', 'ALFA',"
                 " '45997418000153', 'SP', 'F', '01001000', 1, 1)",
                 "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA)"
                 " VALUES (50, 50, 'CARLOS REPRESENTACOES', 'CARLOS', 1)",
                 "INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, FANTASIA)"
                 " VALUES (5, 50, 'CARLOS REPRESENTACOES', 'CARLOS')",
                 "INSERT INTO KALDO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 5)",
                 "INSERT INTO KALDO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (100, 5)",
                 "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, CONSULTA_SIT_CLIENTE_SEFAZ,"
                 " PERMISSAO_EMPRESA) VALUES (1, 'VENDA', 1, 0, 0)",
                 "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, \"DEFAULT\")"
                 " VALUES (1, 5, 1)",
                 // a table whose prices the clerk may not change: the item editor proposes them
                 "INSERT INTO KALDO_VEN.TIPO_TABELA (ID_TIPO_TABELA, DESCRICAO, PERMITIR_ALTERAR_PRECO) VALUES (1, 'FIXA', 0)",
                 "INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, CODIGO_EMPRESA,"
                 " ID_TIPO_TABELA) VALUES (10, '10', 'TABELA VAREJO', 'UN', 1, 1)",
                 "INSERT INTO KALDO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (10, 5)",
                 "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO)"
                 " VALUES (20, 20, '30 DIAS')",
                 "INSERT INTO KALDO_VEN.PARCELA_CONDICAO (SEQUENCIAL_PARCELA_CONDICAO, SEQUENCIAL_CONDICAO_PAGAMENTO, QUANTIDADE_DIAS)"
                 " VALUES (1, 20, 30)",
                 "INSERT INTO KALDO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 20)",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (30, 'CO', 'BOLETO')",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO)"
                 " VALUES (5, 30, 0)",
                 "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (1, 'PICANHA')",
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO,"
                 " CODIGO_MATERIAL) VALUES (1, '100', 'PICANHA', 'KG', 1, 1)",
                 "INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (0, 'REMETENTE')",
                 "INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (1, 'DESTINATARIO')",
             })
            exec(s);
        // Orders written by hand take the first keys; the sequence starts past them.
        exec("DROP SEQUENCE KALDO_VEN.SQ_PEDIDO");
        exec("CREATE SEQUENCE KALDO_VEN.SQ_PEDIDO START WITH 1000");
    }
    ~Pedidos() override {
        if (HasFailure())
            for (const std::string& m : ui.messageTexts()) std::cerr << "mensagem: " << m << "\n";
        fecha();
        rtl::clearNow();
    }

    void TearDown() override { vigia.confere("no fim do teste"); }

    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::Value valor(const std::string& sql, data::Params p = {}) {
        auto r = mem.query(sql, std::move(p));
        return r.rows.empty() || r.rows[0].empty() ? data::Value() : r.rows[0][0];
    }
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    // An order of the agent to the client issued today, open, with `itens` items of 10 kg at 5.
    void pedido(int seq, int itens = 1, const char* situacao = "A", int fechado = 0) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, DATA_EMISSAO,"
             " DATA_CRIACAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO,"
             " SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, CODIGO_MODALIDADE_FRETE,"
             " USUARIO_DIGITACAO, MERCADO, TIPO_FRETE) VALUES (:s, :s, 1, :sit, :f, DATE '2024-06-12', SYSDATE, 100, 5, 1, 10,"
             " 20, 30, 1, 0, 'VENDAS', 'I', 'C')",
             binds({{"s", seq}, {"sit", situacao}, {"f", fechado}}));
        for (int i = 1; i <= itens; ++i)
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
                 " QUANTIDADE_ORIGINAL, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE) VALUES (:i, :s, 1, 10, 10, 5, 'P', 'L')",
                 binds({{"i", seq * 100 + i}, {"s", seq}}));
    }

    // The order list holding order `seq`, and the order window editing it (shown, not modal).
    TF_DigitacaoPedidoDetalhe& abre(int seq) {
        lista = new TF_DigitacaoPedido(nullptr);
        lista->origem = "CA";
        EXPECT_TRUE(lista->AbrePedido(1, seq, rtl::DateTime::encode(2024, 6, 12)));
        janela = new TF_DigitacaoPedidoDetalhe(nullptr);
        janela->MainTable = lista->MainTable;
        janela->Altera();
        janela->show();
        return *janela;
    }
    // The order window on a new order of the list (the list holds no order).
    TF_DigitacaoPedidoDetalhe& novo() {
        lista = new TF_DigitacaoPedido(nullptr);
        lista->origem = "CA";
        lista->AbrePedido(1, -1, rtl::DateTime::encode(2024, 6, 12));
        janela = new TF_DigitacaoPedidoDetalhe(nullptr);
        janela->MainTable = lista->MainTable;
        janela->Novo();
        janela->show();
        return *janela;
    }
    void fecha() {
        if (janela) janela->release();
        if (lista) lista->release();
        janela = nullptr;
        lista = nullptr;
    }
    data::Query& registro() { return *lista->MainTable; }
    // The item editor, when it opens next, takes product `codigo` with `quantidade` and saves.
    void adicionaNoEditor(const char* codigo, double quantidade) {
        ui.onModal<TF_DigitacaoPedidoDetalheProduto>([codigo, quantidade](TF_DigitacaoPedidoDetalheProduto& e) {
            e.MainTable->fieldByName("CODIGO_PRODUTO").setString(codigo);
            e.DBEdit1->exit();
            e.DBEdit2->enter();
            e.MainTable->fieldByName("QUANTIDADE").setFloat(quantidade);
            e.DBEdit2->exit();
            e.B_Grava->click();
        });
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    TF_DigitacaoPedido* lista = nullptr;
    TF_DigitacaoPedidoDetalhe* janela = nullptr;
};
