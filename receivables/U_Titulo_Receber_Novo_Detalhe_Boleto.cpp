/*
 * Turns the choices on the form into one boleto run for the title given to setSequencialTitulo,
 * which has to be called before the form is shown. Viewing and printing share imprime, which
 * checks the input, copies the choices into the record behind lote_, validates the base date and
 * branches on the remittance type of the title's account: PM and PA go to registraNoServico, other
 * types to the engine in motor. NovoBoletoGerado carries the outcome between clicks, so a later
 * view, print or e-mail can reuse a boleto already produced. ImpressaoBoletoPelaTelaTituloReceber
 * marks a run from the titles list, where a failed run is recorded and the form closes instead of
 * showing the error.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include "billing/NossoNumero.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_PlugBoleto.h"

using data::Value;

// Without a lote the form points lote_ at its own loteProprio_, so the other methods write through
// lote_ with no null test. A caller's record is held by pointer and must outlive the form.
TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(ui::Component* owner,
                                                                             EscolhasLoteBoleto* lote)
    : TF_Print_Form5(owner), lote_(lote ? lote : &loteProprio_) {
    setName("F_Titulo_Receber_Novo_Detalhe_Boleto");
    setCaption("Impressão Boleto");
    B_Exportar->setVisible(false);
    Panel1 = create<ui::Panel>("Panel1", this);
    create<ui::Label>("lblDataBase", Panel1, "Data Base");
    edtDataBase = create<ui::DateEdit>("edtDataBase", Panel1);
    create<ui::Label>("lblJustificativa", Panel1, "Justificativa");
    mmJustificativa = create<ui::Memo>("mmJustificativa", Panel1);
    rdgValorDocumento = create<ui::RadioGroup>("rdgValorDocumento", Panel1);
    rdgValorDocumento->setCaption("Valor Documento");
    rdgValorDocumento->setItems({"Valor Original", "Valor Em Aberto", "Valor Atualizado"});

    qryParametrosFinanceiro = create<data::Query>("qryParametrosFinanceiro");
    qryParametrosFinanceiro->sql = {"SELECT P.ENVIAR_EMAIL_BOLETO FROM KALDO_FIN.PARAMETROS P",
                                    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                                    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"};
    Q_ParametrosPlugBoleto = create<data::Query>("Q_ParametrosPlugBoleto");
    Q_Obs_Banco = create<data::Query>("Q_Obs_Banco");
    Q_SolicitaPlugBoleto = create<data::Query>("Q_SolicitaPlugBoleto");
    // the print request's type comes from this row, which has none: 0
    Q_SolicitaPlugBoleto->sql = {"SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR, T.ID_INTEGRACAO_PLUGBOLETO, T.NUMERO_TITULO_BANCO",
                                 "  FROM KALDO_FIN.TITULO_RECEBER T",
                                 " WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER"};

    rdgValorDocumento->onClick = [this] { rdgValorDocumentoClick(); };
    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    // The enabled test keeps a click from sending anything while FormShow has left the button
    // disabled.
    B_Envia->onClick = [this] {
        if (B_Envia->enabled()) B_EnviaClick();
    };
    // This handler runs the base's FormCreate itself, ahead of the form's own.
    onCreate = [this] {
        TF_Print_Form5::FormCreate();
        FormCreate();
    };
    onShow = [this] { FormShow(); };
    created();
}

// Also resets the list flag, so a caller that wants list mode has to set
// ImpressaoBoletoPelaTelaTituloReceber after the form has been created. The engine gets this form
// as its owner.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormCreate() {
    NovoBoletoGerado = false;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    lote_->vMostrouTelaImpressaoBoleto = false;
    motor = new TF_eDocImpressaoBoleto(this);
    F_eDocImpressaoBoleto = motor;
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->sql.text();
}

// The title goes into IN-clause list 10 as well as into the field. The list is cleared first, or
// titles left from an earlier run would stay in it beside this one.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(double titulo) {
    SequencialTitulo = titulo;
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, Value(titulo));
}

// With trava set the date becomes read-only, and imprime takes that state as its sign to skip the
// date and justification checks. Either way the value option returns to 0, the original value.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool trava) {
    if (trava) edtDataBase->clear();
    else edtDataBase->setDate(U_KALDO::ServerDateTime().dateOnly());
    edtDataBase->setReadOnly(trava);
    edtDataBase->setColor(trava ? ui::clBtnFace : ui::clWindow);
    edtDataBase->setTabStop(!trava);
    rdgValorDocumento->setItemIndex(0);
    rdgValorDocumento->setEnabled(!trava);
}

// The flag is inverted on the way: habilita = true means trava = false.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::HabilitaDesabilitaComponentes(bool habilita) {
    habilitaOpcaoValorDocumento(!habilita);
    mmJustificativa->setEnabled(habilita);
    mmJustificativa->setColor(habilita ? ui::clWindow : ui::clBtnFace);
}

// Each show starts the choices over, while the read-only and enabled states stay as
// habilitaOpcaoValorDocumento left them.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow() {
    edtDataBase->setDate(U_KALDO::ServerDateTime().dateOnly());
    mmJustificativa->setText("");
    rdgValorDocumento->setItemIndex(0);
    qryParametrosFinanceiro->close();
    qryParametrosFinanceiro->paramByName("sequencial_titulo_receber").setFloat(SequencialTitulo);
    qryParametrosFinanceiro->open();
    // No parameter row for the title's company counts as a no, the same as any value other than 1.
    const bool envia = !qryParametrosFinanceiro->isEmpty() &&
                       qryParametrosFinanceiro->fieldByName("ENVIAR_EMAIL_BOLETO").asInteger() == 1;
    B_Envia->setEnabled(envia);
    B_Envia->setVisible(envia);
}

// Choosing the updated value proposes the later of the original due date and today, which is the
// earliest date ValidaDataBase accepts. With today 10 March, a due date of 5 March proposes 10
// March and one of 20 March proposes 20 March; a null due date proposes today.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick() {
    if (rdgValorDocumento->itemIndex() != 2) return;
    const rtl::DateTime agora = U_KALDO::ServerDateTime();
    const Value original = U_KALDO::detail::valor(
        {"SELECT DATA_VENCIMENTO_ORIGINAL FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T"},
        {{"T", Value(SequencialTitulo)}});
    const rtl::DateTime vencimento = original.isNull() ? agora : data::valueAsDateTime(original);
    edtDataBase->setDate(vencimento.dateOnly().value < agora.dateOnly().value ? agora : vencimento);
}

// Applies to the updated value alone and compares whole days, so the time of day can't refuse a
// date. With today 10 March and a due date of 20 March, 19 March is refused; with a due date of 5
// March, 9 March is refused and 10 March passes.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ValidaDataBase() {
    if (rdgValorDocumento->itemIndex() != 2) return;
    const rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    const Value original = U_KALDO::detail::valor(
        {"SELECT DATA_VENCIMENTO_ORIGINAL FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T"},
        {{"T", Value(SequencialTitulo)}});
    const double vencimento = original.isNull() ? hoje.value : data::valueAsDateTime(original).dateOnly().value;
    const double base = edtDataBase->dateOr().dateOnly().value;
    std::string t;
    if (vencimento >= hoje.value) {
        if (base < vencimento) t = "A Data Base não pode ser menor que a data de vencimento!";
    } else if (base < hoje.value) {
        t = "A Data Base não pode ser menor que a data corrente!";
    }
    if (t.empty()) return;
    ui::messageDlg(t, ui::MsgType::Information, ui::Buttons_OK);
    throw rtl::Abort();
}

// Trimmed because imprime compares the result exactly with "PM" and "PA", and padding would send
// the title down the other path.
std::string TF_Titulo_Receber_Novo_Detalhe_Boleto::TipoRemessaTitulo() {
    return rtl::trim(data::valueAsString(U_KALDO::detail::valor(
        {"SELECT C.TIPO_REMESSA FROM KALDO_FIN.TITULO_RECEBER T",
         "  JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
         " WHERE T.SEQUENCIAL_TITULO_RECEBER = :T"},
        {{"T", Value(SequencialTitulo)}})));
}

// In list mode this returns normally, so the caller has to leave by its own return after it.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::avisa(const std::string& texto) {
    ui::messageDlg(texto, ui::MsgType::Warning, ui::Buttons_OK);
    if (!ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Abort();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::fecha(bool visualiza) {
    if (visualiza) close();
    else B_Sair->click();
}

// The common path of view and print; visualiza picks "V" and 0 or "I" and 1 for the output
// settings.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::imprime(bool visualiza) {
    motor->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
    // In list mode an earlier result is dropped, so the title is generated anew instead of being
    // reissued.
    if (ImpressaoBoletoPelaTelaTituloReceber) NovoBoletoGerado = false;
    const std::string justificativa = mmJustificativa->text();
    if (!edtDataBase->readOnly()) {
        if (edtDataBase->dateOr().value <= 0) {
            avisa("ATENÇÃO: É necessário informar a Data Base. Por favor verifique.");
            return;
        }
        if (rtl::length(justificativa) < 10) {
            avisa("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
            return;
        }
    }
    // The choices are stored before the date is validated, so the record holds them even when the
    // run fails afterwards.
    lote_->ImprimeVisualiza = visualiza ? "V" : "I";
    motor->Imprimir = visualiza ? 0 : 1;
    lote_->ImpressaoBoletoDataBase = edtDataBase->dateOr();
    lote_->ImpressaoBoletoJustificativa = justificativa;
    lote_->ImpressaoBoletoValorDocumento = rdgValorDocumento->itemIndex();
    try {
        ValidaDataBase();
        const std::string remessa = TipoRemessaTitulo();
        if (remessa != "PM" && remessa != "PA") {
            // A boleto produced by an earlier click is only issued again; otherwise the result of
            // GerarBoleto decides what the next click does.
            if (NovoBoletoGerado)
                motor->ImprimeBoletoGerado(SequencialTitulo, visualiza);
            else
                NovoBoletoGerado = motor->GerarBoleto("M", visualiza ? "V" : "I", rdgValorDocumento->itemIndex(),
                                                      edtDataBase->dateOr(), justificativa, true, true, false);
        } else {
            registraNoServico(visualiza, justificativa);
        }
    } catch (const rtl::Abort&) {
        // Handled ahead of the general case because the user has already been told; falling
        // through would show or record a second error.
        throw;
    } catch (const std::exception& e) {
        if (!ImpressaoBoletoPelaTelaTituloReceber) {
            ui::messageDlg(e.what(), ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        // In list mode the failure is handed to the list and the form closes without an exception,
        // so the caller gets control back normally.
        lote_->vErroHomologacao = motor->VDivergenciaHomologacao;
        // The callback is optional, and calling an empty std::function would itself throw.
        if (lote_->InsereInconsistencia) lote_->InsereInconsistencia(SequencialTitulo, e.what());
        fecha(visualiza);
        return;
    }
    // Reached whenever no exception ended the run, even if GerarBoleto returned false.
    rdgValorDocumento->setEnabled(false);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
        lote_->vErroHomologacao = motor->VDivergenciaHomologacao;
        fecha(visualiza);
    }
}

// The title registered with the boleto web service, its PDF filed and shown or printed.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::registraNoServico(bool visualiza, const std::string& justificativa) {
    const int opcao = rdgValorDocumento->itemIndex();
    const rtl::DateTime base = edtDataBase->dateOr();
    auto& q = *motor->Q_Impressao_Boleto_Laser;
    motor->abreRegistro("M", opcao, base, " ORDER BY t.sequencial_titulo_receber ");
    const std::string numero = q.isEmpty() ? std::string() : rtl::trim(q.fieldByName("NUMERO_TITULO_BANCO").asString());
    // An empty number and a lone "." both mean that no bank number has been given yet. The first
    // row decides, and then each row of the result is numbered.
    if (numero.empty() || numero == ".") {
        for (q.first(); !q.eof(); q.next()) {
            const U_KALDO::TituloBoleto titulo = U_KALDO::tituloBoleto(q);
            // in the list's batch a title gone or numbered elsewhere meanwhile is its error
            if (ImpressaoBoletoPelaTelaTituloReceber) {
                const std::string recusa = U_KALDO::retemTitulosBoleto({titulo});
                if (!recusa.empty()) {
                    // The rollback comes before the throw, so nothing pending from the check is
                    // open when imprime records the refusal.
                    data::Database::byName("Data_Base").rollbackActive();
                    throw rtl::Exception(recusa);
                }
            }
            // A failure here is left to the service's own refusal; a title gone or numbered
            // elsewhere meanwhile has been told and ends the run.
            try {
                billing::GeraNossoNumeroTitulo(titulo);
            } catch (const rtl::Abort&) {
                throw;
            } catch (const std::exception&) {
            }
        }
        // The open result still holds the rows read before numbering; reopening brings in the new
        // bank numbers for the send below.
        motor->abreRegistro("M", opcao, base, " ORDER BY t.sequencial_titulo_receber ");
    }
    EnviarBoletosPlugBoleto(q, motor->Q_Observacao_Banco, nullptr);
    // Read after the send, so that the row reflects what the title holds by then, including its
    // integration id.
    Q_SolicitaPlugBoleto->close();
    Q_SolicitaPlugBoleto->paramByName("TITULO_RECEBER").setFloat(SequencialTitulo);
    Q_SolicitaPlugBoleto->open();
    ImprimirBoletoPlugBoleto(*Q_SolicitaPlugBoleto, "FINANCEIRO", "TITULOS_RECEBER", justificativa);
    ImprimirBoletosLotePlugBoleto(*Q_SolicitaPlugBoleto, visualiza ? "Open" : "Print", nullptr, "");
    // Success is taken from whether the boleto is filed, not from the calls having returned.
    NovoBoletoGerado = !BoletoNaoArquivado(SequencialTitulo);
}

// With a boleto already generated only the notice is created. Otherwise date and justification are
// required here whatever the read-only state, and a failed generation ends without a notice.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick() {
    if (NovoBoletoGerado) {
        if (motor->GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
            ui::messageDlg("Notificação de Envio de E-mail gerado com sucesso!", ui::MsgType::Information,
                           ui::Buttons_OK);
        else
            ui::messageDlg("Não foi possível gerar a notificação. Verifique se o email do destinatário para o tipo "
                           "Financeiro está preenchido!",
                           ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    if (edtDataBase->dateOr().value <= 0) {
        ui::messageDlg("ATENÇÃO: É necessário informar a Data Base. Por favor verifique.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (rtl::length(mmJustificativa->text()) < 10) {
        ui::messageDlg("ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The run leaves the e-mail to the notice below, so the client gets it once.
    NovoBoletoGerado = motor->GerarBoleto("M", "N", rdgValorDocumento->itemIndex(), edtDataBase->dateOr(),
                                          mmJustificativa->text(), true, false, false);
    if (!NovoBoletoGerado) return;
    if (motor->GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
        ui::messageDlg("Notificação de Envio de E-mail gerado com sucesso!", ui::MsgType::Information, ui::Buttons_OK);
    else
        ui::messageDlg("Falha ao gerar Notificação de Envio de E-mail.", ui::MsgType::Error, ui::Buttons_OK);
}
