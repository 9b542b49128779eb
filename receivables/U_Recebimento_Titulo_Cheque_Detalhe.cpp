/*
 * Edits one cheque of the shared cheque query, typed field by field or cut out of the magnetic
 * line. FormShow depends on operacao and mostra_valor, which the cheque window sets before opening
 * it; it fills the defaults, decides whether another cheque is allowed and unlocks either the bank
 * fields or the barcode field. A line from the serial port and a line typed into the barcode field
 * both end in ComDataPacket1Packet, which writes the fields by position. Exit handlers look up
 * descriptions and check due dates, and the code calls them itself after setting a value.
 */
#include "receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/LeitorSerial.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/SerialPortDialog.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Cheque.h"

using data::Value;
using U_KALDO::detail::abre;

namespace {

std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// Fields may be written only in these two states, so the handlers that fill in values test this
// first.
bool editando(const data::Dataset& d) {
    return d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert;
}

// Positions (from 1) of the magnetic line's fields; a short line gives what it has.
struct Trecho {
    const char* campo;
    int inicio, tamanho;
};
constexpr Trecho kBanco{"CODIGO_BANCO", 1, 3};
constexpr Trecho kTrechos[] = {{"CODIGO_AGENCIA", 4, 4}, {"NUMERO_CHEQUE", 12, 6}, {"NUMERO_CONTA", 24, 6}};

} // namespace

TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(TF_Recebimento_Titulo_Cheque& cheque,
                                                                           TF_Recebimento_Titulo& recebimento)
    : TF_DetailGrid2(&cheque), cheque_(cheque), recebimento_(recebimento) {
    setName("F_Recebimento_Titulo_Cheque_Detalhe");
    setCaption("Detalhe Recebimento Cheque");
    data::DataSource* ds = recebimento.DS_Cheque_Pre;
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    // The name given here is both the control's name and the field it is bound to, so renaming one
    // without the other breaks the binding.
    auto edit = [&](const char* nome, const char* rotulo) {
        create<ui::Label>(std::string("Lbl") + nome, p, rotulo);
        auto* e = create<ui::DbEdit>(nome, p);
        e->setDataSource(ds);
        e->setDataField(nome);
        return e;
    };
    auto rotulo = [&](const char* nome) {
        auto* l = create<ui::DbLabel>(nome, p);
        l->setDataSource(ds);
        l->setDataField(nome);
        return l;
    };
    auto data = [&](const char* nome, const char* r) {
        create<ui::Label>(std::string("Lbl") + nome, p, r);
        auto* d = create<ui::DbDateEdit>(nome, p);
        d->setDataSource(ds);
        d->setDataField(nome);
        return d;
    };
    CODIGO_BARRA = edit("CODIGO_BARRA", "Código de Barras");
    CODIGO_BARRA->setMaxLength(40);
    b_codbarra = create<ui::Button>("b_codbarra", p, "Código Barra");
    B_Configurar = create<ui::Button>("B_Configurar", ToolBar1, "Configurar");
    Lampada = create<ui::Label>("Lampada", ToolBar1, "●");
    Lampada->setHint("Leitor Desativado");
    Lampada->setShowHint(true);
    CODIGO_BANCO = edit("CODIGO_BANCO", "Banco");
    b_banco = create<ui::Button>("b_banco", p, "...");
    b_banco->setKind(ui::ButtonKind::Speed);
    BANCO = rotulo("BANCO");
    CODIGO_AGENCIA = edit("CODIGO_AGENCIA", "Agência");
    NUMERO_CONTA = edit("NUMERO_CONTA", "Conta");
    NUMERO_CHEQUE = edit("NUMERO_CHEQUE", "Cheque");
    VALOR = edit("VALOR", "Valor");
    PORTADOR = edit("PORTADOR", "Portador");
    CODIGO_ESPECIE = edit("CODIGO_ESPECIE", "Espécie");
    b_especie = create<ui::Button>("b_especie", p, "...");
    b_especie->setKind(ui::ButtonKind::Speed);
    DESCRICAO_ESPECIE = rotulo("DESCRICAO_ESPECIE");
    VENCIMENTO_ORIGINAL = data("VENCIMENTO_ORIGINAL", "Vencimento Original");
    VENCIMENTO = data("VENCIMENTO", "Vencimento");
    CODIGO_CLIENTE = edit("CODIGO_CLIENTE", "Cliente");
    CODIGO_CLIENTE->setReadOnly(true);
    CODIGO_CLIENTE->setColor(ui::clBtnFace);
    L_Cliente = create<ui::Label>("L_Cliente", p);
    L_Empenho = create<ui::Label>("L_Empenho", p, "Empenho");
    CODIGO_EMPENHO = create<ui::DbEdit>("CODIGO_EMPENHO", p);
    CODIGO_EMPENHO->setDataSource(ds);
    CODIGO_EMPENHO->setDataField("CODIGO_EMPENHO");
    CODIGO_EMPENHO->setReadOnly(true);
    CODIGO_EMPENHO->setColor(ui::clBtnFace);
    EMPENHO = rotulo("EMPENHO");

    // the reader's defaults before the workstation's parameters
    configuracao_.port = "COM2";
    configuracao_.baudRate = 2400;
    configuracao_.dataBits = 7;
    configuracao_.parity = files::Parity::None;
    configuracao_.stopBits = files::StopBits::One;
    configuracao_.flowControl = files::FlowControl::None;
    configuracao_.dtr = configuracao_.rts = false;
    // The port is polled every 100 ms, and only while connected. The timer belongs to the window
    // object, not to one showing of it, which is why the packet handler tests for visibility.
    auto* timer = create<ui::Timer>("ComDataPacket1");
    timer->setInterval(100);
    timer->onTimer = [this] {
        if (ComPort1.connected()) ComPort1.poll();
    };
    ComPort1.onPacket = [this](const std::string& pacote) { ComDataPacket1Packet(pacote); };
    ComPort1.onConnectionChange = [this](bool ligado) {
        Lampada->setHint(ligado ? "Leitor Ativado" : "Leitor Desativado");
        Lampada->setColor(ligado ? ui::clLime : ui::clBtnFace);
    };

    CODIGO_BARRA->onExit = [this] { CODIGO_BARRAExit(); };
    b_codbarra->onClick = [this] { b_codbarraClick(); };
    CODIGO_BANCO->onExit = [this] { CODIGO_BANCOExit(); };
    CODIGO_ESPECIE->onExit = [this] { CODIGO_ESPECIEExit(); };
    VENCIMENTO_ORIGINAL->onExit = [this] { VENCIMENTO_ORIGINALExit(); };
    VENCIMENTO->onExit = [this] { VENCIMENTOExit(); };
    b_banco->onClick = [this] { b_bancoClick(); };
    b_especie->onClick = [this] { b_especieClick(); };
    CODIGO_BANCO->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        pesquisaBanco();
    };
    U_KALDO::PesquisaComF3(*CODIGO_ESPECIE, *b_especie);
    B_Configurar->onClick = [this] { B_ConfigurarClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
    FormCreate();
}

TF_Recebimento_Titulo_Cheque_Detalhe::~TF_Recebimento_Titulo_Cheque_Detalhe() {
    // The handler goes first, so that closing the port does not call back into the lamp of a
    // window being destroyed.
    ComPort1.onConnectionChange = nullptr;
    ComPort1.close();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::editavel(ui::Control& c, bool sim) {
    c.setReadOnly(!sim);
    c.setColor(sim ? ui::clWindow : ui::clBtnFace);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow() {
    FirstTabField = CODIGO_BANCO;
    TF_DetailGrid2::FormShow();
    L_Empenho->setCaption(data::valueAsInteger(U_KALDO::Nvl(U_KALDO::ConfigValue("plano_contas_unificado"), Value(0))) != 0
                              ? "Conta Contábil"
                              : "Empenho");
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    data::Query& titulos = *recebimento_.Q_Recebimento_Titulo;
    // Only a cheque being added takes these values, from the current row of the titles; a cheque
    // opened for change keeps what it has.
    if (cheque_.operacao == "N" && editando(c)) {
        c.fieldByName("CODIGO_CLIENTE").setValue(titulos.fieldValue("CODIGO_CLIENTE"));
        c.fieldByName("CODIGO_EMPENHO").setValue(titulos.fieldValue("CODIGO_EMPENHO"));
        c.fieldByName("NUMERO_COBRANCA").setValue(Value(0));
        if (mostra_valor) {
            double total = 0;
            // The walk moves the cursor of the titles list, so the bookmark brings back the row
            // the user was on. Net values of 150.00, null and 49.50 offer 199.50 as the amount.
            const data::Bookmark b = titulos.bookmark();
            for (titulos.first(); !titulos.eof(); titulos.next())
                total += titulos.fieldByName("VALOR_LIQUIDO").isNull() ? 0 : titulos.fieldByName("VALOR_LIQUIDO").asFloat();
            titulos.gotoBookmark(b);
            c.fieldByName("VALOR").setFloat(total);
        }
    }
    // EMPENHO is a field of the query and can be written only while editing; L_Cliente below is a
    // plain label and is filled in any state.
    if (editando(c))
        c.fieldByName("EMPENHO").setValue(
            U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", c.fieldValue("CODIGO_EMPENHO")));
    L_Cliente->setCaption(
        texto(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", c.fieldValue("CODIGO_CLIENTE"))));

    // one cheque for several titles: a second cheque is not taken
    if (titulos.recordCount() < 2 || recebimento_.v_total_cheques_inserido < 1) {
        cheque_.b_adiciona->setEnabled(true);
        B_Novo->setEnabled(true);
    } else if (c.state() == data::DatasetState::Insert) {
        c.cancel();
        cheque_.b_adiciona->setEnabled(false);
        close();
        return;
    } else {
        B_Novo->setEnabled(false);
    }
    cheque_.transacao();

    utiliza_leitor_cheque =
        static_cast<int>(data::valueAsInteger(U_KALDO::Nvl(U_KALDO::ConfigValue("utiliza_leitor_cheque"), Value(0))));
    // Any value but 1, a missing parameter included, means typing by hand: the four bank fields
    // are open, the barcode is locked, and the early return leaves the serial port untouched.
    if (utiliza_leitor_cheque != 1) {
        B_Configurar->setVisible(false);
        Lampada->setVisible(false);
        for (ui::Control* e : std::initializer_list<ui::Control*>{CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE})
            editavel(*e, true);
        b_banco->setEnabled(true);
        editavel(*CODIGO_BARRA, false);
        b_codbarra->setEnabled(false);
        return;
    }
    try {
        B_Configurar->setVisible(true);
        Lampada->setVisible(true);
        for (ui::Control* e : std::initializer_list<ui::Control*>{CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE})
            editavel(*e, false);
        b_banco->setEnabled(false);
        ConfiguraLeitor();
        // Type "L" delivers the line as text in the barcode field, so that field is open from the
        // start. For other types it stays locked until b_codbarra opens it, which also leaves a
        // way in when the serial port could not be opened.
        const bool digitado = Tipo_Leitor == "L";
        editavel(*CODIGO_BARRA, digitado);
        b_codbarra->setEnabled(!digitado);
    } catch (const std::exception&) {
        // ConfiguraLeitor reports port errors itself, so what arrives here is a failure elsewhere,
        // such as reading the parameters. The barcode field is then opened so the line can still
        // be typed.
        b_codbarra->setEnabled(false);
        editavel(*CODIGO_BARRA, true);
    }
    if (CODIGO_BARRA->canFocus()) CODIGO_BARRA->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor() {
    auto p = abre({"/*PRG #6018 */ SELECT tipo_leitor, porta_leitor, bits_segundos_leitor, bits_dados_leitor,",
                   "       bits_parada_leitor, paridade_leitor, controle_fluxo_leitor FROM KALDO_PCP.parametro_balanca",
                   " WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao"},
                  {{"codigo_empresa", U_KALDO::CurrentCompany()}, {"estacao", Value(rtl::upper(U_KALDO::NomeEstacao()))}});
    Tipo_Leitor = p->isEmpty() ? std::string() : p->fieldByName("TIPO_LEITOR").asString();
    // Only type "S" uses the serial port. Tipo_Leitor is already set by now, because FormShow
    // reads it after every outcome.
    if (p->isEmpty() || Tipo_Leitor != "S") return;
    try {
        // FormShow runs at each opening and after B_Novo, so the port may still be open from the
        // last time.
        ComPort1.close();
        configuracao_ = U_KALDO::ConfiguracaoLeitor(*p, configuracao_);
        // A packet starts with STX and a less-than sign and ends with a colon and ETX. The framing
        // is set before the port opens, so the first bytes are already cut correctly.
        ComPort1.setFraming({std::string("\x02<"), std::string(":\x03"), 0});
        ComPort1.open(configuracao_);
    } catch (const std::exception&) {
        ui::messageDlg("Problemas ao abrir conexão com o leitor de CodBar!\nVerifique as suas configurações no cadastro de "
                       "parâmetros ou no botão \"Leitor\" desta Tela!",
                       ui::MsgType::Error, {ui::Button_OK});
    }
}

// One magnetic line (CMC-7) into the cheque: bank, agency, cheque number, account and the line.
void TF_Recebimento_Titulo_Cheque_Detalhe::ComDataPacket1Packet(const std::string& pacote) {
    if (!visible()) return;
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    try {
        // Thrown inside the try on purpose of control flow: it ends in the same message as a
        // failed read, and no field is written.
        if (!editando(c)) throw rtl::Exception("O cheque não está em edição");
        const std::string linha = U_KALDO::RemoveCaracteresInvalidos(pacote);
        c.fieldByName(kBanco.campo).setString(rtl::copy(linha, kBanco.inicio, kBanco.tamanho));
        // Setting the field from code does not fire its exit event, so the bank's name is looked
        // up by a direct call.
        CODIGO_BANCOExit();
        for (const Trecho& t : kTrechos) c.fieldByName(t.campo).setString(rtl::copy(linha, t.inicio, t.tamanho));
        c.fieldByName("CODIGO_BARRA").setString(linha);
        if (VENCIMENTO_ORIGINAL->enabled() && VENCIMENTO_ORIGINAL->canFocus()) VENCIMENTO_ORIGINAL->setFocus();
    } catch (const std::exception&) {
        ui::messageDlg("Erro na leitura do cheque!", ui::MsgType::Error, {ui::Button_OK});
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::CODIGO_BARRAExit() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    // A typed line is handled like a packet from the port. When the field is locked this is
    // skipped, so passing through it does not split the line again.
    if (utiliza_leitor_cheque == 1 && !CODIGO_BARRA->readOnly()) ComDataPacket1Packet(CODIGO_BARRA->text());
    const std::string codigo = c.active() ? c.fieldByName("CODIGO_BARRA").asString() : std::string();
    // Applies to new cheques only, and an empty code is accepted. A code of 29 characters brings
    // the message, puts the focus back and aborts; one of 30 passes.
    if (c.state() == data::DatasetState::Insert && !codigo.empty() && rtl::length(codigo) != 30) {
        ui::messageDlg("Quantidade de caracteres inválida para o código de barras !", ui::MsgType::Error,
                       {ui::Button_OK});
        if (CODIGO_BARRA->canFocus()) CODIGO_BARRA->setFocus();
        throw rtl::Abort();
    }
    // An enabled button means the field was opened for a single entry, so it is locked again.
    if (b_codbarra->enabled()) editavel(*CODIGO_BARRA, false);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_codbarraClick() {
    editavel(*CODIGO_BARRA, true);
    if (!CODIGO_BARRA->focused()) setActiveControl(nullptr);
    if (CODIGO_BARRA->canFocus()) CODIGO_BARRA->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::CODIGO_BANCOExit() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (!editando(c)) return;
    c.fieldByName("BANCO").setValue(
        U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", c.fieldValue("CODIGO_BANCO")));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::CODIGO_ESPECIEExit() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (!editando(c)) return;
    c.fieldByName("DESCRICAO_ESPECIE")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "",
                                        c.fieldValue("CODIGO_ESPECIE")));
}

namespace {

// Dates are day numbers with the time as fraction, and floor drops the time: with now at 45000.65,
// a due date of 45000.0 is today and passes, while 44999.9 is past. A null date is not past.
bool antesDeHoje(const data::Field& f) {
    return !f.isNull() && std::floor(f.asDateTime().value) < std::floor(rtl::now().value);
}

// Warns and moves the focus but throws nothing, so the caller decides whether to go on.
void avisaVencimento(ui::Control& campo) {
    ui::messageDlg("Data de vencimento não pode ser menor que a data atual!", ui::MsgType::Error, {ui::Button_OK});
    if (campo.canFocus()) campo.setFocus();
}

} // namespace

void TF_Recebimento_Titulo_Cheque_Detalhe::VENCIMENTO_ORIGINALExit() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (c.state() != data::DatasetState::Insert) return;
    if (antesDeHoje(c.fieldByName("VENCIMENTO_ORIGINAL"))) {
        avisaVencimento(*VENCIMENTO_ORIGINAL);
        return;
    }
    // A past date returns before this line and is not copied. On a new cheque each valid exit
    // copies again, replacing a VENCIMENTO entered earlier.
    c.fieldByName("VENCIMENTO").setValue(c.fieldValue("VENCIMENTO_ORIGINAL"));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::VENCIMENTOExit() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (c.active() && antesDeHoje(c.fieldByName("VENCIMENTO"))) avisaVencimento(*VENCIMENTO);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick() {
    if (b_banco->enabled()) pesquisaBanco();
}

// F3 on the bank field opens it even while the button is disabled (reader in use).
void TF_Recebimento_Titulo_Cheque_Detalhe::pesquisaBanco() {
    if (!F_PesquisaGlobal) return;
    F_PesquisaGlobal->Query->sql.setText("SELECT NOME \"Banco\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO "
                                         "WHERE UPPER(NOME) LIKE :WordSearch");
    // The code is the second column of the query; the name comes first for the user to search by.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    // Reached only after a choice was made, so a cancelled search does not put the cheque into
    // edit state.
    if (!editando(c)) c.edit();
    c.fieldByName("CODIGO_BANCO").setValue(v);
    CODIGO_BANCOExit();
    if (CODIGO_BANCO->canFocus()) CODIGO_BANCO->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_especieClick() {
    if (!F_PesquisaGlobal || !b_especie->enabled()) return;
    F_PesquisaGlobal->Query->sql.setText("SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" "
                                         "FROM KALDO_FIN.ESPECIE_TITULO ORDER BY DESCRICAO");
    // The search window is shared, so each caller sets the query, the result column and the search
    // mode before opening. WordSearch is off because this query has no such parameter and lists
    // every kind.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (!editando(c)) c.edit();
    c.fieldByName("CODIGO_ESPECIE").setValue(v);
    CODIGO_ESPECIEExit();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_ConfigurarClick() {
    try {
        if (ComPort1.connected()) ComPort1.close();
        // The dialog works on a copy, so cancelling it leaves the settings as they were, and the
        // port is opened again either way. Accepted settings stay in this window and are not
        // written to the parameter table here.
        files::SerialSettings s = configuracao_;
        if (ui::serialPortSetup(s)) configuracao_ = s;
        if (!ComPort1.connected()) {
            ComPort1.setFraming({std::string("\x02<"), std::string(":\x03"), 0});
            ComPort1.open(configuracao_);
        }
    } catch (const std::exception&) {
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_GravaClick() {
    TF_DetailGrid2::B_GravaClick();
    // The label is not bound to the query and would go on showing the last customer.
    L_Cliente->setCaption("");
}

// Saves the cheque and starts another: the show steps run on it in the mode it was opened in,
// and only then it counts as a new cheque.
void TF_Recebimento_Titulo_Cheque_Detalhe::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    // The window is already open, so the show steps are run by hand for the new record. They may
    // cancel it and close the window when several titles already have their cheque.
    if (onShow) onShow();
    cheque_.operacao = "N";
    L_Cliente->setCaption("");
}
