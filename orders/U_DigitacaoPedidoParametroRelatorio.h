#pragma once
// "Impressão de Pedidos": the orders the list put under key 2, in one of three report layouts
// (sales, distribution, model B) or on a dot-matrix printer, continuous or one or two per page.
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
public:
    explicit TF_DigitacaoPedidoParametroRelatorio(ui::Component* owner);

    ui::Label *Label1, *Label2;   // "Empresa" and the company's name
    ui::RadioGroup* RadioGroup1;  // "Layout"
    ui::RadioGroup* RadioGroup2;  // "Formato Página"
    ui::CheckBox* CheckBox2;      // "Somente Pedidos não Impressos"
    data::Query* Q_Pedidos;
    data::Query* Q_ItemPedido;
    print::MatrixPrinter Matricial;
    int vQtdePedidos = 0;

    void FormShow();
    void RadioGroup1Click();
    void RadioGroup2Click();
    // The preview and the print buttons.
    void B_ImprimeClick(bool visualiza);

    enum Layout { Venda = 0, Distribuicao = 2, ModeloB = 3 };
    // The report of a layout, built for the page format chosen.
    report::Report& relatorio(Layout l);
    // Decimals the unit prices of the current order's items need (the largest fraction).
    int QtdeDecimal() const { return qtdeDecimal_; }

private:
    void reabreItens();
    void imprimeMatricial(bool visualiza);
    bool modeloB() const;
    std::unique_ptr<report::DatasetPipeline> pedidos_, itens_;
    std::unique_ptr<report::Report> principal_, subItens_;
    std::vector<report::Item*> notasDivergencia_;
    int qtdeDecimal_ = 0;
    bool logoCarregado_ = false;
    data::Blob logo_;
};
