/*
 * Keeps the register of banks in two windows that share one dataset: a read-only list, and a
 * tabbed detail window whose controls edit the list's current record directly. The list builds its
 * SQL from a single set of column names and holds changes in a cache until they are applied. The
 * detail window adds three sub-lists with queries of their own (bar-code types, statement
 * histories and financial products), which are reopened for the current bank whenever it is shown.
 * Before a row is added to a sub-list, a bank being edited is saved and put back in edit state,
 * since the new row carries its code.
 */
#include "payables/U_Banco.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/bases/U_Pesquisa.h"
#include "payables/DetalheComum.h"
#include "payables/U_Banco_Cheque.h"
#include "payables/U_Banco_Detalhe_Extrato_Bancario.h"
#include "payables/U_TipoCodBar.h"
#include "platform/data/Field.h"
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using pagar::detalhe::liga;

namespace {

// Line and column of each part of the cheque, for the first cheque of the page and the next two.
std::vector<std::string> posicoesCheque() {
    // Each part gives a pair of columns: "VALOR" gives LINHA_VALOR and COLUNA_VALOR, and for the
    // second cheque LINHA_VALOR_CHEQUE2 and COLUNA_VALOR_CHEQUE2. The result has 38 names: 12 for
    // the first cheque, 2 for the due date and 12 for each of the next two.
    const char* partes[] = {"VALOR", "EXTENSO1", "EXTENSO2", "NOMINAL", "DATA", "ANO"};
    std::vector<std::string> v;
    for (const char* p : partes) v.insert(v.end(), {std::string("LINHA_") + p, std::string("COLUNA_") + p});
    // The due date has one position only, without the _CHEQUE2 and _CHEQUE3 variants, so it stays
    // out of partes.
    v.insert(v.end(), {"LINHA_VENCIMENTO", "COLUNA_VENCIMENTO"});
    for (const char* n : {"_CHEQUE2", "_CHEQUE3"})
        for (const char* p : partes) v.insert(v.end(), {std::string("LINHA_") + p + n, std::string("COLUNA_") + p + n});
    return v;
}

// The columns of KALDO_FIN.BANCO this window writes.
const std::vector<std::string>& colunasBanco() {
    // Built once, at the first call, and then handed out by reference. SELECT, INSERT and UPDATE
    // are all generated from this list, so a name added here must exist in the table and is at
    // once read and written.
    static const std::vector<std::string> c = [] {
        std::vector<std::string> v{
            "CODIGO_BANCO", "NOME", "HOME_PAGE", "BANCO_CORRESPONDENTE", "QUANTIDADE_LINHAS", "LARGURA", "IMPRESSAO_OITAVOS",
            "QUANTIDADE_CHEQUES", "DIGITO_IMPRESSORA_CHEQUE", "ANO_QUANTIDADE_CASAS", "DESCRICAO_VENCIMENTO",
            "TIPO_NUMERACAO_BOLETO", "NUMERO_DOCUMENTO_BOLETO", "REMESSA_PAGAMENTO_ELETRONICO",
            "RETORNO_PAGAMENTO_ELETRONICO", "LEIAUTE_PAGFOR", "CODIGO_ISPB", "VERSAO_LEIAUTE_ARQUIVO_PAGFOR",
            "DENSIDADE_GRAVACAO_PAGFOR", "NUMERO_INICIAL_REMESSA_PAGFOR", "TAXA", "ENDERECO", "CIDADE", "CEP",
            "SEQUENCIAL_CONTA_GARANTIDA", "INCIDE_FLUXO", "SEQUENCIAL_CONTA_COBRANCA"};
        for (const std::string& c : posicoesCheque()) v.push_back(c);
        return v;
    }();
    return c;
}

} // namespace

TF_Banco::TF_Banco(ui::Component* owner) : TF_EntryGrid2(owner) {
    setName("F_Banco");
    setCaption("Banco");
    setWidth(700);
    setHeight(460);
    Q_Banco = create<data::Query>("Q_Banco", "Data_Base");
    std::string cols, sets, vals;
    // One pass prepares the three pieces of the statements. After two columns cols is
    // "CODIGO_BANCO, NOME", vals is ":CODIGO_BANCO, :NOME" and sets is "CODIGO_BANCO =
    // :CODIGO_BANCO, NOME = :NOME".
    for (const std::string& c : colunasBanco()) {
        cols += std::string(cols.empty() ? "" : ", ") + c;
        vals += std::string(vals.empty() ? "" : ", ") + ":" + c;
        sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
    }
    std::string lista;
    // The prefix is needed because the joined CONTA_CORRENTE also has a NOME and a
    // SEQUENCIAL_CONTA_CORRENTE; without it these names would be ambiguous.
    for (const std::string& c : colunasBanco()) lista += std::string(lista.empty() ? "" : ", ") + "B." + c;
    // kept by other parts of the ERP: read only
    for (const char* c : {"PROCEDURE_IMPRIME_BOLETO", "CODIGO_EMPRESA_BANCO", "DIGITO_EMPRESA_BANCO",
                          "POS_ID_TITULO_CODIGO_BARRA", "TAM_ID_TITULO_CODIGO_BARRA", "OBSERVACAO_BOLETO", "NUMERO_BOLETO",
                          "REMESSA_COBRANCA_ELETRONICA", "RETORNO_COBRANCA_ELETRONICA", "PREFIXO_REMESSA",
                          "EXTENSAO_REMESSA", "PREFIXO_RETORNO", "EXTENSAO_RETORNO", "LOCAL_PAGAMENTO", "PREFIXO_BOLETO",
                          "VERSAO_LEIAUTE_ARQUIVO", "VERSAO_LEIAUTE_LOTE", "DENSIDADE_GRAVACAO",
                          "SEQUENCIAL_CONTA_CORRENTE"})
        lista += std::string(", B.") + c;
    // The left join keeps banks that have no current account. The account's name gets an alias
    // because the bank's own NOME is already in the result.
    Q_Banco->sql = {"/*PRG# 3466*/ SELECT " + lista + ",",
                    "       C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE",
                    "  FROM KALDO_FIN.BANCO B",
                    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE",
                    " ORDER BY B.CODIGO_BANCO"};
    // A posted record stays in the dataset's cache until the updates are applied; only then do the
    // three statements of Upd_Banco run.
    Q_Banco->setCachedUpdates(true);
    Upd_Banco = create<data::UpdateSql>("Upd_Banco");
    Upd_Banco->insertSql = {"/*PRG# 3466*/ INSERT INTO KALDO_FIN.BANCO (" + cols + ")", "VALUES (" + vals + ")"};
    // The WHERE uses the code as it was read, because the code itself is among the columns set;
    // with the new value a changed code would not find its row.
    Upd_Banco->modifySql = {"/*PRG# 3466*/ UPDATE KALDO_FIN.BANCO SET " + sets, " WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"};
    Upd_Banco->deleteSql = {"/*PRG# 3466*/ DELETE FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"};
    Q_Banco->setUpdateObject(Upd_Banco);
    // Starting values of a new bank. CODIGO_BANCO is left null here, for the user to type.
    Q_Banco->afterInsert = [](data::Dataset& q) {
        q.fieldByName("BANCO_CORRESPONDENTE").setInteger(0);
        q.fieldByName("TIPO_NUMERACAO_BOLETO").setString("B");
        q.fieldByName("NUMERO_DOCUMENTO_BOLETO").setString("T");
        for (const char* c : {"QUANTIDADE_LINHAS", "LARGURA", "IMPRESSAO_OITAVOS", "QUANTIDADE_CHEQUES"})
            q.fieldByName(c).setInteger(0);
        // Every cheque position starts at 0 instead of null, the three cheques and the due date
        // alike.
        for (const std::string& c : posicoesCheque()) q.fieldByName(c).setInteger(0);
        q.fieldByName("ANO_QUANTIDADE_CASAS").setInteger(4);
        q.fieldByName("DESCRICAO_VENCIMENTO").setString("BOM PARA ");
        q.fieldByName("LEIAUTE_PAGFOR").setString("CNAB 240");
        q.fieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").setInteger(1);
    };
    Q_Banco->beforePost = [](data::Dataset& q) {
        data::Field& n = q.fieldByName("NUMERO_INICIAL_REMESSA_PAGFOR");
        // The first remittance number is at least 1: null, 0 and negative values are replaced
        // before the record is stored.
        if (n.isNull() || n.asFloat() < 1) n.setInteger(1);
    };
    MainTable = Q_Banco;
    DS_Banco = create<data::DataSource>("DS_Banco", Q_Banco);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Banco);
    DBGrid1->view()->readOnly = true;
    DBGrid1->addColumn("CODIGO_BANCO", "Código")->width = 70;
    DBGrid1->addColumn("NOME", "Nome")->width = 320;
    DBGrid1->addColumn("HOME_PAGE", "Home Page")->width = 220;
    // Goes through the button instead of calling the method, so a double click and the button
    // follow the same path.
    DBGrid1->view()->onDblClick = [this] { B_Altera->click(); };
    Grid = DBGrid1;
    B_Novo->onClick = [this] { B_NovoClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { TF_EntryGrid2::FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    // Comes last, once the dataset, the grid and the event handlers are all in place.
    created();
}

void TF_Banco::FormCreate() {
    TF_EntryGridBase::FormCreate();
    // The detail window binds its controls to DS_Banco while it is being constructed, so it can
    // only be made after the list's constructor has created that source.
    F_Banco_Detalhe = new TF_Banco_Detalhe(this, *this);
}

void TF_Banco::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    if (F_Banco_Detalhe) F_Banco_Detalhe->release();
    // The pointer is emptied together with the release, so that a second pass through here finds
    // nothing to release.
    F_Banco_Detalhe = nullptr;
}

void TF_Banco::B_NovoClick() { F_Banco_Detalhe->NovoRegistro(*Q_Banco); }

void TF_Banco::B_AlteraClick() {
    // With no bank in the list there is no current record to hand to the detail window.
    if (Q_Banco->isEmpty()) return;
    F_Banco_Detalhe->AlteraRegistro(*Q_Banco);
}

void TF_Banco::B_ExcluiClick() {
    if (Q_Banco->isEmpty()) return;
    F_Banco_Detalhe->ExcluiRegistro(*Q_Banco);
}

TF_Banco_Detalhe::TF_Banco_Detalhe(ui::Component* owner, TF_Banco& lista) : TF_DetailGrid2(owner), lista_(lista) {
    setName("F_Banco_Detalhe");
    setCaption("Detalhes do Banco");
    // This is the list's own data source: what is typed in this window goes into the current
    // record of Q_Banco, without a copy in between.
    data::DataSource* ds = lista.DS_Banco;
    auto* paginas = create<ui::PageControl>("PageControl1", this);
    paginas->setAlign(ui::Align::Client);
    auto* banco = create<ui::TabSheet>("TabBanco", paginas, "Banco");
    create<ui::Label>("Label1", banco, "Código");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", banco), ds, "CODIGO_BANCO");
    create<ui::Label>("Label2", banco, "Nome");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", banco), ds, "NOME");
    create<ui::Label>("Label3", banco, "Home Page");
    DBEdit3 = liga(create<ui::DbEdit>("DBEdit3", banco), ds, "HOME_PAGE");
    DBCheckBox1 = liga(create<ui::DbCheckBox>("DBCheckBox1", banco), ds, "BANCO_CORRESPONDENTE");
    DBCheckBox1->setCaption("Banco Correspondente");
    DBCheckBox1->valueChecked = "1";
    DBCheckBox1->valueUnchecked = "0";
    create<ui::Label>("Label4", banco, "Código ISPB");
    edtCodigoIspb = liga(create<ui::DbEdit>("edtCodigoIspb", banco), ds, "CODIGO_ISPB");
    // Goes with IspbKeyPress, which lets only digits in: together they limit typing to eight
    // digits.
    edtCodigoIspb->setMaxLength(8);
    auto* financeiro = create<ui::GroupBox>("gbFinanceiro", banco, "Financeiro");
    // Each entry holds the control's name, the field it edits and its label; a further plain field
    // of this group needs only one more entry.
    for (auto [nome, campo, rotulo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"dbeTaxa", "TAXA", "Taxa"},
             {"dbeEndereco", "ENDERECO", "Endereço"},
             {"dbeCidade", "CIDADE", "Cidade"},
             {"dbeCep", "CEP", "CEP"},
             {"dbeContaGarantida", "SEQUENCIAL_CONTA_GARANTIDA", "Conta Garantida"},
             {"dbeContaCobranca", "SEQUENCIAL_CONTA_COBRANCA", "Conta Cobrança"}}) {
        create<ui::Label>(std::string("lbl") + nome, financeiro, rotulo);
        liga(create<ui::DbEdit>(nome, financeiro), ds, campo);
    }
    auto* fluxo = liga(create<ui::DbCheckBox>("dbcIncideFluxo", financeiro), ds, "INCIDE_FLUXO");
    fluxo->setCaption("Incide Fluxo");
    fluxo->valueChecked = "1";
    fluxo->valueUnchecked = "0";

    auto* eletronico = create<ui::TabSheet>("TabPagamentoEletronico", paginas, "Pagamento Eletrônico");
    create<ui::Label>("Label5", eletronico, "Gera Remessa");
    liga(create<ui::DbEdit>("DBEdit5", eletronico), ds, "REMESSA_PAGAMENTO_ELETRONICO")->setCharCase(ui::CharCase::Lower);
    create<ui::Label>("Label6", eletronico, "Processa Retorno");
    liga(create<ui::DbEdit>("DBEdit6", eletronico), ds, "RETORNO_PAGAMENTO_ELETRONICO")->setCharCase(ui::CharCase::Lower);
    create<ui::Label>("Label7", eletronico, "Leiaute");
    cmbLeiaute = liga(create<ui::DbComboBox>("cmbLeiaute", eletronico), ds, "LEIAUTE_PAGFOR");
    // A list without free typing, so only these five texts can be chosen. The spelling matters,
    // since the modality checks compare a layout with the exact text "CNAB 240".
    cmbLeiaute->style = ui::ComboStyle::DropDownList;
    cmbLeiaute->setItems({"CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"});
    create<ui::Label>("Label8", eletronico, "Versão Layout Arquivo");
    auto* versao = liga(create<ui::DbEdit>("DBEdit8", eletronico), ds, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR");
    versao->setMaxLength(3);
    versao->setCharCase(ui::CharCase::Lower);
    create<ui::Label>("Label9", eletronico, "Densidade Gravação Remessa");
    auto* densidade = liga(create<ui::DbEdit>("DBEdit9", eletronico), ds, "DENSIDADE_GRAVACAO_PAGFOR");
    densidade->setMaxLength(5);
    densidade->setCharCase(ui::CharCase::Lower);
    create<ui::Label>("Label10", eletronico, "Número Inícial Remessa");
    auto* inicial = liga(create<ui::DbEdit>("DBEdit10", eletronico), ds, "NUMERO_INICIAL_REMESSA_PAGFOR");
    inicial->setMaxLength(5);
    inicial->setCharCase(ui::CharCase::Upper);

    auto* cheque = create<ui::TabSheet>("TabCheque", paginas, "Cheque");
    for (auto [nome, campo, rotulo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"DBEdit11", "QUANTIDADE_LINHAS", "Quantidade Linhas"},
             {"DBEdit12", "LARGURA", "Largura"},
             {"DBEdit13", "DIGITO_IMPRESSORA_CHEQUE", "Digito Impressora"},
             {"DBEdit14", "QUANTIDADE_CHEQUES", "Quantidade Cheques"}}) {
        create<ui::Label>(std::string("lbl") + nome, cheque, rotulo);
        liga(create<ui::DbEdit>(nome, cheque), ds, campo);
    }

    // the cheque drawing: each part opens the dialog of its position
    auto* desenho = create<ui::GroupBox>("gbCheque", cheque, "");
    create<ui::Label>("lblPague", desenho, "Pague por este cheque");
    create<ui::Label>("lblNominal", desenho, "Nominal a");
    create<ui::Label>("lblAssinatura", desenho, "Assinatura");
    struct Parte {
        const char *nome, *texto;
        std::function<void()> abre;
    };
    // Each button carries its own dialog class as the template argument of MostraCheque, so a new
    // part of the cheque needs an entry here and a dialog that can be built from an owner and the
    // bank's data source.
    for (const Parte& p : std::initializer_list<Parte>{
             {"b_valor", "&R$ 1.234,78", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Valores>(); }},
             {"b_extenso1", "Um mil, duzentos e trinta e quatro reais e", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Extenso>(); }},
             {"b_extenso2", "setenta e oito centavos*******************", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Extenso2>(); }},
             {"b_nominal", "No&me da Empresa", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Nominal>(); }},
             {"b_cidade", "C&idade, Dia de Mês ", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Data>(); }},
             {"b_ano", "&Ano", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Ano>(); }},
             {"btVencimento", "&Vencimento", [this] { MostraCheque<TF_Detalhe_Banco_Cheque_Vencimento>(); }}})
        create<ui::Button>(p.nome, desenho, p.texto)->onClick = p.abre;
    // Both tabs have to be built in the constructor: they create Q_Extrato and Q_Produto, which
    // FormShow closes and opens without testing for null.
    CriaAbaExtrato(paginas);
    CriaAbaProdutos(paginas);

    auto* tipos = create<ui::TabSheet>("TabTipoCodBar", paginas, "Tipos de Códigos de Barra");
    Q_TipoCodBar = create<data::Query>("Q_TipoCodBar", "Data_Base");
    // The "--" tag has a line to itself because it turns the rest of its line into a comment;
    // joined to the SELECT it would disable the statement.
    Q_TipoCodBar->sql = {"--PRG# 3467", "SELECT ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO",
                         "  FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :CODIGO_BANCO ORDER BY ID_TIPO_CODBAR"};
    DS_TipoCodBar = create<data::DataSource>("DS_TipoCodBar", Q_TipoCodBar);
    auto* grade = create<ui::Grid>("grdTipoCodBar", tipos);
    grade->setAlign(ui::Align::Client);
    grade->setDataSource(DS_TipoCodBar);
    grade->view()->readOnly = true;
    grade->addColumn("ID_TIPO_CODBAR", "Código");
    grade->addColumn("DESCRICAO", "Descrição");
    create<ui::Label>("lblPadrao", tipos, "Código de Barra Padrão")->setFontColor(ui::clBlue);
    auto* botoes = create<ui::Panel>("pnlBotoesTipo", tipos);
    botoes->setAlign(ui::Align::Bottom);
    auto* adiciona = create<ui::Button>("btnAdicionaTipo", botoes, "Adiciona");
    auto* modifica = create<ui::Button>("btnModificaTipo", botoes, "Modifica");
    auto* exclui = create<ui::Button>("btnExcluiTipo", botoes, "Exclui");
    auto* copia = create<ui::Button>("btnCopiaTipo", botoes, "Copia");
    adiciona->onClick = [this] { AdicionaTipoClick(); };
    modifica->onClick = [this] { ModificaTipoClick(); };
    exclui->onClick = [this] { ExcluiTipoClick(); };
    copia->onClick = [this] { CopiaTipoClick(); };
    grade->view()->onDblClick = [modifica] { modifica->click(); };
    // MenuDaGrade pairs captions and shortcuts with the buttons by position, so this order must
    // stay add, modify, delete, copy.
    MenuDaGrade(grade, "PopupTipoCodBar", {adiciona, modifica, exclui, copia});
    // the bank's default type in blue, white while selected
    grade->view()->onCustomDrawCell = [](ui::CellDraw& c) {
        data::Value padrao = c.valueOf("CODIGO_BARRA_PADRAO");
        // Selection is tested first, so the default type loses its blue while selected. A null
        // mark counts as not default and is drawn black.
        if (c.selected) c.fontColor = ui::clWhite;
        else c.fontColor = !padrao.isNull() && data::valueAsInteger(padrao) == 1 ? ui::clBlue : ui::clBlack;
    };
    Q_TipoCodBar->setCachedUpdates(true);
    Upd_TipoCodBar = create<data::UpdateSql>("Upd_TipoCodBar");
    Upd_TipoCodBar->insertSql = {"--PRG# 3467",
                                 "INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)",
                                 "VALUES (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO, :CODIGO_BARRA_PADRAO)"};
    // CODIGO_BANCO is not among the columns set: a type stays with the bank it was inserted for.
    Upd_TipoCodBar->modifySql = {"--PRG# 3467",
                                 "UPDATE KALDO_FIN.TIPO_CODBAR SET DESCRICAO = :DESCRICAO, CODIGO_BARRA_PADRAO = :CODIGO_BARRA_PADRAO",
                                 " WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR"};
    Upd_TipoCodBar->deleteSql = {"--PRG# 3467", "DELETE FROM KALDO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR"};
    Q_TipoCodBar->setUpdateObject(Upd_TipoCodBar);
    Q_TipoCodBar->afterInsert = [this](data::Dataset& q) {
        // The key is taken from the sequence as soon as the row is inserted, before the user fills
        // in anything, and the row is tied to the bank that is current at that moment.
        q.fieldByName("ID_TIPO_CODBAR").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TIPO_CODBAR"));
        q.fieldByName("CODIGO_BANCO").setValue(lista_.Q_Banco->fieldByName("CODIGO_BANCO").value());
        q.fieldByName("CODIGO_BARRA_PADRAO").setInteger(0);
    };
    Q_TipoCodBar->beforePost = [](data::Dataset& q) {
        bool padrao = q.fieldByName("CODIGO_BARRA_PADRAO").asString() == "1";
        // The search for another default runs only when this row is itself marked as one. It gets
        // the bank and the row's own key.
        if (padrao && pagar::ExisteTipoCodBarPadrao(q.fieldByName("CODIGO_BANCO").value(), q.fieldByName("ID_TIPO_CODBAR").value())) {
            ui::messageBox("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.",
                           ".:: Informação ::.", ui::MsgType::Information, ui::Buttons_OK);
            // The exception leaves beforePost, so the row is not posted and the user can still
            // correct it; the message above has already told why.
            throw rtl::Abort();
        }
    };
    // The dialog works directly on Q_TipoCodBar, so it is created after the query and its events.
    F_TipoCodBar = new TF_TipoCodBar(this, *Q_TipoCodBar);

    paginas->setActivePage(banco);
    DBEdit1->onExit = [this] { CodigoBancoExit(); };
    edtCodigoIspb->onKeyPress = [this](char32_t& k) { IspbKeyPress(k); };
    onShow = [this] { FormShow(); };
}

void TF_Banco_Detalhe::FormShow() {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    Value banco = lista_.Q_Banco->fieldByName("CODIGO_BANCO").value();
    // Each sub-list is closed, given the bank's code and opened again, so none keeps the rows of
    // the bank shown before. While a new bank has no code yet the parameter is null, the equality
    // matches no row and the lists come up empty but open.
    Q_TipoCodBar->close();
    Q_TipoCodBar->paramByName("CODIGO_BANCO").setValue(banco);
    Q_TipoCodBar->open();
    Q_Extrato->close();
    Q_Extrato->paramByName("CODIGO_BANCO").setValue(banco);
    Q_Extrato->open();
    Q_Produto->close();
    Q_Produto->paramByName("CODIGO_BANCO").setValue(banco);
    Q_Produto->open();
    bool novo = lista_.Q_Banco->state() == data::DatasetState::Insert;
    // A bank being inserted can always be filled in. An existing one keeps its identifying fields
    // open only while no boleto homologation hangs on its accounts.
    HabilitaCamposBanco(novo || !BancoPossuiHomologacao(banco));
}

bool TF_Banco_Detalhe::BancoPossuiHomologacao(const Value& banco) {
    // A bank without a code has no accounts, so the query is spared.
    if (banco.isNull()) return false;
    // The query gives 1 when an account of one of the bank's agencies has a homologation, either
    // its own or through another account X that names it in SEQ_CONTA_CORRESPONDENTE. Without such
    // an account the result is null, which the negation turns into false.
    return !U_KALDO::detail::valor(
                {"/*PRG# 3466*/ SELECT 1 FROM KALDO_FIN.CONTA_CORRENTE C",
                 "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                 " WHERE A.CODIGO_BANCO = :banco AND (EXISTS (SELECT 1 FROM kaldo_fin.homologacao_boleto H",
                 "         WHERE H.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE)",
                 "    OR EXISTS (SELECT 1 FROM KALDO_FIN.CONTA_CORRENTE X JOIN kaldo_fin.homologacao_boleto H",
                 "         ON H.SEQUENCIAL_CONTA_CORRENTE = X.SEQUENCIAL_CONTA_CORRENTE",
                 "        WHERE X.SEQ_CONTA_CORRESPONDENTE = C.SEQUENCIAL_CONTA_CORRENTE))"},
                {{"banco", banco}})
                .isNull();
}

void TF_Banco_Detalhe::HabilitaCamposBanco(bool habilita) {
    // Locks the code, the name and the correspondent-bank box only; the other fields of the window
    // remain editable. The menu colour shows that the two edits are locked.
    for (ui::DbEdit* e : {DBEdit1, DBEdit2}) {
        e->setReadOnly(!habilita);
        e->setColor(habilita ? ui::clWindow : ui::clMenu);
    }
    DBCheckBox1->setEnabled(habilita);
}

void TF_Banco_Detalhe::CodigoBancoExit() {
    data::Query& q = *lista_.Q_Banco;
    // Fields are written only during an insert or an edit, so leaving the control while the record
    // is merely shown changes nothing.
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) return;
    Value banco = q.fieldByName("CODIGO_BANCO").value();
    // Name and home page are read again from the table under the code just left; an empty code
    // empties both. Either way they replace what the two fields held.
    for (const char* c : {"NOME", "HOME_PAGE"})
        q.fieldByName(c).setValue(banco.isNull() ? Value()
                                                 : U_KALDO::RetornaCampo("KALDO_FIN.BANCO", c, "CODIGO_BANCO", "", banco));
}

void TF_Banco_Detalhe::IspbKeyPress(char32_t& key) {
    // Backspace arrives here as a character too and has to pass, or typing could not be corrected.
    // Setting the key to 0 drops any other character that is not a digit.
    if (key == U'\b') return;
    if (key < U'0' || key > U'9') key = 0;
}

// Bar-code types of the bank ----------------------------------------------------------------

void TF_Banco_Detalhe::SalvaBancoAntes() {
    data::Query& q = *lista_.Q_Banco;
    // A bank that is only being shown has nothing pending, so it is neither saved nor put in edit
    // state.
    if (q.state() != data::DatasetState::Edit && q.state() != data::DatasetState::Insert) return;
    // Saving first gives the rows of the sub-lists a stored bank to refer to. The save ends the
    // editing, hence the edit() that follows, which lets the user go on in the same window.
    Grava();
    q.edit();
}

void TF_Banco_Detalhe::AdicionaTipoClick() {
    SalvaBancoAntes();
    F_TipoCodBar->NovoRegistro(*Q_TipoCodBar);
}

void TF_Banco_Detalhe::ModificaTipoClick() {
    // Tested before the save, so pressing the button on an empty list does not store the bank as a
    // side effect.
    if (!Q_TipoCodBar->active() || Q_TipoCodBar->isEmpty()) return;
    SalvaBancoAntes();
    F_TipoCodBar->AlteraRegistro(*Q_TipoCodBar);
}

void TF_Banco_Detalhe::ExcluiTipoClick() {
    if (!Q_TipoCodBar->active() || Q_TipoCodBar->isEmpty()) {
        ui::messageBox("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!", ".:: Advertência ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // Key of the type to remove, taken while its row is still current; it serves both the count
    // and the delete of the fields.
    Value tipo = Q_TipoCodBar->fieldByName("ID_TIPO_CODBAR").value();
    Value campos = U_KALDO::detail::valor({"--PRG# 3467", "SELECT NVL(COUNT(1), 0) FROM KALDO_FIN.CONFIG_BOLETO",
                                           " WHERE ID_TIPO_CODBAR = :tipo"},
                                          {{"tipo", tipo}});
    // The first question appears only when CONFIG_BOLETO has rows for this type; a No here leaves
    // everything as it was.
    const bool comCampos = data::valueAsInteger(campos) > 0;
    if (comCampos &&
        ui::messageBox("Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles para poder continuar?",
                       ".:: Confirmação ::.", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Both questions before anything is deleted: the fields go with the type, in its transaction,
    // or stay with it.
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // Holds a prepared Yes for the question just asked, so that ExcluiRegistro does not put it to
    // the user a second time. The text given to answer() must stay identical to the one of the
    // question.
    ui::MessageLog respondida(ui::MessageLog::Boxes::Held);
    respondida.answer("Deseja excluir registro?", ui::Result_Yes);
    // The fields refer to the type by its key, so they are removed before it.
    if (comCampos)
        U_KALDO::detail::executa({"--PRG# 3467", "DELETE FROM KALDO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :tipo"},
                                 {{"tipo", tipo}});
    F_TipoCodBar->ExcluiRegistro(*Q_TipoCodBar);
    // Brings the bank back to edit state if the deletion left it in browse, so the window can go
    // on being edited.
    if (lista_.Q_Banco->state() == data::DatasetState::Browse) lista_.Q_Banco->edit();
}

void TF_Banco_Detalhe::CopiaTipoClick() {
    if (!Q_TipoCodBar->active() || Q_TipoCodBar->isEmpty()) {
        ui::messageBox("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!", ".:: Advertência ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    data::Query& b = *lista_.Q_Banco;
    // Remembered before the dialog opens, because the query is closed and reopened afterwards and
    // loses its position.
    Value atual = Q_TipoCodBar->fieldByName("ID_TIPO_CODBAR").value();
    // Created without an owner, so nothing else frees it: it is released both on the normal path
    // and when showModal throws. It receives the keys of the bank and the type, plus a "code -
    // name" text for each.
    auto* copia = new TF_Copia_Config_Boleto(
        nullptr, b.fieldByName("CODIGO_BANCO").asInteger(), data::valueAsInteger(atual),
        b.fieldByName("CODIGO_BANCO").asString() + " - " + b.fieldByName("NOME").asString(),
        data::valueAsString(atual) + " - " + Q_TipoCodBar->fieldByName("DESCRICAO").asString());
    try {
        copia->showModal();
    } catch (...) {
        copia->release();
        throw;
    }
    copia->release();
    try {
        // Reads the list again, so that changes made by the dialog show up, and returns to the
        // type that was current. An error in this step ends here without a message; the dialog has
        // finished by then.
        Q_TipoCodBar->close();
        Q_TipoCodBar->open();
        Q_TipoCodBar->locate("ID_TIPO_CODBAR", atual);
    } catch (const std::exception&) {
    }
}

// Cheque and statement histories ------------------------------------------------------------

template <class Dialogo> void TF_Banco_Detalhe::MostraCheque() {
    // A new dialog is made for each click and works on the bank's data source, so the positions it
    // edits belong to the bank's current record. It is released on both paths, and an exception
    // travels on to the caller.
    auto* d = new Dialogo(this, lista_.DS_Banco);
    try {
        d->showModal();
    } catch (...) {
        d->release();
        throw;
    }
    d->release();
}

void TF_Banco_Detalhe::CriaAbaExtrato(ui::PageControl* paginas) {
    auto* aba = create<ui::TabSheet>("TabExtrato", paginas, "Extrato Bancário");
    Q_Extrato = create<data::Query>("Q_Extrato", "Data_Base");
    // HISTORICO_BANCARIO is joined twice, as C for the credit history and as D for the debit one.
    // Both are left joins, so a line that has only one of them, or neither, still appears.
    Q_Extrato->sql = {"/*PRG# 3467*/ SELECT H.ID_HISTOR_CONCILIACAO_EXTRATO, H.CODIGO_BANCO, H.HISTORICO_CORRESPONDENTE,",
                      "       H.CODIGO_HISTORICO_BANCARIO, C.DESCRICAO DESC_HIST_CRE, H.CODIGO_HISTORICO_BANCARIO_DEB,",
                      "       D.DESCRICAO DESC_HIST_DEB, H.ATUALIZA_EXTRATO, H.FORMA_BUSCA_HIST_BANCARIO",
                      "  FROM KALDO_FIN.HISTORICO_CONCILIACAO_EXTRATO H",
                      "  LEFT JOIN KALDO_FIN.HISTORICO_BANCARIO C ON C.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO",
                      "  LEFT JOIN KALDO_FIN.HISTORICO_BANCARIO D ON D.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO_DEB",
                      " WHERE H.CODIGO_BANCO = :CODIGO_BANCO ORDER BY H.HISTORICO_CORRESPONDENTE"};
    Q_Extrato->setCachedUpdates(true);
    Upd_Extrato = create<data::UpdateSql>("Upd_Extrato");
    Upd_Extrato->insertSql = {"/*PRG# 3467*/ INSERT INTO KALDO_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTOR_CONCILIACAO_EXTRATO,",
                              "  CODIGO_BANCO, HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB,",
                              "  ATUALIZA_EXTRATO, FORMA_BUSCA_HIST_BANCARIO) VALUES (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO,",
                              "  :HISTORICO_CORRESPONDENTE, :CODIGO_HISTORICO_BANCARIO, :CODIGO_HISTORICO_BANCARIO_DEB,",
                              "  :ATUALIZA_EXTRATO, :FORMA_BUSCA_HIST_BANCARIO)"};
    // The two descriptions come from the joins and are not written back. The bank's code is not
    // changed either, so a line stays with its bank.
    Upd_Extrato->modifySql = {"/*PRG# 3467*/ UPDATE KALDO_FIN.HISTORICO_CONCILIACAO_EXTRATO SET",
                              "  HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE,",
                              "  CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,",
                              "  CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB,",
                              "  ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO, FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO",
                              " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO"};
    Upd_Extrato->deleteSql = {"/*PRG# 3467*/ DELETE FROM KALDO_FIN.HISTORICO_CONCILIACAO_EXTRATO",
                              " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO"};
    Q_Extrato->setUpdateObject(Upd_Extrato);
    Q_Extrato->afterInsert = [this](data::Dataset& q) {
        // Key and bank are set at insertion, from the sequence and from the current bank. A new
        // line starts with ATUALIZA_EXTRATO on (1) and FORMA_BUSCA_HIST_BANCARIO at 0.
        q.fieldByName("ID_HISTOR_CONCILIACAO_EXTRATO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO"));
        q.fieldByName("CODIGO_BANCO").setValue(lista_.Q_Banco->fieldByName("CODIGO_BANCO").value());
        q.fieldByName("ATUALIZA_EXTRATO").setInteger(1);
        q.fieldByName("FORMA_BUSCA_HIST_BANCARIO").setInteger(0);
    };
    Q_Extrato->beforePost = [](data::Dataset& q) {
        if (q.fieldByName("HISTORICO_CORRESPONDENTE").asString().empty()) {
            ui::messageDlg("Campo descrição precisa ser preenchido.", ui::MsgType::Information, ui::Buttons_OK);
            // Stops the post after the message, leaving the line open for the missing description.
            throw rtl::Abort();
        }
    };
    DS_Extrato = create<data::DataSource>("DS_Extrato", Q_Extrato);
    auto* grade = create<ui::Grid>("grdExtrato", aba);
    grade->setAlign(ui::Align::Client);
    grade->setDataSource(DS_Extrato);
    grade->view()->readOnly = true;
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"HISTORICO_CORRESPONDENTE", "Descrição Extrato"},
             {"CODIGO_HISTORICO_BANCARIO", "Histórico Crédito"},
             {"DESC_HIST_CRE", "Descrição"},
             {"CODIGO_HISTORICO_BANCARIO_DEB", "Histórico Débito"},
             {"DESC_HIST_DEB", "Descrição"},
             {"FORMA_BUSCA_HIST_BANCARIO", "Forma Busca"},
             {"ATUALIZA_EXTRATO", "Atualiza Extrato"}})
        grade->addColumn(c, t);
    // The dialog edits Q_Extrato itself, so the query must exist before this point.
    F_Banco_Detalhe_Extrato_Bancario = new TF_Banco_Detalhe_Extrato_Bancario(this, *Q_Extrato);
    auto* botoes = create<ui::Panel>("pnlBotoesExtrato", aba);
    botoes->setAlign(ui::Align::Bottom);
    auto* adiciona = create<ui::Button>("btnAdicionaExtrato", botoes, "Adiciona");
    auto* modifica = create<ui::Button>("btnModificaExtrato", botoes, "Modifica");
    auto* exclui = create<ui::Button>("btnExcluiExtrato", botoes, "Exclui");
    adiciona->onClick = [this] {
        SalvaBancoAntes();
        F_Banco_Detalhe_Extrato_Bancario->NovoRegistro(*Q_Extrato);
    };
    modifica->onClick = [this] {
        // As with the bar-code types, the empty list is tested first, so that the bank is not
        // saved for nothing.
        if (Q_Extrato->isEmpty()) return;
        SalvaBancoAntes();
        F_Banco_Detalhe_Extrato_Bancario->AlteraRegistro(*Q_Extrato);
    };
    exclui->onClick = [this] {
        if (Q_Extrato->isEmpty()) return;
        // Deleting a line saves the bank's pending changes first as well, like adding and
        // modifying.
        SalvaBancoAntes();
        F_Banco_Detalhe_Extrato_Bancario->ExcluiRegistro(*Q_Extrato);
    };
    grade->view()->onDblClick = [modifica] { modifica->click(); };
    MenuDaGrade(grade, "PopupExtrato", {adiciona, modifica, exclui});
}

// A sub-list's menu: Adiciona (Insert), Modifica (Alt+Enter), Exclui (Ctrl+Del) and, when
// given, "Cópia"; each item only while its button is enabled.
void TF_Banco_Detalhe::MenuDaGrade(ui::Grid* grade, const std::string& nome, const std::vector<ui::Button*>& botoes) {
    auto* menu = create<ui::Menu>(nome);
    // Captions and shortcuts in the order the callers pass their buttons. The fourth has shortcut
    // 0, that is, none.
    const std::tuple<const char*, ui::ShortCut> itens[] = {{"&Adiciona", ui::key::Insert},
                                                           {"&Modifica", ui::shortCut(ui::key::Enter, ui::ssAlt)},
                                                           {"&Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl)},
                                                           {"Cópia", 0}};
    // Stops at the shorter of the two lists: the histories pass three buttons and so get no copy
    // item, and buttons beyond the fourth would be left out.
    for (size_t i = 0; i < botoes.size() && i < 4; ++i) {
        ui::Button* b = botoes[i];
        // Items are named after the menu with a number from 1, such as "PopupExtrato1". The button
        // is captured by value, and whether it is enabled is asked at the moment of the click, so
        // later changes are respected.
        menu->addItem(nome + std::to_string(i + 1), std::get<0>(itens[i]), std::get<1>(itens[i]))->onClick = [b] {
            if (b->enabled()) b->click();
        };
    }
    grade->setPopupMenu(menu);
}

// Financial products ------------------------------------------------------------------------

void TF_Banco_Detalhe::CriaAbaProdutos(ui::PageControl* paginas) {
    auto* aba = create<ui::TabSheet>("TabProdutos", paginas, "Produtos Financeiros");
    Q_Produto = create<data::Query>("Q_Produto", "Data_Base");
    // The inner join brings the product's description; a link whose product does not exist would
    // not be listed.
    Q_Produto->sql = {"/*PRG# 3466*/ SELECT B.ID_BANCO_PRODUTO_FINANCEIRO, B.ID_PRODUTO_FINANCEIRO, B.CODIGO_BANCO, P.DESCRICAO",
                      "  FROM KALDO_FIN.BANCO_PRODUTO_FINANCEIRO B",
                      "  JOIN KALDO_FIN.PRODUTO_FINANCEIRO P ON P.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO",
                      " WHERE B.CODIGO_BANCO = :CODIGO_BANCO ORDER BY P.DESCRICAO"};
    Q_Produto->setCachedUpdates(true);
    // There is no update statement: a link is only inserted or deleted, never changed.
    Upd_Produto = create<data::UpdateSql>("Upd_Produto");
    Upd_Produto->insertSql = {"/*PRG# 3466*/ INSERT INTO KALDO_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO,",
                              "  ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) VALUES (:ID_BANCO_PRODUTO_FINANCEIRO, :ID_PRODUTO_FINANCEIRO,",
                              "  :CODIGO_BANCO)"};
    Upd_Produto->deleteSql = {"/*PRG# 3466*/ DELETE FROM KALDO_FIN.BANCO_PRODUTO_FINANCEIRO",
                              " WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO"};
    Q_Produto->setUpdateObject(Upd_Produto);
    auto* ds = create<data::DataSource>("DS_Produto", Q_Produto);
    auto* grade = create<ui::Grid>("grdProdutos", aba);
    grade->setAlign(ui::Align::Client);
    grade->setDataSource(ds);
    grade->view()->readOnly = true;
    grade->addColumn("ID_PRODUTO_FINANCEIRO", "Código");
    grade->addColumn("DESCRICAO", "Descrição");
    auto* botoes = create<ui::Panel>("pnlBotoesProduto", aba);
    botoes->setAlign(ui::Align::Bottom);
    create<ui::Button>("btnAdicionaProduto", botoes, "Adiciona")->onClick = [this] { AdicionaProdutoClick(); };
    create<ui::Button>("btnExcluiProduto", botoes, "Exclui")->onClick = [this] { ExcluiProdutoClick(); };
}

// Each link is written at once, apart from the bank's own save.
void TF_Banco_Detalhe::AdicionaProdutoClick() {
    // The bank has to be stored before the link, which is written immediately and carries its
    // code. It is saved even if the user then chooses no product.
    SalvaBancoAntes();
    Value banco = lista_.Q_Banco->fieldByName("CODIGO_BANCO").value();
    // Supplies the :CODIGO_BANCO of the search below, so it must be set before Open.
    PesquisaGlobal5().Valores = {{"CODIGO_BANCO", banco}};
    // NOT EXISTS leaves out the products this bank already has, so the same one cannot be picked
    // twice from this search.
    Value produto = PesquisaGlobal5().Open(
        "/*PRG# 3466*/ SELECT ID_PRODUTO_FINANCEIRO \"Código\", DESCRICAO \"Descrição\" FROM KALDO_FIN.PRODUTO_FINANCEIRO P "
        "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.BANCO_PRODUTO_FINANCEIRO B WHERE B.ID_PRODUTO_FINANCEIRO = "
        "P.ID_PRODUTO_FINANCEIRO AND B.CODIGO_BANCO = :CODIGO_BANCO)",
        1, 2, 3, pgWordSearch, "");
    // Null means that no product was chosen; no row has been inserted yet, so there is nothing to
    // undo.
    if (produto.isNull()) return;
    Q_Produto->insert();
    Q_Produto->fieldByName("ID_BANCO_PRODUTO_FINANCEIRO")
        .setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_BANCO_PRODUTO_FINANCEIRO"));
    Q_Produto->fieldByName("ID_PRODUTO_FINANCEIRO").setValue(produto);
    Q_Produto->fieldByName("CODIGO_BANCO").setValue(banco);
    // The description is not part of the INSERT. It is filled in by hand because the query is not
    // read again, and the grid would otherwise show the new line without a text.
    Q_Produto->fieldByName("DESCRICAO").setValue(U_KALDO::RetornaCampo("KALDO_FIN.PRODUTO_FINANCEIRO", "DESCRICAO",
                                                                       "ID_PRODUTO_FINANCEIRO", "", produto));
    // post() only places the row in the cache; applyUpdates() sends it to the database.
    Q_Produto->post();
    Q_Produto->applyUpdates();
}

void TF_Banco_Detalhe::ExcluiProdutoClick() {
    if (!Q_Produto->active() || Q_Produto->isEmpty()) return;
    data::Query& b = *lista_.Q_Banco;
    // Happens before the question, so the bank stays in edit state even when the answer is No.
    if (b.state() == data::DatasetState::Browse) b.edit();
    if (ui::messageDlg("Deseja excluir o registro ?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // As when adding, the deletion first goes to the cache and is written by the next line,
    // without waiting for the bank to be saved.
    Q_Produto->deleteRecord();
    Q_Produto->applyUpdates();
}
