#include "purchases/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(
    ui::Component* owner, TF_Nota_Entrada_Detalhe_Novo& nota)
    : TF_DetailGrid2(owner), nota_(nota) {
    setName("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo");
    setCaption("Detalhes Histórico do Equipamento");
    data::DataSource* ds = nota.tela().DS_HistoricoEquip;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Bem");
    DBEdit4 = create<ui::DbEdit>("DBEdit4", p);
    DBEdit4->setDataSource(ds);
    DBEdit4->setDataField("CODIGO_BEM");
    b_equipamento = create<ui::Button>("b_equipamento", p, "...");
    b_equipamento->setKind(ui::ButtonKind::Speed);
    DBText5 = create<ui::DbLabel>("DBText5", p);
    DBText5->setDataSource(ds);
    DBText5->setDataField("DESCRICAO");
    create<ui::Label>("Label2", p, "Observações");
    DBMemo1 = create<ui::DbMemo>("DBMemo1", p);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACOES");
    DBMemo1->setMaxLength(512);
    b_equipamento->onClick = [this] { b_equipamentoClick(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBEdit4->onKeyDown = [this](int& k, ui::ShiftState s) { DBEdit4KeyDown(k, s); };
    FirstTabField = DBEdit4;
}

data::Query& TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::linha() const { return *nota_.tela().Q_HistoricoEquip; }

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::b_equipamentoClick() {
    if (DBEdit4->canFocus()) DBEdit4->setFocus();
    ui::Released<TF_PesquisaGlobal> pesquisa(new TF_PesquisaGlobal(this));
    pesquisa->Query->sql = {"/*PRG# 1754*/ SELECT DISTINCT B.CODIGO_BEM \"Código\", B.DESCRICAO \"Descrição\",",
                            "       B.ID_BEM \"Código Identificador\"",
                            "  FROM KALDO_FIS.BEM B JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O ON O.ID_BEM = B.ID_BEM",
                            " WHERE O.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND B.DESCRICAO LIKE :WordSearch",
                            " ORDER BY B.DESCRICAO"};
    pesquisa->Query->paramByName("NOTA").setValue(nota_.NotaAtual().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
    pesquisa->WordSearch = true;
    pesquisa->ResultField = 1;
    Value v = pesquisa->Open();
    if (v.isNull()) return;
    if (linha().state() == data::DatasetState::Browse) linha().edit();
    linha().fieldByName("CODIGO_BEM").setValue(v);
    DBEdit4Exit();
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::DBEdit4Exit() {
    data::Query& l = linha();
    if (l.state() == data::DatasetState::Browse) return;
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT B.CODIGO_BEM, B.ID_BEM, B.DESCRICAO",
         "  FROM KALDO_FIS.BEM B JOIN KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O ON O.ID_BEM = B.ID_BEM",
         " WHERE O.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND B.CODIGO_BEM = :BEM"},
        {{"NOTA", nota_.NotaAtual().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()},
         {"BEM", l.fieldByName("CODIGO_BEM").value()}});
    if (q->isEmpty()) {
        ui::messageDlg("Bem Inválido! Não existe lançamento para o mesmo nesta nota !", ui::MsgType::Information,
                       ui::Buttons_OK);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        throw rtl::Abort();
    }
    l.fieldByName("CODIGO_BEM").setValue(q->field(0).value());
    l.fieldByName("ID_BEM").setValue(q->field(1).value());
    l.fieldByName("DESCRICAO").setValue(q->field(2).value());
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::DBEdit4KeyDown(int& key, ui::ShiftState) {
    if (key != ui::key::F3) return;
    key = 0;
    b_equipamento->click();
}
