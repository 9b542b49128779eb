/*
 * Creates a chosen number of payable titles by copying the editor's current one inside the
 * database. The editor calls Prepara, the show resets the remaining choices, and the radio groups
 * decide which inputs are visible. B_OKClick then loops: it works out the due date, draws a key,
 * settles the value and number, checks for a duplicate, and writes the title followed by its cost
 * lines. The source is read throughout from the editor's Q_TituloPagar, so that dataset has to
 * stay on the same row while the loop runs.
 */
#include "payables/U_GerarParcelasContasPagar.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/Regras.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

// The instalment: a copy of the source row with its own key, dates, value, number and origin.
const std::initializer_list<std::string> kInsereParcela{
    "/*PRG #6123*/ BEGIN",
    "  INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA,",
    "    DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA,",
    "    CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA,",
    "    JUROS_MULTA, JUROS_MORA, ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE,",
    "    CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR,",
    "    DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO,",
    "    DIGITO_CODIGO_BARRA, NOSSO_NUMERO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM,",
    "    CODIGO_USUARIO, USUARIO_CRIACAO, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL)",
    "  SELECT :NOVO, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,",
    "    SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,",
    "    CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO,",
    "    VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR,",
    "    CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC,",
    "    TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO,",
    "    TO_DATE(:DATA, 'DD/MM/YYYY'), TO_DATE(:DATA, 'DD/MM/YYYY'), :VALOR, :NUMERO, :ORIGEM, UID, USER,",
    "    DECODE(:ORIGEM, 'P', :EMISSAO, DATA_EMISSAO), DECODE(:ORIGEM, 'P', :LOCAL, CODIGO_EMPRESA_LOCAL)",
    "    FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL;",
    "  COMMIT;",
    "END;"};

} // namespace

// Holds the editor by reference and reads its list in most handlers, so the editor must outlive
// this form.
TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor)
    : TF_Single_Form(owner), editor_(editor) {
    setName("F_GerarParcelasContasPagar");
    setCaption("Gerar Parcelas Contas Pagar");
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Client);
    Label1 = create<ui::Label>("Label1", Panel1, "Parcelas");
    Edit1 = create<ui::Edit>("Edit1", Panel1);
    LabelValorParcela = create<ui::Label>("LabelValorParcela", Panel1, "Valor Parcela");
    LabelValorParcela->setVisible(false);
    LabelValorParcela->setRetainsPlace(true);   // shown on leaving the count, moving nothing
    Label7 = create<ui::Label>("Label7", Panel1, "");
    Label5 = create<ui::Label>("Label5", Panel1, "Saldo");
    Label6 = create<ui::Label>("Label6", Panel1, "Nota");
    Label8 = create<ui::Label>("Label8", Panel1, "Valor Nota");
    DBText1 = create<ui::DbLabel>("DBText1", Panel1);
    AdrockRadioGroup1 = create<ui::RadioGroup>("AdrockRadioGroup1", Panel1, "Vencimento");
    // The item index is cast to pagar::RegraVencimento in B_OKClick and compared with 0, 1 and 2
    // in AdrockRadioGroup1Click, so changing the order of the items means changing both.
    AdrockRadioGroup1->setItems({"Data Fixa", "Dia Fixo", "Projeção Dias"});
    cxDateEdit1 = create<ui::DateEdit>("cxDateEdit1", Panel1);
    Label9 = create<ui::Label>("Label9", Panel1, "Dias");
    Edit2 = create<ui::Edit>("Edit2", Panel1);
    Edit2->setText("30");
    edtDiaFixo = create<ui::Edit>("edtDiaFixo", Panel1);
    edtDiaFixo->setNumbersOnly(true);
    cxRadioGroup1 = create<ui::RadioGroup>("cxRadioGroup1", Panel1, "Origem");
    // Index 1 is what the handlers test for a forecast; index 0 keeps the source's origin.
    cxRadioGroup1->setItems({"Manter  Origem", "Previsão"});
    Panel2 = create<ui::Panel>("Panel2", Panel1);
    create<ui::Label>("LabelLocal", Panel2, "Local");
    EditEmpresaLocal = create<ui::Edit>("EditEmpresaLocal", Panel2);
    B_Local = create<ui::Button>("B_Local", Panel2, "...");
    B_Local->setKind(ui::ButtonKind::Speed);
    Label10 = create<ui::Label>("Label10", Panel2, "");
    create<ui::Label>("LabelEmissao", Panel2, "Emissão");
    cxDateEdit2 = create<ui::DateEdit>("cxDateEdit2", Panel2);
    // Holds the two inputs that only a forecast needs, so it stays hidden until that origin is
    // chosen.
    Panel2->setVisible(false);

    B_OK->onClick = [this] { B_OKClick(); };
    Edit1->onExit = [this] { Edit1Exit(); };
    AdrockRadioGroup1->onClick = [this] { AdrockRadioGroup1Click(); };
    cxRadioGroup1->onClick = [this] { cxRadioGroup1Click(); };
    B_Local->onClick = [this] { B_LocalClick(); };
    EditEmpresaLocal->onExit = [this] { EditEmpresaLocalExit(); };
    EditEmpresaLocal->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        B_Local->click();
    };
    onShow = [this] { FormShow(); };
}

void TF_GerarParcelasContasPagar::Prepara(double valor, std::optional<rtl::DateTime> vencimentoOriginal) {
    Edit1->setText("1");
    Label7->setCaption(rtl::formatFloat("##,###,##0.00", valor));
    // This date is the starting point for the projection too, not just for the fixed date, so it
    // is set although index 2 is chosen below. Without an original due date it is left empty.
    cxDateEdit1->setDate(vencimentoOriginal);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label5, Label8, Label6, DBText1}) c->setVisible(false);
    AdrockRadioGroup1->setItemIndex(2);
}

void TF_GerarParcelasContasPagar::FormShow() {
    int n;
    // Normalises a count that parses, so "03" becomes "3"; text that is not a number is left as it
    // stands.
    if (rtl::tryStrToInt(rtl::trim(Edit1->text()), n)) Edit1->setText(rtl::formatFloat("####", n));
    // Cleared at each show so that a key from an earlier run is not taken for one of this run.
    v_new_sequencial = 0;
    cxRadioGroup1->setItemIndex(0);
    Panel2->setVisible(false);
}

// Refuses only a blank count. Whether the text is a number is settled by strToInt in B_OKClick.
void TF_GerarParcelasContasPagar::Edit1Exit() {
    if (rtl::trim(Edit1->text()).empty()) {
        ui::messageDlg("Digite a quantidade de parcelas !", ui::MsgType::Error, ui::Buttons_OK);
        if (Edit1->canFocus()) Edit1->setFocus();
        // Abort comes after the focus is put back and keeps the value label below from being
        // shown.
        throw rtl::Abort();
    }
    LabelValorParcela->setVisible(true);
}

// Shows the input that belongs to the chosen rule and hides the others. Hiding cxDateEdit1 does
// not clear it: B_OKClick reads its date under each rule.
void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click() {
    int i = AdrockRadioGroup1->itemIndex();
    cxDateEdit1->setVisible(i == 0);
    // Choosing the fixed date reloads the source's original due date over whatever was typed. The
    // active() test comes first because the fields can only be read from an open query.
    if (i == 0 && editor_.Lista().Q_TituloPagar->active())
        cxDateEdit1->setDate(editor_.Lista().Q_TituloPagar->fieldByName("DATA_VENCIMENTO_ORIGINAL").isNull()
                                 ? std::nullopt
                                 : std::optional(editor_.Lista().Q_TituloPagar->fieldByName("DATA_VENCIMENTO_ORIGINAL").asDateTime()));
    Edit2->setVisible(i == 2);
    Label9->setVisible(i == 2);
    edtDiaFixo->setVisible(i == 1);
}

// Choosing the forecast fills the local company and the issue date from the source title, as
// values the user may change. Going back only hides the panel; choosing it again overwrites what
// was typed.
void TF_GerarParcelasContasPagar::cxRadioGroup1Click() {
    bool previsao = cxRadioGroup1->itemIndex() == 1;
    Panel2->setVisible(previsao);
    if (!previsao) return;
    data::Query& t = *editor_.Lista().Q_TituloPagar;
    EditEmpresaLocal->setText(t.fieldByName("CODIGO_EMPRESA_LOCAL").asString());
    // Setting the text does not leave the edit, so the company name is fetched by a direct call.
    EditEmpresaLocalExit();
    cxDateEdit2->setDate(t.fieldByName("DATA_EMISSAO").isNull() ? std::nullopt
                                                               : std::optional(t.fieldByName("DATA_EMISSAO").asDateTime()));
}

// Offers only the companies listed in EMPRESAS_PERMITIDAS. A null result means nothing was chosen
// and leaves the typed code as it was.
void TF_GerarParcelasContasPagar::B_LocalClick() {
    if (EditEmpresaLocal->canFocus()) EditEmpresaLocal->setFocus();
    Value v = PesquisaGlobal2().Open("/*PRG #6123*/ SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" "
                                      "FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
                                      "(SELECT CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS)",
                                      1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    EditEmpresaLocal->setText(data::valueAsString(v));
    EditEmpresaLocalExit();
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit() {
    if (rtl::trim(EditEmpresaLocal->text()).empty()) return;
    // Looks up the name for the trimmed code, the same trimming B_OKClick applies before it stores
    // the company.
    Label10->setCaption(data::valueAsString(valor({"/*PRG #6123*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA",
                                                   " WHERE CODIGO_EMPRESA = :E"},
                                                  {{"E", Value(rtl::trim(EditEmpresaLocal->text()))}})));
}

// The lines keep their own values, and the whole difference lands on the last in key order. With
// source lines of 60 and 40 and a total of 120, the copies are 60 and 40 + (120 - 100) = 60. The
// row count is read beforehand so that the loop can tell which line is last. A title that already
// has cost lines is left alone, and a source with none yields none. The block commits by itself.
void TF_GerarParcelasContasPagar::CopiaRateioCusto(double total, double novo, const Value& origem) {
    executa({"/*PRG #6123*/ DECLARE",
             "  v_existe NUMBER; v_soma NUMBER; v_qtd NUMBER; v_n NUMBER := 0; v_valor NUMBER;",
             "BEGIN",
             "  SELECT COUNT(*) INTO v_existe FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :NOVO;",
             "  IF v_existe = 0 THEN",
             "    SELECT NVL(SUM(VALOR), 0), COUNT(*) INTO v_soma, v_qtd FROM KALDO_FIN.CUSTO_TITULO_PAGAR",
             "     WHERE SEQUENCIAL_TITULO_PAGAR = :ORIGEM;",
             "    FOR r IN (SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO, VALOR",
             "                FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :ORIGEM",
             "               ORDER BY ID_CUSTO_TITULO_PAGAR) LOOP",
             "      v_n := v_n + 1;",
             "      v_valor := r.VALOR;",
             "      IF v_n = v_qtd THEN",
             "        v_valor := r.VALOR + (:TOTAL - v_soma);",
             "      END IF;",
             "      INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO,",
             "        CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO)",
             "      VALUES (KALDO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :NOVO, r.CODIGO_OBJETO_CUSTO, r.CODIGO_EMPENHO, v_valor,",
             "        r.ORIGEM, r.ID_HISTORICO);",
             "    END LOOP;",
             "  END IF;",
             "  COMMIT;",
             "END;"},
            {{"NOVO", Value(novo)}, {"ORIGEM", origem}, {"TOTAL", Value(total)}});
}

// Each instalment is a copy of the source title, written and committed on its own: a stop half
// way keeps those made before it.
void TF_GerarParcelasContasPagar::B_OKClick() {
    // Parsed before the question is asked, so a count that is not a number raises before anything
    // is saved or created.
    int n = rtl::strToInt(rtl::trim(Edit1->text()));
    if (ui::messageDlg("Confirma a criação das parcelas?", ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes) {
        if (Edit1->canFocus()) Edit1->setFocus();
        return;
    }
    data::Query& t = *editor_.Lista().Q_TituloPagar;
    bool editando = t.state() == data::DatasetState::Edit || t.state() == data::DatasetState::Insert;
    // The instalments are copied from the table, not from the dataset, so pending edits have to be
    // saved first or the copies would carry the old values. This is done only while the title is
    // being edited, AtivaOuDesativa is 1 and DATA_BAIXA is empty.
    if (editor_.AtivaOuDesativa == 1 && t.fieldByName("DATA_BAIXA").isNull() && editando) editor_.Grava();
    double v = t.fieldByName("VALOR").isNull() ? 0 : t.fieldByName("VALOR").asFloat();
    // An index below 0 means no rule is selected; it falls back to 2, the choice Prepara makes.
    auto regra = pagar::RegraVencimento(AdrockRadioGroup1->itemIndex() < 0 ? 2 : AdrockRadioGroup1->itemIndex());
    // Kept as text because kInsereParcela receives it that way and parses it as DD/MM/YYYY;
    // dateToStr must produce that layout.
    std::string d = cxDateEdit1->date() ? rtl::dateToStr(*cxDateEdit1->date()) : std::string();
    rtl::DateTime base;
    bool previsao = cxRadioGroup1->itemIndex() == 1;
    pagar::NumeroParcelado partes;
    long long contador = 0;
    for (int i = 1; i <= n; ++i) {
        // The date builds on the one before it, and the first instalment is already moved.
        // Starting from day D with 30 days, three instalments fall on D+30, D+60 and D+90. The
        // fixed date rule matches neither branch, so its instalments share one due date.
        if (regra == pagar::RegraVencimento::ProjecaoDias) {
            d = rtl::dateToStr(rtl::DateTime(rtl::strToDate(d).value + rtl::strToInt(rtl::trim(Edit2->text()))));
        } else if (regra == pagar::RegraVencimento::DiaFixo) {
            // The starting date is saved on the first pass because d is overwritten each time;
            // later dates are worked out from this base and the instalment number, not from the
            // previous date.
            if (i == 1) base = rtl::strToDate(d);
            d = rtl::dateToStr(pagar::VencimentoParcela(regra, base, base, i, 0));
        }
        std::string origemParcela = previsao ? "P" : t.fieldByName("ORIGEM").asString();
        editor_.Verifica_Rateio();
        // These start as the source's own values. They matter when the source is itself of origin
        // 'P' and its origin is kept: the insert then takes the two binds, which must equal the
        // source's.
        Value emissao = t.fieldByName("DATA_EMISSAO").value(), local = t.fieldByName("CODIGO_EMPRESA_LOCAL").value();
        // The loop does not change these inputs, so a missing one stops the first pass, before an
        // instalment is written.
        if (previsao) {
            if (rtl::trim(EditEmpresaLocal->text()).empty()) {
                ui::messageDlg("É necessário informar a Empresa Local!  ", ui::MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
            if (!cxDateEdit2->date()) {
                ui::messageDlg("É necessário informar data de Emissão!  ", ui::MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
            if (Panel2->visible()) {
                emissao = Value(*cxDateEdit2->date());
                local = Value(rtl::strToInt64(rtl::trim(EditEmpresaLocal->text())));
            }
        }
        // Drawn from the sequence before the duplicate check, so a refused instalment leaves a gap
        // in the keys.
        v_new_sequencial = double(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR"));
        Value origem = t.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
        // Runs before the last instalment is inserted, and the earlier ones are already committed
        // and therefore counted. For an invoice of 1000 and a source title of 300 split into
        // three, the source and two copies add up to 900, so the third is created with 100.
        if (origemParcela != "P" && i == n) {
            // what the source's purchase invoice still lacks, the instalments made so far included
            auto resto = abre({"/*PRG #6123*/ SELECT NVL(N.VALOR_TOTAL - SUM(T.VALOR), 0)",
                               "  FROM KALDO_MAT.NOTA_ENTRADA N",
                               "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
                               " WHERE N.SEQUENCIAL_NOTA_ENTRADA = (SELECT S.SEQUENCIAL_NOTA_ENTRADA FROM KALDO_FIN.TITULO_PAGAR S",
                               "         WHERE S.SEQUENCIAL_TITULO_PAGAR = :S)",
                               " GROUP BY N.VALOR_TOTAL"},
                              {{"S", origem}});
            // No row comes back when the source has no purchase invoice. In that case, or when
            // nothing is lacking, the last instalment keeps the source's value.
            if (!resto->isEmpty() && resto->field(0).asFloat() > 0) {
                v = resto->field(0).asFloat();
                Label7->setCaption(rtl::formatFloat("0.00", v));
            }
        }
        // The source's number is read and split once. Later passes only raise the counter, so the
        // numbers within a run follow one another.
        if (i == 1) {
            partes = pagar::SeparaNumeroParcela(data::valueAsString(
                valor({"/*PRG #6123*/ SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                      {{"S", origem}})));
            contador = pagar::PrimeiroContador(partes);
        } else {
            ++contador;
        }
        v_numero_titulo = pagar::NumeroDaParcela(partes, contador);
        // A title counts as a duplicate when number, company, kind and supplier all agree.
        // Instalments from earlier passes are in the table by now and are compared as well.
        Value existe = valor({"/*PRG #6123*/ SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR",
                              " WHERE NUMERO_TITULO = :N AND CODIGO_EMPRESA = :E AND SEQUENCIAL_ESPECIE_TITULO = :ES",
                              "   AND CODIGO_FORNECEDOR = :F"},
                             {{"N", Value(v_numero_titulo)},
                              {"E", t.fieldByName("CODIGO_EMPRESA").value()},
                              {"ES", t.fieldByName("SEQUENCIAL_ESPECIE_TITULO").value()},
                              {"F", t.fieldByName("CODIGO_FORNECEDOR").value()}});
        if (data::valueAsInteger(existe) > 0) {
            ui::messageDlg("Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e "
                           "empresa!",
                           ui::MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        // The title goes in first because its cost lines carry the new key. Each of the two blocks
        // ends with its own COMMIT, so the title is already permanent when the cost copy starts.
        try {
            // DATA fills both the original and the current due date. EMISSAO and LOCAL are used
            // only when the origin is 'P'; otherwise the SQL copies the source's columns.
            executa(kInsereParcela, {{"NOVO", Value(v_new_sequencial)},
                                     {"DATA", Value(d)},
                                     {"VALOR", Value(v)},
                                     {"NUMERO", Value(v_numero_titulo)},
                                     {"ORIGEM", Value(origemParcela)},
                                     {"EMISSAO", emissao},
                                     {"LOCAL", local},
                                     {"SEQUENCIAL", origem}});
            CopiaRateioCusto(v, v_new_sequencial, origem);
        } catch (...) {
            // Reset before the error goes on, so whoever reads the key after a failure finds 0.
            v_new_sequencial = 0;
            throw;
        }
    }
    // Reached only when no pass has thrown. The form stays open with the focus on the count.
    ui::messageDlg("Parcelas geradas com sucesso !", ui::MsgType::Information, ui::Buttons_OK);
    if (Edit1->canFocus()) Edit1->setFocus();
}
