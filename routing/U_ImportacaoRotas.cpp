/*
 * Turns the answers of three route planners into load lists (ROMANEIO rows) and attaches the
 * accepted orders to them. Each processaRetorno resets the error count and the clause lists it
 * uses, then hands importa a lambda that parses the answer, registers the return and walks the
 * routes. For a route the order of steps is fixed: draw the load list number, resolve the vehicle
 * with it, insert the load list, then write its orders. Each order passes pedidoRecusado before
 * anything is written for it. The Pathfind importer can also book the toll as a travel expense and
 * store the route line and coordinates.
 */
#include "routing/U_ImportacaoRotas.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/ui/Driver.h"
#include "routing/LeituraRetorno.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;
using ui::MsgType;
using namespace routing;

namespace {

using Colunas = std::vector<std::pair<std::string, Value>>;

data::Database& banco() { return data::Database::byName("Data_Base"); }

// Does not commit. The importers rely on this: the Pathfind one can still roll back after all
// routes were written, and the Visilog one commits once at its end.
void executa(const std::vector<std::string>& sql, const Colunas& binds) {
    data::Query q("Data_Base");
    q.sql = sql;
    for (const auto& [nome, valor] : binds) q.paramByName(nome).setValue(valor);
    q.execSql();
}

// Gives the first column of the first row. Null stands both for no row and for a null column, so a
// caller cannot tell the two apart.
Value primeiro(const std::vector<std::string>& sql, const Colunas& binds) {
    data::Query q("Data_Base");
    q.sql = sql;
    for (const auto& [nome, valor] : binds) q.paramByName(nome).setValue(valor);
    q.open();
    return q.isEmpty() ? Value() : q.field(0).value();
}

// A new load list: the columns given, its dates from the database's clock and its user.
void insereRomaneio(const Colunas& colunas) {
    // The names are pasted into the statement and serve as bind names as well. Columns A and B
    // give "A, B, DATA, DATA_SAIDA, USUARIO_VISTO" with the values ":A, :B, SYSDATE, SYSDATE,
    // USER". A column may therefore appear only once, and the three fixed ones must not be passed
    // in.
    std::string nomes, valores;
    for (const auto& [nome, valor] : colunas) {
        nomes += nome + ", ";
        valores += ":" + nome + ", ";
    }
    executa({"INSERT INTO KALDO_VEN.ROMANEIO (" + nomes + "DATA, DATA_SAIDA, USUARIO_VISTO)",
             "VALUES (" + valores + "SYSDATE, SYSDATE, USER)"},
            colunas);
}

// The columns every importer sets to 0 on a new load list.
Colunas zerados(double romaneio, double empresa) {
    // Besides the zeros the result holds the two keys, LIBERADO 1 and LOCAL_EXPEDICAO L. Callers
    // append to it, so a column already set here must not be added again or the INSERT would name
    // it twice.
    Colunas c = {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}, {"CODIGO_EMPRESA", Value(empresa)}};
    for (const char* n : {"EXPORTACAO", "EXPEDIDO", "VALOR_FRETE", "POSSUI_ROMANEIO_TRANSBORDO", "KM_INICIAL", "VALE",
                          "SOBRA", "EM_EXPEDICAO", "IMPRESSO_FATURAMENTO", "IMPRESSO_ESTOQUE", "NAO_POSSUI_BO",
                          "NAO_POSSUI_CHEQUE", "PAGAR_DESCARGA", "PAGAR_ENTREGA", "DESPESA_ADICIONAL_FRETE",
                          "EXPEDICAO_PALM"})
        c.emplace_back(n, Value(0));
    c.emplace_back("LIBERADO", Value(1));
    c.emplace_back("LOCAL_EXPEDICAO", Value("L"));
    return c;
}

// The file readers' load list (Pathfind and Roadnet): own fleet, the issuer pays.
void insereRomaneioArquivo(double romaneio, double empresa, const std::string& frete, std::int64_t veiculo,
                           double distancia, double pedagio) {
    Colunas c = zerados(romaneio, empresa);
    c.emplace_back("TIPO_TRANSPORTE", Value("PR"));
    c.emplace_back("CODIGO_MODALIDADE_FRETE", Value(frete));
    c.emplace_back("FRETE", Value("E"));
    // KM_INICIAL is 0 from zerados, so the planned distance serves as the final reading as well as
    // the trip total: 120 gives 0, 120 and 120.
    c.emplace_back("KM_FINAL", Value(distancia));
    // A vehicle that was not found comes as 0 and is stored as NULL, not as code 0.
    c.emplace_back("CODIGO_VEICULO", veiculo ? Value(veiculo) : Value());
    c.emplace_back("VALOR_PEDAGIO", Value(pedagio));
    c.emplace_back("KM_TOTAL_VIAGEM_ROTEIRIZACAO", Value(distancia));
    insereRomaneio(c);
}

void atualizaPedido(double pedido, double romaneio, const Colunas& outras = {}) {
    // Each extra column adds its own assignment, for example ", ORDEM_ENTREGA = :ORDEM_ENTREGA",
    // after the fixed ones. The extras must not repeat the order or load list number, which are
    // bound below under their own names.
    std::string sets;
    for (const auto& [nome, valor] : outras) sets += ", " + nome + " = :" + nome;
    Colunas binds = outras;
    binds.emplace_back("SEQUENCIAL_PEDIDO", Value(pedido));
    binds.emplace_back("SEQUENCIAL_ROMANEIO", Value(romaneio));
    executa({"UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
             "       USUARIO_INCLUSAO_ROMANEIO = USER, DATA_INCLUSAO_ROMANEIO = SYSDATE" + sets,
             " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
            binds);
}

// Takes the bytes over unchanged; the original blob is still needed for concluiArquivo.
std::string textoArquivo(const data::Blob& b) { return std::string(b.begin(), b.end()); }

} // namespace

// ---------------------------------------------------------------- Pathfind

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(ui::Component* owner)
    : TCF_ImportacaoRotas(owner, "Importação Pathfind Inconsistências", Placa::Pathfind, false) {}

double TF_ImportacaoPathFindRotas::processaRetorno(const std::string& caminho, int codigo_empresa) {
    return processa(caminho, codigo_empresa, false);
}

// Same path as processaRetorno, but the orders also carry monitoring data and must share one route
// id.
double TF_ImportacaoPathFindRotas::processaRetorno14_6(const std::string& caminho, int codigo_empresa) {
    return processa(caminho, codigo_empresa, true);
}

double TF_ImportacaoPathFindRotas::processa(const std::string& caminho, int codigo_empresa, bool monitoramento) {
    erros_ = 0;
    // Lists 1 and 2 are cleared once per import, list 3 once per route. After the import list 2
    // holds the load lists of the whole file, while list 3 holds only the accepted orders of the
    // last route.
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::LimpaClausulaIn(2);
    const double empresa = codigo_empresa;
    return importa([&]() -> double {
        const data::Blob conteudo = files::readFile(caminho);
        std::vector<RotaPathfind> rotas;
        // The whole file is parsed before iniciaArquivo, so a wrong header ends the import with a
        // message and -1 before a return is registered. Only the header error is handled here;
        // other exceptions go on to importa.
        try {
            rotas = LeRetornoPathfind(LinhasArquivo(textoArquivo(conteudo)), monitoramento);
        } catch (const CabecalhoInvalido& e) {
            ui::messageDlg(e.what(), MsgType::Information, ui::Buttons_OK);
            return -1;
        }
        const double retorno = iniciaArquivo(empresa, caminho);
        // The file importers write modality 0 when no default is set, whereas the Visilog importer
        // writes NULL.
        const std::string frete = fretePadrao().empty() ? "0" : fretePadrao();
        // Read once for the whole file; with a value other than 1 no coordinates are touched.
        const bool coordenadas =
            data::valueAsInteger(primeiro({"SELECT NVL(ATUALIZAR_COORDENADAS_CLIENTE, 0) FROM KALDO_VEN.PARAMETROS",
                                           " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                                          {{"CODIGO_EMPRESA", Value(empresa)}})) == 1;
        std::string idRota, ultimoIdRota;
        // A toll expense type that is not configured becomes 0, which switches off the toll entry
        // below.
        const double tipoPedagio = data::valueAsFloat(U_KALDO::Nvl(idTipoDespesaPedagio, Value(0)));
        for (const RotaPathfind& rota : rotas) {
            U_KALDO::LimpaClausulaIn(3);
            // The number is drawn before the vehicle lookup because codigoVeiculo and the checks
            // of the orders take it as an argument.
            const double romaneio = proximoRomaneio();
            const std::int64_t veiculo = codigoVeiculo(romaneio, empresa, rota.placa);
            insereRomaneioArquivo(romaneio, empresa, frete, veiculo, rota.distancia, rota.pedagio);
            U_KALDO::InsereClausulaIn(2, Value(romaneio));
            if (tipoPedagio > 0 && rota.pedagio > 0) {
                // Rounding down removes the time of day, so the expense is dated with the plain
                // day of the server. The same day is passed as end and as start of the trip.
                const double hoje = std::floor(U_KALDO::ServerDateTime().value);
                lancarDespesaPedagio(rota.placa, erros_, hoje, hoje, rota.pedagio, rota.entregas, rota.distancia, 0,
                                     empresa, veiculo, romaneio);
            }
            // Written by a statement of its own and only when the file holds a route line, so the
            // column is otherwise left as the INSERT made it.
            if (rota.polyline)
                executa({"UPDATE KALDO_VEN.ROMANEIO", "   SET POLYLINE_ROTEIRIZADOR = :POLYLINE_ROTEIRIZADOR",
                         " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                        {{"POLYLINE_ROTEIRIZADOR", Value(*rota.polyline)}, {"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
            for (const PedidoPathfind& p : rota.pedidos) {
                const double pedido = double(p.pedido);
                // The first route id that is not empty becomes the reference for the whole file,
                // across all its routes.
                if (monitoramento && idRota.empty() && !p.idRota.empty()) idRota = p.idRota;
                // Set before the refusal check, so refused orders count for the comparison after
                // the loop as well.
                ultimoIdRota = p.idRota;
                if (pedidoRecusado(romaneio, pedido, empresa, rota.placa)) continue;
                // Without a vehicle, or with another route id than the reference, the order is
                // counted as an error and stays off the load list. The load list itself has
                // already been inserted.
                if (veiculo == 0 || (monitoramento && p.idRota != idRota)) {
                    ++erros_;
                    continue;
                }
                inserePedidoRetorno(retorno, empresa, p.placa, p.ordem, pedido);
                Value local = primeiro({"SELECT P.ID_LOCAL_ENTREGA SEQUENCIAL_LOCAL_ENTREGA, P.SEQUENCIAL_REGIAO_VENDA",
                                        "  FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                                       {{"SEQUENCIAL_PEDIDO", Value(pedido)}});
                // Only accepted orders get here, so list 3 never holds a refused one.
                U_KALDO::InsereClausulaIn(3, Value(p.pedido));
                Colunas outras;
                // The extra columns stay empty for the plain format, and atualizaPedido then sets
                // just the load list, user and date.
                if (monitoramento)
                    outras = {{"ROTA_MONITORAMENTO_ID", Value(idRota)},
                              {"ROTA_MONITORAMENTO_CODIGO", Value(p.codigoRota)},
                              {"ROTA_MONITORAMENTO_POI", Value(p.poi)}};
                atualizaPedido(pedido, romaneio, outras);
                if (!coordenadas) continue;
                const Colunas lugar = {{"LATITUDE", Value(p.latitude)}, {"LONGITUDE", Value(p.longitude)}};
                // primeiro returns the first column, so local is the order's delivery place.
                // Coordinates go to that place if it has one and to the client otherwise; when
                // several orders share a place or client, the last one read decides.
                if (data::valueAsInteger(local) > 0) {
                    Colunas b = lugar;
                    b.emplace_back("ID_LOCAL_ENTREGA", local);
                    executa({"UPDATE KALDO_FIN.LOCAL_ENTREGA SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE",
                             " WHERE ID_LOCAL_ENTREGA = :ID_LOCAL_ENTREGA"},
                            b);
                } else {
                    Colunas b = lugar;
                    b.emplace_back("CODIGO_CLIENTE", Value(p.cliente));
                    executa({"UPDATE KALDO_FIN.CLIENTE SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE",
                             " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"},
                            b);
                }
            }
        }
        // Load lists and orders are already written at this point, so refusing the file needs a
        // rollback. The comparison uses the id of the last order read and applies only when errors
        // were counted.
        if (monitoramento && erros_ > 0 && ultimoIdRota != idRota) {
            banco().rollback();
            ui::messageDlg("Atenção, todos os pedidos devem ter o mesmo idRoute.", MsgType::Error, ui::Buttons_OK);
            return -1;
        }
        return concluiArquivo(retorno, conteudo);
    });
}

// Books the toll of one load list: finds or creates its expense entry, then updates or inserts the
// toll item in it. End values come before start values in the parameter list, both for dates and
// for kilometres. The caller passes erros_ as erros, so each problem noted here counts for the
// whole import.
void TF_ImportacaoPathFindRotas::lancarDespesaPedagio(const std::string& placa, int& erros, double dataFinal,
                                                      double dataInicial, double valorPedagio, int entregas,
                                                      double kmFinal, double kmInicial, double empresa,
                                                      std::int64_t veiculo, double romaneio) {
    // Records the problem for the load list as a whole (order 0) and counts it, but does not leave
    // the method. A missing category and a missing supplier in one call therefore add 2 to the
    // count.
    auto falha = [&](const std::string& texto) {
        registraInconsistencia(romaneio, 0, empresa, placa, texto);
        ++erros;
    };
    Value categoria = primeiro({"SELECT ID_CATEGORIA_VIAGEM FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                               {{"CODIGO_EMPRESA", Value(empresa)}});
    if (categoria.isNull()) falha("Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
    data::Query tipo("Data_Base");
    tipo.sql = {"SELECT ID_GRUPO_DESPESA, NECESSITA_APROVACAO FROM KALDO_FRO.TIPO_DESPESA",
                " WHERE SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA"};
    tipo.paramByName("SEQUENCIAL_TIPO_DESPESA").setValue(idTipoDespesaPedagio);
    tipo.open();
    // An unknown expense type gives a null group and counts as not needing approval.
    const Value grupo = tipo.isEmpty() ? Value() : tipo.fieldValue("ID_GRUPO_DESPESA");
    const bool aprovacao = !tipo.isEmpty() && tipo.fieldByName("NECESSITA_APROVACAO").asInteger() == 1;

    // primeiro takes column 0 of this SELECT *, and the result is used as SEQUENCIAL_CONTROLE
    // further down. That column therefore has to stay the first of the table.
    const std::vector<std::string> verificaLancamento = {
        "SELECT * FROM KALDO_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    Value controle = primeiro(verificaLancamento, {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
    // Exactly the six binds the UPDATE names. The INSERT copies them and adds owner, start date
    // and category, which an existing entry keeps unchanged.
    const Colunas viagem = {{"CODIGO_EQUIPAMENTO", Value(veiculo)}, {"KM_INICIAL", Value(kmInicial)},
                            {"KM_FINAL", Value(kmFinal)}, {"DATA_FINAL_VIAGEM", Value(rtl::DateTime(dataFinal))},
                            {"QUANTIDADE_ENTREGA", Value(entregas)}, {"SEQUENCIAL_ROMANEIO", Value(romaneio)}};
    if (!controle.isNull()) {
        executa({"UPDATE KALDO_FRO.LANCAMENTO_DESPESA SET CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO,",
                 "       KM_INICIAL = :KM_INICIAL, KM_FINAL = :KM_FINAL, DATA_FINAL_VIAGEM = :DATA_FINAL_VIAGEM,",
                 "       QUANTIDADE_ENTREGA = :QUANTIDADE_ENTREGA",
                 " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                viagem);
    } else {
        // A refused INSERT becomes a recorded problem instead of an exception, so the import can
        // go on with the orders of the route.
        try {
            Colunas b = viagem;
            b.emplace_back("CODIGO_PROPRIETARIO",
                           U_KALDO::RetornaCampo("KALDO_FRO.EQUIPAMENTO", "CODIGO_PROPRIETARIO", "CODIGO_EQUIPAMENTO",
                                                 "", Value(veiculo)));
            b.emplace_back("DATA_VIAGEM", Value(rtl::DateTime(dataInicial)));
            b.emplace_back("ID_CATEGORIA_VIAGEM", categoria);
            executa({"INSERT INTO KALDO_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO,",
                     "       CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM, QUANTIDADE_ENTREGA, KM_INICIAL,",
                     "       KM_FINAL, SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM)",
                     "VALUES (KALDO_FRO.SQ_LANCAMENTO_DESPESA.NEXTVAL, :CODIGO_EQUIPAMENTO, :CODIGO_PROPRIETARIO,",
                     "        :DATA_VIAGEM, :DATA_FINAL_VIAGEM, :QUANTIDADE_ENTREGA, :KM_INICIAL, :KM_FINAL,",
                     "        :SEQUENCIAL_ROMANEIO, :ID_CATEGORIA_VIAGEM)"},
                    b);
        } catch (const data::DatabaseError& e) {
            falha(e.what());
        }
        // The sequence assigns the control number inside the INSERT, so it has to be read back
        // before the item can refer to it.
        controle = primeiro(verificaLancamento, {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
    }
    // The supplier is the company itself, found through its own tax number: from company to entity
    // to supplier.
    Value fornecedor = primeiro({"SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F",
                                 "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                                 "  JOIN KALDO_FIS.EMPRESA EM ON EM.CGC = E.CPF_CNPJ",
                                 " WHERE EM.CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                                {{"CODIGO_EMPRESA", Value(empresa)}});
    if (fornecedor.isNull()) falha("Não Existe nenhuma Fornecedor vinculados a Empresa.");
    try {
        // Update first, insert only if no row matched. A second run for the same load list and
        // expense type thus changes the existing item instead of adding another, and its creation
        // date and user remain.
        executa({"BEGIN",
                 "  UPDATE KALDO_FRO.ITEM_LANCAMENTO_DESPESA SET DATA_OCORRENCIA = :DATA_OCORRENCIA,",
                 "         VALOR_DESPESA = :VALOR_DESPESA, ID_GRUPO_DESPESA = :ID_GRUPO_DESPESA, ORIGEM = 'A',",
                 "         CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, SITUACAO_APROVACAO = :SITUACAO_APROVACAO",
                 "   WHERE SEQUENCIAL_CONTROLE = :SEQUENCIAL_CONTROLE",
                 "     AND SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA;",
                 "  IF SQL%NOTFOUND THEN",
                 "    INSERT INTO KALDO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE,",
                 "           SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA, ID_GRUPO_DESPESA, ORIGEM,",
                 "           CODIGO_FORNECEDOR, SITUACAO_APROVACAO, DATA_CRIACAO, USUARIO_CRIACAO)",
                 "    VALUES (KALDO_FRO.SQ_ITEM_LANCAMENTO_DESPESA.NEXTVAL, :SEQUENCIAL_CONTROLE,",
                 "            :SEQUENCIAL_TIPO_DESPESA, :DATA_OCORRENCIA, :VALOR_DESPESA, :ID_GRUPO_DESPESA, 'A',",
                 "            :CODIGO_FORNECEDOR, :SITUACAO_APROVACAO, SYSDATE, USER);",
                 "  END IF;",
                 "END;"},
                {{"DATA_OCORRENCIA", Value(rtl::DateTime(dataFinal))},
                 {"VALOR_DESPESA", Value(valorPedagio)},
                 {"ID_GRUPO_DESPESA", grupo},
                 {"CODIGO_FORNECEDOR", fornecedor},
                 {"SITUACAO_APROVACAO", Value(aprovacao ? "P" : "A")},
                 {"SEQUENCIAL_CONTROLE", controle},
                 {"SEQUENCIAL_TIPO_DESPESA", idTipoDespesaPedagio}});
    } catch (const data::DatabaseError& e) {
        falha(e.what());
    }
}

// ---------------------------------------------------------------- Roadnet

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(ui::Component* owner)
    : TCF_ImportacaoRotas(owner, "Importação Roadnet Inconsistências", Placa::Roadnet, false) {}

double TF_ImportacaoRoadnetRotas::processaRetorno(const std::string& caminho, int codigo_empresa) {
    // A file that cannot be read fails here, before anything of the import.
    const data::Blob conteudo = files::readFile(caminho);
    // Unlike Pathfind, the read above stands outside importa, so a read error reaches the caller
    // directly and leaves the count and the clause lists as they were.
    erros_ = 0;
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::LimpaClausulaIn(2);
    const double empresa = codigo_empresa;
    return importa([&]() -> double {
        const std::vector<LinhaRoadnet> linhas = LeRetornoRoadnet(LinhasArquivo(textoArquivo(conteudo)));
        const double retorno = iniciaArquivo(empresa, caminho);
        const std::string frete = fretePadrao().empty() ? "0" : fretePadrao();
        // rotaAnterior starts at 0, so without this flag a file whose first route is number 0
        // would get no load list for it.
        bool primeira = true;
        std::int64_t rotaAnterior = 0, veiculo = 0;
        double romaneio = 0;
        for (const LinhaRoadnet& l : linhas) {
            // Every line of another route than the line before opens a load list; the first always does.
            if (primeira || l.rota != rotaAnterior) {
                U_KALDO::LimpaClausulaIn(3);
                romaneio = proximoRomaneio();
                veiculo = codigoVeiculo(romaneio, empresa, l.placa);
                insereRomaneioArquivo(romaneio, empresa, frete, veiculo, l.distancia, 0);
                U_KALDO::InsereClausulaIn(2, Value(romaneio));
                rotaAnterior = l.rota;
                primeira = false;
            }
            const double pedido = double(l.pedido);
            if (pedidoRecusado(romaneio, pedido, empresa, l.placa)) continue;
            // The vehicle belongs to the whole route, so when it is missing every order of the
            // route that passed the check before is counted as an error.
            if (veiculo == 0) {
                ++erros_;
                continue;
            }
            inserePedidoRetorno(retorno, empresa, l.placa, l.ordem, pedido);
            U_KALDO::InsereClausulaIn(3, Value(l.pedido));
            // The planner gives one sequence number per order, and it is used for loading and for
            // delivery alike.
            atualizaPedido(pedido, romaneio, {{"ORDEM_CARREGAMENTO", Value(l.ordem)}, {"ORDEM_ENTREGA", Value(l.ordem)}});
        }
        return concluiArquivo(retorno, conteudo);
    });
}

// ---------------------------------------------------------------- Visilog

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(ui::Component* owner)
    : TCF_ImportacaoRotas(owner, "Importação de Rotas Visilog", Placa::Visilog, true) {}

// Works on the service's answer as text rather than on a file, and ends the transaction itself.
// Returns the number of the return only if no error was counted, otherwise 0.
double TF_ImportacaoVisilogRotas::processaRetorno(const std::string& arquivoJSon) {
    erros_ = 0;
    U_KALDO::LimpaClausulaIn(1);
    return importa([&]() -> double {
        // Parsed before the transaction starts, so an answer that cannot be read fails before
        // anything is written.
        const std::vector<RotaVisilog> rotas = LeRotasVisilog(arquivoJSon);
        qryInconsistencias->close();
        iniciaTransacao();
        const std::string frete = fretePadrao();
        // The answer carries no company in what is used here; it is taken from the route-planning
        // window, and is 0 when that window does not exist.
        const double empresa =
            F_IntegracaoPedidosRoteirizacao ? double(F_IntegracaoPedidosRoteirizacao->empresaSelecionada()) : 0;
        const double retorno = insereRetorno(empresa, "WSVisilog.txt");
        for (const RotaVisilog& rota : rotas) {
            const double romaneio = proximoRomaneio();
            // A route without a plate is recorded and skipped before its load list is inserted.
            // Its number is already drawn, so the recorded problem can refer to it and the number
            // stays unused by any load list.
            if (rota.placa.empty()) {
                registraInconsistencia(romaneio, 0, empresa, "", "Placa não Cadastrada para a Rota: " + rota.codigoRota);
                ++erros_;
                continue;
            }
            const std::int64_t veiculo = codigoVeiculo(romaneio, empresa, rota.placa);
            Colunas c = zerados(romaneio, empresa);
            c.emplace_back("TIPO_TRANSPORTE", Value("TE"));
            c.emplace_back("CODIGO_MODALIDADE_FRETE", frete.empty() ? Value() : Value(frete));
            c.emplace_back("KM_FINAL", Value(0));
            c.emplace_back("CODIGO_VEICULO", Value(veiculo));
            c.emplace_back("PLACA_VEICULO", Value(rota.placa));
            // Follows the vehicle to its owner, to the entity with the owner's tax number and to
            // the carrier of that entity. If a link is missing, the column is left out of the
            // INSERT.
            Value transportadora = primeiro({"SELECT T.SEQUENCIAL_TRANSPORTADORA FROM KALDO_FRO.EQUIPAMENTO E",
                                             "  JOIN KALDO_FRO.PROPRIETARIO PP ON PP.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO",
                                             "  JOIN KALDO_VEN.ENTIDADE EN ON EN.CPF_CNPJ = PP.CNPJ_CPF",
                                             "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = EN.ID_ENTIDADE",
                                             " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO"},
                                            {{"CODIGO_EQUIPAMENTO", Value(veiculo)}});
            if (!transportadora.isNull()) c.emplace_back("SEQUENCIAL_TRANSPORTADORA", transportadora);
            insereRomaneio(c);
            int aceitos = 0;
            for (const PedidoVisilog& p : rota.pedidos) {
                const double pedido = double(p.pedido);
                if (pedidoRecusado(romaneio, pedido, empresa, rota.placa)) continue;
                inserePedidoRetorno(retorno, empresa, rota.placa, p.ordem, pedido, Value(p.rota));
                atualizaPedido(pedido, romaneio, {{"ORDEM_CARREGAMENTO", Value(p.ordem)}});
                ++aceitos;
            }
            // The load list had to exist before its orders could point to it, so it is removed
            // again when none was accepted. No order refers to it then.
            if (aceitos == 0)
                executa({"DELETE FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                        {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
        }
        // The commit comes before the error count is looked at: accepted orders stay imported even
        // when others failed. With 10 orders and 2 refused, the other 8 are stored.
        banco().commit();
        if (erros_ == 0) {
            ui::messageDlg(kImportadoComSucesso, MsgType::Information, ui::Buttons_OK);
            return retorno;
        }
        ui::messageDlg(kPedidosNaoImportados, MsgType::Error, ui::Buttons_OK);
        // Closed and opened again so that the list reads the problems recorded during this import.
        qryInconsistencias->close();
        qryInconsistencias->open();
        return 0;
    });
}
