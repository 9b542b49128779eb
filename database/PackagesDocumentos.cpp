// Functions and procedures of the ERP's database that the document writers of the console
// call: the amount in words of the NFS-e print data.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/DateTime.h"

#include <tuple>

namespace standin {

namespace {

using apoio::texto;
using apoio::digitos;
using apoio::zeros;
using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

} // namespace

void installPackagesDocumentos(sqlite::Session& s) {
    // The access key of an invoice for the NF-e TXT layout: "S" an outgoing invoice, "E"
    // and "EG" an incoming one (issued by the company); model 55, normal emission.
    s.addRoutine(routine("KALDO_MAT.CHAVE_ACESSO_NFE", {{"P_SEQUENCIAL", ParamDir::In}, {"P_TIPO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             bool saida = texto(c.arg(1)) == "S";
                             std::string sql =
                                 saida ? "SELECT E.UF, N.DATA_EMISSAO, E.CGC, N.SERIE, N.NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA N "
                                         "JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                                         "WHERE N.SEQUENCIAL_NOTA_SAIDA = :s"
                                       : "SELECT E.UF, N.DATA_EMISSAO, E.CGC, N.SERIE, N.NOTA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA N "
                                         "JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                                         "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :s";
                             auto r = select(c, sql, params({{"s", c.arg(0)}}));
                             if (r.rows.empty()) return Value();
                             const auto& n = r.rows[0];
                             auto uf = select(c, "SELECT KALDO.CODIGO_UF_IBGE(:u) FROM DUAL", params({{"u", n[0]}}));
                             rtl::DateTime d = n[1].isNull() ? rtl::DateTime() : data::valueAsDateTime(n[1]);
                             std::string aamm = zeros(std::to_string(d.year() % 100), 2) + zeros(std::to_string(d.month()), 2);
                             std::string k = zeros(texto(uf.rows.at(0).at(0)), 2) + aamm + zeros(texto(n[2]), 14) + "55" +
                                             zeros(texto(n[3]).empty() ? "1" : texto(n[3]), 3) + zeros(texto(n[4]), 9) + "1" +
                                             zeros(texto(c.arg(0)), 8);
                             return Value(k + digitoChave(k));
                         }));
    // The operation natures of an invoice's tax rows, "/"-joined with the name of the first.
    for (auto [nome, tabela, chave] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"KALDO_VEN.CONCATENA_CFOP_SAIDA", "KALDO_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_NOTA_SAIDA"},
             {"KALDO_MAT.CONCATENA_CFOP_ENTRADA", "KALDO_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"}}) {
        std::string sql = std::string("SELECT DISTINCT T.CODIGO_NATUREZA_OPERACAO, N.DESCRICAO FROM ") + tabela +
                          " T LEFT JOIN KALDO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = "
                          "T.CODIGO_NATUREZA_OPERACAO WHERE T." + chave + " = :s ORDER BY 1";
        s.addRoutine(routine(nome, {{"P_SEQUENCIAL", ParamDir::In}}, true, [sql](RoutineCall& c) {
            auto r = select(c, sql, params({{"s", c.arg(0)}}));
            std::string cfops, descricao;
            for (const auto& row : r.rows) {
                cfops += (cfops.empty() ? "" : "/") + texto(row[0]);
                if (descricao.empty()) descricao = texto(row[1]);
            }
            return cfops.empty() ? Value() : Value(cfops + (descricao.empty() ? "" : " " + descricao));
        }));
    }
    // A state registration as the authority reads it: its digits, or "ISENTO".
    s.addRoutine(routine("KALDO.COMPLETAR_IE",
                         {{"P_IE", ParamDir::In}, {"P_UF", ParamDir::In}, {"P_TIPO_PESSOA", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             std::string ie = texto(c.arg(0));
                             if (ie.empty()) return Value();
                             std::string u = rtl::upper(ie);
                             if (u.find("ISENT") != std::string::npos) return Value("ISENTO");
                             return Value(digitos(ie));
                         }));
    // The substitute taxpayer's registration of the company of an NF-e.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA.BUSCA_INSCRICAO", {{"P_ID_NOTA_FISCAL", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             auto r = select(c,
                                             "SELECT E.INSCRICAO_SUBSTITUTO FROM KALDO_NFE.NOTA_FISCAL N JOIN KALDO_FIS.EMPRESA E "
                                             "ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :id",
                                             params({{"id", c.arg(0)}}));
                             return r.rows.empty() ? Value() : r.rows[0][0];
                         }));
    // The session's replication mode, a package variable (not undone by a rollback).
    s.addRoutine(routine("KALDO.PKG_RPL.ENABLE_REPLICATION_MODE", {}, false, [](RoutineCall& c) {
        c.session.set("KALDO.PKG_RPL.MODO", Value(1));
        return Value();
    }));
    s.addRoutine(routine("KALDO.PKG_RPL.DISABLE_REPLICATION_MODE", {}, false, [](RoutineCall& c) {
        c.session.set("KALDO.PKG_RPL.MODO", Value(0));
        return Value();
    }));
    s.addRoutine(routine("KALDO.PKG_RPL.REPLICATION_MODE", {}, true,
                         [](RoutineCall& c) { return c.session.get("KALDO.PKG_RPL.MODO"); }));
    // The NF-e item of a source document's item: the stand-in's NF-e generation already
    // writes the items, so a regenerated item only checks that its NF-e exists.
    s.addRoutine(routine("KALDO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE",
                         {{"P_ID_ITEM", ParamDir::In}, {"P_ORIGEM", ParamDir::In}, {"P_GERAR", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             if (c.arg(0).isNull()) sqlite::raiseApplicationError(-20110, "Item da nota não informado.");
                             return Value();
                         }));
}

} // namespace standin
