/*
 * Lists the invoices of emission form 4 that are still pending, lets the user mark them and has
 * the console process the marked ones. The marks live only in the grid's cached rows; a run turns
 * them into entries of key 1, for the current run, and key 2, which keeps processed invoices on
 * the list after their status changes. The console then takes over with the form's own query, and
 * each row it moves to advances the sent counter. At the end its log is copied into the form's
 * progress box.
 */
#include "edoc/U_eDocContingenciaEPEC.h"

#include "edoc/U_eDoc.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using data::Value;

// The console is kept by reference and used during every run, so it has to outlive this form.
TF_eDocContingenciaEPEC::TF_eDocContingenciaEPEC(ui::Component* owner, TF_eDoc& console)
    : TF_DetailGrid5(owner), console_(console) {
    setCaption("Documentos em Contingência EPEC não Autorizados");
    B_Grava->setCaption("&Transmitir");
    B_Grava->setHint("Transmitir NFe");
    B_Novo->hide();
    b_Resolver = create<ui::Button>("b_Resolver", ToolBar1, "&Resolver");
    b_Resolver->setHint("Resolver NFe");
    b_localiza = create<ui::Button>("b_localiza", ToolBar1, "&Localiza");
    b_localiza->setHint("Localizar NFe");
    btnGrava = create<ui::Button>("btnGrava", ToolBar1, "&Grava");
    btnGrava->setHint("Gravar e fechar a tela");

    auto* barra = create<ui::Panel>("Panel4", this);
    barra->setAlign(ui::Align::Top);
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", barra, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", barra, "Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", barra, "Inverter Seleção");
    btnExportaRomaneioExcel = create<ui::Button>("btnExportaRomaneioExcel", barra, "Exportar para Excel");
    create<ui::Label>("lblTransm", barra, "Documentos Enviados:");
    lblTransmQTD = create<ui::Label>("lblTransmQTD", barra);
    create<ui::Label>("lblAutorizados", barra, "Autorizados:");
    lblAutorizadosQTD = create<ui::Label>("lblAutorizadosQTD", barra);
    create<ui::Label>("lblErros", barra, "Com Erro:");
    lblErrosQTD = create<ui::Label>("lblErrosQTD", barra);

    GroupBoxProgresso = create<ui::GroupBox>("GroupBoxProgresso", this, "Progresso");
    GroupBoxProgresso->setAlign(ui::Align::Bottom);
    RichProgresso = create<ui::Memo>("RichProgresso", GroupBoxProgresso);
    RichProgresso->setAlign(ui::Align::Client);
    RichProgresso->setReadOnly(true);

    Q_Nota = create<data::Query>("Q_Nota");
    // Pending invoices (P, R) are listed with SEL already 1; those present only through key 2 show
    // their new status, and an authorised one comes unmarked. The three QTD columns repeat the
    // same figures on every row, so any row can serve the labels. If key 2 holds three invoices,
    // two now "A" and one "R", and one "P" was never processed, the total is 4, authorised 2 and
    // errors 2.
    Q_Nota->sql = {
        "SELECT /*9038*/ CASE WHEN NF.SITUACAO IN ('P', 'D', 'R') THEN 1 ELSE 0 END SEL,",
        "       NVL(M.CODIGO_MODELO, '55') MODELO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA,",
        "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, NF.CATEGORIA,",
        "       NF.ID_ENTIDADE_DEST, E.CODIGO_ENTIDADE CODIGO_ENTIDADE_DEST, E.NOME RAZAO, NF.NOME_DEST,",
        "       NF.DATA_EMISSAO, NF.DATA_SAIDA_ENTRADA, NF.VALOR_TOTAL, NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, NF.SITUACAO,",
        "       NF.CODIGO_EMPRESA, NF.TIPO_DOCUMENTO, NF.FORMA_EMISSAO, NF.PESO_BRUTO,",
        "       NF.USUARIO_CRIACAO || ' ' || TO_CHAR(NF.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI:SS') CRIACAO,",
        "       (SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL X",
        "         WHERE X.FORMA_EMISSAO = 4 AND X.SITUACAO IN ('R', 'P')",
        "           AND (X.SITUACAO IN ('P', 'R') OR X.ID_NOTA_FISCAL IN",
        "                (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2))) QTD_ERROS,",
        "       (SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL X",
        "         WHERE X.FORMA_EMISSAO = 4 AND X.SITUACAO = 'A'",
        "           AND X.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2)) QTD_AUTORIZADOS,",
        "       (SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL X",
        "         WHERE X.FORMA_EMISSAO = 4",
        "           AND (X.SITUACAO IN ('P', 'R') OR X.ID_NOTA_FISCAL IN",
        "                (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2))) QTD_TOTAL",
        "  FROM KALDO_NFE.NOTA_FISCAL NF",
        "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD",
        "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = NF.ID_ENTIDADE_DEST",
        " WHERE NF.FORMA_EMISSAO = 4",
        "   AND (NF.SITUACAO IN ('P', 'R') OR NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2))",
        " ORDER BY NF.NUMERO_DOCUMENTO"};
    // SEL is computed by the query and has no column to be written to. Cached updates, with an
    // update statement that is only a comment, make it editable in memory; reopening the query
    // drops the user's marks and brings back the preset ones.
    Q_Nota->setCachedUpdates(true);
    UPD_Nota = create<data::UpdateSql>("UPD_Nota");
    UPD_Nota->modifySql.add("/* as marcas ficam na memoria */");
    Q_Nota->setUpdateObject(UPD_Nota);
    DS_Nota = create<data::DataSource>("DS_Nota");
    DS_Nota->setDataSet(Q_Nota);

    cxGridNFe = create<ui::Grid>("cxGridNFe", this);
    cxGridNFe->setAlign(ui::Align::Client);
    cxGridNFe->setDataSource(DS_Nota);
    ui::GridView* v = cxGridNFe->view();
    auto* sel = v->addColumn("SEL", " ");
    sel->kind = ui::ColumnKind::CheckBox;
    const std::pair<const char*, const char*> colunas[] = {
        {"MODELO", "Mod."}, {"ESPECIE", "Esp."}, {"SERIE", "Serie "}, {"NUMERO_DOCUMENTO", "Documento"},
        {"ID_NOTA_FISCAL", "Chave"}, {"MODO", "Modo "}, {"SITUACAO_NOTA", "Situação"},
        {"CODIGO_ENTIDADE_DEST", "Destinatário"}, {"NOME_DEST", "Razão Social"}, {"DATA_EMISSAO", "Emissão"},
        {"DATA_SAIDA_ENTRADA", "Saída/Entrada"}, {"VALOR_TOTAL", "Valor Total"}, {"CATEGORIA", "Categoria "},
        {"CRIACAO", "Usuário Criação"}, {"CHAVE_ACESSO", "Chave de Acesso"}};
    // Every column added here is read-only, which leaves the SEL box as the one cell the user can
    // change.
    for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo)->readOnly = true;

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    btnGrava->onClick = [this] { B_GravaClick(); };
    b_Resolver->onClick = [this] { b_ResolverClick(); };
    b_localiza->onClick = [this] { b_localizaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    btnExportaRomaneioExcel->onClick = [this] { btnExportaRomaneioExcelClick(); };
    // Each reopening brings new totals, so the labels are refreshed from here and not by each
    // caller.
    Q_Nota->afterOpen = [this](data::Dataset&) { atualizaContadores(); };
    // Counts row changes while a run is on, not results from the service. The limit stops it at
    // the total: with four rows it goes from 1 / 4 to 4 / 4 and further moves change nothing.
    // Outside a run, browsing the grid leaves the counter alone.
    Q_Nota->afterScroll = [this](data::Dataset&) {
        if (!vEnviandoSefaz) return;
        int total = Q_Nota->isEmpty() ? 0 : int(Q_Nota->fieldByName("QTD_TOTAL").asInteger());
        if (qtdEnvio < total) ++qtdEnvio;
        lblTransmQTD->setCaption(rtl::intToStr(qtdEnvio) + " / " + rtl::intToStr(total));
    };
    // Stays last, so that whatever it sets off finds the controls, the query and the handlers in
    // place.
    created();
}

void TF_eDocContingenciaEPEC::FormCreate() {
    TF_DetailGrid5::FormCreate();
    vEnviandoSefaz = false;
    qtdEnvio = 0;
    // Key 2 is emptied once per form and not per run: the list opens with pending invoices only,
    // then keeps everything processed while the form lives.
    U_KALDO::LimpaClausulaIn(2);
}

void TF_eDocContingenciaEPEC::FormShow() {
    TF_DetailGrid5::FormShow();
    // Read again on every showing, since statuses may have changed while the form was hidden.
    Q_Nota->close();
    Q_Nota->open();
}

// Runs the query again. Marks changed by hand are lost, and each row returns to the SEL value its
// status gives.
void TF_eDocContingenciaEPEC::b_localizaClick() {
    Q_Nota->close();
    Q_Nota->open();
}

void TF_eDocContingenciaEPEC::B_SairClick() { close(); }

void TF_eDocContingenciaEPEC::btnExportaRomaneioExcelClick() {
    if (Q_Nota->active() && !Q_Nota->isEmpty()) U_KALDO::ExportaGridExcel(*cxGridNFe);
}

// The totals come from the current row and an empty list shows "0", having no row to read. The
// sent figure is the form's own counter, so reopening the query does not reset it.
void TF_eDocContingenciaEPEC::atualizaContadores() {
    bool vazio = Q_Nota->isEmpty();
    auto n = [&](const char* c) { return vazio ? std::string("0") : rtl::intToStr(Q_Nota->fieldByName(c).asInteger()); };
    lblTransmQTD->setCaption(rtl::intToStr(qtdEnvio) + " / " + n("QTD_TOTAL"));
    lblAutorizadosQTD->setCaption(n("QTD_AUTORIZADOS"));
    lblErrosQTD->setCaption(n("QTD_ERROS"));
}

// Mode 2 inverts each mark (1 becomes 0, anything else 1); any other mode is itself the value
// stored, so 1 marks and 0 unmarks. Only rows that pass the grid's filter are touched, and hidden
// ones keep their marks.
void TF_eDocContingenciaEPEC::MarcaSelecao(int modo) {
    if (!Q_Nota->active()) Q_Nota->open();
    ui::GridView* v = cxGridNFe->view();
    v->fullExpand();
    // The keys are gathered first because locating and posting move the dataset under the grid;
    // row numbers read along the way might no longer point to the same invoice.
    std::vector<Value> chaves;
    for (int linha : v->filteredRows()) chaves.push_back(v->value(linha, "ID_NOTA_FISCAL"));
    for (const Value& chave : chaves) {
        if (!Q_Nota->locate("ID_NOTA_FISCAL", chave)) continue;
        int novo = modo == 2 ? (Q_Nota->fieldByName("SEL").asInteger() == 1 ? 0 : 1) : modo;
        Q_Nota->edit();
        Q_Nota->fieldByName("SEL").setInteger(novo);
        Q_Nota->post();
    }
}

// The last argument makes every line that is not black bold as well.
void TF_eDocContingenciaEPEC::RegistraProgresso(const std::string& texto, ui::Color cor) {
    RichProgresso->addLine(texto, cor, cor != ui::clBlack);
}

// Copies line by line to keep each line's colour and bold. It clears the box first, so a line that
// must remain has to be added after this call.
void TF_eDocContingenciaEPEC::CopiaLogConsole() {
    RichProgresso->clear();
    const ui::Memo& log = *console_.tela().RichProgresso;
    for (int i = 0; i < log.lineCount(); ++i) RichProgresso->addLine(log.lines()[size_t(i)], log.lineColor(i), log.lineBold(i));
}

// Collects the marked invoices under the keys, regenerates them first when asked, and hands over
// to the console. The buttons stay disabled meanwhile, so a second run cannot be started from
// them.
void TF_eDocContingenciaEPEC::ProcessaSelecionadas(bool regerar) {
    B_Grava->setEnabled(false);
    b_Resolver->setEnabled(false);
    vEnviandoSefaz = true;
    // Undoes the run's state on every way out, including an exception from the regeneration or the
    // console. Otherwise the buttons would stay disabled and plain browsing would keep moving the
    // counter.
    struct Fim {
        TF_eDocContingenciaEPEC& f;
        ~Fim() {
            f.B_Grava->setEnabled(true);
            f.b_Resolver->setEnabled(true);
            f.vEnviandoSefaz = false;
            if (f.RichProgresso->canFocus()) f.RichProgresso->setFocus();
        }
    } fim{*this};
    // Opened only if closed: reopening it here would throw away the marks the loop is about to
    // read.
    if (!Q_Nota->active()) Q_Nota->open();
    Q_Nota->first();
    // Keys 1 and 10 start empty on each run. Key 2 is left as it is, so invoices of earlier runs
    // stay on the list.
    U_KALDO::LimpaClausulaIn(1);
    U_KALDO::LimpaClausulaIn(10);
    for (Q_Nota->first(); !Q_Nota->eof(); Q_Nota->next()) {
        if (Q_Nota->fieldByName("SEL").asInteger() != 1) continue;
        std::int64_t id = Q_Nota->fieldByName("ID_NOTA_FISCAL").asInteger();
        // Regenerated before being queued. If the second of three marked invoices fails, the
        // exception ends the loop: the first stays in the keys, the third is never reached and the
        // console is not called.
        if (regerar) ReprocessaNFe(id);
        U_KALDO::InsereClausulaIn(1, Value(id));
        U_KALDO::InsereClausulaIn(2, Value(id));
    }
    // The loop above has already moved the counter through afterScroll, so it goes back to zero
    // before the real processing.
    qtdEnvio = 0;
    RichProgresso->clear();
    RegistraProgresso("Aguarde o processamento em vermelho", ui::clRed);
    if (RichProgresso->canFocus()) RichProgresso->setFocus();
    data::Query& selecionadas = *console_.tela().Q_NFeSelecionada;
    // Reopened only after key 1 is complete, so that the console does not work on its previous
    // selection.
    selecionadas.close();
    selecionadas.open();
    // The loop left the query at its end; the console has to receive it on the first row.
    Q_Nota->first();
    console_.resolverNFeFacade(*Q_Nota);
    // Replaces the waiting line with the console's log, which is why the closing line is added
    // afterwards.
    CopiaLogConsole();
    RegistraProgresso("Processo Concluído", ui::clBlack);
}

// Rebuilds one invoice from its source document: the header first, then each item, in a single
// database block. An id that matches no invoice regenerates nothing and raises no error.
void TF_eDocContingenciaEPEC::ReprocessaNFe(std::int64_t id) {
    data::Query q;
    // ORIGEM picks the item tables: "F" reads only ITEM_SAIDA_PRODUTO, while "FE" matches two
    // branches and takes the items of both. The block commits by itself, so a regenerated invoice
    // stays so even if sending it fails later.
    q.sql = {
        "BEGIN",
        "  KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
        "  FOR N IN (SELECT NF.SEQUENCIAL_NOTA, NF.ORIGEM",
        "              FROM KALDO_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = :p_id_nota_fiscal) LOOP",
        "    KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(N.SEQUENCIAL_NOTA, N.ORIGEM, 1);",
        "    FOR I IN (SELECT ID_ITEM_SAIDA_PRODUTO ID FROM KALDO_VEN.ITEM_SAIDA_PRODUTO",
        "               WHERE N.ORIGEM = 'F' AND SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT SEQUENCIAL_ITEM_NOTA_SERVICO FROM KALDO_MAT.ITEM_NOTA_SERVICO",
        "               WHERE N.ORIGEM = 'A' AND SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT SEQUENCIAL_ITEM_ENTRADA FROM KALDO_MAT.ITEM_ENTRADA",
        "               WHERE N.ORIGEM = 'ES' AND SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT ID_ITEM_ESPECIE_NOTA FROM KALDO_PEC.ITEM_ESPECIE_NOTA",
        "               WHERE N.ORIGEM IN ('FEA', 'FE') AND SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT ID_ITEM_DESCRICAO_NOTA FROM KALDO_PEC.ITEM_DESCRICAO_NOTA",
        "               WHERE N.ORIGEM IN ('FEM', 'FE') AND SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT DI.ID_DEVOLUCAO_CLIENTE_ITEM FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DI",
        "                JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DN ON DN.ID_DEVOLUCAO_CLIENTE_NOTA = DI.ID_DEVOLUCAO_CLIENTE_NOTA",
        "                JOIN KALDO_VEN.DEVOLUCAO_CLIENTE D ON D.ID_DEVOLUCAO_CLIENTE = DN.ID_DEVOLUCAO_CLIENTE",
        "               WHERE N.ORIGEM = 'DS' AND D.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA",
        "              UNION ALL",
        "              SELECT IND.ID_ITEM_NOTA_DEVOLUCAO FROM KALDO_PEC.ITEM_NOTA_DEVOLUCAO IND",
        "                JOIN KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO EN ON EN.ID_ENTRADA_NOTA_DEVOLUCAO = IND.ID_ENTRADA_NOTA_DEVOLUCAO",
        "                JOIN KALDO_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_DEVOLUCAO = EN.SEQUENCIAL_NOTA_DEVOLUCAO",
        "               WHERE N.ORIGEM = 'DE' AND ND.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA) LOOP",
        "      KALDO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE(I.ID, N.ORIGEM, 1);",
        "    END LOOP;",
        "  END LOOP;",
        "  COMMIT;",
        "EXCEPTION",
        "  WHEN OTHERS THEN",
        "    KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
        "    RAISE;",
        "END;"};
    q.paramByName("p_id_nota_fiscal").setInteger(id);
    // The error goes on with the same text but as rtl::Exception. It leaves through
    // ProcessaSelecionadas, whose guard restores the buttons.
    try {
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}
