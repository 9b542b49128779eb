// Package routines of the CT-e and MDF-e roads: the descriptions of states and emission
// forms, the undoing of a CT-e's billing, the MDF-e of a billed load list and the
// contingency key of an NF-e.
#include <cmath>
#include <map>

#include "database/Numeracao.h"
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Null becomes an empty text so that messages can be joined and maps searched without a test;
// numbers are written out.
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// A description by code; null for an unknown code.
sqlite::Routine descricao(const char* nome, std::map<std::string, std::string> nomes) {
    // The map is copied into the handler and lives as long as the routine. The code is looked up
    // by its text, so a numeric code can match a key such as "1". Null is looked up as an empty
    // text, which none of the maps holds, and so gives null as well.
    return routine(nome, {{"P_CODIGO", ParamDir::In}}, true, [nomes](RoutineCall& c) {
        auto it = nomes.find(texto(c.arg(0)));
        return it == nomes.end() ? Value() : Value(it->second);
    });
}

// The CT-e of a billing undo: it must exist and be in typing.
void cteEmDigitacao(RoutineCall& c, const Value& id) {
    // Both undo routines call this before they change anything. Its error numbers lie in the range
    // applicationMessage picks out, so the user sees the Portuguese text alone.
    auto r = select(c, "SELECT SITUACAO, NUMERO_DOCUMENTO FROM KALDO_FIS.CTE WHERE ID_CTE = :id", params({{"id", id}}));
    if (r.rows.empty()) sqlite::raiseApplicationError(-20131, "CT-e " + texto(id) + " não encontrado.");
    // A CT-e with a null situation is refused too, because texto turns it into an empty text,
    // which is not "D".
    if (texto(r.rows[0][0]) != "D")
        sqlite::raiseApplicationError(-20132, "O CT-e " + texto(r.rows[0][1]) +
                                                  " não está em digitação: o faturamento não pode ser desfeito.");
}

// Undoing a CT-e's billing: its receivable titles go and the CT-e is open again.
void desfaturar(RoutineCall& c, const Value& id) {
    // The titles must go before the links: they are found only through CTE_TITULO_RECEBER, and
    // with the links deleted first this statement would match nothing and leave the titles behind.
    exec(c.session, "DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN "
            "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id)",
         {{"id", id}});
    exec(c.session, "DELETE FROM KALDO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id", {{"id", id}});
    // The last of three statements that belong together. Nothing is committed here, so they stand
    // or fall with the caller's transaction.
    exec(c.session, "UPDATE KALDO_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = :id", {{"id", id}});
}

// The MDF-e of a billed load list: issuer, vehicle, driver, seal and one document per NF-e,
// in typing and closed for sending.
void criarMDFeRomaneio(RoutineCall& c, const Value& romaneio) {
    // The left joins keep the list's row when its company or NF-e settings are missing, so no row
    // can only mean that the list does not exist. Without settings, environment 2 and a default
    // version text are used.
    auto rom = select(c,
                      "SELECT R.CODIGO_EMPRESA, E.UF, E.CGC, NVL(PN.IDENTIFICACAO_AMBIENTE_NFE, 2), "
                      "NVL(PN.VERSAO_PROCESSO, 'Brenvo 1.0') FROM KALDO_VEN.ROMANEIO R "
                      "LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
                      "LEFT JOIN KALDO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
                      "WHERE R.SEQUENCIAL_ROMANEIO = :r",
                      params({{"r", romaneio}}));
    if (rom.rows.empty()) sqlite::raiseApplicationError(-20001, "Romaneio não encontrado.");
    // The manifest carries the list's NF-e: a list without one has nothing to carry, and each
    // needs the municipality it is unloaded in.
    auto notas = select(c,
                        "SELECT NS.NOTA_SAIDA, (SELECT MIN(CI.ID_CIDADE) FROM KALDO_FIN.CIDADE CI "
                        "WHERE CI.CODIGO_IBGE = NF.DEST_CODIGO_MUNICIPIO) FROM KALDO_MAT.NOTA_SAIDA NS "
                        "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
                        "WHERE NS.SEQUENCIAL_ROMANEIO = :r AND NVL(NF.SITUACAO, 'D') <> 'C' ORDER BY NS.NOTA_SAIDA",
                        params({{"r", romaneio}}));
    // These refusals come before the sequence and the counter are touched, so a list that cannot
    // have a manifest neither uses up an id nor locks the numbering row.
    if (notas.rows.empty())
        sqlite::raiseApplicationError(-20150, "O romaneio " + texto(romaneio) +
                                                  " não possui notas fiscais eletrônicas para gerar o MDF-e.");
    // Stops at the first invoice without a city, in invoice number order, so the user corrects
    // them one at a time.
    for (const auto& n : notas.rows)
        if (n[1].isNull())
            sqlite::raiseApplicationError(-20151, "A nota fiscal " + texto(n[0]) +
                                                      " não tem o município de descarregamento cadastrado.");
    // The employee's name wins over the one typed on the list. The MDFE_MOTORISTA insert uses the
    // same choice, so passing this check means that a driver row will be written.
    auto motorista = select(c,
                            "SELECT NVL(F.NOME, R.NOME_MOTORISTA) FROM KALDO_VEN.ROMANEIO R "
                            "LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA "
                            "WHERE R.SEQUENCIAL_ROMANEIO = :r",
                            params({{"r", romaneio}}));
    if (motorista.rows.empty() || motorista.rows[0][0].isNull())
        sqlite::raiseApplicationError(-20152, "O romaneio " + texto(romaneio) + " não tem motorista informado para o MDF-e.");
    // A reference into rom, read by position: company, state, CNPJ, environment and version. A
    // column added to that query moves these indexes.
    const auto& r = rom.rows[0];
    Value empresa = r[0];
    // Fetched ahead of the insert because the access key and the child rows need it too. In Oracle
    // a sequence value is not given back on rollback, unlike the manifest number taken next.
    Value id = first(select(c, "SELECT KALDO_FIS.SQ_MDFE.NEXTVAL FROM DUAL"));
    // the number of series 1, taken under the counter's lock until the billing ends
    Value numero(proximoNumero(c.session, kNumeracaoMDFe, {empresa, Value(1)}));
    rtl::DateTime agora = c.session.sysdate();
    // Model 58 and series 1 are written again as literals in the insert below, and the series also
    // in the counter's key. They must change together, or the key would no longer describe the
    // manifest it is stored on.
    std::string chave = chaveAcesso(texto(r[1]), agora, texto(r[2]), "58", "1", texto(numero), 1,
                                    std::to_string(data::valueAsInteger(id)));
    // One set of binds serves all the statements that follow, each naming just the ones it needs.
    data::Params p = params({{"id", id}, {"r", romaneio}, {"n", numero}, {"chave", Value(chave)},
                            {"amb", r[3]}, {"versao", r[4]}});
    // Selects from the load list so that its data, the company's, the carrier's and the vehicle's
    // arrive in one row. Columns and expressions match by position. The left joins matter: an
    // inner join would insert nothing for a list without carrier or vehicle, and the later
    // statements would have no manifest. Trailer fields stay null unless the list has a trailer
    // plate. Plates lose their hyphen, so "ABC-1234" is stored as "ABC1234".
    c.session.execute(
        "INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, SERIE, MODELO_CODIGO_DOCUMENTO, DATA_EMISSAO, "
        "FORMA_EMISSAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EMITENTE_RAZAO_SOCIAL, TRANSPORTADOR_CNPJ, "
        "TRANSPORTADOR_RAZAO_SOCIAL, VEICULO1_CODIGO, VEICULO1_NOME, VEICULO1_PLACA, VEICULO1_CAPACIDADE_KG, VEICULO1_UF, "
        "VEICULO1_TIPO_RODADO, VEICULO1_TIPO_CARROCERIA, VEICULO1_OUTRO_PROPRIETARIO, VEICULO1_TARA, "
        "VEICULO2_CODIGO, VEICULO2_PLACA, VEICULO2_UF, VEICULO2_TIPO_CARROCERIA, VEICULO2_TARA, "
        "CHAVE_ACESSO, SITUACAO_FECHAMENTO, TIPO_AMBIENTE, TIPO_EMITENTE, MODALIDADE_TRANSPORTE, PROCESSO_EMISSAO, "
        "PROCESSO_EMISSAO_VERSAO, UF_CARREGAMENTO_INICIAL, EMITENTE_CNPJ, EMITENTE_IE, EMITENTE_FANTASIA, "
        "EMITENTE_ENDERECO, EMITENTE_NUMERO, EMITENTE_COMPLEMENTO, EMITENTE_BAIRRO, EMITENTE_MUNICIPIO_CODIGO, "
        "EMITENTE_MUNICIPIO_NOME, EMITENTE_CEP, EMITENTE_UF, EMITENTE_UF_CODIGO_IBGE, EMITENTE_FONE, EMITENTE_EMAIL, "
        "TOTAL_UNIDADE_MEDIDA_CARGA, TIPO_CARGA, CEP_INICIAL, USUARIO_CRIACAO, DATA_CRIACAO) "
        "SELECT :id, 'D', :n, 1, '58', SYSDATE, 1, R.CODIGO_EMPRESA, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL, "
        "KALDO.SO_NUMERO(T.CGC), T.RAZAO_SOCIAL, NVL(R.CODIGO_VEICULO, 1), EQ.DESCRICAO, "
        "REPLACE(R.PLACA_VEICULO, '-', ''), EQ.CAPACIDADE_CARGA, R.UF_PLACA, '03', '02', 0, 0, "
        "CASE WHEN R.PLACA_CARRETA IS NOT NULL THEN 2 END, REPLACE(R.PLACA_CARRETA, '-', ''), R.UF_PLACA_CARRETA, "
        "CASE WHEN R.PLACA_CARRETA IS NOT NULL THEN '02' END, CASE WHEN R.PLACA_CARRETA IS NOT NULL THEN 0 END, "
        ":chave, 'F', :amb, 2, 1, 0, :versao, E.UF, KALDO.SO_NUMERO(E.CGC), KALDO.SO_NUMERO(E.INSCRICAO), "
        "E.NOME_FANTASIA, E.ENDERECO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO, E.CODIGO_MUNICIPIO, E.CIDADE, "
        "KALDO.SO_NUMERO(E.CEP), E.UF, KALDO.CODIGO_UF_IBGE(E.UF), KALDO.SO_NUMERO(E.FONE), E.EMAIL_FINANCEIRO, "
        "'01', '03', KALDO.SO_NUMERO(E.CEP), USER, SYSDATE "
        "FROM KALDO_VEN.ROMANEIO R LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
        "LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA "
        "LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
        "WHERE R.SEQUENCIAL_ROMANEIO = :r",
        p);
    // One NF-e document per invoice of the load list that is not cancelled.
    c.session.execute(
        "INSERT INTO KALDO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_NOTA_FISCAL, CHAVE_ACESSO, "
        "MUNICIPIO_DESCARREGAMENTO_ID, NUMERO, SERIE, DATA_EMISSAO, VALOR_TOTAL_CARGA, DESTINATARIO_ID_ENTIDADE) "
        "SELECT KALDO_FIS.SQ_MDFE_DOCUMENTO.NEXTVAL, :id, 3, "
        "NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, "
        "(SELECT MIN(CI.ID_CIDADE) FROM KALDO_FIN.CIDADE CI WHERE CI.CODIGO_IBGE = NF.DEST_CODIGO_MUNICIPIO), "
        "TO_CHAR(NF.NUMERO_DOCUMENTO), NF.SERIE, NF.DATA_EMISSAO, NVL(NF.VALOR_TOTAL, NS.VALOR_TOTAL), NF.ID_ENTIDADE_DEST "
        "FROM KALDO_MAT.NOTA_SAIDA NS JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
        "WHERE NS.SEQUENCIAL_ROMANEIO = :r AND NVL(NF.SITUACAO, 'D') <> 'C'",
        p);
    // Must run after the documents are inserted, as it totals them: invoices of 100, 250 and 50
    // give a count of 3 and a value of 400. The invoice's NF-e weight is preferred to that of
    // NOTA_SAIDA. MIN and MAX reduce the destinations and products to one value each, so
    // destinations in MG and SP give SP. With no destination state the loading state is used.
    c.session.execute(
        "UPDATE KALDO_FIS.MDFE SET "
        "QUANTIDADE_NFE = (SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO D WHERE D.ID_MDFE = :id), "
        "TOTAL_VALOR_MERCADORIA_TRANSP = (SELECT NVL(SUM(D.VALOR_TOTAL_CARGA), 0) FROM KALDO_FIS.MDFE_DOCUMENTO D "
        "WHERE D.ID_MDFE = :id), "
        "TOTAL_PESO_BRUTO_CARGA = (SELECT NVL(SUM(NVL(NF.PESO_BRUTO, NS.PESO_BRUTO)), 0) FROM KALDO_FIS.MDFE_DOCUMENTO D "
        "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL "
        "LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE D.ID_MDFE = :id), "
        "UF_DESCARREGAMENTO_FINAL = NVL((SELECT MAX(NF.DEST_UF) FROM KALDO_FIS.MDFE_DOCUMENTO D "
        "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL WHERE D.ID_MDFE = :id), "
        "UF_CARREGAMENTO_INICIAL), "
        "CEP_FINAL = (SELECT MAX(KALDO.SO_NUMERO(NF.DEST_CEP)) FROM KALDO_FIS.MDFE_DOCUMENTO D "
        "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL WHERE D.ID_MDFE = :id), "
        "PRODUTO_PREDOMINANTE = (SELECT MIN(I.DESCRICAO) FROM KALDO_FIS.MDFE_DOCUMENTO D "
        "JOIN KALDO_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL WHERE D.ID_MDFE = :id) "
        "WHERE ID_MDFE = :id",
        p);
    // Copies the issuer's municipality from the manifest just written, so the loading place always
    // agrees with it; run before the manifest's insert it would find no row.
    c.session.execute(
        "INSERT INTO KALDO_FIS.MDFE_LOCAL_CARREGAMENTO (ID_MDFE_LOCAL_CARREGAMENTO, ID_MDFE, MUNICIPIO_CODIGO, "
        "MUNICIPIO_NOME) SELECT KALDO_FIS.SQ_MDFE_LOCAL_CARREGAMENTO.NEXTVAL, "
        "ID_MDFE, EMITENTE_MUNICIPIO_CODIGO, EMITENTE_MUNICIPIO_NOME FROM KALDO_FIS.MDFE WHERE ID_MDFE = :id",
        p);
    // A list without a seal number simply gets no seal row.
    c.session.execute(
        "INSERT INTO KALDO_FIS.MDFE_LACRE (ID_MDFE_LACRE, ID_MDFE, NUMERO_LACRE) "
        "SELECT KALDO_FIS.SQ_MDFE_LACRE.NEXTVAL, :id, R.NUMERO_LACRE "
        "FROM KALDO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :r AND R.NUMERO_LACRE IS NOT NULL",
        p);
    // A driver who is only typed on the list, with no employee record, is still written, with null
    // entity and CPF; the left joins allow for that.
    c.session.execute(
        "INSERT INTO KALDO_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, ID_ENTIDADE, NOME, CPF) "
        "SELECT KALDO_FIS.SQ_MDFE_MOTORISTA.NEXTVAL, :id, F.ID_ENTIDADE, NVL(F.NOME, R.NOME_MOTORISTA), "
        "KALDO.SO_NUMERO(EN.CPF_CNPJ) FROM KALDO_VEN.ROMANEIO R "
        "LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA "
        "LEFT JOIN KALDO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
        "WHERE R.SEQUENCIAL_ROMANEIO = :r AND NVL(F.NOME, R.NOME_MOTORISTA) IS NOT NULL",
        p);
}

// The 36 digits of an NF-e's contingency (FS-DA) key: state, form, recipient, value in cents,
// whether it has own and substituted ICMS, day of issue and a check digit.
Value chaveContingencia(RoutineCall& c, const Value& nota) {
    // The day of issue is fetched as two-digit text and missing amounts as 0, so that each part
    // below has a value to format.
    auto r = select(c,
                    "SELECT DEST_UF, FORMA_EMISSAO, DEST_CPF_CNPJ, NVL(VALOR_TOTAL, 0), NVL(VALOR_ICMS, 0), "
                    "NVL(VALOR_ICMS_ST, 0), TO_CHAR(DATA_EMISSAO, 'DD') FROM KALDO_NFE.NOTA_FISCAL "
                    "WHERE ID_NOTA_FISCAL = :id",
                    params({{"id", nota}}));
    // An unknown invoice gives null instead of an error.
    if (r.rows.empty()) return Value();
    const auto& n = r.rows[0];
    // Makes a field of exactly w digits: other characters are dropped, excess digits are cut from
    // the left and short values are padded with zeros. With a width of 2, "7" gives "07" and
    // "1234" gives "34". The cut has to come before the padding, or w - d.size() would wrap around
    // to a huge count.
    auto zeros = [](std::string s, size_t w) {
        std::string d;
        for (char ch : s)
            if (ch >= '0' && ch <= '9') d += ch;
        if (d.size() > w) d = d.substr(d.size() - w);
        return std::string(w - d.size(), '0') + d;
    };
    // The widths 2, 1, 14, 14, 1, 1 and 2 add up to 35 digits. A total of 1234.56 becomes
    // "00000000123456"; rounding is needed because a product such as 0.29 * 100 falls just below
    // 29 in floating point and would lose a cent if truncated. The ICMS flags are "1" for an
    // amount above zero and "2" otherwise.
    std::string k = zeros(codigoUF(texto(n[0])), 2) + zeros(texto(n[1]), 1) + zeros(texto(n[2]), 14) +
                    zeros(std::to_string(std::llround(data::valueAsFloat(n[3]) * 100)), 14) + (data::valueAsFloat(n[4]) > 0 ? "1" : "2") +
                    (data::valueAsFloat(n[5]) > 0 ? "1" : "2") + zeros(texto(n[6]), 2);
    // The check digit is computed over the 35 digits before it and makes the 36th, so any change
    // to a field has to be made before this point.
    return Value(k + digitoChave(k));
}

} // namespace

// Called by installPackages. The descriptions come from maps fixed at registration and need no
// query; the procedures work in the caller's session and leave the commit to the caller.
void installPackagesCTeMDFe(sqlite::Session& s) {
    // Keys are compared exactly, so a lower-case "d" finds nothing and gives null.
    s.addRoutine(descricao("KALDO_FIS.PKG_CTE.DESCRICAO_SITUACAO", {{"D", "Digitação"},
                                                                   {"P", "Processamento"},
                                                                   {"A", "Autorizado"},
                                                                   {"C", "Cancelado"},
                                                                   {"G", "Denegado"}}));
    s.addRoutine(descricao("KALDO_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO", {{"1", "Normal"},
                                                                        {"5", "Contingência FS-DA"},
                                                                        {"7", "Contingência SVC-RS"},
                                                                        {"8", "Contingência SVC-SP"}}));
    s.addRoutine(descricao("KALDO_FIS.PKG_MDFE.DESCRICAO_SITUACAO", {{"D", "Digitação"},
                                                                    {"P", "Processamento"},
                                                                    {"A", "Autorizado"},
                                                                    {"C", "Cancelado"},
                                                                    {"G", "Denegado"},
                                                                    {"E", "Encerrado"}}));
    // The manifests made by criarMDFeRomaneio carry form 1 and so read "Normal".
    s.addRoutine(descricao("KALDO_FIS.PKG_MDFE.DESCRICAO_FORMA_EMISSAO", {{"1", "Normal"}, {"2", "Contingência"}}));
    // criarMDFeRomaneio writes issuer type 2, own cargo.
    s.addRoutine(descricao("KALDO_FIS.PKG_MDFE.DESCRICAO_TIPO_EMITENTE",
                           {{"1", "Prestador de serviço de transporte"},
                            {"2", "Transportador de Carga Própria"},
                            {"3", "Prestador de serviço de transporte com CT-e globalizado"}}));

    // Undoing the billing of a CT-e of a trip handed to the console: the CT-e must be one of the trip's.
    s.addRoutine(routine("KALDO_FIS.PKG_CTE.DESFATURAR_CTE", {{"P_ID_VIAGEM", ParamDir::In}, {"P_ID_CTE", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // The state is checked before the trip, so an unknown CT-e is
                             // reported as not found rather than as belonging to another trip.
                             cteEmDigitacao(c, c.arg(1));
                             // A CT-e belongs to the trip either through its own ID_CTE_VIAGEM or
                             // through an order of the trip in CTE_VIAGEM_PEDIDO. EXISTS keeps it
                             // to one row however many orders link them.
                             auto r = select(c,
                                             "SELECT 1 FROM KALDO_FIS.CTE C WHERE C.ID_CTE = :id AND (C.ID_CTE_VIAGEM = :v "
                                             "OR EXISTS (SELECT 1 FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP WHERE VP.ID_CTE = C.ID_CTE "
                                             "AND VP.ID_CTE_VIAGEM = :v))",
                                             params({{"id", c.arg(1)}, {"v", c.arg(0)}}));
                             if (r.rows.empty())
                                 sqlite::raiseApplicationError(-20133, "O CT-e " + texto(c.arg(1)) +
                                                                           " não pertence à viagem " + texto(c.arg(0)) + ".");
                             // Reached only when both checks passed, since each refusal throws.
                             desfaturar(c, c.arg(1));
                             return Value();
                         }));
    // Undoing the billing of a CT-e of a load list's trip (the first argument is not used).
    s.addRoutine(routine("KALDO_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_ID_CTE", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // Only the CT-e's existence and state are checked; nothing ties it to
                             // the load list.
                             cteEmDigitacao(c, c.arg(1));
                             desfaturar(c, c.arg(1));
                             return Value();
                         }));

    // Creates the open MDF-e of a load list (nothing when it has one). The list is held first, as
    // the undo of its billing holds it: an undo at the same moment waits, or is waited for and
    // its invoices are gone.
    s.addRoutine(routine("KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_ORIGEM", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // Run for its lock alone; the result is ignored. Two sessions billing
                             // the same list take turns: the second waits here, then counts the
                             // first one's manifest and makes none. Counting before the lock would
                             // let both see zero. For a list that does not exist no row is locked,
                             // and criarMDFeRomaneio raises the error.
                             select(c, "SELECT R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO R "
                                       "WHERE R.SEQUENCIAL_ROMANEIO = :r FOR UPDATE",
                                    params({{"r", c.arg(0)}}));
                             // Cancelled manifests do not count, so a list can get a new one after
                             // a cancellation. A null situation counts as typing and blocks a
                             // second manifest.
                             auto tem = select(c, "SELECT COUNT(*) FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = :r "
                                                  "AND NVL(SITUACAO_MDFE, 'D') <> 'C'",
                                               params({{"r", c.arg(0)}}));
                             if (data::valueAsInteger(first(tem)) == 0) criarMDFeRomaneio(c, c.arg(0));
                             return Value();
                         }));

    // Returns null for an unknown invoice and reads only, so it can be called without affecting
    // the NF-e.
    s.addRoutine(routine("KALDO_NFE.CHAVE_ACESSO_CONTINGENCIA", {{"P_ID_NOTA_FISCAL", ParamDir::In}}, true,
                         [](RoutineCall& c) { return chaveContingencia(c, c.arg(0)); }));
}

} // namespace standin
