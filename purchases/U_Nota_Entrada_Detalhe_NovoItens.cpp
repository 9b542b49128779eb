// What the purchase-invoice window owns of its items: the rules of every item save, the
// check of an item's cost distribution, the list's formats and defaults, and the DIFAL
// titles of an invoice left without items.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/RegrasItemNota.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

// A missing field and a null one both read as 0, so a rule can ask for a column the dataset may
// lack and still compare or add the result without a test of its own.
double numero(const data::Field* f) { return !f || f->isNull() ? 0.0 : f->asFloat(); }
// The same reading for a value that comes from a lookup or from campo(). A flag left null
// therefore behaves as switched off wherever the rules compare it with 0 or 1.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// A name without a field in the dataset is skipped, so a mask list may be wider than the SELECT.
// Only the display changes; the stored value keeps its full precision.
void formato(data::Dataset& d, const char* mascara, std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (data::Field* f = d.findField(c)) f->setDisplayFormat(mascara);
}

} // namespace

// Runs before the list is first opened, since the SQL, the cached mode and the after-open formats
// are set here. SELECIONADO is the constant 0 in the SELECT, so every reopening drops the ticks.
// The columns ending in 1, such as LIBERADO_VALOR_IPI_NFE1, are copies of the release flags with
// null read as 0. ALIQUOTAESTADOORIGEM fills an empty origin rate: with an internal rate of 18 and
// a difference of 6 it gives 12, while an origin rate already stored is shown as it is.
void TF_Nota_Entrada_Detalhe_Novo::ligaItens() {
    // the list with its selection column and the names it shows
    Q_Item_Entrada->sql = {
        "/*PRG# 1754*/ SELECT 0 SELECIONADO, I.*,",
        // a customer's return names the returned product as it was billed (or exported)
        "       NVL((SELECT CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.CONTAINER_PRODUTO CP",
        "                                       JOIN KALDO_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER",
        "                                       JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV B2 ON B2.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
        "                                      WHERE CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "                                        AND B2.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA)",
        "                        THEN P.DESCRICAO_EXPORTACAO ELSE P.DESCRICAO_FATURAMENTO END",
        "              FROM KALDO_VEN.PRODUTO P",
        "             WHERE P.SEQUENCIAL_PRODUTO = (SELECT MIN(BI.SEQUENCIAL_PRODUTO)",
        "                                            FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
        "                                            JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI",
        "                                              ON BI.ID_BOLETIM_OCORRENCIA = B.ID_BOLETIM_OCORRENCIA_DEV",
        "                                            JOIN KALDO_VEN.PRODUTO PB ON PB.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO",
        "                                           WHERE B.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
        "                                             AND PB.CODIGO_MATERIAL = I.CODIGO_MATERIAL)),",
        "           M.DESCRICAO) NOME_MATERIAL,",
        "       M.CODIGO_UNIDADE_MEDIDA UNIDADE_ESTOQUE,",
        "       A.DESCRICAO NOME_ALMOXARIFADO, BA.DESCRICAO DESC_AGREGADO,",
        "       SUBSTR(LPAD(I.CODIGO_MATERIAL, 6, '0') || ' - ' || M.DESCRICAO, 1, 200) MATERIAL,",
        "       SUBSTR(LPAD(I.CODIGO_ALMOXARIFADO, 4, '0') || ' - ' || A.DESCRICAO, 1, 50) ALMOXARIFADO,",
        "       NVL(I.LIBERADO_VALOR_ICMS_NFE, 0) LIBERADO_VALOR_ICMS_NFE1, NVL(I.LIBERADO_VALOR_IPI_NFE, 0) LIBERADO_VALOR_IPI_NFE1,",
        "       NVL(I.LIBERADO_VALOR_PIS_NFE, 0) LIBERADO_VALOR_PIS_NFE1,",
        "       NVL(I.LIBERADO_VALOR_COFINS_NFE, 0) LIBERADO_VALOR_COFINS_NFE1, NVL(I.LIBERADO_VALOR_ISS, 0) LIBERADO_VALOR_ISS1,",
        "       NVL(I.LIBERA_VALOR_DESONERACAO, 0) LIBERA_VALOR_DESONERACAO1,",
        "       KALDO_MAT.CUSTO_MEDIO(I.CODIGO_MATERIAL, SYSDATE, N.CODIGO_EMPRESA) CUSTO_MEDIO,",
        "       NVL((SELECT SUM(PR.VALOR) FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO PR",
        "             WHERE PR.SEQUENCIAL_ITEM_ENTRADA = I.SEQUENCIAL_ITEM_ENTRADA AND PR.TIPO = 'P'), 0)",
        "         PREV_VALOR_PROCESSO_PRINCIPAL,",
        "       NVL((SELECT SUM(PR.VALOR) FROM KALDO_MAT.ITEM_ENTRADA_PROCESSO PR",
        "             WHERE PR.SEQUENCIAL_ITEM_ENTRADA = I.SEQUENCIAL_ITEM_ENTRADA AND PR.TIPO = 'A'), 0)",
        "         PREV_VALOR_PROCESSO_ADICIONAL,",
        "       0 PREV_TOTAL_PRINCIPAL, 0 PREV_TOTAL_ADICIONAL, 0 PREV_TOTAL_GERAL,",
        // descriptions of the item's tax codes
        "       (SELECT NO.NOME FROM KALDO_MAT.NATUREZA_OPERACAO NO",
        "         WHERE NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO) DESCRICAO_NATUREZA_OPERACAO,",
        "       (SELECT ST.DESCRICAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA ST",
        "         WHERE ST.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA) DESCRICAO_SITUACAO_TRIBUTARIA,",
        "       (SELECT SI.DESCRICAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI SI",
        "         WHERE SI.CODIGO_SITUACAO_IPI = I.SITUACAO_TRIBUTARIA_IPI) DESCRICAO_SITUACAO_IPI,",
        "       (SELECT SP.DESCRICAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SP",
        "         WHERE SP.CODIGO_SITUACAO_PIS_COFINS = I.SITUACAO_TRIBUTARIA_PIS AND SP.OPERACAO = 'E')",
        "         DESCRICAO_SITUACAO_PIS_COFINS,",
        "       (SELECT BC.DESCRICAO FROM KALDO_FIS.BASE_CREDITO_PIS_COFINS BC",
        "         WHERE BC.CODIGO_CREDITO = I.CODIGO_BASE_CREDITO) DESCRICAO_BASE_CREDITO,",
        "       (SELECT TC.DESCRICAO FROM KALDO_FIS.TIPO_CREDITO_PIS_COFINS TC",
        "         WHERE TC.CODIGO_CREDITO = I.CODIGO_TIPO_CREDITO) DESCRICAO_TIPO_CREDITO,",
        // the social-security withholding's tax type and service classification
        "       (SELECT TI.DESCRICAO FROM KALDO_FIS.TIPO_IMPOSTO TI",
        "         WHERE TI.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO) DESCRICAO_TIPO_IMPOSTO,",
        "       (SELECT TI.PERMITIR_ALIQUOTAS_DIVERSAS FROM KALDO_FIS.TIPO_IMPOSTO TI",
        "         WHERE TI.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO) PERMITIR_ALIQUOTAS_DIVERSAS,",
        "       (SELECT RS.DESCRICAO FROM KALDO_FIS.V_REINF_CLASSIFICACAO_SERVICOS RS",
        "         WHERE RS.CODIGO = TO_CHAR(I.CODIGO_TIPO_SERVICO)) DESCRICAO_TIPO_SERVICO,",
        "       N.CODIGO_FORNECEDOR,",
        // the origin state's rate a positive rate difference leaves below the internal rate
        "       CASE WHEN NVL(I.DIFERENCIAL_ALIQUOTA, 0) > 0 AND I.ALIQUOTA_ESTADO_ORIGEM IS NULL",
        "             AND NVL(I.ALIQUOTA_ICMS_INTERNO, 0) > 0 THEN I.ALIQUOTA_ICMS_INTERNO - I.DIFERENCIAL_ALIQUOTA",
        "            ELSE I.ALIQUOTA_ESTADO_ORIGEM END ALIQUOTAESTADOORIGEM",
        "  FROM KALDO_MAT.ITEM_ENTRADA I",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "  LEFT JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO",
        "  LEFT JOIN KALDO_FIS.BEM BA ON BA.CODIGO_BEM = I.CODIGO_AGREGADO",
        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND I.CODIGO_MATERIAL > 0 AND I.CODIGO_ALMOXARIFADO > 0 AND I.SEQUENCIAL_NOTA_ENTRADA > 0",
        " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA"};
    // posts stay in the cache: an item is written by its after-post, a tick never
    Q_Item_Entrada->setCachedUpdates(true);
    // The view is opened to editing and the columns it has so far are locked one by one. The tick
    // column is added after this loop and so stays editable; adding it earlier would lock it too.
    grd_ItensEntrada->view()->readOnly = false;
    for (ui::GridColumn* c : grd_ItensEntrada->view()->columns()) c->readOnly = true;
    colSelecionado = grd_ItensEntrada->addColumn("SELECIONADO", " ");
    colSelecionado->kind = ui::ColumnKind::CheckBox;
    colSelecionado->setIndex(0);
    // Ticking goes through the grid's editor, which reports here; the buttons that mark the whole
    // list write the field directly and set vSelecao themselves.
    colSelecionado->onChange = [this] { view_ItensEntradaSELECIONADOPropertiesEditValueChanged(); };
    DS_Item_Entrada->onStateChange = [this](data::DataSource&) { DS_Item_EntradaStateChange(); };
    b_MarcarTodos = create<ui::Button>("b_MarcarTodos", Panel7, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", Panel7, "Desmarcar Todos");
    b_MarcarTodos->onClick = [this] { b_MarcarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    cbCampoPesq = create<ui::ComboBox>("cbCampoPesq", GroupBox2);
    cbCampoPesq->setItems({"Código", "Descrição"});
    cbCampoPesq->style = ui::ComboStyle::DropDownList;
    // The key arrives by reference, and zeroing it swallows what is typed, so the choice changes
    // only by picking from the list.
    cbCampoPesq->onKeyPress = [](char32_t& k) { k = 0; };
    // Both names point to the same edit box, so the handlers given to edtPesq below act on
    // edtPesquisaItem.
    edtPesq = edtPesquisaItem;
    // Text typed for one kind of search has no meaning for the other, so it is cleared. If that
    // fires the edit's own change event, edtPesqChange returns at once on the empty text.
    cbCampoPesq->onChange = [this] {
        edtPesq->setText("");
        if (edtPesq->canFocus()) edtPesq->setFocus();
    };
    edtPesq->onChange = [this] { edtPesqChange(); };
    // a new current item starts with every group row folded
    Q_Item_Entrada->beforeScroll = [this](data::Dataset&) { grd_ItensEntrada->view()->fullCollapse(); };
    // Each edit or insert starts out as a real change of the item. Code that only ticks a row has
    // to raise vSelecao after the edit has begun, or this handler would put it back to false.
    Q_Item_Entrada->beforeEdit = [this](data::Dataset&) { vSelecao = false; };
    Q_Item_Entrada->beforeInsert = [this](data::Dataset&) { vSelecao = false; };
    Q_Item_Entrada->afterInsert = [this](data::Dataset& d) { Q_Item_EntradaAfterInsert(d); };
    // an invoice left without items loses its DIFAL titles
    Q_Item_Entrada->afterDelete = [this](data::Dataset& d) {
        // The count is of the rows left in the list. In b_exclui_itemClick this event belongs to
        // deleteRecord, so the titles go before that item's deletion is sent to the database.
        if (d.recordCount() == 0) ExcluiTitulosDifal(campo("CODIGO_EMPRESA"), chaveNota());
    };
    b_add_item->setHint("Adiciona registro ");
    b_modifica_item->setHint("Modifica registro ");
    b_exclui_item->setHint("Exclui registro ");
    PopupMenu6 = create<ui::Menu>("PopupMenu6");
    Adiciona3 = PopupMenu6->addItem("Adiciona3", "Adiciona");
    Modifica3 = PopupMenu6->addItem("Modifica3", "Modifica");
    Exclui3 = PopupMenu6->addItem("Exclui3", "Exclui");
    // The menu presses the buttons instead of calling the routines, so a menu choice and a button
    // press follow one path with the same checks.
    Adiciona3->onClick = [this] { b_add_item->click(); };
    Modifica3->onClick = [this] { b_modifica_item->click(); };
    Exclui3->onClick = [this] { b_exclui_item->click(); };
    grd_ItensEntrada->setPopupMenu(PopupMenu6);
    // Masks belong to the field objects, which exist once the dataset is open, so they are applied
    // again at each opening.
    Q_Item_Entrada->afterOpen = [](data::Dataset& d) {
        formato(d, "###,###,##0.00",
                {"VALOR_TOTAL", "VALOR_IPI", "VALOR_MERCADORIA", "ICMS", "IPI", "PERCENTUAL_DESCONTO", "VALOR_DESCONTO",
                 "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_ICMS_NFE", "BASE_CALCULO_ICMS", "VALOR_FRETE",
                 "VALOR_IPI_NFE", "BASE_CALCULO_IPI", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE",
                 "BASE_CALCULO_PIS", "BASE_CALCULO_ISS", "VALOR_ISS", "DESPESAS_ACESSORIAS", "BASE_CALCULO_ICMS_ST_RETIDO",
                 "DESCONTO_NOTA", "VALOR_ICMS_ST_RETIDO", "DIFERENCIAL_ALIQUOTA", "VALOR_ICMS_DESTACADO_NFE",
                 "PERCENTUAL_ACRESCIMO", "VALOR_ACRESCIMO", "VALOR_BASE_DEPRECIACAO_BEM", "VALOR_DEPRECIACAO_ACUMULADA",
                 "DESPESAS_ADUANEIRAS", "IOF", "BASE_CALCULO_IMPORTACAO", "VALOR_IMPOSTO_IMPORTACAO",
                 "IMPRIME_OBS_VALOR_ICMS", "IMPRIME_OBS_BASE_CALCULO_ICMS", "DIFAL_BASE_ICMS_DESTINO",
                 "DIFAL_VALOR_ICMS_INICIO", "DIFAL_VALOR_ICMS_DESTINO", "DIFAL_VALOR_COMBATE_POBREZA",
                 "BASE_DIFERENCIAL_ALIQUOTA", "VALOR_DESONERACAO", "VALOR_DIFERENCIAL_ALIQUOTA"});
        formato(d, "#0.00", {"ALIQUOTA_ICMS_ST", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ISS", "ALIQUOTA_ICMS_ST_RETIDO",
                             "ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_ESTADO_ORIGEM", "CREDITO_PRESUMIDO_PIS_COFINS",
                             "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO", "IMPORT_VALOR_ADICIONAL_RENOV",
                             "DIFAL_ALIQUOTA_ICMS_DESTINO", "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
                             "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_PERCENTUAL_POBREZA", "ALIQUOTA_DESONERACAO"});
        // Four decimals keep small contribution rates apart: 0.65 shows as 0.6500, where the
        // two-decimal mask above would hide a third or fourth digit.
        formato(d, "#0.0000", {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"});
        formato(d, ",0.0000", {"QUANTIDADE_UND", "ICMS_DIFERIDO"});
        formato(d, "###,###,##0.0000", {"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS", "ALIQUOTA_REDUCAO_ICMS_ST"});
        // Unit prices carry seven decimals because rounding them to cents on screen would no
        // longer explain the item's total: 1000 units at 0.0123456 make 12.3456, not 10.00.
        formato(d, "###,##0.0000000", {"VALOR_UNITARIO"});
        formato(d, ",0.0000000", {"VALOR_UNITARIO_ITEM"});
        formato(d, "###,##0.000000", {"CUSTO_MEDIO"});
        formato(d, ",0.00", {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "TAXA_DEPRECIACAO_BEM",
                             "VALOR_ORIGINAL_CIAP_BEM"});
        formato(d, ",0.000", {"VALOR_BASE_CIAP_BEM"});
        // The mask is picked once per opening, from the row current at that moment, and serves the
        // whole column. With a composition 2.5 shows two decimals; without one, or without the
        // POSSUI_COMPOSICAO column, it shows no decimals.
        if (data::Field* caixa = d.findField("QUANTIDADE_CAIXA"))
            caixa->setDisplayFormat(numero(d.findField("POSSUI_COMPOSICAO")) != 0 ? ",0.00" : ",0");
    };
    // a foreign invoice's item without an IPI situation takes "003"
    Q_Item_Entrada->afterEdit = [this](data::Dataset& d) {
        // Done after the edit starts because a field takes a value only while its record is being
        // edited. A code already present is kept. An invoice with no country reads as 0, which
        // differs from 55, so it also passes the first test.
        if (numero(campo("CODIGO_PAIS")) != 55 && paisEmpresa() != 5860 && d.fieldByName("SITUACAO_TRIBUTARIA_IPI").isNull())
            d.fieldByName("SITUACAO_TRIBUTARIA_IPI").setString("003");
    };
}

// Answers 0 when the configuration has no such column or holds null. Callers compare the result
// with 5860, so an unknown country is treated like any other country that is not 5860.
int TF_Nota_Entrada_Detalhe_Novo::paisEmpresa() const {
    data::Field* f = browser_.Q_ConfigKaldo->findField("CODIGO_PAIS_EMPRESA");
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

// Expects the item to be in edit or insert, as it writes into its fields. The steps depend on
// their order: the model is looked up with the brand id found just before it, and the substitution
// fields are normalised before their unused group is emptied. A refusal leaves by rtl::Abort,
// which stops the post before the item is written, although fields set by earlier steps keep their
// new values in the record being edited.
void TF_Nota_Entrada_Detalhe_Novo::BeforePostItemEntrada(data::Dataset& item, const ItemJanela& janela) {
    auto f = [&](const char* nome) -> data::Field& { return item.fieldByName(nome); };
    // 1. the stock quantity
    double convertida = numero(valor({"/*PRG# 1754*/ SELECT KALDO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA(",
                                      "  :material, :quantidade, :unidade) FROM DUAL"},
                                     {{"material", f("CODIGO_MATERIAL").value()},
                                      {"quantidade", f("QUANTIDADE_UND").value()},
                                      {"unidade", f("UNIDADE_ENTRADA").value()}}));
    // A conversion that yields null or 0 is taken as having no answer, and the quantity typed as
    // converted is used. With a result of 24 the stock quantity is 24; with 0 and
    // QUANTIDADE_CONVERSAO at 12 it is 12.
    if (convertida > 0) f("QUANTIDADE").setFloat(convertida);
    else f("QUANTIDADE").setValue(f("QUANTIDADE_CONVERSAO").value());
    // 2. a changed item keeps the quantity of its lots
    if (f("UTILIZA_LOTE_VALIDADE").asString() == "S" && item.state() == data::DatasetState::Edit && !janela.ClickAdiciona) {
        // Only a change of an existing item gets here. A new one, or one being added through the
        // window, is let through because its lots may still have to be entered.
        data::Query total("Data_Base");
        total.sql = SqlTotalLoteItem();
        total.paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        total.open();
        double lotes = numero(total.findField("QUANTIDADE"));
        // The lots are compared with QUANTIDADE_UND, the quantity in the entry unit, and not with
        // the stock quantity computed above. An item without lots sums to 0 and so differs from
        // any other quantity.
        if (lotes != numero(&f("QUANTIDADE_UND"))) {
            // During the hidden import nobody can answer a dialog, so the difference is logged
            // under the integration protocol and the save goes on. In the window the same
            // difference stops it.
            if (ImportacaoMultiCTeOculta) {
                browser_.GravaLogErroMultiCTE(browser_.tela().Q_MultiCTE->fieldByName("PROTOCOLO_INTEGRACAO").asString(),
                                              "Multi CTe importado com inconsistências.");
            } else {
                ui::messageDlg("Quantidade da Nota divergente da Quantidade do Lote!", ui::MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
        }
    }
    // 3. the asset's brand and model by their codes
    if (!f("CODIGO_MARCA_BEM").isNull())
        f("ID_MARCA_BEM").setValue(U_KALDO::RetornaCampo("KALDO_FIS.MARCA_BEM", "ID_MARCA_BEM", "CODIGO_MARCA_BEM", "",
                                                         f("CODIGO_MARCA_BEM").value()));
    // The code is searched within the brand, so ID_MARCA_BEM must already hold the id resolved
    // above. An empty code skips the lookup and leaves the model id as it was.
    if (!f("CODIGO_MODELO_BEM").isNull())
        f("ID_MODELO_BEM").setValue(valor({"/*PRG# 1754*/ SELECT ID_MODELO_BEM FROM KALDO_FIS.MODELO_BEM",
                                           " WHERE CODIGO_MODELO_BEM = :codigo AND ID_MARCA_BEM = :marca"},
                                          {{"codigo", f("CODIGO_MODELO_BEM").value()}, {"marca", f("ID_MARCA_BEM").value()}}));
    // 4. an item that becomes a fixed asset
    TF_Nota_Entrada_Detalhe_Item_Novo* itemJanela = janelaItem();
    // Either source is enough: the flag handed in by the caller or the one of an open item window.
    // The item can also be saved with no window, hence the null tests before its controls are
    // touched.
    if (janela.controlePatrimonial || (itemJanela && itemJanela->controle_patrimonial == 1)) {
        if (itemJanela) {
            // Once the item has its asset, CODIGO_BEM is filled and the edit and its button are
            // closed, with the menu colour showing it. Without one they open again.
            bool semBem = f("CODIGO_BEM").isNull();
            itemJanela->tela().DBEdit29->setEnabled(semBem);
            itemJanela->tela().DBEdit29->setColor(semBem ? ui::clWindow : ui::clMenu);
            itemJanela->tela().SpeedButton8->setEnabled(semBem);
        }
        // The category's setting replaces the item's at every save, so a different value typed in
        // the item does not last. Without a category the item keeps its own, which is 1 for a new
        // item.
        if (!f("ID_CATEGORIA_BEM").isNull())
            f("CALCULAR_DEPRECIACAO").setValue(valor({"/*PRG# 1754*/ SELECT CALCULAR_DEPRECIACAO FROM KALDO_FIS.CATEGORIA",
                                                      " WHERE ID_CATEGORIA = :id"},
                                                     {{"id", f("ID_CATEGORIA_BEM").value()}}));
        // A base amount left from an earlier choice must not survive once the item no longer
        // generates CIAP.
        if (numero(&f("GERAR_CIAP_BEM")) == 0) f("VALOR_BASE_CIAP_BEM").setFloat(0);
    }
    // 5. ICMS substitution, unless the category reimburses it
    Value ressarcimento = valor({"/*PRG# 1754*/ SELECT RESSARCIMENTO_ST FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                 " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // A category whose flag is null counts as not reimbursing, so the checks below are the normal
    // case. With reimbursement the substitution fields are saved just as they were entered.
    if (numero(ressarcimento) == 0) {
        // The item's tax situation decides which of two groups of fields may hold values: the
        // substitution proper when it is 1, the withheld one otherwise. The other group is emptied
        // after the check.
        bool comCredito = numero(valor({"/*PRG# 1754*/ SELECT SUBSTITUICAO_TRIBUTARIA FROM KALDO_FIS.SITUACAO_TRIBUTARIA",
                                        " WHERE CODIGO_SITUACAO_TRIBUTARIA = :s"},
                                       {{"s", f("CODIGO_SITUACAO_TRIBUTARIA").value()}})) == 1;
        purchases::IcmsStItem st;
        st.base = numero(&f("BASE_CALCULO_ICMS_ST"));
        st.aliquota = numero(&f("ALIQUOTA_ICMS_ST"));
        st.reducao = numero(&f("ALIQUOTA_REDUCAO_ICMS_ST"));
        // The value and the format are copied only when filled, so the rule can tell an empty
        // field from a typed 0. The bases, rates and reductions make no such distinction and read
        // null as 0.
        if (!f("VALOR_ICMS_ST").isNull()) st.valor = f("VALOR_ICMS_ST").asFloat();
        if (!f("FORMATO_ICMS_ST_RETIDO").isNull()) st.formato = int(f("FORMATO_ICMS_ST_RETIDO").asInteger());
        st.baseRetido = numero(&f("BASE_CALCULO_ICMS_ST_RETIDO"));
        st.aliquotaRetido = numero(&f("ALIQUOTA_ICMS_ST_RETIDO"));
        st.reducaoRetido = numero(&f("ALIQUOTA_RED_ICMS_ST_RETIDO"));
        st.valorRetido = numero(&f("VALOR_ICMS_ST_RETIDO"));
        // A result means the item is refused, and it carries both the message and the field at
        // fault. No result lets the save go on.
        if (auto recusa = purchases::NormalizaIcmsSt(st, comCredito)) {
            ui::messageDlg(recusa->mensagem, ui::MsgType::Error, ui::Buttons_OK);
            // The callback is optional, as a save without the window has nothing to focus. It must
            // run before the throw, which ends this method.
            if (janela.focaIcmsSt) janela.focaIcmsSt(recusa->campo);
            throw rtl::Abort();
        }
        // The format is cleared to null and not set to 0, because null is what the copy above
        // reads as no format chosen.
        if (comCredito) {
            f("FORMATO_ICMS_ST_RETIDO").clear();
            for (const char* c : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
                f(c).setFloat(0);
        } else {
            // Without the credit the base, rate and reduction go to 0, but the substitution value
            // itself is kept. Writing it back counts on st.valor being filled once NormalizaIcmsSt
            // has accepted the item.
            for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"}) f(c).setFloat(0);
            f("VALOR_ICMS_ST").setFloat(*st.valor);
        }
    }
    // 6. PIS and COFINS go together
    f("SITUACAO_TRIBUTARIA_COFINS").setValue(f("SITUACAO_TRIBUTARIA_PIS").value());
    // These two fields are plain copies, overwritten at each save. A change of rate has to be made
    // in the ALIQUOTA_PERCENTUAL fields or it is lost.
    f("ALIQUOTA_PIS").setValue(f("ALIQUOTA_PERCENTUAL_PIS").value());
    f("ALIQUOTA_COFINS").setValue(f("ALIQUOTA_PERCENTUAL_COFINS").value());
    // With no highlighted ICMS both contributions share one base: with 1000 for PIS and 900 for
    // COFINS, COFINS becomes 1000. When there is highlighted ICMS the COFINS base stays as
    // entered.
    if (numero(&f("VALOR_ICMS_DESTACADO_NFE")) == 0) f("BASE_CALCULO_COFINS").setValue(f("BASE_CALCULO_PIS").value());
}

// The dialogs are kept out of the check itself, so conferenciaRateioItem can be called without
// showing anything. A warning and an error may both appear, and neither decides the outcome: only
// prossegue tells the caller whether to go on.
bool TF_Nota_Entrada_Detalhe_Novo::Verifica_RateioItem(data::Dataset& item) {
    purchases::ConferenciaRateio r = conferenciaRateioItem(item);
    if (!r.aviso.empty()) ui::messageDlg(r.aviso, ui::MsgType::Warning, ui::Buttons_OK);
    if (!r.erro.empty()) ui::messageDlg(r.erro, ui::MsgType::Error, ui::Buttons_OK);
    return r.prossegue;
}

// Collects the figures and leaves the verdict to ConfereRateioItem. The distribution is summed by
// material, warehouse and invoice, not by the item's key, so the pair of material and warehouse is
// what ties its rows to the item. The query has no GROUP BY and thus returns one row even when
// there is no distribution.
purchases::ConferenciaRateio TF_Nota_Entrada_Detalhe_Novo::conferenciaRateioItem(data::Dataset& item) {
    auto f = [&](const char* nome) { return numero(item.findField(nome)); };
    auto rateio = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(SUM(VALOR), 0) TOTAL, SUM(NVL(QUANTIDADE_OS_MANUTENCAO, 0)) OS, COUNT(*) LINHAS",
         "  FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
         " WHERE CODIGO_MATERIAL = :material AND CODIGO_ALMOXARIFADO = :almoxarifado AND SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"material", item.fieldByName("CODIGO_MATERIAL").value()},
         {"almoxarifado", item.fieldByName("CODIGO_ALMOXARIFADO").value()},
         {"nota", chaveNota()}});
    // The values are matched to the struct by position and are all numbers, so the compiler would
    // not notice two of them swapped. A new field in ValoresRateioItem needs its value at the same
    // place here.
    purchases::ValoresRateioItem v{f("VALOR_MERCADORIA"), f("VALOR_TOTAL"), f("DESCONTO_NOTA"), f("VALOR_FRETE"),
                                   f("DESPESAS_ACESSORIAS"), f("VALOR_ICMS_ST"), f("VALOR_ICMS_ST_RETIDO"),
                                   f("QUANTIDADE_CONVERSAO")};
    // The category says whether a direct application must name a maintenance order. Null means it
    // need not.
    Value exige = valor({"/*PRG# 1754*/ SELECT EXIGE_OS_MNT_APLICACAO_DIRETA FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                        {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // Also filled by position: three amounts of the invoice, then whether the order is required,
    // then whether the invoice's situation is "F".
    purchases::NotaRateioItem n{numero(campo("DESCONTOS")), numero(campo("TOTAL_PRODUTOS")), numero(campo("VALOR_SERVICO")),
                                numero(exige) == 1, situacao() == "F"};
    // The row count goes along with the total because a sum of 0 alone cannot tell an item with no
    // distribution from one whose rows add up to 0.
    return purchases::ConfereRateioItem(v, n, rateio->fieldByName("TOTAL").asFloat(), rateio->fieldByName("OS").asFloat(),
                                        rateio->fieldByName("LINHAS").asInteger() > 0);
}

// Takes the company and the invoice as arguments and acts only for a company whose parameter is
// exactly 1. For the others it returns without touching any title.
void TF_Nota_Entrada_Detalhe_Novo::ExcluiTitulosDifal(const Value& empresa, const Value& nota) {
    Value gera = valor({"/*PRG# 1754*/ SELECT NVL(GERAR_TITULO_PAGAR_DIFAL, 0) FROM KALDO_MAT.PARAMETRO_MATERIAIS",
                        " WHERE CODIGO_EMPRESA = :e"},
                       {{"e", empresa}});
    if (numero(gera) != 1) return;
    // The titles are found through the invoice's taxation rows, so those rows must still exist
    // when this runs. Payable titles of the invoice that do not hang from a row of this kind stay.
    executa({"/*PRG# 1754*/ DELETE FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
             "   AND SEQUENCIAL_TRIBUTACAO_ENTRADA IN (SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA",
             "        FROM KALDO_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota",
             "         AND T.CODIGO_TIPO_TRIBUTACAO = 4 AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL AND T.CODIGO_TIPO_IMPOSTO = 1)"},
            {{"nota", nota}});
}

// ---- Selection ticks and the delete button ---------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::DS_Item_EntradaStateChange() {
    // While an item is being changed or added, a tick would land in that same pending record and
    // be posted with it, so the column is closed until the dataset leaves those states.
    data::DatasetState e = Q_Item_Entrada->state();
    colSelecionado->readOnly = e == data::DatasetState::Edit || e == data::DatasetState::Insert;
}

// Tells the post that follows that only the selection changed, so the item is not to be written.
// By now beforeEdit has already run and cannot reset it.
void TF_Nota_Entrada_Detalhe_Novo::view_ItensEntradaSELECIONADOPropertiesEditValueChanged() { vSelecao = true; }

void TF_Nota_Entrada_Detalhe_Novo::b_MarcarTodosClick() { MarcaDesmarcaItens(1); }

void TF_Nota_Entrada_Detalhe_Novo::b_DesmarcarTodosClick() { MarcaDesmarcaItens(0); }

// Walks the rows of the dataset, posting each one to the cache only. Inside this method the
// parameter hides the lookup function of the same name.
void TF_Nota_Entrada_Detalhe_Novo::MarcaDesmarcaItens(int valor) {
    data::Query& q = *Q_Item_Entrada;
    if (!q.active()) return;
    q.disableControls();
    // Taken before the walk moves the cursor, so the user can be put back on the same row at the
    // end.
    int registro = q.recNo();
    // The clean-up sits in a destructor so that it also runs if a post throws; otherwise the grid
    // would stay frozen. The row is restored only if it still exists, and 0, the position in an
    // empty list, is passed over. The controls come back last, so the grid does not show the
    // cursor travelling.
    struct Fim {
        TF_Nota_Entrada_Detalhe_Novo& w;
        data::Query& q;
        int registro;
        ~Fim() {
            if (registro > 0 && q.active() && registro <= q.recordCount()) q.setRecNo(registro);
            q.enableControls();
            w.vSelecao = false;
        }
    } fim{*this, q, registro};
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("SELECIONADO").setInteger(valor);
        // Has to stand between edit and post: beforeEdit resets the flag, and the post needs it
        // raised to be taken as a tick.
        vSelecao = true;
        q.post();
    }
}

// Counts what the grid shows, so a ticked row hidden by a filter is not included. A closed list
// counts as none selected.
int TF_Nota_Entrada_Detalhe_Novo::QuantidadeItensSelecionados() {
    data::Query& q = *Q_Item_Entrada;
    if (!q.active()) return 0;
    int marcados = 0;
    for (int linha : grd_ItensEntrada->view()->filteredRows())
        if (numero(grd_ItensEntrada->view()->value(linha, colSelecionado)) == 1) ++marcados;
    return marcados;
}

// Checks first, then asks, then removes the ticked items one at a time and reloads the lists.
// gravaSemTransacao is called after each item and not once at the end, so the work is not held
// together as a single unit.
void TF_Nota_Entrada_Detalhe_Novo::b_exclui_itemClick() {
    if (!b_exclui_item->enabled() || Q_Item_Entrada->isEmpty()) return;
    data::Query& q = *Q_Item_Entrada;
    int marcados = QuantidadeItensSelecionados();
    // An imported invoice is all or nothing: with 5 items and 4 ticked it is refused. With none
    // ticked the refusal is also this one, as it is tested before the empty selection.
    if (numero(campo("IMPORTADA")) == 1 && marcados != q.recordCount()) {
        ui::messageDlg("Atenção! \r\nSelecione Todos os itens para realizar a exclusão.\r\nNão é permitido excluir "
                       "itens individuais quando a Nota Fiscal for importada por XML",
                       ui::MsgType::Warning, ui::Buttons_OK);
        // The exception also stops whoever called the button, whereas the empty selection and a No
        // below simply return.
        throw rtl::Abort();
    }
    if (marcados == 0) {
        ui::messageDlg("Não há ítens selecionados!", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    if (ui::messageDlg("Deseja excluir todos os registros selecionados?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    q.disableControls();
    struct Fim {
        data::Query& q;
        ~Fim() { q.enableControls(); }
    } fim{q};
    q.first();
    while (!q.eof()) {
        // Only a skipped row needs next(). Deleting already leaves the cursor on the following
        // row, and moving again would jump over it: with rows 1, 2 and 3 ticked, row 2 would be
        // left behind.
        if (numero(q.findField("SELECIONADO")) != 1) {
            q.next();
            continue;
        }
        // Read before the deletion, since afterwards the current record is another item, or none.
        Value chave = q.fieldByName("SEQUENCIAL_ITEM_ENTRADA").value();
        // Two ways to reach the database. With an update object and cached updates the cached
        // deletion is sent by applyUpdates; otherwise the row has gone only from the list and
        // needs its own DELETE.
        bool aplica = q.updateObject() && q.cachedUpdates();
        q.deleteRecord();
        if (aplica) {
            q.applyUpdates();
            // Empties the cache of what was just applied, so the next item's applyUpdates does not
            // send this deletion again.
            q.commitUpdates();
        } else {
            executa({"/*PRG# 1754*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA",
                     " WHERE SEQUENCIAL_ITEM_ENTRADA = :item AND SEQUENCIAL_NOTA_ENTRADA = :nota"},
                    {{"item", chave}, {"nota", chaveNota()}});
        }
        nota_entrada::gravaSemTransacao();
    }
    // The reload is also why the cursor's place is not saved here, unlike in MarcaDesmarcaItens.
    reabreListas();
}

// ---- Search ------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::edtPesqChange() {
    // Runs at every keystroke, so the search narrows as the user types. An empty box leaves the
    // current item where it is.
    std::string t = edtPesq->text();
    if (t.empty() || !Q_Item_Entrada->active()) return;
    data::LocateOptions o{true, true};
    if (cbCampoPesq->text() == "Código") {
        // strtoll leaves the pointer at the first character it could not read. "123" ends at the
        // terminator and is searched; "12a" stops at the a, and the box is cleared without a
        // search.
        char* fim = nullptr;
        long long codigo = std::strtoll(t.c_str(), &fim, 10);
        if (!fim || *fim != '\0') {
            edtPesq->setText("");
            return;
        }
        Q_Item_Entrada->locate("SEQUENCIAL_NOTA_ENTRADA;CODIGO_MATERIAL", {chaveNota(), Value(codigo)}, o);
    } else if (cbCampoPesq->text() == "Descrição") {
        Q_Item_Entrada->locate("SEQUENCIAL_NOTA_ENTRADA;NOME_MATERIAL", {chaveNota(), Value(t)}, o);
    }
}

// A product counts when its flag is 1, or when it is 0 and composition rows exist. A null flag
// meets neither test, as SQL does not take a comparison with null as true. The join may count one
// item more than once, which does not matter because only more than zero is asked.
bool TF_Nota_Entrada_Detalhe_Novo::existemItensCompostos() {
    return numero(valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA I",
                         "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                         " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota",
                         "   AND (P.ROMANEIO_COMPOSICAO = 1 OR (P.ROMANEIO_COMPOSICAO = 0 AND EXISTS (SELECT 1",
                         "        FROM KALDO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)))"},
                        {{"nota", campo("SEQUENCIAL_NOTA_ENTRADA")}})) > 0;
}

// ---- Defaults of a new item ----------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterInsert(data::Dataset& item) {
    // Writes a default only where the dataset has the column. The order of the calls below counts,
    // since a later one replaces what an earlier one put in the same field.
    auto poe = [&](const char* nome, const Value& v) {
        if (data::Field* c = item.findField(nome)) c->setValue(v);
    };
    auto zera = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes) poe(n, Value(0));
    };
    // May be null, as an item can be inserted without the item window. The field defaults are set
    // in both cases; only the work on controls depends on it.
    TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem();
    // Keeps the list's parameter on the current invoice, so the next opening reads the invoice
    // this item belongs to.
    Q_Item_Entrada->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    item.fieldByName("CODIGO_MATERIAL").setReadOnly(false);
    if (janela) {
        janela->tela().b_fornecedor->setEnabled(true);
        janela->tela().DBEdit11->setEnabled(true);
        janela->tela().b_almoxarifado->setEnabled(true);
    }
    // Read once for several defaults further down: the credits, the rate difference and whether
    // the category is an import.
    auto categoria = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT CREDITA_ICMS, CREDITA_IPI, CREDITA_DIFERENCIAL_ALIQUOTA, NVL(IMPORTACAO, 0) IMPORTACAO",
         "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
        {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // With no category found, ICMS is credited and IPI is not. When there is one its flags are
    // copied as they stand, null included.
    poe("CREDITA_ICMS", categoria->isEmpty() ? Value(1) : categoria->fieldByName("CREDITA_ICMS").value());
    poe("CREDITA_IPI", categoria->isEmpty() ? Value(0) : categoria->fieldByName("CREDITA_IPI").value());
    zera({"CREDITA_PIS", "CREDITA_COFINS"});
    poe("SEQUENCIAL_NOTA_ENTRADA", chaveNota());
    // The key is drawn at insert and not at save, so it is known while the item is still being
    // filled. A cancelled insert uses up its number and leaves a gap.
    poe("SEQUENCIAL_ITEM_ENTRADA", Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_ITEM_ENTRADA")));
    // These start at 0 and not null, which the save rules can tell apart: VALOR_ICMS_ST at 0
    // reaches NormalizaIcmsSt as a given value, while the untouched FORMATO_ICMS_ST_RETIDO is not
    // in this list.
    zera({"VALOR_UNITARIO_ITEM", "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "VALOR_MERCADORIA",
          "APLICACAO_DIRETA", "VALOR_BASE_DEPRECIACAO_BEM", "VIDA_UTIL_BEM", "TAXA_DEPRECIACAO_BEM",
          "VALOR_DEPRECIACAO_ACUMULADA", "VALOR_BASE_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM", "GERAR_CIAP_BEM",
          "CREDITA_ICMS_ST", "BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST", "VALOR_ICMS_ST",
          "DESPESAS_ACESSORIAS", "TRIBUTACAO_ALTERADA_MANUAL", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "CREDITO_PRESUMIDO_PIS_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS",
          "VALOR_ISS", "ALIQUOTA_ISS", "BASE_CALCULO_ISS", "BASE_CALCULO_IMPORTACAO", "VALOR_IMPOSTO_IMPORTACAO",
          "DESPESAS_ADUANEIRAS", "IOF", "DESTACA_IPI_BASE_CALCULO_ICMS", "DESCONTO_NOTA", "VALOR_ICMS_ST_RETIDO",
          "IMPRIME_OBS_LIVROS"});
    // Holds until the item gets an asset category; for an item under asset control the save then
    // takes the category's own setting.
    poe("CALCULAR_DEPRECIACAO", Value(1));
    // Unlike the ICMS and IPI credits, this one has no fallback: without a category it stays null.
    poe("CREDITA_DIFERENCIAL_ALIQUOTA",
        categoria->isEmpty() ? Value() : categoria->fieldByName("CREDITA_DIFERENCIAL_ALIQUOTA").value());
    zera({"IMPORT_VALOR_ADICIONAL_RENOV"});
    poe("TPVIA_TRANSPORTE_INTERMEDIARIO", Value(1));
    poe("IMPORT_TIPO_INTERMEDIADOR", Value(1));
    // The names ending in 1 are the aliases of the list's SELECT, not the table's own columns, so
    // renaming one there means renaming it here. An unknown name would be skipped without notice.
    zera({"NAO_CONSIDERA_DESCONTO", "LIBERADO_VALOR_ICMS_NFE1", "LIBERADO_VALOR_IPI_NFE1", "LIBERADO_VALOR_PIS_NFE1",
          "LIBERADO_VALOR_COFINS_NFE1", "LIBERADO_VALOR_ISS1", "LIBERA_RETENCAO_PRINCIPAL", "LIBERA_RETENCAO_ADICIONAL",
          "BASE_DIFERENCIAL_ALIQUOTA", "LIBERA_BASE_DIF_ALIQUOTA", "ICMS_DIFERIDO", "ALIQUOTA_DESONERACAO",
          "VALOR_DESONERACAO", "LIBERA_VALOR_DESONERACAO1", "VALOR_ICMS_DESTACADO_NFE", "ALIQUOTA_ESTADO_ORIGEM",
          "VALOR_DIFERENCIAL_ALIQUOTA"});
    double pais = numero(campo("CODIGO_PAIS"));
    // Together with the test near the end: a company in 5860 gets "003" whatever the invoice's
    // country. For other companies an invoice from 55 leaves the field alone, and one from another
    // country gets "003".
    if (pais != 55 && paisEmpresa() != 5860) poe("SITUACAO_TRIBUTARIA_IPI", Value(std::string("003")));
    if (!categoria->isEmpty() && numero(categoria->findField("IMPORTACAO")) == 1) {
        // The radio group is set by hand along with the field, so the window shows the same choice
        // the record holds.
        poe("TIPO_DI", Value(0));
        if (janela) janela->tela().cxDBRadioGroup2->setItemIndex(0);
    }
    // the invoice's last item lends its operation nature and ICMS situation
    auto ultimo = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA FROM KALDO_MAT.ITEM_ENTRADA",
         " WHERE SEQUENCIAL_ITEM_ENTRADA = (SELECT MAX(SEQUENCIAL_ITEM_ENTRADA) FROM KALDO_MAT.ITEM_ENTRADA",
         "                                   WHERE SEQUENCIAL_NOTA_ENTRADA = :nota)"},
        {{"nota", chaveNota()}});
    // The lookup reads the table, where the item being inserted has not been written yet, so it
    // finds the last saved one. On an invoice's first item it finds nothing and both fields keep
    // what they had.
    if (!ultimo->isEmpty()) {
        if (!ultimo->fieldByName("CODIGO_NATUREZA_OPERACAO").isNull()) {
            poe("CODIGO_NATUREZA_OPERACAO", ultimo->fieldByName("CODIGO_NATUREZA_OPERACAO").value());
            // Setting the field from code does not make the user leave the edit, so its exit
            // routine is called directly. The defaults below come later and win over anything it
            // may put in the same fields.
            if (janela) janela->DBEdit18Exit();
        }
        if (!ultimo->fieldByName("CODIGO_SITUACAO_TRIBUTARIA").isNull())
            poe("CODIGO_SITUACAO_TRIBUTARIA", ultimo->fieldByName("CODIGO_SITUACAO_TRIBUTARIA").value());
    }
    // Both contributions start with the same code, in keeping with the save, which copies the PIS
    // situation over the COFINS one.
    poe("SITUACAO_TRIBUTARIA_PIS", Value(std::string("70")));
    poe("SITUACAO_TRIBUTARIA_COFINS", Value(std::string("70")));
    if (paisEmpresa() == 5860) poe("SITUACAO_TRIBUTARIA_IPI", Value(std::string("003")));
    poe("PREV_POSSUI_CONTRIBUICAO", Value(0));
    if (janela) {
        TelaItemEntrada& t = janela->tela();
        // Controls keep their state from one item to the next, so the edit is explicitly opened
        // for the new item instead of trusting how the last one left it.
        t.DBEdit1->setReadOnly(false);
        t.DBEdit1->setEnabled(true);
        t.DBEdit1->setColor(ui::clWindow);
        t.b_fornecedor->setEnabled(true);
        // The intermediary's controls show only for the second and third options of the group. The
        // first, at index 0, hides them, and so does no choice at all, at -1.
        bool intermediario = t.rgTipoIntermediador->itemIndex() == 1 || t.rgTipoIntermediador->itemIndex() == 2;
        for (ui::Control* c : std::initializer_list<ui::Control*>{t.lbIntermediador, t.DBIntermediador,
                                                                  t.b_Intermediador, t.DBTxtIntermediador})
            c->setVisible(intermediario);
    }
}
