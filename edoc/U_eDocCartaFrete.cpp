// Freight letters of CT-e whose transport was subcontracted: the first print with its
// emission record, the reprint (a draft with a "Sem Valor" watermark, or a recorded copy
// for users allowed to), the texts by the CIOT, and the purchase entry note of each letter.
#include "edoc/U_eDoc.h"

#include <array>
#include <optional>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/report/Output.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Sets the watermark both ways, since the one report object serves first prints and reprints and
// its items keep the visibility of the last run. A name absent from the layout is skipped.
void marcaDagua(report::Report& r, bool visivel) {
    for (const char* nome : {"pplblSemValor1", "pplblSemValor2", "pplblSemValor3"})
        if (report::Item* i = r.item(nome)) i->visible = visivel;
}

// An item's name in the three copies of the letter: as designed, then ending in 1 and 2.
std::array<std::string, 3> nasTresVias(const std::string& nome) { return {nome, nome + "1", nome + "2"}; }

} // namespace

// Sorts the selected CT-e by IMPRESSA into key 5 (value 1) or key 6 (anything else), then opens
// one query for reprints and one for first prints. A mixed selection therefore gives two outputs
// in one call: the first prints, then the reprint with its own question.
void TF_eDoc::imprimeCartaFrete(bool p_imprimir) {
    comBotoesDesabilitados([&] {
        // Both keys are emptied before the selection is looked at, so CT-e of an earlier print
        // cannot stay in them.
        U_KALDO::LimpaClausulaIn(5);
        U_KALDO::LimpaClausulaIn(6);
        data::Query* sel = selecionarCTe();
        if (sel->isEmpty()) {
            ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
            return;
        }
        for (sel->first(); !sel->eof(); sel->next()) {
            // Only normal emission (FORMA_EMISSAO 1) has to be authorised: form 1 with SITUACAO
            // "R" is reported and left out, while form 5 with "R" goes on. The loop then continues
            // with the remaining CT-e.
            if (sel->fieldByName("SITUACAO").asString() != "A" && sel->fieldByName("FORMA_EMISSAO").asInteger() == 1) {
                ui::messageDlg("O CT-e " + sel->fieldByName("NUMERO_DOCUMENTO").asString() +
                                   " Não esta com situação Autorizada! Por favor Verifique.",
                               MsgType::Warning, ui::Buttons_OK);
                continue;
            }
            bool impressa = sel->fieldByName("IMPRESSA").asInteger() == 1;
            U_KALDO::InsereClausulaIn(impressa ? 5 : 6, sel->fieldValue("ID_CTE"));
        }
        // Closed and opened again after the keys are filled, so that neither query keeps the rows
        // of an earlier print.
        Q_CartaFreteImpressa->close();
        Q_CartaFreteImpressa->open();
        Q_CartaFrete->close();
        Q_CartaFrete->open();
        if (!Q_CartaFrete->isEmpty()) {
            // The emission records are stored before the output starts, so a letter that is only
            // previewed is recorded too.
            for (Q_CartaFrete->first(); !Q_CartaFrete->eof(); Q_CartaFrete->next())
                registrarEmissaoCartaFrete(Q_CartaFrete->fieldByName("SEQUENCIAL_CARTA_FRETE").asFloat());
            // The form owns the pipeline and the report holds a bare pointer to it. Assigning the
            // new one destroys the previous pipeline, so the report's pointer has to be renewed
            // before the next run.
            ppBDECartaFrete = std::make_unique<report::DatasetPipeline>(*Q_CartaFrete);
            ppCartaFrete->pipeline = ppBDECartaFrete.get();
            marcaDagua(*ppCartaFrete, false);
            if (p_imprimir) {
                report::printDocument(ppCartaFrete->run());
            } else {
                TF_Preview preview(this);
                preview.Execute(*ppCartaFrete);
            }
        }
        if (!Q_CartaFreteImpressa->isEmpty()) reimprimirCartaFrete(p_imprimir);
    });
}

// The parameter matters only when the query is still closed. Later calls find it open and just
// append, so one dataset serves all the letters of a print.
void TF_eDoc::registrarEmissaoCartaFrete(double sequencial_carta_frete) {
    data::Query& q = *qryImpressaocartaFrete;
    if (!q.active()) {
        q.paramByName("sequencial_carta_frete").setFloat(sequencial_carta_frete);
        q.open();
    }
    q.append();
    q.fieldByName("USUARIO").setString(U_KALDO::UsuarioAtual());
    q.fieldByName("DATA").setDateTime(U_KALDO::ServerDateTime());
    q.fieldByName("ID_CTE_CARTA_FRETE_EMISSAO").setInteger(U_KALDO::ProximoSequencial("KALDO_FIS.SQ_CTE_CARTA_FRETE_EMISSAO"));
    q.fieldByName("ID_CTE_CARTA_FRETE").setFloat(sequencial_carta_frete);
    q.post();
    // Applied and confirmed letter by letter: if a later letter fails, the earlier ones have
    // already been sent to the database.
    q.applyUpdates();
    q.commitUpdates();
}

// Expects Q_CartaFreteImpressa to be open with rows. The user's permission decides between a
// question with a choice of draft and a draft without any question.
void TF_eDoc::reimprimirCartaFrete(bool imprimir) {
    data::Query& q = *Q_CartaFreteImpressa;
    // The permission is looked up by the database session's own user (Oracle's USER), and one
    // matching row is enough.
    bool permitido = data::valueAsInteger(U_KALDO::detail::valor(
                         {"SELECT COUNT(*) FROM KALDO_FIS.PARAMETROS_USUARIO_2VIA WHERE USUARIO = TRIM(USER)"})) > 0;
    if (permitido) {
        // Builds the list for the question: letters 12 and 15 give "12, 15".
        std::string numeros;
        for (q.first(); !q.eof(); q.next())
            numeros += (numeros.empty() ? "" : ", ") + rtl::formatFloat("#0", q.fieldByName("NUMERO_CARTA_FRETE").asFloat());
        ui::MessageRequest r;
        r.type = MsgType::Confirmation;
        r.title = "Reimpressão de Carta frete";
        r.text = "Carta Frete  Nº [" + numeros + "] já impressa.\rDeseja reimprimir?";
        r.buttons = ui::Buttons_YesNo;
        r.checkBoxCaption = "Modo Rascunho.";
        r.checkBoxChecked = true;
        // The request is also the answer: the box's final state is read from r afterwards.
        // Anything but Yes leaves before the watermark, the records and the output.
        if (ui::driver().messageBox(r) != ui::Result_Yes) return;
        marcaDagua(*ppCartaFrete, r.checkBoxChecked);
        // Only a copy without the watermark gets emission records; a draft leaves none.
        if (!r.checkBoxChecked)
            for (q.first(); !q.eof(); q.next())
                registrarEmissaoCartaFrete(q.fieldByName("SEQUENCIAL_CARTA_FRETE").asFloat());
    } else {
        marcaDagua(*ppCartaFrete, true);
    }
    // Here the pipeline reads the reprint query, so code run while printing has to take its values
    // from the pipeline and not from Q_CartaFrete.
    ppBDECartaFrete = std::make_unique<report::DatasetPipeline>(q);
    ppCartaFrete->pipeline = ppBDECartaFrete.get();
    if (imprimir) {
        report::printDocument(ppCartaFrete->run());
        return;
    }
    TF_Preview preview(this);
    preview.Execute(*ppCartaFrete);
}

// One value, REGISTRO_CIOT, switches all the texts. It is read through the pipeline because either
// query may be feeding the report; without a pipeline it counts as empty and the letter gets the
// texts without CIOT.
void TF_eDoc::ppCartaFreteBeforePrint() {
    std::string ciot =
        data::valueAsString(ppCartaFrete->pipeline ? ppCartaFrete->pipeline->value("REGISTRO_CIOT") : Value());
    bool comCiot = !ciot.empty();
    const std::string atencao = "A T E N Ç Ã O";
    std::string ciotLinhas = atencao + "\nNÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS\nREGISTRO NO CIOT: " + ciot;
    // The memos, ppLabel278 and the contract titles are used without a null check, so the layout
    // must keep items with these names.
    ppCartaFrete->item("ppMemo3")->text =
        comCiot ? ciotLinhas : atencao + "\nVALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS\nEM ATÉ 10 DIAS DA EMISSÃO";
    for (const std::string& nome : nasTresVias("pplblcontrato"))
        ppCartaFrete->item(nome)->text = comCiot ? "CONTRATO DE TRANSPORTES" : "CARTA FRETE";
    ppCartaFrete->item("ppMemo1")->text =
        comCiot ? ciotLinhas : atencao + "\nNO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,\nPLACA E DADOS DO MOTORISTA";
    ppCartaFrete->item("ppLabel278")->text = comCiot ? "RODOVIÁRIO DE BENS" : "";
    ppCartaFrete->item("ppMemo2")->text = comCiot ? ciotLinhas : atencao + "\nNÃO VALE PARA RECEBIMENTO DE FRETE";
    // The company's logo in each of the three copies.
    std::optional<data::Blob> logotipo;
    // Set before the attempt, so the logo is asked for at most once per call, even when reading it
    // fails. Copies that already have an image are skipped, and a failure leaves the logo blank
    // without stopping the print.
    bool lido = false;
    for (const std::string& nome : nasTresVias("ppLogoEmpresa")) {
        report::Item* logo = ppCartaFrete->item(nome);
        if (!logo || !logo->image.empty()) continue;
        if (!lido) {
            lido = true;
            try {
                logotipo = U_KALDO::LogotipoEmpresa();
            } catch (const std::exception&) {
            }
        }
        if (logotipo) logo->image = *logotipo;
    }
    retirarCabecalhoCartaFrete();
}

void TF_eDoc::retirarCabecalhoCartaFrete() {
    // Without a selected CT-e the issuer stays null. The comparison then matches no row, MAX gives
    // null, NVL turns it into 0 and the header is left alone.
    Value emitente = Q_CTeSelecionado->active() && !Q_CTeSelecionado->isEmpty()
                         ? Q_CTeSelecionado->fieldValue("EMITENTE_ID_ENTIDADE")
                         : Value();
    if (data::valueAsInteger(U_KALDO::detail::valor(
            {"SELECT NVL(MAX(RETIRAR_CABECALHO_CARTA_FRETE), 0) FROM KALDO_VEN.PARAMETROS",
             " WHERE SEQUENCIAL_TRANSPORTADORA = :emitente"},
            {{"emitente", emitente}})) == 1)
        exibirCabecalhoEmitenteCartaFrete();
}

// Runs only when the issuer's parameter is 1. The issuer's data, eight names in three copies each,
// stay visible with a CIOT and are hidden without one.
void TF_eDoc::exibirCabecalhoEmitenteCartaFrete() {
    bool comCiot = ppCartaFrete->pipeline &&
                   !data::valueAsString(ppCartaFrete->pipeline->value("REGISTRO_CIOT")).empty();
    for (const char* base : {"ppLogoEmpresa", "ppDBEmitente", "lblEmitenteCnpj", "dbEmitenteCnpj", "lblEmitenteIE",
                             "dbEmitenteIE", "ppDBEmitenteEndereco", "ppDBEmitenteCep"})
        for (const std::string& nome : nasTresVias(base))
            if (report::Item* i = ppCartaFrete->item(nome)) i->visible = comCiot;
    for (const char* nome : {"lblAdiantamento", "lblMotorista", "ppLabel278"})
        if (report::Item* i = ppCartaFrete->item(nome)) i->visible = comCiot;
    // Unlike the items above, the contract title is hidden with or without a CIOT.
    for (const std::string& nome : nasTresVias("pplblcontrato"))
        if (report::Item* i = ppCartaFrete->item(nome)) i->visible = false;
}

// Works on the rows the two queries still hold from the last print, so it has to run before they
// are closed or refilled; a closed query is skipped.
void TF_eDoc::geraNotaEntradaCartaFrete() {
    auto gera = [](const Value& cte) {
        data::Query q;
        q.sql = {"BEGIN", "  KALDO_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE(:id_cte);", "END;"};
        q.paramByName("id_cte").setValue(cte);
        q.execSql();
    };
    if (Q_CartaFrete->active())
        for (Q_CartaFrete->first(); !Q_CartaFrete->eof(); Q_CartaFrete->next()) gera(Q_CartaFrete->fieldValue("ID_CTE"));
    // A letter printed before may already have its entry note. The procedure is called only when
    // the lookup by SEQUENCIAL_CARTA_FRETE comes back null, while the first prints above go
    // without this lookup.
    if (Q_CartaFreteImpressa->active())
        for (Q_CartaFreteImpressa->first(); !Q_CartaFreteImpressa->eof(); Q_CartaFreteImpressa->next())
            if (U_KALDO::RetornaCampo("KALDO_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_CARTA_FRETE", "",
                                      Q_CartaFreteImpressa->fieldValue("SEQUENCIAL_CARTA_FRETE"))
                    .isNull())
                gera(Q_CartaFreteImpressa->fieldValue("ID_CTE"));
    // The entry notes are stored at once unless a caller holds the transaction.
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}
