/*
 * Exports the stored XML of selected purchase invoices to files under the base path configured for
 * a company. AtualizaDados loads the companies, takes over the one chosen in the invoice window
 * and has reabreNotas fetch the invoices of the period. Ticks live in the CHECK column in memory,
 * set by the grid or by Marca, and B_GravaClick writes a file per ticked row and clears the ticks.
 * The current row of Q_Empresa is shared state: the path shown and the path and CGC used for the
 * export are read from it, so it has to follow the combo.
 */
#include "purchases/U_Nota_Entrada_ExportarXml.h"

#include <filesystem>

#include "framework/routines/Controles.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Manifestacao.h"
#include "purchases/U_Nota_Entrada_Novo.h"

using data::Value;

TF_Nota_Entrada_ExportarXml::TF_Nota_Entrada_ExportarXml(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Exportar XML");
    setName("F_Nota_Entrada_ExportarXml");
    // The window only exports, so the inherited button and menu item for a new record are hidden
    // and the save button is given the export instead.
    B_Novo->setVisible(false);
    Novo1->visible = false;
    B_Grava->setCaption("Exportar");
    B_Grava->setHint("Exportar XML para a Caminho configurado nos Parâmetros Fiscais");
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Grava->setTag(0);
    B_Sair->setTag(1);

    Q_Empresa = create<data::Query>("Q_Empresa");
    // The added row 0 stands for all companies and has neither CAMINHO_BASE nor CGC. The left join
    // keeps companies without a configured path in the list; their path is null.
    Q_Empresa->sql = {"/* PRG# 1753 */ SELECT E.CODIGO_EMPRESA,",
                      "       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,",
                      "       PL.CAMINHO_BASE, E.CGC",
                      "  FROM KALDO_FIS.EMPRESA E",
                      "  LEFT JOIN KALDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
                      " WHERE KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                      "UNION ALL SELECT 0, '<Todas>', NULL, NULL FROM DUAL",
                      " ORDER BY 2"};
    DS_Empresa = create<data::DataSource>("DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);

    Q_Nota_Entrada = create<data::Query>("Q_Nota_Entrada");
    // CHECK is quoted because it is a reserved word in Oracle. The inner join on the highest
    // ID_MDE_XMLNFE leaves out invoices without a stored XML and yields one row for a key stored
    // several times: with ids 10, 14 and 21, only 21 is used. The last manifest event is picked
    // the same way, but through a left join, so an invoice without events stays. Company 0 lifts
    // the company condition, yet EMPRESAS_PERMITIDAS still limits the result.
    Q_Nota_Entrada->sql = {
        "/* PRG# 1753 */ SELECT N.*, 0 \"CHECK\",",
        "       NVL(MD.CODIGO_MODELO, MC.CODIGO_MODELO) CODIGO_MODELO_DOCUMENTO,",
        "       DECODE(NF.EMITENTE, 0, KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO, 'NF'),",
        "              KALDO_NFE.DESCRICAO_SITUACAO(N.SITUACAO, 'NE')) DESC_SITUACAO,",
        "       DECODE(NF.EMITENTE, 0, KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), NULL) DESC_FORMA_EMISSAO,",
        "       NVL2(F.CGC, N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) CODIGO_CLIENTE_FORNECEDOR,",
        "       NVL2(F.CGC, F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) NOME_CLIENTE_FORNECEDOR,",
        "       NVL2(NF.ID_NOTA_FISCAL, NF.USUARIO_CRIACAO || ' ' || TO_CHAR(NF.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI'), NULL) CRIACAO,",
        "       DECODE(N.IMPORTADA, 1, 'Sim', 'Não') IMPORTADA_D,",
        "       " + purchases::SqlDescricaoEvento("HM.EVENTO", false) + " ULTIMO_EVENTO,",
        "       TP.VALOR VALOR_TITULO, X.ARQUIVO_XML DOWNLOAD, X.CHAVE",
        "  FROM KALDO_MAT.NOTA_ENTRADA N",
        "  JOIN KALDO_FIS.MDE_XMLNFE X ON X.ID_MDE_XMLNFE =",
        "       (SELECT MAX(X2.ID_MDE_XMLNFE) FROM KALDO_FIS.MDE_XMLNFE X2 WHERE X2.CHAVE = N.CHAVE_ACESSO_NFE)",
        "  LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MC ON MC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = N.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN KALDO_NFE.HISTORICO_MANIFESTO HM ON HM.ID_HISTORICO_MANIFESTO =",
        "       (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) FROM KALDO_NFE.HISTORICO_MANIFESTO H2",
        "         WHERE H2.CHAVE_ACESSO = N.CHAVE_ACESSO_NFE)",
        " WHERE (N.CODIGO_EMPRESA = :codigo_empresa OR :codigo_empresa = 0)",
        "   AND N.CODIGO_EMPRESA IN (SELECT EPE.CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS EPE)",
        "   AND N.ORIGEM IN ('M', 'D', 'R', 'A')",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.DEVOLUCAO_CLIENTE DC WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)",
        "   AND N.DATA_ENTRADA BETWEEN :data_inicial AND :data_final"};
    // CHECK comes from a constant, not from a table. With cached updates and an update statement
    // that consists of a comment only, posting a tick changes the row in memory and nothing in the
    // database.
    Q_Nota_Entrada->setCachedUpdates(true);
    UPD_Nota_Entrada = create<data::UpdateSql>("UPD_Nota_Entrada");
    UPD_Nota_Entrada->modifySql.add("/* a selecao fica na memoria */");
    Q_Nota_Entrada->setUpdateObject(UPD_Nota_Entrada);
    DS_Nota_Entrada = create<data::DataSource>("DS_Nota_Entrada");
    DS_Nota_Entrada->setDataSet(Q_Nota_Entrada);

    pnFiltros = create<ui::Panel>("pnFiltros", this);
    pnFiltros->setAlign(ui::Align::Top);
    Combo_Empresa = create<ui::DbLookupCombo>("Combo_Empresa", pnFiltros);
    Combo_Empresa->listSource = DS_Empresa;
    Combo_Empresa->keyField = "CODIGO_EMPRESA";
    Combo_Empresa->listField = "RAZAO_SOCIAL";
    lbCaminho = create<ui::Label>("lbCaminho", pnFiltros);
    DataInicialEd = create<ui::DateEdit>("DataInicialEd", pnFiltros);
    DataFinalEd = create<ui::DateEdit>("DataFinalEd", pnFiltros);
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", pnFiltros, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", pnFiltros, "Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", pnFiltros, "Inverter Seleção");
    // These labels are more than a legend: desenha takes the row colours from their fonts, so
    // changing a label's font colour changes the grid as well.
    lbLegendaAbertas = create<ui::Label>("lbLegendaAbertas", pnFiltros, "Abertas");
    lbLegendaAdvertencias = create<ui::Label>("lbLegendaAdvertencias", pnFiltros, "Advertências");
    lbLegendaDivergentes = create<ui::Label>("lbLegendaDivergentes", pnFiltros, "Divergentes");
    lbLegendaCanceladas = create<ui::Label>("lbLegendaCanceladas", pnFiltros, "Canceladas");
    lbLegendaDenegadas = create<ui::Label>("lbLegendaDenegadas", pnFiltros, "Denegadas");
    lbLegendaFechadas = create<ui::Label>("lbLegendaFechadas", pnFiltros, "Fechadas");

    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1DBTableView1 = create<ui::GridView>("cxGrid1DBTableView1");
    cxGrid1->setView(cxGrid1DBTableView1);
    ui::GridView* v = cxGrid1DBTableView1;
    v->setDataSource(DS_Nota_Entrada);
    // The one column left editable; the data columns added below are read-only.
    ui::GridColumn* check = v->addColumn("CHECK", "Check");
    check->kind = ui::ColumnKind::CheckBox;
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Emp."},       {"CODIGO_MODELO_DOCUMENTO", "Mod."},
        {"ESPECIE", "Esp."},              {"SERIE", "Série"},
        {"NOTA_ENTRADA", "Documento"},    {"DESC_SITUACAO", "Situação"},
        {"DESC_FORMA_EMISSAO", "Modo"},   {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria"},
        {"CODIGO_CLIENTE_FORNECEDOR", "Remetente"}, {"NOME_CLIENTE_FORNECEDOR", "Razão Social"},
        {"DATA_EMISSAO", "Emissão"},      {"DATA_ENTRADA", "Entrada"},
        {"VALOR_TOTAL", "Valor Total"},   {"CHAVE_ACESSO_NFE", "Chave de Acesso"},
        {"IMPORTADA_D", "Importada"},     {"CRIACAO", "Criação"},
        {"ULTIMO_EVENTO", "MDe"}};
    for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo)->readOnly = true;
    // Kept in the view without being shown; SITUACAO is the value desenha chooses the colour by.
    for (const char* oculta : {"SITUACAO", "SEQUENCIAL_NOTA_ENTRADA"}) v->addColumn(oculta, oculta)->visible = false;
    v->onCustomDrawCell = [this](ui::CellDraw& c) { desenha(c); };

    b_SelecionarTodos->onClick = [this] { Marca(1); };
    b_DesmarcarTodos->onClick = [this] { Marca(0); };
    b_InverterSelecao->onClick = [this] { Marca(-1); };
    // A change of date goes through the full AtualizaDados, so the company also returns to the one
    // in the invoice window.
    DataInicialEd->onChange = [this] { AtualizaDados(); };
    DataFinalEd->onChange = [this] { AtualizaDados(); };
    // Moves Q_Empresa to the chosen company, because B_GravaClick takes the path and the CGC from
    // its current row and not from the combo.
    Combo_Empresa->onChange = [this] {
        if (Q_Empresa->active()) Q_Empresa->locate("CODIGO_EMPRESA", Combo_Empresa->keyValue());
        lbCaminho->setCaption(Q_Empresa->active() ? Q_Empresa->fieldByName("CAMINHO_BASE").asString() : std::string());
    };
    // The invoices are fetched when the list closes, not at each change of value while the user
    // moves through it.
    Combo_Empresa->onCloseUp = [this] { reabreNotas(Combo_Empresa->keyValue()); };
    onShow = [this] {
        TF_DetailGrid5::FormShow();
        U_KALDO::OrdenaBotoesToolBar(*ToolBar1);
    };
    // Called last, when the queries, controls and handlers above exist.
    created();
}

// A null company becomes 0, which means all, and an empty date becomes today. Reopening loses the
// ticks, since the query returns CHECK as 0.
void TF_Nota_Entrada_ExportarXml::reabreNotas(const Value& empresa) {
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->paramByName("codigo_empresa").setValue(empresa.isNull() ? Value(0) : empresa);
    Q_Nota_Entrada->paramByName("data_inicial").setDate(DataInicialEd->dateOr(rtl::date()));
    Q_Nota_Entrada->paramByName("data_final").setDate(DataFinalEd->dateOr(rtl::date()));
    Q_Nota_Entrada->open();
}

void TF_Nota_Entrada_ExportarXml::AtualizaDados() {
    Q_Empresa->close();
    Q_Empresa->open();
    // Falls back to 0, all companies, when the invoice window does not exist or its company query
    // is closed.
    Value empresa = F_Nota_Entrada_Novo && F_Nota_Entrada_Novo->Q_Empresa->active()
                        ? F_Nota_Entrada_Novo->Q_Empresa->fieldValue("CODIGO_EMPRESA")
                        : Value(0);
    Q_Empresa->locate("CODIGO_EMPRESA", empresa);
    // The key is read back from the row Q_Empresa stands on, not taken from the value searched
    // for, so combo, path and invoices refer to the same row.
    Combo_Empresa->setKeyValue(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
    lbCaminho->setCaption(Q_Empresa->fieldByName("CAMINHO_BASE").asString());
    reabreNotas(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
}

// Sets the tick on the fetched rows: 1 ticks, 0 clears, -1 inverts. Does nothing while the query
// is closed.
void TF_Nota_Entrada_ExportarXml::Marca(int modo) {
    data::Query& q = *Q_Nota_Entrada;
    if (!q.active()) return;
    cxGrid1DBTableView1->beginUpdate();
    data::Bookmark atual = q.bookmark();
    q.disableControls();
    // The destructor restores the cursor, the controls and the grid on any way out, including an
    // exception from edit or post. The cursor goes back before the controls are enabled again, so
    // they do not follow the move.
    struct Volta {
        data::Query& q;
        data::Bookmark b;
        ui::GridView* v;
        ~Volta() {
            if (q.bookmarkValid(b)) q.gotoBookmark(b);
            q.enableControls();
            v->endUpdate();
        }
    } volta{q, atual, cxGrid1DBTableView1};
    for (q.first(); !q.eof(); q.next()) {
        bool marcado = q.fieldByName("CHECK").asString() == "1";
        // With -1 a ticked row gets 0 and an unticked one 1; otherwise the mode itself is the new
        // value.
        int novo = modo == -1 ? (marcado ? 0 : 1) : modo;
        q.edit();
        q.fieldByName("CHECK").setInteger(novo);
        q.post();
    }
}

// Runs its checks before it changes anything: at least one tick, a base path, then the user's
// consent. A failed check aborts with the ticks untouched.
void TF_Nota_Entrada_ExportarXml::B_GravaClick() {
    data::Query& q = *Q_Nota_Entrada;
    // Counted through valueAt by row number, so the cursor does not move before the user has
    // confirmed.
    int marcadas = 0;
    if (q.active())
        for (int r = 0; r < q.recordCount(); ++r)
            if (data::valueAsString(q.valueAt(r, q.fieldByName("CHECK").index())) == "1") ++marcadas;
    if (marcadas == 0) {
        ui::messageBox("Não há notas fiscais selecionadas.", "Informação", ui::MsgType::Information);
        throw rtl::Abort();
    }
    // Both stay empty when the company query is closed, and the check on the path below then ends
    // the export.
    std::string base = Q_Empresa->active() ? Q_Empresa->fieldByName("CAMINHO_BASE").asString() : std::string();
    std::string cgc = Q_Empresa->active() ? Q_Empresa->fieldByName("CGC").asString() : std::string();
    if (base.empty()) {
        ui::messageBox("É necessário configurar o Caminho Base na aba \"Importação XML\" dos Parâmetros Fiscais.",
                       "Informação", ui::MsgType::Information);
        throw rtl::Abort();
    }
    if (ui::messageDlg("Deseja exportar o arquivo XML das Notas selecionadas?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    // Locked only after the last check, so that none of the aborts above can leave the grid in an
    // unfinished update.
    cxGrid1DBTableView1->beginUpdate();
    data::Bookmark atual = q.bookmark();
    // Brings the cursor back and releases the grid even when creating a folder or writing a file
    // throws.
    struct Volta {
        data::Query& q;
        data::Bookmark b;
        ui::GridView* v;
        ~Volta() {
            if (q.bookmarkValid(b)) q.gotoBookmark(b);
            v->endUpdate();
        }
    } volta{q, atual, cxGrid1DBTableView1};
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("CHECK").asString() == "1" && !q.fieldByName("DATA_ENTRADA").isNull()) {
            // Path and name are derived from the base path, the CGC, the entry date and the access
            // key. The result may be empty, and the row then gets no file.
            auto arquivo = purchases::ArquivoXmlExportado(base, cgc, q.fieldByName("DATA_ENTRADA").asDateTime(),
                                                          q.fieldByName("CHAVE").asString());
            // A file already present is kept as it is, so repeating an export adds only what is
            // missing. To have a file written anew, it has to be removed first.
            if (arquivo && !std::filesystem::exists(*arquivo)) {
                // The target folder may not exist yet; it is created with its missing parents,
                // because writing comes right after.
                std::filesystem::create_directories(arquivo->parent_path());
                files::writeFile(*arquivo, q.fieldByName("DOWNLOAD").asBlob());
            }
        }
        // The tick is cleared after the row's file is written, on unticked rows too. If writing
        // fails on the second of three ticked rows, the first is already clear while the second
        // and third stay ticked for another attempt.
        q.edit();
        q.fieldByName("CHECK").setInteger(0);
        q.post();
    }
    ui::messageBox("Arquivos exportados com sucesso no caminho \"" + base + "\"!", "Informação",
                   ui::MsgType::Information);
}

// Colours one cell. A selected cell gets white on navy and returns at once, so the status colour
// cannot replace the white text.
void TF_Nota_Entrada_ExportarXml::desenha(ui::CellDraw& c) {
    if (c.selected) {
        c.fontColor = ui::clWhite;
        c.brush = ui::clNavy;
        return;
    }
    // Pairs the SITUACAO code with the legend label whose colour it takes: a row with C is drawn
    // in the font colour of lbLegendaCanceladas. A new status needs a label and a pair here.
    const std::pair<const char*, ui::Label*> legendas[] = {{"D", lbLegendaDivergentes}, {"A", lbLegendaAbertas},
                                                           {"F", lbLegendaFechadas},    {"V", lbLegendaAdvertencias},
                                                           {"C", lbLegendaCanceladas},  {"R", lbLegendaDenegadas}};
    std::string situacao = data::valueAsString(c.valueOf("SITUACAO"));
    // Stays in effect for a status that has no pair in the table.
    c.fontColor = ui::clBlack;
    for (auto [codigo, legenda] : legendas)
        if (situacao == codigo) c.fontColor = legenda->font().color;
}
