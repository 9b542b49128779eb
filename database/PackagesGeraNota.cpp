// Routines of invoices made by hand for a load list and of assembling load lists:
// NF-e numbering, taxation of an invoice, undoing a list's billing, its invoice and
// order counts, the weight of an order and moving an order in the loading order.
#include <cmath>

#include "database/NotaSaida.h"
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

Value contagem(RoutineCall& c, const std::string& sql) { return first(select(c.session, sql, {{"r", c.arg(0)}})); }

// The next NF-e number of the company (taken), in the series its sales parameters give the
// document's kind: "NS" an outgoing invoice, "DS" a return it issues, "NE" and "NEP" an entry
// invoice it issues (raw material, rural producer); the invoices' series when that one is not set.
Value gerarNumeroNfe(RoutineCall& c) {
    const std::string tipo = c.arg(1).isNull() ? std::string() : data::valueAsString(c.arg(1));
    const std::string coluna = tipo == "DS"    ? "SERIE_DEVOLUCAO_SAIDA"
                               : tipo == "NE"  ? "SERIE_MATERIA_PRIMA"
                               : tipo == "NEP" ? "SERIE_NFE_ENT_PRODUTOR_RURAL"
                                               : "SERIE";
    Value serie = first(select(c.session,
                               "SELECT NVL(MAX(" + coluna + "), NVL(MAX(SERIE), '1')) FROM KALDO_VEN.PARAMETROS "
                               "WHERE CODIGO_EMPRESA = :e",
                               {{"e", c.arg(0)}}));
    return Value(proximoNumeroNota(c.session, c.arg(0), serie.isNull() ? "1" : data::valueAsString(serie)));
}

// The ICMS lines of an invoice from its items: per nature of operation and rate of the
// product's ICMS group for the invoice's category and the client's state region.
Value tributacao(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value nota = c.arg(0);
    exec(s, "DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :n AND CODIGO_TIPO_IMPOSTO = 1",
         {{"n", nota}});
    exec(s,
         "INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO, "
         "BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) "
         "SELECT :n, 1, X.NATUREZA, SUM(X.BASE), X.ALIQUOTA, SUM(ROUND(X.BASE * X.ALIQUOTA / 100, 2)) FROM ("
         "SELECT TO_CHAR(I.CODIGO_NATUREZA_OPERACAO) NATUREZA, NVL(IG.ALIQUOTA, 0) ALIQUOTA, "
         "ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE, I.PESO) * (NVL(I.VALOR_UNITARIO, 0) - "
         "NVL(I.VALOR_UNITARIO, 0) * NVL(I.DESCONTO, 0) / 100), 2) BASE "
         "FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I "
         "JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
         "JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
         "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
         "LEFT JOIN KALDO_MAT.ESTADO ES ON ES.UF = C.UF "
         "LEFT JOIN KALDO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS "
         " AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO AND IG.DESTINO = ES.CODIGO_REGIAO_UF "
         "WHERE I.SEQUENCIAL_NOTA_SAIDA = :n) X GROUP BY X.NATUREZA, X.ALIQUOTA",
         {{"n", nota}});
    return Value();
}

// The MDF-e of a load list whose billing is undone (of the list, or listing one of the invoices
// undone), with the list held as the MDF-e's generation holds it, so the two never interleave.
// One in typing that never went to the manager (no TX2, no XML, no protocol) goes with the
// invoices, whole; any other not cancelled refuses the undo.
void desfazMDFeDoRomaneio(sqlite::Session& s, const Value& romaneio, const std::string& notas, const data::Params& p) {
    using apoio::texto;
    exec(s, "SELECT R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :r FOR UPDATE",
         {{"r", romaneio}});
    const std::string doRomaneio =
        "NVL(M.SITUACAO_MDFE, 'D') <> 'C' AND (M.SEQUENCIAL_ROMANEIO = :r OR M.ID_MDFE IN (SELECT D.ID_MDFE FROM "
        "KALDO_FIS.MDFE_DOCUMENTO D WHERE D.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA N "
        "WHERE N.SEQUENCIAL_NOTA_SAIDA IN " + notas + ")))";
    // held as they are read: a manager handing one over waits for the undo
    data::ResultSet mdfes;
    {
        data::Params q = p;
        s.execute("SELECT M.ID_MDFE, M.NUMERO_MDFE, M.SERIE, NVL(M.SITUACAO_MDFE, 'D'), "
                  "CASE WHEN M.ARQUIVO_TX2 IS NULL AND M.ARQUIVO_MDFE IS NULL AND M.NUMERO_PROTOCOLO IS NULL "
                  "THEN 0 ELSE 1 END, KALDO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(NVL(M.SITUACAO_MDFE, 'D')) "
                  "FROM KALDO_FIS.MDFE M WHERE " + doRomaneio + " ORDER BY M.NUMERO_MDFE, M.ID_MDFE FOR UPDATE",
                  q, &mdfes);
    }
    for (const auto& m : mdfes.rows)
        if (data::valueAsString(m[3]) != "D" || data::valueAsInteger(m[4]) != 0)
            sqlite::raiseApplicationError(
                -20161, "O romaneio " + texto(romaneio) + " tem o MDF-e " + texto(m[1]) + " (série " + texto(m[2]) +
                            ") na situação \"" + texto(m[5]) +
                            "\", que lista as notas fiscais dele: o faturamento não pode ser desfeito. Cancele o "
                            "MDF-e (ou descarte-o, se não foi autorizado) no console de documentos eletrônicos, aba "
                            "\"MDFe\", e desfaça o faturamento de novo.");
    for (const auto& m : mdfes.rows) {
        const Value id = m[0];
        for (const char* filho : {"KALDO_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO IN (SELECT ID_MDFE_SEGURO "
                                  "FROM KALDO_FIS.MDFE_SEGURO WHERE ID_MDFE = :id)",
                                  "KALDO_FIS.MDFE_COMPONENTES_PAG_FRETE WHERE ID_MDFE_PAGAMENTO_FRETE IN (SELECT "
                                  "ID_MDFE_PAGAMENTO_FRETE FROM KALDO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :id)",
                                  "KALDO_FIS.MDFE_PAGAMENTO_PRAZO WHERE ID_MDFE_PAGAMENTO_FRETE IN (SELECT "
                                  "ID_MDFE_PAGAMENTO_FRETE FROM KALDO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :id)",
                                  "KALDO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_CIOT WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_CONTRATANTE WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_VALE_PEDAGIO WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_SEGURO WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_LOCAL_CARREGAMENTO WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_UF_PERCURSO WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_DOCUMENTO WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_LACRE WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = :id",
                                  "KALDO_FIS.MDFE WHERE ID_MDFE = :id"})
            exec(s, std::string("DELETE FROM ") + filho, {{"id", id}});
    }
}

// Undoes the billing of a load list, or of one of its orders: the invoices go with their
// items, tax lines, titles and electronic documents, the batches they claimed are free
// again and the orders are approved again. Nothing is undone when one invoice is printed,
// authorised or in processing at the authority, or has a settled title. The invoices, their
// NF-e and titles are held before their state is read: a print numbering one of them at the
// same moment is waited for and its mark seen, and a print that comes later finds it gone.
Value desfazerFaturamento(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value romaneio = c.arg(0), pedido = c.arg(1);
    data::Params p = params({{"r", romaneio}, {"p", pedido}});
    const std::string filtro = "N.SEQUENCIAL_ROMANEIO = :r AND (:p IS NULL OR N.SEQUENCIAL_PEDIDO = :p)";
    const std::string titulos = "(SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER T WHERE "
                                "T.SEQUENCIAL_NOTA_SAIDA IN %NOTAS% UNION SELECT R.SEQUENCIAL_TITULO_RECEBER FROM "
                                "KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_NOTA_SAIDA IN %NOTAS%)";
    const std::string notas = "(SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA N WHERE " + filtro + ")";
    auto comNotas = [&](std::string sql) {
        for (const auto& [de, para] : {std::pair<std::string, std::string>{"%TITULOS%", titulos}, {"%NOTAS%", notas}})
            for (size_t at = sql.find(de); at != std::string::npos; at = sql.find(de, at)) sql.replace(at, de.size(), para);
        return sql;
    };
    auto comFiltro = [&](std::string sql) {
        for (size_t at = sql.find("%FILTRO%"); at != std::string::npos; at = sql.find("%FILTRO%", at))
            sql.replace(at, 8, filtro);
        return sql;
    };
    for (const char* retidos :
         {"SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA N WHERE %FILTRO% ORDER BY 1 FOR UPDATE",
          "SELECT NF.ID_NOTA_FISCAL FROM KALDO_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL "
          "FROM KALDO_MAT.NOTA_SAIDA N WHERE %FILTRO%) ORDER BY 1 FOR UPDATE",
          "SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER IN "
          "%TITULOS% ORDER BY 1 FOR UPDATE"}) {
        data::Params q = p;
        s.execute(comNotas(comFiltro(retidos)), q);
    }
    auto lista = select(s,
                        comNotas("SELECT N.NOTA_SAIDA, NVL(N.SITUACAO, 'G'), NVL(NF.SITUACAO, 'D'), "
                                 "(SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER T WHERE T.DATA_BAIXA IS NOT NULL AND "
                                 "T.SEQUENCIAL_TITULO_RECEBER IN %TITULOS%) FROM KALDO_MAT.NOTA_SAIDA N "
                                 "LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE " +
                                 filtro),
                        {{"r", romaneio}, {"p", pedido}});
    if (!pedido.isNull() && lista.rows.empty())
        sqlite::raiseApplicationError(-20131, "O pedido " + data::valueAsString(pedido) + " não está faturado no romaneio " +
                                                  data::valueAsString(romaneio) + ".");
    // A title whose boleto went out (a bank number, printed, filed or registered with the bank)
    // stays: the client holds the paper of a receivable that would be gone.
    {
        auto boletos = select(s,
                              comNotas("SELECT NVL(T.NUMERO_TITULO, TO_CHAR(T.SEQUENCIAL_TITULO_RECEBER)), "
                                       "T.NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER T "
                                       "WHERE T.SEQUENCIAL_TITULO_RECEBER IN %TITULOS% AND (T.NUMERO_TITULO_BANCO IS NOT "
                                       "NULL OR T.SITUACAO = 'I' OR T.ID_INTEGRACAO_PLUGBOLETO IS NOT NULL OR EXISTS "
                                       "(SELECT 1 FROM KALDO_FIN.TITULO_RECEBER_BOLETO B "
                                       "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)) "
                                       "ORDER BY T.SEQUENCIAL_TITULO_RECEBER"),
                              {{"r", romaneio}, {"p", pedido}});
        if (!boletos.rows.empty()) {
            const auto& b = boletos.rows[0];
            sqlite::raiseApplicationError(
                -20138, "O título " + data::valueAsString(b[0]) + " possui boleto impresso ou registrado no banco" +
                            (b[1].isNull() ? std::string() : " (nosso número " + data::valueAsString(b[1]) + ")") +
                            " e não pode ter o faturamento desfeito. Peça ao banco a baixa do boleto e recolha-o do "
                            "cliente; depois cancele a nota fiscal.");
        }
    }
    for (const auto& n : lista.rows) {
        std::string nota = data::valueAsString(n[0]), sit = data::valueAsString(n[2]);
        if (pedido.isNull() && (data::valueAsString(n[1]) == "I" || sit == "A" || sit == "P"))
            sqlite::raiseApplicationError(-20030, "O romaneio " + data::valueAsString(romaneio) +
                                                      " possui notas autorizadas ou impressas: o faturamento não pode ser "
                                                      "desfeito.");
        if (sit == "A" || sit == "P")
            sqlite::raiseApplicationError(-20132, "A nota fiscal " + nota + " está " +
                                                      (sit == "A" ? "autorizada" : "em processamento") +
                                                      " na SEFAZ e não pode ter o faturamento desfeito. Cancele a NF-e.");
        if (data::valueAsString(n[1]) == "I")
            sqlite::raiseApplicationError(-20134, "A nota fiscal " + nota +
                                                      " já foi impressa e não pode ter o faturamento desfeito.");
        if (data::valueAsInteger(n[3]) > 0)
            sqlite::raiseApplicationError(-20133, "A nota fiscal " + nota +
                                                      " possui título a receber baixado e não pode ter o faturamento "
                                                      "desfeito.");
    }
    desfazMDFeDoRomaneio(s, romaneio, notas, p);
    const char* passos[] = {
        "UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL "
        "WHERE ID_ITEM_SAIDA_PRODUTO IN (SELECT ID_ITEM_SAIDA_PRODUTO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO "
        "WHERE SEQUENCIAL_NOTA_SAIDA IN %NOTAS%)",
        "DELETE FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA IN %NOTAS%",
        "DELETE FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA IN %NOTAS%",
        "DELETE FROM KALDO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA IN %NOTAS%",
        "DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN %TITULOS%",
        "DELETE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA IN %NOTAS%",
        "DELETE FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA N "
        "WHERE %FILTRO%)",
        "DELETE FROM KALDO_NFE.NOTA_FISCAL_PAGAMENTO WHERE ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL "
        "FROM KALDO_MAT.NOTA_SAIDA N WHERE %FILTRO%)",
        "DELETE FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA N "
        "WHERE %FILTRO%)",
        "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'A', DATA_FATURAMENTO = NULL WHERE SITUACAO = 'F' "
        "AND SEQUENCIAL_ROMANEIO = :r AND (:p IS NULL OR SEQUENCIAL_PEDIDO = :p)",
        "DELETE FROM KALDO_MAT.NOTA_SAIDA N WHERE %FILTRO%",
    };
    for (const char* sql : passos) {
        data::Params q = p;
        s.execute(comNotas(comFiltro(sql)), q);
    }
    return Value();
}

// Weight of an order: each item's weight, else its quantity times the product's gross
// weight for items sold by unit, else its quantity.
Value calculaPesoItensPedido(RoutineCall& c) {
    return first(select(c.session,
        "SELECT NVL(SUM(CASE WHEN NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO "
        "WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_BRUTO, 0) "
        "ELSE NVL(I.QUANTIDADE, 0) END), 0) FROM KALDO_VEN.ITEM_PEDIDO I "
        "LEFT JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        "WHERE I.SEQUENCIAL_PEDIDO = :p AND NVL(I.CANCELADO, 0) = 0",
        {{"p", c.arg(0)}}));
}

// Moves an order one place up (-1) or down (+1) in the loading order of its load list:
// the list is numbered 1..N in its loading order (0 last) and the order swaps places with
// its neighbour.
Value moveOrdemCarregamento(RoutineCall& c, int passo) {
    sqlite::Session& s = c.session;
    auto pedidos = select(s, "SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r "
                             "ORDER BY DECODE(NVL(ORDEM_CARREGAMENTO, 0), 0, 9999, ORDEM_CARREGAMENTO), NUMERO_PEDIDO, "
                             "SEQUENCIAL_PEDIDO",
                          {{"r", c.arg(0)}});
    std::vector<Value> ordem;
    for (const auto& l : pedidos.rows) ordem.push_back(l[0]);
    for (size_t i = 0; i < ordem.size(); ++i)
        if (ordem[i] == c.arg(1)) {
            long long j = static_cast<long long>(i) + passo;
            if (j >= 0 && j < static_cast<long long>(ordem.size())) std::swap(ordem[i], ordem[size_t(j)]);
            break;
        }
    for (size_t i = 0; i < ordem.size(); ++i)
        exec(s, "UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :o WHERE SEQUENCIAL_PEDIDO = :p",
             {{"o", Value(static_cast<long long>(i) + 1)}, {"p", ordem[i]}});
    return Value();
}

} // namespace

void installPackagesGeraNota(sqlite::Session& s) {
    s.addRoutine(escreve(routine("KALDO_MAT.GERAR_NUMERO_NFE",
                                 {{"P_CODIGO_EMPRESA", ParamDir::In}, {"P_TIPO", ParamDir::In}}, true, gerarNumeroNfe)));
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO", {{"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, false,
                         tributacao));
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_SEQUENCIAL_PEDIDO", ParamDir::In, true}}, false,
                         desfazerFaturamento));
    // Invoices (not cancelled) and orders of a load list.
    s.addRoutine(routine("KALDO_VEN.QUANTIDADE_NOTAS_ROMANEIO", {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             return contagem(c, "SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :r "
                                                "AND NVL(SITUACAO, 'G') <> 'C'");
                         }));
    s.addRoutine(routine("KALDO_VEN.QUANTIDADE_PEDIDOS_ROMANEIO", {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             return contagem(c, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r "
                                                "AND NVL(SITUACAO, 'A') <> 'C'");
                         }));
    s.addRoutine(routine("KALDO_VEN.CALCULA_PESO_ITENS_PEDIDO", {{"P_SEQUENCIAL_PEDIDO", ParamDir::In}}, true,
                         calculaPesoItensPedido));
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_SEQUENCIAL_PEDIDO", ParamDir::In}}, false,
                         [](RoutineCall& c) { return moveOrdemCarregamento(c, -1); }));
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_SEQUENCIAL_PEDIDO", ParamDir::In}}, false,
                         [](RoutineCall& c) { return moveOrdemCarregamento(c, 1); }));
}

} // namespace standin
