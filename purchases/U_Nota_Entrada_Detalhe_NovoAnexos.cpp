// The files attached to a purchase invoice, listed with those of the titles that pay it:
// the invoice's own are added, changed and removed here, any of them is opened.
#include "framework/routines/Sessao.h"
#include "payables/Anexos.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Anexos_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using nota_entrada::consulta;
using nota_entrada::fonte;

void TF_Nota_Entrada_Detalhe_Novo::criaAnexos() {
    Q_NotaEntradaAnexos = consulta(*this, "Q_NotaEntradaAnexos", pagar::SqlAnexosNotaEntrada());
    DS_NotaEntradaAnexos = fonte(*this, "DS_NotaEntradaAnexos", Q_NotaEntradaAnexos);
    UPD_NotaEntradaAnexos = create<data::UpdateSql>("UPD_NotaEntradaAnexos");
    UPD_NotaEntradaAnexos->insertSql = {
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_ANEXOS (DESCRICAO, NOME_ARQUIVO, ID_NOTA_ENTRADA_ANEXOS,",
        "  SEQUENCIAL_NOTA_ENTRADA) VALUES (:DESCRICAO, :NOME_ARQUIVO, :ID_NOTA_ENTRADA_ANEXOS, :SEQUENCIAL_NOTA_ENTRADA)"};
    UPD_NotaEntradaAnexos->modifySql = {
        "/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_ANEXOS SET DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO",
        " WHERE ID_NOTA_ENTRADA_ANEXOS = :OLD_ID_NOTA_ENTRADA_ANEXOS"};
    UPD_NotaEntradaAnexos->deleteSql = {"/*PRG# 1754*/ DELETE FROM KALDO_MAT.NOTA_ENTRADA_ANEXOS",
                                        " WHERE ID_NOTA_ENTRADA_ANEXOS = :OLD_ID_NOTA_ENTRADA_ANEXOS"};
    Q_NotaEntradaAnexos->setCachedUpdates(true);
    Q_NotaEntradaAnexos->setUpdateObject(UPD_NotaEntradaAnexos);
    Q_NotaEntradaAnexos->afterInsert = [this](data::Dataset& d) {
        int id = U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA_ANEXOS");
        d.fieldByName("ID_NOTA_ENTRADA_ANEXOS").setInteger(id);
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
        d.fieldByName("TIPO").setString("N");
        d.fieldByName("ORIGEM").setString("Nota Entrada");
        d.fieldByName("ID_ANEXO").setInteger(id);
    };
    Q_NotaEntradaAnexos->beforePost = [this](data::Dataset&) { Q_NotaEntradaAnexosBeforePost(); };
    Q_NotaEntradaAnexos->afterPost = [this](data::Dataset&) { Q_NotaEntradaAnexosAfterPost(); };
    Q_NotaEntradaAnexos->afterScroll = [this](data::Dataset&) { botoesAnexo(); };

    Panel26 = create<ui::Panel>("Panel26", TabSheetAnexos);
    Panel26->setAlign(ui::Align::Right);
    B_AdicionaAnexos = create<ui::Button>("B_AdicionaAnexos", Panel26, "Adiciona Anexo");
    B_ModificaAnexos = create<ui::Button>("B_ModificaAnexos", Panel26, "Modifica Anexo");
    B_ExcluiAnexos = create<ui::Button>("B_ExcluiAnexos", Panel26, "Exclui Anexo");
    cxGridAnexos = create<ui::Grid>("cxGridAnexos", TabSheetAnexos);
    cxGridAnexos->setAlign(ui::Align::Client);
    cxGridAnexos->setDataSource(DS_NotaEntradaAnexos);
    view_Anexos = cxGridAnexos->view();
    view_Anexos->readOnly = true;
    view_Anexos->allowGrouping = false;
    view_Anexos->addColumn("ORIGEM", "Origem");
    ui::GridColumn* descricao = view_Anexos->addColumn("DESCRICAO", "Descrição");
    descricao->kind = ui::ColumnKind::Memo;
    descricao->readOnly = true;
    ui::GridColumn* arquivo = view_Anexos->addColumn("NOME_ARQUIVO", "Arquivo");
    arquivo->kind = ui::ColumnKind::Hyperlink;
    arquivo->readOnly = true;
    arquivo->onButtonClick = [this](int) { AbreArquivoAnexo(); };
    PopupMenu8 = create<ui::Menu>("PopupMenu8");
    Adiciona6 = PopupMenu8->addItem("Adiciona6", "Adiciona", ui::key::Insert);
    Modifica6 = PopupMenu8->addItem("Modifica6", "Modifica", ui::shortCut(ui::key::Enter, ui::ssAlt));
    Exclui6 = PopupMenu8->addItem("Exclui6", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    cxGridAnexos->setPopupMenu(PopupMenu8);
    B_AdicionaAnexos->onClick = [this] { B_AdicionaAnexosClick(); };
    B_ModificaAnexos->onClick = [this] { B_ModificaAnexosClick(); };
    B_ExcluiAnexos->onClick = [this] { B_ExcluiAnexosClick(); };
    cxGridAnexos->onDblClick = [this] { B_ModificaAnexos->click(); };
    Adiciona6->onClick = [this] { B_AdicionaAnexos->click(); };
    Modifica6->onClick = [this] { B_ModificaAnexos->click(); };
    Exclui6->onClick = [this] { B_ExcluiAnexos->click(); };
    F_Nota_Entrada_Detalhe_Anexos_Novo = new TF_Nota_Entrada_Detalhe_Anexos_Novo(this, *this);
}

// A title's attachment is only opened here.
void TF_Nota_Entrada_Detalhe_Novo::botoesAnexo() {
    std::string sit = situacao();
    if (sit == "F" || sit == "C" || sit == "R") return;
    data::Query& a = *Q_NotaEntradaAnexos;
    bool daNota = a.active() && !a.isEmpty() && a.fieldByName("TIPO").asString() == "N";
    B_ModificaAnexos->setEnabled(daNota);
    B_ExcluiAnexos->setEnabled(daNota);
    Modifica6->enabled = daNota;
    Exclui6->enabled = daNota;
}

void TF_Nota_Entrada_Detalhe_Novo::B_AdicionaAnexosClick() {
    if (!B_AdicionaAnexos->enabled()) return;
    gravaNota();
    F_Nota_Entrada_Detalhe_Anexos_Novo->NovoRegistro(*Q_NotaEntradaAnexos);
}

void TF_Nota_Entrada_Detalhe_Novo::B_ModificaAnexosClick() {
    if (!B_ModificaAnexos->enabled() || Q_NotaEntradaAnexos->isEmpty()) return;
    gravaNota();
    F_Nota_Entrada_Detalhe_Anexos_Novo->AlteraRegistro(*Q_NotaEntradaAnexos);
}

void TF_Nota_Entrada_Detalhe_Novo::B_ExcluiAnexosClick() {
    if (!B_ExcluiAnexos->enabled() || Q_NotaEntradaAnexos->isEmpty()) return;
    gravaNota();
    F_Nota_Entrada_Detalhe_Anexos_Novo->ExcluiRegistro(*Q_NotaEntradaAnexos, true, ui::Result_Yes);
}

void TF_Nota_Entrada_Detalhe_Novo::Q_NotaEntradaAnexosBeforePost() {
    data::Query& a = *Q_NotaEntradaAnexos;
    auto recusa = [](const char* msg) {
        ui::messageDlg(msg, ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    };
    if (rtl::trim(a.fieldByName("NOME_ARQUIVO").asString()).empty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
    if (rtl::trim(a.fieldByName("DESCRICAO").asString()).empty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
}

// The row is written, then the chosen file's bytes; a kept file keeps its stored bytes.
void TF_Nota_Entrada_Detalhe_Novo::Q_NotaEntradaAnexosAfterPost() {
    data::Query& a = *Q_NotaEntradaAnexos;
    Value id = a.fieldByName("ID_NOTA_ENTRADA_ANEXOS").value();
    a.applyUpdates();
    a.commitUpdates();
    std::string& arquivo = F_Nota_Entrada_Detalhe_Anexos_Novo->arquivoAnexado;
    if (arquivo.empty()) return;
    data::Query u("Data_Base");
    u.sql = {"UPDATE KALDO_MAT.NOTA_ENTRADA_ANEXOS", "   SET ARQUIVO = :ARQUIVO",
             "WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_NOTA_ENTRADA_ANEXOS"};
    u.paramByName("ARQUIVO").setBlob(files::readFile(arquivo));
    u.paramByName("ID_NOTA_ENTRADA_ANEXOS").setValue(id);
    u.execSql();
    arquivo.clear();
}

void TF_Nota_Entrada_Detalhe_Novo::AbreArquivoAnexo() {
    data::Query& a = *Q_NotaEntradaAnexos;
    if (!a.active() || a.isEmpty()) return;
    pagar::AbreAnexoNotaEntrada(a.fieldByName("TIPO").asString(), a.fieldByName("ID_ANEXO").value());
}
