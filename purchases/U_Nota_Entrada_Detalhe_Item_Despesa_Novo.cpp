#include "purchases/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(ui::Component* owner,
                                                                                     data::Dataset& item)
    : TF_EntryGrid2(owner), item_(item) {
    setName("F_Nota_Entrada_Detalhe_Item_Despesa_Novo");
    setCaption("Distribuição Financiera de Despesa");
    for (ui::Button* b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print}) b->setVisible(false);

    Q_ViagemDespesa = create<data::Query>("Q_ViagemDespesa");
    Q_ViagemDespesa->sql = {
        "SELECT * FROM (",
        "/*PRG #1757*/ SELECT D.ID_CTE_VIAGEM, D.ID_CTE_VIAGEM_DESPESA, D.ID_OBJETO_CUSTO_ITEM_ENTRADA, D.QUANTIDADE,",
        "       D.DESPESA_VALOR, D.ID_BEM, B.DESCRICAO DESCRICAO_BEM, D.CODIGO_CONTA_CONTABIL,",
        "       CC.CONTA CONTA_CONTABIL, CC.DESCRICAO DESCRICAO_CONTA, D.CODIGO_OBJETO_CUSTO,",
        "       O.DESCRICAO DESCRICAO_OBJ_CUSTO, 0 SELECIONADO",
        "  FROM KALDO_FIS.CTE_VIAGEM_DESPESA D",
        "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL",
        "   AND CC.CODIGO_EMPRESA = :codigo_empresa",
        "  LEFT JOIN KALDO_FIS.BEM B ON B.ID_BEM = D.ID_BEM",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = D.CODIGO_OBJETO_CUSTO",
        " WHERE D.CODIGO_FORNECEDOR = :codigo_fornecedor AND D.ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL",
        ")"};
    UpdateSQL1 = create<data::UpdateSql>("UpdateSQL1");
    UpdateSQL1->modifySql = {"/*PRG #1757*/ UPDATE KALDO_FIS.CTE_VIAGEM_DESPESA",
                             "   SET ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID_OBJETO_CUSTO_ITEM_ENTRADA",
                             " WHERE ID_CTE_VIAGEM_DESPESA = :OLD_ID_CTE_VIAGEM_DESPESA"};
    Q_ViagemDespesa->setUpdateObject(UpdateSQL1);
    Q_ViagemDespesa->setCachedUpdates(true);
    MainTable = Q_ViagemDespesa;
    ds_ViagemDespesa = create<data::DataSource>("ds_ViagemDespesa");
    ds_ViagemDespesa->setDataSet(Q_ViagemDespesa);

    pnlPesquisa = create<ui::Panel>("pnlPesquisa", this);
    pnlPesquisa->setAlign(ui::Align::Top);
    ComboCampo = create<ui::ComboBox>("ComboCampo", pnlPesquisa);
    ComboBox2 = create<ui::ComboBox>("ComboBox2", pnlPesquisa);
    ComboBox2->setItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    edPesquisa = create<ui::Edit>("edPesquisa", pnlPesquisa);
    btnLocalizar = create<ui::Button>("btnLocalizar", pnlPesquisa, "&Localizar");
    btnGravar = create<ui::Button>("btnGravar", pnlPesquisa, "&Grava");
    btnMarcarTodosImportar = create<ui::Button>("btnMarcarTodosImportar", pnlPesquisa, "Selecionar Todos");
    btnDesmarcarTodosImportar = create<ui::Button>("btnDesmarcarTodosImportar", pnlPesquisa, "Desmarcar Todos");
    btnInverterTodosImportar = create<ui::Button>("btnInverterTodosImportar", pnlPesquisa, "Inverter Seleção");
    create<ui::Label>("lbTotal", pnlPesquisa, "Total Selecionado:");
    lblTotal = create<ui::Label>("lblTotal", pnlPesquisa, "");

    Grid = create<ui::Grid>("grdClientes", this);
    Grid->setAlign(ui::Align::Client);
    Grid->setDataSource(ds_ViagemDespesa);
    for (auto [campo, titulo, editavel] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"SELECIONADO", "Selecionado", true}, {"ID_CTE_VIAGEM", "Viagem", false},
             {"ID_BEM", "Cód. Veiculo", false}, {"DESCRICAO_BEM", "Descrição Veiculo", false},
             {"CONTA_CONTABIL", "Conta", false}, {"DESCRICAO_CONTA", "Descrição Conta", false},
             {"CODIGO_OBJETO_CUSTO", "Cód. Obj. Custo", false}, {"DESCRICAO_OBJ_CUSTO", "Descrição Objeto Custo", false},
             {"DESPESA_VALOR", "Valor Despesa", true}})
        Grid->addColumn(campo, titulo)->readOnly = !editavel;
    Grid->view()->columnByFieldName("SELECIONADO")->kind = ui::ColumnKind::CheckBox;
    ui::GridColumn* valor = Grid->view()->columnByFieldName("DESPESA_VALOR");
    valor->footerKind = ui::SummaryKind::Sum;
    valor->footerFormat = " ,0.00;- ,0.00";

    Q_ViagemDespesa->afterOpen = [](data::Dataset& d) {
        if (data::Field* v = d.findField("DESPESA_VALOR")) v->setDisplayFormat("0.00");
    };
    Q_ViagemDespesa->afterPost = [this](data::Dataset&) { AtualizaTotal(); };
    btnLocalizar->onClick = [this] { btnLocalizarClick(); };
    edPesquisa->onExit = [this] {
        if (!edPesquisa->text().empty()) btnLocalizarClick();
    };
    btnGravar->onClick = [this] { btnGravarClick(); };
    btnMarcarTodosImportar->onClick = [this] { Marca(1); };
    btnDesmarcarTodosImportar->onClick = [this] { Marca(0); };
    btnInverterTodosImportar->onClick = [this] { Marca(-1); };
    onShow = [this] { FormShow(); };
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::FormShow() {
    TF_EntryGrid2::FormShow();
    std::vector<std::string> titulos;
    for (ui::GridColumn* c : Grid->columns()) titulos.push_back(c->caption());
    ComboCampo->setItems(titulos);
    ComboCampo->setItemIndex(2);
    ComboBox2->setItemIndex(0);
    lblTotal->setCaption(rtl::formatFloat(",0000000000.00", 0));
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnLocalizarClick() {
    int i = ComboCampo->itemIndex();
    if (i < 0 || i >= int(Grid->columns().size())) return;
    const std::string campo = Grid->columns()[size_t(i)]->fieldName;
    ui::BusyCursor espera;
    std::string texto = rtl::trim(edPesquisa->text());
    if (texto.empty()) {
        AplicaFiltro("");
        return;
    }
    data::Field* f = Q_ViagemDespesa->findField(campo);
    std::string valor = texto;
    if (f && f->dataType() != data::FieldType::String) {
        double n = 0;
        if (!rtl::tryStrToFloat(texto, n)) {
            ui::messageDlg("Valor Inválido!", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
        valor = rtl::floatToStr(n);
    }
    valor = rtl::upperAccents(rtl::trim(valor));
    std::string op = ComboBox2->text();
    std::string condicao;
    if (op == "Contendo") {
        condicao = "UPPER(" + campo + ") LIKE '%' || :PESQUISA || '%'";
    } else if (op == "Iniciado") {
        condicao = "UPPER(" + campo + ") LIKE :PESQUISA || '%'";
    } else if (op == "Finalizado") {
        condicao = "UPPER(" + campo + ") LIKE '%' || :PESQUISA";
    } else {
        static const char* const kOperadores[] = {"=", "<", "<=", ">", ">=", "<>"};
        bool conhecido = false;
        for (const char* o : kOperadores) conhecido = conhecido || op == o;
        if (!conhecido) return;
        condicao = "UPPER(" + campo + ") " + op + " :PESQUISA";
    }
    AplicaFiltro(condicao);
    if (data::QueryParam* p = Q_ViagemDespesa->params().find("PESQUISA");
        p && (p->value().isNull() || data::valueAsString(p->value()) != valor)) {
        Q_ViagemDespesa->close();
        p->setValue(Value(valor));
        Q_ViagemDespesa->open();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::Marca(int como) {
    for (int r : Grid->view()->displayRows()) {
        Q_ViagemDespesa->setRecNo(r + 1);
        long long s = Q_ViagemDespesa->fieldByName("SELECIONADO").asInteger();
        long long novo = como < 0 ? (s == 1 ? 0 : 1) : como;
        if (novo == s) continue;
        Q_ViagemDespesa->edit();
        Q_ViagemDespesa->fieldByName("SELECIONADO").setInteger(novo);
        Q_ViagemDespesa->post();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::AtualizaTotal() {
    double total = 0;
    int sel = Q_ViagemDespesa->fieldByName("SELECIONADO").index();
    int val = Q_ViagemDespesa->fieldByName("DESPESA_VALOR").index();
    for (int r = 0; r < Q_ViagemDespesa->recordCount(); ++r) {
        Value s = Q_ViagemDespesa->valueAt(r, sel), v = Q_ViagemDespesa->valueAt(r, val);
        if (!s.isNull() && data::valueAsFloat(s) == 1 && !v.isNull()) total += data::valueAsFloat(v);
    }
    lblTotal->setCaption(rtl::formatFloat(",00000000.00", total));
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnGravarClick() {
    struct Fecha {
        TF_Nota_Entrada_Detalhe_Item_Despesa_Novo& j;
        ~Fecha() { j.close(); }
    } fecha{*this};
    if (Q_ViagemDespesa->state() != data::DatasetState::Browse) Q_ViagemDespesa->post();
    Q_ViagemDespesa->first();
    while (!Q_ViagemDespesa->eof()) {
        if (Q_ViagemDespesa->fieldByName("SELECIONADO").asInteger() == 1) {
            std::int64_t chave = U_KALDO::ProximoSequencial("KALDO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA");
            data::Query q;
            q.sql = {"/*PRG #1757*/ INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA,",
                     "       SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO,",
                     "       CODIGO_EMPENHO, VALOR, ID_BEM, QUANTIDADE_COMBUSTIVEL)",
                     " VALUES (:id, :nota, :material, :almoxarifado, :objeto, :empenho, :valor, :bem, :quantidade)"};
            q.paramByName("id").setValue(Value(double(chave)));
            q.paramByName("nota").setValue(item_.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
            q.paramByName("material").setValue(item_.fieldByName("CODIGO_MATERIAL").value());
            q.paramByName("almoxarifado").setValue(item_.fieldByName("CODIGO_ALMOXARIFADO").value());
            q.paramByName("objeto").setValue(Q_ViagemDespesa->fieldByName("CODIGO_OBJETO_CUSTO").value());
            q.paramByName("empenho").setValue(U_KALDO::RetornaCampo(
                "KALDO_GER.EMPENHO", "CODIGO_EMPENHO", "CODIGO_CONTA_CONTABIL", "",
                Q_ViagemDespesa->fieldByName("CODIGO_CONTA_CONTABIL").value()));
            q.paramByName("valor").setValue(Q_ViagemDespesa->fieldByName("DESPESA_VALOR").value());
            q.paramByName("bem").setValue(Q_ViagemDespesa->fieldByName("ID_BEM").value());
            q.paramByName("quantidade").setValue(Q_ViagemDespesa->fieldByName("QUANTIDADE").value());
            q.execSql();
            Q_ViagemDespesa->edit();
            Q_ViagemDespesa->fieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").setValue(Value(double(chave)));
            Q_ViagemDespesa->post();
        }
        Q_ViagemDespesa->next();
    }
    Q_ViagemDespesa->applyUpdates();
    Q_ViagemDespesa->commitUpdates();
}
