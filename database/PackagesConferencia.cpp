// Routines of the purchase-invoice conference: the physical-reception summary of an invoice
// per material, as the pipelined KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA gives it.
#include <string>

#include "database/Rotina.h"
#include "database/StandIn.h"

namespace standin {

// Registers one table routine on the session, so that a query can read an invoice's divergences as
// rows. The work is split in two: a single SELECT gathers and subtracts the figures of each
// material, and a C++ loop then adds to each row a hint and a flag that depend on those
// differences. The two halves are tied by position, because the loop finds the differences by
// column index and appends its values at the end. Nothing is written to the database, and an
// invoice that is not found gives no rows.
void installPackagesConferencia(sqlite::Session& s) {
    // Per material of the invoice's items: weight (stock unit KG) and quantity of the invoice,
    // of the physical reception matched by number and series, and the stock adjustments of
    // the invoice; the differences are what was received and adjusted less what was invoiced.
    sqlite::Routine r;
    r.name = "KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA";
    r.params = {{"P_SEQUENCIAL_NOTA_ENTRADA"}};
    // These 23 names stand in the same order as the result built below: 21 come from the SELECT,
    // then COMO_RESOLVER and DIFERENCA_AJUSTE_MANUAL from the loop. A column added, dropped or
    // moved must change here, in the SELECT and in the loop's indexes together.
    r.columns = {"CODIGO_MATERIAL", "DESCRICAO", "TOLERANCIA", "PESO_NOTA", "QTDE_NOTA", "PESO_RECEPCAO",
                 "QTDE_RECEPCAO", "PESO_REFATURAMENTO", "QTDE_REFATURAMENTO", "AJUSTE_ENTRADA", "AJUSTE_ENTRADA_PC",
                 "AJUSTE_SAIDA", "AJUSTE_SAIDA_PC", "PESO_SAIDA", "QUANTIDADE_SAIDA", "PESO_NF_COMPLEMENTO",
                 "QTDE_NF_COMPLEMENTO", "PESO_NF_DEVOLUCAO", "QTDE_NF_DEVOLUCAO", "DIFERENCA_PESO", "DIFERENCA_QTDE",
                 "COMO_RESOLVER", "DIFERENCA_AJUSTE_MANUAL"};
    r.table = [](sqlite::RoutineCall& c) {
        // The inner query groups by material, so two items of 60 and 40 of one material give a
        // single row with 100. Receptions and adjustments are scalar subqueries rather than joins,
        // because a join would count them once per invoice item. Their NVL turns "no rows" into 0;
        // a null there would make the whole difference null. With 100 invoiced, 90 received, 15
        // adjusted in and 2 adjusted out, the difference is 90 + 15 - 2 - 100 = 3. Materials come
        // from the invoice's items, so one that was only received gets no row.
        data::ResultSet linhas = select(
            c.session,
            "SELECT X.CODIGO_MATERIAL, X.DESCRICAO, 0 TOLERANCIA, X.PESO_NOTA, X.QTDE_NOTA, X.PESO_RECEPCAO, "
            "X.QTDE_RECEPCAO, 0 PESO_REFATURAMENTO, 0 QTDE_REFATURAMENTO, X.AJUSTE_ENTRADA, X.AJUSTE_ENTRADA_PC, "
            "X.AJUSTE_SAIDA, X.AJUSTE_SAIDA_PC, 0 PESO_SAIDA, 0 QUANTIDADE_SAIDA, 0 PESO_NF_COMPLEMENTO, "
            "0 QTDE_NF_COMPLEMENTO, 0 PESO_NF_DEVOLUCAO, 0 QTDE_NF_DEVOLUCAO, "
            "X.PESO_RECEPCAO + X.AJUSTE_ENTRADA - X.AJUSTE_SAIDA - X.PESO_NOTA DIFERENCA_PESO, "
            "X.QTDE_RECEPCAO + X.AJUSTE_ENTRADA_PC - X.AJUSTE_SAIDA_PC - X.QTDE_NOTA DIFERENCA_QTDE "
            "FROM (SELECT M.CODIGO_MATERIAL, M.DESCRICAO, "
            "  DECODE(M.CODIGO_UNIDADE_MEDIDA, 'KG', SUM(NVL(I.QUANTIDADE, 0)), 0) PESO_NOTA, "
            "  SUM(NVL(I.QUANTIDADE, 0)) QTDE_NOTA, "
            "  (SELECT NVL(SUM(IR.PESO), 0) FROM KALDO_VEN.RECEPCAO_PRODUTO R "
            "     JOIN KALDO_VEN.ITEM_RECEPCAO_PRODUTO IR ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO "
            "     JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO "
            "    WHERE R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE "
            "      AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL) PESO_RECEPCAO, "
            "  (SELECT NVL(SUM(IR.QUANTIDADE), 0) FROM KALDO_VEN.RECEPCAO_PRODUTO R "
            "     JOIN KALDO_VEN.ITEM_RECEPCAO_PRODUTO IR ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO "
            "     JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO "
            "    WHERE R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE "
            "      AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL) QTDE_RECEPCAO, "
            "  (SELECT NVL(SUM(A.PESO), 0) FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A "
            "    WHERE A.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND A.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
            "      AND A.OPERACAO = 'E') AJUSTE_ENTRADA, "
            "  (SELECT NVL(SUM(A.QUANTIDADE), 0) FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A "
            "    WHERE A.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND A.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
            "      AND A.OPERACAO = 'E') AJUSTE_ENTRADA_PC, "
            "  (SELECT NVL(SUM(A.PESO), 0) FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A "
            "    WHERE A.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND A.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
            "      AND A.OPERACAO = 'S') AJUSTE_SAIDA, "
            "  (SELECT NVL(SUM(A.QUANTIDADE), 0) FROM KALDO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A "
            "    WHERE A.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND A.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
            "      AND A.OPERACAO = 'S') AJUSTE_SAIDA_PC "
            " FROM KALDO_MAT.NOTA_ENTRADA N "
            " JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
            " JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
            " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n "
            " GROUP BY M.CODIGO_MATERIAL, M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, N.NOTA_ENTRADA, N.SERIE, "
            "          N.SEQUENCIAL_NOTA_ENTRADA) X ORDER BY X.CODIGO_MATERIAL",
            {{"n", c.arg(0)}});
        // a difference still to be adjusted by hand counts 1
        for (auto& l : linhas.rows) {
            // Indexes 19 and 20 are DIFERENCA_PESO and DIFERENCA_QTDE, counted from 0 in the
            // SELECT's order. Either one is enough, and the sign does not matter: -3 and 3 both
            // diverge. The test is against exactly zero; the TOLERANCIA column is a constant 0 and
            // is not consulted.
            bool diverge = data::valueAsFloat(l[19]) != 0 || data::valueAsFloat(l[20]) != 0;
            // The hint goes in at index 21 and the flag below at index 22, so these two appends
            // must keep this order. A row without a difference still gets a null hint, which keeps
            // every row at the same width.
            l.push_back(diverge ? data::Value("Lançar o ajuste de estoque da diferença ou emitir a nota de "
                                              "devolução/complemento ao fornecedor.")
                                : data::Value());
            l.push_back(data::Value(diverge ? 1 : 0));
        }
        // The headings are added once, outside the loop, in the order in which the values were
        // appended. They are added for an empty result too, so its columns stay the same.
        linhas.columns.push_back({"COMO_RESOLVER"});
        linhas.columns.push_back({"DIFERENCA_AJUSTE_MANUAL"});
        return linhas;
    };
    s.addRoutine(std::move(r));
}

} // namespace standin
