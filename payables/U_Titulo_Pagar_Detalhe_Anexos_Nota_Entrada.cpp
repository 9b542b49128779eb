#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "framework/routines/Consulta.h"
#include "payables/Anexos.h"
#include "platform/data/Field.h"

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(ui::Component* owner)
    : TF_Single_Form(owner) {
    setName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
    setCaption("Titulo Pagar Detalhe Anexos Nota Entrada");
    Q_NotaEntradaAnexos = create<data::Query>("Q_NotaEntradaAnexos", "Data_Base");
    const char* titulos = "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,"
                          " A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO FROM KALDO_FIN.TITULO_PAGAR_ANEXOS A"
                          " JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR";
    Q_NotaEntradaAnexos->sql = {
        "/*PRG #4044*/ SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO",
        "  FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS A WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "UNION ALL",
        titulos,
        " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP",
        "                    WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
        "UNION ALL",
        titulos,
        "  JOIN KALDO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "UNION ALL",
        titulos,
        "  JOIN KALDO_PEC.ACERTO_FORMA_PAGAMENTO FP ON FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = FP.ID_ACERTO",
        "  JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = AN.ID_NOTA_FISCAL",
        " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"};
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
    std::string tipo = data::valueAsString(v->value(linha, "TIPO"));
    data::Value id = v->value(linha, "ID_ANEXO");
    auto q = tipo != "N" ? U_KALDO::detail::abre({"/*PRG #4044*/ SELECT NOME_ARQUIVO, ARQUIVO FROM KALDO_FIN.TITULO_PAGAR_ANEXOS",
                                                  " WHERE ID_TITULO_PAGAR_ANEXOS = :ID"},
                                                 {{"ID", id}})
                         : U_KALDO::detail::abre({"/*PRG #4044*/ SELECT NOME_ARQUIVO, ARQUIVO FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS",
                                                  " WHERE ID_NOTA_ENTRADA_ANEXOS = :ID"},
                                                 {{"ID", id}});
    if (q->isEmpty()) return;
    pagar::AbreAnexo(q->field(0).asString(), q->field(1).asBlob());
}
