#include "payables/U_GerarParcelasContasPagar.h"

#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Parcelas.h"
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
    "    CODIGO_USUARIO, USUARIO_CRIACAO, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, DATA_CRIACAO)",
    "  SELECT :NOVO, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,",
    "    SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,",
    "    CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO,",
    "    VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR,",
    "    CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC,",
    "    TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO,",
    "    TO_DATE(:DATA, 'DD/MM/YYYY'), TO_DATE(:DATA, 'DD/MM/YYYY'), :VALOR, :NUMERO, :ORIGEM, UID, USER,",
    "    DECODE(:ORIGEM, 'P', :EMISSAO, DATA_EMISSAO), DECODE(:ORIGEM, 'P', :LOCAL, CODIGO_EMPRESA_LOCAL), SYSDATE",
    "    FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL;",
    "END;"};

} // namespace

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
    AdrockRadioGroup1->setItems({"Data Fixa", "Dia Fixo", "Projeção Dias"});
    cxDateEdit1 = create<ui::DateEdit>("cxDateEdit1", Panel1);
    Label9 = create<ui::Label>("Label9", Panel1, "Dias");
    Edit2 = create<ui::Edit>("Edit2", Panel1);
    Edit2->setText("30");
    edtDiaFixo = create<ui::Edit>("edtDiaFixo", Panel1);
    edtDiaFixo->setNumbersOnly(true);
    cxRadioGroup1 = create<ui::RadioGroup>("cxRadioGroup1", Panel1, "Origem");
    cxRadioGroup1->setItems({"Manter  Origem", "Previsão"});
    Panel2 = create<ui::Panel>("Panel2", Panel1);
    create<ui::Label>("LabelLocal", Panel2, "Local");
    EditEmpresaLocal = create<ui::Edit>("EditEmpresaLocal", Panel2);
    B_Local = create<ui::Button>("B_Local", Panel2, "...");
    B_Local->setKind(ui::ButtonKind::Speed);
    Label10 = create<ui::Label>("Label10", Panel2, "");
    create<ui::Label>("LabelEmissao", Panel2, "Emissão");
    cxDateEdit2 = create<ui::DateEdit>("cxDateEdit2", Panel2);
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
    cxDateEdit1->setDate(vencimentoOriginal);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label5, Label8, Label6, DBText1}) c->setVisible(false);
    AdrockRadioGroup1->setItemIndex(2);
}

void TF_GerarParcelasContasPagar::FormShow() {
    int n;
    if (rtl::tryStrToInt(rtl::trim(Edit1->text()), n)) Edit1->setText(rtl::formatFloat("####", n));
    v_new_sequencial = 0;
    cxRadioGroup1->setItemIndex(0);
    Panel2->setVisible(false);
}

void TF_GerarParcelasContasPagar::Edit1Exit() {
    if (rtl::trim(Edit1->text()).empty()) {
        ui::messageDlg("Digite a quantidade de parcelas !", ui::MsgType::Error, ui::Buttons_OK);
        if (Edit1->canFocus()) Edit1->setFocus();
        throw rtl::Abort();
    }
    LabelValorParcela->setVisible(true);
    Edit1Valores();
}

void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click() {
    int i = AdrockRadioGroup1->itemIndex();
    cxDateEdit1->setVisible(i == 0);
    if (i == 0 && editor_.Lista().Q_TituloPagar->active())
        cxDateEdit1->setDate(editor_.Lista().Q_TituloPagar->fieldByName("DATA_VENCIMENTO_ORIGINAL").isNull()
                                 ? std::nullopt
                                 : std::optional(editor_.Lista().Q_TituloPagar->fieldByName("DATA_VENCIMENTO_ORIGINAL").asDateTime()));
    Edit2->setVisible(i == 2);
    Label9->setVisible(i == 2);
    edtDiaFixo->setVisible(i == 1);
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click() {
    bool previsao = cxRadioGroup1->itemIndex() == 1;
    Panel2->setVisible(previsao);
    if (!previsao) return;
    data::Query& t = *editor_.Lista().Q_TituloPagar;
    EditEmpresaLocal->setText(t.fieldByName("CODIGO_EMPRESA_LOCAL").asString());
    EditEmpresaLocalExit();
    cxDateEdit2->setDate(t.fieldByName("DATA_EMISSAO").isNull() ? std::nullopt
                                                               : std::optional(t.fieldByName("DATA_EMISSAO").asDateTime()));
}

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
    Label10->setCaption(data::valueAsString(valor({"/*PRG #6123*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA",
                                                   " WHERE CODIGO_EMPRESA = :E"},
                                                  {{"E", Value(rtl::trim(EditEmpresaLocal->text()))}})));
}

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
             "END;"},
            {{"NOVO", Value(novo)}, {"ORIGEM", origem}, {"TOTAL", Value(total)}});
}

// The rows of the title in that table take the new total in proportion, the last one what
// the rounding left.
void TF_GerarParcelasContasPagar::AjustaLinhas(const char* tabela, const char* chave, const Value& titulo,
                                              double anterior, double novo) {
    auto q = abre({std::string("/*PRG #6123*/ SELECT ") + chave + ", VALOR FROM " + tabela,
                   " WHERE SEQUENCIAL_TITULO_PAGAR = :S ORDER BY " + std::string(chave)},
                  {{"S", titulo}});
    if (q->isEmpty() || anterior == 0) return;
    long long resto = std::llround(novo * 100);
    for (q->first(); !q->eof();) {
        Value id = q->field(0).value();
        long long centavos = std::llround(q->field(1).asFloat() * novo / anterior * 100);
        q->next();
        if (q->eof()) centavos = resto;
        resto -= centavos;
        executa({std::string("/*PRG #6123*/ UPDATE ") + tabela + " SET VALOR = :V WHERE " + chave + " = :ID"},
                {{"V", Value(double(centavos) / 100)}, {"ID", id}});
    }
}

std::vector<Value> TF_GerarParcelasContasPagar::BoletosARemover(const Value& titulo) {
    auto q = abre({"/*PRG #6123*/ SELECT M.ID_TITULO_PAGAR_MODALIDADE, M.VALOR_DOCUMENTO, M.VALOR,",
                   "       NVL(M.CODIGO_BARRA_BOLETO, M.LINHA_DIGITAVEL_BOLETO) CODIGO,",
                   "       (SELECT COUNT(*) FROM KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO I",
                   "         WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)",
                   "     + (SELECT COUNT(*) FROM KALDO_FIN.PAGAMENTO_TITULO P",
                   "         WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE) USADO",
                   "  FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
                   " WHERE M.SEQUENCIAL_TITULO_PAGAR = :S",
                   "   AND (M.CODIGO_BARRA_BOLETO IS NOT NULL OR M.LINHA_DIGITAVEL_BOLETO IS NOT NULL",
                   "        OR NVL(M.VALOR_DOCUMENTO, 0) > 0)",
                   " ORDER BY M.ID_TITULO_PAGAR_MODALIDADE"},
                  {{"S", titulo}});
    std::vector<Value> chaves;
    std::string lista;
    for (q->first(); !q->eof(); q->next()) {
        if (q->fieldByName("USADO").asInteger() > 0) {
            ui::messageDlg("O boleto deste título já foi enviado ao banco ou pago: o título não pode ser dividido em "
                           "parcelas!",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        chaves.push_back(q->fieldByName("ID_TITULO_PAGAR_MODALIDADE").value());
        const data::Field& face = q->fieldByName("VALOR_DOCUMENTO");
        const double valor = !face.isNull() && face.asFloat() > 0 ? face.asFloat() : q->fieldByName("VALOR").asFloat();
        const std::string codigo = q->fieldByName("CODIGO").asString();
        lista += "\r  R$ " + rtl::formatFloat("##,###,##0.00", valor) + (codigo.empty() ? "" : " - " + codigo);
    }
    if (chaves.empty()) return chaves;
    if (ui::messageDlg("O título tem boleto:" + lista +
                           "\rCada parcela terá um valor diferente do boleto, que não servirá para nenhuma delas: o "
                           "boleto será excluído do título. Informe o boleto de cada parcela depois, na aba Modalidade "
                           "Pagamento.\rConfirma a divisão em parcelas?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
    return chaves;
}

void TF_GerarParcelasContasPagar::Edit1Valores() {
    int n = 0;
    if (!rtl::tryStrToInt(rtl::trim(Edit1->text()), n) || n < 1) return;
    data::Query& t = *editor_.Lista().Q_TituloPagar;
    double v = t.fieldByName("VALOR").isNull() ? 0 : t.fieldByName("VALOR").asFloat();
    Label7->setCaption(rtl::formatFloat("##,###,##0.00", U_KALDO::DivideEmParcelas(v, n).front()));
}

// The title is split into the instalments asked for: it stays the first one, with its share
// of the value, and the others are new titles, so the whole owed does not change. All or none
// of them are written.
void TF_GerarParcelasContasPagar::B_OKClick() {
    int n = rtl::strToInt(rtl::trim(Edit1->text()));
    if (ui::messageDlg("Confirma a criação das parcelas?", ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes) {
        if (Edit1->canFocus()) Edit1->setFocus();
        return;
    }
    data::Query& t = *editor_.Lista().Q_TituloPagar;
    bool editando = t.state() == data::DatasetState::Edit || t.state() == data::DatasetState::Insert;
    if (editor_.AtivaOuDesativa == 1 && t.fieldByName("DATA_BAIXA").isNull() && editando) editor_.Grava();
    double v = t.fieldByName("VALOR").isNull() ? 0 : t.fieldByName("VALOR").asFloat();
    auto regra = pagar::RegraVencimento(AdrockRadioGroup1->itemIndex() < 0 ? 2 : AdrockRadioGroup1->itemIndex());
    if (!cxDateEdit1->date()) {
        ui::messageDlg("Informe o Vencimento Original do título para gerar as parcelas!", ui::MsgType::Error,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    rtl::DateTime base = cxDateEdit1->date()->dateOnly();
    int dias = regra == pagar::RegraVencimento::ProjecaoDias ? rtl::strToInt(rtl::trim(Edit2->text())) : 0;
    bool previsao = cxRadioGroup1->itemIndex() == 1;
    Value origem = t.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
    if (n > 1) {
        editor_.Verifica_Rateio();
        Value pago = valor({"/*PRG #6123*/ SELECT NVL(VALOR_PAGO, 0) + NVL((SELECT SUM(P.VALOR_BRUTO) FROM",
                            "  KALDO_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)",
                            "  FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :S"},
                           {{"S", origem}});
        if (!t.fieldByName("DATA_BAIXA").isNull() || data::valueAsFloat(pago) > 0) {
            ui::messageDlg("Título com pagamento não pode ser dividido em parcelas!", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
    }
    Value emissao = t.fieldByName("DATA_EMISSAO").value(), local = t.fieldByName("CODIGO_EMPRESA_LOCAL").value();
    if (n > 1 && previsao && Panel2->visible()) {
        if (rtl::trim(EditEmpresaLocal->text()).empty()) {
            ui::messageDlg("É necessário informar a Empresa Local!  ", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        if (!cxDateEdit2->date()) {
            ui::messageDlg("É necessário informar data de Emissão!  ", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        emissao = Value(*cxDateEdit2->date());
        local = Value(rtl::strToInt64(rtl::trim(EditEmpresaLocal->text())));
    }
    const std::vector<double> valores = U_KALDO::DivideEmParcelas(v, n);
    struct Nova {
        std::string numero;
        rtl::DateTime vencimento;
        double valor;
    };
    std::vector<Nova> novas;
    pagar::NumeroParcelado partes = pagar::SeparaNumeroParcela(data::valueAsString(
        valor({"/*PRG #6123*/ SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
              {{"S", origem}})));
    long long contador = pagar::PrimeiroContador(partes);
    rtl::DateTime d = base;
    // every number is checked before anything is written
    for (int i = 1; i < n; ++i, ++contador) {
        d = pagar::VencimentoParcela(regra, base, d, i, dias);
        v_numero_titulo = pagar::NumeroDaParcela(partes, contador);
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
        novas.push_back({v_numero_titulo, d, valores[size_t(i)]});
    }
    // asked before anything is written
    const std::vector<Value> boletos = novas.empty() ? std::vector<Value>() : BoletosARemover(origem);
    if (!novas.empty()) {
        const std::string origemParcela = previsao ? "P" : t.fieldByName("ORIGEM").asString();
        data::Database& db = *data::Database::find("Data_Base");
        bool propria = !db.inTransaction();
        if (propria) db.startTransaction();
        try {
            // the source keeps its share, its cost lines and modalities with it; its boletos go
            for (const Value& b : boletos)
                executa({"/*PRG #6123*/ DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :M"},
                        {{"M", b}});
            executa({"/*PRG #6123*/ UPDATE KALDO_FIN.TITULO_PAGAR SET VALOR = :V WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                    {{"V", Value(valores[0])}, {"S", origem}});
            AjustaLinhas("KALDO_FIN.CUSTO_TITULO_PAGAR", "ID_CUSTO_TITULO_PAGAR", origem, v, valores[0]);
            AjustaLinhas("KALDO_FIN.TITULO_PAGAR_MODALIDADE", "ID_TITULO_PAGAR_MODALIDADE", origem, v, valores[0]);
            for (const Nova& p : novas) {
                v_new_sequencial = double(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR"));
                executa(kInsereParcela, {{"NOVO", Value(v_new_sequencial)},
                                         {"DATA", Value(rtl::dateToStr(p.vencimento))},
                                         {"VALOR", Value(p.valor)},
                                         {"NUMERO", Value(p.numero)},
                                         {"ORIGEM", Value(origemParcela)},
                                         {"EMISSAO", emissao},
                                         {"LOCAL", local},
                                         {"SEQUENCIAL", origem}});
                CopiaRateioCusto(p.valor, v_new_sequencial, origem);
            }
            if (propria) db.commit();
        } catch (...) {
            if (propria && db.inTransaction()) db.rollback();
            v_new_sequencial = 0;
            throw;
        }
        Label7->setCaption(rtl::formatFloat("##,###,##0.00", valores[0]));
    }
    ui::messageDlg("Parcelas geradas com sucesso !", ui::MsgType::Information, ui::Buttons_OK);
    if (Edit1->canFocus()) Edit1->setFocus();
}
