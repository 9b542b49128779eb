#include "purchases/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "payables/ContaContabil.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"

using data::Value;

namespace {

ui::DbLabel* texto(ui::Component& dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo) {
    auto* l = dono.create<ui::DbLabel>(nome, pai);
    l->setDataSource(ds);
    l->setDataField(campo);
    return l;
}

[[noreturn]] void recusa(const char* msg, ui::Control* foco, ui::MsgType tipo = ui::MsgType::Warning) {
    ui::messageDlg(msg, tipo, {ui::Button_OK});
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

} // namespace

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
    ui::Component* owner, TF_Nota_Entrada_Detalhe_Item_Novo& item)
    : TF_DetailGrid2(owner), item_(item) {
    setName("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo");
    setCaption("Detalhes da Distribuição Financeira");
    setHeight(276);
    data::DataSource* ds = item.tela().DS_Objeto_Custo_Empenho;
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    DBEdit3 = purchases::campoRotulado(*this, "DBEdit3", Panel1, "Valor", ds, "VALOR");
    create<ui::Label>("Label3", Panel1, "Distribuído R$ ");
    DBText3 = texto(*this, "DBText3", Panel1, item.tela().DS_Total_Custo, "VALOR_DISTRIBUIDO");
    create<ui::Label>("Label4", Panel1, "A Distribuir R$ ");
    DBText4 = texto(*this, "DBText4", Panel1, item.tela().DS_Total_Custo, "A_DISTRIBUIR");
    gbDestino = create<ui::GroupBox>("gbDestino", this, "Destino");
    gbDestino->setAlign(ui::Align::Top);
    lblBem = create<ui::Label>("lblBem", gbDestino, "Bem");
    DBEdit4 = purchases::campoRotulado(*this, "DBEdit4", gbDestino, nullptr, ds, "CODIGO_BEM");
    b_equipamento = create<ui::Button>("b_equipamento", gbDestino, "...");
    DBTextBem = texto(*this, "DBTextBem", gbDestino, ds, "DESCRICAO_BEM");
    lblEmpenho = create<ui::Label>("lblEmpenho", gbDestino, "Conta Contábil");
    DBEdit2 = purchases::campoRotulado(*this, "DBEdit2", gbDestino, nullptr, ds, "CODIGO_EMPENHO");
    b_empenho = create<ui::Button>("b_empenho", gbDestino, "...");
    DBTextEmpenho = texto(*this, "DBTextEmpenho", gbDestino, ds, "DESCRICAO_EMPENHO");
    DBEdit1 = purchases::campoRotulado(*this, "DBEdit1", gbDestino, "Objeto Custo", ds, "CODIGO_OBJETO_CUSTO");
    b_objeto_custo = create<ui::Button>("b_objeto_custo", gbDestino, "...");
    DBTextObjetoCusto = texto(*this, "DBTextObjetoCusto", gbDestino, ds, "DESCRICAO_OBJETO_CUSTO");
    gbFrotas = create<ui::GroupBox>("gbFrotas", this, "Frotas");
    gbFrotas->setAlign(ui::Align::Top);
    edtQuantidadeComb = purchases::campoRotulado(*this, "edtQuantidadeComb", gbFrotas, "Quantidade", ds,
                                                 "QUANTIDADE_COMBUSTIVEL");
    edtKMAtual = purchases::campoRotulado(*this, "edtKMAtual", gbFrotas, "KM Atual", ds, "KM_ATUAL");

    Q_INFORMAR_EQUIPAMENTO = create<data::Query>("Q_INFORMAR_EQUIPAMENTO");
    Q_INFORMAR_EQUIPAMENTO->sql = {
        "/*PRG# 5049*/ SELECT NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO, C.EXIGE_OS_MNT_APLICACAO_DIRETA,",
        "       C.TIPO_OS_APLICACAO_DIRETA",
        "  FROM KALDO_MAT.NOTA_ENTRADA N",
        "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
        " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"};
    Q_ContaContabil = create<data::Query>("Q_ContaContabil");

    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    DBEdit1->onKeyDown = f3(b_objeto_custo);
    DBEdit2->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114) b_empenho->click();
    };
    DBEdit4->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114) b_equipamento->click();
    };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    for (ui::DbEdit* e : {DBEdit3, edtQuantidadeComb, edtKMAtual})
        e->onExit = [this] {
            if (DBEdit3->canFocus()) Atualiza_Valores();
        };
    b_empenho->onClick = [this] {
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        TF_PesquisaGlobal2 p(this);
        p.Valores = {{"EMPRESA", Value(item_.Nota().fieldByName("CODIGO_EMPRESA").value())}};
        std::string sql;
        for (const auto& l : pagar::SqlEmpenhosCusto(plano_contas_unificado != 0, false)) sql += l + "\n";
        Value v = p.Open(sql, 2, 1, 1, pgWordSearch);
        if (v.isNull()) return;
        if (!editando()) linha().edit();
        linha().fieldByName("CODIGO_EMPENHO").setValue(v);
        DBEdit2Exit();
    };
    b_objeto_custo->onClick = [this] {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        pagar::ContaDoEmpenho conta = pagar::LeContaDoEmpenho(linha().fieldByName("CODIGO_EMPENHO").value(),
                                                              item_.Nota().fieldByName("CODIGO_EMPRESA").value());
        TF_PesquisaGlobal2 p(this);
        p.Valores = {{"OBJETOS", Value(double(conta.possuiObjetoCusto))},
                     {"CONTA", conta.codigoContaContabil},
                     {"EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value()},
                     {"EMPRESA", item_.Nota().fieldByName("CODIGO_EMPRESA").value()}};
        std::string sql;
        for (const auto& l : pagar::SqlObjetosCusto(plano_contas_unificado != 0)) sql += l + "\n";
        Value v = p.Open(sql, 2, 1, 1, pgWordSearch);
        if (v.isNull()) return;
        if (!editando()) linha().edit();
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(v);
        DBEdit1Exit();
    };
    b_equipamento->onClick = [this] {
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        TF_PesquisaGlobal2 p(this);
        Value v = p.Open("/*PRG# 5049*/ SELECT SUBSTR(DESCRICAO, 1, 40) \"Descrição\", CODIGO_BEM \"Código\""
                         " FROM KALDO_FIS.BEM WHERE DATA_BAIXA IS NULL ORDER BY 1",
                         2, 1, 1, pgWordSearch);
        if (v.isNull()) return;
        if (!editando()) linha().edit();
        linha().fieldByName("CODIGO_BEM").setValue(v);
        DBEdit4Exit();
    };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

data::Dataset& TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::linha() const {
    return *item_.tela().Q_Objeto_Custo_Empenho;
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::editando() const { return purchases::editando(linha()); }

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Atualiza_Valores() {
    item_.tela().Q_Total_Custo->close();
    item_.tela().Q_Total_Custo->open();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::FormShow() {
    Value unificado = U_KALDO::ConfigValue("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = unificado.isNull() ? 0 : int(data::valueAsInteger(unificado));
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow();
    Atualiza_Valores();
    Q_INFORMAR_EQUIPAMENTO->close();
    Q_INFORMAR_EQUIPAMENTO->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(
        linha().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
    Q_INFORMAR_EQUIPAMENTO->open();
    informarEquipamento_ = Q_INFORMAR_EQUIPAMENTO->isEmpty()
                               ? 0
                               : int(data::valueAsInteger(Q_INFORMAR_EQUIPAMENTO->fieldByName("INFORMAR_EQUIPAMENTO").value()));
    bool bem = informarEquipamento_ == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblBem, DBEdit4, b_equipamento, DBTextBem})
        c->setVisible(bem);
    DBEdit4->setTabOrder(bem ? 1 : 9);
    DBEdit1->setTabOrder(bem ? 2 : 1);
    gbDestino->setHeight(bem ? 110 : 80);
    if (linha().state() == data::DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    bool frotas = bem && item_.MaterialFamiliaCombustivel();
    gbFrotas->setVisible(frotas);
    setHeight(frotas ? 352 : 276);
    for (ui::Control* c : std::initializer_list<ui::Control*>{b_empenho, b_objeto_custo, b_equipamento})
        c->setEnabled(true);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, edtQuantidadeComb, edtKMAtual}) {
        c->setEnabled(true);
        c->setColor(ui::clWindow);
        c->setFontColor(ui::clBlack);
    }
    Q_INFORMAR_EQUIPAMENTO->close();
    // a line made from a trip expense keeps its destination and value
    if (item_.tela().Q_Viagem_Despesa->active() && !item_.tela().Q_Viagem_Despesa->isEmpty()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{b_empenho, b_objeto_custo, b_equipamento})
            c->setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit2, DBEdit1, DBEdit3, DBEdit4,
                                                                  edtQuantidadeComb, edtKMAtual}) {
            c->setEnabled(false);
            c->setColor(ui::clMenu);
            c->setFontColor(ui::clNavy);
        }
    }
    DBEdit2Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::B_NovoClick() {
    if (!item_.tela().Q_Total_Custo->isEmpty() &&
        data::valueAsFloat(item_.tela().Q_Total_Custo->fieldByName("A_DISTRIBUIR").value()) == 0 &&
        data::valueAsFloat(item_.tela().Q_Total_Custo->fieldByName("VALOR_DISTRIBUIDO").value()) > 0) {
        ui::messageDlg("Não há mais Saldo a ser Distribuído!!!", ui::MsgType::Warning, {ui::Button_OK});
        throw rtl::Abort();
    }
    TF_DetailGrid2::B_NovoClick();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::verifica_conta_contabil(const Value& codigo_empenho) {
    pagar::ContaDoEmpenho conta =
        pagar::LeContaDoEmpenho(codigo_empenho, item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    if (!editando()) linha().edit();
    auto objeto = [this](bool aberto) {
        b_objeto_custo->setEnabled(aberto);
        DBEdit1->setReadOnly(!aberto);
    };
    if (conta.possuiCentroCusto == 1 && conta.possuiObjetoCusto == 1) {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(conta.codigoObjetoCusto);
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setString(conta.descricao);
        objeto(false);
    } else if (conta.possuiCentroCusto != 0) {
        objeto(true);
    } else {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").clear();
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").clear();
        objeto(false);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit() {
    if (!DBEdit2->canFocus() || rtl::trim(DBEdit2->text()).empty()) return;
    Value codigo = linha().fieldByName("CODIGO_EMPENHO").value();
    if (plano_contas_unificado == 1) verifica_conta_contabil(codigo);
    data::Query q;
    q.sql = pagar::SqlEmpenhosCusto(plano_contas_unificado != 0, true);
    q.paramByName("CODIGO").setValue(codigo);
    q.paramByName("EMPRESA").setValue(item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    q.open();
    if (q.isEmpty())
        recusa(plano_contas_unificado != 0
                   ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                     "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                   : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                     "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
               DBEdit2);
    if (!editando()) linha().edit();
    linha().fieldByName("DESCRICAO_EMPENHO").setValue(
        U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", codigo));
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit() {
    if (!DBEdit1->canFocus() || DBEdit1->readOnly() || rtl::trim(DBEdit1->text()).empty()) return;
    pagar::ContaDoEmpenho conta = pagar::LeContaDoEmpenho(linha().fieldByName("CODIGO_EMPENHO").value(),
                                                          item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    data::Query q;
    q.sql = pagar::SqlObjetosCusto(plano_contas_unificado != 0);
    q.sql.add("   AND O.CODIGO_OBJETO_CUSTO = :objeto_custo");
    auto liga = [&q](const char* p, const Value& v) {
        if (q.params().find(p)) q.paramByName(p).setValue(v);
    };
    liga("OBJETOS", Value(double(conta.possuiObjetoCusto)));
    liga("CONTA", conta.codigoContaContabil);
    liga("EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value());
    liga("EMPRESA", item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    liga("objeto_custo", linha().fieldByName("CODIGO_OBJETO_CUSTO").value());
    q.open();
    if (q.isEmpty())
        recusa("Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!", DBEdit1);
    linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setValue(q.fieldByName("Descrição").value());
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit() {
    if (!DBEdit4->canFocus() || linha().fieldByName("CODIGO_BEM").isNull()) return;
    Value codigo = linha().fieldByName("CODIGO_BEM").value();
    Value objeto;
    if (data::valueAsFloat(codigo) != 0) {
        data::Query q;
        q.sql = {"/*PRG# 5049*/ SELECT DESCRICAO, DATA_BAIXA, ID_BEM, CODIGO_OBJETO_CUSTO FROM KALDO_FIS.BEM",
                 " WHERE CODIGO_BEM = :codigo"};
        q.paramByName("codigo").setValue(codigo);
        q.open();
        if (q.isEmpty()) recusa("ATENÇÃO: O Bem não foi localizado !", DBEdit4, ui::MsgType::Error);
        if (!q.fieldByName("DATA_BAIXA").isNull())
            recusa("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!", DBEdit4, ui::MsgType::Error);
        linha().fieldByName("DESCRICAO_BEM").setValue(q.fieldByName("DESCRICAO").value());
        objeto = q.fieldByName("CODIGO_OBJETO_CUSTO").value();
    }
    if (!DBEdit1->readOnly()) {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(objeto.isNull() ? Value(0.0) : objeto);
        DBEdit1Exit();
    }
}
