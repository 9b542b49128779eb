/*
 * Creates further instalments of the receivable title open in F_Titulo_Receber_Novo by copying its
 * row under new keys, numbers and due dates. The form takes a quantity and a due-date mode, shows
 * a preview total, and does the work in B_OKClick. There the number of the stored title is split
 * once by SeparaParcela into a prefix and a counter, and each round of the loop formats the next
 * number, checks that it is free and inserts one row. The source row is read from the database, so
 * pending edits have to be saved before the loop starts.
 */
#include "receivables/U_GerarParcelasContasReceber.h"

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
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

// Splits a title number into the part kept for the new titles and the counter of the first one.
// With separator "-", "123/2" becomes "123-2", giving prefix "123" and counter 3. Without a
// separator in the number, "123" gives an empty prefix and counter 124.
ProximaParcela SeparaParcela(const std::string& numero, const std::string& separador) {
    std::string n = U_KALDO::SubstituiTexto(numero, "/", "-");
    const std::string sep = separador.empty() ? "-" : separador;
    // Slashes have become hyphens by now, so one more replacement brings both marks to the
    // company's own separator: with ".", "123/2" and "123-2" both end as "123.2".
    if (sep != "-") n = U_KALDO::SubstituiTexto(n, "-", sep);
    ProximaParcela r;
    std::string campo;
    const size_t p1 = n.find(sep);
    if (p1 == std::string::npos) {
        campo = n;   // no prefix: the whole number is the instalment field
    } else {
        r.prefixo = n.substr(0, p1);
        const size_t p2 = n.find(sep, p1 + sep.size());
        // Only the text between the first and second separators counts: "123-2-5" yields "2", and
        // what follows is dropped.
        campo = p2 == std::string::npos ? n.substr(p1 + sep.size()) : n.substr(p1 + sep.size(), p2 - p1 - sep.size());
    }
    campo = rtl::trim(campo);
    // An empty field, as in "123-", is read as instalment 1, so the next one is 2.
    if (campo.empty()) campo = "1";
    std::int64_t k = 0;
    // without the company's parameters the count starts at 1
    r.contador = !separador.empty() && rtl::tryStrToInt64(campo, k) ? k + 1 : 1;
    return r;
}

} // namespace receber

// Builds the window in code and wires its events. The title window passed in is kept because
// B_OKClick calls its Grava before copying.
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
    // The order of the items matters: the handlers test the index, 0 for the fixed due date and 1
    // for the projection by days.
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

// Runs the radio handler by hand so that the days field and Label3 match the current mode before
// the first click.
void TF_GerarParcelasContasReceber::FormShow() {
    v_new_sequencial = 0;
    AdrockRadioGroup1Click();
}

void TF_GerarParcelasContasReceber::AdrockRadioGroup1Click() {
    const bool fixo = AdrockRadioGroup1->itemIndex() == 0;
    Label3->setVisible(fixo);
    Edit2->setVisible(!fixo);
}

// Requires a quantity, then refreshes the preview total; nothing is stored here. A quantity of 3
// on a title of 150.00 shows 450.00.
void TF_GerarParcelasContasReceber::Edit1Exit() {
    if (rtl::trim(Edit1->text()).empty()) {
        ui::messageDlg("Digite a quantidade de parcelas !", ui::MsgType::Error, ui::Buttons_OK);
        if (Edit1->canFocus()) Edit1->setFocus();
        return;
    }
    if (!F_Titulo_Receber_Novo) return;
    Label7->setVisible(true);
    if (!Label8->visible()) return;
    const double total = rtl::strToInt(rtl::trim(Edit1->text())) *
                         F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldByName("VALOR").asFloat();
    Label8->setCaption(rtl::formatFloat("##,###,##0.00", total));
}

// The instalments asked for are new titles, copies of this one with its value, the next
// instalment numbers and their own due dates, each committed as it is made.
void TF_GerarParcelasContasReceber::B_OKClick() {
    data::Query& t = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
    const int parcelas = rtl::strToInt(rtl::trim(Edit1->text()));
    if (ui::messageDlg("Confirma a criação das parcelas?", ui::MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The copy below selects from the table, not from the dataset, so a title still being inserted
    // or edited is saved first. CHAVE and the other values are read only after that.
    if (t.state() == data::DatasetState::Insert || t.state() == data::DatasetState::Edit) janela_.Grava();
    const Value chave = t.fieldByName("CHAVE").value();
    const Value empresa = t.fieldByName("CODIGO_EMPRESA").value();
    const Value vencimento = t.fieldByName("DATA_VENCIMENTO_ORIGINAL").value();
    // One string serves both the INSERT list and the SELECT list, which keeps the columns in step.
    // The key, the number and the two due dates stay out of it because each new title gets its
    // own.
    const std::string colunas =
        "SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPENHO, CODIGO_CLIENTE, "
        "SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR, "
        "SEQUENCIAL_BORDERO, DATA_EMISSAO, VALOR, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA, "
        "VALOR_RECEBIDO, ORIGEM, JUSTIFICATIVA, USUARIO_BAIXA, COMISSAO, TERMO_RESPONSABILIDADE, USUARIO_REABERTURA, "
        "DATA_REABERTURA, NUMERO_TITULO_BANCO, DATA_COMISSAO, ABATIMENTO, DESPESAS, NUMERO_COBRANCA, "
        "NUMERO_RECNO_DATAFLEX, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA, CODIGO_INDICE_LUCRO_PERDA, "
        "VALOR_LUCRO_PERDA, ID_CONTRATO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE_EMITENTE, "
        "CODIGO_OBJETO_CUSTO";
    // The due date travels as text and must match the DD/MM/YYYY mask of the insert; an empty
    // string means no due date.
    std::string d = vencimento.isNull() ? std::string() : rtl::dateToStr(data::valueAsDateTime(vencimento));
    receber::ProximaParcela proxima;
    for (int i = 1; i <= parcelas; ++i) {
        // In projection mode the days are added to the date of the previous round, so 30 days
        // gives due dates 30, 60 and 90 days after the original. In fixed mode each round goes
        // back to the original date.
        if (AdrockRadioGroup1->itemIndex() == 1)
            d = rtl::dateToStr(rtl::strToDate(d).addDays(rtl::strToInt(rtl::trim(Edit2->text()))));
        else
            d = vencimento.isNull() ? std::string() : rtl::dateToStr(data::valueAsDateTime(vencimento));
        v_new_sequencial = double(U_KALDO::ProximoSequencial("kaldo_fin.sq_titulo_receber"));
        // The stored number and separator are read in the first round only; later rounds keep the
        // prefix and raise the counter. From "123-2", three instalments take counters 3, 4 and 5.
        if (i == 1) {
            auto fonte = U_KALDO::detail::abre(
                {"/*PRG #4052*/ SELECT T.NUMERO_TITULO, P.SEPARADOR_SUFIXO_PARCELA",
                 "  FROM KALDO_FIN.TITULO_RECEBER T, KALDO_FIN.PARAMETROS P",
                 " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA"},
                {{"CHAVE", chave}});
            if (fonte->isEmpty()) {
                // no parameter row for the company: the count starts at 1
                auto n = U_KALDO::detail::abre(
                    {"/*PRG #4052*/ SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                    {{"CHAVE", chave}});
                // The empty separator tells SeparaParcela to start at 1, while the prefix is still
                // cut at "-".
                proxima = receber::SeparaParcela(n->isEmpty() ? std::string() : n->field(0).asString(), "");
            } else {
                const data::Field& sep = fonte->fieldByName("SEPARADOR_SUFIXO_PARCELA");
                // A null separator is turned into "-" because an empty one would restart the count
                // at 1, which is meant for companies with no parameter row.
                proxima = receber::SeparaParcela(fonte->fieldByName("NUMERO_TITULO").asString(),
                                                 sep.isNull() ? std::string("-") : sep.asString());
            }
        } else {
            ++proxima.contador;
        }
        v_numero_titulo = U_KALDO::FormataNumeroTituloReceber(proxima.prefixo, "", "", int(proxima.contador),
                                                             data::valueAsInteger(empresa));
        // The copies share company, species, issue date and client with the source, so in practice
        // the number must be unused within that group. A match ends the run, and instalments from
        // earlier rounds remain: if the third is taken, the first two stay.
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
        U_KALDO::InsereClausulaIn(33, Value(v_new_sequencial));
        try {
            // Insert and commit go in one block, so a failed insert never reaches the COMMIT. The
            // same date fills both due-date columns, and a null one leaves both null.
            U_KALDO::detail::executa(
                {"/*PRG #4052*/ BEGIN",
                 "  INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO_ORIGINAL,",
                 "         DATA_VENCIMENTO, " + colunas + ")",
                 "  SELECT :NOVO, :NUMERO, TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), " + colunas,
                 "    FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE;",
                 "  COMMIT;",
                 "END;"},
                {{"NOVO", Value(v_new_sequencial)},
                 {"NUMERO", Value(v_numero_titulo)},
                 {"VENCIMENTO", d.empty() ? Value() : Value(d)},
                 {"CHAVE", chave}});
        } catch (...) {
            // The key drawn for this round has no title behind it after a failure, so it is
            // cleared before the error goes on to the caller.
            v_new_sequencial = 0;
            throw;
        }
    }
    ui::messageDlg("Parcelas geradas com sucesso !", ui::MsgType::Warning, ui::Buttons_OK);
    if (Edit1->canFocus()) Edit1->setFocus();
}
