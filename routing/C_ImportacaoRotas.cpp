/*
 * Gives the importers of planned routes their common steps and the window that lists what was
 * refused. importa runs a reader's work and turns an error into a rollback and a result;
 * iniciaArquivo opens the list, the transaction and the import row; pedidoRecusado and
 * codigoVeiculo check the planner's data; concluiArquivo commits or undoes the whole. The count in
 * erros_ links the order checks to that last decision. Ids of inconsistencies go into
 * KALDO.CLAUSULA_IN under key 1, where the window's query looks them up, and the load lists to
 * renumber are read there under key 2.
 */
#include "routing/C_ImportacaoRotas.h"

#include <filesystem>

#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;
using ui::MsgType;

namespace {

data::Database& banco() { return data::Database::byName("Data_Base"); }

// A statement run once with its binds.
void executa(std::initializer_list<std::string> sql, std::initializer_list<std::pair<const char*, Value>> binds) {
    data::Query q("Data_Base");
    q.sql = sql;
    for (const auto& [nome, valor] : binds) q.paramByName(nome).setValue(valor);
    q.execSql();
}

// The first column of the first row. No row and a null column both give a null value, so a caller
// testing for existence selects a constant or a column that is filled.
Value primeiro(std::initializer_list<std::string> sql, std::initializer_list<std::pair<const char*, Value>> binds) {
    data::Query q("Data_Base");
    q.sql = sql;
    for (const auto& [nome, valor] : binds) q.paramByName(nome).setValue(valor);
    q.open();
    return q.isEmpty() ? Value() : q.field(0).value();
}

} // namespace

TCF_ImportacaoRotas::TCF_ImportacaoRotas(ui::Component* owner, const std::string& caption, Placa placa,
                                         bool gravaInconsistencias)
    : TF_Single_Form5(owner), placa_(placa), gravaInconsistencias_(gravaInconsistencias) {
    setCaption(caption);
    qryInconsistencias = create<data::Query>("qryInconsistencias");
    // Shows only rows whose ids registraInconsistencia put under key 1. Where the list is local
    // the text is cut to 250 characters, the length that is also appended there; where the rows
    // are stored the full column is read and sorted by order number.
    qryInconsistencias->sql = {
        "SELECT ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO,",
        std::string("       ") + (gravaInconsistencias ? "DESCRICAO_INCONSISTENCIA"
                                                       : "SUBSTR(DESCRICAO_INCONSISTENCIA, 1, 250) DESCRICAO_INCONSISTENCIA") +
            ",",
        "       CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA",
        "  FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS",
        " WHERE ID_INCONSISTENCIA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
        gravaInconsistencias ? " ORDER BY SEQUENCIAL_PEDIDO" : " ORDER BY ID_INCONSISTENCIA"};
    // The file readers' list lives in this window only: its rows are never written.
    qryInconsistencias->setCachedUpdates(true);
    dsrInconsistencias = create<data::DataSource>("dsrInconsistencias");
    dsrInconsistencias->setDataSet(qryInconsistencias);
    btnExportarExcel = create<ui::Button>("btnExportarExcel", ToolBar1, "Exportar");
    btnExportarExcel->setHint("Exportar");
    btnExportarExcel->setShowHint(true);
    B_Sair->setParent(nullptr);   // last on the toolbar
    B_Sair->setParent(ToolBar1);
    cxGridPendentes = create<ui::Grid>("cxGridPendentes", this);
    cxGridPendentes->setAlign(ui::Align::Client);
    cxGridPendentes->setDataSource(dsrInconsistencias);
    ui::GridView* v = cxGridPendentes->view();
    v->addColumn("SEQUENCIAL_PEDIDO", "Pedido");
    v->addColumn("PLACA", "Placa");
    v->addColumn("DESCRICAO_INCONSISTENCIA", "Mensagem")->width = 500;
    v->allowGrouping = false;
    v->readOnly = true;
    btnExportarExcel->onClick = [this] { btnExportarExcelClick(); };
}

void TCF_ImportacaoRotas::btnExportarExcelClick() { U_KALDO::ExportaGridExcel(*cxGridPendentes); }

// ---------------------------------------------------------------- checks

void TCF_ImportacaoRotas::limpaInconsistenciaPedido(double, double pedido) {
    // The order number alone decides: rows stored for it by earlier imports go as well, whatever
    // their load list.
    executa({"BEGIN", "  DELETE FROM KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
             "END;"},
            {{"SEQUENCIAL_PEDIDO", Value(pedido)}});
}

void TCF_ImportacaoRotas::registraInconsistencia(double romaneio, double pedido, double codigo_empresa,
                                                 const std::string& placa, const std::string& descricao) {
    const std::int64_t id = U_KALDO::ProximoSequencial("KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON");
    // The day comes from the database server with the time cut off, so the workstation's clock has
    // no part in it.
    Value hoje = primeiro({"SELECT TRUNC(SYSDATE) FROM DUAL"}, {});
    if (gravaInconsistencias_) {
        executa({"BEGIN",
                 "  INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO,",
                 "         SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)",
                 "  VALUES (:ID_INCONSISTENCIA, :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO, :DESCRICAO_INCONSISTENCIA,",
                 "          :CODIGO_EMPRESA, :DATA_IMPORTACAO, :PLACA);",
                 "END;"},
                {{"ID_INCONSISTENCIA", Value(id)},
                 {"SEQUENCIAL_ROMANEIO", Value(romaneio)},
                 {"SEQUENCIAL_PEDIDO", Value(pedido)},
                 {"DESCRICAO_INCONSISTENCIA", Value(descricao)},
                 {"CODIGO_EMPRESA", Value(codigo_empresa)},
                 {"DATA_IMPORTACAO", hoje},
                 {"PLACA", Value(placa)}});
    } else {
        if (!qryInconsistencias->active()) qryInconsistencias->open();
        // Values go in by position, so they follow the SELECT list of the constructor: id, load
        // list, order, text, company, date, plate.
        qryInconsistencias->appendRecord(
            {Value(id), Value(romaneio), Value(pedido), Value(rtl::copy(descricao, 1, 250)), Value(codigo_empresa), hoje,
             Value(placa)});
    }
    U_KALDO::InsereClausulaIn(1, Value(id));
}

bool TCF_ImportacaoRotas::pedidoNaoEhEmpresaCorrente(double romaneio, double pedido, double codigo_empresa,
                                                     const std::string& placa) {
    // An order number that does not exist at all is refused here too, with the same message,
    // because the lookup finds no row in either case.
    Value achou = primeiro({"SELECT 1 FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                            "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                           {{"SEQUENCIAL_PEDIDO", Value(pedido)}, {"CODIGO_EMPRESA", Value(codigo_empresa)}});
    if (!achou.isNull()) return false;
    // The old records go first; the other way round, the delete would take the new one with it
    // when it is stored in the table.
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, codigo_empresa, placa, "O pedido não é da empresa selecionada.");
    return true;
}

bool TCF_ImportacaoRotas::pedidoTemRomaneio(double romaneio, double pedido, double codigo_empresa,
                                            const std::string& placa) {
    // The join needs a row in ROMANEIO: an order carrying a number without such a row counts as
    // free.
    Value existente = primeiro({"SELECT R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO R",
                                "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
                                " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                               {{"SEQUENCIAL_PEDIDO", Value(pedido)}, {"CODIGO_EMPRESA", Value(codigo_empresa)}});
    if (existente.isNull()) return false;
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, codigo_empresa, placa,
                           "O pedido já está vinculado ao romaneio " + data::valueAsString(existente) + ".");
    return true;
}

bool TCF_ImportacaoRotas::pedidoCancelado(double romaneio, double pedido, double codigo_empresa,
                                          const std::string& placa) {
    // Situations C and R are the ones refused; an order with no situation gives no row and passes
    // this check.
    Value achou = primeiro({"SELECT 1 FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                            "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA", "   AND P.SITUACAO IN ('C','R')"},
                           {{"SEQUENCIAL_PEDIDO", Value(pedido)}, {"CODIGO_EMPRESA", Value(codigo_empresa)}});
    if (achou.isNull()) return false;
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, codigo_empresa, placa, "O pedido está cancelado ou reprovado.");
    return true;
}

bool TCF_ImportacaoRotas::pedidoRecusado(double romaneio, double pedido, double codigo_empresa,
                                         const std::string& placa) {
    // Evaluation stops at the first refusal, so an order leaves one inconsistency and adds one to
    // erros_ even when several checks would refuse it. The company check comes first: past it, the
    // order is known to exist in that company.
    if (pedidoNaoEhEmpresaCorrente(romaneio, pedido, codigo_empresa, placa) ||
        pedidoTemRomaneio(romaneio, pedido, codigo_empresa, placa) ||
        pedidoCancelado(romaneio, pedido, codigo_empresa, placa)) {
        ++erros_;
        return true;
    }
    return false;
}

std::int64_t TCF_ImportacaoRotas::codigoVeiculo(double romaneio, double codigo_empresa, const std::string& placa) {
    std::string condicao;
    // The mode sets how far plates may differ. With ABC-1234 registered, Pathfind turns the hyphen
    // into a space and so accepts ABC 1234 but not ABC1234; Roadnet and Visilog drop hyphens and
    // spaces, so all three spellings match. Letter case counts in each mode.
    switch (placa_) {
    case Placa::Pathfind:
        condicao = "AND REPLACE(TRIM(E.NUMERO_PLACA),'-', ' ') = REPLACE(TRIM(:placa),'-', ' ')";
        break;
    case Placa::Roadnet:
        condicao = "   AND REPLACE(REPLACE(TRIM(E.NUMERO_PLACA),'-', ''),' ','') = "
                   "REPLACE(REPLACE(TRIM(:placa),'-', ''),' ','')";
        break;
    case Placa::Visilog:
        condicao = "AND REPLACE( REPLACE(E.NUMERO_PLACA,'-', ''), ' ', '') =  REPLACE( REPLACE(:placa,'-', ''), ' ' , '')";
        break;
    }
    // The left joins drop no vehicle. When several active ones share the plate, the sort makes the
    // lowest code the result.
    Value codigo = primeiro({"SELECT E.CODIGO_EQUIPAMENTO FROM KALDO_FRO.EQUIPAMENTO E",
                             "  LEFT JOIN KALDO_FIS.BEM B ON B.CODIGO_BEM = E.CODIGO_BEM",
                             "  LEFT JOIN KALDO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO",
                             " WHERE 1 = 1", condicao, "AND E.ATIVO_INATIVO = 'A'",
                             " ORDER BY E.CODIGO_EQUIPAMENTO"},
                            {{"placa", Value(placa)}});
    if (!codigo.isNull()) return data::valueAsInteger(codigo);
    // Order number 0 marks a record that belongs to the plate and to no order.
    registraInconsistencia(romaneio, 0, codigo_empresa, placa, "Veículo não cadastrado.");
    return 0;
}

void TCF_ImportacaoRotas::AjustaOrdemPedidos() {
    // The loop runs in the database in one call. Key 2 must hold the load list numbers beforehand;
    // when it is empty nothing is renumbered.
    executa({"BEGIN",
             "  FOR R IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2) LOOP",
             "    KALDO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS(R.NUMERO);",
             "  END LOOP;",
             "END;"},
            {});
}

// ---------------------------------------------------------------- writing an import

void TCF_ImportacaoRotas::iniciaTransacao() {
    // An open transaction is joined, not nested: a later rollback also undoes what was written in
    // it before this call.
    if (!banco().inTransaction()) banco().startTransaction();
}

std::string TCF_ImportacaoRotas::fretePadrao() const {
    if (!F_IntegracaoPedidosRoteirizacao) return {};
    return data::valueAsString(F_IntegracaoPedidosRoteirizacao->parametro("FRETE_PADRAO"));
}

double TCF_ImportacaoRotas::insereRetorno(double codigo_empresa, const std::string& nomeArquivo) {
    const std::int64_t id = U_KALDO::ProximoSequencial("KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR");
    // The row is born with situation F, which SqlRetornos shows as Finalizado; a refused import is
    // rolled back with this row included. ARQUIVO stays unset until concluiArquivo fills it after
    // the commit.
    executa({"INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO,",
             "       NOME_ARQUIVO, SITUACAO)",
             "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, SYSDATE, :NOME_ARQUIVO, 'F')"},
            {{"ID_RETORNO_ROTEIRIZADOR", Value(id)},
             {"CODIGO_EMPRESA", Value(codigo_empresa)},
             {"NOME_ARQUIVO", Value(nomeArquivo)}});
    return double(id);
}

double TCF_ImportacaoRotas::iniciaArquivo(double codigo_empresa, const std::string& caminho) {
    // Closing drops the rows collected for an earlier file, and opening again gives an active list
    // for registraInconsistencia to append to.
    qryInconsistencias->close();
    qryInconsistencias->open();
    iniciaTransacao();
    return insereRetorno(codigo_empresa, std::filesystem::path(caminho).filename().string());
}

// A sequence number is used up even when the import is rolled back, so gaps between load lists are
// normal.
double TCF_ImportacaoRotas::proximoRomaneio() { return double(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ROMANEIO")); }

void TCF_ImportacaoRotas::inserePedidoRetorno(double retorno, double codigo_empresa, const std::string& placa,
                                              double ordem, double pedido, const Value& rotaVisilog) {
    // The key comes from the sequence inside the statement, as no caller gets it back. Without a
    // rotaVisilog the default binds a null route code.
    executa({"INSERT INTO KALDO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO,",
             "       ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO,",
             "       CODIGO_ROTA_VISILOG)",
             "VALUES (KALDO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO.NEXTVAL, :ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA,",
             "        :PLACA, :ORDEM_CARREGAMENTO, :SEQUENCIAL_PEDIDO, :CODIGO_ROTA_VISILOG)"},
            {{"ID_RETORNO_ROTEIRIZADOR", Value(retorno)},
             {"CODIGO_EMPRESA", Value(codigo_empresa)},
             {"PLACA", Value(placa)},
             {"ORDEM_CARREGAMENTO", Value(ordem)},
             {"SEQUENCIAL_PEDIDO", Value(pedido)},
             {"CODIGO_ROTA_VISILOG", rotaVisilog}});
}

double TCF_ImportacaoRotas::importa(const std::function<double()>& corpo) {
    try {
        return corpo();
    } catch (const rtl::Abort&) {
        // The error may come before the transaction starts or after it has ended, so a rollback is
        // made only while one is open. The abort then travels on, without a message.
        if (banco().inTransaction()) banco().rollback();
        throw;
    } catch (const std::exception& e) {
        // The rollback comes ahead of the message, so the transaction is not held open while the
        // dialog waits for an answer.
        if (banco().inTransaction()) banco().rollback();
        ui::messageDlg(std::string(kNaoFoiPossivelImportar) + e.what(), MsgType::Error, ui::Buttons_OK);
        return -1;
    }
}

double TCF_ImportacaoRotas::concluiArquivo(double retorno, const data::Blob& conteudo) {
    if (erros_ > 0) {
        // One refused order is enough to undo the whole file, the import row and the accepted
        // orders included: with 40 orders accepted and 1 refused, none of the 41 stays.
        banco().rollback();
        ui::messageDlg(kPedidosNaoImportados, MsgType::Error, ui::Buttons_OK);
        return 0;
    }
    banco().commit();
    // Past the commit each statement stands on its own: the file stays with the import also
    // when the renumbering fails, and nothing is held while the clerk reads the outcome.
    U_KALDO::detail::semTransacao([&] {
        executa({"UPDATE KALDO_VEN.RETORNO_ROTEIRIZADOR", "   SET ARQUIVO = :ARQUIVO",
                 " WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR"},
                {{"ARQUIVO", Value(conteudo)}, {"ID_RETORNO_ROTEIRIZADOR", Value(retorno)}});
        AjustaOrdemPedidos();
    });
    ui::messageDlg(kImportadoComSucesso, MsgType::Information, ui::Buttons_OK);
    return retorno;
}
