#pragma once
// A fresh in-memory stand-in reached as "Data_Base" with company 1 as the session's, its
// e-document manager settings pointing at a stand-in server that answers the taxpayer
// registry, the scripted driver, and helpers for clients, orders and load lists.
#include "tests/support/StandInTest.h"

#include <string>
#include <vector>

#include "integrations/testing/CadastroStandin.h"
#include "platform/rtl/DateTime.h"

class Integracoes : public StandInTest {
protected:
    Integracoes() {
        mem.session().setUser("FATURISTA", 7);
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'FRIGORIFICO UM', "
             "'11222333000181')");
        exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, "
             "EDOC_SENHA) VALUES (1, '127.0.0.1', :porta, 'MATRIZ', 'gerente', 's3nh@')",
             binds({{"porta", servidor.port()}}));
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    }
    ~Integracoes() override { rtl::clearNow(); }

    void cliente(int codigo, const char* cgc, const char* uf = "SP", const char* tipo = "J", const char* ie = "") {
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA, "
             "INSCRICAO_ESTADUAL) VALUES (:c, :r, :f, :cgc, :uf, :t, :ie)",
             binds({{"c", codigo}, {"r", "CLIENTE " + std::to_string(codigo)}, {"f", "FANTASIA " + std::to_string(codigo)},
                    {"cgc", cgc}, {"uf", uf}, {"t", tipo}, {"ie", ie}}));
    }

    net::testing::StandinServer servidor;
    integrations::testing::CadastroStandin cadastro{servidor, "gerente", "s3nh@"};
};
