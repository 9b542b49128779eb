/*
 * Converts one receivable title into a complementary title with its own account, bank, due date
 * and number, and lets the user undo the conversion, see its details or print its boleto. The
 * source title is read from the dataset passed by the owner; the generated one is found through
 * the conversion tables by ReabreGerado. Its presence, passed to Estado, decides whether the main
 * button saves or undoes. The lookup buttons write a code into a field and then call that field's
 * exit method, so picked and typed codes meet the same checks. v_sequencial_conta_corrente holds
 * the key of the chosen bank account, while the field shows just its number.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include <vector>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/EmpenhoTitulo.h"
#include "receivables/U_EdocImpressaoBoleto.h"
#include "receivables/U_PlugBoleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace receber {

// Splits a title number at its first and third separators: what precedes the first is the prefix,
// what follows the third is the suffix, and the digits between them form the instalment.
// "A-12-B-C" gives prefix "A", instalment 12 from "12-B", and suffix "C". Without a separator the
// whole text is searched for digits and the prefix stays empty, so "7" gives instalment 7.
NumeroParcelado SeparaNumeroTitulo(const std::string& numero, const std::string& separador) {
    const std::string sep = separador.empty() ? "-" : separador;
    std::string n = U_KALDO::SubstituiTexto(numero, "/", "-");
    // Slashes have become dashes by now, so both kinds end up as the configured separator: with
    // "." the number "12/3" turns into "12-3" and then "12.3".
    if (sep != "-") n = U_KALDO::SubstituiTexto(n, "-", sep);
    NumeroParcelado r;
    const size_t p1 = n.find(sep);
    size_t p3 = std::string::npos;
    if (p1 != std::string::npos) {
        // The searches resume after the full separator, whose length may be more than one
        // character.
        const size_t p2 = n.find(sep, p1 + sep.size());
        if (p2 != std::string::npos) p3 = n.find(sep, p2 + sep.size());
    }
    const size_t inicio = p1 == std::string::npos ? 0 : p1 + sep.size();
    if (p1 != std::string::npos) r.prefixo = n.substr(0, p1);
    if (p3 != std::string::npos) r.sufixo = n.substr(p3 + sep.size(), 100);
    const std::string trecho = p3 == std::string::npos ? n.substr(inicio) : n.substr(inicio, p3 - inicio);
    std::string digitos;
    for (char c : trecho)
        if (c >= '0' && c <= '9') digitos += c;
    // A part without digits counts as instalment 1, which makes 2 the next one.
    if (digitos.empty()) digitos = "1";
    std::int64_t k = 1;
    // Eighteen digits always fit in a signed 64-bit integer, so cutting there keeps a long run of
    // digits from overflowing.
    r.parcela = rtl::tryStrToInt64(digitos.substr(0, 18), k) ? k : 1;
    return r;
}

} // namespace receber

namespace {

// A null reads as 0 here and as an empty text in the next helper, so the form can use missing
// columns without testing them.
double num(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }
// Without a code the result is empty, not a dangling " - " before the name.
std::string codigoNome(const Value& codigo, const Value& nome) {
    return texto(codigo).empty() ? std::string() : texto(codigo) + " - " + texto(nome);
}

// A condition to append after an existing WHERE term. The query must give KALDO_FIN.CONTA_CORRENTE
// the alias C and bind both LOCAL and EMPRESA. LOCAL = 0 switches the restriction off; otherwise
// the account must belong to EMPRESA or to a company that has EMPRESA listed as its branch.
const std::string kRestricaoLocal =
    "   AND (:LOCAL = 0 OR C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN"
    " (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))";

} // namespace

// The source title is kept as a reference to the caller's dataset, which must stay alive and on
// the same row for as long as the form is in use.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(
    ui::Component* owner, data::Dataset& titulo)
    : TF_Consult_Form5(owner), titulo_(titulo) {
    setName("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar");
    setCaption("Título a Receber Detalhe - Boleto Complementar");
    // Under any other owner janela_ and the two settings keep their defaults, so later uses of
    // janela_ need their null test.
    if (auto* janela = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(owner)) {
        janela_ = janela;
        planoUnificado_ = janela->plano_contas_unificado;
        empresaLocal_ = janela->nUtilizaEmpresaLocal;
    }
    setWidth(640);
    setHeight(380);
    B_Localiza->setVisible(false);
    b_detalhe->setCaption("&Detalhes");
    b_imprime->setCaption("&Imprime");
    B_Gravar = create<ui::Button>("B_Gravar", ToolBar1, "&Gravar");
    B_Gravar->setHint("Gravar boleto complementar");
    B_Gravar->setShowHint(true);
    // "&Gravar" leads the toolbar: the base's buttons go after it, in the layout and the tab order
    std::vector<ui::Control*> base;
    // The controls are collected first because the loop below changes the toolbar's list while it
    // works through them.
    for (ui::Control* c : ToolBar1->controls())
        if (c != B_Gravar) base.push_back(c);
    for (ui::Control* c : base) {
        // Detaching and attaching again moves each button behind B_Gravar while keeping the order
        // among them.
        c->setParent(nullptr);
        c->setParent(ToolBar1);
        // Only components owned by this form can be taken out of and put back into its component
        // list.
        if (c->owner() == this) {
            removeComponent(c);
            insertComponent(c);
        }
    }

    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    auto linha = [&](const std::string& nome, const std::string& rotulo) {
        auto* l = create<ui::Panel>("pnl" + nome, p);
        l->setAlign(ui::Align::Top);
        l->setHeight(26);
        create<ui::Label>("lbl" + nome + "Rotulo", l, rotulo);
        return l;
    };
    lblCliente = create<ui::Label>("lblCliente", linha("Cliente", "Cliente"), "");
    edtTitulo = create<ui::Edit>("edtTitulo", linha("Titulo", "Título"));
    // Builds one lookup row and hands its edit, button and description label back through the
    // reference parameters, so the members are set here and must not be used before their row
    // exists. F3 in the edit is tied to the row's button.
    auto pesquisavel = [&](const std::string& nome, const std::string& rotulo, ui::Edit*& e, ui::Button*& b,
                           ui::Label*& d) {
        auto* l = linha(nome, rotulo);
        e = create<ui::Edit>("edt" + nome, l);
        e->setNumbersOnly(true);
        b = create<ui::Button>("btn" + nome, l, "...");
        d = create<ui::Label>("lblDesc" + nome, l, "");
        U_KALDO::PesquisaComF3(*e, *b);
    };
    pesquisavel("ContaContabil", "Conta Contábil", edtContaContabil, btnContaContabil, lblDescContaContabil);
    pesquisavel("EspecieCobranca", "Espécie Cobrança", edtEspecieCobranca, btnEspecieCobranca, lblDescEspecieCobranca);
    pesquisavel("Banco", "Banco", edtBanco, btnBanco, lblDescBanco);
    pesquisavel("ContaCorrente", "Conta Corrente", edtContaCorrente, btnContaCorrente, lblDescContaCorrente);
    edtDataVencimento = create<ui::DateEdit>("edtDataVencimento", linha("DataVencimento", "Data Vencimento"));
    auto* lv = linha("Valor", "Valor");
    lv->setHeight(80);
    edtValor = create<ui::Edit>("edtValor", lv);
    // The amount is display only: cxRadioGroupValorClick fills it, and saving sends the chosen
    // kind of value instead of this text.
    edtValor->setReadOnly(true);
    edtValor->setAlignment(ui::TextAlign::Right);
    cxRadioGroupValor = create<ui::RadioGroup>("cxRadioGroupValor", lv);
    cxRadioGroupValor->setItems({"Aberto", "Atualizado"});
    cxRadioGroupValor->setItemIndex(1);
    cxRadioGroupValor->setHeight(72);

    // The outer join keeps the title when its company has no parameter row; the separator is then
    // null, and SeparaNumeroTitulo falls back to "-" for an empty one.
    Q_NumeroTitulo = create<data::Query>("Q_NumeroTitulo", "Data_Base");
    Q_NumeroTitulo->sql = {"/*PRG #6085*/ SELECT T.NUMERO_TITULO, T.CODIGO_EMPRESA, T.CODIGO_CLIENTE,",
                           "       T.SEQUENCIAL_ESPECIE_TITULO, P.SEPARADOR_SUFIXO_PARCELA",
                           "  FROM KALDO_FIN.TITULO_RECEBER T",
                           "  LEFT JOIN KALDO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
                           " WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL"};
    // A number counts as taken only within the same company, customer and title species.
    Q_LocalizaTitulo = create<data::Query>("Q_LocalizaTitulo", "Data_Base");
    Q_LocalizaTitulo->sql = {"SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.TITULO_RECEBER",
                             " WHERE NUMERO_TITULO LIKE :NUMERO_TITULO AND CODIGO_EMPRESA = :EMPRESA",
                             "   AND CODIGO_CLIENTE = :CLIENTE AND SEQUENCIAL_ESPECIE_TITULO = :ESPECIE",
                             "   AND SEQUENCIAL_TITULO_RECEBER > 0"};
    // Finds the generated titles from the source title: O is the conversion item that has it as
    // origin, and D gives the destinations of that same conversion. Optional data such as bank,
    // account and cost object is outer joined, so a title without it still comes back. An empty
    // result is what the form reads as "not converted".
    Q_TituloReceberGerado = create<data::Query>("Q_TituloReceberGerado", "Data_Base");
    Q_TituloReceberGerado->sql = {
        "SELECT T.*, T.SEQUENCIAL_TITULO_RECEBER CHAVE, CC.NUMERO_CONTA,",
        "       T.CODIGO_EMPRESA_LOCAL || ' - ' || EL.RAZAO_SOCIAL DESC_EMPRESA_LOCAL,",
        "       T.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL DESC_EMPRESA,",
        "       ET.CODIGO_ESPECIE || ' - ' || ET.DESCRICAO DESC_ESPECIE_TITULO,",
        "       C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL DESC_CLIENTE,",
        "       EM.CODIGO_CLIENTE || ' - ' || EM.RAZAO_SOCIAL DESC_EMITENTE,",
        "       R.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL DESC_AGENTE,",
        "       EP.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO DESC_EMPENHO,",
        "       OC.CODIGO_OBJETO_CUSTO || ' - ' || OC.DESCRICAO DESC_OBJETO_CUSTO,",
        "       EC.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO DESC_ESPECIE_COBRANCA,",
        "       B.CODIGO_BANCO || ' - ' || B.NOME DESC_BANCO,",
        "       CC.NUMERO_CONTA || ' - ' || CC.NOME DESC_CONTA_CORRENTE,",
        "       BC.CODIGO_BANCO || ' - ' || BC.NOME DESC_BANCO_CORRESPONDENTE,",
        "       CR.NUMERO_CONTA || ' - ' || CR.NOME DESC_CONTA_CORRESPONDENTE,",
        "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)) VALOR_ATUALIZADO,",
        "       I.CODIGO_INDICE || ' - ' || I.DESCRICAO DESC_MOEDA, SUBSTR(T.OBSERVACAO, 1, 250) DESC_OBSERVACAO",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "  JOIN KALDO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        "  JOIN KALDO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL",
        "  LEFT JOIN KALDO_FIN.CLIENTE EM ON EM.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CR ON CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT D.SEQUENCIAL_TITULO_DESTINO",
        "          FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER D JOIN KALDO_FIN.ITEM_CONVERSAO_RECEBER O",
        "            ON O.SEQUENCIAL_CONVERSAO = D.SEQUENCIAL_CONVERSAO",
        "         WHERE O.SEQUENCIAL_TITULO_ORIGEM = :sequencial_titulo_receber)",
        " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    // Attached to the open event because ReabreGerado closes and reopens this query repeatedly. A
    // column that is not found is passed over.
    Q_TituloReceberGerado->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
            if (data::Field* f = d.findField(c)) f->setDisplayFormat(",0.00");
        if (data::Field* f = d.findField("MORA_DIARIA")) f->setDisplayFormat(",0.0000");
    };
    Q_VerificaBoleto = create<data::Query>("Q_VerificaBoleto", "Data_Base");
    Q_VerificaBoleto->sql = {"SELECT * FROM KALDO_FIN.TITULO_RECEBER_BOLETO",
                             " WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"};
    Q_SolicitaPlugBoleto = create<data::Query>("Q_SolicitaPlugBoleto", "Data_Base");
    // the print request's type comes from this row, which has none: 0
    Q_SolicitaPlugBoleto->sql = {"SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR, T.ID_INTEGRACAO_PLUGBOLETO, T.NUMERO_TITULO_BANCO",
                                 "  FROM KALDO_FIN.TITULO_RECEBER T",
                                 " WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER"};

    // One button serves both actions; gerado_, set by Estado along with the caption, picks which
    // one runs.
    B_Gravar->onClick = [this] {
        if (gerado_) B_DesfazerClick();
        else B_GravarClick();
    };
    b_detalhe->onClick = [this] { B_DetalhesClick(); };
    b_imprime->onClick = [this] { B_ImprimeClick(); };
    cxRadioGroupValor->onClick = [this] { cxRadioGroupValorClick(); };
    edtContaContabil->onExit = [this] { edtContaContabilExit(); };
    edtEspecieCobranca->onExit = [this] { edtEspecieCobrancaExit(); };
    edtBanco->onEnter = [this] { edtBancoEnter(); };
    edtContaCorrente->onEnter = [this] { edtBancoEnter(); };
    edtBanco->onExit = [this] { edtBancoExit(); };
    edtContaCorrente->onExit = [this] { edtContaCorrenteExit(); };
    btnContaContabil->onClick = [this] { btnContaContabilClick(); };
    btnEspecieCobranca->onClick = [this] { btnEspecieCobrancaClick(); };
    btnBanco->onClick = [this] { btnBancoClick(); };
    btnContaCorrente->onClick = [this] { btnContaCorrenteClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
    created();
}

// A column absent from the dataset reads as null, so datasets with different column sets can feed
// the form and callers handle a single case.
Value TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::origem(const char* campo) const {
    data::Field* f = titulo_.findField(campo);
    return f ? f->value() : Value();
}

// The key of the source title, never that of the generated one; 0 when the column is absent or
// null.
double TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::chave() const {
    return num(origem("SEQUENCIAL_TITULO_RECEBER"));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow() {
    lblCliente->setCaption(codigoNome(origem("CODIGO_CLIENTE"), origem("RAZAO_SOCIAL_CLIENTE")));
    edtContaContabil->setText(texto(origem("CODIGO_EMPENHO")));
    lblDescContaContabil->setCaption(texto(origem("DESCRICAO_EMPENHO")));
    edtEspecieCobranca->setText(texto(origem("ID_ESPECIE_COBRANCA")));
    lblDescEspecieCobranca->setCaption(texto(origem("DESCRICAO_ESPECIE_COBRANCA")));
    // A correspondent bank takes precedence: bank, account and account key then all come from the
    // correspondent columns. The three have to come from the same side, or the key that is saved
    // would not match the number on screen.
    if (origem("BANCO_CORRESPONDENTE").isNull()) {
        edtBanco->setText(texto(origem("CODIGO_BANCO")));
        lblDescBanco->setCaption(texto(origem("NOME_BANCO")));
        edtContaCorrente->setText(texto(origem("NUMERO_CONTA")));
        lblDescContaCorrente->setCaption(texto(origem("NOME_CONTA_CORRENTE")));
        v_sequencial_conta_corrente = num(origem("SEQUENCIAL_CONTA_CORRENTE"));
    } else {
        edtBanco->setText(texto(origem("BANCO_CORRESPONDENTE")));
        lblDescBanco->setCaption(texto(origem("NOME_BANCO_CORRESPONDENTE")));
        edtContaCorrente->setText(texto(origem("NUMERO_CONTA_CORRES")));
        lblDescContaCorrente->setCaption(texto(origem("NOME_CONTA_CORRES")));
        v_sequencial_conta_corrente = num(origem("SEQ_CONTA_CORRESPONDENTE"));
    }
    // Called directly so that the amount appears at once for the option preselected in the
    // constructor.
    cxRadioGroupValorClick();
    const rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    const Value vencimento = origem("DATA_VENCIMENTO");
    // A due date already past is replaced by today: with today 10 March, 5 March becomes 10 March,
    // while 20 March is kept. A null due date also gives today.
    edtDataVencimento->setDate(vencimento.isNull() || hoje.value > data::valueAsDateTime(vencimento).value
                                   ? hoje
                                   : data::valueAsDateTime(vencimento));
    v_numero_titulo = ProximoNumero(chave());
    edtTitulo->setText(v_numero_titulo);
    // a title converted before opens on its conversion, to be undone, never converted twice
    ReabreGerado();
    Estado(!Q_TituloReceberGerado->isEmpty());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormClose() {
    for (data::Query* q : {Q_SolicitaPlugBoleto, Q_VerificaBoleto}) q->close();
}

// The one place that switches between the two states. Details and printing need a generated title,
// so they are enabled only with it.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Estado(bool gerado) {
    gerado_ = gerado;
    B_Gravar->setCaption(gerado ? "&Desfazer" : "&Gravar");
    b_detalhe->setEnabled(gerado);
    b_imprime->setEnabled(gerado);
}

// Index 0 shows the open amount and the other option the updated one; a null amount shows as zero.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick() {
    const Value v = origem(cxRadioGroupValor->itemIndex() == 0 ? "VALOR_ABERTO" : "VALOR_ATUALIZADO");
    edtValor->setText(rtl::formatFloat("###,###,##0.00", num(v)));
}

// Proposes the next free number by following the chain of titles. A source with prefix "123" and
// instalment 1 leads to a proposal for instalment 2; if a title already has that number, its own
// number is split and instalment 3 is proposed, until no title matches.
std::string TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ProximoNumero(double titulo) {
    std::string numero;
    Value atual(titulo);
    // each number found is split in turn; a number already seen ends the search
    for (int volta = 0; volta < 1000; ++volta) {
        Q_NumeroTitulo->close();
        Q_NumeroTitulo->paramByName("SEQUENCIAL").setValue(atual);
        Q_NumeroTitulo->open();
        // A title that can't be read ends the search with the last proposal, which is an empty
        // text on the first round.
        if (Q_NumeroTitulo->isEmpty()) return numero;
        auto partes = receber::SeparaNumeroTitulo(Q_NumeroTitulo->fieldByName("NUMERO_TITULO").asString(),
                                                  Q_NumeroTitulo->fieldByName("SEPARADOR_SUFIXO_PARCELA").asString());
        const long long n = partes.parcela + 1;
        // A number without a prefix is itself the counter: "7" gives instalment 7, so the base of
        // the new number becomes "8".
        const std::string base = rtl::trim(partes.prefixo).empty() ? std::to_string(n) : partes.prefixo;
        std::string proposto = U_KALDO::FormataNumeroTituloReceber(
            base, "", "", int(n), std::int64_t(num(Q_NumeroTitulo->fieldByName("CODIGO_EMPRESA").value())));
        if (!partes.sufixo.empty()) proposto += "/" + partes.sufixo;
        // The same proposal twice in a row means that the search no longer advances.
        if (proposto == numero) return numero;
        numero = proposto;
        Q_LocalizaTitulo->close();
        Q_LocalizaTitulo->paramByName("NUMERO_TITULO").setString(numero);
        Q_LocalizaTitulo->paramByName("EMPRESA").setValue(Q_NumeroTitulo->fieldByName("CODIGO_EMPRESA").value());
        Q_LocalizaTitulo->paramByName("CLIENTE").setValue(Q_NumeroTitulo->fieldByName("CODIGO_CLIENTE").value());
        Q_LocalizaTitulo->paramByName("ESPECIE").setValue(Q_NumeroTitulo->fieldByName("SEQUENCIAL_ESPECIE_TITULO").value());
        Q_LocalizaTitulo->open();
        if (Q_LocalizaTitulo->isEmpty()) return numero;
        // The next round starts from the title holding the number, which is why the chain is
        // followed by key and not by counting alone.
        atual = Q_LocalizaTitulo->fieldByName("SEQUENCIAL_TITULO_RECEBER").value();
    }
    return numero;
}

// Runs a lookup in the shared search form and returns the value of the chosen column, counted from
// 1. With "Descrição" first and "Código" second, coluna = 2 returns the code. Without a search
// form the result is null, which the callers treat as nothing chosen, leaving their fields
// untouched.
Value TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::pesquisa(
    const std::string& sql, int coluna, std::initializer_list<std::pair<const char*, Value>> binds) {
    if (!F_PesquisaGlobal) return {};
    F_PesquisaGlobal->Query->sql.setText(sql);
    // The parameters belong to the SQL text, so they can be set only after the text has been
    // assigned.
    for (const auto& [nome, v] : binds) F_PesquisaGlobal->Query->paramByName(nome).setValue(v);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

// Never returns: after the message the silent abort ends the event handler, and callers depend on
// that to skip what follows their check. The focus is moved before the throw, as nothing after it
// would run.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::recusa(const std::string& texto, ui::Control* foco) {
    ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

/// @name Lookups and their checks

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaContabilClick() {
    std::string sql =
        "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM KALDO_GER.EMPENHO E"
        " JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
        " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('R', 'I')";
    // The extra condition goes in before the ORDER BY, and the EMPRESA value is bound below only
    // when this condition is part of the text.
    if (planoUnificado_ == 1) sql += receber::SqlContaContabilDaEmpresa();
    sql += " ORDER BY 2";
    Value v = planoUnificado_ == 1 ? pesquisa(sql, 2, {{"EMPRESA", origem("CODIGO_EMPRESA")}}) : pesquisa(sql, 2);
    if (v.isNull()) return;
    edtContaContabil->setText(texto(v));
    // Setting the text in code is not leaving the field, so the exit method is called to load the
    // description and apply its checks.
    edtContaContabilExit();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit() {
    const std::string codigo = rtl::trim(edtContaContabil->text());
    // The account may be left blank; saving then passes it to the database as null.
    if (codigo.empty()) return;
    // Text that isn't a number is looked up as code 0 instead of raising a conversion error.
    auto e = abre({"SELECT DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :C"},
                  {{"C", Value(rtl::strToFloatDef(codigo, 0))}});
    lblDescContaContabil->setCaption(e->isEmpty() ? std::string() : e->fieldByName("DESCRICAO").asString());
    // the title window's cost-object rule follows the ledger account
    if (planoUnificado_ == 1 && janela_) janela_->verifica_conta_contabil(codigo);
    // under the unified chart only a ledger account of the title's company counts
    const bool conta = planoUnificado_ != 1 ||
                       !valor({"SELECT 1 FROM KALDO_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = :C" +
                               receber::SqlContaContabilDaEmpresa()},
                              {{"C", Value(rtl::strToFloatDef(codigo, 0))}, {"EMPRESA", origem("CODIGO_EMPRESA")}})
                            .isNull();
    // An unknown code and, under the unified chart, an account of another company both count as
    // inactive, so they get the first of the two refusals.
    const bool ativo = conta && !e->isEmpty() && e->fieldByName("ATIVO").asInteger() == 1;
    const bool financeiro = !e->isEmpty() && e->fieldByName("TIPO_EMPENHO_FINANCEIRO").asInteger() == 1;
    // Both branches apply the same two tests in the same order; only the wording differs, ledger
    // account or empenho.
    if (planoUnificado_ == 1) {
        if (!ativo) recusa("Conta Contábil Desativada!!", edtContaContabil);
        if (!financeiro) recusa("Conta Contábil não ativada para Financeiro!!", edtContaContabil);
    } else {
        if (!ativo) recusa("Empenho Desativado!!", edtContaContabil);
        if (!financeiro) recusa("Empenho não ativado para Financeiro!!", edtContaContabil);
    }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnEspecieCobrancaClick() {
    Value v = pesquisa("SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM KALDO_FIN.ESPECIE_COBRANCA"
                       " ORDER BY 2",
                       1);
    if (v.isNull()) return;
    edtEspecieCobranca->setText(texto(v));
    edtEspecieCobrancaExit();
}

// Applies the collection species: it loads the description, clears the bank account and decides
// whether the bank can still be chosen.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit() {
    const std::string codigo = rtl::trim(edtEspecieCobranca->text());
    // The bank field and its lookup button are locked together, since either one alone would still
    // let the bank be changed.
    auto trava = [&](bool t) {
        edtBanco->setEnabled(!t);
        edtBanco->setColor(t ? ui::clBtnFace : ui::clWindow);
        btnBanco->setEnabled(!t);
    };
    // A blank species returns before the account is cleared, so bank, account and lock stay as
    // they were.
    if (codigo.empty()) {
        lblDescEspecieCobranca->setCaption("< Todos >");
        return;
    }
    auto e = abre({"SELECT DESCRICAO, TIPO, CODIGO_BANCO FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :C"},
                  {{"C", Value(rtl::strToFloatDef(codigo, 0))}});
    lblDescEspecieCobranca->setCaption(e->isEmpty() ? std::string() : e->fieldByName("DESCRICAO").asString());
    // another species may collect through another bank: the bank account is chosen again
    edtContaCorrente->setText("");
    lblDescContaCorrente->setCaption("");
    v_sequencial_conta_corrente = 0;
    const bool cobranca = !e->isEmpty() && rtl::trim(e->fieldByName("TIPO").asString()) == "CO";
    // For type "CO" the bank comes from the species and can't be edited. A title with a
    // correspondent bank is exempt and keeps the bank on the form open to choice.
    if (cobranca && origem("BANCO_CORRESPONDENTE").isNull()) {
        edtBanco->setText(e->fieldByName("CODIGO_BANCO").asString());
        // The order matters: the exit method compares the new bank with OldCodBanco and may fill
        // in that bank's account, and the enter method then remembers the new bank. Reversed, the
        // two would be equal and no account would be proposed.
        edtBancoExit();
        edtBancoEnter();
        trava(true);
    } else {
        trava(false);
    }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnBancoClick() {
    Value v = pesquisa("SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO ORDER BY 1", 2);
    if (v.isNull()) return;
    edtBanco->setText(texto(v));
    edtBancoExit();
}

// Remembers the bank so that edtBancoExit can tell a real change from merely passing through the
// field. It also runs on entering the account field, from where the bank shown counts as the known
// one.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter() {
    OldCodBanco = rtl::strToFloatDef(rtl::trim(edtBanco->text()), 0);
}

// Checks the bank and, when it has changed, proposes that bank's default account.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit() {
    const double banco = rtl::strToFloatDef(rtl::trim(edtBanco->text()), 0);
    // Blank text, a zero and text that isn't a number all end here without a refusal;
    // B_GravarClick checks the bank again before saving.
    if (banco == 0) {
        lblDescBanco->setCaption("");
        return;
    }
    const Value nome = valor({"SELECT NOME FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :B"}, {{"B", Value(banco)}});
    if (nome.isNull()) recusa("Banco inválido! Verifique!", edtBanco);
    lblDescBanco->setCaption(texto(nome));
    NewCodBanco = banco;
    // The default account is proposed only when the setting is 1 and the bank differs from the
    // remembered one. Going from bank 10 to bank 20 fills it in; leaving the field with 10 still
    // in it keeps the account already chosen.
    if (num(U_KALDO::ConfigValue("conta_corrente_titulo_receber")) != 1 || NewCodBanco == OldCodBanco) return;
    auto c = abre({"SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME",
                   "  FROM KALDO_FIN.BANCO B JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE",
                   " WHERE B.CODIGO_BANCO = :B" + kRestricaoLocal},
                  {{"B", Value(banco)}, {"LOCAL", Value(empresaLocal_ == 1 ? 1 : 0)}, {"EMPRESA", origem("CODIGO_EMPRESA")}});
    // A bank without a usable default account leaves the account fields as they are.
    if (c->isEmpty() || rtl::trim(c->fieldByName("NUMERO_CONTA").asString()).empty()) return;
    v_sequencial_conta_corrente = num(c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
    edtContaCorrente->setText(c->fieldByName("NUMERO_CONTA").asString());
    lblDescContaCorrente->setCaption(c->fieldByName("NOME").asString());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaCorrenteClick() {
    // The search returns column 5, the account's key, because the same account number can occur
    // more than once. Number and name are then read back by that key.
    Value v = pesquisa("SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", A.CODIGO_BANCO \"Banco\", A.CODIGO_AGENCIA \"Agência\","
                       " C.SEQUENCIAL_CONTA_CORRENTE \"ID\" FROM KALDO_FIN.CONTA_CORRENTE C"
                       " JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
                       " WHERE A.CODIGO_BANCO = :BANCO" + kRestricaoLocal + " ORDER BY 2",
                       5,
                       {{"BANCO", Value(rtl::strToFloatDef(rtl::trim(edtBanco->text()), 0))},
                        {"LOCAL", Value(empresaLocal_ == 1 ? 1 : 0)},
                        {"EMPRESA", origem("CODIGO_EMPRESA_LOCAL")}});
    if (v.isNull()) return;
    auto c = abre({"SELECT NUMERO_CONTA, NOME FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C"}, {{"C", v}});
    v_sequencial_conta_corrente = num(v);
    edtContaCorrente->setText(c->isEmpty() ? std::string() : c->fieldByName("NUMERO_CONTA").asString());
    lblDescContaCorrente->setCaption(c->isEmpty() ? std::string() : c->fieldByName("NOME").asString());
}

// Resolves a typed account number to its key within the current bank. One match is taken, none
// clears the key, and several open the search so that the user picks one.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit() {
    const std::string numero = rtl::trim(edtContaCorrente->text());
    auto limpa = [this] {
        v_sequencial_conta_corrente = 0;
        lblDescContaCorrente->setCaption("");
    };
    // Blank text, and text that doesn't read as a number other than zero, drop the key without a
    // query.
    if (numero.empty() || rtl::strToFloatDef(numero, 0) == 0) return limpa();
    try {
        const Value banco(rtl::strToFloatDef(rtl::trim(edtBanco->text()), 0));
        auto c = abre({"SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NOME FROM KALDO_FIN.CONTA_CORRENTE C",
                       "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                       " WHERE C.NUMERO_CONTA = :N AND A.CODIGO_BANCO = :B" + kRestricaoLocal,
                       " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE"},
                      {{"N", Value(numero)},
                       {"B", banco},
                       {"LOCAL", Value(empresaLocal_ == 1 ? 1 : 0)},
                       {"EMPRESA", origem("CODIGO_EMPRESA_LOCAL")}});
        // Below two rows there is nothing to choose: the result is either empty or the single
        // account.
        if (c->recordCount() < 2) {
            if (c->isEmpty()) return limpa();
            v_sequencial_conta_corrente = num(c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
            lblDescContaCorrente->setCaption(c->fieldByName("NOME").asString());
            return;
        }
        ui::messageDlg("Existem várias contas correntes com o número informado..\r Informe a conta corrente desejada na "
                       "pesquisa a seguir!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        // The key is zeroed before the search opens, so a zero afterwards shows that the user
        // cancelled.
        limpa();
        btnContaCorrenteClick();
        // a cancelled search leaves no account number without its account
        if (v_sequencial_conta_corrente == 0) edtContaCorrente->setText("");
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        // Any other failure is treated as an account not found, so a key from an earlier choice
        // can't remain beside a number that was not resolved.
        limpa();
    }
}

/// @name Generating, undoing, details and the boleto

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick() {
    const Value banco(rtl::strToFloatDef(rtl::trim(edtBanco->text()), 0));
    if (valor({"SELECT COUNT(*) FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :B"}, {{"B", banco}}).isNull() ||
        num(valor({"SELECT COUNT(*) FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :B"}, {{"B", banco}})) == 0)
        recusa("Banco inválido! Verifique!", edtBanco);
    // The account must exist under the bank entered, not merely exist; an account of another bank
    // gives a count of 0 and is refused.
    const Value conta = valor({"SELECT COUNT(*) FROM KALDO_FIN.CONTA_CORRENTE C",
                               "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                               " WHERE C.NUMERO_CONTA = :N AND A.CODIGO_BANCO = :B" + kRestricaoLocal},
                              {{"N", Value(rtl::trim(edtContaCorrente->text()))},
                               {"B", banco},
                               {"LOCAL", Value(empresaLocal_ == 1 ? 1 : 0)},
                               {"EMPRESA", origem("CODIGO_EMPRESA_LOCAL")}});
    if (num(conta) == 0) recusa("Número da conta inválido ou não pertence ao Banco! Verifique!", edtContaCorrente);
    // Blank becomes null so the procedure can tell "not given" from a code, while text that isn't
    // a number becomes 0.
    auto valorOuNulo = [](const std::string& t) {
        const std::string s = rtl::trim(t);
        return s.empty() ? Value() : Value(rtl::strToFloatDef(s, 0));
    };
    try {
        // The block commits by itself, so the conversion is permanent once this call returns; if
        // the procedure raises an error, the COMMIT is not reached. The kind of value goes as "VA"
        // for the open amount and "VT" for the updated one, and the amount on screen is not sent.
        U_KALDO::detail::executa(
            {"BEGIN",
             "  kaldo_fin.pkg_titulo_receber.gera_titulo_complementar(:p_sequencial_titulo_receber, :p_numero_titulo,",
             "    :p_conta_contabil, :p_especie_cobranca, :p_banco, :p_conta_corrente, :p_data_vencimento,",
             "    :p_origem_processo, :p_tipo_valor);",
             "  COMMIT;",
             "END;"},
            {{"p_sequencial_titulo_receber", Value(chave())},
             {"p_numero_titulo", Value(rtl::trim(edtTitulo->text()))},
             {"p_conta_contabil", valorOuNulo(edtContaContabil->text())},
             {"p_especie_cobranca", valorOuNulo(edtEspecieCobranca->text())},
             {"p_banco", banco},
             {"p_conta_corrente", Value(v_sequencial_conta_corrente)},
             {"p_data_vencimento", Value(edtDataVencimento->dateOr().dateOnly())},
             {"p_origem_processo", Value(v_origem_processo)},
             {"p_tipo_valor", Value(std::string(cxRadioGroupValor->itemIndex() == 0 ? "VA" : "VT"))}});
    } catch (const data::DatabaseError& e) {
        // the database's refusal (converted meanwhile, nothing open): told, nothing kept
        data::Database::byName("Data_Base").rollbackActive();
        // When no separate message can be taken from the error text, the original exception goes
        // on unchanged instead of being reduced to a warning.
        const std::string motivo = U_KALDO::MensagemErroPkg(e.what());
        if (motivo.empty() || motivo == e.what()) throw;
        ui::messageDlg(motivo, ui::MsgType::Warning, ui::Buttons_OK);
        // The title may have been converted elsewhere in the meantime. Reading again lets the form
        // switch to undo in that case, before the abort ends the click.
        ReabreGerado();
        Estado(!Q_TituloReceberGerado->isEmpty());
        throw rtl::Abort();
    }
    ReabreGerado();
    // Without a generated title no success is announced and the form stays ready to save.
    if (Q_TituloReceberGerado->isEmpty()) return;
    ui::messageDlg("Conversão realizada com sucesso! Gerado a Chave " +
                       Q_TituloReceberGerado->fieldByName("SEQUENCIAL_TITULO_RECEBER").asString(),
                   ui::MsgType::Information, ui::Buttons_OK);
    Estado(true);
}

// Undoes the conversion after a confirmation, unless a boleto is already recorded for the
// generated title.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_DesfazerClick() {
    if (ui::messageDlg("Deseja realmente desfazer a Conversão do Título?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Read again so that the boleto check below looks at the title as it is now, not as it was
    // when the form opened.
    ReabreGerado();
    if (!Q_TituloReceberGerado->isEmpty()) {
        Q_VerificaBoleto->close();
        Q_VerificaBoleto->paramByName("sequencial_titulo_receber")
            .setValue(Q_TituloReceberGerado->fieldByName("SEQUENCIAL_TITULO_RECEBER").value());
        Q_VerificaBoleto->open();
        if (!Q_VerificaBoleto->isEmpty()) {
            ui::messageDlg("Operação não permitida o boleto já foi impresso!", ui::MsgType::Error, ui::Buttons_OK);
            return;
        }
    }
    // The procedure receives the key of the source title, whereas the check above used the
    // generated one. As with saving, the block holds its own commit.
    U_KALDO::detail::executa(
        {"BEGIN kaldo_fin.pkg_titulo_receber.exclui_titulo_complementar(:p_sequencial_titulo_receber); COMMIT; END;"},
        {{"p_sequencial_titulo_receber", Value(chave())}});
    ReabreGerado();
    // If a generated title is still found, no success is shown and the button keeps offering the
    // undo.
    if (!Q_TituloReceberGerado->isEmpty()) return;
    ui::messageDlg("Conversão desfeita com sucesso!", ui::MsgType::Information, ui::Buttons_OK);
    Estado(false);
}

// Must be called after anything that can create or remove the conversion, since the callers judge
// the state by whether this query is empty. It is keyed by the source title and closed first so
// that the rows are really fetched again.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ReabreGerado() {
    Q_TituloReceberGerado->close();
    Q_TituloReceberGerado->paramByName("sequencial_titulo_receber").setFloat(chave());
    Q_TituloReceberGerado->open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_DetalhesClick() {
    if (!b_detalhe->enabled()) return;
    ReabreGerado();
    // The details window works on this form's own query, so the query has to stay open while the
    // window is shown.
    ui::Released<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza> d(
        new TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(this, *Q_TituloReceberGerado));
    d->showModal();
}

// A generated title with a recorded boleto is issued again without questions; one without it goes
// through the boleto dialog, which asks for date, justification and value.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_ImprimeClick() {
    if (!b_imprime->enabled()) return;
    const Value empresa = origem("CODIGO_EMPRESA");
    const Value parametro = valor({"SELECT DESCONTO_ABATIMENTO_BOLETO FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E"},
                                  {{"E", empresa}});
    ReabreGerado();
    if (Q_TituloReceberGerado->isEmpty()) return;
    const double gerado = num(Q_TituloReceberGerado->fieldByName("SEQUENCIAL_TITULO_RECEBER").value());
    Q_VerificaBoleto->close();
    Q_VerificaBoleto->paramByName("sequencial_titulo_receber").setFloat(gerado);
    Q_VerificaBoleto->open();
    if (!Q_VerificaBoleto->isEmpty()) {
        const std::string remessa =
            TipoRemessaConta(Q_TituloReceberGerado->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
        ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(this));
        motor->Empresa = num(empresa);
        // The same split as in the boleto dialog: accounts of type PM or PA go through the web
        // service, the others reprint through the engine.
        if (remessa != "PM" && remessa != "PA") {
            motor->ImprimeBoletoGerado(gerado, true);
            return;
        }
        // the boleto web service: the title registered again and its boleto printed
        U_KALDO::LimpaClausulaIn(10);
        // The list must hold just this title before abreRegistro is called, as setSequencialTitulo
        // arranges it in the dialog.
        U_KALDO::InsereClausulaIn(10, Value(gerado));
        // No choices are asked on this path: value option 0 and today's date are used.
        motor->abreRegistro("M", 0, U_KALDO::ServerDateTime().dateOnly(), " ORDER BY t.sequencial_titulo_receber ");
        EnviarBoletosPlugBoleto(*motor->Q_Impressao_Boleto_Laser, motor->Q_Observacao_Banco, nullptr);
        Q_SolicitaPlugBoleto->close();
        Q_SolicitaPlugBoleto->paramByName("TITULO_RECEBER").setFloat(gerado);
        Q_SolicitaPlugBoleto->open();
        ImprimirBoletosLotePlugBoleto(*Q_SolicitaPlugBoleto, "Print", nullptr, "");
        return;
    }
    const Value correspondente = Q_TituloReceberGerado->fieldByName("SEQ_CONTA_CORRESPONDENTE").value();
    // The correspondent account wins when there is one, in line with the precedence FormShow gives
    // it.
    const Value conta =
        correspondente.isNull() ? Q_TituloReceberGerado->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value() : correspondente;
    ui::Released<TF_Titulo_Receber_Novo_Detalhe_Boleto> d(new TF_Titulo_Receber_Novo_Detalhe_Boleto(this));
    // A failed check ends here, before the dialog has been shown.
    if (!U_KALDO::VerificaHomologacaoBoleto(Q_TituloReceberGerado->fieldByName("NUMERO_CONTA").asString(), true,
                                            std::int64_t(num(Q_TituloReceberGerado->fieldByName("ID_ESPECIE_COBRANCA").value())),
                                            std::int64_t(num(conta))))
        return;
    // The title has to be set before the window opens, because the dialog's FormShow looks up the
    // e-mail setting by it.
    d->setSequencialTitulo(gerado);
    // A company parameter of 1 locks the date and value choices; a null or absent parameter reads
    // as 0 and leaves them open.
    d->habilitaOpcaoValorDocumento(num(parametro) == 1);
    d->showModal();
}
