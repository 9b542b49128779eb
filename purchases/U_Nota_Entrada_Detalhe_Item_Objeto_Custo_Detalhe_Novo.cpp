/*
 * Edits one row of the cost split of an entry note's item: value, equipment, ledger account, cost
 * object, fuel data and service order. The row lives in a query of the item's screen, so the
 * controls here and that screen work on the same record. FormShow reads the settings first, and
 * the handlers and SQL builders then depend on them. Each search button writes the chosen code
 * into the row and calls the exit handler of its field, so picked and typed codes pass the same
 * check. A check that refuses a code shows a message and throws rtl::Abort, which stops the steps
 * that follow it.
 */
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

// dono creates the label and pai is the control it sits in. The text comes from the bound field,
// so handlers change what is shown by writing to the row, not to the label.
ui::DbLabel* texto(ui::Component& dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo) {
    auto* l = dono.create<ui::DbLabel>(nome, pai);
    l->setDataSource(ds);
    l->setDataField(campo);
    return l;
}

// Never returns. Callers rely on that: after "if (q.isEmpty()) recusa(...)" they read the query's
// fields with no else branch. foco may be null, and a control that cannot take the focus is passed
// over; the focus moves before the throw because nothing runs after it.
[[noreturn]] void recusa(const char* msg, ui::Control* foco, ui::MsgType tipo = ui::MsgType::Warning) {
    ui::messageDlg(msg, tipo, {ui::Button_OK});
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// X's company is :EMPRESA, one of its branches, its head company or one of the head's branches.
const char* const kDoGrupoDaEmpresa =
    " AND (X.CODIGO_EMPRESA = :EMPRESA"
    " OR X.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA = :EMPRESA)"
    " OR X.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :EMPRESA)"
    " OR X.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL F2 WHERE F2.CODIGO_EMPRESA IN"
    " (SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :EMPRESA)))";

// Fleet equipment and, as always active, the plant's industrial objects.
const char* const kBensFrotaIndustria =
    "SELECT B.DESCRICAO, B.CODIGO_BEM, B.ID_BEM, B.CODIGO_EMPRESA, EQ.NUMERO_PLACA,"
    " CASE WHEN EQ.ATIVO_INATIVO = 'A' THEN 1 ELSE 0 END ATIVO"
    " FROM KALDO_FIS.BEM B JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.ID_BEM = B.ID_BEM"
    " UNION ALL SELECT B.DESCRICAO, B.CODIGO_BEM, B.ID_BEM, B.CODIGO_EMPRESA, NULL, 1"
    " FROM KALDO_FIS.BEM B JOIN KALDO_MAN.OBJETO_INDUSTRIA OI ON OI.ID_BEM = B.ID_BEM";

// The payables' searches under this window's program number.
std::vector<std::string> doPrograma(std::vector<std::string> sql) {
    const std::string pagar = "/*PRG #4046*/";
    if (!sql.empty() && sql[0].rfind(pagar, 0) == 0) sql[0] = "/*PRG# 5049*/" + sql[0].substr(pagar.size());
    return sql;
}

} // namespace

// Asks the database package, with one query per call. No row or a null answer becomes 0, which
// RestricaoReferenciadaItem treats as no restriction.
int purchases::IndicadorNotaReferenciada(const Value& sequencialNota) {
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT KALDO_MAT.PKG_NOTA_ENTRADA.VERIFICANOTAREFERENCIADA(:nota) REFERENCIADA FROM DUAL"};
    q.paramByName("nota").setValue(sequencialNota);
    q.open();
    Value v = q.isEmpty() ? Value() : q.fieldByName("REFERENCIADA").value();
    return v.isNull() ? 0 : int(data::valueAsInteger(v));
}

// Builds a condition that starts with AND, to be appended to an open WHERE. conta is pasted in as
// a column expression, not bound as a value. The text needs the four REF_ parameters that
// ParametrosReferenciada supplies. Indicator 1 limits the accounts to those in the cost lines of
// the related notes; 2 limits them to the stock expense account of the material's group, provided
// the material is on the note; any other value lets every account through.
std::string purchases::RestricaoReferenciadaItem(const std::string& conta, bool ouMatriz) {
    // With ouMatriz the expense account may also belong to a company that has :REF_EMPRESA as a
    // branch. If company 12 is a branch of company 1, true accepts the group accounts of 12 and 1,
    // false only those of 12.
    std::string empresa = ouMatriz ? "(GCC.CODIGO_EMPRESA = :REF_EMPRESA OR GCC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA"
                                     " FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :REF_EMPRESA))"
                                   : "GCC.CODIGO_EMPRESA = :REF_EMPRESA";
    // The NVL matters: NULL NOT IN (1, 2) is unknown in SQL, so without it a null indicator would
    // reject every account instead of allowing them all.
    return "   AND (NVL(:REF_INDICADOR, 0) NOT IN (1, 2)"
           " OR (:REF_INDICADOR = 1 AND " + conta + " IN (SELECT NEC.CODIGO_CONTA_CONTABIL"
           " FROM KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS NED JOIN KALDO_MAT.NOTA_ENTRADA_CUSTO NEC"
           " ON NEC.SEQUENCIAL_NOTA_ENTRADA = NED.NOTA_ENTRADA_RELACIONADA WHERE NED.SEQUENCIAL_NOTA_ENTRADA = :REF_NOTA))"
           " OR (:REF_INDICADOR = 2 AND " + conta + " IN (SELECT GCC.CONTA_DESPESA_ESTOQUE"
           " FROM KALDO_MAT.ITEM_ENTRADA IE JOIN KALDO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
           " JOIN KALDO_MAT.GRUPO GR ON GR.CODIGO_FAMILIA = MT.CODIGO_FAMILIA AND GR.CODIGO_GRUPO = MT.CODIGO_GRUPO"
           " JOIN KALDO_MAT.GRUPO_CONTA_CONTABIL GCC ON GCC.CODIGO_FAMILIA = GR.CODIGO_FAMILIA"
           " AND GCC.CODIGO_GRUPO = GR.CODIGO_GRUPO"
           " WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :REF_NOTA AND IE.CODIGO_MATERIAL = :REF_MATERIAL AND " + empresa + ")))";
}

// Pairs each value with the parameter name used in RestricaoReferenciadaItem; the names must stay
// equal in both. The indicator is queried again on each call, so call it once per statement and
// reuse the list.
std::vector<std::pair<std::string, Value>> purchases::ParametrosReferenciada(const Value& sequencialNota,
                                                                             const Value& material,
                                                                             const Value& empresa) {
    return {{"REF_INDICADOR", Value(IndicadorNotaReferenciada(sequencialNota))},
            {"REF_NOTA", sequencialNota},
            {"REF_MATERIAL", material},
            {"REF_EMPRESA", empresa}};
}

// Builds the controls and queries and wires the events; nothing is read from the database until
// the window is shown. item is kept by reference and the data sources belong to its screen, so
// both must outlive this window. Visibility, heights and enabled states set here are only a start,
// as FormShow decides them on each showing.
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
    // The two totals come from a separate source, not from the row being edited, so they change
    // only when Atualiza_Valores reopens its query.
    DBText3 = texto(*this, "DBText3", Panel1, item.tela().DS_Total_Custo, "VALOR_DISTRIBUIDO");
    create<ui::Label>("Label4", Panel1, "A Distribuir R$ ");
    DBText4 = texto(*this, "DBText4", Panel1, item.tela().DS_Total_Custo, "A_DISTRIBUIR");
    gbDestino = create<ui::GroupBox>("gbDestino", this, "Destino");
    gbDestino->setAlign(ui::Align::Top);
    // A separate label, with a null caption passed to the edit below, lets FormShow hide the
    // caption together with the edit, button and description when the note's category does not ask
    // for equipment.
    lblBem = create<ui::Label>("lblBem", gbDestino, "Bem");
    DBEdit4 = purchases::campoRotulado(*this, "DBEdit4", gbDestino, nullptr, ds, "CODIGO_BEM");
    b_equipamento = create<ui::Button>("b_equipamento", gbDestino, "...");
    b_equipamento->setKind(ui::ButtonKind::Speed);
    DBTextBem = texto(*this, "DBTextBem", gbDestino, ds, "DESCRICAO_BEM");
    lblEmpenho = create<ui::Label>("lblEmpenho", gbDestino, "Conta Contábil");
    DBEdit2 = purchases::campoRotulado(*this, "DBEdit2", gbDestino, nullptr, ds, "CODIGO_EMPENHO");
    b_empenho = create<ui::Button>("b_empenho", gbDestino, "...");
    b_empenho->setKind(ui::ButtonKind::Speed);
    DBTextEmpenho = texto(*this, "DBTextEmpenho", gbDestino, ds, "DESCRICAO_EMPENHO");
    DBEdit1 = purchases::campoRotulado(*this, "DBEdit1", gbDestino, "Objeto Custo", ds, "CODIGO_OBJETO_CUSTO");
    b_objeto_custo = create<ui::Button>("b_objeto_custo", gbDestino, "...");
    b_objeto_custo->setKind(ui::ButtonKind::Speed);
    DBTextObjetoCusto = texto(*this, "DBTextObjetoCusto", gbDestino, ds, "DESCRICAO_OBJETO_CUSTO");
    gbFrotas = create<ui::GroupBox>("gbFrotas", this, "Frotas");
    gbFrotas->setAlign(ui::Align::Top);
    edtQuantidadeComb = purchases::campoRotulado(*this, "edtQuantidadeComb", gbFrotas, "Quantidade", ds,
                                                 "QUANTIDADE_COMBUSTIVEL");
    edtKMAtual = purchases::campoRotulado(*this, "edtKMAtual", gbFrotas, "KM Atual", ds, "KM_ATUAL");
    gbManutencao = create<ui::GroupBox>("gbManutencao", this, "Manutenção Industrial");
    gbManutencao->setAlign(ui::Align::Top);
    // FormShow adds this height to the window's when it shows the group, so the two stay in step
    // if the value changes. The same holds for gbOrdemFrotas.
    gbManutencao->setHeight(70);
    DBEditQTOS = purchases::campoRotulado(*this, "DBEditQTOS", gbManutencao, "Quantidade", ds, "QUANTIDADE_OS_MANUTENCAO");
    DBEditNROS =
        purchases::campoRotulado(*this, "DBEditNROS", gbManutencao, "Ordem Serviço", ds, "NUM_OS_MANUTENCAO_INDUSTRIAL");
    b_pesquisaOrdemServicoFrotas = create<ui::Button>("b_pesquisaOrdemServicoFrotas", gbManutencao, "...");
    b_pesquisaOrdemServicoFrotas->setKind(ui::ButtonKind::Speed);
    DBTextOS = texto(*this, "DBTextOS", gbManutencao, ds, "DESC_ORDEM_SERVICO");
    gbOrdemFrotas = create<ui::GroupBox>("gbOrdemFrotas", this, "Ordem de Serviço Frotas");
    gbOrdemFrotas->setAlign(ui::Align::Top);
    gbOrdemFrotas->setHeight(70);
    // Bound to the same quantity field as DBEditQTOS, and the description below shares its field
    // with DBTextOS as well. That works because FormShow shows at most one of the two groups,
    // while the order numbers keep separate fields.
    DBEdit5 = purchases::campoRotulado(*this, "DBEdit5", gbOrdemFrotas, "Quantidade", ds, "QUANTIDADE_OS_MANUTENCAO");
    DBEdit6 = purchases::campoRotulado(*this, "DBEdit6", gbOrdemFrotas, "Ordem Serviço", ds, "NUM_OS_FROTAS");
    b_OrdemServicoFrotas = create<ui::Button>("b_OrdemServicoFrotas", gbOrdemFrotas, "...");
    b_OrdemServicoFrotas->setKind(ui::ButtonKind::Speed);
    DBTextOSFrotas = texto(*this, "DBTextOSFrotas", gbOrdemFrotas, ds, "DESC_ORDEM_SERVICO");

    // Settings of the note's category, read once per showing. A null INFORMAR_EQUIPAMENTO_ITEM
    // counts as 0, so equipment is not asked for.
    Q_INFORMAR_EQUIPAMENTO = create<data::Query>("Q_INFORMAR_EQUIPAMENTO");
    Q_INFORMAR_EQUIPAMENTO->sql = {
        "/*PRG# 5049*/ SELECT NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO, C.EXIGE_OS_MNT_APLICACAO_DIRETA,",
        "       C.TIPO_OS_APLICACAO_DIRETA",
        "  FROM KALDO_MAT.NOTA_ENTRADA N",
        "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
        " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"};
    // Finds the ledger account by number in the note's company or a company it is a branch of.
    // POSSUI_OBJETO_CUSTO is a count, not a flag, and the cost object is returned only when the
    // count is exactly 1, where MIN picks that single one. With three linked objects the count is
    // 3 and both CODIGO_OBJETO_CUSTO and DESCRICAO are null. If several companies match, the
    // ordering puts the lowest CODIGO_CONTA_CONTABIL first, and that is the row the readers use.
    Q_ContaContabil = create<data::Query>("Q_ContaContabil");
    Q_ContaContabil->sql = {
        "/*PRG# 5049*/ SELECT Y.CODIGO_EMPENHO, Y.POSSUI_CENTRO_CUSTO, Y.POSSUI_OBJETO_CUSTO,",
        "       CASE WHEN Y.POSSUI_OBJETO_CUSTO = 1 THEN Y.OBJETO END CODIGO_OBJETO_CUSTO,",
        "       Y.CODIGO_CONTA_CONTABIL, Y.CONTA, O.DESCRICAO",
        "  FROM (SELECT E.CODIGO_EMPENHO, C.POSSUI_CENTRO_CUSTO, C.CODIGO_CONTA_CONTABIL, C.CONTA,",
        "               (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
        "                 WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,",
        "               (SELECT MIN(X.CODIGO_OBJETO_CUSTO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
        "                 WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) OBJETO",
        "          FROM KALDO_FIS.CONTA_CONTABIL C",
        "          JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CONTA",
        "         WHERE C.CONTA = :codigo_empenho",
        "           AND (C.CODIGO_EMPRESA = :codigo_empresa OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA",
        "                FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :codigo_empresa))) Y",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O",
        "    ON O.CODIGO_OBJETO_CUSTO = CASE WHEN Y.POSSUI_OBJETO_CUSTO = 1 THEN Y.OBJETO END",
        " ORDER BY Y.CODIGO_CONTA_CONTABIL"};
    // Gives the cost object registered on the equipment itself, which DBEdit4Exit proposes for the
    // row.
    Q_ObjCusto = create<data::Query>("Q_ObjCusto");
    Q_ObjCusto->sql = {"/*PRG# 5049*/ SELECT CODIGO_OBJETO_CUSTO FROM KALDO_FIS.BEM WHERE ID_BEM = :ID_BEM"};

    // Key 114 is F3. The enabled test is there because verifica_conta_contabil disables the cost
    // object button when the account leaves no choice, and the key must then do nothing either.
    // The button pointer is captured by value, as the handler outlives this call.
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
    DBEditNROS->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114) b_pesquisaOrdemServicoFrotas->click();
    };
    DBEdit6->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114) b_OrdemServicoFrotas->click();
    };
    DBEditNROS->onExit = [this] { DBEditNROSExit(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    // These fields have no code to look up; leaving them only refreshes the totals. When the value
    // edit cannot take the focus, as on a trip expense row where FormShow disables it, the refresh
    // is skipped.
    for (ui::DbEdit* e : {DBEdit3, edtQuantidadeComb, edtKMAtual, DBEditQTOS, DBEdit5})
        e->onExit = [this] {
            if (DBEdit3->canFocus()) Atualiza_Valores();
        };
    // The parameters follow the shape of the SQL: MATERIAL is used for direct application and the
    // REF_ values only when the restriction is part of the text. EMPRESA is passed in both cases,
    // since Pesquisa skips names the statement lacks.
    b_empenho->onClick = [this] {
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        std::vector<std::pair<std::string, Value>> params{
            {"EMPRESA", item_.Nota().fieldByName("CODIGO_EMPRESA").value()}};
        if (aplicacaoDireta()) params.emplace_back("MATERIAL", linha().fieldByName("CODIGO_MATERIAL").value());
        if (restringeReferenciada())
            for (auto& v : parametrosReferenciada()) params.push_back(std::move(v));
        std::vector<std::string> sql = SqlEmpenhos(false);
        // The description filter goes on last, and its alias depends on who wrote the statement: P
        // in the direct application query built here, E in the payables' one. Result column 2 is
        // the account code.
        sql.push_back(aplicacaoDireta() ? "   AND P.DESCRICAO LIKE :wordsearch" : "   AND E.DESCRICAO LIKE :wordsearch");
        Value v = Pesquisa(sql, params, 2);
        if (v.isNull()) return;
        codigoEscolhido("CODIGO_EMPENHO", v);
        DBEdit2Exit();
    };
    // Uses the same statement and parameters as DBEdit1Exit, only filtered by description instead
    // of by code. Under the unified chart, collecting the parameters reopens Q_ContaContabil for
    // the row's current account.
    b_objeto_custo->onClick = [this] {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        std::vector<std::string> sql = doPrograma(pagar::SqlObjetosCusto(plano_contas_unificado != 0));
        sql.push_back("   AND O.DESCRICAO LIKE :wordsearch");
        Value v = Pesquisa(sql, parametrosObjetoCusto(), 2);
        if (v.isNull()) return;
        codigoEscolhido("CODIGO_OBJETO_CUSTO", v);
        DBEdit1Exit();
    };
    // Lists active equipment only and does not narrow it by company; DBEdit4Exit, called after the
    // pick, checks that the equipment belongs to the group of the note's company. Column 2 is
    // CODIGO_BEM, the code the row stores.
    b_equipamento->onClick = [this] {
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        Value v = Pesquisa({"/*PRG# 5049*/ SELECT SUBSTR(X.DESCRICAO, 1, 40) \"Descrição\", X.CODIGO_BEM \"Código\",",
                            "       X.NUMERO_PLACA \"Placa\"",
                            std::string("  FROM (") + kBensFrotaIndustria + ") X",
                            " WHERE X.ATIVO = 1 AND X.DESCRICAO LIKE :wordsearch",
                            " ORDER BY 1"},
                           {}, 2);
        if (v.isNull()) return;
        codigoEscolhido("CODIGO_BEM", v);
        DBEdit4Exit();
    };
    // Offers open orders only, newest first, and the typed text is matched against the order
    // number rather than the description. Column 1 is that number. The focus returns to the edit
    // even when nothing was chosen.
    b_pesquisaOrdemServicoFrotas->onClick = [this] {
        Value v = Pesquisa({"/*PRG# 5049*/ SELECT O.SEQUENCIAL_ORDEM_SERVICO \"Ordem Serviço\",",
                            "       O.DESCRICAO_ORDEM_SERVICO \"Descrição\", O.DATA_ABERTURA \"Data Abertura\"",
                            "  FROM KALDO_MAN.ORDEM_SERVICO O",
                            "  LEFT JOIN KALDO_MAN.OBJETO_INDUSTRIA OI ON OI.ID_OBJETO_INDUSTRIA = O.ID_OBJETO_INDUSTRIA",
                            " WHERE O.DATA_ENCERRAMENTO IS NULL AND O.SEQUENCIAL_ORDEM_SERVICO LIKE :wordsearch",
                            " ORDER BY O.DATA_ABERTURA DESC"},
                           {}, 1);
        if (DBEditNROS->canFocus()) DBEditNROS->setFocus();
        if (v.isNull()) return;
        codigoEscolhido("NUM_OS_MANUTENCAO_INDUSTRIAL", v);
        DBEditNROSExit();
    };
    b_OrdemServicoFrotas->onClick = [this] {
        // The equipment code is bound in the search below, so it has to be filled in first; a
        // fleet order is searched only among those of that equipment.
        if (linha().fieldByName("CODIGO_BEM").isNull()) recusa("É Necessário Infromar o Bem!", nullptr);
        Value v = Pesquisa({"/*PRG# 5049*/ SELECT O.SEQUENCIAL_ORDEM_SERVICO \"Ordem Serviço\",",
                            "       O.DATA_ABERTURA \"Data Abertura\"",
                            "  FROM KALDO_FRO.ORDEM_SERVICO O",
                            "  JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = O.CODIGO_EQUIPAMENTO",
                            "  JOIN KALDO_FIS.BEM B ON B.ID_BEM = EQ.ID_BEM",
                            " WHERE O.DATA_ENCERRAMENTO IS NULL AND B.CODIGO_BEM = :BEM",
                            "   AND O.SEQUENCIAL_ORDEM_SERVICO LIKE :wordsearch",
                            " ORDER BY O.DATA_ABERTURA DESC"},
                           {{"BEM", linha().fieldByName("CODIGO_BEM").value()}}, 1);
        if (v.isNull()) return;
        codigoEscolhido("NUM_OS_FROTAS", v);
        DBEdit6Exit();
    };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

// Returns the live dataset of the item's screen, not a copy, so every write through it is seen
// there at once.
data::Dataset& TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::linha() const {
    return *item_.tela().Q_Objeto_Custo_Empenho;
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::editando() const { return purchases::editando(linha()); }

// Read from the checkbox at each call. The account SQL and its parameters both depend on it, so
// they must be built in the same step.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::aplicacaoDireta() const {
    return item_.tela().cbTipoAplicacao->checked();
}

// Mirrors SqlEmpenhos: direct application carries the referenced note condition in every case, the
// payables' statement only under the unified chart. If the two drift apart, DBEdit2Exit would bind
// parameters the SQL lacks or leave some of them without a value.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::restringeReferenciada() const {
    return aplicacaoDireta() || plano_contas_unificado != 0;
}

std::vector<std::pair<std::string, Value>>
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::parametrosReferenciada() const {
    // Note and company come from the note, the material from the split row.
    return purchases::ParametrosReferenciada(item_.Nota().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value(),
                                             linha().fieldByName("CODIGO_MATERIAL").value(),
                                             item_.Nota().fieldByName("CODIGO_EMPRESA").value());
}

// Runs the shared search window and returns the value of column resultado, counted from 1, for the
// chosen row; callers take null as nothing chosen and leave the row alone. Parameters are looked
// up by name in the statement just assigned and those it does not have are skipped, so one list
// can serve several variants of the SQL.
Value TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Pesquisa(
    const std::vector<std::string>& sql, const std::vector<std::pair<std::string, Value>>& params, int resultado) {
    TF_PesquisaGlobal p(this);
    p.Query->sql = sql;
    for (const auto& [nome, valor] : params)
        if (data::QueryParam* q = p.Query->params().find(nome)) q->setValue(valor);
    p.ResultField = resultado;
    p.WordSearch = true;
    return p.Open();
}

std::vector<std::pair<std::string, Value>>
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::parametrosObjetoCusto() {
    // under the unified chart the empenho's account; its own cost objects when it has more than one
    Value objetos(0.0), conta;
    // Outside this mode OBJETOS stays 0 and CONTA null. Inside it the account must be opened
    // before it is read: one with three linked cost objects gives OBJETOS = 3 and CONTA = its
    // internal code, while an account not found gives 0 and null again.
    if (plano_contas_unificado == 1) {
        AbreContaContabil(linha().fieldByName("CODIGO_EMPENHO").value());
        objetos = Value(double(ContaContabilNumero("POSSUI_OBJETO_CUSTO")));
        conta = ContaContabil("CODIGO_CONTA_CONTABIL");
    }
    return {{"OBJETOS", objetos},
            {"CONTA", conta},
            {"EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value()},
            {"EMPRESA", item_.Nota().fieldByName("CODIGO_EMPRESA").value()}};
}

// Stores a picked code, opening an edit when none is under way. It does not check the code or
// fetch its description, so each caller runs the field's exit handler next.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::codigoEscolhido(const char* campo, const Value& v) {
    if (!editando()) linha().edit();
    linha().fieldByName(campo).setValue(v);
}

// One builder for both uses: with umCodigo the text tests :CODIGO, without it the caller appends
// its own :wordsearch filter. Direct application needs :MATERIAL and the REF_ parameters;
// otherwise :EMPRESA is needed, plus the REF_ ones under the unified chart. Whoever changes a
// branch here has to change the binding in b_empenho's click and in DBEdit2Exit too.
std::vector<std::string> TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::SqlEmpenhos(bool umCodigo) const {
    // the search also takes the stock expense account of the head company, the check does not
    if (!aplicacaoDireta())
        return doPrograma(pagar::SqlEmpenhosCusto(
            plano_contas_unificado != 0, umCodigo,
            plano_contas_unificado != 0
                ? purchases::kContaDoGrupoDoEmpenho + purchases::RestricaoReferenciadaItem("CC.CODIGO_CONTA_CONTABIL", !umCodigo)
                : purchases::kContaDoGrupoDoEmpenho));
    // the material group's own account, else the group's linked ones, or any when the group allows all
    std::vector<std::string> sql{
        "/*PRG# 5049*/ SELECT DISTINCT P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Conta Contábil\"",
        "  FROM KALDO_GER.EMPENHO P",
        "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = :MATERIAL",
        "  JOIN KALDO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
        " WHERE P.ATIVO = 1",
        "   AND ((NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO = P.CODIGO_EMPENHO)",
        "     OR (NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO IS NULL",
        "         AND P.CODIGO_EMPENHO IN (SELECT GO.CODIGO_EMPENHO FROM KALDO_MAT.GRUPO_OBJETO_EMPENHO GO",
        "                                   WHERE GO.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND GO.CODIGO_GRUPO = M.CODIGO_GRUPO))",
        "     OR G.PERMITE_TODAS_CONTAS_CONSUMO = 1)"};
    // The test on the account group's type, D or I, belongs to the search list only; a single code
    // is looked up without it.
    if (umCodigo)
        sql.push_back("   AND P.CODIGO_EMPENHO = :CODIGO");
    else
        sql.push_back("   AND EXISTS (SELECT 1 FROM KALDO_GER.GRUPO_EMPENHO GE WHERE GE.CODIGO_GRUPO_EMPENHO = "
                      "P.CODIGO_GRUPO_EMPENHO AND GE.TIPO IN ('D', 'I'))");
    // Appended last and itself starting with AND, so the WHERE stays open for the caller's
    // description filter.
    sql.push_back(purchases::RestricaoReferenciadaItem("P.CODIGO_CONTA_CONTABIL", !umCodigo));
    return sql;
}

// Closing and opening again is what makes the query compute new totals. DBText3, DBText4 and the
// balance test in B_NovoClick all read the result.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Atualiza_Valores() {
    item_.tela().Q_Total_Custo->close();
    item_.tela().Q_Total_Custo->open();
}

// Each state is set both ways, visible or hidden and enabled or disabled, so nothing is left over
// from an earlier showing. The order counts: the chart setting comes before any account check, the
// general enabling before the trip expense lock, and the account check last.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::FormShow() {
    // A missing setting counts as 0. Later code tests the number in two ways: != 0 selects the
    // unified chart's SQL, and == 1 also makes Q_ContaContabil decide the cost object.
    Value unificado = U_KALDO::ConfigValue("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = unificado.isNull() ? 0 : int(data::valueAsInteger(unificado));
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow();
    Atualiza_Valores();
    // Reopened on each showing, because the row may belong to another note with another category.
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
    // With equipment the order is value, equipment, cost object. Without it the hidden edit moves
    // back to 9 and the cost object takes position 1.
    DBEdit4->setTabOrder(bem ? 1 : 9);
    DBEdit1->setTabOrder(bem ? 2 : 1);
    gbDestino->setHeight(bem ? 110 : 80);
    // For an existing row the account's rule on the cost object is applied already here. A row
    // being inserted gets it from DBEdit2Exit once it has an account.
    if (linha().state() == data::DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    // The fuel quantity and odometer are asked for only when the category wants equipment and the
    // material is a fuel.
    bool frotas = bem && item_.MaterialFamiliaCombustivel();
    gbFrotas->setVisible(frotas);
    // An absolute height, so showing the window again does not make it grow. The service order
    // group adds its own 70 later: 276 becomes 346, and 352 with the fleet group becomes 422. This
    // line therefore has to stay before those additions.
    setHeight(frotas ? 352 : 276);
    for (ui::Control* c : std::initializer_list<ui::Control*>{b_empenho, b_objeto_custo, b_equipamento})
        c->setEnabled(true);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, edtQuantidadeComb, edtKMAtual}) {
        c->setEnabled(true);
        c->setColor(ui::clWhite);
        c->setFontColor(ui::clBlack);
        c->setFontStyle(0);
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{gbManutencao, gbOrdemFrotas}) c->setVisible(false);
    if (!Q_INFORMAR_EQUIPAMENTO->isEmpty() &&
        data::valueAsInteger(Q_INFORMAR_EQUIPAMENTO->fieldByName("EXIGE_OS_MNT_APLICACAO_DIRETA").value()) == 1) {
        // M opens the industrial maintenance group and F the fleet one; any other type leaves both
        // hidden and the height as it is.
        std::string tipo = Q_INFORMAR_EQUIPAMENTO->fieldByName("TIPO_OS_APLICACAO_DIRETA").asString();
        if (tipo == "M") {
            gbManutencao->setVisible(true);
            setHeight(height() + gbManutencao->height());
            // Only a new row is prefilled, so an order already saved on an existing row is not
            // replaced. The quantity is the item's converted one, and DBEditNROSExit then fetches
            // the order's description, or clears the number if the order does not exist.
            if (linha().state() == data::DatasetState::Insert && !item_.OrdensServicoDaNota().empty()) {
                linha().fieldByName("QUANTIDADE_OS_MANUTENCAO").setValue(item_.MainTable->fieldByName("QUANTIDADE_CONVERSAO").value());
                linha().fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")
                    .setValue(item_.tela().Q_VerificaOrdemServicoIndustrial->fields().at(0)->value());
                DBEditNROSExit();
            }
        } else if (tipo == "F") {
            gbOrdemFrotas->setVisible(true);
            setHeight(height() + gbOrdemFrotas->height());
        }
    }
    Q_INFORMAR_EQUIPAMENTO->close();
    // a line made from a trip expense keeps its destination and value
    if (item_.tela().Q_Viagem_Despesa->active() && !item_.tela().Q_Viagem_Despesa->isEmpty()) {
        // Must come after the loops that enable everything, which would otherwise undo the lock.
        // Disabled edits also cannot take the focus, so the exit checks of account, cost object
        // and equipment return at once for such a row.
        for (ui::Control* c : std::initializer_list<ui::Control*>{b_empenho, b_objeto_custo, b_equipamento})
            c->setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit2, DBEdit1, DBEdit3, DBEdit4,
                                                                  edtQuantidadeComb, edtKMAtual}) {
            c->setEnabled(false);
            c->setColor(ui::clMenu);
            c->setFontColor(ui::clNavy);
            c->setFontStyle(ui::fsBold);
        }
    }
    // Checks the account the row already has and, under the unified chart, again disables the cost
    // object button that the loop above switched on. With an empty account or a disabled edit it
    // does nothing.
    DBEdit2Exit();
}

// Refuses a new row only when something has been distributed and nothing is left. With 1000
// distributed and 0 to go it stops; with 0 and 0, as for an item without value, the second test
// lets the row through. The throw keeps the base class from starting the insert.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::B_NovoClick() {
    if (!item_.tela().Q_Total_Custo->isEmpty() &&
        data::valueAsFloat(item_.tela().Q_Total_Custo->fieldByName("A_DISTRIBUIR").value()) == 0 &&
        data::valueAsFloat(item_.tela().Q_Total_Custo->fieldByName("VALOR_DISTRIBUIDO").value()) > 0) {
        ui::messageDlg("Não há mais Saldo a ser Distribuído!!!", ui::MsgType::Warning, {ui::Button_OK});
        throw rtl::Abort();
    }
    TF_DetailGrid2::B_NovoClick();
}

// Reads the row loaded by the last AbreContaContabil. A query that is closed or found no account
// gives null instead of an error.
Value TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::ContaContabil(const char* coluna) const {
    if (!Q_ContaContabil->active() || Q_ContaContabil->isEmpty()) return Value();
    return Q_ContaContabil->fieldByName(coluna).value();
}

// Null becomes 0, so an account that was not found looks like one without cost centre, and
// verifica_conta_contabil then clears the cost object.
long long TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::ContaContabilNumero(const char* coluna) const {
    Value v = ContaContabil(coluna);
    return v.isNull() ? 0 : data::valueAsInteger(v);
}

// The query keeps its row until the next call, so anyone reading through ContaContabil must open
// it first for the account in question. A null code matches no account and leaves the result
// empty.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::AbreContaContabil(const Value& codigo_empenho) {
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName("codigo_empenho").setValue(codigo_empenho);
    Q_ContaContabil->paramByName("codigo_empresa").setValue(item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    Q_ContaContabil->open();
}

// Lets the account decide the cost object. One linked object is written to the row and locked, an
// account without cost centre clears and locks it, and in the other cases the user chooses. The
// fields are written in two of the three cases, so the row is put in edit beforehand.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::verifica_conta_contabil(const Value& codigo_empenho) {
    AbreContaContabil(codigo_empenho);
    if (!editando()) linha().edit();
    // Button and edit are switched together. The read-only flag also serves as a signal:
    // DBEdit1Exit and DBEdit4Exit read it to learn that the account has settled the cost object.
    auto objeto = [this](bool aberto) {
        b_objeto_custo->setEnabled(aberto);
        DBEdit1->setReadOnly(!aberto);
    };
    long long centro = ContaContabilNumero("POSSUI_CENTRO_CUSTO");
    // The count must be exactly 1. Cost centre 1 with one object fills and locks it; cost centre 1
    // with three objects, or with none, falls to the next branch and leaves the choice open; cost
    // centre 0 reaches the last one.
    if (centro == 1 && ContaContabilNumero("POSSUI_OBJETO_CUSTO") == 1) {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(ContaContabil("CODIGO_OBJETO_CUSTO"));
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setValue(ContaContabil("DESCRICAO"));
        objeto(false);
    } else if (centro != 0) {
        objeto(true);
    } else {
        linha().fieldByName("CODIGO_OBJETO_CUSTO").clear();
        linha().fieldByName("DESCRICAO_OBJETO_CUSTO").clear();
        objeto(false);
    }
}

// Validates the account and fills in its description. A blank or unfocusable edit is left alone.
// The cost object rule runs before the check, so it has already been applied to the row when the
// account is refused; the description is written only after the check passes.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit() {
    if (!DBEdit2->canFocus() || rtl::trim(DBEdit2->text()).empty()) return;
    Value codigo = linha().fieldByName("CODIGO_EMPENHO").value();
    if (plano_contas_unificado == 1) verifica_conta_contabil(codigo);
    data::Query q;
    q.sql = SqlEmpenhos(true);
    q.paramByName("CODIGO").setValue(codigo);
    // Here the parameters are set by paramByName, without the lookup that skips unknown names, so
    // each one has to match the branch SqlEmpenhos took for the same checkbox state.
    if (aplicacaoDireta())
        q.paramByName("MATERIAL").setValue(linha().fieldByName("CODIGO_MATERIAL").value());
    else
        q.paramByName("EMPRESA").setValue(item_.Nota().fieldByName("CODIGO_EMPRESA").value());
    if (restringeReferenciada())
        for (const auto& [nome, valor] : parametrosReferenciada()) q.paramByName(nome).setValue(valor);
    q.open();
    // The three messages follow the three sources of the SQL: direct application, unified chart
    // and plain empenhos.
    if (q.isEmpty())
        recusa(aplicacaoDireta() ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não "
                                   "estar no grupo famila deste material! Verifique o cadastro de Conta Contábil!"
               : plano_contas_unificado != 0
                   ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                     "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                   : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                     "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
               DBEdit2);
    if (!editando()) linha().edit();
    linha().fieldByName("DESCRICAO_EMPENHO").setValue(
        U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", codigo));
}

// Runs the search button's statement for the one code in the row, so a typed cost object is held
// to the same conditions as a listed one. It is also called after a pick and by DBEdit4Exit after
// the equipment has proposed a cost object.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit() {
    // Also a cost object the account set (the edit read-only): then the equipment is to be changed.
    if (!DBEdit1->canFocus() || rtl::trim(DBEdit1->text()).empty()) return;
    std::vector<std::pair<std::string, Value>> params = parametrosObjetoCusto();
    data::Query q;
    q.sql = doPrograma(pagar::SqlObjetosCusto(plano_contas_unificado != 0));
    q.sql.add("   AND O.CODIGO_OBJETO_CUSTO = :objeto_custo");
    // Some parameters exist only in one variant of the payables' statement, so each is set only if
    // the SQL has it.
    for (const auto& [nome, valor] : params)
        if (data::QueryParam* p = q.params().find(nome)) p->setValue(valor);
    q.paramByName("objeto_custo").setValue(linha().fieldByName("CODIGO_OBJETO_CUSTO").value());
    q.open();
    if (q.isEmpty())
        recusa("Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!",
               DBEdit1->readOnly() ? static_cast<ui::Control*>(DBEdit4) : DBEdit1);
    // The column is found by the heading the search list shows, so renaming that heading in the
    // payables' SQL would break this line.
    linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setValue(q.fieldByName("Descrição").value());
}

// Checks the equipment and takes the cost object from it. A null code ends here; a code of 0 skips
// the lookup, leaves idBem null, and so Q_ObjCusto finds nothing and the proposed cost object is
// 0.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit() {
    if (!DBEdit4->canFocus() || linha().fieldByName("CODIGO_BEM").isNull()) return;
    Value codigo = linha().fieldByName("CODIGO_BEM").value();
    Value idBem;
    if (data::valueAsFloat(codigo) != 0) {
        data::Query q;
        // The same code can occur in more than one company of the group. Sorting by ATIVO
        // descending puts an active one first: of two matches with 0 and 1, the 1 is read and
        // accepted, and the inactive message appears only if no match is active.
        q.sql = {std::string("/*PRG# 5049*/ SELECT X.DESCRICAO, X.ID_BEM, X.ATIVO FROM (") + kBensFrotaIndustria + ") X",
                 std::string(" WHERE X.CODIGO_BEM = :codigo") + kDoGrupoDaEmpresa,
                 " ORDER BY X.ATIVO DESC"};
        q.paramByName("codigo").setValue(codigo);
        q.paramByName("EMPRESA").setValue(item_.Nota().fieldByName("CODIGO_EMPRESA").value());
        q.open();
        if (q.isEmpty()) recusa("ATENÇÃO: O Bem não foi localizado !", DBEdit4, ui::MsgType::Error);
        if (q.fieldByName("ATIVO").asInteger() != 1)
            recusa("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!", DBEdit4, ui::MsgType::Error);
        linha().fieldByName("DESCRICAO_BEM").setValue(q.fieldByName("DESCRICAO").value());
        idBem = q.fieldByName("ID_BEM").value();
    }
    Q_ObjCusto->close();
    Q_ObjCusto->paramByName("ID_BEM").setValue(idBem);
    Q_ObjCusto->open();
    // A read-only edit means the account has already fixed the cost object, and the equipment must
    // not overwrite it. Otherwise the equipment's object replaces what was there, 0 standing for
    // none, and DBEdit1Exit checks it and writes its description.
    if (!DBEdit1->readOnly()) {
        Value objeto = Q_ObjCusto->isEmpty() ? Value() : Q_ObjCusto->fieldByName("CODIGO_OBJETO_CUSTO").value();
        linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(objeto.isNull() ? Value(0.0) : objeto);
        DBEdit1Exit();
    }
}

// An unknown or empty order number is cleared together with its description, without a message and
// without aborting. There is no focus test, so FormShow can call it directly for the order it has
// just filled in.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEditNROSExit() {
    data::Query q;
    q.sql = {"/*PRG# 5049*/ SELECT DESCRICAO_ORDEM_SERVICO FROM KALDO_MAN.ORDEM_SERVICO",
             " WHERE SEQUENCIAL_ORDEM_SERVICO = :ordem"};
    q.paramByName("ordem").setValue(linha().fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").value());
    q.open();
    // Both outcomes below write to the row, so it goes into edit before the result is looked at.
    if (!editando()) linha().edit();
    if (q.isEmpty()) {
        linha().fieldByName("DESC_ORDEM_SERVICO").clear();
        linha().fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").clear();
        return;
    }
    linha().fieldByName("DESC_ORDEM_SERVICO").setValue(q.fieldByName("DESCRICAO_ORDEM_SERVICO").value());
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit6Exit() {
    // The fleet order belongs to an equipment: asked for first, an order typed or not.
    if (linha().fieldByName("CODIGO_BEM").isNull()) recusa("É Necessário Infromar o Bem!", DBEdit4);
    // No order typed is acceptable once the equipment is known, and 0 counts as not typed.
    if (linha().fieldByName("NUM_OS_FROTAS").isNull() ||
        data::valueAsFloat(linha().fieldByName("NUM_OS_FROTAS").value()) == 0)
        return;
    data::Query q;
    // The order must be open and belong to an equipment with the row's code; an order that exists
    // but is closed or for another vehicle is treated as not found.
    q.sql = {"/*PRG# 5049*/ SELECT O.DATA_ABERTURA FROM KALDO_FRO.ORDEM_SERVICO O",
             "  JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = O.CODIGO_EQUIPAMENTO",
             "  JOIN KALDO_FIS.BEM B ON B.ID_BEM = EQ.ID_BEM",
             " WHERE O.SEQUENCIAL_ORDEM_SERVICO = :ordem AND O.DATA_ENCERRAMENTO IS NULL AND B.CODIGO_BEM = :bem"};
    q.paramByName("ordem").setValue(linha().fieldByName("NUM_OS_FROTAS").value());
    q.paramByName("bem").setValue(linha().fieldByName("CODIGO_BEM").value());
    q.open();
    if (!editando()) linha().edit();
    // Unlike the industrial order, a fleet order not found is reported, and the abort stops
    // whatever called this check. The number is cleared before the throw, so the refused order
    // does not remain in the row.
    if (q.isEmpty()) {
        ui::messageDlg("ATENÇÃO! Ordem de Serviço não localizado. Por favor verifique.", ui::MsgType::Warning,
                       {ui::Button_OK});
        linha().fieldByName("NUM_OS_FROTAS").clear();
        throw rtl::Abort();
    }
    // For fleet orders the description field holds the opening date as text, the same column the
    // search shows beside the number.
    linha().fieldByName("DESC_ORDEM_SERVICO").setString(q.fieldByName("DATA_ABERTURA").asString());
}
