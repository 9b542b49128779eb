#pragma once
// What the windows that put orders on load lists read of the order list that opens them
// (the sales-order subsystem's window implements it).
#include <functional>
#include <string>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class Component;
}

class DigitacaoPedido {
public:
    virtual ~DigitacaoPedido() = default;

    // The company chosen in the order list.
    virtual double CodigoEmpresa() const = 0;
    // Its issue-date range: the fields of its main query, and its two date edits.
    virtual rtl::DateTime MainTableData() const = 0;
    virtual rtl::DateTime MainTableDataFinal() const = 0;
    virtual rtl::DateTime Data() const = 0;
    virtual rtl::DateTime DataFinal() const = 0;
    // The sales team searched ("0": every team) and the sales region ("0": every region).
    virtual std::string EqpVenda() const = 0;
    virtual std::string RegVenda() const = 0;
    // The current user's permission row (KALDO_RH.FUNCIONARIO).
    struct Permissao {
        int ALTERAR_PEDIDOS = 0;
        int VISUALIZA_PEDIDOS_USUARIO = 0;
    };
    virtual Permissao Q_VerificaPermissao() = 0;
    // The company's sales parameter "utiliza_ordem_carregamento".
    virtual int utiliza_ordem_carregamento() = 0;
    // Overdue-client check of an order: may ask the user and a confirming supervisor; sets
    // the inclusion user and time below.
    virtual bool validaClienteInadimplenteRomaneio(double codigoEmpresa, double codigoCliente) = 0;
    // A load list may not mix freight modalities (when the company checks it); shows its message.
    virtual bool ValidaTipoFretePedidoRomaneio(double romaneio) = 0;

    std::string usuarioInclusaoRomaneio;
    rtl::DateTime dataInclusaoRomaneio;
    std::string vFiltro_digitacao_pedido;   // "R": by sales region; otherwise by sales team
};

namespace billing {

// "Editar Pedido": the order window on one order of a company and issue day, owned by
// `owner`, shown modally and freed afterwards. The sales-order subsystem installs it when
// the library starts; without it the command is not available.
using EdicaoPedido =
    std::function<void(ui::Component* owner, const data::Value& empresa, const data::Value& pedido, rtl::DateTime emissao)>;
void setEdicaoPedido(EdicaoPedido f);
const EdicaoPedido& edicaoPedido();

} // namespace billing
