/*
 * Lets the user tick open receivables of a client and records them as offsets against a purchase
 * invoice. The caller sets vSequencialNotaEntrada, calls Abre and then shows the window; that key
 * serves both to leave out titles already offset and to insert the new rows. Ticks live in the
 * SELECIONADO column, written by the grid and by Marca. The OK button gathers them, passes the
 * keys through the CLAUSULA_IN table and inserts with one statement. InseriuCompensacao then tells
 * the caller whether titles were added.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

TF_Nota_Entrada_Detalhe_Titulos_Compensacao::TF_Nota_Entrada_Detalhe_Titulos_Compensacao(ui::Component* owner)
    : TF_Single_Form(owner) {
    setName("F_Nota_Entrada_Detalhe_Titulos_Compensacao");
    setCaption("Adicionar Títulos a Receber");
    Q_Titulo_Compensacao = create<data::Query>("Q_Titulo_Compensacao", "Data_Base");
    // SELECIONADO is a constant 0, so a fresh open starts with nothing ticked. A null or 0 company
    // or currency switches that condition off, while a null client matches no title, because a
    // comparison with null is never true.
    Q_Titulo_Compensacao->sql = {
        "/*PRG# 1754*/ SELECT * FROM (",
        "SELECT 0 SELECIONADO, E.CODIGO_ESPECIE, T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO,",
        "       T.DATA_VENCIMENTO, SUBSTR(NVL(C.RAZAO_SOCIAL, EM.DESCRICAO), 1, 40) FAVORECIDO,",
        "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, NULL) VALOR_ABERTO,",
        "       T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, I.CIFRA",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.ID_ESPECIE_TITULO = T.ID_ESPECIE_TITULO",
        "  JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        " WHERE T.DATA_BAIXA IS NULL AND T.CODIGO_CLIENTE = :CODIGO_CLIENTE",
        "   AND (NVL(:MOEDA, 0) = 0 OR T.CODIGO_INDICE = :MOEDA)",
        "   AND (NVL(:CODIGO_EMPRESA, 0) = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO NC",
        "                    WHERE NC.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
        "                      AND NC.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
        ") X WHERE X.VALOR_ABERTO > 0 ORDER BY X.DATA_VENCIMENTO"};
    // No table column stands behind SELECIONADO; cached updates keep the posted ticks in memory
    // instead of sending them to the database.
    Q_Titulo_Compensacao->setCachedUpdates(true);
    Q_Titulo_Compensacao->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR_ABERTO").setDisplayFormat("###,###,##0.00"); };
    DS_Titulo_Compensacao = create<data::DataSource>("DS_Titulo_Compensacao", Q_Titulo_Compensacao);
    auto* barra = create<ui::Panel>("Panel1", this);
    barra->setAlign(ui::Align::Top);
    btnSelecionarTodos = create<ui::Button>("btnSelecionarTodos", barra, "Selecionar Todos");
    btnDesmarcarTodos = create<ui::Button>("btnDesmarcarTodos", barra, "Desmarcar Todos");
    btnInverterSelecao = create<ui::Button>("btnInverterSelecao", barra, "Inverter Seleção");
    btnAdiciona = create<ui::Button>("btnAdiciona", ToolBar1, "&OK");
    btnAdiciona->setHint("Adiciona à Compensação");
    B_Sair->setCaption("&Cancela");
    grdTitulo = create<ui::Grid>("grdTitulo", this);
    grdTitulo->setAlign(ui::Align::Client);
    grdTitulo->setDataSource(DS_Titulo_Compensacao);
    view_Titulo = grdTitulo->view();
    ui::GridColumn* marca = view_Titulo->addColumn("SELECIONADO", "");
    marca->kind = ui::ColumnKind::CheckBox;
    for (auto [campo, titulo] :
         {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"CODIGO_EMPRESA_LOCAL", "Empresa Local"}, {"CODIGO_ESPECIE", "Espécie"},
          {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"NUMERO_TITULO", "Título"}, {"DATA_EMISSAO", "Emissão"},
          {"DATA_VENCIMENTO", "Vencimento"}, {"FAVORECIDO", "Favorecido"}, {"CIFRA", "Moeda"}, {"VALOR_ABERTO", "Valor"}})
        view_Titulo->addColumn(campo, titulo)->readOnly = true;
    // The footer adds up the listed titles, not just the ticked ones: nothing here ties it to
    // SELECIONADO.
    ui::GridColumn* valor = view_Titulo->columnByFieldName("VALOR_ABERTO");
    valor->footerKind = ui::SummaryKind::Sum;
    valor->footerFormat = ",0.00";
    view_Titulo->showFooter = true;
    btnSelecionarTodos->onClick = [this] { Marca(1); };
    btnDesmarcarTodos->onClick = [this] { Marca(0); };
    btnInverterSelecao->onClick = [this] { Marca(-1); };
    btnAdiciona->onClick = [this] { btnAdicionaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    onShow = [this] { FormShow(); };
}

// vSequencialNotaEntrada is read here, so it has to be set before the call. With a null key the
// NOT EXISTS test finds no match, and titles already offset would be listed as well.
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::Abre(const Value& cliente, const Value& empresa, const Value& moeda) {
    data::Query& q = *Q_Titulo_Compensacao;
    q.close();
    q.paramByName("CODIGO_CLIENTE").setValue(cliente);
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.paramByName("MOEDA").setValue(moeda);
    q.paramByName("sequencial_nota_entrada").setValue(vSequencialNotaEntrada);
    q.open();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::FormShow() {
    U_KALDO::OrdenaBotoesToolBar(*ToolBar1);
    // Cleared on show, so that the result of an earlier showing does not carry over.
    InseriuCompensacao = false;
}

// Writes the tick row by row through edit and post, with the grid held still meanwhile, and then
// returns to the row the user was on.
void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::Marca(int como) {
    data::Query& q = *Q_Titulo_Compensacao;
    if (!q.active() || q.isEmpty()) return;
    data::Bookmark atual = q.bookmark();
    view_Titulo->beginUpdate();
    for (q.first(); !q.eof(); q.next()) {
        long long v = q.fieldByName("SELECIONADO").asInteger();
        q.edit();
        // With -1 a 1 becomes 0 and any other value becomes 1; 0 and 1 are written as given.
        q.fieldByName("SELECIONADO").setInteger(como >= 0 ? como : (v == 1 ? 0 : 1));
        q.post();
    }
    q.gotoBookmark(atual);
    view_Titulo->endUpdate();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::btnAdicionaClick() {
    data::Query& q = *Q_Titulo_Compensacao;
    // A tick just made may still sit in an unposted edit of the current row; it is posted before
    // the rows are gathered.
    if (q.state() == data::DatasetState::Edit) q.post();
    std::vector<Value> marcados;
    if (q.active()) {
        data::Bookmark atual = q.bookmark();
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName("SELECIONADO").asInteger() == 1)
                marcados.push_back(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").value());
        if (!q.isEmpty()) q.gotoBookmark(atual);
    }
    if (marcados.empty()) {
        ui::messageDlg("Não há Títulos selecionados!", ui::MsgType::Warning, ui::Buttons_OK);
        // Nothing has been written yet. The exception leaves the handler before close, so the
        // window stays open for another choice.
        throw rtl::Abort();
    }
    // The insert below joins on list 3. It is emptied first, otherwise keys left from an earlier
    // use would be offset too.
    U_KALDO::LimpaClausulaIn(3);
    for (const Value& t : marcados) {
        U_KALDO::InsereClausulaIn(3, t);
        InseriuCompensacao = true;
    }
    // Inserts one row per listed title, read in due date order; the payable column stays null
    // because these are receivables.
    U_KALDO::detail::executa(
        {"/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_COMPENSACAO (ID_NOTA_ENTRADA_COMPENSACAO,",
         "  SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR)",
         "SELECT NULL, :nota, T.SEQUENCIAL_TITULO_RECEBER, NULL FROM KALDO_FIN.TITULO_RECEBER T",
         "  JOIN KALDO.CLAUSULA_IN K ON K.CHAVE = 3 AND K.NUMERO = T.SEQUENCIAL_TITULO_RECEBER",
         " ORDER BY T.DATA_VENCIMENTO"},
        {{"nota", vSequencialNotaEntrada}});
    nota_entrada::gravaSemTransacao();
    close();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::B_SairClick() {
    // Leaving this way reports to the caller that nothing was added.
    close();
    InseriuCompensacao = false;
}
