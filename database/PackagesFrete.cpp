// Package routines of the freight bills: bills generated from a load list's invoices, the
// invoice and titles of a bill (a link the stand-in keeps), cancellation and undoing, and
// the next CT-e number of a company.
#include <cmath>

#include "database/Numeracao.h"
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Shorthand for registering one routine: funcao tells functions, whose value SQL reads, from
// procedures. The parameter lists passed here give names only, so everything else about a
// parameter keeps the defaults of RoutineParam. GERAR_NUMERO_CTE does not go through here because
// its routine has to be wrapped in escreve before it is added.
void registra(sqlite::Session& s, std::string nome, std::vector<sqlite::RoutineParam> parametros, bool funcao,
              sqlite::RoutineBody corpo) {
    s.addRoutine(routine(std::move(nome), std::move(parametros), funcao, std::move(corpo)));
}

// Runs a query on the call's own session and keeps its first value, for lookups that need a single
// column of a single row.
Value um(RoutineCall& c, const std::string& sql, Binds b = {}) { return first(select(c.session, sql, b)); }

// The bill must exist; its procedures fail as the database's do.
void exigeFrete(RoutineCall& c, const Value& id) {
    // COUNT(*) without GROUP BY returns one row even when nothing matches, so zero means the bill
    // is missing. A null id ends here too, since a comparison with NULL matches no row.
    if (um(c, "SELECT COUNT(*) FROM KALDO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :id", {{"id", id}}).integer() == 0)
        throw data::DatabaseError("ORA-20001", "ORA-20001: Frete CTRC " + data::valueAsString(id) + " não encontrado.");
}

} // namespace

// The routines share the state of a FRETE_CTRC row. GERAR_FRETE creates it pending ('P'),
// GERA_NOTA sets its invoice link, DESFAZER_NOTA clears that link and CANCELA_FRETE marks it 'C',
// which lets GERAR_FRETE bill the same invoice again. The bodies read their arguments by position,
// so the order of each parameter list must match the c.arg indexes.
void installPackagesFrete(sqlite::Session& s) {
    // One pending bill per invoice of key 1 that has none yet (cancelled and returned invoices
    // left out), its weight and value the invoice's share of the weight charged.
    registra(s, "KALDO_PEC.PKG_FRETE_CTRC.GERAR_FRETE",
             {{"P_SEQUENCIAL_ROMANEIO"}, {"P_ID_ENTIDADE_REMETENTE"}, {"P_ID_PRECO_FRETE"}, {"P_ID_NATUREZA_CARGA"},
              {"P_QUEM_PAGA"}, {"P_OBSERVACAO"}, {"P_SEQUENCIAL_TRANSPORTADORA"}, {"P_CONSIDERAR_PESO"},
              {"P_VALOR_FRETE"}, {"P_PESO_NOTA"}, {"P_TIPO_FRETE"}},
             false, [](RoutineCall& c) {
                 // The caller must have put the invoice ids in CLAUSULA_IN under key 1 beforehand.
                 // The left joins keep an invoice that has no items (weight 0), client or town. A
                 // bill with a null SITUACAO counts as pending and still blocks its invoice, so a
                 // second run over the same list adds nothing. The loop reads the columns by
                 // position: n[5] is the invoice total, n[6] its weight, n[7] the client's entity
                 // and n[8] the delivery town.
                 auto notas = select(c.session,
                                     "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.CODIGO_EMPRESA, N.NOTA_SAIDA, N.SERIE, N.DATA_SAIDA,"
                                     "       N.VALOR_TOTAL, NVL(SUM(I.PESO), 0), CL.ID_ENTIDADE, CI.ID_CIDADE"
                                     "  FROM KALDO_MAT.NOTA_SAIDA N"
                                     "  LEFT JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA"
                                     "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = N.CODIGO_CLIENTE"
                                     "  LEFT JOIN KALDO_FIN.CEP CP ON CP.CEP = CL.CEP"
                                     "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = NVL(CL.CODIGO_CIDADE, CP.CODIGO_CIDADE)"
                                     " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)"
                                     "   AND N.SITUACAO NOT IN ('C', 'R')"
                                     "   AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.FRETE_CTRC F"
                                     "                    WHERE F.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA"
                                     "                      AND NVL(F.SITUACAO, 'P') <> 'C')"
                                     " GROUP BY N.SEQUENCIAL_NOTA_SAIDA, N.CODIGO_EMPRESA, N.NOTA_SAIDA, N.SERIE, N.DATA_SAIDA,"
                                     "          N.VALOR_TOTAL, CL.ID_ENTIDADE, CI.ID_CIDADE"
                                     " ORDER BY N.NOTA_SAIDA");
                 // pesoNotas is the caller's total for the invoices and the divisor of each share;
                 // considerar is the weight to charge, which may differ from it.
                 double pesoNotas = data::valueAsFloat(c.arg(9)), considerar = data::valueAsFloat(c.arg(7));
                 double valorTonelada = data::valueAsFloat(c.arg(8));
                 for (auto& n : notas.rows) {
                     // The shares add up to 1 only when P_PESO_NOTA equals the summed weight of
                     // the invoices selected above. With no positive total the split is even, 0.25
                     // each for four invoices. An empty list never gets here, so the row count is
                     // not zero.
                     double parte = pesoNotas > 0 ? data::valueAsFloat(n[6]) / pesoNotas : 1.0 / double(notas.rows.size());
                     double peso = considerar * parte;
                     // The price is per 1000 units of weight, rounded to cents. With 12000 charged
                     // over 10000 of invoices, one weighing 2500 has share 0.25 and weight 3000,
                     // and at 85.50 its value is 256.50. Each bill is rounded on its own, so the
                     // bills can add up to a few cents more or less than the whole freight.
                     double valor = std::round(peso / 1000.0 * valorTonelada * 100.0) / 100.0;
                     Value empresa = n[1];
                     // Taken inside the loop because each bill needs its own number and the
                     // invoices may belong to different companies.
                     Value numero(proximoNumero(c.session, kNumeracaoCTRC, {empresa}));
                     // Collected at the company's town: its postal code's, else its municipality's.
                     Value coleta = um(c,
                                       "SELECT NVL(MAX(CP.CODIGO_CIDADE), MAX(CI.ID_CIDADE)) FROM KALDO_FIS.EMPRESA E"
                                       "  LEFT JOIN KALDO_FIN.CEP CP ON CP.CEP = E.CEP"
                                       "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.CODIGO_IBGE = E.CODIGO_MUNICIPIO"
                                       " WHERE E.CODIGO_EMPRESA = :e",
                                       {{"e", empresa}});
                     // Drawn before the inserts because the bill and its FRETE_CTRC_NOTA row both
                     // carry this id.
                     Value id = um(c, "SELECT KALDO_PEC.SQ_FRETE_CTRC.NEXTVAL FROM DUAL");
                     // The freight value fills subtotal, tax base and total alike, with the ICMS
                     // rate and amount at zero. P_TIPO_FRETE is stored in TIPO_PRECO, while
                     // TIPO_FRETE is fixed at 'P'. A price id of zero or less is stored as null.
                     // The weight is rounded to three decimals only here, after the value was
                     // worked out from the unrounded one.
                     exec(c.session,
                          "INSERT INTO KALDO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE, DATA_EMISSAO,"
                          " DATA_RETORNO, QUEMPAGA, TIPO_PRECO, TIPO_VIAGEM, TIPO_SERVICO, TIPO_CONHECIMENTO, TIPO_FRETE,"
                          " ID_ENTIDADE_REMETENTE, PROPRIEDADE_RURAL_REMETENTE, ID_ENTIDADE_DESTINATARIO,"
                          " PROPRIEDADE_RURAL_DESTINATARIO, TRANSPORTADORA, ID_PRECO_FRETE, ID_NATUREZA_CARGA, PESO_FRETE,"
                          " VALOR_SUBTOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS, BASE_CALCULO,"
                          " ALIQUOTA, VALOR_ICMS, VALOR_TOTAL, PESO_FATURA, TOTAL_FATURA, SEQUENCIAL_NOTA_SAIDA,"
                          " NOTA_SAIDA_TRANSPORTADA, SERIE_NF_TRANSPORTADA, EMISSAO_NF_TRANSPORTADA, TOTAL_NF_TRANSPORTADA,"
                          " MODELO_NF_TRANSPORTADA, NOTA_PROPRIA, ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, OBSERVACAO, CODIGO_FRETE,"
                          " SITUACAO, LIBERADO, SITUACAO_CTE, DATA_INCLUSAO, USUARIO_INCLUSAO)"
                          " VALUES (:id, :e, :num, 'U', TRUNC(SYSDATE), TRUNC(SYSDATE), :qp, :tp, 'I', 0, 'N', 'P', :rem, 0,"
                          " :dest, 0, :tr, :preco, :nat, :peso, :valor, 0, 0, 0, 0, :valor, 0, 0, :valor, :peso, :vnf, :nota,"
                          " :nnf, :snf, :dnf, :vnf, '55', 1, :col, :ent, UPPER(:obs), 0, 'P', 0, 'D', SYSDATE, USER)",
                          {{"id", id},
                           {"e", empresa},
                           {"num", numero},
                           {"qp", c.arg(4)},
                           {"tp", c.arg(10)},
                           {"rem", c.arg(1)},
                           {"dest", n[7]},
                           {"tr", c.arg(6)},
                           {"preco", data::valueAsFloat(c.arg(2)) > 0 ? c.arg(2) : Value()},
                           {"nat", c.arg(3)},
                           {"peso", Value(std::round(peso * 1000.0) / 1000.0)},
                           {"valor", Value(valor)},
                           {"vnf", n[5]},
                           {"nota", n[0]},
                           {"nnf", n[2]},
                           {"snf", n[3]},
                           {"dnf", n[4]},
                           {"col", coleta},
                           {"ent", n[8]},
                           {"obs", c.arg(5)}});
                     // Lists the carried invoice under the bill; the invoice total serves as both
                     // the product value and the invoice value.
                     exec(c.session,
                          "INSERT INTO KALDO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, MODELO_NF,"
                          " NOTA_FISCAL_PROPRIA, SEQUENCIAL_NOTA_SAIDA, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO, VALOR_PRODUTOS,"
                          " VALOR_TOTAL_NF) VALUES (KALDO_PEC.SQ_FRETE_CTRC_NOTA.NEXTVAL, :id, '55', 1, :nota, :snf, :nnf,"
                          " :dnf, :vnf, :vnf)",
                          {{"id", id}, {"nota", n[0]}, {"snf", n[3]}, {"nnf", n[2]}, {"dnf", n[4]}, {"vnf", n[5]}});
                 }
                 return Value();
             });

    // The bill's freight invoice and titles are the database's; the stand-in keeps the link
    // to them in SEQUENCIAL_NOTA_SAIDA_FRETE and refuses a bill whose company has no
    // supplier for the freight titles.
    registra(s, "KALDO_PEC.PKG_FRETE_CTRC.GERA_NOTA",
             {{"ID_FRETE_CTRC"}, {"OBJETO_CUSTO_PAGAR"}, {"OBSERVACAO"}, {"VENCIMENTO_PAGAR"}, {"OBJETO_CUSTO_RECEBER"},
              {"ESPECIE_COBRANCA_RECEBER"}, {"VENCIMENTO_RECEBER"}, {"OBSERVACAO_RECEBER"}, {"EMPENHO_RECEBER"},
              {"EMPENHO_PAGAR"}},
             false, [](RoutineCall& c) {
                 // Checked first so that a missing bill is reported as such, not as a missing
                 // supplier.
                 exigeFrete(c, c.arg(0));
                 // Comes before the update, so a refused bill keeps the link it had.
                 if (um(c,
                        "SELECT P.FORNECEDOR_TITULO_FRETE FROM KALDO_PEC.FRETE_CTRC F JOIN KALDO_VEN.PARAMETROS P"
                        "  ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA WHERE F.ID_FRETE_CTRC = :id",
                        {{"id", c.arg(0)}})
                         .isNull())
                     throw data::DatabaseError("ORA-20002", "ORA-20002: Fornecedor do título de frete não configurado.");
                 // The link is the bill's own id, not the key of a NOTA_SAIDA row: bill 812 gets
                 // 812. What matters is whether it is null, and running this again writes the same
                 // value.
                 exec(c.session, "UPDATE KALDO_PEC.FRETE_CTRC SET SEQUENCIAL_NOTA_SAIDA_FRETE = ID_FRETE_CTRC WHERE ID_FRETE_CTRC = :id",
                      {{"id", c.arg(0)}});
                 return Value();
             });
    registra(s, "KALDO_PEC.PKG_FRETE_CTRC.DESFAZER_NOTA", {{"P_ID_FRETE_CTRC"}}, false, [](RoutineCall& c) {
        // Without this check, an update that matches no row would end quietly as if it had worked.
        exigeFrete(c, c.arg(0));
        // Also clears the entry invoice, which GERA_NOTA does not set. SITUACAO is left alone, so
        // the bill still keeps GERAR_FRETE from billing its invoice again.
        exec(c.session,
             "UPDATE KALDO_PEC.FRETE_CTRC SET SEQUENCIAL_NOTA_SAIDA_FRETE = NULL, SEQUENCIAL_NOTA_ENTRADA = NULL"
             " WHERE ID_FRETE_CTRC = :id",
             {{"id", c.arg(0)}});
        return Value();
    });
    registra(s, "KALDO_PEC.PKG_FRETE_CTRC.CANCELA_FRETE", {{"P_ID_FRETE_CTRC"}}, false, [](RoutineCall& c) {
        exigeFrete(c, c.arg(0));
        // The row stays, with its number and any link from GERA_NOTA; only DESFAZER_NOTA clears
        // that link. Cancelling twice replaces the date and user of the first cancellation.
        exec(c.session,
             "UPDATE KALDO_PEC.FRETE_CTRC SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, USUARIO_CANCELAMENTO = USER"
             " WHERE ID_FRETE_CTRC = :id",
             {{"id", c.arg(0)}});
        return Value();
    });
    // The next CT-e number of the company, taken (its freight bills share the counter).
    s.addRoutine(escreve(routine("KALDO_MAT.GERAR_NUMERO_CTE", {{"P_CODIGO_EMPRESA"}}, true, [](RoutineCall& c) {
        // Must use the same counter and company key as GERAR_FRETE; with a different one, a CT-e
        // and a freight bill of the same company could get the same number.
        return Value(proximoNumero(c.session, kNumeracaoCTRC, {c.arg(0)}));
    })));
}

} // namespace standin
