/*
 * Builds and runs the window where a clerk fills in one payment modality of a payable title, with
 * one tab per paying bank listed in pagar::BancosModalidade. The controls are bound to the
 * editor's modality query, and the handlers read and write that record through campo and texto.
 * FormShow assigns MainTable. From then on the paying bank and leiaute_pagfor together select the
 * tab, and the chosen form of payment sets defaults in the record before AjustaTelaModalidade
 * shows its page. Slip, bill and PIX codes, typed or scanned, are checked and split into the
 * record's columns before the row is saved.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/LeitorSerial.h"
#include "framework/routines/Sessao.h"
#include "payables/ChavePix.h"
#include "payables/CodigoBarrasPagamento.h"
#include "payables/DetalheComum.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/SerialPortDialog.h"

using pagar::detalhe::liga;
using data::Value;

namespace {

// Blank text counts as empty: "   " trims to "" and gives true. The code that fills defaults
// relies on this, so a column holding spaces is filled in the same way as an unset one.
bool vazio(const std::string& s) { return rtl::trim(s).empty(); }

// The name of a credit page's control: its prefix and the bank's suffix, or the bank's own name.
std::string NomeCredito(const std::string& prefixo, const std::string& sufixo) {
    // Exceptions to the naming rule below, keyed by prefix plus suffix. Other methods look the
    // right-hand names up again, some as literals (TipoChaveBanrisulClick lists the Banrisul
    // edits), so a name changed here must change there too. The psqBancoBradesco row maps a name
    // to itself to keep it from getting the "1" of the last line: "psqBancoBradesco1" is the
    // boleto page's button.
    static const std::pair<const char*, const char*> proprios[] = {
        {"dbeCodBancoFornHSBC", "DBEdit6"},
        {"psqBancoHSBC", "SpeedButton8"},
        {"dbeCodBancoFornBB", "dbeCodBancoForn"},
        {"psqBancoBradesco", "psqBancoBradesco"},
        {"psqBancoPagfor", "SpeedButton4"},
        {"dbeCodBancoFornPagfor", "DBEdit115"},
        {"dbeCodBancoFornSicoob", "DBEdit156"},
        {"psqBancoSicoob", "SpeedButton29"},
        {"dbeCodBancoFornSafra", "edtSafraBancoFornecedor"},
        {"psqBancoSafra", "btnSafraBancoFornecedor"},
        {"dbeCodBancoFornSofisa", "edtSofisaBancoFornecedor"},
        {"psqBancoSofisa", "btnSofisaBancoFornecedor"},
        {"dbeCodBancoFornBanrisul", "edtBanrisulBancoFornecedor"},
        {"psqBancoBanrisul", "btnBanrisulBancoFornecedor"},
        {"dbeAgenciaBanrisul", "edtBanrisulAgenciaFornecedor"},
        {"dbeDigitoAgenciaBanrisul", "edtBanrisulDigitoAgenciaFornecedor"},
        {"dbeContaBanrisul", "edtBanrisulContaCorrenteFornecedor"},
        {"dbeDigitoContaBanrisul", "edtBanrisulDigitoContaCorrenteFornecedor"},
    };
    const std::string nome = prefixo + sufixo;
    for (auto [k, v] : proprios)
        if (nome == k) return v;
    // Boleto pages own buttons such as "psqBancoItau", so the credit page's lookup takes a "1" to
    // stay distinct: "psqBanco" with "Itau" gives "psqBancoItau1", while "dbeConta" with "Itau"
    // stays "dbeContaItau".
    return prefixo == "psqBanco" ? nome + "1" : nome;
}

} // namespace

// Creates the header, the queries and the bank tabs, then connects the handlers. The names given
// to create matter: much of the later code reaches controls through findComponent, and a control
// that is not found is mostly skipped without a message. Work on the record starts in FormShow,
// when MainTable is set.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(ui::Component* owner,
                                                                       TF_Titulo_Pagar_Detalhe& editor)
    : JanelaModalidadeTituloPagar(owner), editor_(editor) {
    setName("F_Titulo_Pagar_Detalhe_Modalidade");
    setCaption("Modalidade de Pagamento");
    // The data source belongs to the editor window, so the bound edits work directly on the
    // editor's current modality row. This window keeps no copy of the row.
    data::DataSource* ds = editor.DS_Titulo_Modalidade;
    B_AtualizaCadForn = create<ui::Button>("B_AtualizaCadForn", ToolBar1, "&Atualizar Fornecedor");
    B_AtualizaCadForn->setKind(ui::ButtonKind::Tool);
    B_AtualizaCadForn->setWidth(150);
    B_AtualizaCadForn->setHint("Atualizar dados de conta corrente no cadastro do fornecedor");
    B_Leitor = create<ui::Button>("B_Leitor", ToolBar1, "&Leitor");
    B_Leitor->setKind(ui::ButtonKind::Tool);
    B_Leitor->setHint("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)");
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", Panel1, "Banco");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", Panel1), ds, "CODIGO_BANCO_MODALIDADE");
    SpeedButton6 = create<ui::Button>("SpeedButton6", Panel1, "...");
    SpeedButton6->setKind(ui::ButtonKind::Speed);
    SpeedButton6->setHint("Pesquisa Banco");
    SpeedButton7 = create<ui::Button>("SpeedButton7", Panel1, "+");
    SpeedButton7->setKind(ui::ButtonKind::Speed);
    SpeedButton7->setHint("Cadastrar Bancos");
    DBText1 = liga(create<ui::DbLabel>("DBText1", Panel1), ds, "BANCO_MODALIDADE");
    create<ui::Label>("LabelValor", Panel1, "Valor");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", Panel1), ds, "VALOR");
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);

    Q_Grid = create<data::Query>("Q_Grid", "Data_Base");
    // The grid's rows are built from bound parameters over DUAL, so there is no table behind them
    // to update. Edits stay in the cache, and SetaValorCampoBoleto carries them to the record.
    Q_Grid->setCachedUpdates(true);
    DS_Grid = create<data::DataSource>("DS_Grid", Q_Grid);
    // the grid only edits the fields of the layout; moving to another row writes the value
    Q_Grid->beforeInsert = [](data::Dataset&) { throw rtl::Abort(); };
    // Two hooks cover a move between rows: this one writes the value of the row being left, the
    // next one the value of the row arrived at. The argument 0 limits the write to the current
    // grid row.
    Q_Grid->beforeScroll = [this](data::Dataset&) { SetaValorCampoBoleto(0); };
    Q_Grid->afterScroll = [this](data::Dataset&) { SetaValorCampoBoleto(0); };
    // Creates a named query with its text and leaves it closed. The parameters are set and the
    // query opened where it is needed: AbreListasModalidade for the bank lists, PadroesItau for
    // the company, ConfiguraLeitorCodBar for the reader.
    auto lista = [this](const char* nome, std::initializer_list<std::string> sql) {
        auto* q = create<data::Query>(nome, "Data_Base");
        q->sql = sql;
        return q;
    };
    Q_ModalidadePagFor = lista("Q_ModalidadePagFor",
                               {"/*PRG #6018 */ SELECT modalidade_pagamento, descricao_modalidade, codigo_banco, tipo,",
                                "       eviar_observacao FROM kaldo_fin.v_descricao_modalidade_pagto",
                                " WHERE codigo_banco = :codigo_banco ORDER BY descricao_modalidade"});
    DS_ModalidadePagFor = create<data::DataSource>("DS_ModalidadePagFor", Q_ModalidadePagFor);
    Q_FinalidadeDocPagto = lista("Q_FinalidadeDocPagto",
                                 {"/*PRG #6018 */ SELECT finalidade_doc, descricao_finalidade_doc, codigo_banco",
                                  "  FROM kaldo_fin.v_finalidade_doc_pagto WHERE codigo_banco = :codigo_banco"});
    DS_FinalidadeDocPagto = create<data::DataSource>("DS_FinalidadeDocPagto", Q_FinalidadeDocPagto);
    Q_CompTipoServicoPagto = lista("Q_CompTipoServicoPagto",
                                   {"/*PRG #6018 */ SELECT comp_tipo_servico, descricao_comp_tipo_servico, codigo_banco",
                                    "  FROM kaldo_fin.v_comp_tipo_servico_pagto WHERE codigo_banco = :codigo_banco"});
    Q_FinalidadeTedPagto = lista("Q_FinalidadeTedPagto",
                                 {"/*PRG #6018 */ SELECT finalidade_ted, descricao_finalidade_ted, codigo_banco",
                                  "  FROM kaldo_fin.v_finalidade_ted_pagto WHERE codigo_banco = :codigo_banco"});
    // The title's local company. PadroesItau proposes it as the payer of a boleto paid through
    // Itaú.
    Q_EmpresaLocal = lista("Q_EmpresaLocal", {"/*PRG #6018 */ SELECT CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM KALDO_FIS.EMPRESA",
                                              " WHERE CODIGO_EMPRESA = :codigo_empresa"});
    // The reader's serial settings, stored per company and workstation. ConfiguraLeitorCodBar
    // reads them at each showing of the window.
    Q_ParametroPerifericos =
        lista("Q_ParametroPerifericos",
              {"/*PRG #6018 */ SELECT porta_leitor, bits_segundos_leitor, bits_dados_leitor, Bits_Parada_leitor,",
               "       Paridade_leitor, Controle_Fluxo_leitor FROM KALDO_PCP.parametro_balanca",
               " WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao"});
    // The tabs come after the queries and data sources above, because the pages take
    // DS_ModalidadePagFor, DS_FinalidadeDocPagto and DS_Grid as their sources while they are being
    // built.
    for (const auto& b : pagar::BancosModalidade()) CriaAba(b);

    // The serial port is polled from this timer, every 100 ms while it is connected. With the port
    // closed the tick does nothing, so the timer can keep running.
    auto* timer = create<ui::Timer>("ComDataPacketLeitor");
    timer->setInterval(100);
    timer->onTimer = [this] {
        if (ComPortLeitor.connected()) ComPortLeitor.poll();
    };
    ComPortLeitor.onPacket = [this](const std::string& p) { ComDataPacketLeitorPacket(p); };
    // the port's own defaults: CTS on output and RTS in handshake
    configLeitor_.flowControl = files::FlowControl::Hardware;
    // One reader serves the whole window, so a change of its connection repaints the lights of
    // every bank's pages. CriaLuzLeitor collected them in luzesLeitor_ while the tabs were built.
    ComPortLeitor.onConnectionChange = [this](bool ligado) {
        for (auto [luz, rotulo] : luzesLeitor_) ComLedChange(*luz, *rotulo, ligado);
    };

    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    // Setting k to 0 consumes the key, so F3 is not handled a second time. The lookup then runs
    // through the button, exactly as a mouse click would.
    DBEdit2->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        SpeedButton6->click();
    };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    // Save goes through this window's own B_GravaClick, which checks the PIX key first and
    // afterwards hands the work to the base window or, for returns, posts the row itself.
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_AtualizaCadForn->onClick = [this] { B_AtualizaCadFornClick(); };
    B_Leitor->onClick = [this] { B_LeitorClick(); };
    onShow = [this] { FormShow(); };
    FormCreate();
}

// The handler is dropped before the port is closed. Closing can report a change of connection, and
// that handler would repaint lights in a window that is being destroyed.
TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
    ComPortLeitor.onConnectionChange = nullptr;
    ComPortLeitor.close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate() {
    SQL_TipoDocUnb = pagar::SqlTipoDocUnb();
    SQL_FilialCitiBank = pagar::SqlFilialCitiBank();
    // Template for one row of the slip grid. MontaGridCamposBoleto repeats it per field and swaps
    // the final N of each parameter for the row number, so ":VALOR_CAMPO_N" becomes
    // ":VALOR_CAMPO_0" in the first row. The parameter names must therefore keep ending in a
    // single N.
    SQL_Boleto = "SELECT :DESCRICAO_CAMPO_N DESCRICAO_CAMPO, :VALOR_CAMPO_N VALOR_CAMPO, :NOME_CAMPO_N NOME_CAMPO FROM DUAL";
}

// Tabs ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::CriaAba(const pagar::BancoModalidade& def) {
    // The handlers created below keep a reference to this object for the life of the window. It
    // lives on the heap so that its address stays the same when abas_ grows and moves its
    // pointers.
    auto a = std::make_unique<AbaBanco>();
    AbaBanco& r = *a;
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    std::string s = def.sufixo;
    // The tab keeps a pointer to its entry in the bank table, and abaAtual finds the tab by
    // comparing that pointer. The table's entries must therefore stay where they are while the
    // window exists.
    r.def = &def;
    r.aba = create<ui::TabSheet>(def.aba, PageControl1, def.titulo);
    // The tab starts hidden. MostraTabBanco shows it when its bank and layout are the current
    // ones.
    r.aba->setTabVisible(false);
    auto* topo = create<ui::Panel>("pnlTopo" + s, r.aba);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("lblFormaLancamento" + s, topo, "Forma de Lançamento");
    // A bank offers its forms of payment either from the fixed list of its definition or from the
    // database list of the paying bank. One of seletorFixo and seletorLista is set and the other
    // is left unset, and FormaLancamentoChange branches on that.
    if (!def.formas.empty()) {
        r.seletorFixo = liga(create<ui::DbComboBox>(def.seletor, topo), ds, "DESCRICAO_MODALIDADE");
        r.seletorFixo->style = ui::ComboStyle::DropDownList;
        std::vector<std::string> itens;
        for (const auto& f : def.formas) itens.push_back(f.texto);
        // The items keep the order of def.formas, because FormaLancamentoChange and
        // AplicaFormaLancamentoBB use the selected index to fetch the code from that list. The
        // column bound to this selector stores just the text.
        r.seletorFixo->setItems(itens);
        r.seletorFixo->onChange = [this, &r] { FormaLancamentoChange(r); };
        if (def.banco == 399 || def.leiaute == pagar::LeiauteBradesco::Pagfor) {
            // these two lists are chosen with the mouse: a key would run every form it passes
            r.seletorFixo->onKeyDown = [](int& k, ui::ShiftState) { k = 0; };
            r.seletorFixo->onKeyPress = [](char32_t& k) { k = 0; };
        }
    } else {
        r.seletorLista = liga(create<ui::DbLookupCombo>(def.seletor, topo), ds, "MODALIDADE_PAGAMENTO");
        r.seletorLista->listSource = DS_ModalidadePagFor;
        r.seletorLista->keyField = "MODALIDADE_PAGAMENTO";
        r.seletorLista->listField = "DESCRICAO_MODALIDADE";
        // The database list is bound to the modality code itself. Reacting when the list closes
        // runs the form's effects once for the final choice, and it is there that the description
        // is stored as well.
        r.seletorLista->onCloseUp = [this, &r] { FormaLancamentoChange(r); };
    }
    r.favorecido = create<ui::Panel>("pnlFavorecido" + s, r.aba);
    r.favorecido->setAlign(ui::Align::Top);
    create<ui::Label>("lblFavorecido" + s, r.favorecido, "Favorecido");
    // the payee's name and document edits of the banks that name them
    std::string nomeEdit = "dbeFavorecido" + s, documentoEdit = "dbeCnpjCpf" + s;
    if (def.leiaute == pagar::LeiauteBradesco::Pagfor) nomeEdit = "DBEdit32";
    if (def.banco == 399) nomeEdit = "DBEdit4", documentoEdit = "DBEdit5";
    if (def.banco == 637) nomeEdit = "edtSofisaFavorecido";
    if (def.banco == 41) nomeEdit = "edtBanrisulFavorecido";
    if (def.banco == 422) nomeEdit = "edtSafraFavorecido";
    auto* nomeFavorecido = liga(create<ui::DbEdit>(nomeEdit, r.favorecido), ds, "RAZAO_SOCIAL_FAVORECIDO");
    auto* pessoa = liga(create<ui::DbRadioGroup>("rgTipoPessoa" + s, r.favorecido), ds, "TIPO_PESSOA_FAVORECIDO");
    pessoa->setItems({"Física", "Jurídica"});
    pessoa->values = {"F", "J"};
    pessoa->columns = 2;
    // The document sits on a panel of its own, apart from the name, because AjustaTelaModalidade
    // switches the two separately: a form may ask for the payee's name without the document.
    r.dadosFavorecido = create<ui::Panel>("pnlDadosFavorecido" + s, r.aba);
    r.dadosFavorecido->setAlign(ui::Align::Top);
    create<ui::Label>("lblCnpjCpf" + s, r.dadosFavorecido, "CNPJ/CPF");
    auto* documentoFavorecido = liga(create<ui::DbEdit>(documentoEdit, r.dadosFavorecido), ds, "CNPJ_CPF_FAVORECIDO");
    // Bradesco PAGFOR, HSBC, Sofisa, Banrisul and Safra set the person type when the name is left
    if (def.leiaute == pagar::LeiauteBradesco::Pagfor || def.banco == 399 || def.banco == 637 || def.banco == 41 ||
        def.banco == 422)
        nomeFavorecido->onExit = [this] {
            // "F" is just a starting value. TipoPessoaDoDocumento runs next and corrects it from
            // the document, so a payee with a CNPJ ends up as "J" even though "F" was written a
            // moment before.
            if (editando() && !vazio(texto("RAZAO_SOCIAL_FAVORECIDO"))) campo("TIPO_PESSOA_FAVORECIDO").setString("F");
            TipoPessoaDoDocumento();
        };
    // Leaving the document settles the person type. For HSBC it also proposes purpose "20", but a
    // purpose already present in the record is kept.
    documentoFavorecido->onExit = [this, hsbc = def.banco == 399] {
        TipoPessoaDoDocumento();
        if (hsbc && editando() && vazio(texto("FINALIDADE_DOC"))) campo("FINALIDADE_DOC").setString("20");
    };
    if (def.banco == 33) {
        // the title's remark for the bank's file
        auto* obs = create<ui::Panel>("pnlObservacao", r.aba);
        obs->setAlign(ui::Align::Top);
        create<ui::Label>("lblObservacao", obs, "Observação");
        // The memo is not bound to a column. AjustaSantander fills it with the title's remark in
        // upper case, and AjustaTelaModalidade hides its panel before each such decision.
        create<ui::Memo>("mmObservacao", obs)->setReadOnly(true);
    }
    if (def.banco == 422) {
        // what the record asks of the bank and the kind of document paid
        auto* doc = create<ui::Panel>("pnlSafraDocumento", r.aba);
        doc->setAlign(ui::Align::Top);
        // Builds a radio group from a list of text and value pairs. The two vectors are filled
        // side by side, because the group matches a caption to its stored value by position.
        auto grupo = [&](const char* nome, const char* titulo, const char* coluna, const std::vector<pagar::Finalidade>& itens) {
            auto* g = liga(create<ui::DbRadioGroup>(nome, doc), ds, coluna);
            g->setCaption(titulo);
            std::vector<std::string> textos, valores;
            for (const auto& f : itens) textos.push_back(f.texto), valores.push_back(f.valor);
            g->setItems(textos);
            g->values = valores;
            g->columns = 4;
        };
        grupo("rgSafraTipoDocumento", "Tipo Documento", "TIPO_DOCUMENTO", pagar::DocumentosSafra());
        grupo("rgSafraOcorrencia", "Ocorrência", "INDICATIVO_FORMA_PAGAMENTO", pagar::OcorrenciasSafra());
    }
    r.paginas = create<ui::PageControl>(def.paginas, r.aba);
    r.paginas->setAlign(ui::Align::Client);
    for (const auto& p : def.pagina) {
        auto* t = create<ui::TabSheet>(p.nome, r.paginas, p.titulo);
        // The page is recorded before it is filled: CriaPaginaBoleto takes the last index of
        // r.pagina as its own. The positions must also match def.pagina, since PaginaDoCodigo
        // returns one index that is used for both lists.
        r.pagina.push_back(t);
        std::string titulo = p.titulo;
        // The kind of page is recognised by its caption or component name, so a caption changed in
        // the bank table can change which builder runs here. A page that matches nothing becomes
        // the credit page, but just the first of them: once bancoFornecedor is set, later ones
        // stay empty.
        if (titulo == "Liquidação de Títulos em Carteira de Cobrança" || titulo == "Título de Terceiro" ||
            titulo == "Liquidação de cobrança" ||
            std::string(p.nome) == "TabSheet2")
            CriaPaginaBoleto(r, t);
        else if (titulo == "Contas e Tributos com Código de Barras") CriaPaginaConta(r, t);
        else if (titulo == "Tributo" || titulo == "Ipva") CriaPaginaTributo(r, t);
        else if (titulo == "Pix") CriaPix(r, t);
        else if (std::string(p.nome) == "TabSheet_doc") CriaPaginaDoc(r, t);
        else if (std::string(p.nome) == "TabDDA") CriaPaginaDda(t);
        else if (!r.bancoFornecedor) CriaPaginaCredito(r, t);
    }
    if (def.banco == 41 && !r.pagina.empty()) {
        // the clearing house and, for PIX, the key
        auto* camara = liga(create<ui::DbRadioGroup>("rgpBanrisulCamaraCompensacao", r.pagina[0]), ds, "CODIGO_COMPENSACAO");
        camara->setCaption("Câmara de Compensação");
        camara->setItems({"DOC", "TED", "PIX"});
        // The stored values follow the order of the captions. CamaraCompensacaoClick recognises
        // PIX by its position, index 2, and AjustaBanrisul writes these same three codes when the
        // form fixes the clearing house.
        camara->values = {"700", "018", "009"};
        camara->columns = 3;
        camara->onClick = [this, camara, &r] { CamaraCompensacaoClick(r, *camara); };
        // Banrisul's PIX fields are a panel on the credit page and not a page of their own.
        // AjustaBanrisul and CamaraCompensacaoClick enable or disable that panel as a whole.
        CriaPix(r, create<ui::Panel>("pnlBanrisulPix", r.pagina[0]));
    }
    // Moving the pointer into the list does not move the object, so the references taken by the
    // handlers above remain valid.
    abas_.push_back(std::move(a));
}

// Lays out the payee's bank, agency and account and then adds what the paying bank asks for
// besides. The edits that vary by bank are named through NomeCredito, and AjustaTelaModalidade
// uses the same function to find them again when a form switches them on or off.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaCredito(AbaBanco& a, ui::TabSheet* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    std::string s = a.def->sufixo;
    create<ui::Label>("lblCodBancoForn" + s, p, "Banco");
    a.bancoFornecedor = liga(create<ui::DbEdit>(NomeCredito("dbeCodBancoForn", s), p), ds, "CODIGO_BANCO_FORNECEDOR");
    a.pesquisaBanco = create<ui::Button>(NomeCredito("psqBanco", s), p, "...");
    a.pesquisaBanco->setKind(ui::ButtonKind::Speed);
    a.pesquisaBanco->setHint("Pesquisa Banco");
    // A bank picked in the lookup is written straight to the column, so the step that normally
    // follows leaving the edit is called by hand. Without it the bank's name would still be that
    // of the previous code. A cancelled search changes nothing.
    a.pesquisaBanco->onClick = [this, &a] {
        if (a.bancoFornecedor->canFocus()) a.bancoFornecedor->setFocus();
        if (!PesquisaBancoFornecedor()) return;
        BancoFornecedorExit(a);
    };
    liga(create<ui::DbLabel>("dbtBancoCredito" + s, p), ds, "BANCO_CREDITO");
    create<ui::Label>("lblAgencia" + s, p, "Agência");
    liga(create<ui::DbEdit>(NomeCredito("dbeAgencia", s), p), ds, "CODIGO_AGENCIA_FORNECEDOR");
    liga(create<ui::DbEdit>(NomeCredito("dbeDigitoAgencia", s), p), ds, "DIGITO_AGENCIA_FORNECEDOR");
    create<ui::Label>("lblConta" + s, p, "Conta Corrente");
    liga(create<ui::DbEdit>(NomeCredito("dbeConta", s), p), ds, "CONTA_CORRENTE_FORNECEDOR");
    liga(create<ui::DbEdit>(NomeCredito("dbeDigitoConta", s), p), ds, "DIGITO_CONTA_FORNECEDOR");
    a.bancoFornecedor->onExit = [this, &a] { BancoFornecedorExit(a); };
    // F3 opens the lookup; Banco Real's only while its button is enabled
    a.bancoFornecedor->onKeyDown = [&a, real = s == "Real"](int& k, ui::ShiftState) {
        if (k != ui::key::F3 || (real && !a.pesquisaBanco->enabled())) return;
        k = 0;
        a.pesquisaBanco->click();
    };
    // PAGFOR's document kind and balance-check time sit on named panels, because AjustaPagfor
    // shows or hides them by the code of the form.
    if (a.def->leiaute == pagar::LeiauteBradesco::Pagfor) {
        auto* tipo = liga(create<ui::DbRadioGroup>("rgTipoDocumentoPagfor", create<ui::Panel>("pnlTipoDocumentoPagfor", p)),
                          ds, "TIPO_DOCUMENTO");
        tipo->setCaption("Tipo de Documento");
        tipo->setItems({"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal", "04 - Duplicata", "05 - Outros"});
        tipo->values = {"01", "02", "03", "04", "05"};
        CriaHoraConsulta("pnlHoraConsultaSaldoPagfor", p);
    }
    if (a.def->banco == 399) {
        // leaving the account type: a payment to suppliers unless a purpose was chosen
        CriaTipoContaCorrentePoupanca("AdrockDBRadioGroup6", p)->onExit = [this] {
            if (editando() && vazio(texto("FINALIDADE_DOC"))) campo("FINALIDADE_DOC").setString("20");
        };
    }
    // The false asks for the purposes of the credit page, and true further down for those of the
    // boleto page. PAGFOR is left out because its purposes are on the DOC page. Banco do Brasil's
    // group gets a panel of its own so that AjustaTelaModalidade can hide it for form "04".
    if (a.def->leiaute != pagar::LeiauteBradesco::Pagfor && !pagar::FinalidadesDaPagina(a.def->banco, false).empty())
        a.finalidades = CriaFinalidades("rgTipoServico" + s,
                                        a.def->banco == 1 ? static_cast<ui::Control*>(create<ui::Panel>("pnlTipoServPagBB", p))
                                                          : p,
                                        pagar::FinalidadesDaPagina(a.def->banco, false));
    // Account type and clearing house each get a panel, since AjustaSantander shows both for a
    // transfer of code "03" and hides both for the other credit codes.
    if (a.def->banco == 33) {
        auto* conta = liga(create<ui::DbRadioGroup>("rgTipoContaSantander", create<ui::Panel>("pnlTipoContaSantander", p)),
                           ds, "TIPO_CONTA");
        conta->setCaption("Tipo Conta");
        conta->setItems({"1 - Conta Corrente", "2 - Poupança"});
        conta->values = {"CC", "PP"};
        auto* camara = liga(create<ui::DbRadioGroup>("rgCamaraCompensacaoSantander",
                                                     create<ui::Panel>("pnlCompensacaoSantander", p)),
                            ds, "CODIGO_COMPENSACAO");
        camara->setCaption("Câmara de Compensação");
        camara->setItems({"TED CIP", "TED STR", "DOC", "TED CIP ou STR"});
        camara->values = {"018", "810", "700", "888"};
    }
    // Sicoob and Sofisa share these groups and differ here just in the component name of the
    // clearing house. AjustaCompensacaoLista looks it up by that name to lock it for codes that
    // fix DOC or TED.
    if (a.def->banco == 756 || a.def->banco == 637) {
        auto* camara = liga(create<ui::DbRadioGroup>(a.def->banco == 637 ? "rgpSofisaCamaraCompensacao" : "cxDBRadioGroup28", p),
                            ds, "CODIGO_COMPENSACAO");
        camara->setCaption("Câmara de Compensação");
        camara->setItems({"DOC", "TED"});
        camara->values = {"700", "018"};
        camara->columns = 2;
        // how the paying account is debited
        auto* indicativo =
            liga(create<ui::DbRadioGroup>("rgIndicativoFormaPagamento" + s, p), ds, "INDICATIVO_FORMA_PAGAMENTO");
        indicativo->setCaption("Forma de Pagamento");
        indicativo->setItems({"Débito em Conta Corrente", "Débito Empréstimo/Financiamento", "Débito Cartão de Crédito"});
        indicativo->values = {"01", "02", "03"};
    }
    // Safra's clearing house has its own values, "01" to "03", unlike the three-digit codes used
    // on the Santander and Banrisul pages. AjustaSafra derives the value from the form and keeps
    // the group disabled.
    if (a.def->banco == 422) {
        auto* camara = liga(create<ui::DbRadioGroup>("rgpSafraCamaraCompensacao", create<ui::Panel>("pnlSafraCamaraCompensacao", p)),
                            ds, "CODIGO_COMPENSACAO");
        camara->setCaption("Câmara de Compensação");
        camara->setItems({"DOC", "TED", "CC"});
        camara->values = {"01", "02", "03"};
        camara->columns = 3;
        // Safra takes no PIX key
        camara->onClick = [this] {
            if (editando()) limpa({"CHAVE_PIX", "TIPO_CHAVE"});
        };
    }
    if (a.def->banco == 409) {
        auto* camara = liga(create<ui::DbRadioGroup>("rgCamaraCompensacaoUnb", p), ds, "CODIGO_COMPENSACAO");
        camara->setCaption("Câmara de Compensação");
        camara->setItems({"DOC", "TED", "TED Especial"});
        camara->values = {"5", "7", "8"};
    }
    // HSBC asks for the INSS payment code on the credit page. The other banks in kCodigosInss get
    // the same controls on their tax page.
    if (a.def->banco == 399) CriaCodigoInss(a, p);
    if (a.def->banco == 745) {
        auto* painel = create<ui::Panel>("pnlFilialCCCtb", p);
        create<ui::Label>("lblFilial", painel, "Filial");
        auto* filial = liga(create<ui::DbEdit>("dbeFilialCitiBank", painel), ds, "CODIGO_FILIAL");
        auto* psq = create<ui::Button>("psqFilialCitiBank", painel, "...");
        auto* rotulo = create<ui::Label>("lblFilialCitiBank", painel, "");
        // Column 1 of the fixed list is the one that goes to CODIGO_FILIAL. The branch name in the
        // label is filled by the edit's exit step.
        psq->onClick = [this, filial] { PesquisaLista(SQL_FilialCitiBank, 1, "CODIGO_FILIAL", filial); };
        filial->onExit = [this, rotulo] { FilialCitiBankExit(rotulo); };
        filial->onKeyDown = [psq](int& k, ui::ShiftState) {
            if (k != ui::key::F3) return;
            k = 0;
            psq->click();
        };
    }
}

namespace {

// The controls of a bank's boleto page: payee's bank and bar-code type with their lookups and names.
struct LookupsBoleto {
    const char *sufixo, *editBanco, *banco, *nomeBanco, *editTipo, *tipo, *nomeTipo;
};
// One row per bank that has a boleto page, found by the bank's suffix. A bank given such a page in
// the bank table needs a row here as well, because lookupsBoleto throws when it finds none.
constexpr LookupsBoleto kLookupsBoleto[] = {
    {"Pagfor", "edBanco", "B_Banco_Pagfor", "lbbanco", "dbtTipoCodBar", "psqTipoCodBar", "lblTipoCodBar"},
    {"HSBC", "DBEdit13", "SpeedButton10", "Label21", "dbtTipoCodBarHSBC", "psqTipoCodBarHSBC", "lblTipoCodBarHSBC"},
    {"BB", "dbtCodBancoFornBB", "psqBancoBB", "lblBancoForn", "dbtTipoCodBarBB", "psqTipoCodBarBB", "lblTipoCodBarBB"},
    {"Real", "dbtCodBancoFornReal", "psqBancoReal", "lblBancoFornReal", "dbtTipoCodBarReal", "psqTipoCodBarReal",
     "lblTipoCodBarReal"},
    {"Unb", "dbtCodBancoFornUnb", "psqBancoUnb", "lblBancoFornUnb", "dbtTipoCodBarUnb", "psqTipoCodBarUnb", "lblTipoCodBarUnb"},
    {"Ctb", "dbtCodBancoFornCtb", "psqBancoCtb", "lblBancoFornCtb", "dbtTipoCodBarCtb", "psqTipoCodBarCtb", "lblTipoCodBarCtb"},
    {"Itau", "dbtCodBancoFornItau", "psqBancoItau", "lblBancoFornItau", "dbtTipoCodBarItau", "psqTipoCodBarItau",
     "lblTipoCodBarItau"},
    {"Santander", "dbtCodBancoFornSantander", "psqBancoSantander", "lblBancoFornSantander", "dbtTipoCodBarSantander",
     "psqTipoCodBarSantander", "lblTipoCodBarSantander"},
    {"Bradesco", "dbtCodBancoFornBradesco", "psqBancoBradesco1", "lblBancoFornBradesco", "dbtTipoCodBarBradesco",
     "psqTipoCodBarbradesco", "lblTipoCodBarBradesco"},
    {"Sicoob", "DBEdtCodBancoFornSicoob", "SpBBancoFornSicoob", "LblBancoFornSicoob", "DBEdTipoCodBarSicoob",
     "SpBTipoCodigoBarraSicoob", "LblTipoCodigoBarraSicoob"},
    {"Safra", "edtSafraBancoFornecedorTT", "btnSafraBancoTT", "LblBancoFornSafra", "edtSafraTipoCodBarraTT",
     "btnSafraTipoCodigoBarra", "LblTipoCodigoBarraSafra"},
    {"Sofisa", "edtSofisaBancoFornecedorTT", "btnSofisaBancoTT", "LblBancoFornSofisa", "edtSofisaTipoCodBarraTT",
     "btnSofisaTipoCodigoBarra", "LblTipoCodigoBarraSofisa"},
    {"Banrisul", "edtBanrisulBancoFornecedorTT", "btnBanrisulBancoTT", "LblBancoFornBanrisul", "edtBanrisulTipoCodBarraTT",
     "btnBanrisulTipoCodigoBarra", "LblTipoCodigoBarraBanrisul"},
};

// A missing row throws while the tabs are being built, so an incomplete table shows up as soon as
// the window is opened and not later as a page without its lookups.
const LookupsBoleto& lookupsBoleto(const std::string& sufixo) {
    for (const LookupsBoleto& l : kLookupsBoleto)
        if (sufixo == l.sufixo) return l;
    throw std::logic_error("boleto page without lookups: " + sufixo);
}

} // namespace

namespace {

// The reader's light and status label of a boleto page (conta: of a bills page).
struct LuzLeitor {
    const char* sufixo;
    bool conta;
    const char *luz, *rotulo;
};
// The key is the suffix together with conta, because a bank can have a light on both pages:
// Santander's boleto page uses ComLed8 and its bills page ComLed11.
constexpr LuzLeitor kLuzesLeitor[] = {
    {"Pagfor", false, "ComLed1", "lblCodBarBrd"},
    {"HSBC", false, "ComLed2", "lblCodBarHSBC"},
    {"BB", false, "ComLed3", "lblCodBarBrasil"},
    {"Real", false, "ComLed4", "lblCodBarraReal"},
    {"Unb", false, "ComLed5", "lblCodBarraUnb"},
    {"Ctb", false, "ComLed6", "lblCodBarraCtb"},
    {"Itau", false, "ComLed7", "lblCodBarraItau"},
    {"Santander", false, "ComLed8", "lblCodBarraSantander"},
    {"Santander", true, "ComLed11", "Label269"},
    {"Bradesco", false, "ComLed9", "Label235"},
    {"Bradesco", true, "ComLed10", "Label263"},
    {"Sicoob", false, "ComLedSicoob", "LblCodBarSicoob"},
    {"Sicoob", true, "ComLedCtoSicoob", "LblCodBarCtoSicoob"},
    {"Sofisa", false, "ComLed12", "lblSofisaLeitorCodBarraDesativado"},
    {"Banrisul", false, "ComLed13", "lblBanrisulLeitorCodBarraDesativado"},
    {"Safra", false, "ComLed14", "lblSafraLeitorCodBarraDesativado"},
};

} // namespace

// Adds the reader's light to a page when the table has a row for it. Without a row nothing is
// created: Sofisa has one for its boleto page, so a call with conta true leaves its bills page
// without a light.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaLuzLeitor(const std::string& sufixo, bool conta, ui::Control* p) {
    for (const LuzLeitor& l : kLuzesLeitor) {
        if (sufixo != l.sufixo || conta != l.conta) continue;
        auto* painel = create<ui::Panel>(std::string("pnl") + l.luz, p);
        auto* luz = create<ui::Panel>(l.luz, painel);
        luz->setWidth(14);
        luz->setHeight(14);
        luz->setColor(ui::clGray);
        // Compares addresses to recognise the first row of the table. That light starts with the
        // full "desativado" text and the others with the short one, until the port first reports a
        // change of connection.
        bool primeira = &l == &kLuzesLeitor[0];
        auto* rotulo = create<ui::Label>(l.rotulo, painel, primeira ? "Leitor CodBar desativado" : "Leitor CodBar");
        // Registering the pair is what lets the connection handler reach it. A light missing from
        // this list would keep its grey colour while the reader is working.
        luzesLeitor_.emplace_back(luz, rotulo);
    }
}

// A light is lit while the reader's port is connected; its label says so.
void TF_Titulo_Pagar_Detalhe_Modalidade::ComLedChange(ui::Panel& luz, ui::Label& rotulo, bool ligado) {
    luz.setColor(ligado ? ui::clLime : ui::clGray);
    rotulo.setCaption(ligado ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
}

// Builds the page where a bank slip is typed or read: payee bank, bar-code type, the code itself
// and a grid with the fields it was split into. A bank gets one such page. On a second call
// codBarra is already set and the method returns, leaving that page empty.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaBoleto(AbaBanco& a, ui::TabSheet* p) {
    if (a.codBarra) return;
    // CriaAba has just added this page to a.pagina, so its index is the last one.
    // AjustaTelaModalidade and CodBarraExit use it to tell whether the current form is paid by
    // boleto.
    a.paginaBoleto = int(a.pagina.size()) - 1;
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    std::string s = a.def->sufixo;
    const LookupsBoleto& psq = lookupsBoleto(s);
    create<ui::Label>("lblBancoBoleto" + s, p, "Banco do Fornecedor");
    // The payee bank here is the same column as on the credit page. A bank entered on one page is
    // therefore already present on the other.
    a.bancoBoleto = liga(create<ui::DbEdit>(psq.editBanco, p), ds, "CODIGO_BANCO_FORNECEDOR");
    a.nomeBancoBoleto = create<ui::Label>(psq.nomeBanco, p, "");
    // the bank registry beside the payee bank of these pages
    static const std::pair<const char*, const char*> kCadastroBancos[] = {
        {"Pagfor", "SpeedButton5"}, {"Sicoob", "SpeedButton31"}, {"Banrisul", "SpeedButton35"},
        {"Sofisa", "SpeedButton36"}, {"Safra", "btnCadastraBancoSafra"}, {"HSBC", "SpeedButton11"},
        {"BB", "cadBanco"}, {"Real", "SpeedButton14"}, {"Unb", "SpeedButton15"}, {"Ctb", "SpeedButton17"},
        {"Itau", "SpeedButton19"}, {"Santander", "SpeedButton21"}, {"Bradesco", "SpeedButton25"}};
    for (auto [sufixo, nome] : kCadastroBancos)
        if (s == sufixo) {
            auto* cadastro = create<ui::Button>(nome, p, "+");
            cadastro->setKind(ui::ButtonKind::Speed);
            cadastro->setHint("Cadastrar Bancos");
            cadastro->onClick = [this] { SpeedButton7Click(); };
        }
    create<ui::Label>("lblRotuloTipoCodBar" + s, p, "Tipo CodBar");
    a.tipoCodBar = liga(create<ui::DbEdit>(psq.editTipo, p), ds, "ID_TIPO_CODBAR");
    a.descricaoTipoCodBar = create<ui::Label>(psq.nomeTipo, p, "");
    a.tipoLeiaute = create<ui::RadioGroup>(a.def->tipoLeiaute, p);
    a.tipoLeiaute->setCaption(" Tipo Lay-Out ");
    a.tipoLeiaute->setItems({"Código de Barra", "Linha Digitável"});
    // The index of this group is used as data: 0 is the bar code and 1 the typeable line, and the
    // layout queries receive it as TIPO. The items must keep this order.
    a.tipoLeiaute->setItemIndex(0);
    a.rotuloCodBarra = create<ui::Label>(a.def->rotuloCodBarra, p, "Código de Barra");
    // This edit is not bound to a column. What the record keeps are the parts that
    // SetarCodBarraBoleto cuts out of it. The limit of 47 fits a boleto's typeable line, and the
    // 44 digits of its bar code fit within it.
    a.codBarra = create<ui::Edit>(a.def->codBarra, p);
    a.codBarra->setMaxLength(47);
    CriaLuzLeitor(s, false, p);
    a.grade = create<ui::Grid>("grdCampoBoleto" + s, p);
    a.grade->setDataSource(DS_Grid);
    // The grid shows the fields and does not edit them. The edit below is bound to the same grid
    // row, and its value reaches the record when the row is left.
    a.grade->setReadOnly(true);
    a.grade->addColumn("DESCRICAO_CAMPO", "Campo")->width = 200;
    a.grade->addColumn("VALOR_CAMPO", "Valor")->width = 220;
    create<ui::Label>("lblCampoBoleto" + s, p, "Valor do Campo");
    a.valorCampo = liga(create<ui::DbEdit>("dbeCampoBoleto" + s, p), DS_Grid, "VALOR_CAMPO");
    // the payee bank's and the bar-code type's lookups
    auto* psqBanco = create<ui::Button>(psq.banco, p, "...");
    psqBanco->setKind(ui::ButtonKind::Speed);
    psqBanco->setHint("Pesquisa Banco");
    auto* psqTipo = create<ui::Button>(psq.tipo, p, "...");
    psqTipo->setKind(ui::ButtonKind::Speed);
    psqTipo->setHint("Pesquisa Tipo CodBar");
    psqBanco->onClick = [this, &a] {
        if (a.bancoBoleto->canFocus()) a.bancoBoleto->setFocus();
        if (!PesquisaBancoFornecedor()) return;
        BancoBoletoExit(a);
    };
    psqTipo->onClick = [this, &a] {
        // the type belongs to the payee's bank: without it the bank comes first
        if (campo("CODIGO_BANCO_FORNECEDOR").isNull()) {
            if (a.bancoBoleto->canFocus()) a.bancoBoleto->setFocus();
            return;
        }
        if (a.tipoCodBar->canFocus()) a.tipoCodBar->setFocus();
        // The list is limited to the types of the payee bank now in the record. The key is the
        // second column, hence ResultField 2, and the description in the first one is what the
        // word search filters.
        PesquisaGlobal().Query->sql = {
            "/*PRG #6018 */ SELECT DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\" FROM KALDO_FIN.TIPO_CODBAR",
            " WHERE CODIGO_BANCO = :CODIGO_BANCO AND DESCRICAO LIKE :WordSearch"};
        PesquisaGlobal().Query->paramByName("CODIGO_BANCO").setValue(campo("CODIGO_BANCO_FORNECEDOR").value());
        PesquisaGlobal().ResultField = 2;
        PesquisaGlobal().WordSearch = true;
        Value v = PesquisaGlobal().Open();
        if (v.isNull()) return;
        if (!editando()) MainTable->edit();
        campo("ID_TIPO_CODBAR").setValue(v);
        // The chosen type has to pass the same step as a typed one: it looks up the description
        // and rebuilds the grid for the new type's fields.
        TipoCodBarExit(a);
    };
    // when F3 opens each lookup: while its button is enabled unless the bank says otherwise
    enum class QuandoF3 { BotaoHabilitado, EditHabilitado, BotaoVisivel, Sempre, Nunca };
    // Banks in neither of these two lists, such as PAGFOR and Banrisul, open the bank lookup while
    // its button is enabled. The seven named here go by the state of the edit instead.
    const bool bancoPeloEdit = s == "BB" || s == "Real" || s == "Unb" || s == "Ctb" || s == "Itau" || s == "Santander" ||
                               s == "Bradesco";
    const bool bancoSempre = s == "HSBC" || s == "Sicoob" || s == "Safra" || s == "Sofisa";
    const QuandoF3 f3Banco = bancoPeloEdit ? QuandoF3::EditHabilitado : bancoSempre ? QuandoF3::Sempre : QuandoF3::BotaoHabilitado;
    const QuandoF3 f3Tipo = s == "BB"                    ? QuandoF3::EditHabilitado
                            : s == "Safra" || s == "Sofisa" ? QuandoF3::BotaoVisivel
                            : s == "Sicoob"                 ? QuandoF3::Nunca
                                                            : QuandoF3::BotaoHabilitado;
    for (auto [edit, botao, quando] : {std::tuple{a.bancoBoleto, psqBanco, f3Banco}, std::tuple{a.tipoCodBar, psqTipo, f3Tipo}})
        edit->onKeyDown = [e = edit, b = botao, q = quando](int& k, ui::ShiftState) {
            // The key is consumed just when the lookup really opens. When the bank's condition is
            // not met, or the choice is Nunca as for Sicoob's bar-code type, F3 passes on
            // unchanged.
            if (k != ui::key::F3) return;
            const bool abre = q == QuandoF3::Sempre || (q == QuandoF3::BotaoHabilitado && b->enabled()) ||
                              (q == QuandoF3::EditHabilitado && e->enabled()) || (q == QuandoF3::BotaoVisivel && b->visible());
            if (!abre) return;
            k = 0;
            b->click();
        };
    a.codBarra->onExit = [this, &a] { CodBarraExit(a); };
    a.codBarra->onKeyDown = [this, &a](int& k, ui::ShiftState) { CodBarraKeyDown(a, k); };
    a.tipoLeiaute->onClick = [this, &a] { TipoLeiauteClick(a); };
    a.bancoBoleto->onExit = [this, &a] { BancoBoletoExit(a); };
    a.tipoCodBar->onExit = [this, &a] { TipoCodBarExit(a); };
    if (a.def->banco == 237)
        create<ui::Button>("SpeedButton1", p, "Limpa")->onClick = [&a] {
            // Empties the typed code and nothing else: the columns already split from it stay in
            // the record until another code is processed.
            a.codBarra->setText("");
            if (a.codBarra->canFocus()) a.codBarra->setFocus();
        };
    // The boleto page gets its own purpose group with its own list, bound to the same
    // FINALIDADE_DOC column as the credit page's group.
    if (a.def->leiaute != pagar::LeiauteBradesco::Pagfor && !pagar::FinalidadesDaPagina(a.def->banco, true).empty())
        a.finalidadesBoleto = CriaFinalidades("rgTipoServicoDup" + s, p, pagar::FinalidadesDaPagina(a.def->banco, true));
    if (a.def->banco == 341) {
        // payer and drawer of the boleto
        auto* pagador = create<ui::Panel>("pnlPagadorItau", p);
        // Each entry gives the edit's name, its caption and its column. The panel around them is
        // shown just for Itaú's forms "30" and "31", and PadroesItau proposes most of the values.
        for (auto [nome, rotulo, coluna] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"dbePagadorItau", "Pagador", "RAZAO_SOCIAL_PAGADOR"},
                 {"dbeCnpjCpfPagadorItau", "CNPJ/CPF Pagador", "CNPJ_CPF_PAGADOR"},
                 {"dbeSacadorItau", "Sacador/Avalista", "RAZAO_SOCIAL_SACADOR"},
                 {"dbeCnpjCpfSacadorItau", "CNPJ/CPF Sacador", "CNPJ_CPF_SACADOR"}}) {
            create<ui::Label>(std::string("lbl") + nome, pagador, rotulo);
            liga(create<ui::DbEdit>(nome, pagador), ds, coluna);
        }
        for (auto [nome, coluna] : {std::pair{"rgTipoPessoaPagadorItau", "TIPO_PESSOA_PAGADOR"},
                                    std::pair{"rgTipoPessoaSacadorItau", "TIPO_PESSOA_SACADOR"}}) {
            auto* pessoa = liga(create<ui::DbRadioGroup>(nome, pagador), ds, coluna);
            pessoa->setItems({"Física", "Jurídica"});
            pessoa->values = {"F", "J"};
            pessoa->columns = 2;
        }
    }
    // For these two banks the FGTS box is placed on the boleto page. CriaFgts does nothing once
    // a.fgts is set, so it can be called from several page builders.
    if (a.def->banco == 1 || a.def->banco == 356) CriaFgts(a, p);
}

// Builds a purpose group from text and value pairs. The groups made here all write FINALIDADE_DOC,
// so groups on different pages are views of one value and a change in one holds for the others.
ui::RadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::CriaFinalidades(const std::string& nome, ui::Control* p,
                                                                    const std::vector<pagar::Finalidade>& itens) {
    auto* g = liga(create<ui::DbRadioGroup>(nome, p), editor_.DS_Titulo_Modalidade, "FINALIDADE_DOC");
    g->setCaption("Finalidade");
    std::vector<std::string> textos, valores;
    for (const auto& f : itens) {
        textos.push_back(f.texto);
        valores.push_back(f.valor);
    }
    g->setItems(textos);
    g->values = valores;
    g->columns = 2;
    return g;
}

// Builds the page for bills and taxes that carry a bar code. Unlike the boleto page, its bar code
// and the four blocks of the typeable line are bound to columns. Leaving the bar code decodes it,
// and leaving a block first checks the block and, once the line is complete, decodes it through
// the same step.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaConta(AbaBanco& a, ui::TabSheet* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    std::string s = a.def->sufixo;
    // Santander's and Bradesco's own names for the group
    const bool proprio = a.def->banco == 33 || a.def->banco == 237;
    a.tipoLeiauteConta =
        create<ui::RadioGroup>(proprio ? "rgTipoLayout" + s + "CtaTriComCodigoBarra" : "RdGTipoLayoutTributos" + s, p);
    a.tipoLeiauteConta->setCaption(" Tipo Lay-Out ");
    a.tipoLeiauteConta->setItems({"Código de Barra", "Linha Digitável"});
    a.tipoLeiauteConta->setItemIndex(0);
    create<ui::Label>("lblCodBarraConta" + s, p, "Código de Barra");
    a.codBarraConta = liga(create<ui::DbEdit>((proprio ? "edtCodBarra" : "EdtCodBarra") + s + "CtaTriComCodigoBarra", p), ds, "CODIGO_BARRA_BOLETO");
    CriaLuzLeitor(s, true, p);
    create<ui::Label>("lblLinhaConta" + s, p, "Linha Digitável");
    // The typeable line of a bill has four blocks of 12 digits, 11 of the code and a check digit,
    // 48 in total. The index i matches both the column number i + 1 and the block passed to
    // BlocoLinhaExit.
    for (int i = 0; i < 4; ++i) {
        std::string bloco = "LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1);
        a.blocos[i] = create<ui::DbEdit>("EdtLinDig" + std::to_string(i + 1) + s + "CtaTriComCodigoBarra", p);
        a.blocos[i]->setDataSource(ds);
        a.blocos[i]->setDataField(bloco);
        a.blocos[i]->setMaxLength(12);
        a.blocos[i]->onExit = [this, &a, i] { BlocoLinhaExit(a, i); };
    }
    create<ui::Label>("lblVencimentoConta" + s, p, "Vencimento");
    a.vencimentoConta = liga(create<ui::DbDateEdit>(a.def->banco == 237 ? std::string("edtDataVencimentoCtaTriComCodigoBarra")
                                                                          : "EdtDataVencimento" + s + "CtaTriComCodigoBarra",
                                                     p),
                             ds, "DATA_VENCIMENTO_BOLETO");
    create<ui::Label>("lblValorConta" + s, p, "Valor");
    // This is the same VALOR column as the amount in the window's header. AlternaCodigoBarra keeps
    // this edit read-only, because here the amount comes from the decoded bar code.
    a.valorConta = liga(create<ui::DbEdit>(a.def->banco == 237 ? std::string("edtValorCtaTriComCodigoBarra")
                                                                : "edtValor" + s + "CtaTriComCodigoBarra",
                                           p),
                        ds, "VALOR");
    a.codBarraConta->onExit = [this, &a] { CodBarraContaExit(a); };
    a.tipoLeiauteConta->onClick = [this, &a] { AjustaLeiauteCodigoBarras(a.tipoLeiauteConta->itemIndex() == 0 ? "B" : "L"); };
    // The page starts in bar-code mode, matching index 0 of the group above: the code can be typed
    // and the blocks are locked.
    AlternaCodigoBarra(a, false);
    // clear buttons of the bar code and of the four blocks
    struct Limpa {
        long long banco;
        const char *codigo, *blocos;
    };
    static constexpr Limpa kLimpa[] = {{756, "SpeedButton30", "SpeedButton32"},
                                       {637, "btnCodBarraSofisaCtaTriComCodigoBarra", "btnSofisaCodBrrasLimpaLinhaDigitavel"},
                                       {41, "SpeedButton39", "btnBanrisulCodBrrasLimpaLinhaDigitavel"},
                                       {237, "SpeedButton27", "SpeedButton13"},
                                       {33, "SpeedButton24", "SpeedButton28"}};
    // A bank without a row in the table simply gets no clear buttons. The captions are the same
    // for the five banks listed, and just the component names differ.
    for (const Limpa& l : kLimpa) {
        if (l.banco != a.def->banco) continue;
        // Clears the bar code in the edit and in the record. The blocks, due date and amount
        // decoded earlier are left as they are.
        create<ui::Button>(l.codigo, p, "Limpa")->onClick = [this, &a] {
            a.codBarraConta->setText("");
            if (editando()) campo("CODIGO_BARRA_BOLETO").clear();
            if (a.codBarraConta->canFocus()) a.codBarraConta->setFocus();
        };
        create<ui::Button>(l.blocos, p, "Limpa Linha")->onClick = [this, &a] {
            for (auto* b : a.blocos) b->setText("");
            if (editando()) campo("LINHA_DIGITAVEL_BOLETO").clear();
        };
    }
    CriaFgts(a, p);
}

// The "Pagamento de FGTS" box of a bank: a new FGTS payment takes contributor type 2.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaFgts(AbaBanco& a, ui::Control* p) {
    static constexpr std::pair<long long, const char*> kFgts[] = {
        {756, "CkBPgtoFGTSSicoob"}, {637, "cxDBCheckBox1"}, {41, "cxDBCheckBox2"}, {356, "ckPagFGTSReal"}, {1, "ckPagFGTSBB"}};
    for (auto [banco, nome] : kFgts) {
        // The second condition keeps the box single: it may be asked for by the boleto page and
        // the bills page of the same tab.
        if (banco != a.def->banco || a.fgts) continue;
        a.fgts = liga(create<ui::DbCheckBox>(nome, p), editor_.DS_Titulo_Modalidade, "PAGAMENTO_FGTS");
        a.fgts->setCaption("Pagamento de FGTS");
        a.fgts->valueChecked = "1";
        a.fgts->valueUnchecked = "0";
        // Contributor type "2" is proposed for a new row just at the moment the box is ticked.
        // Unticking does not take it back, and a stored row keeps its own. The page is
        // recalculated in both cases, because FGTS decides which tax panels are visible.
        a.fgts->onClick = [this] {
            if (!editando()) return;
            if (MainTable->state() == data::DatasetState::Insert && texto("PAGAMENTO_FGTS") == "1")
                campo("TIPO_CONTRIBUINTE").setString("2");
            AjustaTelaModalidade();
        };
    }
}

// The three names derive from the one passed in: the panel itself, "lbl" plus it and "dbe" plus
// it. CriaPaginaDoc relies on this to find "dbepnlHoraConsultaSaldoDoc".
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaHoraConsulta(const std::string& nome, ui::Control* p) {
    auto* hora = create<ui::Panel>(nome, p);
    create<ui::Label>("lbl" + nome, hora, "Hora Consulta Saldo");
    liga(create<ui::DbEdit>("dbe" + nome, hora), editor_.DS_Titulo_Modalidade, "HORA_CONSULTA_SALDO")->setMaxLength(8);
}

// Bradesco PAGFOR's DDA page: the tracked title's code, the debt acknowledged and its currency.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaDda(ui::TabSheet* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    create<ui::Label>("lblCodigoRastreamento", p, "Código Rastreamento");
    liga(create<ui::DbEdit>("dbeCodigoRastreamento", p), ds, "CODIGO_RASTREAMENTO");
    // the slip's own fields, asked only for a payee bank other than Bradesco
    auto* moeda = create<ui::Panel>("Panel14", p);
    create<ui::Label>("lblMoedaDDA", moeda, "Moeda");
    liga(create<ui::DbEdit>("dbeMoedaDDA", moeda), ds, "MOEDA");
    create<ui::Label>("lblCampoLivreDDA", moeda, "Campo Livre");
    liga(create<ui::DbEdit>("dbeCampoLivreDDA", moeda), ds, "CAMPO_LIVRE");
    create<ui::Label>("lblDigitoCodigoBarraDDA", moeda, "Dígito");
    liga(create<ui::DbEdit>("dbeDigitoCodigoBarraDDA", moeda), ds, "DIGITO_CODIGO_BARRA");
    auto* reconhece = liga(create<ui::DbCheckBox>("ckReconhecimentoDivida", moeda), ds, "RECONHECIMENTO_DIVIDA");
    reconhece->setCaption("Reconhecimento da Dívida");
    reconhece->valueChecked = "S";
    reconhece->valueUnchecked = "N";
    create<ui::Label>("lblMotivoAlegacao", moeda, "Motivo Alegação");
    liga(create<ui::DbEdit>("dbeMotivoAlegacao", moeda), ds, "CODIGO_MOTIVO_ALEGACAO");
    auto* conta = CriaTipoContaCorrentePoupanca("cxDBRadioGroup10", p);
    auto* documento = liga(create<ui::DbRadioGroup>("cxDBRadioGroup18", p), ds, "TIPO_DOCUMENTO");
    documento->setCaption("Tipo de Documento");
    documento->setItems({"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal", "04 - Duplicata", "05 - Outros"});
    // The same five values, bound to the same column, as the document group of the PAGFOR credit
    // page.
    documento->values = {"01", "02", "03", "04", "05"};
    // an account type chosen asks for the kind of document, an invoice unless told otherwise
    conta->onExit = [this, documento] {
        // The panels above can be hidden by the form. In that case the account type asks for
        // nothing further and the focus is left alone.
        if (!documento->visible()) return;
        if (editando() && vazio(texto("TIPO_DOCUMENTO"))) campo("TIPO_DOCUMENTO").setString("01");
        if (documento->canFocus()) documento->setFocus();
    };
}

// "Tipo Conta" of the HSBC and Bradesco PAGFOR pages: current account or savings.
ui::DbRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::CriaTipoContaCorrentePoupanca(const std::string& nome,
                                                                                     ui::Control* p) {
    auto* conta = liga(create<ui::DbRadioGroup>(nome, p), editor_.DS_Titulo_Modalidade, "TIPO_CONTA");
    conta->setCaption("Tipo Conta");
    conta->setItems({"1 - Conta Corrente", "2 - Poupança"});
    // These pages store "1" or "2", while the PAGFOR DOC page stores two-digit values in the same
    // column. The DOC page's exit step below deals with a value left over from here.
    conta->values = {"1", "2"};
    return conta;
}

// Bradesco PAGFOR's DOC page: same or other holder, the purpose and the account type.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaDoc(AbaBanco& a, ui::TabSheet* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    // This has to come before the handlers below: one of them is attached to the edit this call
    // creates, which is found by name and used without a test.
    CriaHoraConsulta("pnlHoraConsultaSaldoDoc", p);
    // the payee bank, looked up as on the credit page
    create<ui::Label>("lblBancoDoc", p, "Banco");
    auto* banco = liga(create<ui::DbEdit>("DBEdit26", p), ds, "CODIGO_BANCO_FORNECEDOR");
    auto* pesquisa = create<ui::Button>("SpeedButton3", p, "...");
    pesquisa->setKind(ui::ButtonKind::Speed);
    pesquisa->setHint("Pesquisa Banco");
    // The bank is looked up in the same way as on the credit page, and BancoFornecedorExit then
    // brings its name. The test for blank avoids running that step when the column ended up empty.
    pesquisa->onClick = [this, &a, banco] {
        if (banco->canFocus()) banco->setFocus();
        if (!PesquisaBancoFornecedor()) return;
        if (!vazio(texto("CODIGO_BANCO_FORNECEDOR"))) BancoFornecedorExit(a);
    };
    banco->onKeyDown = [pesquisa](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        pesquisa->click();
    };
    // The holder choice, "C" or "D", is kept in CAMPO_LIVRE, a column that the DDA page shows as a
    // free field. AjustaPagfor writes "C" there for a new row of form "07".
    auto* tipo = liga(create<ui::DbRadioGroup>("AdrockRadioGroup2", p), ds, "CAMPO_LIVRE");
    // a TED without a holder choice goes to another holder
    dynamic_cast<ui::DbEdit*>(findComponent("dbepnlHoraConsultaSaldoDoc"))->onExit = [this, tipo] {
        std::string t = texto("CAMPO_LIVRE");
        if (editando() && t != "C" && t != "D") campo("CAMPO_LIVRE").setString("C");
        if (tipo->canFocus()) tipo->setFocus();
    };
    tipo->setCaption("Tipo DOC/TED");
    tipo->setItems({"C (Outra Titularidade)", "D (Mesma Titularidade)"});
    tipo->values = {"C", "D"};
    auto* completa = liga(create<ui::DbRadioGroup>("AdrockRadioGroup3", p), ds, "FINALIDADE_DOC");
    completa->setCaption("Finalidade");
    completa->setItems({"Crédito em Conta Corrente", "Pagamento de Aluguel/Condomínios", "Pagamento de Duplicatas/Títulos",
                        "Pagamento de Dividendos", "Pagamento de Mensalidades Escolares", "Pagamento de Salários",
                        "Pagamento de Fornec/Honor.", "Operações de Câmbio/Fundos/Bolsa Valores",
                        "Repasse Arrec./Pagto Tributos", "Transferência Internac. em Reais", "DOC/TED para Poupança",
                        "DOC/TED para Depósito Judicial", "Pensão Alimentícia", "Restituição de Imposto de Renda", "Outros"});
    // The values follow the captions one by one. They run from 1 to 14, and the last entry,
    // "Outros", jumps to "99", so a new purpose needs its value inserted at the same position.
    completa->values = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"};
    // the title's own purpose
    auto* curta = liga(create<ui::DbRadioGroup>("AdrockRadioGroup4", p), editor_.Lista().DS_TituloPagar, "FINALIDADE_DOC");
    curta->setCaption("Finalidade");
    curta->setItems({"Crédito em Conta Corrente", "DOC para Depósito Judicial"});
    curta->values = {"1", "12"};
    // Two purpose lists share this spot and one is visible at a time: the short one for "D", the
    // full one for any other choice. The short list is bound to the title itself and not to the
    // modality.
    curta->setVisible(false);
    auto* conta = liga(create<ui::DbRadioGroup>("AdrockDBRadioGroup1", p), ds, "TIPO_CONTA");
    conta->setCaption("Tipo Conta");
    conta->setItems({"Conta Corrente Individual", "Conta Poupança Individual",
                     "Cota Depósito judicial/Dep. consignação Individual", "Conta Corrente Conjunta",
                     "Conta Poupança Conjunta", "Conta depósito judicial/Dep. consignação conjunta"});
    conta->values = {"01", "02", "03", "11", "12", "13"};
    // Besides answering a click, this handler is called directly by AjustaPagfor, so that a stored
    // "C" or "D" shows the right list when the page appears.
    tipo->onClick = [tipo, completa, curta] {
        bool mesma = tipo->value() == "D";
        curta->setVisible(mesma);
        completa->setVisible(!mesma);
    };
    // A blank purpose becomes "1", and the focus goes to whichever of the two lists is now
    // visible. With a purpose already in the record nothing happens and the focus moves on
    // normally.
    tipo->onExit = [this, completa, curta] {
        if (!editando() || !vazio(texto("FINALIDADE_DOC"))) return;
        campo("FINALIDADE_DOC").setString("1");
        ui::Control* lista = curta->visible() ? static_cast<ui::Control*>(curta) : completa;
        if (lista->canFocus()) lista->setFocus();
    };
    completa->onExit = [this, conta] {
        std::string t = texto("TIPO_CONTA");
        // An empty type, or a "1" or "2" left by the other PAGFOR pages, is replaced by "01". A
        // value from this page's own list, such as "13", is kept.
        if (!editando() || !(t.empty() || t == "1" || t == "2")) return;
        campo("TIPO_CONTA").setString("01");
        if (conta->canFocus()) conta->setFocus();
    };
}

namespace {

// The INSS payment-code controls of the tax pages: edit, lookup button, description.
struct CodigoInss {
    long long banco;
    const char *edit, *botao, *descricao;
};
constexpr CodigoInss kCodigosInss[] = {
    {341, "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", "lblCodigoPagamentoItau"},
    {237, "dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco", "DBText22"},
    {756, "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBText25"},
    {637, "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
    {41, "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
    {399, "DBEdit11", "SpeedButton9", "DBText4"},
};

} // namespace

// Adds the INSS payment code with its lookup and description. It is called for HSBC's credit page
// and for the tax pages. The guard allows one set per tab, and a bank without a row in
// kCodigosInss gets nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaCodigoInss(AbaBanco& a, ui::Control* p) {
    if (a.codigoInss) return;
    for (const CodigoInss& c : kCodigosInss) {
        if (c.banco != a.def->banco) continue;
        data::DataSource* ds = editor_.DS_Titulo_Modalidade;
        create<ui::Label>(std::string("lbl") + c.edit, p, "Código Pagamento INSS");
        a.codigoInss = liga(create<ui::DbEdit>(c.edit, p), ds, "CODIGO_PARAMETRO_PAG_INSS");
        auto* b = create<ui::Button>(c.botao, p, "...");
        b->setKind(ui::ButtonKind::Speed);
        liga(create<ui::DbLabel>(c.descricao, p), ds, "DESCRICAO_PARAMETRO_PAG_INSS");
        // HSBC differs in two ways: an unknown code clears the description without a message, and
        // F3 opens the lookup whatever the state of the button.
        bool hsbc = a.def->banco == 399;
        ui::DbEdit* e = a.codigoInss;
        e->onExit = [this, hsbc] { CodigoInssExit(hsbc); };
        e->onKeyDown = [b, hsbc](int& k, ui::ShiftState) {
            if (k != ui::key::F3 || (!hsbc && (!b->enabled() || !b->visible()))) return;
            k = 0;
            b->click();
        };
        b->onClick = [this, e, hsbc] {
            if (e->canFocus()) e->setFocus();
            PesquisaGlobal().Query->sql = {
                "/*PRG #6018 */ SELECT CODIGO \"Código\", SUBSTR(DESCRICAO, 1, 250) \"Descrição\"",
                "  FROM KALDO_RH.PARAMETRO_PAGAMENTO_INSS WHERE DESCRICAO LIKE :WordSearch"};
            PesquisaGlobal().ResultField = 1;
            PesquisaGlobal().WordSearch = true;
            Value v = PesquisaGlobal().Open();
            if (v.isNull()) return;
            if (!editando()) MainTable->edit();
            campo("CODIGO_PARAMETRO_PAG_INSS").setValue(v);
            // The lookup returns just the code. The exit step then finds the id and description
            // that belong to it.
            CodigoInssExit(hsbc);
        };
    }
}

// Turns the typed INSS code into the stored id and description. When the code is unknown, the
// quiet variant clears the description and keeps the id, while the other reports it and clears
// both.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoInssExit(bool silencioso) {
    if (!editando()) return;
    const data::Field& f = campo("CODIGO_PARAMETRO_PAG_INSS");
    // An unset, blank or zero code means that no code was given. The method ends there without a
    // query and leaves the other two columns as they are.
    if (f.isNull() || vazio(f.asString()) || f.asFloat() == 0) return;
    std::unique_ptr<data::Query> q;
    try {
        q = U_KALDO::detail::abre({"/*PRG #6018 */ SELECT ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO",
                                   "  FROM KALDO_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = :codigo"},
                                  {{"codigo", Value(static_cast<long long>(f.asFloat()))}});
    } catch (const std::exception&) {
        // If the lookup itself fails, the record stays as it was and the clerk can go on.
        return;
    }
    if (!q->isEmpty()) {
        campo("ID_PARAMETRO_PAGAMENTO_INSS").setValue(q->field(0).value());
        // The description is cut to 250 characters, the same length that the lookup list shows.
        campo("DESCRICAO_PARAMETRO_PAG_INSS").setString(rtl::copy(q->field(1).asString(), 1, 250));
    } else if (silencioso) {
        campo("DESCRICAO_PARAMETRO_PAG_INSS").clear();
    } else {
        ui::messageDlg("Atenção! \rCódigo de Pagamento não localizado!", ui::MsgType::Error, ui::Buttons_OK);
        campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
        campo("DESCRICAO_PARAMETRO_PAG_INSS").clear();
    }
}

// A fixed list of the window (GPS codes, CitiBank branches) in the lookup; column `coluna` goes to `destino`.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaLista(const std::vector<std::string>& sql, int coluna,
                                                       const char* destino, ui::Control* edit) {
    // The focus goes to the edit before the search, so the clerk is back on it afterwards. The row
    // is put into edit mode just after a real choice: a cancelled search returns null and leaves
    // the dataset untouched.
    if (edit->canFocus()) edit->setFocus();
    PesquisaGlobal().Query->sql = sql;
    PesquisaGlobal().ResultField = coluna;
    PesquisaGlobal().WordSearch = false;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    if (!editando()) MainTable->edit();
    campo(destino).setString(data::valueAsString(v));
}

// Shows the name of the branch whose code is in the record. The window's own list is wrapped as a
// subquery and filtered by its column alias, so that list must keep the aliases "Filial" and
// "Código". A blank or unknown code empties the label.
void TF_Titulo_Pagar_Detalhe_Modalidade::FilialCitiBankExit(ui::Label* rotulo) {
    if (!MainTable || !MainTable->active() || vazio(texto("CODIGO_FILIAL"))) return rotulo->setCaption("");
    std::vector<std::string> sql{"SELECT \"Filial\" FROM ("};
    sql.insert(sql.end(), SQL_FilialCitiBank.begin(), SQL_FilialCitiBank.end());
    sql.push_back(") WHERE \"Código\" = :codigo");
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql;
    q->paramByName("codigo").setString(texto("CODIGO_FILIAL"));
    q->open();
    rotulo->setCaption(q->isEmpty() ? "" : q->field(0).asString());
}

namespace {

// The panels of a tax page: family, panel name (before the bank's suffix), caption, column.
struct PainelTributoDef {
    unsigned familia;
    const char *painel, *rotulo, *coluna;
};
// The first column is a bit that identifies the family of panels. PaineisDoTributo returns a mask
// of these bits, and AjustaTelaModalidade shows the panels whose bit is set in it.
constexpr PainelTributoDef kPaineisTributo[] = {
    {pagar::PnData, "pnlDataExercicio", "Exercício (MMAAAA)", "EXERCICIO"},
    {pagar::PnParcela, "pnlParcelaTributo", "Nº Parcela / Notificação", "NUMERO_PARCELA_NOTIFICACAO"},
    {pagar::PnReceita, "pnlReceitaTributo", "Receita Bruta Acumulada", "VALOR_RECEITA_BRUTA_ACUMULADA"},
    {pagar::PnOutrasEntidades, "pnlValorOutrasEntidades", "Valor Outras Entidades", "VALOR_OUTRAS_ENTIDADES"},
    {pagar::PnIe, "pnlIeTributo", "Inscrição Estadual", "INSCRICAO_ESTADUAL"},
    {pagar::PnDividaAtiva, "pnlDividaAtivaTributo", "Dívida Ativa", "CODIGO_DIVIDA_ATIVA"},
    {pagar::PnServico, "pnlTipoServicoTributo", "Tipo de Serviço", "COMP_TIPO_SERVICO"},
    {pagar::PnHonorario, "pnlHonorario", "Valor Honorário", "VALOR_HONORARIO"},
    {pagar::PnCodigoPagamento, "pnlCodigoPagamento", "Código Receita", "CODIGO_RECEITA_TRIBUTO"},
    {pagar::PnReferencia, "pnlNumReferencia", "Número Referência", "NUMERO_REFERENCIA_TRIBUTO"},
    {pagar::PnFgts, "pnlFGTS", "Identificador FGTS", "ID_FGTS"},
};

} // namespace

// Builds both tax pages, "Tributo" and "Ipva". The first puts each field on a panel that the form
// can hide. The second places its two fields directly on the page, since they do not vary by
// panel.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPaginaTributo(AbaBanco& a, ui::TabSheet* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    // The page's name is part of the suffix, because one bank can have both tax pages and their
    // controls need different names. AjustaTelaModalidade rebuilds the same names to find the
    // period's label and edit.
    std::string s = a.def->sufixo + std::string(p->name());
    bool tributo = std::string(p->caption()) == "Tributo";
    if (tributo) CriaCodigoInss(a, p);
    if (a.def->banco == 409 && tributo) {
        // the GPS code and the document type it asks for, from the window's fixed list
        create<ui::Label>("lblCodReceitaUnb", p, "Código Pagamento GPS");
        auto* receita = liga(create<ui::DbEdit>("dbeCodReceitaUnb", p), ds, "CODIGO_RECEITA_TRIBUTO");
        auto* psqReceita = create<ui::Button>("psqCodPagGPSUnb", p, "...");
        auto* painelTipo = create<ui::Panel>("pnlTipoDocumentoTribUnb", p);
        // The panel is registered under its family, so it is shown and hidden by the same mask as
        // the panels from the table below.
        a.paineisTributo.push_back({pagar::PnTipoDocumento, painelTipo});
        create<ui::Label>("lblTipoDocUnb", painelTipo, "Tipo Documento");
        auto* tipo = liga(create<ui::DbEdit>("dbeTipoDocUnb", painelTipo), ds, "TIPO_DOCUMENTO");
        auto* psqTipo = create<ui::Button>("psqTipoDocUnb", painelTipo, "...");
        // Both lookups use one list and take different columns from it: the first for the payment
        // code and the third for the document type.
        psqReceita->onClick = [this, receita] { PesquisaLista(SQL_TipoDocUnb, 1, "CODIGO_RECEITA_TRIBUTO", receita); };
        psqTipo->onClick = [this, tipo] { PesquisaLista(SQL_TipoDocUnb, 3, "TIPO_DOCUMENTO", tipo); };
        for (auto [e, b] : {std::pair{receita, psqReceita}, std::pair{tipo, psqTipo}})
            e->onKeyDown = [b = b](int& k, ui::ShiftState) {
                if (k != ui::key::F3 || !b->visible()) return;
                k = 0;
                b->click();
            };
    }
    // Banco Real's IPVA page also asks for the instalment. The panel is named because
    // AjustaTelaModalidade hides it for form "27".
    if (!tributo && a.def->banco == 356) {
        auto* parcela = create<ui::Panel>("pnlParcelaIpvaReal", p);
        create<ui::Label>("lblParcelaIpvaReal", parcela, "Nº Parcela");
        liga(create<ui::DbEdit>("dbeParcelaIpvaReal", parcela), ds, "NUMERO_PARCELA_NOTIFICACAO");
    }
    if (!tributo) {
        for (auto [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"CODIGO_RECEITA_TRIBUTO", "Código Receita"}, {"EXERCICIO", "Exercício (MMAAAA)"}}) {
            create<ui::Label>(std::string("lbl") + campo + s, p, rotulo);
            liga(create<ui::DbEdit>(std::string("dbe") + campo + s, p), ds, campo);
        }
    } else {
        for (const PainelTributoDef& d : kPaineisTributo) {
            // This bank's page has already received its own edit for the same column, with a
            // lookup, so the general panel for the receipt code is skipped.
            if (a.def->banco == 409 && d.familia == pagar::PnCodigoPagamento) continue;
            auto* painel = create<ui::Panel>(d.painel + std::string(a.def->sufixo), p);
            a.paineisTributo.push_back({d.familia, painel});
            create<ui::Label>(std::string("lbl") + d.coluna + s, painel, d.rotulo);
            liga(create<ui::DbEdit>(std::string("dbe") + d.coluna + s, painel), ds, d.coluna);
        }
    }
    if (tributo) {
        // the page's purposes: a fixed list, or the paying bank's list in the database
        ui::Control* servico = p;
        // The purposes go on the service panel when the page has one, so that they disappear
        // together with it. Otherwise they are placed on the page itself.
        for (auto [familia, painel] : a.paineisTributo)
            if (familia == pagar::PnServico) servico = painel;
        const auto& finalidades = pagar::FinalidadesDoTributo(a.def->banco);
        if (!finalidades.empty()) CriaFinalidades("rgFinalidadeTributo" + s, servico, finalidades);
        else if (a.def->banco == 41 || a.def->banco == 637 || a.def->banco == 756) {
            auto* lista = liga(create<ui::DbLookupCombo>("cmbFinalidadeTributo" + s, servico), ds, "FINALIDADE_DOC");
            // This list comes from the database and stays empty until AbreListasModalidade opens
            // it for the paying bank. MostraTabBanco calls that method for these banks.
            lista->listSource = DS_FinalidadeDocPagto;
            lista->keyField = "FINALIDADE_DOC";
            lista->listField = "DESCRICAO_FINALIDADE_DOC";
        }
    }
    auto* tipo = liga(create<ui::DbRadioGroup>("rgTipoContribuinte" + s, p), ds, "TIPO_CONTRIBUINTE");
    tipo->setCaption("Tipo Contribuinte");
    std::vector<std::string> textos, valores;
    // The contributor types depend on the bank and on the page: the second argument is true for
    // the IPVA page.
    for (const auto& f : pagar::TiposContribuinte(a.def->banco, !tributo)) textos.push_back(f.texto), valores.push_back(f.valor);
    tipo->setItems(textos);
    tipo->values = valores;
    tipo->columns = 4;
    create<ui::Label>("lblID_CONTRIBUINTE" + s, p, "Contribuinte");
    liga(create<ui::DbEdit>("dbeID_CONTRIBUINTE" + s, p), ds, "ID_CONTRIBUINTE");
}

// Builds the PIX fields on a page of their own or, for Banrisul, on a panel of the credit page.
// The key and the copy-and-paste text are alternatives: AjustaTelaModalidade enables the key for
// form "45" and the text for "47" where the bank has both.
void TF_Titulo_Pagar_Detalhe_Modalidade::CriaPix(AbaBanco& a, ui::Control* p) {
    data::DataSource* ds = editor_.DS_Titulo_Modalidade;
    std::string s = a.def->sufixo;
    // the names of the PIX fields of each bank
    std::string tipo = "cxTipoChave", chave = "memoChave", qr = "DBM_pix_qrcode" + s;
    if (s == "Bradesco") tipo = "cxDBRG_tipo_chave_pix", chave = "DBM_chave_pix", qr = "DBM_pix_qrcode";
    if (s == "Banrisul") tipo = "ckb_Banrisul_tipo_chave_pix", chave = "edt_Banrisul_chave_pix";
    if (s == "Sofisa") tipo = "ckb_Sofisa_tipo_chave_pix", chave = "edt_Sofisa_chave_pix";
    a.tipoChave = liga(create<ui::DbRadioGroup>(tipo, p), ds, "TIPO_CHAVE");
    a.tipoChave->setCaption("Tipo PIX");
    std::vector<std::string> itens{"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"};
    std::vector<std::string> valores{"01", "02", "03", "04"};
    // Banrisul has a fifth choice, which pays to the typed account and not to a key.
    // TipoChaveBanrisulClick opens the account fields for it.
    if (s == "Banrisul") {
        itens.push_back("Dados Bancários");
        valores.push_back("05");
    }
    a.tipoChave->setItems(itens);
    a.tipoChave->values = valores;
    a.tipoChave->columns = int(itens.size());
    auto* conta = liga(create<ui::DbRadioGroup>("rgTipoContaPix" + s, p), ds, "TIPO_CONTA");
    conta->setCaption("Tipo Conta");
    conta->setItems({"Conta Corrente", "Conta Pagamento", "Conta Poupança"});
    conta->values = {"01", "02", "03"};
    create<ui::Label>("lblChavePix" + s, p, "Chave PIX");
    a.chave = liga(create<ui::DbMemo>(chave, p), ds, "CHAVE_PIX");
    a.chave->wantReturns = false;
    // Itaú's and Bradesco's PIX take the purpose of their credit page; Sofisa's that of Bradesco's
    if (s == "Itau" || s == "Bradesco")
        CriaFinalidades(s == "Itau" ? "cxDBRG_itau_pix" : "cxDBRG_tipo_do_pagamento", p,
                        pagar::FinalidadesDaPagina(a.def->banco, false));
    if (s == "Sofisa") CriaFinalidades("ckb_sofisa_tipo_do_pagamento", p, pagar::FinalidadesDaPagina(237, false));
    // No kind of key is known yet, so the limit is the one for an empty kind. It is set again
    // below when the kind changes.
    a.chave->setMaxLength(pagar::TamanhoMaximoChavePix(""));
    // Banrisul has no copy-and-paste field, so a.qrCode remains unset for it and users of that
    // pointer have to test it.
    if (s != "Banrisul") {
        create<ui::Label>("lblQrCode" + s, p, "PIX Copia e Cola");
        a.qrCode = liga(create<ui::DbMemo>(qr, p), ds, "PIX_QRCODE");
    }
    a.chave->onKeyPress = [this, &a](char32_t& k) { ChaveKeyPress(a, k); };
    a.chave->onExit = [this, &a] { ChaveExit(a); };
    // the kind of key limits its length; Itaú starts the key again for another kind
    a.tipoChave->onChange = [&a] { a.chave->setMaxLength(pagar::TamanhoMaximoChavePix(a.tipoChave->value())); };
    if (s == "Itau")
        a.tipoChave->onClick = [this] {
            if (editando() && !campo("CHAVE_PIX").isNull()) campo("CHAVE_PIX").clear();
        };
    if (s == "Banrisul") a.tipoChave->onClick = [this, &a] { TipoChaveBanrisulClick(a); };
    if (s == "Bradesco")
        a.qrCode->onExit = [this] {
            std::string qr = texto("PIX_QRCODE");
            if (editando() && rtl::upper(qr) != qr) campo("PIX_QRCODE").setString(rtl::upper(qr));
        };
}

// Record helpers -----------------------------------------------------------------------

bool TF_Titulo_Pagar_Detalhe_Modalidade::editando() const {
    // True while the row is being edited or inserted. It is also false before FormShow has set
    // MainTable, so handlers that test it first can run at that stage.
    return MainTable && (MainTable->state() == data::DatasetState::Edit || MainTable->state() == data::DatasetState::Insert);
}

// Before FormShow the column is taken from the editor's query, which is the same dataset that
// MainTable points to afterwards.
data::Field& TF_Titulo_Pagar_Detalhe_Modalidade::campo(const char* nome) const {
    return (MainTable ? *MainTable : *editor_.Q_Titulo_Modalidade).fieldByName(nome);
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::texto(const char* nome) const { return campo(nome).asString(); }

// The paying bank as a number, with 0 for a row that has no bank yet.
long long TF_Titulo_Pagar_Detalhe_Modalidade::bancoModalidade() const {
    const data::Field& f = campo("CODIGO_BANCO_MODALIDADE");
    return f.isNull() ? 0 : f.asInteger();
}

// Empties the given columns, but does nothing unless the row is being edited. Columns that are
// already null are passed over, so they are not written again.
void TF_Titulo_Pagar_Detalhe_Modalidade::limpa(std::initializer_list<const char*> colunas) {
    if (!editando()) return;
    for (const char* c : colunas)
        if (!campo(c).isNull()) campo(c).clear();
}

// The tab of the paying bank, or null when the dataset is closed or the bank has no tab. The bank
// number alone is not enough, because Bradesco has two layouts, so leiaute_pagfor must be up to
// date before this is called.
TF_Titulo_Pagar_Detalhe_Modalidade::AbaBanco* TF_Titulo_Pagar_Detalhe_Modalidade::abaAtual() {
    if (!MainTable || !MainTable->active()) return nullptr;
    const pagar::BancoModalidade* b = pagar::BancoDaModalidade(bancoModalidade(), leiaute_pagfor);
    for (auto& a : abas_)
        if (a->def == b) return a.get();
    return nullptr;
}

// Runs a step whose failure must not stop the window, swallowing its errors without a message.
// Whatever the step had already changed before it failed stays changed.
void TF_Titulo_Pagar_Detalhe_Modalidade::ExecutaSemMensagem(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const rtl::Abort&) {
    } catch (const std::exception&) {
    }
}

// Show ---------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow() {
    // FirstTabField and MainTable are set first, before the tab is chosen and the base window's
    // own show step runs: abaAtual and the helpers depend on MainTable.
    FirstTabField = DBEdit2;
    MainTable = editor_.Q_Titulo_Modalidade;
    TF_Titulo_Pagar& lista = editor_.Lista();
    // The button stays as it was or becomes disabled, never the reverse: a new row is refused when
    // the title list works with returns.
    B_Novo->setEnabled(B_Novo->enabled() && lista.utiliza_devolucao == 0);
    // A stored row carries its layout. A new one starts without any, so that the layout of the row
    // shown before is not reused. DBEdit2Exit fills it when the paying bank is left.
    if (MainTable->state() == data::DatasetState::Edit) leiaute_pagfor = texto("LEIAUTE_PAGFOR");
    else if (MainTable->state() == data::DatasetState::Insert) leiaute_pagfor.clear();
    if (auto* pagador = dynamic_cast<ui::Control*>(findComponent("pnlPagadorItau"))) pagador->setVisible(false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow();
    Q_Grid->close();
    // Brings the payee bank's name and the DDA panel up to date for a stored PAGFOR row. The two
    // PIX forms are left out because they have no payee account, and a failing lookup must not
    // keep the window from opening.
    if (AbaBanco* a = abaAtual(); a && a->def->leiaute == pagar::LeiauteBradesco::Pagfor &&
                                  !pagar::CodigoNaLista(texto("MODALIDADE_PAGAMENTO"), "45, 47") &&
                                  !campo("CODIGO_BANCO_FORNECEDOR").isNull())
        ExecutaSemMensagem([&] { BancoFornecedorExit(*a); });
    // The typed codes and layout choices are not bound to the record, so a new row does not reset
    // them. They are emptied here by hand.
    for (auto& a : abas_) {
        if (a->codBarra) a->codBarra->setText("");
        if (a->tipoLeiaute) a->tipoLeiaute->setItemIndex(0);
        if (a->tipoLeiauteConta) a->tipoLeiauteConta->setItemIndex(0);
    }
    // the form of payment and its page again, now on the emptied entries
    AplicaFormaLancamentoBB();
    // The page was already set up in MostraTabBanco. It is done again because the steps since then
    // may have changed the form, the payee bank and the entries the grid is built from.
    AjustaTelaModalidade();
    data::Query& titulo = *lista.Q_TituloPagar;
    // 0 stands for a title without a favoured party of its own, in which case the supplier is the
    // one paid.
    long long favorecido = titulo.fieldByName("CODIGO_FAVORECIDO").isNull() ? 0 : titulo.fieldByName("CODIGO_FAVORECIDO").asInteger();
    if (MainTable->state() == data::DatasetState::Insert) {
        // the supplier's account, column by column
        Value fornecedor = titulo.fieldByName("CODIGO_FORNECEDOR").value();
        // The pairs give the column of the modality and the supplier's column it is copied from.
        // Each is handled as a separate quiet step, so a failure in one does not stop the others.
        for (auto [coluna, origem] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                 {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
                 {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                 {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                 {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}})
            ExecutaSemMensagem([&, coluna = coluna, origem = origem] {
                // Just blank columns are filled, so data already proposed, for example from the
                // title's favoured party, is not overwritten by the supplier's.
                if (!vazio(texto(coluna))) return;
                Value v = U_KALDO::RetornaCampo("KALDO_MAT.Fornecedor", origem, "Codigo_Fornecedor", "", fornecedor);
                if (!v.isNull()) campo(coluna).setString(data::valueAsString(v));
            });
    } else if (MainTable->state() == data::DatasetState::Edit && pagar::CodigoNaLista(texto("MODALIDADE_PAGAMENTO"), "45, 47")) {
        // A stored PIX row needs no bank account, so the account columns are emptied. Of the two
        // PIX inputs just the one its form uses is kept: "45" keeps the key, "47" the
        // copy-and-paste text.
        limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (texto("MODALIDADE_PAGAMENTO") == "45") limpa({"PIX_QRCODE"});
        else limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    }
    // With a favoured party on the title the account shown is that party's. Updating the
    // supplier's registry from it would store somebody else's account, so the button is off.
    B_AtualizaCadForn->setEnabled(favorecido == 0);
    ConfiguraLeitorCodBar();
    bool fechada = editor_.v_nota_entrada_fechado != 0;
    for (ui::Control* c : {static_cast<ui::Control*>(DBEdit2), static_cast<ui::Control*>(SpeedButton6),
                           static_cast<ui::Control*>(SpeedButton7), static_cast<ui::Control*>(B_Novo),
                           static_cast<ui::Control*>(B_Grava), static_cast<ui::Control*>(B_AtualizaCadForn),
                           static_cast<ui::Control*>(B_Leitor)})
        if (fechada) c->setEnabled(false);
    // For a closed entry note the whole set of tabs is disabled along with the header buttons, so
    // the row can be looked at but not changed.
    PageControl1->setEnabled(!fechada);
    if (favorecido > 0) {
        // the title names its own favoured party: its data is shown, not typed
        for (auto& a : abas_) {
            if (a->pesquisaBanco) a->pesquisaBanco->setEnabled(false);
            // The edits are recognised by their bound column and not by their names, because the
            // names differ from bank to bank. This covers the whole tab, including fields repeated
            // on several pages.
            ui::forEachControl(a->aba, [](ui::Control* c) {
                if (auto* g = dynamic_cast<ui::DbRadioGroup*>(c); g && rtl::upper(g->dataField()) == "TIPO_PESSOA_FAVORECIDO")
                    g->setReadOnly(true);
                auto* e = dynamic_cast<ui::DbEdit*>(c);
                if (!e) return;
                std::string f = rtl::upper(e->dataField());
                if (f == "CODIGO_BANCO_FORNECEDOR" || f == "CODIGO_AGENCIA_FORNECEDOR" || f == "DIGITO_AGENCIA_FORNECEDOR" ||
                    f == "DIGITO_CONTA_FORNECEDOR" || f == "RAZAO_SOCIAL_FAVORECIDO" || f == "CONTA_CORRENTE_FORNECEDOR" ||
                    f == "CNPJ_CPF_FAVORECIDO")
                    e->setReadOnly(true);
                // The colour follows the read-only state, so edits on the tab that were locked for
                // another reason are greyed here too.
                if (e->readOnly()) e->setColor(ui::clBtnFace);
            });
        }
    }
    // Remembers the payee bank for which the present bar-code type stands. It is taken last, after
    // the supplier's bank may have been filled in above. BancoBoletoExit compares with it to see
    // whether the bank was changed.
    NovoCodBanco = campo("CODIGO_BANCO_FORNECEDOR").isNull() ? 0 : campo("CODIGO_BANCO_FORNECEDOR").asFloat();
}

// Shows the tab of the current bank and layout and hides the others. With no matching tab every
// one is hidden and the method ends there.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
    AbaBanco* atual = abaAtual();
    for (auto& a : abas_) a->aba->setTabVisible(a.get() == atual);
    if (atual) PageControl1->setActivePage(atual->aba);
    // The last form is forgotten with the change of tab, so AjustaCamposLista does not compare the
    // new bank's code with one of the old bank.
    V_ModalidadePagamento.clear();
    if (!atual) return;
    long long b = atual->def->banco;
    // These banks choose from database lists, which have to be open for the current bank before
    // the page is set up.
    if (b == 41 || b == 422 || b == 637 || b == 756) AbreListasModalidade();
    AjustaTelaModalidade();
}

// Reopens the four lists for the current paying bank. The parameter takes effect on opening, so
// the queries are closed first.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasModalidade() {
    for (data::Query* q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->close();
        q->paramByName("codigo_banco").setValue(Value(bancoModalidade()));
        q->open();
    }
}

// The page of the code, reachable alone; then the favoured party's defaults.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaTelaModalidade() {
    AbaBanco* a = abaAtual();
    if (!a) return;
    // Hidden beforehand, so the PIX page does not stay visible when the new code has no page of
    // its own. The loop below shows it again if it is the page of the code.
    if (auto* pix = dynamic_cast<ui::TabSheet*>(findComponent("TabPix"))) pix->setTabVisible(false);
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    long long b = a->def->banco;
    // Itaú keeps the credit page (and for PIX the active page) as it was
    bool itau = b == 341;
    // Both values are read before the loop changes the pages. For Itaú's listed codes the credit
    // page returns to this earlier state. FormaLancamentoChange uses that by hiding the page
    // first, so a newly picked form does not bring it back.
    bool creditoAntes = !a->pagina.empty() && a->pagina[0]->tabVisible();
    ui::TabSheet* ativaAntes = a->paginas->activePage();
    if (auto i = pagar::PaginaDoCodigo(*a->def, codigo)) {
        // Leaves exactly one page reachable, the one of the code. A code without a page does not
        // enter this block and the pages stay as they were.
        for (size_t k = 0; k < a->pagina.size(); ++k) a->pagina[k]->setTabVisible(int(k) == *i);
        a->paginas->setActivePage(a->pagina[size_t(*i)]);
        if (itau && pagar::CodigoNaLista(codigo, "16, 17, 18, 22, 45, 47")) a->pagina[0]->setTabVisible(creditoAntes);
        // For Itaú's PIX forms the page the clerk was on stays active, provided it is still
        // visible after the switch.
        if (itau && pagar::CodigoNaLista(codigo, "45, 47") && ativaAntes && ativaAntes->tabVisible())
            a->paginas->setActivePage(ativaAntes);
        if (*i == a->paginaBoleto) {
            // the names of the boleto's bank and bar-code type as stored
            Value banco = campo("CODIGO_BANCO_FORNECEDOR").value();
            a->nomeBancoBoleto->setCaption(banco.isNull() ? "" : data::valueAsString(U_KALDO::RetornaCampo(
                                                                     "KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)));
            a->descricaoTipoCodBar->setCaption(data::valueAsString(U_KALDO::detail::valor(
                {"/*PRG #6018 */ SELECT DESCRICAO FROM KALDO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :tipo"},
                {{"tipo", campo("ID_TIPO_CODBAR").value()}})));
            // the list-driven banks go through the payee bank shown for its default type; a type
            // already chosen is kept (showing a stored modality must not change it)
            bool lista = b == 41 || b == 422 || b == 637 || b == 756;
            // BancoBoletoExit picks the bank's default type and ends by building the grid, so it
            // replaces the direct call in the other branch. It also shows messages, which is why
            // it is reserved for a row that has a bank and still lacks a type.
            if (lista && a->bancoBoleto && !vazio(a->bancoBoleto->text()) && !campo("CODIGO_BANCO_FORNECEDOR").isNull() &&
                campo("ID_TIPO_CODBAR").isNull())
                BancoBoletoExit(*a);
            else MontaGridCamposBoleto();
        }
    }
    bool fgts = texto("PAGAMENTO_FGTS") == "1";
    // An explicit rule for the code comes first. Without one the payee is hidden on the tax page
    // and shown on the others, while on a PIX page both panels stay as they were.
    if (auto v = pagar::FavorecidoDoCodigo(*a->def, codigo)) {
        a->favorecido->setVisible(v->favorecido);
        a->dadosFavorecido->setVisible(v->dados);
    } else if (auto i = pagar::PaginaDoCodigo(*a->def, codigo);
               i && std::string(a->def->pagina[size_t(*i)].titulo) != "Pix") {
        bool tributo = std::string(a->def->pagina[size_t(*i)].titulo) == "Tributo";
        a->favorecido->setVisible(!tributo);
        a->dadosFavorecido->setVisible(!tributo);
    }
    // For these two banks the FGTS box makes sense just with form "11", so it is hidden for the
    // other codes.
    if (a->fgts && (b == 1 || b == 356)) a->fgts->setVisible(codigo == "11");
    if ((b == 1 || b == 356) && codigo == "11") {
        // The third page is shown for form "11" when FGTS is ticked, in addition to the page of
        // the code. Both banks must therefore have at least three pages in the bank table. Without
        // FGTS the purpose is set to "98".
        a->pagina[2]->setTabVisible(fgts);
        if (editando() && !fgts) campo("FINALIDADE_DOC").setString("98");
    }
    // the tax page's panels
    if (auto pt = pagar::PaineisDoTributo(b, codigo, fgts)) {
        // A panel is visible when its family's bit is part of the mask. The reference number has a
        // second setting, referencia: 1 enables it, 0 disables it, and a negative value leaves it
        // as it is.
        for (auto [familia, painel] : a->paineisTributo) painel->setVisible((pt->visiveis & familia) != 0);
        if (pt->referencia >= 0)
            for (auto [familia, painel] : a->paineisTributo)
                if (familia == pagar::PnReferencia)
                    ui::forEachControl(painel, [&](ui::Control* c) { pagar::detalhe::habilita({c}, pt->referencia == 1); });
    }
    // the period of a tax as the bank writes it
    pagar::RotuloExercicio exercicio = pagar::ExercicioDaModalidade(b, codigo);
    // The names are composed as in CriaPaginaTributo, so pages without a period are passed over.
    // With an empty text the caption and length stay as they were created.
    for (ui::TabSheet* t : a->pagina) {
        auto* rotulo = dynamic_cast<ui::Label*>(findComponent("lblEXERCICIO" + std::string(a->def->sufixo) + t->name()));
        auto* edit = dynamic_cast<ui::DbEdit*>(findComponent("dbeEXERCICIO" + std::string(a->def->sufixo) + t->name()));
        if (!rotulo || !edit || exercicio.texto.empty()) continue;
        rotulo->setCaption(exercicio.texto);
        edit->setMaxLength(exercicio.tamanho);
    }
    // which account fields a form takes
    auto habilita = [&](const char* nome, bool sim) {
        // Finds the control through the same naming function that created it. A field the bank
        // does not have is silently ignored.
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(NomeCredito(nome, a->def->sufixo))))
            pagar::detalhe::habilita({c}, sim);
    };
    auto habilitaBanco = [&](bool sim) {
        habilita("dbeCodBancoForn", sim);
        if (a->pesquisaBanco) a->pesquisaBanco->setEnabled(sim);
    };
    bool semConta = pagar::CodigoNaLista(codigo, "02, 10");
    if (b == 1 || b == 341 || b == 237 || b == 356 || b == 33) {
        habilita("dbeConta", !semConta);
        habilita("dbeDigitoConta", !semConta);
        // For Banco Real the codes switch just the account and its digit. The agency keeps its
        // state.
        if (b != 356) {
            habilita("dbeAgencia", !semConta);
            habilita("dbeDigitoAgencia", !semConta);
        }
    }
    if (b == 1) habilitaBanco(codigo != "10");
    // Form "01" of Banco Real locks the payee bank, as form "10" does for Banco do Brasil above.
    if (b == 356) habilitaBanco(codigo != "01");
    if (b == 33) {
        Value favorecido = editor_.Lista().Q_TituloPagar->fieldByName("CODIGO_FAVORECIDO").value();
        // FormShow disables this lookup when the title names its favoured party. The same test is
        // repeated here, because this method also runs afterwards and would otherwise enable it
        // again.
        habilitaBanco(codigo != "01" && (favorecido.isNull() || data::valueAsInteger(favorecido) == 0));
    }
    // Itaú's and Bradesco CNAB 240's purposes and PIX
    for (auto [grupo, boleto] : {std::pair{a->finalidades, false}, std::pair{a->finalidadesBoleto, true}})
        if (grupo && (b == 341 || b == 237))
            for (int i = 0; i < int(grupo->items().size()); ++i)
                grupo->setItemEnabled(i, pagar::FinalidadeHabilitada(b, boleto, i, codigo));
    // With "45" the key and its kind take typing, with "47" the copy-and-paste text does. With
    // other codes the controls keep their state, since their page is not shown.
    if (a->tipoChave && (b == 341 || b == 237 || b == 637) && pagar::CodigoNaLista(codigo, "45, 47")) {
        bool chave = codigo == "45";
        pagar::detalhe::habilita({a->tipoChave, a->chave}, chave);
        if (a->qrCode) pagar::detalhe::habilita({a->qrCode}, !chave);
        if (editando()) campo("FINALIDADE_DOC").setString(b == 341 ? "20" : "01");   // suppliers; credit in account
    }
    if (itau)
        if (auto* pagador = dynamic_cast<ui::Control*>(findComponent("pnlPagadorItau")))
            pagador->setVisible(pagar::CodigoNaLista(codigo, "30, 31"));
    auto mostra = [this](const char* nome, bool sim) {
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(nome))) c->setVisible(sim);
    };
    if (b == 1) {
        if (a->finalidades) a->finalidades->setItemEnabled(0, codigo != "05");
        mostra("pnlTipoServPagBB", codigo != "04");
    }
    // Forms "30" and "31" leave the boleto page's purpose group locked, and other codes open it
    // again.
    if ((b == 1 || b == 356) && a->finalidadesBoleto)
        pagar::detalhe::habilita({a->finalidadesBoleto}, !pagar::CodigoNaLista(codigo, "30, 31"));
    if (b == 356) mostra("pnlParcelaIpvaReal", codigo != "27");
    if (b == 409) {
        mostra("psqCodPagGPSUnb", codigo == "07");
        // The third clearing house, "TED Especial", can be chosen just with form "01".
        if (auto* camara = dynamic_cast<ui::RadioGroup*>(findComponent("rgCamaraCompensacaoUnb")))
            camara->setItemEnabled(2, codigo == "01");
        // The purposes fall into two blocks: entries 0 to 3 belong to forms "01" and "02", entries
        // 4 and 5 to form "04" or to a row without a form yet.
        if (a->finalidades)
            for (int i = 0; i < 6; ++i)
                a->finalidades->setItemEnabled(i, i < 4 ? pagar::CodigoNaLista(codigo, "01, 02") : codigo == "04" || codigo.empty());
    }
    // Hidden for every bank and code first. AjustaSantander, called next, shows it again for the
    // forms that send the remark, so the two steps must keep this order.
    mostra("pnlObservacao", false);
    if (b == 33) AjustaSantander(*a);
    if (b == 745) {
        mostra("pnlFilialCCCtb", codigo == "073");
        if (a->pagina[0]->tabVisible())
            if (auto* rotulo = dynamic_cast<ui::Label*>(findComponent("lblFilialCitiBank"))) FilialCitiBankExit(rotulo);
    }
    if (b == 399) AjustaHsbc(*a);
    if (a->def->leiaute == pagar::LeiauteBradesco::Pagfor) AjustaPagfor(*a);
    // a new Banrisul or Safra row starts each form without the clearing house and key type of the last
    if ((b == 41 || b == 422) && MainTable && MainTable->state() == data::DatasetState::Insert)
        limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    // Runs after the clearing above, because it writes the clearing house that the code fixes. In
    // the other order a new row would lose it again.
    if (b == 41) AjustaBanrisul(*a);
    if (b == 637 || b == 756) AjustaCompensacaoLista(*a);
    if (b == 422) AjustaSafra(*a);
    // A bill starts in bar-code mode whatever layout the page was left in.
    if ((b == 33 || a->def->leiaute == pagar::LeiauteBradesco::Cnab240) && codigo == "11") AlternaCodigoBarraLinhaDigitavel("B");
    if (b == 41 || b == 422 || b == 637 || b == 756) AjustaCamposLista(*a);
    // Has to come after the panels were switched: its defaults depend on which payee panels are
    // visible, and it clears the payee when the place for it is hidden.
    PadroesFavorecido();
    // the page shown may need more room than the window opened with
    fitToContents();
}

// Banrisul's credit page: the clearing house for transfers, the PIX key for "45".
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaBanrisul(AbaBanco& a) {
    auto* camara = dynamic_cast<ui::DbRadioGroup*>(findComponent("rgpBanrisulCamaraCompensacao"));
    auto* pix = dynamic_cast<ui::Control*>(findComponent("pnlBanrisulPix"));
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    // Codes that belong to another page leave the clearing house and the PIX fields untouched.
    if (!camara || !pix || !pagar::CodigoNaLista(codigo, a.def->pagina[0].codigos)) return;
    bool chave = codigo == "45";
    camara->setEnabled(!pagar::CodigoNaLista(codigo, "03, 05, 41, 43, 45"));
    // The key kind must get its enabled state before the next call: TipoChaveBanrisulClick reads
    // it to decide whether the account fields take typing.
    pagar::detalhe::habilita({pix, a.tipoChave, a.chave}, chave);
    // the payee account takes typing again unless a PIX key is what gets paid
    TipoChaveBanrisulClick(a);
    if (!editando()) return;
    // Values of the clearing house group: DOC for "03" and "05", TED for "41" and "43", PIX for
    // "45". These are the codes for which the group was disabled above, so the clerk cannot choose
    // something that contradicts the form.
    if (pagar::CodigoNaLista(codigo, "03, 05")) campo("CODIGO_COMPENSACAO").setString("700");
    if (pagar::CodigoNaLista(codigo, "41, 43")) campo("CODIGO_COMPENSACAO").setString("018");
    if (chave) campo("CODIGO_COMPENSACAO").setString("009");
}

// Sofisa and Sicoob: a stored transfer takes its clearing house from the code, a credit none.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaCompensacaoLista(AbaBanco& a) {
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    if (!pagar::CodigoNaLista(codigo, a.def->pagina[0].codigos)) return;
    // Sofisa has one more code than Sicoob that fixes the clearing house, "44".
    const char* fixa = a.def->banco == 637 ? "03, 41, 43, 44" : "03, 41, 43";
    bool fixo = pagar::CodigoNaLista(codigo, fixa);
    // the clerk chooses DOC or TED, except for the codes that carry their own
    if (auto* camara = dynamic_cast<ui::Control*>(
            findComponent(a.def->banco == 637 ? "rgpSofisaCamaraCompensacao" : "cxDBRadioGroup28")))
        camara->setEnabled(!fixo);
    if (!editando()) return;
    if (!fixo) return limpa({"CODIGO_COMPENSACAO"});
    if (MainTable->state() == data::DatasetState::Edit)
        campo("CODIGO_COMPENSACAO").setString(codigo == "03" ? "700" : "018");
}

// Keeps the PIX fields in step with the clearing house. A form other than "45" has its key cleared
// on each click, and choosing PIX for it is refused with a message.
void TF_Titulo_Pagar_Detalhe_Modalidade::CamaraCompensacaoClick(AbaBanco& a, ui::RadioGroup& camara) {
    bool pix = camara.itemIndex() == 2;
    // While the form fixes the clearing house the group is disabled, and AjustaBanrisul has
    // already set the state of the PIX fields, so it is not touched here.
    if (camara.enabled())
        if (auto* painel = dynamic_cast<ui::Control*>(findComponent("pnlBanrisulPix")))
            pagar::detalhe::habilita({painel, a.tipoChave, a.chave}, pix);
    bool transferenciaPix = texto("MODALIDADE_PAGAMENTO") == "45";
    if (!transferenciaPix && editando()) limpa({"CHAVE_PIX", "TIPO_CHAVE"});
    if (pix && !transferenciaPix) {
        ui::messageBox("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"",
                       ".:: Opção Não Disponível ::.", ui::MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

// Santander: page captions from the chosen form, the credit page's panels and the remark.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaSantander(AbaBanco& a) {
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    auto i = pagar::PaginaDoCodigo(*a.def, codigo);
    if (!i) return;
    // The caption uses the selector's text. When the selector shows nothing, the description
    // stored in the record takes its place.
    std::string forma = a.seletorFixo ? a.seletorFixo->text() : "";
    if (vazio(forma)) forma = texto("DESCRICAO_MODALIDADE");
    std::string titulo = a.def->pagina[size_t(*i)].titulo;
    bool tributo = titulo == "Tributo" || titulo == "Ipva";
    a.pagina[size_t(*i)]->setCaption(tributo ? "Tributos e Impostos SEM código de barras - " + forma : forma);
    auto mostra = [this](const char* nome, bool sim) {
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(nome))) c->setVisible(sim);
    };
    // The codes of the credit page. Just "03" asks for account type and clearing house, and "35"
    // is the one code of the list that does not send the remark.
    if (pagar::CodigoNaLista(codigo, "01, 03, 05, 10, 20, 35")) {
        bool transferencia = codigo == "03";
        mostra("pnlTipoContaSantander", transferencia);
        mostra("pnlCompensacaoSantander", transferencia);
        mostra("pnlServicoSantander", true);
        if (codigo != "35") {
            mostra("pnlObservacao", true);
            // The remark comes from the title and not from the modality. A title query without
            // that column leaves the memo as it is.
            if (auto* m = dynamic_cast<ui::Memo*>(findComponent("mmObservacao")))
                if (data::Field* f = editor_.Lista().Q_TituloPagar->findField("OBSERVACAO_PAGFOR")) m->setText(rtl::upper(f->asString()));
        }
    }
    if (codigo == "11" && editando()) campo("FINALIDADE_DOC").setString("98");
}

// Safra: the credit page's caption and clearing house by code; the document and occurrence
// a transfer takes, and a boleto's when none is chosen.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaSafra(AbaBanco& a) {
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    auto i = pagar::PaginaDoCodigo(*a.def, codigo);
    if (!i) return;
    // The first page is the credit page, which serves DOC, TED, credit in account and the bank's
    // cheque.
    bool credito = *i == 0;
    if (credito) {
        bool cheque = codigo == "CHQ";
        a.pagina[0]->setCaption(cheque ? "Cheque Administrativo" : "DOC / TED / Crédito em Conta");
        if (auto* painel = dynamic_cast<ui::Control*>(findComponent("pnlSafraCamaraCompensacao"))) painel->setVisible(!cheque);
        if (auto* camara = dynamic_cast<ui::Control*>(findComponent("rgpSafraCamaraCompensacao"))) camara->setEnabled(false);
    }
    if (!editando()) return;
    // The clearing house follows the code: "DOC" gives "01", "TED" gives "02" and the rest "03". A
    // cheque has none, so it is left out.
    if (credito && codigo != "CHQ")
        campo("CODIGO_COMPENSACAO").setString(codigo == "DOC" ? "01" : codigo == "TED" ? "02" : "03");
    // A transfer takes these two values whatever was there, while a boleto keeps what the clerk
    // chose and gets them just where the column is blank.
    if (credito || vazio(texto("TIPO_DOCUMENTO"))) campo("TIPO_DOCUMENTO").setString("OUT");
    if (credito || vazio(texto("INDICATIVO_FORMA_PAGAMENTO"))) campo("INDICATIVO_FORMA_PAGAMENTO").setString("01");
}

// Sets the bills page to bar code ("B") or typeable line ("L"). Other values are ignored.
void TF_Titulo_Pagar_Detalhe_Modalidade::AlternaCodigoBarraLinhaDigitavel(const std::string& tipo) {
    AbaBanco* a = abaAtual();
    if (!a || !a->codBarraConta || (tipo != "B" && tipo != "L")) return;
    int item = tipo == "L" ? pagar::LeiauteLinhaDigitavel : 0;
    // Changing the index fires the group's click handler, which does the switch. When the index is
    // already right no click comes, so the switch is made directly.
    if (a->tipoLeiauteConta->itemIndex() != item) a->tipoLeiauteConta->setItemIndex(item);   // its click switches
    else AlternaCodigoBarra(*a, tipo == "L");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLeiauteCodigoBarras(const std::string& leiaute) {
    long long b = bancoModalidade();
    if (b != 33 && b != 41 && b != 237 && b != 637 && b != 756) return;
    AbaBanco* a = abaAtual();
    // The group's click handler reaches this through the current tab. For banks outside the list
    // above the entries keep their state.
    if (a && a->codBarraConta) AlternaCodigoBarra(*a, leiaute != "B");
}

// Keeps one way of entry open at a time: with linha true the four blocks take typing and the bar
// code is locked, with false the reverse. This prevents two different codes from being typed for
// the same bill.
void TF_Titulo_Pagar_Detalhe_Modalidade::AlternaCodigoBarra(AbaBanco& a, bool linha) {
    a.codBarraConta->setReadOnly(linha);
    for (auto* b : a.blocos) b->setReadOnly(!linha);
    // the due date comes from a bar code that carries one; otherwise it is typed
    if (a.vencimentoConta && MainTable && MainTable->active())
        a.vencimentoConta->setReadOnly(pagar::CodigoBarrasTemVencimento(texto("CODIGO_BARRA_BOLETO"), emissaoTitulo()));
    if (a.valorConta) a.valorConta->setReadOnly(true);   // the value comes from the bar code
}

rtl::DateTime TF_Titulo_Pagar_Detalhe_Modalidade::emissaoTitulo() const {
    const data::Field& f = editor_.Lista().Q_TituloPagar->fieldByName("DATA_EMISSAO");
    // A title without an issue date gives the zero date, so the callers do not have to handle
    // null.
    return f.isNull() ? rtl::DateTime{0} : f.asDateTime();
}

// HSBC: the credit page's caption and which of agency and account take typing, by code.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaHsbc(AbaBanco& a) {
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    auto somenteLeitura = [this](const char* nome, bool editavel) {
        auto* e = dynamic_cast<ui::DbEdit*>(findComponent(nome));
        if (!e) return;
        e->setReadOnly(!editavel);
        e->setColor(editavel ? ui::clWindow : ui::clMenu);
    };
    // The rule for the code supplies the caption and the flags used below. Codes without a rule
    // are tested for the two boleto forms instead, and the remaining ones change nothing.
    if (auto h = pagar::CreditoHsbcDoCodigo(codigo)) {
        a.pagina[0]->setCaption(h->titulo);
        somenteLeitura("dbeAgenciaHSBC", h->agencia);
        somenteLeitura("dbeDigitoAgenciaHSBC", h->agencia);
        somenteLeitura("dbeContaHSBC", h->conta);
        somenteLeitura("dbeDigitoContaHSBC", h->conta);
        if (a.finalidades) a.finalidades->setReadOnly(!h->finalidades);
        // The label, edit, button and description created by CriaCodigoInss for HSBC. They have to
        // appear and disappear together.
        for (const char* nome : {"lblDBEdit11", "DBEdit11", "SpeedButton9", "DBText4"})
            if (auto* c = dynamic_cast<ui::Control*>(findComponent(nome))) c->setVisible(h->inss);
        // Opens the amount for typing, except for forms "07" and "34", where its state is left as
        // it was.
        if (codigo != "07" && codigo != "34") somenteLeitura("DBEdit1", true);
    } else if (codigo == "30" || codigo == "31") {
        a.pagina[1]->setCaption(codigo == "30" ? "Liquidação de Títulos em Carteira de Cobrança no HSBC"
                                               : "Liquidação de Títulos em Carteira de Cobrança em outros Bancos");
        // Runs the boleto page's bank step again, so that the name, the default type and the grid
        // match the bank already in the record. It is skipped when there is no bank, since that
        // step would ask for one.
        if (editando() && !campo("CODIGO_BANCO_FORNECEDOR").isNull() && campo("CODIGO_BANCO_FORNECEDOR").asFloat() > 0)
            BancoBoletoExit(a);
    }
}

// Bradesco PAGFOR: page captions, document kind, balance-check time, amount and DDA currency by code.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPagfor(AbaBanco& a) {
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    bool nova = MainTable->state() == data::DatasetState::Insert;
    auto mostra = [this](const char* nome, bool sim) {
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(nome))) c->setVisible(sim);
    };
    auto valor = [this](bool editavel) {
        DBEdit1->setReadOnly(!editavel);
        DBEdit1->setColor(editavel ? ui::clWindow : ui::clBtnFace);
    };
    struct Linha {
        const char *codigo, *titulo;
        int pagina;         // of the PAGFOR pages (CC, DOC, Terceiro, Cheque OP, DDA)
        int tipoDocumento;  // -1 as it was
        // Balance-check time: 1 shows it, 0 hides it, -1 leaves it as it was. The editable amount
        // below uses the same three values.
        int hora;
        int valorEditavel;
    };
    // Example: code "05" renames page 0, hides the document kind, shows the balance-check time and
    // opens the amount. Code "02" has no caption of its own and just locks the amount.
    static constexpr Linha kPagfor[] = {
        {"01", "Crédito em Conta Corrente", 0, 1, 0, 1},
        {"02", nullptr, 3, -1, -1, 0},
        {"03", "DOC - Documento de Ordem de Crédito", 1, -1, 0, 1},
        {"05", "Crédito em Conta Corrente Real Time", 0, 0, 1, 1},
        {"07", "TED CIP", 1, -1, 1, 0},
        {"08", "TED STR", 1, -1, 1, 1},
        {"31", nullptr, 2, -1, -1, 0},
        {"30", "Rastreamento de Titulos (DDA)", 4, -1, -1, -1},
    };
    for (const Linha& l : kPagfor) {
        if (codigo != l.codigo) continue;
        if (l.titulo) a.pagina[size_t(l.pagina)]->setCaption(l.titulo);
        if (codigo == "31") {
            // the DDA page keeps its state
            bool dda = a.pagina[4]->tabVisible();
            // Form "31" belongs to the page at index 2. The DDA page is set back to its earlier
            // state afterwards, because the loop has just hidden it.
            for (size_t k = 0; k < a.pagina.size(); ++k) a.pagina[k]->setTabVisible(k == 2);
            a.pagina[4]->setTabVisible(dda);
            a.paginas->setActivePage(a.pagina[2]);
            if (editando() && !campo("CODIGO_BANCO_FORNECEDOR").isNull() && campo("CODIGO_BANCO_FORNECEDOR").asFloat() > 0)
                BancoBoletoExit(a);
        }
        if (l.tipoDocumento >= 0) mostra("pnlTipoDocumentoPagfor", l.tipoDocumento == 1);
        // The credit page and the DOC page each have their own time panel, so the page of the row
        // decides which of the two is meant.
        if (l.hora >= 0) mostra(l.pagina == 0 ? "pnlHoraConsultaSaldoPagfor" : "pnlHoraConsultaSaldoDoc", l.hora == 1);
        if (l.valorEditavel >= 0) valor(l.valorEditavel == 1);
        if (l.pagina == 1) {
            for (const char* nome : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"})
                if (auto* c = dynamic_cast<ui::Control*>(findComponent(nome))) c->setEnabled(true);
            // Calls the holder group's click handler directly, so the purpose list that fits the
            // stored "C" or "D" is shown without the clerk having to click.
            if (auto* tipo = dynamic_cast<ui::RadioGroup*>(findComponent("AdrockRadioGroup2")); tipo && tipo->onClick)
                tipo->onClick();
        }
    }
    if (nova && codigo == "01") campo("TIPO_DOCUMENTO").setString("05");
    if (nova && codigo == "07") campo("CAMPO_LIVRE").setString("C");
    if (codigo == "30") {
        const data::Field& banco = campo("CODIGO_BANCO_FORNECEDOR");
        // The slip's fields are asked for just when there is a payee bank and it is not 237. With
        // no bank, or 0, the panel stays hidden.
        mostra("Panel14", !banco.isNull() && banco.asFloat() != 0 && banco.asInteger() != 237);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PadroesItau(AbaBanco& a) {
    // Applies to Itaú rows being edited, and just while the payee panel is visible.
    if (a.def->banco != 341 || !a.favorecido->visible() || !editando()) return;
    data::Query& titulo = *editor_.Lista().Q_TituloPagar;
    Q_EmpresaLocal->close();
    Q_EmpresaLocal->paramByName("codigo_empresa").setValue(titulo.fieldByName("CODIGO_EMPRESA_LOCAL").value());
    Q_EmpresaLocal->open();
    // The payee is proposed as the drawer. PadroesFavorecido calls this after it has filled the
    // payee's name, otherwise a new row would copy an empty one.
    if (vazio(texto("RAZAO_SOCIAL_SACADOR"))) campo("RAZAO_SOCIAL_SACADOR").setString(texto("RAZAO_SOCIAL_FAVORECIDO"));
    // The payer's three columns are filled together and just when the name is blank, so a payer
    // that was typed is not mixed with the company's document.
    if (!Q_EmpresaLocal->isEmpty() && vazio(texto("RAZAO_SOCIAL_PAGADOR"))) {
        campo("RAZAO_SOCIAL_PAGADOR").setString(Q_EmpresaLocal->fieldByName("RAZAO_SOCIAL").asString());
        campo("TIPO_PESSOA_PAGADOR").setString(Q_EmpresaLocal->fieldByName("TIPO_PESSOA").asString());
        campo("CNPJ_CPF_PAGADOR").setString(Q_EmpresaLocal->fieldByName("CGC").asString());
    }
}

// Proposes the payee in a fixed order: the supplier's name, Itaú's payer and drawer, the
// supplier's document, the drawer's document, and then the title's own favoured party, which
// replaces the supplier's data. At the end, what the form has no place for is cleared.
void TF_Titulo_Pagar_Detalhe_Modalidade::PadroesFavorecido() {
    AbaBanco* a = abaAtual();
    if (!a) return;
    data::Query& titulo = *editor_.Lista().Q_TituloPagar;
    bool nova = MainTable->state() == data::DatasetState::Insert;
    if (nova && vazio(texto("RAZAO_SOCIAL_FAVORECIDO")) && a->favorecido->visible())
        campo("RAZAO_SOCIAL_FAVORECIDO").setString(titulo.fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString());
    PadroesItau(*a);
    // Document and person type are taken together from the supplier. The type is then checked
    // against the document, in case the registry says otherwise.
    if (nova && vazio(texto("CNPJ_CPF_FAVORECIDO")) && a->dadosFavorecido->visible()) {
        campo("TIPO_PESSOA_FAVORECIDO").setString(titulo.fieldByName("TIPO_PESSOA_FORNECEDOR").asString());
        campo("CNPJ_CPF_FAVORECIDO").setString(titulo.fieldByName("CGC_FORNECEDOR").asString());
        TipoPessoaDoDocumento();
    }
    // Copies the payee's document to the drawer. It follows the block above, which may have just
    // supplied that document.
    if (a->def->banco == 341 && a->favorecido->visible() && editando() && vazio(texto("CNPJ_CPF_SACADOR"))) {
        campo("TIPO_PESSOA_SACADOR").setString(texto("TIPO_PESSOA_FAVORECIDO"));
        campo("CNPJ_CPF_SACADOR").setString(texto("CNPJ_CPF_FAVORECIDO"));
    }
    // From here on just a new row is changed, so a stored payee survives the window being opened.
    if (!nova) return;
    long long favorecido = titulo.fieldByName("CODIGO_FAVORECIDO").isNull() ? 0 : titulo.fieldByName("CODIGO_FAVORECIDO").asInteger();
    if (favorecido != 0) {
        // These columns are overwritten and not merely filled when blank. The person type is first
        // copied from the supplier and then corrected from the favoured party's document by the
        // call that follows.
        for (auto [destino, origem] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR"},
                 {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                 {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"},
                 {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
                 {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"},
                 {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
                 {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"},
                 {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}})
            if (data::Field* f = titulo.findField(origem)) campo(destino).setString(f->asString());
        TipoPessoaDoDocumento();
    }
    // a form that hides the bank's own place of the favoured party keeps none: the PAGFOR and
    // HSBC tabs, Bradesco CNAB 240's data panel for the name, the favoured panel of Banrisul,
    // Safra, Sofisa and Sicoob for the document, else the favoured (data) panel
    const long long banco = a->def->banco;
    const bool aba = banco == 399 || a->def->leiaute == pagar::LeiauteBradesco::Pagfor;
    const bool painelFavorecido = banco == 41 || banco == 422 || banco == 637 || banco == 756;
    // For the PAGFOR and HSBC tabs it is the whole tab that counts, for the other banks the panel
    // passed in.
    auto lugar = [&](ui::Panel* painel) { return aba ? a->aba->tabVisible() : painel->visible(); };
    ui::Panel* lugarNome = banco == 237 ? a->dadosFavorecido : a->favorecido;
    ui::Panel* lugarDados = painelFavorecido ? a->favorecido : a->dadosFavorecido;
    if (!vazio(texto("RAZAO_SOCIAL_FAVORECIDO")) && !lugar(lugarNome)) campo("RAZAO_SOCIAL_FAVORECIDO").clear();
    // Person type and document go together, so that no type is left behind without its document.
    if (!vazio(texto("CNPJ_CPF_FAVORECIDO")) && !lugar(lugarDados)) limpa({"TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO"});
}

// A CPF makes the payee a person, a CNPJ a company, whatever was proposed or chosen.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoPessoaDoDocumento() {
    if (!editando()) return;
    // An empty result means the document does not tell the type. The chosen type is then kept. The
    // column is written just when the value really changes.
    std::string tipo = rtl::personTypeOf(texto("CNPJ_CPF_FAVORECIDO"));
    if (!tipo.empty() && tipo != texto("TIPO_PESSOA_FAVORECIDO")) campo("TIPO_PESSOA_FAVORECIDO").setString(tipo);
}

// Forms of payment ---------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaFormaLancamentoBB() {
    if (bancoModalidade() != 1) return;
    AbaBanco* a = abaAtual();
    if (!a || !a->seletorFixo) return;
    if (!editando()) return;
    bool nova = MainTable->state() == data::DatasetState::Insert;
    // The INSS code belongs to the form chosen before, so it is cleared before the new one is
    // applied. This happens even when no form is selected.
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (nova) {
        // Starting values for a new row: "F", corrected at once if the document is a CNPJ, and
        // purpose "20", which some forms further down replace.
        campo("TIPO_PESSOA_FAVORECIDO").setString("F");
        TipoPessoaDoDocumento();
        campo("Finalidade_Doc").setString("20");
    }
    // with no form chosen the code stays as it is
    int item = a->seletorFixo->itemIndex();
    if (item < 0) return;
    const char* codigo = a->def->formas[size_t(item)].codigo;
    campo("MODALIDADE_PAGAMENTO").setString(codigo);
    std::string c = codigo;
    if (c == "01" || c == "02" || c == "03" || c == "04") limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
    // This form credits an account at Banco do Brasil itself, so the payee bank is fixed to 1.
    if (c == "01") campo("codigo_banco_fornecedor").setInteger(1);
    if (c == "02") {
        campo("CONTA_CORRENTE_FORNECEDOR").setString("");
        campo("DIGITO_CONTA_FORNECEDOR").setString("");
    }
    if (c == "04") campo("Finalidade_Doc").setString("30");
    if (c == "10")
        limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
    // The test is on the position in the list: from the seventh entry on a new row takes purpose
    // "98". Reordering the bank's forms would change which ones this covers.
    if (nova && item >= 6) campo("Finalidade_Doc").setString("98");
    if (nova && c == "18") {
        campo("codigo_receita_tributo").setString("6106");
        campo("valor_receita_bruta_acumulada").setFloat(0);
    }
}

// Applies a chosen form of payment: clears what belongs to other forms, writes this form's
// defaults and code, handles the banks' special cases and then shows the page. It acts just on a
// row being edited.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(AbaBanco& a) {
    if (!editando()) return;
    std::string codigo;
    if (a.seletorFixo) {
        int i = a.seletorFixo->itemIndex();
        if (i < 0) return;
        codigo = a.def->formas[size_t(i)].codigo;
    } else {
        codigo = data::valueAsString(a.seletorLista->keyValue());
        // The database list is bound to the code, so its description is stored here. With a fixed
        // list it is the other way round: the selector stores the text and the code is written
        // below.
        campo("DESCRICAO_MODALIDADE").setString(a.seletorLista->text());
    }
    long long banco = a.def->banco;
    auto contas = {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                   "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
    bool nova = MainTable->state() == data::DatasetState::Insert;
    // Form "01" further down can replace the payee bank with 33. For entries after the first the
    // supplier's own bank is brought back before the new form is applied.
    if (banco == 33 && a.seletorFixo->itemIndex() > 0) RestauraBancoFornecedor();
    if (banco == 1) {
        AplicaFormaLancamentoBB();
    } else {
        // The effects come back as data: columns to clear and columns to set. Clearing goes first,
        // so a column found in both lists ends with its new value.
        pagar::EfeitosForma e =
            pagar::EfeitosFormaLancamento(banco, codigo, nova, texto("PAGAMENTO_FGTS") == "1", a.def->leiaute);
        for (const std::string& c : e.limpa)
            if (!campo(c.c_str()).isNull()) campo(c.c_str()).clear();
        bool pessoa = false;
        for (const auto& [c, v] : e.poe) {
            campo(c.c_str()).setString(v);
            pessoa = pessoa || c == "TIPO_PESSOA_FAVORECIDO";
        }
        // a default "F" does not make a CNPJ a person
        if (pessoa) TipoPessoaDoDocumento();
        // Written after the effects, so that the record ends with the chosen code even if the
        // effects touched that column.
        campo("MODALIDADE_PAGAMENTO").setString(codigo);
    }
    if (banco == 33 && codigo == "01") {
        campo("CODIGO_COMPENSACAO").setString("000");
        // Santander's form "01" pays into an account at Santander. With another payee bank, or
        // none, the clerk is told and the bank is set to 33, while the agency and account stay as
        // they were.
        if (campo("CODIGO_BANCO_FORNECEDOR").isNull() || campo("CODIGO_BANCO_FORNECEDOR").asInteger() != 33) {
            ui::messageBox("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar "
                           "o pagamento!!",
                           ".:: Somente Transferência Bancária ::.", ui::MsgType::Information, ui::Buttons_OK);
            campo("CODIGO_BANCO_FORNECEDOR").setInteger(33);
        }
    }
    if (banco == 33 && codigo == "03") campo("CODIGO_COMPENSACAO").setString("700");
    if ((banco == 341 || banco == 237) && (codigo == "45" || codigo == "47")) {
        // A PIX payment needs no account, so its columns are emptied. Form "47" also drops the
        // key, and "45" drops the copy-and-paste text.
        for (const char* c : contas)
            if (!campo(c).isNull()) campo(c).clear();
        if (codigo == "47") limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        else {
            limpa({"PIX_QRCODE"});
            // Comes after the clearing and fills just blanks, so a key already in the record has
            // priority over the supplier's.
            ChaveDoFornecedor();
        }
        campo("FINALIDADE_DOC").setString(banco == 341 ? "20" : "01");
    }
    if (banco == 41 && codigo == "45") campo("CODIGO_COMPENSACAO").setString("009");
    // HSBC: its own forms pay into HSBC unless a payee bank was typed; boletos of other banks never
    if (banco == 399) {
        data::Field& pagador = campo("CODIGO_BANCO_FORNECEDOR");
        // When a payee bank is already present it stays. With a blank one 399 is written, and the
        // exit step of the page concerned then brings the bank's name.
        if (pagar::CodigoNaLista(codigo, "01, 02, 05, 07, 34, 30") && vazio(texto("CODIGO_BANCO_FORNECEDOR"))) {
            pagador.setInteger(399);
            if (codigo == "30") BancoBoletoExit(a);
            else BancoFornecedorExit(a);
        }
        if (codigo == "31" && !pagador.isNull() && pagador.asInteger() == 399) pagador.clear();
    }
    // Itaú's credit page comes back through the page switch for the forms that credit an account
    if (banco == 341 && !a.pagina.empty()) a.pagina[0]->setTabVisible(false);
    // Santander sends the title's electronic-payment remark only with some forms
    if (banco == 33 && !pagar::CodigoNaLista(codigo, "01, 03, 05, 10, 20") &&
        !vazio(editor_.Lista().Q_TituloPagar->fieldByName("OBSERVACAO_PAGFOR").asString()))
        ui::messageDlg("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o "
                       "envio.\r\nPor Favor verificar.",
                       ui::MsgType::Warning, ui::Buttons_OK);
    // Comes after the record is complete, because the page, the panels and the remaining defaults
    // are derived from the columns written above.
    AjustaTelaModalidade();
    // the PAGFOR list shows its form's page alone (showing a stored one keeps the DDA page)
    if (a.def->leiaute == pagar::LeiauteBradesco::Pagfor && codigo == "31" && a.pagina.size() > 4)
        a.pagina[4]->setTabVisible(false);
}

// The supplier's own bank again: the modality's stored one, else the registry's, else its entity's account.
void TF_Titulo_Pagar_Detalhe_Modalidade::RestauraBancoFornecedor() {
    auto q = U_KALDO::detail::abre(
        {"/*PRG #6018 */ SELECT NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
         "        WHERE M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade),",
         "       NVL(F.CODIGO_BANCO, (SELECT MIN(C.CODIGO_BANCO) FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE C",
         "        WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1))) CODIGO_BANCO_FORNECEDOR",
         "  FROM KALDO_FIN.TITULO_PAGAR T JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
         " WHERE T.SEQUENCIAL_TITULO_PAGAR = :titulo"},
        {{"titulo", Value(texto("SEQUENCIAL_TITULO_PAGAR"))}, {"titulo_modalidade", Value(texto("ID_TITULO_PAGAR_MODALIDADE"))}});
    if (q->isEmpty()) return;
    // The bank is written even when the query gives null, and the name is then looked up for the
    // same value, so code and name stay together. No row at all leaves both as they were.
    Value banco = q->field(0).value();
    campo("CODIGO_BANCO_FORNECEDOR").setValue(banco);
    campo("BANCO_CREDITO").setString(
        data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)));
}

// The supplier's PIX key and kind where the modality has none.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChaveDoFornecedor() {
    Value fornecedor = editor_.Lista().Q_TituloPagar->fieldByName("CODIGO_FORNECEDOR").value();
    // The two columns have the same names in the modality and in the supplier's table, so one name
    // serves both sides. A column that already holds something is not replaced.
    for (const char* c : {"CHAVE_PIX", "TIPO_CHAVE"})
        if (vazio(texto(c)))
            campo(c).setString(
                data::valueAsString(U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", c, "Codigo_Fornecedor", "", fornecedor)));
}

// A new modality of a list-driven bank: what its code's group clears and presets.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaCamposLista(AbaBanco& a) {
    if (!MainTable || MainTable->state() != data::DatasetState::Insert) return;
    std::string codigo = texto("MODALIDADE_PAGAMENTO");
    // The rule gets the previous code as well as the new one, so it can tell a change of form from
    // a repeated call with the same form.
    pagar::ResetModalidade r = pagar::ResetCamposLista(a.def->banco, codigo, V_ModalidadePagamento, texto("TIPO_CHAVE") == "05");
    // The lists are applied in a fixed order: first what must be set beforehand, then the
    // clearing, then values for blank columns, and last the values that hold in any case. A column
    // cleared in the middle can therefore still get a default.
    for (const auto& [c, v] : r.antes) campo(c.c_str()).setString(v);
    // A payee bank of 0 is treated as no bank and turned into null, since other steps test just
    // for null.
    if (!campo("CODIGO_BANCO_FORNECEDOR").isNull() && campo("CODIGO_BANCO_FORNECEDOR").asFloat() == 0)
        campo("CODIGO_BANCO_FORNECEDOR").clear();
    for (const std::string& c : r.limpa)
        if (!campo(c.c_str()).isNull()) campo(c.c_str()).clear();
    for (const auto& [c, v] : r.poeSeVazio)
        if (vazio(texto(c.c_str()))) campo(c.c_str()).setString(v);
    for (const auto& [c, v] : r.poe) campo(c.c_str()).setString(v);
    if (r.limpaEntrada) {
        if (a.codBarra) a.codBarra->setText("");
        // Closing the grid removes the fields split from the code that has just been emptied.
        Q_Grid->close();
    }
    if (r.limpaTipoCodBar) {
        campo("ID_TIPO_CODBAR").clear();
        if (a.nomeBancoBoleto) a.nomeBancoBoleto->setCaption("");
        if (a.descricaoTipoCodBar) a.descricaoTipoCodBar->setCaption("");
    }
    // Follows the clearing above, because it fills just blank columns.
    if (r.chaveDoFornecedor) ChaveDoFornecedor();
    // Keeps the code for the next call. MostraTabBanco empties it when the tab is chosen again.
    if (r.guardaCodigo) V_ModalidadePagamento = codigo;
}

// Paying bank --------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit() {
    if (!MainTable || !MainTable->active()) return;
    Value banco = campo("CODIGO_BANCO_MODALIDADE").value();
    // Without a paying bank there is nothing to look up, so just the tabs are brought up to date.
    if (banco.isNull() || data::valueAsFloat(banco) == 0) return MostraTabBanco();
    if (editando()) {
        // the payee's bank proposed for the title: the saved modality's, the supplier's, its first active account's
        data::Query& titulo = *editor_.Lista().Q_TituloPagar;
        // The nested NVL takes the first of the three that is not null. With a saved payee bank of
        // 237 and a supplier registered with 341 the result is 237.
        Value proposto = U_KALDO::detail::valor(
            {"/*PRG #6018 */ SELECT NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
             "                          WHERE M.ID_TITULO_PAGAR_MODALIDADE = :modalidade),",
             "       NVL((SELECT F.CODIGO_BANCO FROM KALDO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :fornecedor),",
             "           (SELECT MIN(C.CODIGO_BANCO) FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE C",
             "             JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE",
             "            WHERE F.CODIGO_FORNECEDOR = :fornecedor AND C.ATIVA = 1))) FROM DUAL"},
            {{"modalidade", campo("ID_TITULO_PAGAR_MODALIDADE").value()},
             {"fornecedor", titulo.fieldByName("CODIGO_FORNECEDOR").value()}});
        bool insere = MainTable->state() == data::DatasetState::Insert;
        if (!proposto.isNull()) {
            // In a new row a payee bank already entered is kept. In a stored one the proposal is
            // written, which is the saved value when there is one. A column marked read-only is
            // not touched in either case.
            if ((!insere || campo("CODIGO_BANCO_FORNECEDOR").isNull()) && !campo("CODIGO_BANCO_FORNECEDOR").readOnly())
                campo("CODIGO_BANCO_FORNECEDOR").setValue(proposto);
            campo("BANCO_CREDITO").setString(data::valueAsString(
                U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", proposto)));
        }
    }
    // only banks that send electronic payments
    auto q = U_KALDO::detail::abre({"/*PRG #6018 */ SELECT NOME, LEIAUTE_PAGFOR FROM KALDO_FIN.BANCO",
                                    " WHERE CODIGO_BANCO = :banco AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL"},
                                   {{"banco", banco}});
    std::string nome = q->isEmpty() ? "" : q->field(0).asString();
    if (editando()) campo("BANCO_MODALIDADE").setString(nome);
    // Has to be set before MostraTabBanco, because the layout is part of what selects the tab.
    leiaute_pagfor = q->isEmpty() ? "" : q->field(1).asString();
    // A bank that does not send electronic payments and one without a layout both end here. The
    // tabs are hidden, so nothing can be entered for a bank whose file format is unknown.
    if (vazio(leiaute_pagfor)) {
        ui::messageDlg("Banco não Localizado! Por favor, verifique!", ui::MsgType::Error, ui::Buttons_OK);
        for (auto& a : abas_) a->aba->setTabVisible(false);
        return;
    }
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click() {
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    PesquisaGlobal().Query->sql = {"/*PRG #6018 */ SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO",
                                    " WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL AND NOME LIKE :WordSearch"};
    PesquisaGlobal().ResultField = 2;
    PesquisaGlobal().WordSearch = true;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    if (!editando()) MainTable->edit();
    campo("CODIGO_BANCO_MODALIDADE").setValue(v);
    // The bank came from the lookup and was not typed, so the exit step is called to find the
    // layout and show the tab.
    DBEdit2Exit();
}

// The bank list for the payee bank; a choice goes into the record.
bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFornecedor() {
    PesquisaGlobal().Query->sql = {"/*PRG #6018 */ SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO",
                                    " WHERE NOME LIKE :WordSearch"};
    PesquisaGlobal().ResultField = 2;
    PesquisaGlobal().WordSearch = true;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return false;
    // Reached after a real choice: a cancelled search has already returned false and left the row
    // unedited. The caller runs the exit step of its own page when this returns true.
    if (!editando()) MainTable->edit();
    campo("CODIGO_BANCO_FORNECEDOR").setValue(v);
    return true;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton7Click() {
    auto* bancos = new TF_Banco(nullptr);
    // The bank registry window is released on both ways out. An error raised inside it is passed
    // on after the release.
    try {
        bancos->showModal();
    } catch (...) {
        bancos->release();
        throw;
    }
    bancos->release();
}

// Supplier's bank ----------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorExit(AbaBanco& a) {
    if (!editando()) return;
    Value banco = campo("CODIGO_BANCO_FORNECEDOR").value();
    long long pagador = a.def->banco;
    bool pagfor = a.def->leiaute == pagar::LeiauteBradesco::Pagfor;
    // Sicoob, Safra, Sofisa and Banrisul refuse a payee bank they do not know
    bool recusaDesconhecido = pagador == 756 || pagador == 422 || pagador == 637 || pagador == 41;
    auto* moeda = pagfor ? dynamic_cast<ui::Control*>(findComponent("Panel14")) : nullptr;
    // Without a bank there is nothing to look up. The DDA panel is hidden, and the stored name is
    // cleared except for the banks named in the condition.
    if (banco.isNull() || vazio(data::valueAsString(banco))) {
        if (moeda) moeda->setVisible(false);
        // Banco do Brasil, HSBC and the refusing banks leave the name as it was
        if (!recusaDesconhecido && pagador != 1 && pagador != 399) campo("BANCO_CREDITO").clear();
        return;
    }
    if (pagador == 399 && data::valueAsFloat(banco) == 0) return;   // HSBC: only a code other than 0
    Value nome = Value();
    auto busca = [&] { nome = U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco); };
    // the DDA and HSBC pages ignore a failing lookup; the others report it
    if (pagfor || pagador == 399) ExecutaSemMensagem(busca);
    else busca();
    // The unknown bank is reported and the operation is aborted, so the clerk cannot go on to the
    // next step with it. Null here means that the lookup ran and found no such bank.
    if (recusaDesconhecido && nome.isNull()) {
        campo("BANCO_CREDITO").clear();
        ui::messageDlg("Banco do Fornecedor não Localizado! Por favor, verifique!", ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    campo("BANCO_CREDITO").setString(data::valueAsString(nome));
    // Keeps PAGFOR's DDA panel in line with the bank just entered: visible for another bank,
    // hidden for 237.
    if (moeda) moeda->setVisible(data::valueAsInteger(banco) != 237);
    if (nome.isNull() && a.def->leiaute == pagar::LeiauteBradesco::Cnab240) BancoNaoEncontrado(a.bancoFornecedor);
    // Banco do Brasil paying into its own account takes no clearing house
    if (pagador == 1 && data::valueAsInteger(banco) == 1) limpa({"CODIGO_COMPENSACAO"});
}

// Bradesco CNAB 240 names an unknown payee bank and keeps the focus on it.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoNaoEncontrado(ui::Control* edit) {
    ui::messageDlg("Banco não encontrado. Verifique!", ui::MsgType::Error, ui::Buttons_OK);
    // The focus is set just when the edit can take it, for example not while its page is hidden.
    if (edit && edit->canFocus()) edit->setFocus();
}

// Follows a change of the payee bank on the boleto page: the name is refreshed, the bank's default
// bar-code type proposed and the grid rebuilt. The name is also shown when the row is not being
// edited, and the rest needs an editable row.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoExit(AbaBanco& a) {
    Value banco = campo("CODIGO_BANCO_FORNECEDOR").value();
    a.nomeBancoBoleto->setCaption(
        banco.isNull() ? "" : data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)));
    if (!banco.isNull() && a.nomeBancoBoleto->caption().empty() && a.def->leiaute == pagar::LeiauteBradesco::Cnab240)
        BancoNaoEncontrado(a.bancoBoleto);
    if (!editando()) return;
    double codigo = banco.isNull() ? 0 : data::valueAsFloat(banco);
    // The default type is taken when there is none yet or when the bank differs from NovoCodBanco.
    // Example: with 341 remembered, typing 237 brings 237's default. Leaving the field again with
    // 237 keeps a type the clerk has chosen since.
    bool padrao = campo("ID_TIPO_CODBAR").isNull() || (!vazio(a.bancoBoleto->text()) && codigo != NovoCodBanco);
    if (padrao) {
        const long long tipo = TipoCodBarPadrao(banco);
        NovoCodBanco = codigo;
        // A bank without a default type leaves the column as it is. The step below then finds no
        // description for a type that belongs to another bank.
        if (tipo > 0) campo("ID_TIPO_CODBAR").setValue(Value(tipo));
    }
    TipoCodBarExit(a);
}

// The bank's default bar-code type: the first with CODIGO_BARRA_PADRAO 1, 0 when none.
long long TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarPadrao(const Value& banco) {
    auto q = U_KALDO::detail::abre({"/*PRG #6018 */ SELECT ID_TIPO_CODBAR FROM KALDO_FIN.TIPO_CODBAR",
                                    " WHERE CODIGO_BANCO = :banco AND CODIGO_BARRA_PADRAO = 1"},
                                   {{"banco", banco}});
    return q->isEmpty() || q->field(0).isNull() ? 0 : q->field(0).asInteger();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarExit(AbaBanco& a) {
    // A bar-code type makes sense just within a payee bank. Without one the clerk is sent to the
    // bank field and the step is aborted.
    if (campo("CODIGO_BANCO_FORNECEDOR").isNull()) {
        ui::messageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (a.bancoBoleto->canFocus()) a.bancoBoleto->setFocus();
        throw rtl::Abort();
    }
    Value descricao;
    ExecutaSemMensagem([&] {
        // Type and bank must both match, so a type left over from another bank shows an empty
        // description. A failing query has the same effect and does not interrupt the clerk.
        descricao = U_KALDO::detail::valor(
            {"/*PRG #6018 */ SELECT DESCRICAO FROM KALDO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :tipo AND CODIGO_BANCO = :banco"},
            {{"tipo", campo("ID_TIPO_CODBAR").value()}, {"banco", campo("CODIGO_BANCO_FORNECEDOR").value()}});
    });
    a.descricaoTipoCodBar->setCaption(data::valueAsString(descricao));
    MontaGridCamposBoleto();
}

// Bank-slip codes ----------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoLeiauteClick(AbaBanco& a) {
    int i = a.tipoLeiaute->itemIndex();
    // The label in front of the code takes the text of the chosen layout. This works even before a
    // record is open, while the steps after it need one.
    if (i >= 0) a.rotuloCodBarra->setCaption(a.tipoLeiaute->items()[size_t(i)]);
    if (!MainTable || !MainTable->active()) return;
    // Bradesco PAGFOR: with a payee bank the layout goes through the bank, and with it its default type
    if (a.def->leiaute == pagar::LeiauteBradesco::Pagfor && abaAtual() == &a && !campo("CODIGO_BANCO_FORNECEDOR").isNull())
        return BancoBoletoExit(a);
    // The two layouts place the fields differently, so the grid is rebuilt for the layout now
    // selected.
    MontaGridCamposBoleto();
}

// Checks a slip's code when the field is left and starts splitting a typeable line. It needs the
// payee bank for the list-driven banks, refuses a code that fails the check and, for Santander,
// also stores the full bar code.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarraExit(AbaBanco& a) {
    long long banco = a.def->banco;
    std::string codigo = a.codBarra->text();
    if (banco == 745) codigo = rtl::trim(codigo);
    bool listaBanco = banco == 41 || banco == 422 || banco == 637 || banco == 756;
    if (listaBanco && !vazio(codigo) && vazio(a.bancoBoleto->text())) {
        ui::messageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (a.bancoBoleto->canFocus()) a.bancoBoleto->setFocus();
        throw rtl::Abort();
    }
    // the boleto codes of the bank's boleto page are checked
    std::string modalidade = texto("MODALIDADE_PAGAMENTO");
    auto i = pagar::PaginaDoCodigo(*a.def, modalidade);
    // The check applies to forms paid on the boleto page. The last argument says whether the
    // current form is one of them, and the bank's rule decides.
    bool verificada = pagar::CodigoBoletoVerificado(banco, modalidade, i && *i == a.paginaBoleto);
    if (verificada && !codigo.empty()) {
        int leiaute = a.tipoLeiaute->itemIndex() == 0 ? pagar::LeiauteCodigoBarra : pagar::LeiauteLinhaDigitavel;
        if (auto r = pagar::VerificaCodigoBoleto(codigo, leiaute)) {
            ui::messageDlg(r->texto, r->tipo, ui::Buttons_OK);
            if (a.codBarra->canFocus()) a.codBarra->setFocus();
            throw rtl::Abort();
        }
        // Santander's record keeps the slip in bar-code form. A typed line is converted first, so
        // both layouts end in the same column with the same format.
        if (banco == 33 && editando())
            campo("CODIGO_BARRA_BOLETO").setString(leiaute == pagar::LeiauteCodigoBarra
                                                       ? codigo
                                                       : pagar::LinhaDigitavelParaCodigoBarras(codigo));
    }
    // a typeable line is split on leaving; a bar code only on Enter
    if (a.tipoLeiaute->itemIndex() == pagar::LeiauteLinhaDigitavel) {
        // Uses the same path as the Enter key. The key code goes into a variable because the
        // handler takes it by reference.
        int enter = ui::key::Enter;
        CodBarraKeyDown(a, enter);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarraKeyDown(AbaBanco& a, int& key) {
    if (key != ui::key::Enter) return;
    std::string codigo = a.def->banco == 745 ? rtl::trim(a.codBarra->text()) : a.codBarra->text();
    // An empty code or a lone "!" is not treated as a code and starts nothing.
    if (codigo.empty() || codigo == "!") return;
    SetarCodBarraBoleto();
}

// Cuts the typed or scanned code into the columns that the bar-code type's layout lists. A code
// that is too short is refused before the record is changed. The old values of those columns are
// cleared before the new ones are written.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
    AbaBanco* a = abaAtual();
    if (!a || !a->codBarra) return;
    std::string codigo = a->codBarra->text();
    if (codigo.empty() || codigo == "!") return;
    struct Monta {
        // The destructor rebuilds the grid on every way out from here on: no layout found, code
        // refused or fields written. The grid thus shows what the record really holds.
        TF_Titulo_Pagar_Detalhe_Modalidade* w;
        ~Monta() { w->MontaGridCamposBoleto(); }
    } monta{this};
    // Each row names a column with the position and size of its part of the code. The layout is
    // looked up by type and by the index of the layout group, 0 or 1.
    auto q = U_KALDO::detail::abre({"/*PRG #6018 */ SELECT NOME_CAMPO, POSICAO, TAMANHO FROM KALDO_FIN.V_CONFIG_BOLETO",
                                    " WHERE ID_TIPO_CODBAR = :tipo AND TIPO = :leiaute ORDER BY ORDEM"},
                                   {{"tipo", campo("ID_TIPO_CODBAR").value()}, {"leiaute", Value(a->tipoLeiaute->itemIndex())}});
    std::vector<pagar::CampoLeiaute> campos;
    for (q->first(); !q->eof(); q->next())
        campos.push_back({q->fieldByName("NOME_CAMPO").asString(), int(q->fieldByName("POSICAO").asInteger()),
                          int(q->fieldByName("TAMANHO").asInteger())});
    if (campos.empty()) return;
    // Tells the decoder which columns are numeric, because an amount has to be converted while a
    // text part is taken as it stands.
    auto numero = [this](const std::string& c) {
        data::FieldType t = campo(c.c_str()).dataType();
        return t == data::FieldType::Float || t == data::FieldType::Integer;
    };
    int maxima = pagar::PosicaoMaxima(campos);
    // The code must reach the highest position the layout reads. With a maximum of 44 and a code
    // of 40 characters the message names both lengths, and nothing has been cleared yet.
    if (int(codigo.size()) < maxima) {
        ui::messageDlg(pagar::MensagemCodigoCurto(maxima, int(codigo.size())), ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (!editando()) MainTable->edit();
    // Clearing first ensures that a column the decoder does not fill is left empty and does not
    // keep a part of the previous slip.
    for (const auto& c : campos) campo(c.nomeCampo.c_str()).clear();
    std::vector<pagar::ValorColuna> valores;
    auto escreve = [&] {
        for (const auto& v : valores) campo(v.coluna.c_str()).setString(v.texto);
    };
    try {
        pagar::DecodificaLeiaute(codigo, campos, numero, valores);
    } catch (const rtl::ConvertError&) {
        escreve();   // an amount that is not a number goes to the error dialog, the columns before it kept
        throw;
    }
    escreve();
}

// Rebuilds the list of the slip's fields with their current values. The layout says which columns
// to show, and the rows are assembled as one SELECT per field over DUAL. Without a bar-code type
// the grid is left as it is.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCamposBoleto() {
    AbaBanco* a = abaAtual();
    if (!a || !a->tipoLeiaute || vazio(texto("ID_TIPO_CODBAR"))) return;
    auto q = U_KALDO::detail::abre({"/*PRG #6018 */ SELECT DISTINCT DESCRICAO, NOME_CAMPO FROM KALDO_FIN.V_CONFIG_BOLETO",
                                    " WHERE NVL(ID_TIPO_CODBAR, 0) = :tipo AND TIPO = :leiaute"},
                                   {{"tipo", campo("ID_TIPO_CODBAR").value()}, {"leiaute", Value(a->tipoLeiaute->itemIndex())}});
    Q_Grid->close();
    // A type without fields for this layout leaves the grid closed, so the fields of the previous
    // layout are not shown.
    if (q->isEmpty()) return;
    std::vector<std::string> sql{"/*PRG #6018 */"};
    std::vector<std::tuple<std::string, std::string, std::string>> linhas;
    for (q->first(); !q->eof(); q->next()) {
        std::string nome = q->fieldByName("NOME_CAMPO").asString();
        const data::Field& f = campo(nome.c_str());
        std::string valor;
        // Numbers are formatted with at most two decimals, and a null one appears as 0. Other
        // types use the column's own text.
        if (f.dataType() == data::FieldType::Float)
            valor = rtl::formatFloat("0.##", f.isNull() ? 0.0 : f.asFloat());
        else valor = f.asString();
        linhas.emplace_back(q->fieldByName("DESCRICAO").asString(), valor, nome);
    }
    // Row i gets its own set of parameters. In the second row "VALOR_CAMPO_N" loses its last
    // letter and gets the number, giving "VALOR_CAMPO_1". The rows after the first are joined with
    // UNION ALL.
    for (size_t i = 0; i < linhas.size(); ++i) {
        std::string linha = SQL_Boleto;
        for (const char* m : {"DESCRICAO_CAMPO_N", "VALOR_CAMPO_N", "NOME_CAMPO_N"}) {
            size_t p = linha.find(m);
            linha.replace(p, std::string(m).size(), std::string(m, std::string(m).size() - 1) + std::to_string(i));
        }
        sql.push_back((i ? " UNION ALL " : "") + linha);
    }
    Q_Grid->sql = sql;
    // The values are bound as parameters and not placed in the text, so quotes in a description
    // cannot break the statement. The loop comes after the new text is assigned, because that is
    // what defines the parameters.
    for (size_t i = 0; i < linhas.size(); ++i) {
        auto& [descricao, valor, nome] = linhas[i];
        Q_Grid->paramByName("DESCRICAO_CAMPO_" + std::to_string(i)).setString(descricao);
        Q_Grid->paramByName("VALOR_CAMPO_" + std::to_string(i)).setString(valor);
        Q_Grid->paramByName("NOME_CAMPO_" + std::to_string(i)).setString(nome);
    }
    Q_Grid->open();
}

// Carries values from the grid back to the record. NOME_CAMPO says which column a row stands for.
// With 0 just the current row is written, with another value the whole grid is walked from the
// first row.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(int todas) {
    if (!editando() || !Q_Grid->active() || Q_Grid->isEmpty()) return;
    auto escreve = [this] {
        std::string nome = Q_Grid->fieldByName("NOME_CAMPO").asString();
        if (nome.empty()) return;
        campo(nome.c_str()).setText(Q_Grid->fieldByName("VALOR_CAMPO").asString());
    };
    if (!todas) return escreve();
    for (Q_Grid->first(); !Q_Grid->eof(); Q_Grid->next()) escreve();
}

// Utility bills ------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarraContaExit(AbaBanco& a) {
    // Decodes a bill's bar code into due date, typeable line and amount. BlocoLinhaExit also ends
    // here, so both ways of entry fill the same columns.
    std::string codigo = a.codBarraConta->text();
    if (codigo.empty() || !editando()) return;
    data::Query& titulo = *editor_.Lista().Q_TituloPagar;
    rtl::DateTime emissao = titulo.fieldByName("DATA_EMISSAO").isNull() ? rtl::DateTime{0}
                                                                       : titulo.fieldByName("DATA_EMISSAO").asDateTime();
    pagar::ResultadoFebraban r = pagar::DecodificaCodBarFEBRABAN(codigo, emissao);
    // A refused code is reported, the focus goes back to it and the step is aborted before the
    // record is touched.
    if (r.recusa) {
        ui::messageDlg(r.recusa->texto, r.recusa->tipo, ui::Buttons_OK);
        if (a.codBarraConta->canFocus()) a.codBarraConta->setFocus();
        throw rtl::Abort();
    }
    const pagar::TCodBarFEBRABAN& c = r.codigo;
    // Not every bill carries a due date. Without one the date already typed in the record is kept.
    if (c.DataVencimento.value > 0) campo("DATA_VENCIMENTO_BOLETO").setDateTime(c.DataVencimento);
    // The decoder also returns the four blocks, so a scanned bill shows its typeable line without
    // anyone typing it.
    for (int i = 0; i < 4; ++i)
        campo(("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).c_str()).setString(c.blocos[size_t(i)]);
    campo("LINHA_DIGITAVEL_BOLETO").setString(c.linhaDigitavel());
    campo("VALOR").setFloat(c.Valor);
    if (a.def->banco == 33) campo("VALOR_DOCUMENTO").setFloat(c.Valor);
    a.vencimentoConta->setReadOnly(c.DataVencimento.value > 0);   // a decoded due date is the bill's
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoLinhaExit(AbaBanco& a, int bloco) {
    // In bar-code mode the blocks are results of the decoding and locked, so leaving them needs no
    // check.
    if (a.tipoLeiauteConta->itemIndex() != pagar::LeiauteLinhaDigitavel) return;
    std::string texto = a.blocos[bloco]->text();
    if (texto.empty()) return;
    bool listaBanco = a.def->banco == 41 || a.def->banco == 637;
    // The first block is passed along with the current one, because the check of a block can
    // depend on it.
    if (auto r = pagar::VerificaBlocoLinha(texto, a.blocos[0]->text())) {
        ui::messageDlg(r->recusa.texto, r->recusa.tipo, ui::Buttons_OK);
        ui::Control* foco = a.blocos[bloco];
        // For Banrisul and Sofisa the fault decides where the clerk is sent: to the bar code for a
        // fault in the first block, to the first block for a wrong digit. The other banks return
        // to the block just left.
        if (listaBanco && r->falha == pagar::FalhaBloco::Bloco1) foco = a.codBarraConta;
        if (listaBanco && r->falha == pagar::FalhaBloco::Digito) foco = a.blocos[0];
        if (foco->canFocus()) foco->setFocus();
        throw rtl::Abort();
    }
    std::string linha;
    for (auto* b : a.blocos) linha += b->text();
    // The line is complete at 4 times 12 digits. Before that the method ends quietly, so the
    // blocks can be filled one after another.
    if (linha.size() != 48 || !editando()) return;
    std::string codigo;
    // Drops the check digit of each block: the first 11 of 12 digits, four times, give the 44
    // digits of the bar code.
    for (auto* b : a.blocos) codigo += b->text().substr(0, 11);
    campo("CODIGO_BARRA_BOLETO").setString(codigo);
    CodBarraContaExit(a);
}

// PIX key --------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::ChaveKeyPress(AbaBanco& a, char32_t& key) {
    std::string tipo = texto("TIPO_CHAVE");
    // the prefix comes in front of a lone digit whatever key is pressed; typing goes on at the end
    if (auto p = pagar::PrefixoTelefone(tipo, a.chave->text())) a.chave->setText(*p);
    // A character that the kind of key does not accept is swallowed by setting the key to 0, so it
    // does not reach the field.
    if (!pagar::AceitaTeclaChavePix(tipo, key)) key = 0;
}

// Checks the key as it stands in the field when the clerk leaves it. A refused key keeps the
// focus, and an accepted one is brought to its stored form.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChaveExit(AbaBanco& a) {
    if (auto r = pagar::ValidaChavePix(texto("TIPO_CHAVE"), a.chave->text())) {
        ui::messageDlg(r->texto, r->tipo, ui::Buttons_OK);
        if (a.chave->canFocus()) a.chave->setFocus();
        throw rtl::Abort();
    }
    NormalizaChave();
}

// The key of the record as leaving it: refused, or kept in its stored form.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfereChave() {
    // Works on the record and not on the field, because it is called from saving and from the
    // supplier update, where no particular field is being left.
    if (auto r = pagar::ValidaChavePix(texto("TIPO_CHAVE"), texto("CHAVE_PIX"))) {
        ui::messageDlg(r->texto, r->tipo, ui::Buttons_OK);
        throw rtl::Abort();
    }
    NormalizaChave();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::NormalizaChave() {
    if (!editando() || campo("CHAVE_PIX").isNull()) return;
    std::string normal = pagar::NormalizaChavePix(texto("TIPO_CHAVE"), texto("CHAVE_PIX"));
    // Writes just when the form really changes, so leaving an unchanged key does not alter the
    // record.
    if (normal != texto("CHAVE_PIX")) campo("CHAVE_PIX").setString(normal);
}

// Banrisul pays a key, or the account typed for "Dados Bancários": the account fields
// take typing only when there is no key kind to pay.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChaveBanrisulClick(AbaBanco& a) {
    std::string tipo = a.tipoChave->value();
    // The account can be typed in three cases: the key kind is disabled because the form is not
    // PIX, no kind is chosen yet, or the kind is the bank account itself.
    bool conta = !a.tipoChave->enabled() || tipo.empty() || tipo == pagar::ChaveDadosBancarios;
    // These are the names that NomeCredito gives Banrisul's credit fields, so the two lists have
    // to be kept the same.
    for (const char* nome : {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                             "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"})
        if (auto* e = dynamic_cast<ui::DbEdit*>(findComponent(nome))) {
            e->setReadOnly(!conta);
            pagar::detalhe::cor(e);
        }
    if (a.pesquisaBanco) a.pesquisaBanco->setEnabled(conta);
}

// Saving -------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
    // Banrisul is the one bank for which form, clearing house and key have to agree before the row
    // is stored. A refusal aborts here, so the base window's save is not reached.
    if (bancoModalidade() == 41)
        if (auto r = pagar::ValidaPixBanrisul(texto("MODALIDADE_PAGAMENTO"), texto("CODIGO_COMPENSACAO"), texto("TIPO_CHAVE"),
                                              texto("CHAVE_PIX"))) {
            ui::messageBox(r->texto, ".:: Opção Não Disponível ::.", r->tipo, ui::Buttons_OK);
            throw rtl::Abort();
        }
    JanelaModalidadeTituloPagar::Grava();
}

// For form "45" the key is checked before anything is saved. In the ordinary case the base window
// does the rest. When the title list works with returns, the row is posted and applied right here
// and the window closes.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick() {
    if (texto("MODALIDADE_PAGAMENTO") == "45") ConfereChave();
    if (editor_.Lista().utiliza_devolucao == 1) {
        ConfereChave();
        try {
            MainTable->post();
            MainTable->applyUpdates();
        } catch (...) {
            // A failed save may have left the row posted. It is put back into edit mode so the
            // clerk can correct it, and the error is then passed on.
            if (!editando()) MainTable->edit();
            throw;
        }
        close();
        return;
    }
    JanelaModalidadeTituloPagar::B_GravaClick();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaContaFornecedor() {
    // Bank, agency and account go to the registry as numbers: blank text becomes null and "0123"
    // becomes 123. The check digits are passed as text just as they stand.
    auto numero = [this](const char* c) {
        std::string t = rtl::trim(texto(c));
        return t.empty() ? Value() : Value(data::valueAsFloat(Value(t)));
    };
    // the supplier's account is stored at once, before the clerk is told
    data::Database::byName("Data_Base").runInTransaction([&] {
        U_KALDO::detail::executa(
            {"/*PRG #6018 */ UPDATE KALDO_MAT.FORNECEDOR SET codigo_banco = :banco, codigo_agencia = :agencia,",
             "       digito_agencia = :digito_agencia, conta_corrente_fornecedor = :conta, digito_conta_corrente = :digito_conta",
             " WHERE codigo_fornecedor = :fornecedor"},
            {{"banco", numero("CODIGO_BANCO_FORNECEDOR")},
             {"agencia", numero("CODIGO_AGENCIA_FORNECEDOR")},
             {"digito_agencia", Value(texto("DIGITO_AGENCIA_FORNECEDOR"))},
             {"conta", numero("CONTA_CORRENTE_FORNECEDOR")},
             {"digito_conta", Value(texto("DIGITO_CONTA_FORNECEDOR"))},
             {"fornecedor", editor_.Lista().Q_TituloPagar->fieldByName("CODIGO_FORNECEDOR").value()}});
    });
    ui::messageDlg("Dados atualizados!", ui::MsgType::Warning, ui::Buttons_OK);
}

// After confirmation, copies either the account or the PIX key to the supplier's registry,
// depending on the form. The other of the two is left unchanged there.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick() {
    if (ui::messageDlg("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do "
                       "fornecedor?",
                       ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    long long banco = bancoModalidade();
    // The banks with PIX forms. For their codes "45" and "47" the key is what gets stored, for
    // everything else the account.
    bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637) &&
               pagar::CodigoNaLista(texto("MODALIDADE_PAGAMENTO"), "45, 47");
    // Stands before the try, so that a refused key shows its own message and not the general one
    // about the update.
    if (pix) ConfereChave();
    try {
        if (!pix) return AtualizaContaFornecedor();
        data::Database::byName("Data_Base").runInTransaction([&] {
            U_KALDO::detail::executa({"/*PRG #6018 */ UPDATE KALDO_MAT.FORNECEDOR SET tipo_chave = :tipo_chave,",
                                      "       chave_pix = :chave_pix WHERE codigo_fornecedor = :fornecedor"},
                                     {{"tipo_chave", Value(texto("TIPO_CHAVE"))},
                                      {"chave_pix", Value(texto("CHAVE_PIX"))},
                                      {"fornecedor", editor_.Lista().Q_TituloPagar->fieldByName("CODIGO_FORNECEDOR").value()}});
        });
    } catch (const rtl::Abort&) {
        // An abort has already been explained to the clerk, so it passes through without the
        // message below.
        throw;
    } catch (const std::exception&) {
        ui::messageDlg("Não foi possível atualizar os dados no cad. do forncedor!", ui::MsgType::Warning, ui::Buttons_OK);
        // After the message the error is replaced by an abort, which stops the operation without a
        // second report.
        throw rtl::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FocaValor() {
    if (auto* e = dynamic_cast<ui::Control*>(findComponent("DBEdit1")); e && e->canFocus()) e->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FocaCodigoBarras() {
    // The field depends on the current tab. Nothing happens without a tab, without a boleto page
    // or while the field cannot take the focus.
    AbaBanco* a = abaAtual();
    if (a && a->codBarra && a->codBarra->canFocus()) a->codBarra->setFocus();
}

// Bar-code reader ------

namespace {
void AvisaLeitor() {
    ui::messageDlg("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro de "
                   "parâmetros ou no botão \"Leitor\" desta Tela!",
                   ui::MsgType::Error, ui::Buttons_OK);
}
} // namespace----------------------------------------------------------------

// Opens the reader with the settings of this workstation. It runs at each showing of the window,
// so a port left open from before is closed first. A failure is reported, but the window remains
// usable by keyboard.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLeitorCodBar() {
    ComPortLeitor.close();
    try {
        Q_ParametroPerifericos->close();
        Q_ParametroPerifericos->paramByName("codigo_empresa").setValue(U_KALDO::CurrentCompany());
        // The workstation's name is compared in upper case, so the stored rows must be in upper
        // case too.
        Q_ParametroPerifericos->paramByName("estacao").setString(rtl::upper(U_KALDO::NomeEstacao()));
        Q_ParametroPerifericos->open();
        // A workstation without a row has no reader set up. The port stays closed and no message
        // is shown.
        if (Q_ParametroPerifericos->isEmpty()) return;
        // The present configuration is passed in as the starting point, which includes the
        // hardware flow control set in the constructor.
        configLeitor_ = U_KALDO::ConfiguracaoLeitor(*Q_ParametroPerifericos, configLeitor_);
        // A reading ends with a carriage return and line feed. This is what separates one scanned
        // code from the next.
        ComPortLeitor.setFraming({"", "\r\n", 0});
        ComPortLeitor.open(configLeitor_);
    } catch (const std::exception&) {
        AvisaLeitor();
    }
}

// The port's set-up dialog: the port is closed for it and opened again afterwards, also
// when the dialog is cancelled; failures stay silent (the lights tell). The workstation's
// row is not changed.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick() {
    // The three steps are separate so that a failure in one does not prevent the next. In
    // particular, an error while closing or in the dialog still leads to the attempt to open the
    // port again.
    ExecutaSemMensagem([&] {
        if (ComPortLeitor.connected()) ComPortLeitor.close();
    });
    ExecutaSemMensagem([&] {
        files::SerialSettings s = configLeitor_;
        // The dialog works on a copy. Cancelling it leaves configLeitor_ as it was, and the port
        // is opened again with the former settings.
        if (ui::serialPortSetup(s)) configLeitor_ = s;
    });
    ExecutaSemMensagem([&] {
        if (ComPortLeitor.connected() || configLeitor_.port.empty()) return;
        ComPortLeitor.setFraming({"", "\r\n", 0});
        ComPortLeitor.open(configLeitor_);
    });
}

// Puts a scanned code into the field where the clerk would have typed it. Nothing is decoded at
// this point: that happens when the field is left or Enter is pressed, with the same checks as for
// typed codes.
void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const std::string& pacote) {
    // A scan is ignored when there is no open record to receive it. An empty dataset is accepted
    // while a first row is being inserted.
    if (!MainTable || !MainTable->active() || (MainTable->isEmpty() && !editando())) return;
    AbaBanco* a = abaAtual();
    if (!a || (!a->codBarra && !a->codBarraConta)) {
        ui::messageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!", ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    // utility bills of Santander, Banrisul, Bradesco CNAB 240, Sofisa and Sicoob go to the
    // bills page's bar code; everything else to the boleto page's
    long long b = a->def->banco;
    bool contas = b == 33 || b == 41 || b == 637 || b == 756 || a->def->leiaute == pagar::LeiauteBradesco::Cnab240;
    // Form "11" of these banks is a bill, provided the tab has a bills page. Example: with
    // Santander, "11" fills the bills page's code and other forms the boleto page's.
    ui::Edit* destino = contas && texto("MODALIDADE_PAGAMENTO") == "11" && a->codBarraConta ? a->codBarraConta : a->codBarra;
    // A tab without a boleto page falls back to the bills page's field. One of the two exists,
    // since the case of neither was refused above.
    if (!destino) destino = a->codBarraConta;
    destino->setText(rtl::trim(pacote));
}
