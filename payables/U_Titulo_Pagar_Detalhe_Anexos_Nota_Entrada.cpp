#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "framework/routines/Consulta.h"
#include "payables/Anexos.h"
#include "platform/data/Field.h"

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(ui::Component* owner)
    : TF_Single_Form(owner) {
    setName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
    setCaption("Titulo Pagar Detalhe Anexos Nota Entrada");
    Q_NotaEntradaAnexos = create<data::Query>("Q_NotaEntradaAnexos", "Data_Base");
    Q_NotaEntradaAnexos->sql = pagar::SqlAnexosNotaEntrada();
    DS_NotaEntradaAnexos = create<data::DataSource>("DS_NotaEntradaAnexos", Q_NotaEntradaAnexos);
    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setDataSource(DS_NotaEntradaAnexos);
    ui::GridView* v = cxGrid1->view();
    v->allowGrouping = false;
    v->readOnly = true;
    v->addColumn("ORIGEM", "Origem");
    ui::GridColumn* d = v->addColumn("DESCRICAO", "Descrição");
    d->kind = ui::ColumnKind::Memo;
    d->readOnly = true;
    ui::GridColumn* a = v->addColumn("NOME_ARQUIVO", "Arquivo");
    a->kind = ui::ColumnKind::Hyperlink;
    a->readOnly = true;
    a->onButtonClick = [this](int) { AbreArquivo(cxGrid1->view()->focusedDataRow()); };
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreArquivo(int linha) {
    if (linha < 0) return;
    ui::GridView* v = cxGrid1->view();
    pagar::AbreAnexoNotaEntrada(data::valueAsString(v->value(linha, "TIPO")), v->value(linha, "ID_ANEXO"));
}
