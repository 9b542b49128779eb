#pragma once
// What the importers of planned routes share: the import row, the new load lists, the
// accepted orders, the order checks and the inconsistency list of one import.
//
// A reader returns the new import's id when the import succeeded, 0 when it ended with
// inconsistencies (the caller then shows the window with their list) and -1 when an error
// stopped it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TCF_ImportacaoRotas : public TF_Single_Form5 {
public:
    // Expense type of tolls (ID_TIPO_DESPESA_PEDAGIO of the sales parameters, 0 when null).
    data::Value idTipoDespesaPedagio = data::Value(0);

    data::Query* qryInconsistencias;
    data::DataSource* dsrInconsistencias;
    ui::Grid* cxGridPendentes;
    ui::Button* btnExportarExcel;

    void btnExportarExcelClick();

    /// @name Order checks: true when the order is refused (its inconsistency recorded)
    bool pedidoNaoEhEmpresaCorrente(double romaneio, double pedido, double codigo_empresa, const std::string& placa);
    bool pedidoTemRomaneio(double romaneio, double pedido, double codigo_empresa, const std::string& placa);
    bool pedidoCancelado(double romaneio, double pedido, double codigo_empresa, const std::string& placa);
    // The first active vehicle of the plate (0 and "Veículo não cadastrado." when none).
    std::int64_t codigoVeiculo(double romaneio, double codigo_empresa, const std::string& placa);
    void limpaInconsistenciaPedido(double romaneio, double pedido);
    // Renumbers the loading sequence of the load lists under key 2.
    void AjustaOrdemPedidos();

    int erros() const { return erros_; }

protected:
    // How the reader compares plates, and where its inconsistencies go.
    enum class Placa { Pathfind, Roadnet, Visilog };
    TCF_ImportacaoRotas(ui::Component* owner, const std::string& caption, Placa placa, bool gravaInconsistencias);

    // Records an inconsistency (id under key 1): appended to the list of this window, or
    // (Visilog) stored in the table.
    void registraInconsistencia(double romaneio, double pedido, double codigo_empresa, const std::string& placa,
                                const std::string& descricao);
    // The three checks in their order: the first that refuses decides (one error counted).
    bool pedidoRecusado(double romaneio, double pedido, double codigo_empresa, const std::string& placa);

    /// @name Writing an import
    // Starts the transaction unless one is open.
    void iniciaTransacao();
    double insereRetorno(double codigo_empresa, const std::string& nomeArquivo);
    // The start of a file import: its (empty) list, the transaction and the import row of
    // the file's name; the import's id.
    double iniciaArquivo(double codigo_empresa, const std::string& caminho);
    double proximoRomaneio();
    void inserePedidoRetorno(double retorno, double codigo_empresa, const std::string& placa, double ordem,
                             double pedido, const data::Value& rotaVisilog = {});
    // FRETE_PADRAO of the route-planning window's parameters.
    std::string fretePadrao() const;
    // Runs an import: an error undoes what it wrote and is shown ("Não foi possível importar
    // o arquivo. ..."), and the result is -1; a silent abort undoes it and goes on.
    double importa(const std::function<double()>& corpo);
    // The end of a file import: all or nothing; the file's bytes are kept with the import.
    double concluiArquivo(double retorno, const data::Blob& conteudo);

    int erros_ = 0;

private:
    Placa placa_;
    bool gravaInconsistencias_;
};

/// @name Messages of the imports
inline constexpr const char* kImportadoComSucesso = "Arquivo importado com sucesso!";
inline constexpr const char* kPedidosNaoImportados =
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.";
inline constexpr const char* kNaoFoiPossivelImportar = "Não foi possível importar o arquivo. Ocorreu o seguinte erro: ";
