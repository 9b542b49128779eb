// The billed-invoice window's prints: invoices and duplicatas by the configured layout's
// name, boletos through the print options, the release of printed invoices for a new print,
// and the freight bills.
#include <cmath>
#include <memory>

#include "billing/U_Faturamento.h"
#include "billing/Faturar.h"
#include "billing/U_Faturamento_Mensagem.h"
#include "billing/U_Nota_Faturada.h"
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"
#include "billing/U_Numero_Nota.h"
#include "edoc/U_NFe.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/Library.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/U_GerarFrete.h"
#include "transport/freight/U_Nota_Faturada_CTRC.h"

using data::Value;
using ui::MsgType;

namespace {

// The zeros fix two decimals and at least one whole digit, so a value of 0 still shows as 0.00 in
// the messages of ConfereValores.
const char* const MOEDA = "###,###,##0.00";

// Suspends the grid's display and comes back to the current row, however the walk ends.
struct Percurso {
    data::Query& q;
    ui::GridView* v;
    // Taken in the initializer list, before the caller's loop moves the query, so it holds the row
    // the user was on.
    data::Bookmark volta;
    Percurso(data::Query& q, ui::GridView* v) : q(q), v(v), volta(q.bookmark()) {
        q.disableControls();
        v->beginUpdate();
    }
    // Runs on a normal end and while an Abort unwinds, so errors from the move back are swallowed:
    // one leaving a destructor would end the program. The row is restored before the display is
    // switched on again, and the move is skipped when the query was closed or the row is gone.
    ~Percurso() {
        try {
            if (q.active() && q.bookmarkValid(volta)) q.gotoBookmark(volta);
        } catch (...) {
        }
        v->endUpdate();
        q.enableControls();
    }
};

} // namespace

// The first argument is a configuration key, and the value stored under it names the layout. A DLL
// that cannot be loaded ends in the caller's message and a normal return, so the caller goes on
// with its next step; other exceptions pass through.
void TF_Nota_Faturada::ImprimePorNome(const std::string& configuracao, shell::TipoImpressao tipo,
                                      const std::string& mensagem) {
    try {
        shell::ImprimePorNome(U_KALDO::ConfigValue(configuracao), tipo, &Referencia);
    } catch (const shell::ErroCarregandoDll&) {
        ui::messageDlg(mensagem, MsgType::Error, ui::Buttons_OK);
    }
}

// The check of an order's value against its titles' sum; false when the user does not go on.
bool TF_Nota_Faturada::ConfereValores() {
    // The order comes from the row the query stands on, so the caller must have moved to the
    // invoice first.
    Value pedido = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_PEDIDO");
    // Both check queries share a parameter name and the result column valor_1, which lets one
    // helper serve them. Each is closed first so that open runs it again for this order.
    auto confere = [&](data::Query* q) {
        q->close();
        q->paramByName("sequencial_pedido").setValue(pedido);
        q->open();
        return q->fieldByName("valor_1").asFloat();
    };
    double nota = confere(Q_ConferePedido), titulos = confere(Q_ConfereTitulo);
    // Compared in whole cents, because sums of doubles carry tiny errors: 0.1 + 0.2 gives
    // 0.30000000000000004, yet both that and 0.3 round to 30 cents and count as equal.
    if (std::llround(nota * 100) == std::llround(titulos * 100)) return true;
    // Without a parameter row the divergence does not block; the user is asked instead.
    bool trava = !Q_Parametros.isEmpty() && Q_Parametros.fieldByName("TRAVAR_FAT_VALOR_DIVERGENTE").asInteger() == 1;
    auto msg = std::make_unique<TF_Faturamento_Mensagem>(this);
    msg->Label1->setCaption("O Valor do Pedido " + data::valueAsString(pedido) + " (R$ " + rtl::formatFloat(MOEDA, nota) +
                            ") não confere ");
    msg->Label2->setCaption("com o valor do Título (R$ " + rtl::formatFloat(MOEDA, titulos) +
                            (trava ? ")!" : ")! Deseja continuar?"));
    // When blocked, the dialog keeps a single way out, relabelled and moved; otherwise it offers
    // the choice. The caption of Label2 above follows the same flag, so the two must change
    // together.
    if (trava) {
        msg->BitBtn3->hide();
        msg->BitBtn2->setCaption("&Sair");
        msg->BitBtn2->setLeft(240);
        msg->BitBtn2->setFontColor(ui::clBlack);
    } else {
        msg->BitBtn3->show();
        msg->BitBtn2->setCaption("&Não");
        msg->BitBtn2->setLeft(320);
        msg->BitBtn2->setFontColor(ui::clRed);
    }
    msg->showModal();
    // Read while the dialog still exists: msg frees it when this method returns.
    return msg->confirma;
}

// Works in three steps: walk the selection and sort the invoices into lists, settle the first
// number when forms are controlled, then generate or print. An Abort in either of the first two
// leaves before anything is printed.
void TF_Nota_Faturada::b_imprime_notaClick() {
    auto selecionadas = Selecionadas("ATENÇÃO: É necessário selecionar a(s) nota(s) !");
    // The selection reaches the layout in one of two ways, as text in clausula_in or as rows under
    // key 0. Both are emptied so that nothing remains from an earlier print.
    clausula_in.clear();
    U_KALDO::LimpaClausulaIn(0);
    std::vector<Value> nfe;
    bool documentoSemValidade = false;
    {
        Percurso p(Q_Nota_Fiscal, DBGrid1->view());
        for (const auto& b : selecionadas) {
            Q_Nota_Fiscal.gotoBookmark(b);
            std::string desc = Q_Nota_Fiscal.fieldByName("DESCRICAO_SITUACAO").asString();
            // Cancelled and denied invoices stay out of all the lists below, even when selected.
            if (desc == "Cancelada" || desc == "Denegada") continue;
            Value seq = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA");
            bool frig = FrigSoap();
            // With FrigSoap the invoice goes under key 0; otherwise the text grows into a
            // comma-separated list such as 12,15,18, with no comma before the first.
            if (frig) U_KALDO::InsereClausulaIn(0, seq);
            else clausula_in += (clausula_in.empty() ? "" : ",") + data::valueAsString(seq);
            int semValidade = int(Q_Nota_Fiscal.fieldByName("GERA_DOC_SEM_VALIDADE_FISCAL").asInteger());
            // With utiliza_nfe at 1, tipo_ambiente 2 sends every invoice to the writer. Under
            // tipo_ambiente 1, an invoice flagged 0 goes to the writer and one flagged 1 only
            // raises documentoSemValidade, which calls for the other document once after the loop.
            if (utiliza_nfe == 1 && (tipo_ambiente == 2 || (tipo_ambiente == 1 && semValidade == 0))) nfe.push_back(seq);
            if (utiliza_nfe == 1 && tipo_ambiente == 1 && semValidade == 1) documentoSemValidade = true;
            // ConfereValores comes last in the condition, so its dialog opens only for invoices
            // that pass the cheaper tests. One refusal aborts the whole print, not just that
            // invoice, and Percurso puts the grid back on the way out.
            if (frig && Q_Nota_Fiscal.fieldByName("CODIGO_PAIS").asString() == "55" &&
                Q_Nota_Fiscal.fieldByName("OPERACAO_PEDIDO").asString() != "B" &&
                Q_Nota_Fiscal.fieldByName("EXISTE_TITULO").asInteger() != 0 && !ConfereValores())
                throw rtl::Abort();
        }
    }
    auto numero = std::make_unique<TF_Numero_Nota>(this);
    // Without form control printing goes ahead at once; with it, the number dialog decides further
    // down.
    bool imprime = controla_formulario == 0;
    // utiliza_nfe 1 with tipo_ambiente 2 counts here too: such a run gets its number from the
    // tables, calls the writer and also prints through the layout.
    bool semNFe = utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2);
    if (controla_formulario > 0) {
        double empresa = EmpresaFaturamento();
        if (semNFe) {
            // Suggests the highest stored number plus one; NVL turns an empty table into 0, so the
            // first suggestion is 1. FrigSoap numbers by company, series and species, read from
            // the row Percurso has just restored, while the other branch looks at the company's
            // sequence table alone.
            if (FrigSoap())
                v_numero_aux = data::valueAsFloat(U_KALDO::detail::valor(
                                   {"/*PRG#4492*/ SELECT NVL(MAX(NOTA_SAIDA), 0) FROM KALDO_MAT.NOTA_SAIDA",
                                    " WHERE SERIE = :serie AND ESPECIE = :especie AND CODIGO_EMPRESA = :empresa"},
                                   {{"serie", Q_Nota_Fiscal.fieldValue("SERIE_CATEGORIA")},
                                    {"especie", Q_Nota_Fiscal.fieldValue("ESPECIE_CATEGORIA")},
                                    {"empresa", Value(empresa)}})) +
                               1;
            else
                v_numero_aux = data::valueAsFloat(U_KALDO::detail::valor(
                                   {"/*PRG#4492*/ SELECT NVL(MAX(SEQUENCIA_NOTA), 0) FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA",
                                    " WHERE CODIGO_EMPRESA = :empresa"},
                                   {{"empresa", Value(empresa)}})) +
                               1;
        } else {
            // the number taken from the counter is stored before the dialog waits on the clerk
            U_KALDO::detail::semTransacao([&] {
                // The function hands out the number itself, so nothing is added here, unlike in
                // the two queries above.
                v_numero_aux = data::valueAsFloat(U_KALDO::detail::valor(
                    {"/*PRG#4492*/ SELECT KALDO_MAT.GERAR_NUMERO_NFE(:empresa, 'NS') FROM DUAL"},
                    {{"empresa", Value(empresa)}}));
            });
        }
        numero->showModal();
        double n = 0;
        // The text is parsed as soon as the dialog closes, before numero->ok is looked at, so text
        // that is no number aborts whatever ok says.
        if (!rtl::tryStrToFloat(rtl::trim(v_aux), n)) {
            ui::messageDlg("Número Inválido!", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        numero_nota_inicial = n;
        if (semNFe) {
            // A number equal to the suggestion passes without a question; with 101 suggested and
            // 105 typed, the user must answer Yes.
            if (v_numero_aux != numero_nota_inicial &&
                ui::messageDlg("A última Nota de Saída impressa foi a " + rtl::formatFloat("0", v_numero_aux) + "\r" +
                                   "Confirma a Impressão da Nota de número: " + rtl::formatFloat("0", numero_nota_inicial) +
                                   "?",
                               MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
                throw rtl::Abort();
            // A non-null result means that the number is already used in the same company, series
            // and species, and the print stops.
            if (FrigSoap() &&
                !U_KALDO::detail::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :nota",
                                         "   AND CODIGO_EMPRESA = :empresa AND SERIE = :serie AND ESPECIE = :especie"},
                                        {{"nota", Value(numero_nota_inicial)},
                                         {"empresa", Value(empresa)},
                                         {"serie", Q_Nota_Fiscal.fieldValue("SERIE_CATEGORIA")},
                                         {"especie", Q_Nota_Fiscal.fieldValue("ESPECIE_CATEGORIA")}})
                     .isNull()) {
                ui::messageDlg(" Já existe uma Nota impressa com este mesmo número!", MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
        }
        imprime = numero->ok;
    }
    if (imprime) {
        if (utiliza_nfe == 1 && (tipo_ambiente == 1 || tipo_ambiente == 2)) {
            // The writer takes 200 invoices per run: a longer list goes in runs of 200.
            for (size_t inicio = 0; inicio < nfe.size(); inicio += 200) {
                TNronf nronf{};
                int count = 0;
                // count is raised before it is used as an index, so the invoices fill positions 1
                // to count and position 0 stays 0. A list of 450 gives runs of 200, 200 and 50.
                for (size_t i = inicio; i < nfe.size() && count < 200; ++i)
                    nronf[size_t(++count)] = int(data::valueAsInteger(nfe[i]));
                auto janela = std::make_unique<TF_NFe>(this);
                janela->show();
                // Each run continues the numbering where the previous one stopped: starting from
                // 1000, the runs begin at 1000, 1200 and 1400. When no number was asked for, -1 is
                // passed instead.
                janela->gerarNFe(nronf, count, "F", controla_formulario > 0 ? numero_nota_inicial + double(inicio) : -1, 1);
            }
            if (documentoSemValidade) ImprimeDocumentoSemValidade();
        }
        if (semNFe)
            ImprimePorNome("imprime_nota_saida", shell::TipoImpressao::NotaSaida,
                           "Não foi possível executar a impressão da(s) nota(s)!");
    }
    // The dialog is freed before the list is reloaded. This point is also reached when the dialog
    // was not confirmed.
    numero.reset();
    Ativa_Query(Romaneio());
}

// An invoice still without its number gives its titles none (they read "PROV-1"): the invoice
// is printed first.
void TF_Nota_Faturada::RecusaSemNumero(const std::vector<data::Bookmark>& notas, const std::string& documento) {
    std::string semNumero;
    {
        // The block ends before the warning, so the grid is back on its row and shown again when
        // the message opens.
        Percurso p(Q_Nota_Fiscal, DBGrid1->view());
        for (const auto& b : notas) {
            Q_Nota_Fiscal.gotoBookmark(b);
            // Cancelled invoices may lack a number without stopping the print. The others are
            // reported by order, since they have no invoice number to show.
            if (Q_Nota_Fiscal.fieldByName("NOTA_SAIDA").isNull() &&
                Q_Nota_Fiscal.fieldByName("DESCRICAO_SITUACAO").asString() != "Cancelada")
                semNumero += (semNumero.empty() ? "" : ", ") + Q_Nota_Fiscal.fieldByName("SEQUENCIAL_PEDIDO").asString();
        }
    }
    if (semNumero.empty()) return;
    billing::AvisaNotasSemNumero(semNumero, documento);
    // Abort leaves the calling click as well, so none of its later steps run.
    throw rtl::Abort();
}

// The document name arrives with its preposition, as in "da duplicata", because it is placed
// straight after "antes ".
void billing::AvisaNotasSemNumero(const std::string& pedidos, const std::string& documento) {
    ui::messageDlg("A nota fiscal do(s) pedido(s) " + pedidos + " ainda não tem número: imprima a nota antes " +
                       documento + ".",
                   MsgType::Warning, ui::Buttons_OK);
}

void TF_Nota_Faturada::b_imprime_duplicataClick() {
    auto* v = DBGrid1->view();
    if (v->selectedCount() == 0) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar a(s) duplicata(s) !", MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Checked before the lists are touched, so a refusal leaves the keys as they were.
    RecusaSemNumero(v->selectedBookmarks(), "da duplicata");
    U_KALDO::LimpaClausulaIn(1);
    clausula_in.clear();
    U_KALDO::LimpaClausulaIn(0);
    {
        Percurso p(Q_Nota_Fiscal, v);
        for (const auto& b : v->selectedBookmarks()) {
            Q_Nota_Fiscal.gotoBookmark(b);
            Value seq = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA");
            // Key 1 receives the invoices in every case, since the title query below reads it; key
            // 0 or the text carries the same selection for the layout.
            U_KALDO::InsereClausulaIn(1, seq);
            if (FrigSoap()) U_KALDO::InsereClausulaIn(0, seq);
            else clausula_in += (clausula_in.empty() ? "" : ",") + data::valueAsString(seq);
        }
    }
    VerificouCondEspeciais = false;
    // One layout reads the open titles under key 2: they are the selected invoices' while it runs.
    U_KALDO::LimpaClausulaIn(2);
    // Needs key 1 already filled. DISTINCT keeps a title linked through several relation rows from
    // being listed twice.
    U_KALDO::detail::executa({"/*PRG#4492*/ INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO)",
                              "SELECT DISTINCT 2, R.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                              " WHERE R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)"});
    // The guard empties key 2 once the layout is done, also when an exception passes through. Its
    // own errors are swallowed because it may run during unwinding.
    struct LimpaChave2 {
        ~LimpaChave2() {
            try {
                U_KALDO::LimpaClausulaIn(2);
            } catch (...) {
            }
        }
    } limpa;
    ImprimePorNome("imprime_duplicata", shell::TipoImpressao::Duplicata,
                   "Não foi possível executar a impressão da(s) duplicata(s)!");
}

void TF_Nota_Faturada::b_imprime_boletoClick() {
    clausula_in.clear();
    auto* w = new TF_Nota_Faturada_Detalhe_Impressao(ui::application());
    F_Nota_Faturada_Detalhe_Impressao = w;
    // Declared before the queries are opened, so a failure in any of them still releases the form.
    // The global pointer is cleared first, so it does not go on pointing at a form being released.
    struct Libera {
        TF_Nota_Faturada_Detalhe_Impressao* w;
        ~Libera() {
            F_Nota_Faturada_Detalhe_Impressao = nullptr;
            w->release();
        }
    } libera{w};
    w->Empresa = Q_Nota_Fiscal.isEmpty() ? 0 : Q_Nota_Fiscal.fieldByName("CODIGO_EMPRESA").asFloat();
    w->Q_Nota->close();
    // The statement is swapped while the query is closed and before its parameter is set, so the
    // load number goes to the statement that is opened.
    if (ZazadariOuDistribuicao()) w->Q_Nota->sql = w->Q_NotaZazadari->sql;
    // Taken from the list's parameter rather than from a row, so it is there even when the list is
    // empty.
    w->Q_Nota->paramByName("romaneio").setValue(Q_Nota_Fiscal.paramByName("romaneio").value());
    w->Q_Nota->open();
    w->Q_Indice->close();
    w->Q_Indice->paramByName("sequencial_romaneio").setValue(Q_Nota_Fiscal.paramByName("romaneio").value());
    w->Q_Indice->paramByName("nota").setString("F");
    w->Q_Indice->paramByName("sequencial_nota_saida").setInteger(0);
    w->Q_Indice->open();
    bool indice = !w->Q_Indice->isEmpty();
    // The date can be edited only when index rows exist, and then starts at the server's date
    // without the time, so a wrong workstation clock does not matter.
    w->AdrockDateTimeEdit1->setEnabled(indice);
    if (indice) w->AdrockDateTimeEdit1->setDate(U_KALDO::ServerDateTime().dateOnly());
    w->showModal();
}

void TF_Nota_Faturada::SpeedButton1Click() {
    auto selecionadas = Selecionadas("ATENÇÃO: É necessário selecionar a(s) nota(s) !");
    U_KALDO::LimpaClausulaIn(0);
    {
        Percurso p(Q_Nota_Fiscal, DBGrid1->view());
        for (const auto& b : selecionadas) {
            Q_Nota_Fiscal.gotoBookmark(b);
            U_KALDO::InsereClausulaIn(0, Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        }
    }
    // The key is already filled when the question opens; answering No leaves those rows there but
    // changes no invoice.
    if (ui::messageDlg("Deseja liberar as Notas Selecionadas para uma nova impressão? ", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Built before the list is reloaded, so the text carries the number from before the release.
    Log_Kaldo = "(Liberação) - Nota Saída: " + Q_Nota_Fiscal.fieldByName("NOTA_SAIDA").asString() + UsuarioData();
    data::Database& db = Q_Nota_Fiscal.database();
    // A transaction already open belongs to whoever started it: then this method neither commits
    // nor rolls back, and the error simply travels on.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    try {
        // Moves the number out of the way: 1234 becomes 2234, and a second release of the same row
        // would make it 3234. An empty number stays empty, since null plus 1000 is null in SQL.
        U_KALDO::detail::executa({"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = NOTA_SAIDA + 1000, SITUACAO = 'G'",
                                  " WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"});
        if (propria) db.commit();
    } catch (...) {
        if (propria && db.inTransaction()) db.rollback();
        throw;
    }
    ui::messageDlg("Processo concluído com sucesso!", MsgType::Information, ui::Buttons_OK);
    Ativa_Query(Romaneio());
}

void TF_Nota_Faturada::b_Exportacao_FreteClick() {
    // A direct call to the handler does not go through the button, so the disabled state is tested
    // here too.
    if (!b_Exportacao_Frete->enabled()) return;
    if (DBGrid1->view()->selectedCount() == 0) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar a(s) nota(s) !", MsgType::Information, ui::Buttons_OK);
        return;
    }
    // The billing window's load list, the current invoice's company and the selected invoices.
    frete::OrigemFrete origem;
    origem.empresa = Q_Nota_Fiscal.fieldByName("CODIGO_EMPRESA").asFloat();
    origem.romaneio = Romaneio();
    origem.frete = FreteRomaneio();
    // Reads whichever row the query stands on when called, so the move to the bookmark must come
    // first. Each entry carries its own company, apart from the current row's in origem.empresa.
    auto nota = [this] {
        return frete::NotaSelecionada{Q_Nota_Fiscal.fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat(),
                                      Q_Nota_Fiscal.fieldByName("SEQUENCIAL_PEDIDO").asFloat(),
                                      Q_Nota_Fiscal.fieldByName("CODIGO_EMPRESA").asFloat()};
    };
    {
        Percurso p(Q_Nota_Fiscal, DBGrid1->view());
        for (const auto& b : DBGrid1->view()->selectedBookmarks()) {
            Q_Nota_Fiscal.gotoBookmark(b);
            origem.notas.push_back(nota());
        }
    }
    // The button's caption selects the window: any text other than exactly "Gerar CTRC" opens the
    // second one, so renaming the button changes what it does.
    if (b_Exportacao_Frete->caption() == "Gerar CTRC") {
        ui::Released<TF_GerarFrete> g(new TF_GerarFrete(ui::application(), origem));
        g->showModal();
    } else {
        ui::Released<TF_Nota_Faturada_CTRC> o(new TF_Nota_Faturada_CTRC(this, origem));
        o->showModal();
    }
    if (b_Exportacao_Frete->visible()) AtualizaCTRC();
}
