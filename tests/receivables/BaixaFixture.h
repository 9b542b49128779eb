#pragma once
// The settlement window's fixture: settlement types of each kind with their accounts and
// histories, the company's financial parameters, three open titles (two of client 10), and
// the window opened on client 10 as the return wizard leaves it.
#include "tests/receivables/TituloFixture.h"

#include "platform/rtl/Exceptions.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

class Baixa : public Receber {
protected:
    using Value = data::Value;
    Baixa() {
        for (const char* sql : {
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) VALUES (1, 'DINHEIRO', 'D', 1)",
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) VALUES (2, 'BANCO', 'B', 1)",
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) VALUES (3, 'PERMUTA', 'X', 1)",
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, PAGAR, RECEBER) "
                 "VALUES (4, 'PAGTO', 'D', 1, 0)",
                 "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (501, 1101, 1)",
                 "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (502, 2202, 9)",
                 "INSERT INTO KALDO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA) VALUES (503, 3303, 1)",
                 "INSERT INTO KALDO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (9, 1)",
                 // the bank type receives into account 00110 with history 5, both fixed; the cheque
                 // type into 23710, which may be changed
                 "UPDATE KALDO_FIN.TIPO_BAIXA SET SEQUENCIAL_CONTA_CORRENTE = 11, PERMITE_ALTERAR_CONTA = 0, "
                 "CODIGO_HISTORICO_BANCARIO = 5, PERMITE_ALTERAR_HISTORICO = 0 WHERE CODIGO_TIPO_BAIXA = 2",
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER, SEQUENCIAL_CONTA_CORRENTE, "
                 "PERMITE_ALTERAR_CONTA) VALUES (6, 'CHEQUE PRE', 'C', 1, 2371, 1)",
                 "INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, RECEBER) VALUES (7, 'CONVERSAO', 'V', 1)",
                 "INSERT INTO KALDO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO, "
                 "PERMITE_ALTERAR_ESPECIE) VALUES (5, 'RECEBIMENTO DE TITULOS', 3, 0)",
                 "INSERT INTO KALDO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO) VALUES (8, 'DEPOSITO')",
                 "UPDATE KALDO_FIS.EMPRESA SET CODIGO_HISTORICO_RECEBIMENTO = 8 WHERE CODIGO_EMPRESA = 1",
                 // fine and interest into addition 1; rebate into deduction 2 (a branch's account)
                 "INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, REC_ACRESCIMO1, REC_ACRESCIMO2, REC_DESCONTO2, "
                 "REC_ACRESCIMO1_MULTA, REC_ACRESCIMO1_MORA, REC_DESCONTO2_ABATIMENTO) VALUES (1, 501, 503, 502, 1, 1, 1)"})
            exec(sql);
        titulo({.chave = 1, .numero = "A1", .valor = 100, .vencimento = hoje.addDays(-10)});
        titulo({.chave = 2, .numero = "A2", .valor = 50, .vencimento = hoje.addDays(5)});
        titulo({.chave = 3, .numero = "B1", .valor = 70, .cliente = 11, .vencimento = hoje});
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET MULTA = 2, MORA_DIARIA = 0.05, ABATIMENTO = 1.5 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    }
    ~Baixa() override {
        if (w) w->release();
    }

    TF_Recebimento_Titulo& abre() {
        w = new TF_Recebimento_Titulo(nullptr);
        w->devolucao = true;
        w->DataBase->setDate(hoje);
        w->Edit2->setText("10");
        w->b_executaClick();
        return *w;
    }
    // The open title with this key made current.
    void posiciona(long long chave) { ASSERT_TRUE(w->Q_Titulo_Aberto->locate("SEQUENCIAL_TITULO_RECEBER", Value(chave))); }
    void tipo(int t) {
        w->Edit3->setText(std::to_string(t));
        w->Edit3Exit();
    }
    long long linhas() { return data::valueAsInteger(valor("SELECT COUNT(*) FROM work_recebimento")); }
    long long conta(const std::string& tabela) {
        return data::valueAsInteger(valor("SELECT COUNT(*) FROM " + tabela));
    }
    // The line window confirms its line with "Grava" when it opens.
    void confirmaLinha() {
        ui.onModal<TF_Recebimento_Titulo_Banco_Detalhe>([](TF_Recebimento_Titulo_Banco_Detalhe& l) { l.B_Grava->click(); });
    }

    TF_Recebimento_Titulo* w = nullptr;
};

