#include "receivables/U_GerarParcelasContasReceber.h"

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Parcelas.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

using data::Value;

namespace receber {

ProximaParcela SeparaParcela(const std::string& numero, const std::string& separador) {
    std::string n = U_KALDO::SubstituiTexto(numero, "/", "-");
    const std::string sep = separador.empty() ? "-" : separador;
    if (sep != "-") n = U_KALDO::SubstituiTexto(n, "-", sep);
    ProximaParcela r;
    std::string campo;
    const size_t p1 = n.find(sep);
    if (p1 == std::string::npos) {
        // a number without instalment is the first one: its instalments follow it
        r.prefixo = rtl::trim(numero);
        campo = "1";
    } else {
        r.prefixo = n.substr(0, p1);
        const size_t p2 = n.find(sep, p1 + sep.size());
        campo = p2 == std::string::npos ? n.substr(p1 + sep.size()) : n.substr(p1 + sep.size(), p2 - p1 - sep.size());
    }
    campo = rtl::trim(campo);
    if (campo.empty()) campo = "1";
    std::int64_t k = 0;
    r.contador = rtl::tryStrToInt64(campo, k) ? k + 1 : 2;   // the source is the first instalment
    return r;
}

} // namespace receber

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(ui::Component* owner, TF_Titulo_Receber_Novo_Detalhe& janela)
    : TF_Single_Form(owner), janela_(janela) {
    setName("F_GerarParcelasContasReceber");
    setCaption("Gerar Parcelas Contas Receber");
    B_OK = create<ui::Button>("B_OK", ToolBar1, "&OK");
    ui::Panel* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Parcelas");
    Edit1 = create<ui::Edit>("Edit1", p);
    AdrockRadioGroup1 = create<ui::RadioGroup>("AdrockRadioGroup1", p);
    AdrockRadioGroup1->setItems({"Fixo", "Projeção Dias"});
    create<ui::Label>("Label2", p, "Prazo");
    Edit2 = create<ui::Edit>("Edit2", p);
    Edit2->setText("30");
    Label3 = create<ui::Label>("Label3", p, "");
    create<ui::Label>("Label4", p, "Valor Parcela");
    Label7 = create<ui::Label>("Label7", p, "");
    Label6 = create<ui::Label>("Label6", p, "Valor Contrato");
    Label5 = create<ui::Label>("Label5", p, "Valor Total Parcela");
    Label8 = create<ui::Label>("Label8", p, "");
    B_OK->onClick = [this] { B_OKClick(); };
    Edit1->onExit = [this] { Edit1Exit(); };
    AdrockRadioGroup1->onClick = [this] { AdrockRadioGroup1Click(); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_GerarParcelasContasReceber::FormShow() {
    v_new_sequencial = 0;
    AdrockRadioGroup1Click();
}

void TF_GerarParcelasContasReceber::AdrockRadioGroup1Click() {
    const bool fixo = AdrockRadioGroup1->itemIndex() == 0;
    Label3->setVisible(fixo);
    Edit2->setVisible(!fixo);
}

void TF_GerarParcelasContasReceber::Edit1Exit() {
    if (rtl::trim(Edit1->text()).empty()) {
        ui::messageDlg("Digite a quantidade de parcelas !", ui::MsgType::Error, ui::Buttons_OK);
        if (Edit1->canFocus()) Edit1->setFocus();
        return;
    }
    if (!F_Titulo_Receber_Novo) return;
    int n = 0;
    if (rtl::tryStrToInt(rtl::trim(Edit1->text()), n) && n >= 1)
        Label7->setCaption(rtl::formatFloat(
            "##,###,##0.00",
            U_KALDO::DivideEmParcelas(F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldByName("VALOR").asFloat(), n).front()));
    if (!Label8->visible()) return;
    const double total = rtl::strToInt(rtl::trim(Edit1->text())) *
                         F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldByName("VALOR").asFloat();
    Label8->setCaption(rtl::formatFloat("##,###,##0.00", total));
}

// The title is split into the instalments asked for: it stays the first one, with its share
// of the value, and the others are new titles, so the whole owed does not change. All or none
// of them are written.
void TF_GerarParcelasContasReceber::B_OKClick() {
    data::Query& t = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
    const int parcelas = rtl::strToInt(rtl::trim(Edit1->text()));
    if (ui::messageDlg("Confirma a criação das parcelas?", ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    if (t.state() == data::DatasetState::Insert || t.state() == data::DatasetState::Edit) janela_.Grava();
    const Value chave = t.fieldByName("CHAVE").value();
    const Value empresa = t.fieldByName("CODIGO_EMPRESA").value();
    const rtl::DateTime vencimento = t.fieldByName("DATA_VENCIMENTO_ORIGINAL").asDateTime();
    auto fonte = U_KALDO::detail::abre({"/*PRG #4052*/ SELECT NUMERO_TITULO, VALOR, NVL(VALOR_RECEBIDO, 0) RECEBIDO, DATA_BAIXA",
                                        "  FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                                       {{"CHAVE", chave}});
    const std::string numero = fonte->isEmpty() ? std::string() : fonte->fieldByName("NUMERO_TITULO").asString();
    const double valor = fonte->isEmpty() ? 0 : fonte->fieldByName("VALOR").asFloat();
    if (parcelas > 1 && !fonte->isEmpty() &&
        (fonte->fieldByName("RECEBIDO").asFloat() > 0 || !fonte->fieldByName("DATA_BAIXA").isNull())) {
        ui::messageDlg("Título com recebimento não pode ser dividido em parcelas!", ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    auto param = U_KALDO::detail::abre({"/*PRG #4052*/ SELECT SEPARADOR_SUFIXO_PARCELA FROM KALDO_FIN.PARAMETROS",
                                        " WHERE CODIGO_EMPRESA = :EMPRESA"},
                                       {{"EMPRESA", empresa}});
    receber::ProximaParcela proxima = receber::SeparaParcela(numero, param->isEmpty() ? "" : param->field(0).asString());
    const std::vector<double> valores = U_KALDO::DivideEmParcelas(valor, parcelas);
    struct Nova {
        std::string numero;
        rtl::DateTime vencimento;
        double valor;
    };
    std::vector<Nova> novas;
    rtl::DateTime d = vencimento;
    // every number is checked before anything is written
    for (int i = 1; i < parcelas; ++i, ++proxima.contador) {
        if (AdrockRadioGroup1->itemIndex() == 1) d = d.addDays(rtl::strToInt(rtl::trim(Edit2->text())));
        else d = vencimento;
        v_numero_titulo = U_KALDO::FormataNumeroTituloReceber(proxima.prefixo, "", "", int(proxima.contador),
                                                             data::valueAsInteger(empresa));
        Value existe = U_KALDO::detail::valor(
            {"/*PRG #4052*/ SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER",
             " WHERE NUMERO_TITULO = :NUMERO AND CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_ESPECIE_TITULO = :ESPECIE",
             "   AND DATA_EMISSAO = :EMISSAO AND CODIGO_CLIENTE = :CLIENTE"},
            {{"NUMERO", Value(v_numero_titulo)},
             {"EMPRESA", empresa},
             {"ESPECIE", t.fieldByName("SEQUENCIAL_ESPECIE_TITULO").value()},
             {"EMISSAO", t.fieldByName("DATA_EMISSAO").value()},
             {"CLIENTE", t.fieldByName("CODIGO_CLIENTE").value()}});
        if (data::valueAsInteger(existe) > 0) {
            ui::messageDlg("Operação não permitida! Já existe um título a receber com este mesmo número, cliente, data "
                           "emissão, espécie e empresa!",
                           ui::MsgType::Warning, ui::Buttons_OK);
            return;
        }
        novas.push_back({v_numero_titulo, d, valores[size_t(i)]});
    }
    const std::string colunas =
        "SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPENHO, CODIGO_CLIENTE, "
        "SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR, "
        "SEQUENCIAL_BORDERO, DATA_EMISSAO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA, "
        "VALOR_RECEBIDO, ORIGEM, JUSTIFICATIVA, USUARIO_BAIXA, COMISSAO, TERMO_RESPONSABILIDADE, USUARIO_REABERTURA, "
        "DATA_REABERTURA, NUMERO_TITULO_BANCO, DATA_COMISSAO, ABATIMENTO, DESPESAS, NUMERO_COBRANCA, "
        "NUMERO_RECNO_DATAFLEX, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA, CODIGO_INDICE_LUCRO_PERDA, "
        "VALOR_LUCRO_PERDA, ID_CONTRATO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE_EMITENTE, "
        "CODIGO_OBJETO_CUSTO";
    if (!novas.empty()) {
        data::Database& db = *data::Database::find("Data_Base");
        const bool propria = !db.inTransaction();
        if (propria) db.startTransaction();
        try {
            U_KALDO::detail::executa(
                {"/*PRG #4052*/ UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                {{"VALOR", Value(valores[0])}, {"CHAVE", chave}});
            for (const Nova& p : novas) {
                v_new_sequencial = double(U_KALDO::ProximoSequencial("kaldo_fin.sq_titulo_receber"));
                U_KALDO::InsereClausulaIn(33, Value(v_new_sequencial));
                U_KALDO::detail::executa(
                    {"/*PRG #4052*/ BEGIN",
                     "  INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO_ORIGINAL,",
                     "         DATA_VENCIMENTO, VALOR, " + colunas + ")",
                     "  SELECT :NOVO, :NUMERO, TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), :VALOR, " +
                         colunas,
                     "    FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE;",
                     "END;"},
                    {{"NOVO", Value(v_new_sequencial)},
                     {"NUMERO", Value(p.numero)},
                     {"VENCIMENTO", Value(rtl::dateToStr(p.vencimento))},
                     {"VALOR", Value(p.valor)},
                     {"CHAVE", chave}});
            }
            if (propria) db.commit();
        } catch (...) {
            if (propria && db.inTransaction()) db.rollback();
            v_new_sequencial = 0;
            throw;
        }
        Label7->setCaption(rtl::formatFloat("##,###,##0.00", valores[0]));
    }
    ui::messageDlg("Parcelas geradas com sucesso !", ui::MsgType::Warning, ui::Buttons_OK);
    if (Edit1->canFocus()) Edit1->setFocus();
}
